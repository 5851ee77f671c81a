/*
 * Turns pact ids into readable text and votes into a winner, working only on its arguments. The
 * tally builds on the count, whose result has one entry per offered card at the same index.
 */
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
            // The last name gets "and", the ones between a comma: two names give "A and B", three
            // "A, B and C".
            Text += Index + 1 == PactIds.size() ? " and " : ", ";
        }
        Text += Name;
    }
    return Text;
}

TArray<int32> BwCountPactVotes(const TArray<FName>& Offer, const TArray<FName>& Votes)
{
    TArray<int32> Counts(Offer.size(), 0);
    for (const FName& Vote : Votes)
    {
        const auto Card = std::find(Offer.begin(), Offer.end(), Vote);
        if (Card != Offer.end())
        {
            ++Counts[static_cast<size_t>(Card - Offer.begin())];
        }
    }
    return Counts;
}

FName BwTallyPactVotes(const TArray<FName>& Offer, const TArray<FName>& Votes)
{
    const TArray<int32> Counts = BwCountPactVotes(Offer, Votes);
    FName Winner;
    // Starting below zero lets the first card win with no votes at all, and the strict comparison
    // keeps the earlier card on a tie: counts 2, 3, 3 choose the second.
    int32 Most = -1;
    for (size_t Card = 0; Card < Offer.size(); ++Card)
    {
        if (Counts[Card] > Most)
        {
            Most = Counts[Card];
            Winner = Offer[Card];
        }
    }
    return Winner;
}
