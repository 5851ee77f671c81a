/*
 * Turns an AI's options into a choice to spend or to save. BwCapByFeeding changes values, so it
 * belongs before BwSortAIOptions, and BwChooseSaveOrAct relies on the sorted order to take the
 * first fitting entry as the best. Its result holds indices into that list, so
 * BwDefenceCheckApplies must get the same list unchanged.
 */
#include "AI/BwAIOption.h"

#include <algorithm>

namespace BwAIOptionPrivate
{
constexpr float FeedingCap = 0.99f;
// An affordable option worth this share of the best one is spent on instead of saving.
constexpr float CloseEnough = 0.8f;
} // namespace BwAIOptionPrivate

void BwCapByFeeding(TArray<FBwAIOption>& Options)
{
    const FBwAIOption* Feeding = nullptr;
    for (const FBwAIOption& Option : Options)
    {
        if (Option.bFeeding && Option.Value > 0.0f && (!Feeding || Option.Value > Feeding->Value))
        {
            Feeding = &Option;
        }
    }
    if (!Feeding)
    {
        return;
    }
    // With a feeding value of 10 the capped options end at about 9.9, so feeding sorts ahead of
    // them.
    const float Cap = BwAIOptionPrivate::FeedingCap * Feeding->Value;
    const int64 FeedingCost = Feeding->Cost;
    for (FBwAIOption& Option : Options)
    {
        if (Option.bCappedByFeeding && !(Option.bSignatureTower && Option.Cost < FeedingCost))
        {
            Option.Value = std::min(Option.Value, Cap);
        }
    }
}

void BwSortAIOptions(TArray<FBwAIOption>& Options)
{
    std::stable_sort(Options.begin(), Options.end(),
                     [](const FBwAIOption& A, const FBwAIOption& B)
                     {
                         if (A.Value != B.Value)
                         {
                             return A.Value > B.Value;
                         }
                         return A.Description.Compare(B.Description, ESearchCase::IgnoreCase) < 0;
                     });
}

FBwSaveChoice BwChooseSaveOrAct(const TArray<FBwAIOption>& Sorted, const int64 Gold)
{
    FBwSaveChoice Choice;
    for (int32 Index = 0; Index < static_cast<int32>(Sorted.size()); ++Index)
    {
        const FBwAIOption& Option = Sorted[Index];
        if (Option.Value <= 0.0f)
        {
            continue;
        }
        // Only index 0 can be the best: in a sorted list, a first value of zero or less means
        // nothing is worth doing.
        if (Choice.Best < 0 && Index == 0)
        {
            Choice.Best = Index;
        }
        if (Choice.Affordable < 0 && Option.Cost <= Gold)
        {
            Choice.Affordable = Index;
        }
    }
    if (Choice.Best >= 0 && Gold < Sorted[Choice.Best].Cost)
    {
        // With a best worth 10 out of reach, an affordable 8.5 is bought now, while a 7 leads to
        // saving.
        Choice.bSave = Choice.Affordable < 0 ||
                       Sorted[Choice.Affordable].Value < BwAIOptionPrivate::CloseEnough * Sorted[Choice.Best].Value;
    }
    return Choice;
}

bool BwDefenceCheckApplies(const TArray<FBwAIOption>& Sorted, const FBwSaveChoice& Choice, const bool bSeatsFunded)
{
    return Choice.bSave && Choice.Best >= 0 && !Sorted[Choice.Best].bSignatureStep &&
           (Choice.Affordable >= 0 || !bSeatsFunded);
}
