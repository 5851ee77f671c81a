#include "Rules/BwPacts.h"

#include "Rules/BwEndlessRules.h"

#include <algorithm>

FString BwJoinPactNames(const FBwEndlessRules& Rules, const TArray<FName>& PactIds)
{
    FString Text;
    for (size_t Index = 0; Index < PactIds.size(); ++Index)
    {
        const FBwWaveTwist* const Pact = Rules.FindPact(PactIds[Index]);
        const FString Name = Pact ? Pact->DisplayName.ToString() : PactIds[Index].ToString();
        if (Index > 0)
        {
            Text += Index + 1 == PactIds.size() ? " and " : ", ";
        }
        Text += Name;
    }
    return Text;
}

FName BwTallyPactVotes(const TArray<FName>& Offer, const TArray<FName>& Votes)
{
    FName Winner;
    int64 Most = -1;
    for (const FName& Pact : Offer)
    {
        const int64 Count = std::count(Votes.begin(), Votes.end(), Pact);
        if (Count > Most)
        {
            Most = Count;
            Winner = Pact;
        }
    }
    return Winner;
}
