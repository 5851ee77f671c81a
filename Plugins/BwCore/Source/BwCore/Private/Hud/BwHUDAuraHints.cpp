// What a support tower does to the towers around it, for the pointer's hints: what an aura, Reach or Beacon
// tower in hand would do at the spot under the pointer (ringing the towers it would reach), and how much of the
// selected support tower counts at the tower the pointer is on.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwAuraSourceViews.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwHUDAuraHintsPrivate
{
// Ring colours for the placement hints: green for towers an aura would speed up, lilac for towers
// a Reach tower would stretch. The grey is for a Beacon spot with nothing to link to.
const FLinearColor AuraTarget(0.4f, 1.0f, 0.4f, 0.8f);
const FLinearColor ReachTarget(0.75f, 0.6f, 1.0f, 0.8f);
const FLinearColor NoBeacon(0.6f, 0.6f, 0.6f, 0.3f);
const FLinearColor SourceGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor ReachLilac(0.75f, 0.6f, 1.0f, 1.0f);

FLinearColor BeaconGold(const float Alpha)
{
    return FLinearColor(1.0f, 0.85f, 0.3f, Alpha);
}

// Height is dropped before measuring, so a tower on a ledge counts by its place on the map alone:
// offsets of 300 and 400 give 500 whatever the difference in Z.
double GroundDistance(const FVector& A, const FVector& B)
{
    return FVector(A.X - B.X, A.Y - B.Y, 0.0).Size();
}

// The bonus stacked with the bonuses of the sources already reaching a tower.
float Stacked(const float Bonus, const TArray<FBwAuraSourceView>& Sources, const float Falloff)
{
    // The new bonus goes in first, so a tower with no sources yet still yields a list of one.
    TArray<float> Values{Bonus};
    for (const FBwAuraSourceView& Source : Sources)
    {
        Values.push_back(Source.Bonus);
    }
    return BwStackWithFalloff(Values, Falloff);
}

FString Plural(const int32 Count)
{
    // Zero takes the plural as well, which the Beacon line needs for "0 more towers".
    return Count == 1 ? FString() : FString("s");
}
} // namespace BwHUDAuraHintsPrivate

float ABwHUD::GetReachBonusAt(const FVector& Point, const ABwTowerBase* const Leaving) const
{
    return BwSumAuraRangeBonus(BwAuraSourcesAtLocation(this, Point, Leaving));
}

