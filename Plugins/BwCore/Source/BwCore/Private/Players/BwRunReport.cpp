/*
 * Folds the moments of a match into running totals and picks the costliest leak from them.
 * RecordMoment is the writer, and GetKiller scans what it gathered on each call.
 */
#include "Players/BwRunReport.h"

#include "GameFramework/PlayerState.h"
#include "Players/BwMoment.h"

#include <algorithm>

const FBwRunLeak* FBwRunReport::GetKiller() const
{
    const FBwRunLeak* Best = nullptr;
    for (const FBwRunLeak& Leak : Leaks)
    {
        if (!Best || Leak.Lives > Best->Lives || (Leak.Lives == Best->Lives && Leak.LastWave >= Best->LastWave))
        {
            // Points into Leaks, so the result is good only until the list changes.
            Best = &Leak;
        }
    }
    return Best;
}

void FBwRunReport::RecordMoment(const FBwMoment& Moment)
{
    switch (Moment.Kind)
    {
    case EBwMoment::LifeLost:
    {
        // Case is ignored, so "Runner" and "runner" share one entry under the spelling seen first.
        auto Found = std::find_if(Leaks.begin(), Leaks.end(),
                                  [&Moment](const FBwRunLeak& Leak)
                                  { return Leak.Kind.Equals(Moment.What, ESearchCase::IgnoreCase); });
        if (Found == Leaks.end())
        {
            FBwRunLeak& Added = Leaks.emplace_back();
            Added.Kind = Moment.What;
            // Adding may move the array, which makes the earlier iterator useless, so it is taken
            // again.
            Found = Leaks.end() - 1;
        }
        ++Found->Count;
        Found->Lives += Moment.Count;
        // Overwritten, not compared: the last moment recorded sets the wave.
        Found->LastWave = Moment.Wave;
        break;
    }
    case EBwMoment::MergeMade:
        // The first of two merges as big stays.
        if (Moment.Count > BiggestMergeTowers)
        {
            BiggestMerge = Moment.What;
            BiggestMergeTowers = Moment.Count;
            BiggestMergeBy = Moment.Who ? Moment.Who->GetPlayerName() : FString();
        }
        break;
    case EBwMoment::SignatureMade:
        if (std::find(Signatures.begin(), Signatures.end(), Moment.What) == Signatures.end())
        {
            Signatures.push_back(Moment.What);
        }
        break;
    default:
        break;
    }
}
