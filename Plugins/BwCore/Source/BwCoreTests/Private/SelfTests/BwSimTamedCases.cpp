/*
 * Checks the rule switch Tamed.bOn by running the same setup with it on and off and comparing both
 * with worked numbers. TamedScaling drives it all: first the class defaults, then the fire floor
 * on two fresh boards, then the remaining cases in turn. Stack caps, level growth, the aura cap
 * and the card share one board, so the switch and the level numbers carry over from case to case
 * and must be put back where the next case needs them. The status curve case works on an override
 * kept outside the board, which it saves and restores.
 */
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerNumberRows.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/Class.h"

#include <algorithm>

namespace BwSimTamedCasesPrivate
{
// Returns -1 when no row bears the label, a value none of the expected figures comes near, so a
// renamed or dropped row fails the check instead of passing as zero.
float RowValue(const TArray<FBwTowerNumberRow>& Rows, const char* const Label)
{
    const auto Found =
        std::find_if(Rows.begin(), Rows.end(), [Label](const FBwTowerNumberRow& Row) { return Row.Label == Label; });
    return Found == Rows.end() ? -1.0f : Found->Value;
}

// Needs the tamed rules on. A cap above 10 is folded into 10 stronger stacks with the same full
// total: 20 stacks of 10 become 10 of 20 (200 a second), and 15 of 5 become 10 of 7.5 (75 a
// second). A cap of 4 is already below 10, so its stacks keep their plain 10 a second.
void StackCap(FBwSelfTestTally& Tally, FBwSimTestBoard& Board)
{
    const int32 A = Board.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000000.0f, 0.0f, 600.0f, 0.0f);
    const int32 C = Board.AddEnemy(1000000.0f, 0.0f, 700.0f, 0.0f);
    // Twelve rounds are enough to pass both the shared limit of 10 and the small cap of 4, while
    // staying under the written caps of 15 and 20. Without the limit A and B would therefore hold
    // 12.
    for (int32 Index = 0; Index < 12; ++Index)
    {
        Board.Sim.ApplyBurn(A, 10.0f, 3.0f, 20, 0.0f, 0, 1, true, false);
        Board.Sim.ApplyPoison(B, 5.0f, 4.0f, 15, 0.0f, 0, 1);
        Board.Sim.ApplyBurn(C, 10.0f, 3.0f, 4, 0.0f, 0, 1, true, false);
    }
    const FBwSimEnemy* const EA = Board.Sim.FindEnemy(A);
    const FBwSimEnemy* const EB = Board.Sim.FindEnemy(B);
    const FBwSimEnemy* const EC = Board.Sim.FindEnemy(C);
    Tally.Check(
        EA && EB && EC && EA->Burn.Stacks == 10 && BwNear(EA->Burn.DamagePerSecond, 20.0, 0.001) &&
            EB->Poison.Stacks == 10 && BwNear(EB->Poison.DamagePerSecond, 7.5, 0.001) && EC->Burn.Stacks == 4 &&
            BwNear(EC->Burn.DamagePerSecond, 10.0, 0.001),
        FString::Printf("tamed scaling's stack cap: a 20-stack burn holds %d stacks of %.1f a second (10 of 20), "
                        "a 15-stack poison %d of %.2f (10 of 7.5), a 4-stack burn %d of %.1f (4 of 10)",
                        EA ? EA->Burn.Stacks : -1, EA ? EA->Burn.DamagePerSecond : -1.0f, EB ? EB->Poison.Stacks : -1,
                        EB ? EB->Poison.DamagePerSecond : -1.0f, EC ? EC->Burn.Stacks : -1,
                        EC ? EC->Burn.DamagePerSecond : -1.0f));
}

// Returns a copy of what was measured, so the caller can reuse one scratch object for the next
// measurement without changing the earlier result. The board is left with the switch at bTamed.
FBwTowerStats Levelled(FBwSimTestBoard& Board, FBwTowerStats& Stats, const EBwTrait Trait, const int32 Tier,
                       const bool bTamed, const TFunction<void(FBwTowerStats&)>& SetStats)
{
    MeasureTamedStats(Board, Stats, Trait, Tier, bTamed, SetStats);
    return Stats;
}

