/*
 * Cases that check where summons appear, how they travel, bump and clash, and that an enemy under
 * heavy control still gets through. The summon cases put a test tower and enemies on fresh boards,
 * step the simulation and read its summons and the recorded events. A fresh board matters because
 * recorded bumps pile up and the helpers look at the first one. ControlHunt works apart from
 * these, timing an enemy's crossing under different rules and with a planted fault.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Summons/BwSimSummon.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>

namespace BwSimSummonCasesPrivate
{
// "Test summoner": a Summon tower that delivers nothing, with Range 800 and one summon of 50 health a second.
FBwTowerSpec MakeSummonerSpec(const int32 MaxCount, const float Speed)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner");
    // Without a delivery the tower does no damage of its own, so what an enemy loses in these
    // cases comes from the summons.
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.SummonHealth = 50.0f;
    Spec.Stats.SummonMaxCount = MaxCount;
    Spec.Stats.SummonInterval = 1.0f;
    Spec.Stats.SummonSpeed = Speed;
    return Spec;
}

// Measured on the ground plane only; a difference in height doesn't count.
double GroundDistance(const FVector& A, const FVector& B)
{
    return std::sqrt(FVector::DistSquared2D(A, B));
}

// The X where the first bump met an enemy, in the case's words, or the words for never.
FString MetText(const FBwSimTestBoard& Board, const char* Format, const char* Never)
{
    // Format must take exactly one floating-point value, as the X of the bump is the only argument
    // it gets.
    const TArray<FVector>& Bumps = Board.Events.Bumps;
    return Bumps.empty() ? FString(Never) : FString::Printf(Format, Bumps[0].X);
}

// Looks at the first bump only, with a tolerance of 1. No bump at all counts as not met, so a
// summon that never arrives fails the check.
bool MetAt(const FBwSimTestBoard& Board, const double X)
{
    return !Board.Events.Bumps.empty() && BwNear(Board.Events.Bumps[0].X, X, 1.0);
}

// Single steps until a summon bumps something, at most Limit; Watch runs after each step.
void StepUntilBump(FBwSimTestBoard& Board, const int32 Limit, const TFunction<void()>& Watch = nullptr)
{
    // On a board that already has a bump this returns without a step. Watch also runs after the
    // step that brings the bump, so it sees the summons at the moment of contact.
    for (int32 Step = 0; Step < Limit && Board.Events.Bumps.empty(); ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
        if (Watch)
        {
            Watch();
        }
    }
}

// Whether the bumps kept to the push rule: six in all, the first at 500, a push of 20 exactly when one is due
// (1.25 s after the last), no move otherwise.
bool BumpsKeptToTheRule(const FBwSimTestEvents& Events, int32& OutPushes)
{
    const TArray<FVector>& Bumps = Events.Bumps;
    bool bKept = Bumps.size() == 6 && BwNear(Bumps[0].X, 500.0, 0.01);
    // Far in the past, so the first bump is always due a push.
    double LastPush = -1000.0;
    OutPushes = 0;
    // Each bump is judged by where the next one finds the enemy, so the last has no verdict of its
    // own. Writing Index + 1 on the left also keeps an empty list from wrapping the unsigned size
    // around.
    for (size_t Index = 0; Index + 1 < Bumps.size(); ++Index)
    {
        // The enemy in this case has speed 0, so a change between two bumps can only be a push.
        // Bumps at 500, 480 and 480 mean that the first pushed and the second didn't.
        const double Moved = Bumps[Index].X - Bumps[Index + 1].X;
        const bool bPush = BwNear(Moved, 20.0, 0.01);
        // Slightly under 1.25 s, so rounding in the added-up step times doesn't make a due push
        // look early.
        const bool bDue = Events.BumpTimes[Index] >= LastPush + 1.249;
        // Wrong both ways: a push that wasn't due and a due one that didn't come. A move of any
        // size other than 0 or 20 fails as well.
        bKept = bKept && bPush == bDue && (bPush || BwNear(Moved, 0.0, 0.01));
        if (bPush)
        {
            ++OutPushes;
            LastPush = Events.BumpTimes[Index];
        }
    }
    return bKept;
}

// Three stages on one board, in a fixed order: the summons wait, then fight, then vanish with
// their tower. The fight relies on the two that are already waiting by the road.
void SummonsWaitAndClash(FBwSelfTestTally& Tally, FBwSimTestBoard& Board, const FBwTowerSpec& Spec)
{
    const int32 Tower = Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    // At one summon a second this is time for more than two, so a count of exactly two shows that
    // the limit holds.
    Board.Advance(3.5f);
    // A reference to the live list, not a copy, so the later stages read the current summons
    // through the same name.
    const TArray<FBwSimSummon>& Summons = Board.Sim.Summons;
    const FVector Road(500.0f, 0.0f, 0.0f);
    // A missing summon gives -1, which the lower bound in the check turns away.
    const double First = Summons.size() > 0 ? GroundDistance(Summons[0].Location, Road) : -1.0;
    const double Second = Summons.size() > 1 ? GroundDistance(Summons[1].Location, Road) : -1.0;
    Tally.Check(Board.Events.Summoned == 2 && Summons.size() == 2 && First >= 0.0 && First < 100.0 && Second >= 0.0 &&
                    Second < 100.0,
                FString::Printf("with no enemy near, it summons two (%d) and they wait out by the road (%d out, %.0f "
                                "and %.0f from it)",
                                Board.Events.Summoned, static_cast<int32>(Summons.size()), First, Second));

    // 120 - 50 - 50 leaves 20 for the third summon, which keeps 50 - 20 = 30. These numbers only
    // work out if the armour of 10 takes nothing off a clash.
    const int32 Enemy = Board.AddEnemy(120.0f, 0.0f, 500.0f, 10.0f);
    Board.Advance(3.0f);
    const bool bThirty = std::any_of(Summons.begin(), Summons.end(),
                                     [](const FBwSimSummon& Summon) { return BwNear(Summon.Health, 30.0, 0.01); });
    const FBwSimTestEvents& Events = Board.Events;
    Tally.Check(Events.Killed == TArray<int32>{Enemy} && Events.KilledBy == TArray<int32>{Tower} &&
                    Events.Clashes == 3 && bThirty,
                FString::Printf("three summons kill a 120-health, armour 10 enemy for the Summoner (%d clashes), the "
                                "last going on with 30 health (%s)",
                                Events.Clashes, bThirty ? "it does" : "NONE with 30"));
    int32 Pushes = 0;
    // Three summons with two bumps each give the six that the rule asks for.
    const bool bKept = BumpsKeptToTheRule(Events, Pushes);
    Tally.Check(bKept && Pushes >= 1,
                FString::Printf("each bumps it twice first (%d bumps, expected 6), pushing it back 20 at most once "
                                "every %.2f s (%d pushes, from 500 to %.0f)%s",
                                static_cast<int32>(Events.Bumps.size()), 1.25, Pushes,
                                Events.Bumps.empty() ? -1.0 : Events.Bumps.back().X, bKept ? "" : ": NOT KEPT TO"));
    Board.Sim.RemoveTower(Tower);
    // The list is checked after a further step, so nothing may bring the summons back once the
    // tower is gone.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    Tally.Check(Summons.empty(),
                FString::Printf("sold, its summons go with it (%d left)", static_cast<int32>(Summons.size())));
}
} // namespace BwSimSummonCasesPrivate

void Summoned(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonCasesPrivate;
    const FBwTowerSpec Spec = MakeSummonerSpec(2, 1000.0f);
    FBwSimTestBoard A;
    SummonsWaitAndClash(Tally, A, Spec);

    // The enemy is 1600 along the road from the tower, twice its range, so the summon has to
    // travel by road.
    FBwSimTestBoard B;
    const int32 TowerB = B.AddTower(Spec, FVector(2100.0f, 200.0f, 0.0f));
    B.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    // Without this flag a summon that never took the road would leave MostOff at 0 and pass the
    // distance limit.
    bool bOnRoad = false;
    double MostOff = 0.0;
    StepUntilBump(B, 240,
                  [&]
                  {
                      for (const FBwSimSummon& Summon : B.Sim.Summons)
                      {
                          // A negative LaneDistance marks a summon that is off the road; its
                          // distance from the road's middle isn't measured.
                          if (Summon.LaneDistance >= 0.0f)
                          {
                              bOnRoad = true;
                              MostOff = std::max(MostOff, std::fabs(Summon.Location.Y));
                          }
                      }
                  });
    Tally.Check(bOnRoad && MostOff <= 40.0 && MetAt(B, 500.0),
                FString::Printf("its summon walks to the road, then along it (at most %.0f off its middle, expected 35 "
                                "or less) to meet the enemy at 500 (%s)",
                                MostOff, *MetText(B, "met at %.0f", "never met")));
    B.Sim.RemoveTower(TowerB);

    FBwSimTestBoard C;
    // 600 along and 200 across is about 632, inside the range of 800, so this time the road isn't
    // needed.
    const int32 TowerC = C.AddTower(Spec, FVector(1100.0f, 200.0f, 0.0f));
    C.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    bool bTookRoad = false;
    StepUntilBump(C, 120,
                  [&]
                  {
                      // Once set it stays set, so a single step on the road is enough to fail. If
                      // no summon came at all, the flag would stay false, but then MetAt fails.
                      bTookRoad = bTookRoad ||
                                  std::any_of(C.Sim.Summons.begin(), C.Sim.Summons.end(),
                                              [](const FBwSimSummon& Summon) { return Summon.LaneDistance >= 0.0f; });
                  });
    Tally.Check(!bTookRoad && MetAt(C, 500.0),
                FString::Printf("its summon goes straight at an enemy in its range, off the road (%s), and meets it "
                                "at 500 (%s)",
                                bTookRoad ? "it TOOK the road" : "it did", *MetText(C, "met at %.0f", "never met")));
    C.Sim.RemoveTower(TowerC);

    FBwSimTestBoard D;
    const int32 TowerD = D.AddTower(Spec, FVector(2100.0f, 200.0f, 0.0f));
    D.AddEnemy(100000.0f, 0.0f, 300.0f, 0.0f);
    // At speed 1000 the summon covers about 200 in this time. Starting near 1325 it is still
    // around 1125, short of the second enemy's place at 700.
    D.Advance(0.2f);
    // Read before the second enemy is added, to prove that it lands in front of the summon and not
    // behind it.
    const bool bShort = !D.Sim.Summons.empty() && D.Sim.Summons[0].LaneDistance > 900.0f;
    D.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
    StepUntilBump(D, 240);
    Tally.Check(bShort && MetAt(D, 700.0),
                FString::Printf("a summon walking the road to an enemy at 300 fights the one in its way at 700 first "
                                "(%s; it was %s)",
                                *MetText(D, "met one at %.0f", "never met one"),
                                bShort ? "still short of it" : "NOT short of it yet"));
    D.Sim.RemoveTower(TowerD);

    FBwSimTestBoard E;
    FBwTowerSpec Swarm = Spec;
    Swarm.Stats.SummonHealth = 1.0f;
    Swarm.Stats.SummonMaxCount = 5;
    Swarm.Stats.SummonInterval = 0.2f;
    // Four towers with five summons each make the 20. Their health of 1 and short interval keep
    // fresh ones coming against an enemy far too tough to die.
    for (int32 Index = 0; Index < 4; ++Index)
    {
        E.AddTower(Swarm, FVector(200.0f + 200.0f * Index, 300.0f, 0.0f));
    }
    const int32 Walker = E.AddEnemy(1000000000.0f, 300.0f, 0.0f, 0.0f);
    E.Advance(4.0f);
    const FBwSimEnemy* const WalkerRecord = E.Sim.FindEnemy(Walker);
    const float Along = WalkerRecord ? WalkerRecord->Distance : 0.0f;
    // With a push at most every 1.25 s, 4 s hold no more than four of them, or 80 in all. 1200 -
    // 80 = 1120 leaves some room above the limit of 1000.
    Tally.Check(Along >= 1000.0f,
                FString::Printf("a 300-speed enemy facing 20 summons for 4 s walks on (%.0f along, expected 1000 or "
                                "more: 1200 less a push each %.2f s)",
                                Along, 1.25));

    FBwSimTestBoard F;
    const int32 TowerF = F.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    FBwEnemyStats Immune;
    Immune.MaxHealth = 1000.0f;
    Immune.bPushImmune = true;
    // Spawned directly because push immunity has to come in through the enemy's stats, which the
    // four numbers given to AddEnemy don't carry. The board's own enemy counter is used and raised
    // along with it.
    const int32 Rock = F.Sim.SpawnEnemy(F.EnemyDefinition.Get(), Immune, 500.0f, F.EnemyCount++, nullptr, 0);
    F.Advance(3.0f);
    const TArray<FVector>& Bumps = F.Events.Bumps;
    // True for an empty list too, so the check below also asks for at least two bumps.
    const bool bAllAt500 =
        std::all_of(Bumps.begin(), Bumps.end(), [](const FVector& Bump) { return BwNear(Bump.X, 500.0, 0.01); });
    const FBwSimEnemy* const RockRecord = F.Sim.FindEnemy(Rock);
    const float RockAt = RockRecord ? RockRecord->Distance : -1.0f;
    const float RockHealth = RockRecord ? RockRecord->Health : -1.0f;
    Tally.Check(Bumps.size() >= 2 && bAllAt500 && RockRecord && BwNear(RockAt, 500.0, 0.01) && RockHealth < 1000.0f &&
                    F.Events.Clashes >= 1,
                FString::Printf("a push-immune enemy is bumped (%d bumps) but stays at 500 (%.0f), and still takes a "
                                "clash (health %.0f, %d clashes)",
                                static_cast<int32>(Bumps.size()), RockAt, RockHealth, F.Events.Clashes));
    F.Sim.RemoveTower(TowerF);

    FBwSimTestBoard G;
    const int32 TowerG = G.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    // 2500 along from the tower, more than three times its range, so only a summon that leaves the
    // range can reach it.
    G.AddEnemy(100000.0f, 0.0f, 3000.0f, 0.0f);
    StepUntilBump(G, 400);
    Tally.Check(MetAt(G, 3000.0), FString::Printf("its summon goes past its range (800) to meet an enemy at 3000 (%s)",
                                                  *MetText(G, "met at %.0f", "never met")));
    G.Sim.RemoveTower(TowerG);
}

void SummonsNearest(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonCasesPrivate;
    // At speed 1 a summon barely moves in one step, so where it stands afterwards is where it
    // appeared.
    const FBwTowerSpec Spec = MakeSummonerSpec(1, 1.0f);
    FBwSimTestBoard Far;
    Far.AddTower(Spec, FVector(2100.0f, 200.0f, 0.0f));
    Far.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    // A single step must be enough: the first summon comes at once and doesn't wait out the
    // interval.
    Far.Advance(FBwSimTestBoard::StepSeconds);
    FString Where = "NONE";
    bool bAtTheEdge = false;
    if (!Far.Sim.Summons.empty())
    {
        const FBwSimSummon& Summon = Far.Sim.Summons[0];
        const bool bOnRoad = Summon.LaneDistance >= 0.0f;
        Where = FString::Printf("at %.0f, %.0f, %s", Summon.Location.X, Summon.Location.Y,
                                bOnRoad ? "on the road" : "OFF it");
        // The range circle cuts the road at 2100 - sqrt(800 * 800 - 200 * 200), about 1325, which
        // is the lower bound. The summon's goal must also lie within 1 of where it stands.
        bAtTheEdge = std::fabs(Summon.Location.Y) <= 40.0 && Summon.Location.X >= 1325.0 &&
                     Summon.Location.X <= 1400.0 && bOnRoad &&
                     FVector::DistSquared2D(Summon.Location, Summon.Goal) <= 1.0;
    }
    Tally.Check(bAtTheEdge, FString::Printf("an enemy out of reach: the summon appears on the road at the edge nearest "
                                            "it, 1325 to 1400 along (%s)",
                                            *Where));

    FBwSimTestBoard Near;
    Near.AddTower(Spec, FVector(1100.0f, 200.0f, 0.0f));
    Near.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    Near.Advance(FBwSimTestBoard::StepSeconds);
    const TArray<FVector>& Bumps = Near.Events.Bumps;
    // Covering any distance at speed 1 would take far longer than this step, so the bump itself
    // proves that the summon appeared next to the enemy.
    Tally.Check(Near.Events.Summoned == 1 && Bumps.size() == 1 && BwNear(Bumps[0].X, 500.0, 1.0),
                FString::Printf("an enemy in reach: the summon appears beside it and bumps it at once (%d summoned, %d "
                                "bumps%s)",
                                Near.Events.Summoned, static_cast<int32>(Bumps.size()),
                                Bumps.empty() ? "" : *FString::Printf(", at %.0f", Bumps[0].X)));

    FBwSimTestBoard Alone;
    const FVector TowerAt(2100.0f, 200.0f, 0.0f);
    Alone.AddTower(Spec, TowerAt);
    Alone.Advance(FBwSimTestBoard::StepSeconds);
    FString Waits = "NONE";
    bool bWaits = false;
    if (!Alone.Sim.Summons.empty())
    {
        const FBwSimSummon& Summon = Alone.Sim.Summons[0];
        Waits = FString::Printf("%.0f from it, rally at %.0f", GroundDistance(Summon.Location, TowerAt), Summon.Goal.X);
        // The distance is squared, so 25 means within 5 of the tower. The goal is held to the
        // tower's X, give or take 50, as the road's nearest point.
        bWaits = FVector::DistSquared2D(Summon.Location, TowerAt) <= 25.0 && BwNear(Summon.Goal.X, 2100.0, 50.0);
    }
    Tally.Check(bWaits, FString::Printf("no enemy about: the summon appears at its tower (%s) to wait by the road's "
                                        "nearest point",
                                        *Waits));
}

// BwTimeHunt gives the crossing time in seconds, or a negative value when the enemy never gets
// through, so each check of a crossing needs a lower bound as well as an upper one.
void ControlHunt(FBwSelfTestTally& Tally)
{
    // One second more than the 333.3 s named in the message, as leeway.
    constexpr float Slowest = 334.33325f;
    const TStrongObjectPtr<UBwGameRules> Fresh(NewObject<UBwGameRules>());
    const float T1 = BwTimeHunt(Fresh.Get(), nullptr);
    Tally.Check(T1 > 0.0f && T1 <= Slowest,
                FString::Printf("under all the control there is, an enemy still crosses the route, in %.0f s (at most "
                                "%.0f: a tenth of its speed)",
                                T1, 333.333251953125));
    const TStrongObjectPtr<UBwGameRules> Shipped(
        LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    // If the asset can't be loaded the pointer is empty and this check is left out; the case then
    // rests on the default rules alone.
    if (Shipped)
    {
        const float T2 = BwTimeHunt(Shipped.Get(), nullptr);
        Tally.Check(T2 > 0.0f && T2 <= Slowest,
                    FString::Printf("and with the game's rules, in %.0f s: no infinite stun", T2));
    }
    // A test of the test: the hook drags the enemy back by 10 each time it runs, never below the
    // start. The hunt must report that it didn't get through, or the two checks above could pass
    // without being able to notice a hold.
    const float T3 = BwTimeHunt(Fresh.Get(),
                                [](FBwSimState& Sim, const int32 EnemyId)
                                {
                                    if (FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId))
                                    {
                                        Enemy->Distance = std::max(Enemy->Distance - 10.0f, 0.0f);
                                    }
                                });
    Tally.Check(T3 < 0.0f, FString::Printf("a planted knockback that holds an enemy is caught: %s",
                                           T3 >= 0.0f ? *FString::Printf("it got through in %.0f s", T3)
                                                      : "it never got through"));
}
