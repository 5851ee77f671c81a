/*
 * Picks rows of the fusion table for a tower spec. BwFindFusion filters the rows by trait mask and
 * carried fusion, then keeps the best FitScore without looking at the rules; BwFindSignatureFusion
 * starts from that row and applies the rules to it, falling back to a walk through the table. The
 * pointers returned refer to rows of the table itself, so callers don't own them.
 */
#include "TowerNumbers/BwSignatureFusion.h"

#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"

namespace BwSignatureFusionPrivate
{
int32 TierScore(const FBwTowerSpec& Spec, const EBwTrait Trait)
{
    const FBwTowerTrait* const Entry = Spec.HasTrait(Trait);
    if (!Entry)
    {
        return 0;
    }
    switch (Entry->Tier)
    {
    case EBwTraitTier::Primary:
        return 3;
    case EBwTraitTier::Secondary:
        return 2;
    default:
        return 1;
    }
}

int32 FitScore(const FBwTowerSpec& Spec, const FBwFusionRow& Row)
{
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    const bool bLeads =
        Primary && (*Primary == Row.TraitA || *Primary == Row.TraitB || (Row.bHasTraitC && *Primary == Row.TraitC) ||
                    (Row.bHasTraitD && *Primary == Row.TraitD));
    // The tiers of four traits add up to 12 at most, so a row holding the leading trait beats any
    // row that doesn't. A primary leading trait with a secondary partner scores 100 + 3 + 2 = 105.
    int32 Score = bLeads ? 100 : 0;
    Score += TierScore(Spec, Row.TraitA) + TierScore(Spec, Row.TraitB);
    Score += Row.bHasTraitC ? TierScore(Spec, Row.TraitC) : 0;
    Score += Row.bHasTraitD ? TierScore(Spec, Row.TraitD) : 0;
    return Score;
}
// Each row's traits as a mask, by row id.
TArray<uint32> MakeRowNeeds()
{
    const std::span<const FBwFusionRow> Table = BwFusionTable();
    TArray<uint32> Needs(Table.size(), 0u);
    for (const FBwFusionRow& Row : Table)
    {
        // The row id is the index here, so each id must be unique and below the number of rows.
        // Optional traits count only when their flag is set, as their fields mean nothing
        // otherwise.
        Needs[Row.Id] = BwTraitBit(Row.TraitA) | BwTraitBit(Row.TraitB) |
                        (Row.bHasTraitC ? BwTraitBit(Row.TraitC) : 0u) | (Row.bHasTraitD ? BwTraitBit(Row.TraitD) : 0u);
    }
    return Needs;
}
} // namespace BwSignatureFusionPrivate

const FBwFusionRow* BwFindFusion(const FBwTowerSpec& Spec)
{
    // The badges ask for every tower each frame: rows whose traits the spec lacks are passed over by one mask test.
    static const TArray<uint32> RowNeeds = BwSignatureFusionPrivate::MakeRowNeeds();
    const uint32 Traits = Spec.GetTraitMask();
    const FBwFusionRow* Best = nullptr;
    int32 BestScore = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        const uint32 Needs = RowNeeds[Row.Id];
        // All needed bits must be present: needs 0110 against traits 0100 fails. Having the traits
        // isn't enough, as the spec must also carry the fusion.
        if ((Traits & Needs) != Needs || !BwSpecHasFusion(Spec, Row.Id))
        {
            continue;
        }
        const int32 Score = BwSignatureFusionPrivate::FitScore(Spec, Row);
        // Strictly greater, so the earlier row stays on a tie.
        if (!Best || Score > BestScore)
        {
            Best = &Row;
            BestScore = Score;
        }
    }
    return Best;
}

const FBwFusionRow* BwFindSignatureFusion(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    const FBwFusionRow* const Fit = BwFindFusion(Spec);
    // The best fit may be no signature fusion or may not work under these rules, while another row
    // does; hence the walk below.
    if (Fit && Fit->bCascade && FusionWorks(Spec, Fit->Id, Rules))
    {
        return Fit;
    }
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (Row.bCascade && FusionWorks(Spec, Row.Id, Rules))
        {
            return &Row;
        }
    }
    return nullptr;
}
