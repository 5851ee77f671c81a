/*
 * Writes a merge reason as a text key, reads it back, compares reasons and checks whether a reason
 * holds for a given merge. ToString and FromKey have to stay in step, or stored keys no longer
 * read back. The check runs CollectMergeReasons again and searches its losses, so it agrees with
 * the lines shown to the player.
 */
#include "TowerNumbers/BwMergeReason.h"

#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "UObject/Enum.h"

#include <algorithm>

FString FBwMergeReason::ToString() const
{
    switch (Kind)
    {
    case EBwMergeReasonKind::Skills:
        return "skills";
    case EBwMergeReasonKind::Owner:
        return "owner";
    case EBwMergeReasonKind::Trait:
        // The enum's own name, not the display name, because FromKey looks it up in the same enum.
        return "trait:" + StaticEnum<EBwTrait>()->GetNameStringByValue(static_cast<int64>(Trait));
    case EBwMergeReasonKind::Stat:
        return "stat:" + Stat.ToString();
    default:
        return "none";
    }
}

FBwMergeReason FBwMergeReason::FromKey(const FString& Key)
{
    FBwMergeReason Reason;
    if (Key.Equals("skills", ESearchCase::IgnoreCase))
    {
        Reason.Kind = EBwMergeReasonKind::Skills;
        return Reason;
    }
    if (Key.Equals("owner", ESearchCase::IgnoreCase))
    {
        Reason.Kind = EBwMergeReasonKind::Owner;
        return Reason;
    }
    FString Left;
    FString Right;
    // "none", an empty key and other text without a colon end here with the kind still None.
    if (!Key.Split(":", &Left, &Right))
    {
        return Reason;
    }
    if (Left.Equals("trait", ESearchCase::IgnoreCase))
    {
        const int32 Index = StaticEnum<EBwTrait>()->GetIndexByNameString(Right);
        // An unknown trait name leaves the kind at None too.
        if (Index != INDEX_NONE)
        {
            Reason.Kind = EBwMergeReasonKind::Trait;
            Reason.Trait = static_cast<EBwTrait>(StaticEnum<EBwTrait>()->GetValueByIndex(Index));
        }
    }
    else if (Left.Equals("stat", ESearchCase::IgnoreCase) && !Right.IsEmpty())
    {
        Reason.Kind = EBwMergeReasonKind::Stat;
        Reason.Stat = FName(*Right);
    }
    return Reason;
}

bool FBwMergeReason::operator==(const FBwMergeReason& Other) const
{
    if (Kind != Other.Kind)
    {
        return false;
    }
    if (Kind == EBwMergeReasonKind::Trait)
    {
        return Trait == Other.Trait;
    }
    // Skills, Owner and None are equal by kind alone, whatever trait or stat they happen to carry.
    return Kind != EBwMergeReasonKind::Stat || Stat == Other.Stat;
}

bool FBwMergeReason::CompareTowers(const FBwLevelledTower& Tower, const FBwTowerStats& TowerStats,
                                   const FBwLevelledTower& Result, const UBwGameRules* const Rules) const
{
    if (Kind != EBwMergeReasonKind::Trait && Kind != EBwMergeReasonKind::Stat)
    {
        return false;
    }
    TArray<FBwMergeChange> Gains;
    TArray<FBwMergeChange> Losses;
    CollectMergeReasons(Tower.Spec, TowerStats, Result.Spec, Result.Stats, Rules, Gains, Losses);
    return std::any_of(Losses.begin(), Losses.end(),
                       [this](const FBwMergeChange& Loss) {
                           // A change line has both fields, so bTrait is tested first: a role line
                           // carries the default Splash and would otherwise match a Splash reason.
                           return Kind == EBwMergeReasonKind::Trait ? Loss.bTrait && Loss.Trait == Trait
                                                                    : !Loss.bTrait && Loss.Stat == Stat;
                       });
}
