/*
 * Turns a merge reason into a short text key and back, and compares two reasons. ToString and
 * FromKey must change together, since each form that one writes is read by the other: "skills",
 * "owner", "trait:Burn" or "stat:" with a name.
 */
#include "Rules/BwMergeReason.h"

#include "UObject/Enum.h"

FString FBwMergeReason::ToString() const
{
    switch (Kind)
    {
    case EBwMergeReasonKind::Skills:
        return "skills";
    case EBwMergeReasonKind::Owner:
        return "owner";
    case EBwMergeReasonKind::Trait:
        // The enumerator's own name goes into the key, so renaming a trait stops older keys from
        // being read back.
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
    // "none" has no colon, so it ends here with the default kind, None, as does any other unknown
    // word.
    if (!Key.Split(":", &Left, &Right))
    {
        return Reason;
    }
    if (Left.Equals("trait", ESearchCase::IgnoreCase))
    {
        const int32 Index = StaticEnum<EBwTrait>()->GetIndexByNameString(Right);
        // An unknown trait name leaves the kind at None.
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
    // Trait and Stat count only for their own kinds; leftover values in them don't make two Owner
    // reasons differ.
    return Kind != EBwMergeReasonKind::Stat || Stat == Other.Stat;
}
