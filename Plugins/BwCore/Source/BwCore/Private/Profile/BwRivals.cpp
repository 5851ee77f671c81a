/*
 * Turns a player's best-score titles into a short list of endless bests per map, and keeps a list
 * of rivals with the bests they brought. Titles are reduced to a level name, the level to a map
 * key, and the highest score per map survives. BwRecordRival stores such a list with a rival, and
 * BwDescribeRivalBests later sets it beside the player's own through BwRivalRowBest. The functions
 * hold no state: the caller owns the lists.
 */
#include "Profile/BwRivals.h"

#include "Math/MathUtility.h"
#include "Profile/BwRecordHooks.h"
#include "Text/Text.h"

#include <algorithm>

namespace BwRivalsPrivate
{
const char* const EndlessTag = " (Endless)";
const char* const PureTag = " (Pure)";

// The level a best-score title names, when the title is a plain endless game; empty otherwise.
FString EndlessLevelOfTitle(const FString& Title)
{
    if (!Title.Contains(EndlessTag, ESearchCase::IgnoreCase))
    {
        return FString();
    }
    // "L_Meadow (Endless) [Hard]" becomes "L_Meadow [Hard]" here. Both tags have to go before the
    // test for "(" below, or a plain or pure endless title would be taken for one with a run tag.
    FString Rest = Title.Replace(EndlessTag, "", ESearchCase::IgnoreCase).Replace(PureTag, "", ESearchCase::IgnoreCase);
    int32 Open = INDEX_NONE;
    if (Rest.FindChar('[', Open))
    {
        int32 Close = INDEX_NONE;
        const bool bClosed = Rest.FindChar(']', Close) && Close > Open;
        // In "L_Meadow [Hard]" the bracket opens at 9 and closes at 14, which leaves "L_Meadow".
        // What follows the bracket is kept so that a run tag there is still seen; without a
        // closing bracket the rest is dropped.
        Rest = (Rest.Left(Open).TrimEnd() + (bClosed ? Rest.RightChop(Close + 1) : FString()));
    }
    // A run tag: the game had AI teammates, an entered seed, ...
    if (Rest.Contains("("))
    {
        return FString();
    }
    return Rest.TrimStartAndEnd();
}

FString Grouped(const int64 Value)
{
    return FText::AsNumber(Value).ToString();
}
} // namespace BwRivalsPrivate

TArray<FBwMapBest> BwMakeMapBests(const TMap<FString, int64>& Bests)
{
    TMap<FName, int64> PerMap;
    for (const auto& [Title, Score] : Bests)
    {
        const FString Level = BwRivalsPrivate::EndlessLevelOfTitle(Title);
        if (!Level.IsEmpty())
        {
            // A map seen for the first time starts at 0, so a negative score never becomes a best.
            // Scores of 300 and 500 on two difficulties of one map leave 500.
            int64& Best = PerMap[BwRecordFindMapOrFirst(Level)];
            Best = FMath::Max(Best, Score);
        }
    }
    TArray<FBwMapBest> Made;
    for (const auto& [Map, Score] : PerMap)
    {
        if (Score > 0)
        {
            Made.push_back(FBwMapBest{Map, Score});
        }
    }
    // Sorting comes before the cut, so the lowest scores are the ones dropped. Equal scores keep
    // the order of PerMap.
    std::stable_sort(Made.begin(), Made.end(),
                     [](const FBwMapBest& A, const FBwMapBest& B) { return A.Score > B.Score; });
    if (Made.size() > static_cast<size_t>(BwMaxMapBests))
    {
        Made.resize(BwMaxMapBests);
    }
    return Made;
}

FString BwDescribeRivalBests(const FBwRival& Rival, const TArray<FBwMapBest>& OwnBests)
{
    using namespace BwRivalsPrivate;
    TArray<FString> Parts;
    for (const FBwRecordMap& Map : BwRecordMapList())
    {
        const int64 Theirs = BwRivalRowBest(Rival.Bests, Map.Key);
        // BwRivalRowBest gives 0 for a map without a best, so a missing best and a zero one are
        // both left out.
        if (Theirs < 1)
        {
            continue;
        }
        const int64 Ours = BwRivalRowBest(OwnBests, Map.Key);
        Parts.push_back(
            Ours >= 1 ? FString::Printf("%s: %s against your %s", *Map.DisplayName.ToString(), *Grouped(Theirs),
                                        *Grouped(Ours))
                      : FString::Printf("%s: %s (none of yours yet)", *Map.DisplayName.ToString(), *Grouped(Theirs)));
    }
    return Parts.empty() ? FString("No endless bests of theirs yet.") : FString::Join(Parts, "  |  ");
}

void BwRecordRival(TArray<FBwRival>& Rivals, const FString& PlayerName, const FString& MatchId,
                   const FDateTime& RecordedAt, const TArray<FBwMapBest>& MapBests)
{
    const FString Name = PlayerName.TrimStartAndEnd();
    if (Name.IsEmpty())
    {
        return;
    }
    auto Rival =
        std::find_if(Rivals.begin(), Rivals.end(), [&Name](const FBwRival& Known) { return Known.Name == Name; });
    if (Rival == Rivals.end())
    {
        FBwRival& Added = Rivals.emplace_back();
        Added.Name = Name;
        // Adding an element can move the list's storage, so the iterator is taken anew from the
        // grown list.
        Rival = Rivals.end() - 1;
    }
    // The id is compared with the one noted last for this rival: notes of m1, m1 and m2 make two
    // games.
    if (MatchId.IsEmpty() || !MatchId.Equals(Rival->LastMatch, ESearchCase::IgnoreCase))
    {
        ++Rival->Games;
        Rival->LastMatch = MatchId;
    }
    Rival->LastPlayed = RecordedAt;
    // A player who brought no bests leaves the earlier ones in place.
    if (!MapBests.empty())
    {
        Rival->Bests.assign(MapBests.begin(),
                            MapBests.begin() + std::min<size_t>(MapBests.size(), static_cast<size_t>(BwMaxMapBests)));
    }
    std::stable_sort(Rivals.begin(), Rivals.end(),
                     [](const FBwRival& A, const FBwRival& B) { return A.LastPlayed > B.LastPlayed; });
    // The cut follows the sort, so the rivals played longest ago go first. Rival must not be used
    // after the sort, which moves the elements.
    if (Rivals.size() > static_cast<size_t>(BwMaxRivals))
    {
        Rivals.resize(BwMaxRivals);
    }
}

int64 BwRivalRowBest(const TArray<FBwMapBest>& Bests, const FName Map)
{
    const auto Found =
        std::find_if(Bests.begin(), Bests.end(), [Map](const FBwMapBest& Best) { return Best.Map == Map; });
    return Found == Bests.end() ? 0 : Found->Score;
}
