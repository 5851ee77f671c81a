// The merge self test's auras, names, hats and income, and the Beacon's Reach way.

#include "Hud/BwDpsTexts.h"
#include "Match/BwGameMode.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Object.h"
#include "WorldActors/BwAuraSourceViews.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestAurasPrivate
{
// Compares what spawned and merged towers report about names, hats, income, auras and beams with
// figures worked out on the spot. The aura scenes depend on position: each has its own place,
// thousands of units from the next, and towers with auras from earlier scenes are destroyed first
// because they could add to the bonuses read. CheckReachWay looks up the Beacon's Reach way by
// name and stores its index in ReachWay for its spawns. The small text helpers accept a missing
// tower, so a merge that failed shows up as a failed check with an empty name or list.
FString HatList(const ABwTowerBase* Tower)
{
    if (!Tower)
    {
        return FString();
    }
    TArray<FString> Hats;
    for (const FBwHatLayer& Hat : Tower->Spec.Hats)
    {
        // A crown is told by its rank being 1 or more and is listed by that rank; the other hats
        // are listed by their trait.
        Hats.push_back(Hat.CrownRank >= 1 ? FString::Printf("crown %d", Hat.CrownRank) : BwTraitDisplayName(Hat.Trait));
    }
    return FString::Join(Hats, ", ");
}

FString NameOf(const ABwTowerBase* Tower)
{
    return Tower ? Tower->Spec.DisplayName.ToString() : FString();
}

bool Named(const ABwTowerBase* Tower, const char* Name)
{
    return Tower && Tower->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase);
}
} // namespace BwMergeSelfTestAurasPrivate

// Destroys the towers that have either trait. A caller that cares about only one passes it twice.
void FBwMergeSelfTest::DestroySuiteTowersWith(const EBwTrait First, const EBwTrait Second)
{
    // Only the suite's own towers: the match's are left standing for the guard to find as they were.
    const TArray<ABwTowerBase*> Standing = Towers;
    // Walks a copy of the list, so whatever DestroyTower does to Towers can't upset the loop.
    for (ABwTowerBase* const Tower : Standing)
    {
        if (IsValid(Tower) && Tower->HasSpec() && (Tower->Spec.HasTrait(First) || Tower->Spec.HasTrait(Second)))
        {
            DestroyTower(Tower);
        }
    }
}

// The tower is spawned at the suite's next free place and only then moved, so whatever is read
// from its position must be read after this returns.
ABwTowerBase* FBwMergeSelfTest::SpawnAt(const FString& KindName, const int32 Tier, const FVector& Where,
                                        const int32 Branch)
{
    ABwTowerBase* const Tower = SpawnTower(KindName, Tier, Branch);
    if (Tower)
    {
        Tower->SetActorLocation(Where);
    }
    return Tower;
}

// Pins the Beacon's numbers in the rules, so a change of balance there has to be made here as
// well. One Beacon is enough, since the stats of each tier are worked out from its spec.
void FBwMergeSelfTest::CheckBeaconTiers()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules* const Rules = LoadedRules.Get();
    const float Falloff = Rules->AuraStackFalloff;
    ABwTowerBase* const Beacon = SpawnTower("Beacon", 1);
    if (!Beacon)
    {
        Check(false, "Beacons and the nova can't be checked: the rules have no Beacon");
        return;
    }
    float Bonus[3] = {};
    float Sunder[3] = {};
    // Tiers count from 1 and the arrays from 0, hence the minus one.
    for (int32 Tier = 1; Tier <= 3; ++Tier)
    {
        const FBwTowerStats Stats = BwGetTowerStats(Beacon->Spec, Tier, 1, Rules);
        Bonus[Tier - 1] = Stats.FireRateBonus;
        Sunder[Tier - 1] = Stats.SunderArmor;
    }
    float Three[3] = {Bonus[2], Bonus[2], Bonus[2]};
    const float Stacked = BwStackWithFalloff(Three, Falloff);
    // With 30% at tier III and a falloff of 0.25, three Beacons give 0.30 x (1 + 0.25 + 0.0625),
    // about 39.4%, just under the 40% allowed. The limit on the chill sits a little over 0.6 to
    // leave room for rounding.
    const bool bPassed = WithinHalfThousandth(Bonus[0], 0.15) && WithinHalfThousandth(Bonus[1], 0.20) &&
                         WithinHalfThousandth(Bonus[2], 0.30) && WithinHalfThousandth(Sunder[0], 1.5) &&
                         WithinHalfThousandth(Sunder[1], 2.0) && WithinHalfThousandth(Sunder[2], 2.5) &&
                         WithinHalfThousandth(Falloff, 0.25) && Stacked < 0.4f &&
                         Rules->NovaChillStrength <= 0.60010004f;
    Check(bPassed, FString::Printf("Beacons and the nova: auras %.0f%%, %.0f%%, %.0f%% and sunders %.1f, %.1f, %.1f at "
                                   "the tiers, auras stacking %.0f%% for each after the first, three tier III Beacons "
                                   "together +%.0f%% fire rate, a nova's deep chill taking %.0f%% off",
                                   Bonus[0] * 100.0f, Bonus[1] * 100.0f, Bonus[2] * 100.0f, Sunder[0], Sunder[1],
                                   Sunder[2], Falloff * 100.0f, Stacked * 100.0f, Rules->NovaChillStrength * 100.0f));
}