void ShapeAndGrowth(FBwSelfTestTally& Tally, FBwSimTestBoard& Board)
{
    // The growth numbers are pinned here so that the expected results do not move when the default
    // level rules are tuned. They stay on the shared board after this case ends.
    FBwLevelRules& Levels = Board.Rules->Levels;
    Levels.PrimaryBoost = 0.3f;
    Levels.SecondaryBoost = 0.08f;
    Levels.TertiaryBoost = 0.05f;
    Levels.BoostExponent = 0.9f;
    Levels.DamageGrowth = 0.2f;
    FBwTowerStats Scratch;
    // Gives the tamed result as first and the plain one as second. The plain run comes last, so
    // the board's switch is off after each call and the caller of this case has to turn it on
    // again.
    const auto Both = [&](const EBwTrait Trait, const int32 Tier, const TFunction<void(FBwTowerStats&)>& Set)
    {
        const FBwTowerStats On = Levelled(Board, Scratch, Trait, Tier, true, Set);
        const FBwTowerStats Off = Levelled(Board, Scratch, Trait, Tier, false, Set);
        return std::make_pair(On, Off);
    };
    const auto Eat = Both(EBwTrait::Eat, 11,
                          [](FBwTowerStats& S)
                          {
                              S.EatCount = 2;
                              S.EatDamagePerSecond = 10.0f;
                          });
    const auto Pierce = Both(EBwTrait::Pierce, 11, [](FBwTowerStats& S) { S.PierceCount = 5; });
    const auto Chain = Both(EBwTrait::Chain, 11, [](FBwTowerStats& S) { S.ChainJumps = 6; });
    const auto Splash = Both(EBwTrait::Splash, 11, [](FBwTowerStats& S) { S.SplashRadius = 280.0f; });
    const auto Burn = Both(EBwTrait::Burn, 11,
                           [](FBwTowerStats& S)
                           {
                               S.BurnDamagePerSecond = 10.0f;
                               S.BurnDamageAmpPerStack = 0.07f;
                           });
    const auto Aura = Both(EBwTrait::Aura, 31, [](FBwTowerStats& S) { S.FireRateBonus = 0.3f; });
    // Tier 11 is ten levels above the first. The plain figures agree with a factor of 1 + 0.3 *
    // 10^0.9, about 3.383: a radius of 280 gives 947 and 6 jumps give 20. Chew damage follows the
    // damage growth instead, 10 * 1.2^10 = 61.92, and must be equal in both runs, since the switch
    // is meant to touch shape and not damage.
    Tally.Check(Eat.first.EatCount == 2 && Eat.second.EatCount == Eat.first.EatCount &&
                    BwNear(Eat.first.EatDamagePerSecond, Eat.second.EatDamagePerSecond, 0.01) &&
                    BwNear(Eat.first.EatDamagePerSecond, 61.92, 0.05) && Pierce.first.PierceCount == 8 &&
                    Pierce.second.PierceCount == 15 && Chain.first.ChainJumps == 9 && Chain.second.ChainJumps == 20 &&
                    BwNear(Splash.first.SplashRadius, 400.0, 0.5) && BwNear(Splash.second.SplashRadius, 947.0, 1.0),
                FString::Printf("tamed scaling, counts as shape at 10 levels: slots %d (2, levels add none; %d without "
                                "it), chew %.1f a second (61.9 either way), pierces %d (8, was %d), jumps %d (9, was "
                                "%d), radius %.0f (400, was %.0f)",
                                Eat.first.EatCount, Eat.second.EatCount, Eat.first.EatDamagePerSecond,
                                Pierce.first.PierceCount, Pierce.second.PierceCount, Chain.first.ChainJumps,
                                Chain.second.ChainJumps, Splash.first.SplashRadius, Splash.second.SplashRadius));
    // The same factor takes the plain amp from 0.07 to 0.2368. For the aura, 30 levels give about
    // 7.4 times 0.3, near 2.22, while the tamed bonus has to stay below 1. The burn's own damage
    // is compared between the two runs, with no fixed figure.
    Tally.Check(BwNear(Burn.first.BurnDamageAmpPerStack, 0.1534, 0.002) &&
                    BwNear(Burn.second.BurnDamageAmpPerStack, 0.2368, 0.002) &&
                    BwNear(Burn.first.BurnDamagePerSecond, Burn.second.BurnDamagePerSecond, 0.01) &&
                    BwNear(Aura.first.FireRateBonus, 0.8133, 0.005) && BwNear(Aura.second.FireRateBonus, 2.225, 0.01),
                FString::Printf(
                    "tamed scaling: a burn's amp a stack at 10 levels %.3f (0.153, was %.3f), its damage "
                    "%.1f a second either way; an aura at 30 levels +%.0f%% (81, closing on 100, was +%.0f%%)",
                    Burn.first.BurnDamageAmpPerStack, Burn.second.BurnDamageAmpPerStack, Burn.first.BurnDamagePerSecond,
                    Aura.first.FireRateBonus * 100.0f, Aura.second.FireRateBonus * 100.0f));
}