// Draws as well as reports: rings and beams go onto the canvas while the lines are built, so it
// has to run while the HUD is drawing. A tower with several of the traits gets one line for each,
// in the order Aura, Reach, Beacon.
TArray<FString> ABwHUD::GetPlacementAuraLines(const ABwGameState& GameState, const FBwTowerSpec& Spec,
                                              const FBwTowerStats& Stats, const FVector& Spot)
{
    using namespace BwHUDAuraHintsPrivate;
    TArray<FString> Lines;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    // Falls back to default rules when the game state has none, so the aura and Reach lines work
    // without rules. The Beacon part reads the merge rules directly and is skipped in that case.
    const float Falloff = BwGetRulesOrDefaults(Rules).AuraStackFalloff;
    const float Reach = GetReachBonusAt(Spot);
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    const FString Every = Stats.bAuraGlobal ? FString("every tower, ") : FString();

    // The towers the bonus would reach within the limit (everywhere when global), ringed unless global: how many,
    // and the sum of what each would gain over what reaches it now.
    const auto Gains = [&](const bool bFightersOnly, const double Limit, const float Bonus, const bool bRange,
                           const float RingPad, const FLinearColor& Ring, double& OutSum)
    {
        // Count is returned and the sum goes out by reference, reset here so that a caller's old
        // value can't leak into the average.
        int32 Count = 0;
        OutSum = 0.0;
        for (ABwTowerBase* const Tower : Towers)
        {
            // The spec check has to come first, since the tests after it read Tower->Spec. The
            // distance is measured only when the aura isn't global.
            if (!Tower->HasSpec() || (bFightersOnly && !Tower->Spec.IsFighter()) ||
                (!Stats.bAuraGlobal && GroundDistance(Tower->GetActorLocation(), Spot) > Limit))
            {
                continue;
            }
            ++Count;
            // The gain is the stack with the new bonus minus what the tower has now, so a tower
            // already covered by others adds only the difference. bRange picks the Reach sources
            // and range bonus over the aura ones, and both halves of the subtraction must come
            // from the same kind.
            OutSum += bRange ? Stacked(Bonus, Tower->GetReachSourceViews(), Falloff) - Tower->GetAuraRangeBonus()
                             : Stacked(Bonus, Tower->GetAuraSourceViews(), Falloff) - Tower->GetAuraBonus();
            if (!Stats.bAuraGlobal)
            {
                DrawWorldRing(Tower->GetActorLocation(), Tower->Spec.FootprintRadius + RingPad, Ring, 1.0f);
            }
        }
        return Count;
    };
    if (Spec.HasTrait(EBwTrait::Aura))
    {
        double Sum = 0.0;
        // Only fighters count here, and Reach at the spot widens the aura: a range of 500 with 0.2
        // Reach covers 600.
        const int32 Count = Gains(true, (1.0 + Reach) * static_cast<double>(Stats.Range), Stats.FireRateBonus, false,
                                  25.0f, AuraTarget, Sum);
        // The average divides by Count, so the empty case needs its own text. With 4 towers
        // gaining 0.6 in total the line says +15% each.
        Lines.push_back(Count >= 1 ? FString::Printf("Speeds up %s%d tower%s: +%.0f%% attacks each on average (up to "
                                                     "+%.0f%%)",
                                                     *Every, Count, *Plural(Count), Sum * 100.0 / Count,
                                                     static_cast<double>(Stats.FireRateBonus) * 100.0)
                                   : FString("No tower in reach to speed up yet"));
    }
    if (Spec.HasTrait(EBwTrait::Reach))
    {
        double Sum = 0.0;
        // Unlike the aura above, the limit is the plain range, not stretched by Reach at the spot,
        // and towers that aren't fighters count too. The wider ring padding (35 against 25) keeps
        // both rings visible on a tower that gets both.
        const int32 Count =
            Gains(false, static_cast<double>(Stats.Range), Stats.RangeBonus, true, 35.0f, ReachTarget, Sum);
        Lines.push_back(Count >= 1 ? FString::Printf("Stretches %s%d tower%s: +%.0f%% range each on average (up to "
                                                     "+%.0f%%)",
                                                     *Every, Count, *Plural(Count), Sum * 100.0 / Count,
                                                     static_cast<double>(Stats.RangeBonus) * 100.0)
                                   : FString("No tower in reach to stretch yet"));
    }
    if (Spec.IsBeacon() && Rules)
    {
        const FBwMergeRules& Merge = Rules->Merge;
        const float LinkRange = (1.0f + Reach) * Merge.BeamLinkRange;
        const TArray<FBwBeaconBeam> Links =
            BwGetAuraBonusesAt(this, Merge, Spot, Spec.HasTrait(EBwTrait::Reach) ? &Stats : nullptr);
        // K counts every link found, even one whose beam can't be drawn below because an end
        // doesn't project onto the screen.
        const int32 K = static_cast<int32>(Links.size());
        DrawWorldRing(Spot, LinkRange, K >= 1 ? BeaconGold(0.3f) : NoBeacon, 1.0f);
        for (const FBwBeaconBeam& Link : Links)
        {
            FVector2D A;
            FVector2D B;
            if (ProjectAbove(Link.EndA, 0.0, A) && ProjectAbove(Link.EndB, 0.0, B))
            {
                Canvas->K2_DrawLine(A, B, 4.0f * UIScale, BeaconGold(0.35f));
            }
        }
        const TArray<FBwBeaconBeam>& Present = BwGetBeaconBeams(this, Merge);
        int32 M = 0;
        for (ABwTowerBase* const Tower : Towers)
        {
            // Only towers that the new beams would bring in are counted: one that already stands
            // in a present beam gains nothing new and gets no ring.
            if (Tower->HasSpec() && Tower->StandsInBeam(Links, Merge) && !Tower->StandsInBeam(Present, Merge))
            {
                DrawWorldRing(Tower->GetActorLocation(), Tower->Spec.FootprintRadius + 45.0f, BeaconGold(0.9f), 1.0f);
                ++M;
            }
        }
        Lines.push_back(
            K >= 1 ? FString::Printf("Beams to %d Beacon%s: %d more tower%s could merge", K, *Plural(K), M, *Plural(M))
                   : FString::Printf("No Beacon within %.0f (cm) to beam to", static_cast<double>(LinkRange)));
    }
    return Lines;
}