void FBwMergeSelfTest::CheckNamesAndHats()
{
    using namespace BwMergeSelfTestAurasPrivate;
    // One tower grows through three merges, and each result is the base of the next. All three
    // stay in use, because their hats are compared further down.
    ABwTowerBase* const A = MergeInto(SpawnTower("Tempest", 1), SpawnTower("Frost", 1));
    ABwTowerBase* const B = MergeInto(A, SpawnTower("Blaze", 1));
    ABwTowerBase* const C = MergeInto(B, SpawnTower("Marksman", 1));
    Check(Named(A, "Chain Nova") && Named(B, "Relentless Crackling Steamstorm") && Named(C, "Flashburn Arc Strike"),
          FString::Printf("names grow: \"%s\", then \"%s\", then \"%s\"", *NameOf(A), *NameOf(B), *NameOf(C)));

    ABwTowerBase* const D = MergeInto(SpawnTower("Blaze", 1), SpawnTower("Frost", 1));
    ABwTowerBase* const E = MergeInto(SpawnTower("Mortar", 1), SpawnTower("Blaze", 1));
    ABwTowerBase* const F = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Tempest", 1));
    ABwTowerBase* const G = MergeInto(SpawnTower("Frost", 1), SpawnTower("Tempest", 1));
    // The Frost-led merge only has to contain the name, so other words around it are allowed; the
    // other three must match in full apart from case.
    Check(Named(D, "Thermal Shock") && Named(E, "Firestorm") && Named(F, "Arc Strike") && G &&
              NameOf(G).Contains("Chain Nova", ESearchCase::IgnoreCase),
          FString::Printf("signature names: \"%s\", \"%s\", \"%s\"; a Frost-led Tempest merge is \"%s\"", *NameOf(D),
                          *NameOf(E), *NameOf(F), *NameOf(G)));

    TArray<FString> Missing;
    const std::span<const FBwFusionRow> Rows = BwFusionTable();
    for (const FBwFusionRow& Row : Rows)
    {
        // An achievement points at its signature by the row's id plus one, stored as a float.
        // Adding a half and rounding down gives the nearest whole number, so row 0 is matched by
        // an amount of 1, or of 0.9999.
        const bool bHas =
            std::any_of(LoadedRules->Achievements.begin(), LoadedRules->Achievements.end(),
                        [&Row](const FBwAchievement& Achievement)
                        {
                            return Achievement.Kind == EBwAchievementKind::SignatureTower &&
                                   static_cast<int32>(std::floor(Achievement.Amount + 0.5f)) == Row.Id + 1;
                        });
        if (!bHas)
        {
            Missing.push_back(Row.DisplayName.ToString());
        }
    }
    Check(Missing.empty(),
          FString::Printf("every signature has its achievement (%d signatures): %s", static_cast<int32>(Rows.size()),
                          Missing.empty() ? "none missing" : *FString::Join(Missing, ", ")));

    // The first hat is taken from the tower itself, so which trait the first merge gives isn't
    // fixed here; Blaze and Marksman must then add Burn and Crit in that order. The text stays
    // empty when the first merge failed, and the check refuses that, or two empty lists would
    // count as equal.
    const FString Expected =
        A && !A->Spec.Hats.empty()
            ? FString::Printf("%s, %s, %s", *BwTraitDisplayName(A->Spec.Hats.front().Trait),
                              *BwTraitDisplayName(EBwTrait::Burn), *BwTraitDisplayName(EBwTrait::Crit))
            : FString();
    const int32 HatsA = A ? static_cast<int32>(A->Spec.Hats.size()) : 0;
    const int32 HatsB = B ? static_cast<int32>(B->Spec.Hats.size()) : 0;
    Check(HatsA == 1 && HatsB == 2 && !Expected.IsEmpty() && HatList(C).Equals(Expected, ESearchCase::IgnoreCase),
          FString::Printf("hats stack: %d, %d, then [%s] (expected 1, 2, then [%s])", HatsA, HatsB, *HatList(C),
                          *Expected));

    // Two Marksmen make the first crown. The second tower takes in another such pair, four
    // Marksmen in all, and its last hat must be a crown of rank 2.
    ABwTowerBase* const M1 = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Marksman", 1));
    ABwTowerBase* const M2 = MergeInto(M1, MergeInto(SpawnTower("Marksman", 1), SpawnTower("Marksman", 1)));
    const FString MegaHats = FString::Printf("%s, crown 1", *BwTraitDisplayName(EBwTrait::Crit));
    Check(M1 && M2 && HatList(M1).Equals(MegaHats, ESearchCase::IgnoreCase) && M2->Spec.Hats.size() == 6 &&
              M2->Spec.Hats.back().CrownRank == 2,
          FString::Printf("mega hats: [%s], then [%s]", *HatList(M1), *HatList(M2)));
}