// Expects the switch to be on at entry. The Beacon's aura is global, so the distance between the
// two towers does not matter, and its bonus of 3.0 is far enough above the limit of 1.0 to show
// the cut.
void AuraCap(FBwSelfTestTally& Tally, FBwSimTestBoard& Board)
{
    FBwTowerSpec Beacon = BwMakeTestSpec({EBwTrait::Aura});
    Beacon.Delivery = EBwDelivery::None;
    Beacon.Stats.FireRateBonus = 3.0f;
    Beacon.Stats.bAuraGlobal = true;
    Board.AddTower(Beacon, FVector(300.0f, 200.0f, 0.0f));
    const int32 Tower = Board.AddTestTower(1000.0f, 10.0f, 1.0f, 2000.0f);
    const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
    const float L = Record ? Board.Sim.GetAuraBonus(*Record) : -1.0f;
    Board.Rules->Tamed.bOn = false;
    // A change of rules on a live board goes together with a new TowerVersion, here and again
    // after the switch is turned back. Keep the two together, or the sum read next may still
    // belong to the earlier setting.
    ++Board.Sim.TowerVersion;
    const float M = Record ? Board.Sim.GetTowerContext().GetGlobalAuraBonus() : -1.0f;
    Board.Rules->Tamed.bOn = true;
    ++Board.Sim.TowerVersion;
    Tally.Check(
        BwNear(L, 1.0, 0.001) && BwNear(M, 3.0, 0.001),
        FString::Printf("tamed scaling's aura cap: a +300%% Beacon gives +%.0f%% (100), +%.0f%% without it (300)",
                        L * 100.0f, M * 100.0f));
}