// Each line pushed to OutLines is matched by one colour in OutColours, so the two arrays stay in
// step. Nothing is added when the selected tower has neither trait, or has only an aura and the
// pointed tower is no fighter.
void ABwHUD::GetSupportLinesAt(ABwTowerBase& Pointed, ABwTowerBase& Selected, TArray<FString>& OutLines,
                               TArray<FLinearColor>& OutColours)
{
    using namespace BwHUDAuraHintsPrivate;
    const FString Name = BwGetTowerDisplayName(Selected.Spec, this);
    // Returns a pointer into the array it is given, or null when the selected tower isn't among
    // the sources. The array must outlive the pointer, which is why both callers below keep the
    // views in a named local first.
    const auto Counting = [&Selected](const TArray<FBwAuraSourceView>& Sources) -> const FBwAuraSourceView*
    {
        const auto Found =
            std::find_if(Sources.begin(), Sources.end(),
                         [&Selected](const FBwAuraSourceView& Source) { return Source.Tower.Get() == &Selected; });
        return Found != Sources.end() ? &*Found : nullptr;
    };
    if (Selected.Spec.HasTrait(EBwTrait::Aura) && Pointed.Spec.IsFighter())
    {
        const TArray<FBwAuraSourceView> Sources = Pointed.GetAuraSourceViews();
        const FBwAuraSourceView* const Source = Counting(Sources);
        // Share is how much of the source's bonus counts at this tower: a share of 0.5 on a bonus
        // of 0.3 reads as 50.0% and +15.0% attacks.
        OutLines.push_back(Source ? FString::Printf("%s counts at %.1f%% here: +%.1f%% attacks", *Name,
                                                    static_cast<double>(Source->Share) * 100.0,
                                                    static_cast<double>(Source->Share * Source->Bonus) * 100.0)
                                  : FString::Printf("Out of %s's reach", *Name));
        OutColours.push_back(SourceGreen);
    }
    if (Selected.Spec.HasTrait(EBwTrait::Reach))
    {
        const TArray<FBwAuraSourceView> Sources = Pointed.GetReachSourceViews();
        const FBwAuraSourceView* const Source = Counting(Sources);
        // The two ranges in brackets are the tower's own stat and its effective range, so the step
        // between them covers all that changes its range, not just the selected tower's part.
        OutLines.push_back(Source ? FString::Printf("%s's Reach counts at %.1f%% here: +%.1f%% range (%.0f -> %.0f in "
                                                    "all)",
                                                    *Name, static_cast<double>(Source->Share) * 100.0,
                                                    static_cast<double>(Source->Share * Source->Bonus) * 100.0,
                                                    static_cast<double>(Pointed.GetStats().Range),
                                                    static_cast<double>(Pointed.GetEffectiveRange()))
                                  : FString::Printf("Out of %s's Reach", *Name));
        OutColours.push_back(ReachLilac);
    }
}