// Checks the wave a Bank's card promises against real payouts. The Bank has stood since before
// wave 1 and pays once a wave, so the number of payouts needed is also the wave it breaks even on.
void FBwMergeSelfTest::CheckBankBreakEven()
{
    for (const int32 Tier : {1, 3})
    {
        ABwTowerBase* const Bank = SpawnTower("Bank", Tier);
        if (!Bank)
        {
            continue;
        }
        const int64 Spent = Bank->TotalSpent;
        const int32 Card = BwBreakEvenWave(Bank->GetStats(), Spent, 0, 0, 1);
        int64 Paid = 0;
        int32 Payouts = 0;
        // With 100 gold spent and 30 paid each time, the sums run 30, 60, 90, 120 and the loop
        // ends after 4 payouts. The cap of 500 ends it for a Bank that pays nothing.
        while (Paid < Spent && Payouts < 500)
        {
            Paid += Bank->PayIncome();
            ++Payouts;
        }
        // The sum of the payouts must also match the Bank's own tally, which works because this
        // Bank has paid nothing before the loop.
        Check(
            Card == Payouts && Paid == Bank->IncomePaid,
            FString::Printf("a level-%d Bank built before wave 1 (%lld gold in) breaks even on wave %d; its card says "
                            "wave %d",
                            Tier, static_cast<long long>(Spent), Payouts, Card));
    }
}