// Compares the numbers shown for a tower with the switch on and off, with no simulation steps. An
// interval of 0.02 s means 50 attacks of 10. Held to 0.1 s it becomes 10 attacks, each carrying
// 0.1 / 0.02 = 5 times the damage, so 50 a hit and 500 a second before armour either way. The
// floor is not set here, so the expected 10 rests on the default rules.
void Card(FBwSelfTestTally& Tally, FBwSimTestBoard& Board)
{
    FBwTowerSpec S1 = BwMakeTestSpec({EBwTrait::ArmorPierce});
    S1.Stats.Damage = 10.0f;
    S1.Stats.FireInterval = 0.02f;
    FBwTowerSpec S2 = BwMakeTestSpec({EBwTrait::Burn});
    S2.Stats.Damage = 10.0f;
    S2.Stats.FireInterval = 0.02f;
    S2.Stats.BurnDamagePerSecond = 1.0f;
    S2.Stats.BurnDuration = 0.05f;
    S2.Stats.BurnMaxStacks = 100;
    struct FCardRead
    {
        float Attacks = 0.0f;
        float PerHit = 0.0f;
        float Dps = 0.0f;
        float Stacks = 0.0f;
    };
    // Sets the switch itself before reading, so the two calls can come in either order, but it
    // leaves the board at the last setting used.
    const auto Read = [&](const bool bTamed)
    {
        Board.Rules->Tamed.bOn = bTamed;
        const TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(S1, S1.Stats, 1.0f, Board.Rules.Get());
        FCardRead Out;
        Out.Attacks = RowValue(Rows, "Attacks a second");
        Out.PerHit = RowValue(Rows, "Damage per hit");
        Out.Dps = BwTowerDps(S1, S1.Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Board.Rules.Get()).Single;
        // A burn of 0.05 s renewed 10 times a second is up half the time, which gives 0.5 stacks.
        // The cap of 100 plays no part in that figure.
        Out.Stacks = S2.GetBurnStacksHeld(S2.Stats, 1.0f, Board.Rules.Get());
        return Out;
    };
    const FCardRead On = Read(true);
    const FCardRead Off = Read(false);
    Board.Rules->Tamed.bOn = true;
    Tally.Check(
        BwNear(On.Attacks, 10.0, 0.01) && BwNear(On.PerHit, 50.0, 0.01) && BwNear(Off.Attacks, 50.0, 0.01) &&
            BwNear(Off.PerHit, 10.0, 0.01) && std::fabs(On.Dps - Off.Dps) <= 0.02f * Off.Dps &&
            BwNear(On.Stacks, 0.5, 0.001) && On.Stacks < Off.Stacks,
        FString::Printf("tamed scaling's card: %.1f attacks a second (10) of %.0f (50), as the stats say without "
                        "it (%.0f of %.0f); damage a second %.0f either way (%.0f); steady burn stacks %.2f "
                        "(0.5, were %.0f at the cap)",
                        On.Attacks, On.PerHit, Off.Attacks, Off.PerHit, On.Dps, Off.Dps, On.Stacks, Off.Stacks));
}

// The override is shared state outside any board, so it is saved first and put back before the
// check. Nothing may return early in between. A test board must not be made in between either,
// because its constructor clears bSet and would end the trial.
void StatusCurve(FBwSelfTestTally& Tally)
{
    const FBwStatusCurveOverride Saved = BwGetStatusCurveOverride();
    FBwStatusCurveOverride Trial = Saved;
    Trial.bSet = false;
    BwSetStatusCurveOverride(Trial);
    const float A = BwApplyStatusCurve(4.0f, BwGetStatusCurveTrial());
    Trial.bSet = true;
    // Only these two curve values are replaced; whatever else the override holds comes from the
    // saved copy.
    Trial.Curve.Knee = 0.75f;
    Trial.Curve.Bend = 0.0f;
    BwSetStatusCurveOverride(Trial);
    const float B = BwApplyStatusCurve(4.0f, BwGetStatusCurveTrial());
    const float C = BwApplyStatusCurve(4.0f, BwGetStatusCurveTrial());
    Trial.bSet = false;
    BwSetStatusCurveOverride(Trial);
    // With bSet off again the result must match the first reading, which shows that the trial left
    // nothing behind. The check also wants the trial curve to bend 4.0 lower than the game's curve
    // does.
    const float D = BwApplyStatusCurve(4.0f, BwGetStatusCurveTrial());
    BwSetStatusCurveOverride(Saved);
    Tally.Check(BwNear(B, 2.005, 0.005) && BwNear(C, 2.005, 0.005) && BwNear(D, A, 0.0001) && A > B,
                FString::Printf("tamed scaling's status curve: +400%% bends to %.3f (2.005; the game's %.3f), a burn's "
                                "damage taken x%.3f, and the game's curve comes back (%.3f)",
                                B, A, C + 1.0f, D));
}
} // namespace BwSimTamedCasesPrivate

