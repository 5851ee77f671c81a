/*
 * Turns the fusions a tower spec carries into link masks. Each qualifying table row has its first
 * three traits mapped to places 0..12, and their ordered pairs are OR-ed in, so rows sharing a
 * pair add nothing twice. Nothing is kept between calls.
 */
#include "Sim/Fusions/BwFindFusions.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"

namespace BwFindFusionsPrivate
{
// The place of a trait in the cascade order, or -1 for the traits that have none.
int32 CascadePlace(const EBwTrait Trait)
{
    // These places equal the BwFusionKind numbers; change both together.
    switch (Trait)
    {
    case EBwTrait::Crit:
        return 0;
    case EBwTrait::Splash:
        return 1;
    case EBwTrait::FrostNova:
        return 2;
    case EBwTrait::Chain:
        return 3;
    case EBwTrait::Burn:
        return 4;
    case EBwTrait::Poison:
        return 5;
    case EBwTrait::Pierce:
        return 6;
    case EBwTrait::Summon:
        return 7;
    case EBwTrait::Sunder:
        return 8;
    case EBwTrait::Income:
        return 9;
    case EBwTrait::Eat:
        return 10;
    case EBwTrait::Detonate:
        return 11;
    case EBwTrait::Boomerang:
        return 12;
    default:
        return -1;
    }
}

// Drops a place of -1, which could neither index nor shift, so a row with one unplaced trait still
// links its other two.
void Link(std::array<uint16, 13>& Links, const int32 From, const int32 To)
{
    if (From >= 0 && To >= 0)
    {
        Links[static_cast<size_t>(From)] |= static_cast<uint16>(1u << To);
    }
}
} // namespace BwFindFusionsPrivate

std::array<uint16, 13> BwFindFusions(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    using namespace BwFindFusionsPrivate;
    std::array<uint16, 13> Links{};
    if (Rules && !Rules->SignatureFusions.bCascades)
    {
        return Links;
    }
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!Row.bCascade || !Row.bHasTraitC || !BwSpecHasFusion(Spec, Row.Id))
        {
            continue;
        }
        const int32 A = CascadePlace(Row.TraitA);
        const int32 B = CascadePlace(Row.TraitB);
        const int32 C = CascadePlace(Row.TraitC);
        // For Crit, Splash and Burn (places 0, 1, 4), entry 0 gains 2 + 16 = 18, entry 1 gains 17
        // and entry 4 gains 3.
        Link(Links, A, B);
        Link(Links, A, C);
        Link(Links, B, A);
        Link(Links, B, C);
        Link(Links, C, A);
        Link(Links, C, B);
    }
    return Links;
}
