/*
 * Records changes of the lives while keeping the record bounded. Add updates the totals, then
 * joins the change to the last entry or appends a new one, and calls Compact once there are too
 * many. Compact moves the oldest entries into Summaries, so these cover the time before Entries.
 * The log's own Lost and Gained are counted apart from both and are not touched by folding.
 */
#include "Players/BwLifeLog.h"

#include <cstddef>

namespace BwLifeLogPrivate
{
// Folding starts above 300 entries but goes down to 200, so it runs once in about a hundred new
// entries instead of at each one.
constexpr size_t MostEntries = 300;
constexpr size_t EntriesKept = 200;
constexpr size_t MostSummaries = 400;

void AddToSummary(FBwLifeSummary& Summary, const int32 Delta)
{
    if (Delta < 0)
    {
        // Delta is negative here, so subtracting it raises the count: -3 adds 3 to Lost.
        Summary.Lost -= Delta;
    }
    else
    {
        Summary.Gained += Delta;
    }
}
} // namespace BwLifeLogPrivate

void FBwLifeLog::Add(const int32 Wave, const int32 Delta, const FString& Source)
{
    if (Delta == 0)
    {
        return;
    }
    if (Delta < 0)
    {
        Lost -= Delta;
    }
    else
    {
        Gained += Delta;
    }
    if (!Entries.empty())
    {
        FBwLifeEntry& Last = Entries.back();
        // The direction has to match because folding books a whole entry as lost or gained by its
        // sign; a loss of 3 joined with a gain of 2 would count as just 1 lost.
        if (Last.Wave == Wave && Last.Source.Equals(Source, ESearchCase::IgnoreCase) && (Last.Delta < 0) == (Delta < 0))
        {
            Last.Delta += Delta;
            ++Last.Times;
            return;
        }
    }
    Entries.push_back({Wave, Delta, 1, Source});
    if (Entries.size() > BwLifeLogPrivate::MostEntries)
    {
        Compact();
    }
}

void FBwLifeLog::Compact()
{
    using namespace BwLifeLogPrivate;
    if (Entries.size() > EntriesKept)
    {
        // With 301 entries the oldest 101 are folded and the newest 200 stay.
        const size_t Folded = Entries.size() - EntriesKept;
        for (size_t Index = 0; Index < Folded; ++Index)
        {
            const FBwLifeEntry& Entry = Entries[Index];
            // Entries of one wave share a summary, even when an earlier call to Compact folded the
            // first of them.
            if (Summaries.empty() || Summaries.back().LastWave != Entry.Wave)
            {
                Summaries.push_back({Entry.Wave, Entry.Wave, 0, 0});
            }
            AddToSummary(Summaries.back(), Entry.Delta);
        }
        Entries.erase(Entries.begin(), Entries.begin() + static_cast<std::ptrdiff_t>(Folded));
    }
    while (Summaries.size() > MostSummaries)
    {
        // The older half, rounded down to an even count so that every summary has a partner. Of
        // 401 summaries the first 200 become 100 and the other 201 stay as they are, leaving 301;
        // recent waves so keep the finer detail.
        const size_t Merged = Summaries.size() / 4 * 2;
        TArray<FBwLifeSummary> Next;
        Next.reserve(Summaries.size() - Merged / 2);
        for (size_t Index = 0; Index < Merged; Index += 2)
        {
            const FBwLifeSummary& First = Summaries[Index];
            const FBwLifeSummary& Second = Summaries[Index + 1];
            Next.push_back({First.FirstWave, Second.LastWave, First.Lost + Second.Lost, First.Gained + Second.Gained});
        }
        Next.insert(Next.end(), Summaries.begin() + static_cast<std::ptrdiff_t>(Merged), Summaries.end());
        Summaries = std::move(Next);
    }
}