// Counts the shots fired in one second and hands back the damage of that same second through
// OutDamage. A new board for each call keeps the two settings from affecting each other.
int32 MeasureTamedFireFloor(const bool bTamedOn, float& OutDamage)
{
    FBwSimTestBoard Board;
    Board.Rules->Tamed.bOn = bTamedOn;
    Board.Rules->Tamed.FireFloorSeconds = 0.1f;
    const int32 Enemy = Board.AddEnemy(1000000.0f, 0.0f, 1000.0f, 0.0f);
    Board.AddTestTower(1000.0f, 10.0f, 0.02f, 2000.0f);
    // Two seconds of running in come first, so the start of fire falls outside the window. Shots
    // and health are then both taken as differences. At about 500 damage a second the target, with
    // 1000000 health, cannot die during the run.
    Board.Advance(2.0f);
    const int32 S1 = Board.Events.Shots;
    const float H1 = Board.HealthOf(Enemy);
    Board.Advance(1.0f);
    OutDamage = H1 - Board.HealthOf(Enemy);
    return Board.Events.Shots - S1;
}

// Builds a one-trait spec, lets SetStats fill in the base numbers and asks the rules for its stats
// at the given tier. No tower is placed. SetStats is called without a test, so it must hold a
// function. The board's switch stays at bTamedOn afterwards.
void MeasureTamedStats(FBwSimTestBoard& Board, FBwTowerStats& OutStats, const EBwTrait Trait, const int32 Tier,
                       const bool bTamedOn, const TFunction<void(FBwTowerStats&)>& SetStats)
{
    FBwTowerSpec Spec = BwMakeTestSpec({Trait});
    Spec.Cost = 100;
    SetStats(Spec.Stats);
    Board.Rules->Tamed.bOn = bTamedOn;
    OutStats = BwGetTowerStats(Spec, Tier, 1, Board.Rules.Get());
}

void TamedScaling(FBwSelfTestTally& Tally)
{
    using namespace BwSimTamedCasesPrivate;
    // The class default object is read because a test board turns tamed scaling off in its own
    // rules, so a board could not show what the game starts with.
    const UBwGameRules* const Defaults = UBwGameRules::StaticClass()->GetDefaultObject<UBwGameRules>();
    Tally.Check(Defaults && Defaults->Tamed.bOn && Defaults->Merge.bMegaByValue,
                FString::Printf("the rules default to the base game: tamed scaling %s, merge by value %s",
                                Defaults && Defaults->Tamed.bOn ? "on" : "OFF",
                                Defaults && Defaults->Merge.bMegaByValue ? "on" : "OFF"));
    float DamageOn = 0.0f;
    float DamageOff = 0.0f;
    const int32 ShotsOn = MeasureTamedFireFloor(true, DamageOn);
    const int32 ShotsOff = MeasureTamedFireFloor(false, DamageOff);
    // One tamed shot carries about 50 of the 500 damage, so a shot falling just inside or outside
    // the window shifts the total by 10%. That is why the shot count may be 9 to 11 and the damage
    // may differ by 12%.
    Tally.Check(ShotsOn >= 9 && ShotsOn <= 11 && ShotsOff >= 45 && DamageOn > 400.0f &&
                    std::fabs(DamageOn - DamageOff) <= 0.12f * DamageOff,
                FString::Printf("tamed scaling's fire floor: %d shots a second (10) for %.0f damage, against %d shots "
                                "(50) for %.0f without it (the same within 12%%)",
                                ShotsOn, DamageOn, ShotsOff, DamageOff));
    FBwSimTestBoard Kept;
    Kept.Rules->Tamed.bOn = true;
    StackCap(Tally, Kept);
    ShapeAndGrowth(Tally, Kept);
    // Growth ends on a plain measurement with the switch off, and the aura case reads its capped
    // value without setting the switch, so it has to be turned on here.
    Kept.Rules->Tamed.bOn = true;
    AuraCap(Tally, Kept);
    Card(Tally, Kept);
    StatusCurve(Tally);
}
