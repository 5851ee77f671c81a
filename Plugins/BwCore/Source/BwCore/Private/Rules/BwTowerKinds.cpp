/*
 * Translates between kind numbers, traits and whole tower specs through one table, which
 * BwTraitOfKind indexes and BwKindOfTrait searches. The spec functions build on it: one settles on
 * a single role, the other collects a bit for each kind held.
 */
#include "Rules/BwTowerKinds.h"

#include "Rules/BwTowerSpec.h"

namespace BwTowerKindsPrivate
{
// The position is the kind number, so moving an entry changes what indices and mask bits mean; the
// assertion below checks positions 0, 8 and 12.
constexpr EBwTrait KindTraits[BwTowerKindCount] = {
    EBwTrait::Crit,   EBwTrait::Splash,   EBwTrait::FrostNova, EBwTrait::Chain,  EBwTrait::Burn,
    EBwTrait::Poison, EBwTrait::Pierce,   EBwTrait::Summon,    EBwTrait::Sunder, EBwTrait::Income,
    EBwTrait::Eat,    EBwTrait::Detonate, EBwTrait::Boomerang,
};
static_assert(KindTraits[BwFusionKind::Crit] == EBwTrait::Crit &&
              KindTraits[BwFusionKind::Sunder] == EBwTrait::Sunder &&
              KindTraits[BwFusionKind::Boomerang] == EBwTrait::Boomerang);
} // namespace BwTowerKindsPrivate

EBwTrait BwTraitOfKind(const int32 KindIndex)
{
    if (KindIndex < 0 || KindIndex >= BwTowerKindCount)
    {
        return EBwTrait::Crit;
    }
    return BwTowerKindsPrivate::KindTraits[KindIndex];
}

int32 BwKindOfTrait(const EBwTrait Trait)
{
    for (int32 Kind = 0; Kind < BwTowerKindCount; ++Kind)
    {
        if (BwTowerKindsPrivate::KindTraits[Kind] == Trait)
        {
            return Kind;
        }
    }
    return -1;
}

TOptional<int32> BwRoleIndexOfSpec(const FBwTowerSpec& Spec)
{
    if (const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait(); Primary && BwKindOfTrait(*Primary) >= 0)
    {
        return BwKindOfTrait(*Primary);
    }
    // Reached when the spec has no primary trait or one outside the table; the first match in list
    // order wins.
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        if (const int32 Kind = BwKindOfTrait(Entry.Trait); Kind >= 0)
        {
            return Kind;
        }
    }
    return {};
}

uint16 BwRoleMaskOfSpec(const FBwTowerSpec& Spec)
{
    uint16 Mask = 0;
    for (int32 Kind = 0; Kind < BwTowerKindCount; ++Kind)
    {
        if (Spec.HasTrait(BwTowerKindsPrivate::KindTraits[Kind]))
        {
            Mask |= static_cast<uint16>(1u << Kind);
        }
    }
    return Mask;
}
