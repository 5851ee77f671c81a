/*
 * Builds the notice from the counts of a kind's standing and merged towers, leaving out a count
 * that is zero.
 */
#include "TowerNumbers/BwTowersInPlayNotice.h"

#include "Containers/Containers.h"
#include "Rules/BwTowerSpec.h"

FString BwDescribeStandingTowers(const FString& KindName, const FBwRoleInPlay& InPlay)
{
    // Added as int64 because two large int32 counts could overflow. A sum above 0 also means Parts
    // gets at least one entry.
    if (int64(InPlay.Standing) + int64(InPlay.InMerges) <= 0)
    {
        return FString();
    }
    TArray<FString> Parts;
    if (InPlay.Standing > 0)
    {
        Parts.push_back(FString::Printf("%d standing", InPlay.Standing));
    }
    if (InPlay.InMerges == 1)
    {
        Parts.push_back("1 in a merge");
    }
    else if (InPlay.InMerges > 1)
    {
        Parts.push_back(FString::Printf("%d in merges", InPlay.InMerges));
    }
    // Taking out of a merge is offered only if some merged tower isn't stuck; with no merges, 0 >=
    // 0 picks the plain advice.
    const char* const Advice =
        InPlay.StuckInMerges >= InPlay.InMerges ? "Sell them first." : "Sell them, or take it out of the merge, first.";
    return FString::Printf("%s is in play: %s. %s", *KindName, *FString::Join(Parts, ", "), Advice);
}