// Sets Beacons around a Marksman and compares its bonus with the falloff sum. Standing auras are
// cleared first, since one that covers the whole map would add to every reading here.
void FBwMergeSelfTest::CheckAuraStacking()
{
    using namespace BwMergeSelfTest;
    const float Falloff = LoadedRules->AuraStackFalloff;
    DestroySuiteTowersWith(EBwTrait::Aura, EBwTrait::Aura);
    const FVector XSpot(100000.0, 250000.0, 0.0);
    ABwTowerBase* const X = SpawnAt("Marksman", 1, XSpot);
    const FVector Around[] = {{150.0, 0.0, 0.0}, {-150.0, 0.0, 0.0}, {0.0, 150.0, 0.0}, {0.0, -150.0, 0.0}};
    TArray<ABwTowerBase*> AroundX;
    for (const FVector& Offset : Around)
    {
        AroundX.push_back(SpawnAt("Beacon", 1, XSpot + Offset));
    }
    // The search for a null catches a failed spawn among the four Beacons, so the first can be
    // read below without a test.
    if (!X || std::find(AroundX.begin(), AroundX.end(), nullptr) != AroundX.end())
    {
        Check(false, "aura stacking can't be checked: the rules have no Marksman or no Beacon");
        return;
    }
    const float One = AroundX.front()->GetStats().FireRateBonus;
    const float Got = X->GetAuraBonus();
    // Each further Beacon counts for the falloff times the one before. At 0.25 that is 1 + 0.25 +
    // 0.0625 + 0.015625, so four Beacons of 15% give about 19.9%.
    const float Factor = 1.0f + Falloff + Falloff * Falloff + Falloff * Falloff * Falloff;
    Check(NearlyEqual(Got, Factor * One),
          FString::Printf("4 equal Beacons (+%.0f%% each) give +%.2f%%: %.3fx one (+%.2f%%)", One * 100.0f,
                          Got * 100.0f, Factor, Factor * One * 100.0f));

    const FVector YSpot(100000.0, 255000.0, 0.0);
    ABwTowerBase* const Y = SpawnAt("Marksman", 1, YSpot);
    // The same four spots are filled in the opposite order around a second Marksman, 5000 further
    // along. The distances are alike, so only the order of placing could make a difference.
    for (auto Offset = std::rbegin(Around); Offset != std::rend(Around); ++Offset)
    {
        SpawnAt("Beacon", 1, YSpot + *Offset);
    }
    const float GotY = Y ? Y->GetAuraBonus() : 0.0f;
    Check(NearlyEqual(GotY, Got),
          FString::Printf("placement order doesn't matter: +%.2f%% and +%.2f%%", GotY * 100.0f, Got * 100.0f));
    // Only the first Marksman's Beacons have to go. Those around the second one stay and must be
    // out of reach, since exactly two sources are expected below.
    for (ABwTowerBase* const Beacon : AroundX)
    {
        DestroyTower(Beacon);
    }

    // Stands 20000 away, so the Marksman can only feel it if a level 5 aura reaches the whole map.
    ABwTowerBase* const Global = SpawnAt("Beacon", 5, FVector(100000.0, 230000.0, 0.0));
    ABwTowerBase* const Local = SpawnAt("Beacon", 1, XSpot + FVector(150.0, 0.0, 0.0));
    if (!Global || !Local)
    {
        Check(false, "a global and a local aura can't be checked: a Beacon didn't spawn");
        return;
    }
    const float Glob = Global->GetStats().FireRateBonus;
    const TArray<FBwAuraSourceView> Views = X->GetAuraSourceViews();
    // The sources must come strongest first, and the second one's share must be the falloff
    // itself.
    const bool bInOrder = Views.size() == 2 && Views[0].Tower.Get() == Global && Views[1].Tower.Get() == Local &&
                          std::abs(Views[1].Share - Falloff) <= 1e-8f;
    const float Bonus = X->GetAuraBonus();
    // The stronger bonus counts in full and the weaker by the falloff: a global 50% with a local
    // 15% makes 53.75%.
    Check(bInOrder && NearlyEqual(Bonus, Falloff * std::min(Glob, One) + std::max(Glob, One)),
          FString::Printf("a global +%.0f%% and a local +%.0f%%: +%.2f%% (strongest first: %s)", Glob * 100.0f,
                          One * 100.0f, Bonus * 100.0f,
                          bInOrder ? "the global at 100%, the local at the falloff" : "wrong order"));
    DestroyTower(Global);
    DestroyTower(Local);
}

// Goes through what a Reach does to ranges, auras and beams. The scenes build on each other: the
// first Reach Beacon and the two Marksmen beside it stand until the end, while the others come and
// go between readings, so the order of spawns and removals is part of the test.
void FBwMergeSelfTest::CheckReachWay()
{
    using namespace BwMergeSelfTest;
    const FBwMergeRules& Merge = LoadedRules->Merge;
    const float Falloff = LoadedRules->AuraStackFalloff;
    ReachWay = -1;
    if (const UBwTowerDefinition* const Beacon = FindKind("Beacon"))
    {
        const TArray<FBwTowerBranch>& Branches = Beacon->Spec.Branches;
        for (size_t Index = 0; Index < Branches.size(); ++Index)
        {
            if (Branches[Index].Name.ToString().Equals("Reach", ESearchCase::IgnoreCase))
            {
                ReachWay = static_cast<int32>(Index);
                break;
            }
        }
    }
    DestroySuiteTowersWith(EBwTrait::Aura, EBwTrait::Reach);
    Check(ReachWay != -1, "the Beacon has a Reach way");

    ABwTowerBase* const D = SpawnAt("Beacon", 2, FVector(100000.0, 300000.0, 0.0), ReachWay);
    if (!D)
    {
        Check(false, "a Beacon gone the Reach way can't be checked: the rules have no Beacon");
        return;
    }
    // These are the Beacon's own figures, without any aura on it. The distances and expected
    // bonuses below are worked out from them.
    const float R = D->GetStats().Range;
    const float B = D->GetStats().RangeBonus;
    // Reach takes the place of the haste aura, and no choice may still be open, which shows that
    // the way given at the spawn was taken.
    Check(D->Spec.HasTrait(EBwTrait::Reach) && !D->Spec.HasTrait(EBwTrait::Aura) && B > 0.0f && !D->IsChoosingBranch(),
          FString::Printf("a Beacon II gone the Reach way: +%.0f%% range within %.0f, no haste", B * 100.0f, R));

    // With a range of 400 the first Marksman stands 350 away, 50 inside, and the second 450 away
    // on the other side, 50 outside.
    ABwTowerBase* const P = SpawnAt("Marksman", 1, FVector(100000.0 + R - 50.0, 300000.0, 0.0));
    ABwTowerBase* const Q = SpawnAt("Marksman", 1, FVector(100000.0 - R - 50.0, 300000.0, 0.0));
    if (!P || !Q)
    {
        Check(false, "a Reach can't be checked: the rules have no Marksman");
        return;
    }
    const float Base = P->GetStats().Range;
    Check(NearlyEqual(P->GetEffectiveRange(), (B + 1.0f) * Base) && NearlyEqual(Q->GetEffectiveRange(), Base),
          FString::Printf("in reach: range %.0f -> %.0f; just out of it: %.0f", Base, P->GetEffectiveRange(),
                          Q->GetEffectiveRange()));

    // Placed 150 to the side, so its distance to the first Marksman is a little more than the
    // first Beacon's. By plain distance that Marksman is still inside as long as the range is at
    // least 250.
    ABwTowerBase* const E = SpawnAt("Beacon", 2, FVector(100000.0, 300150.0, 0.0), ReachWay);
    const float Rb = P->GetAuraRangeBonus();
    Check(NearlyEqual(Rb, (Falloff + 1.0f) * B),
          FString::Printf("two equal Reaches give +%.2f%% (%.2fx one)", Rb * 100.0f, Falloff + 1.0f));

    // The same layout again, 8000 further along, but with the Beacon that is off to the side
    // placed first. The bonus has to match the one read before.
    ABwTowerBase* const Far = SpawnAt("Beacon", 2, FVector(100000.0, 308150.0, 0.0), ReachWay);
    ABwTowerBase* const Near = SpawnAt("Beacon", 2, FVector(100000.0, 308000.0, 0.0), ReachWay);
    ABwTowerBase* const Between = SpawnAt("Marksman", 1, FVector(100000.0 + R - 50.0, 308000.0, 0.0));
    const float BetweenBonus = Between ? Between->GetAuraRangeBonus() : 0.0f;
    Check(NearlyEqual(BetweenBonus, Rb),
          FString::Printf("Reach order doesn't matter: +%.2f%% and +%.2f%%", BetweenBonus * 100.0f, Rb * 100.0f));
    DestroyTower(Far);
    DestroyTower(Near);
    DestroyTower(Between);

    const float ERange = E ? E->GetEffectiveRange() : 0.0f;
    // Two Reaches stretch each other's shown range, but each still gives its bonus only within its
    // base range. The Marksman just outside must therefore still get nothing, or Reaches could
    // pass a growing range from one to the next. The first Beacon gets only its neighbour's bonus
    // and none from itself.
    Check(ERange > R && NearlyEqual(D->GetAuraRangeBonus(), B) && Q->GetAuraRangeBonus() == 0.0f,
          FString::Printf("a Reach under another reaches %.0f, but still only stretches within its base %.0f", ERange,
                          R));
    DestroyTower(E);

    ABwTowerBase* const H = SpawnAt("Beacon", 1, FVector(100000.0, 320000.0, 0.0));
    const float Hr = H ? H->GetStats().Range : 0.0f;
    ABwTowerBase* const Z = SpawnAt("Marksman", 1, FVector(100000.0 + 1.1 * Hr, 320000.0, 0.0));
    // The haste has to be read before the Reach is spawned and again after it. With an aura of 400
    // the Marksman stands at 440, out of reach until the Reach adds at least 10%.
    const float HasteBefore = Z ? Z->GetAuraBonus() : 0.0f;
    ABwTowerBase* const Stretcher = SpawnAt("Beacon", 2, FVector(100000.0 - 300.0, 320000.0, 0.0), ReachWay);
    const float HasteAfter = Z ? Z->GetAuraBonus() : 0.0f;
    Check(
        H && Z && !(HasteBefore > 0.0f) && HasteAfter > 0.0f,
        FString::Printf("a Marksman %.0f from a Haste Beacon (aura %.0f): no haste, then haste once a Reach stretches "
                        "it to %.0f",
                        1.1 * Hr, Hr, H ? H->GetEffectiveRange() : 0.0f));

    ABwTowerBase* const J = SpawnAt("Beacon", 1, FVector(100000.0, 340000.0, 0.0));
    // Stands 100 beyond the link range, so the two can't be joined until something stretches a
    // link.
    ABwTowerBase* const K = SpawnAt("Beacon", 1, FVector(100000.0 + Merge.BeamLinkRange + 100.0, 340000.0, 0.0));
    // Collects the beams afresh at each call, so it can be asked before and after the Reach is
    // built. Either Beacon may come first in a beam, so both orders are tried.
    const auto Linked = [this, &Merge, J, K]()
    {
        const TArray<FBwBeaconBeam> Beams = BwGetBeaconBeams(GameMode, Merge);
        return J && K &&
               std::any_of(Beams.begin(), Beams.end(),
                           [J, K](const FBwBeaconBeam& Beam)
                           {
                               return (Beam.TowerA == J->SimId && Beam.TowerB == K->SimId) ||
                                      (Beam.TowerA == K->SimId && Beam.TowerB == J->SimId);
                           });
    };
    const bool bLinkedBefore = Linked();
    const FVector WSpot(100000.0, 339800.0, 0.0);
    const FBwTowerStats DStats = D->GetStats();
    // Taken before the Beacon is built, since a preview is only a promise while the spot is still
    // empty. The stats of the first Reach Beacon stand in for it, being of the same level and way.
    const TArray<FBwBeaconBeam> Preview =
        BwGetAuraBonusesAt(GameMode, Merge, WSpot, D->Spec.HasTrait(EBwTrait::Reach) ? &DStats : nullptr);
    ABwTowerBase* const W = SpawnAt("Beacon", 2, WSpot, ReachWay);
    const bool bLinkedAfter = Linked();
    float Stretched = 0.0f;
    if (J)
    {
        // Puts the link range in place of the aura's range in a copy of the stats, so the same
        // stretching gives the stretched link. The result is used only in the message.
        FBwTowerStats LinkStats = J->GetStats();
        LinkStats.Range = Merge.BeamLinkRange;
        Stretched = J->GetRangeWithAuras(LinkStats);
    }
    Check(!bLinkedBefore && bLinkedAfter && W && W->IsSupport(),
          FString::Printf("two Beacons %.0f apart (link range %.0f): no beam, then a beam once a Reach stretches one's "
                          "link to %.0f",
                          Merge.BeamLinkRange + 100.0f, Merge.BeamLinkRange, Stretched));
    int32 WBeams = 0;
    // Counts the beams that start or end at the new Beacon, which must be as many as the preview
    // listed.
    for (const FBwBeaconBeam& Beam : BwGetBeaconBeams(GameMode, Merge))
    {
        WBeams += W && (Beam.TowerA == W->SimId || Beam.TowerB == W->SimId) ? 1 : 0;
    }
    const int32 Promised = static_cast<int32>(Preview.size());
    Check(Promised == WBeams, FString::Printf("the build preview promised the Reach Beacon's %d beam(s)", Promised));
    // Clears what is still standing from the scenes above; the other Reach Beacons and the
    // Marksman between them were destroyed as soon as they had been read.
    for (ABwTowerBase* const Tower : {D, P, Q, H, Z, Stretcher, J, K, W})
    {
        DestroyTower(Tower);
    }
}
