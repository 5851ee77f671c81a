/*
 * Gives simulation tests a small board to drive by hand and a listener that turns what happens on
 * it into text. A test makes a board, adds towers and enemies through the makers here, calls Step
 * or fires a shot directly, and then reads either the state or the recorded lines. The lines are
 * an interface of their own: Count matches their beginnings and BwDamageReports parses them back,
 * so their wording and number order must change together with those readers and the tests that
 * quote them. Open ground is an alternative to the board's straight lane and has to be set up
 * before enemies are spawned on it.
 */
#include "BwSimTestBoard.h"

#include "Math/MathUtility.h"
#include "Misc/AssertionMacros.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/Movement/BwSimWalking.h"
#include "Sim/Towers/BwShotContext.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdio>

FBwStraightTestRoute::FBwStraightTestRoute(const float InLength, const FVector& InStart)
    : Length(InLength), Start(InStart)
{
}

// The distance is held to the route: on a route of length 100 from X = 10, a distance of 150 gives
// X = 110 and a distance of -5 gives X = 10. Y and Z stay those of Start.
FVector FBwStraightTestRoute::GetLocationAtDistance(const float Distance) const
{
    return Start + FVector(FMath::Clamp(Distance, 0.0f, Length), 0.0, 0.0);
}

// The route runs along +X, the way a zero rotation faces, so the distance makes no difference.
FRotator FBwStraightTestRoute::GetRotationAtDistance(float /*Distance*/) const
{
    return FRotator::ZeroRotator;
}

// ---- The listener

int32 FBwRecordingSimEvents::Count(const FString& Prefix) const
{
    // The match is on plain text, so "OnEnemyKilled 1" counts the line of enemy 12 too. Where more
    // text follows the number, a space at the end of the prefix keeps such ids apart.
    int32 Found = 0;
    for (const FString& Line : Lines)
    {
        Found += Line.StartsWith(Prefix) ? 1 : 0;
    }
    return Found;
}

// The lines and the damage sums go together, so that both cover the same stretch of the test.
void FBwRecordingSimEvents::Clear()
{
    Lines.clear();
    DamageByEnemy.clear();
}

// As in the other handlers, only values are copied into the line and no reference to the enemy is
// kept, so the record can still be read after the enemy is gone.
void FBwRecordingSimEvents::OnEnemyKilled(const FBwSimEnemy& Enemy)
{
    Lines.push_back(FString::Printf("OnEnemyKilled %d", Enemy.Id));
}

void FBwRecordingSimEvents::OnEnemyReachedEnd(const FBwSimEnemy& Enemy)
{
    Lines.push_back(FString::Printf("OnEnemyReachedEnd %d", Enemy.Id));
}

void FBwRecordingSimEvents::OnEnemyVanished(const FBwSimEnemy& Enemy)
{
    Lines.push_back(FString::Printf("OnEnemyVanished %d", Enemy.Id));
}

void FBwRecordingSimEvents::OnEnemyRemoved(const FBwSimEnemy& Enemy)
{
    Lines.push_back(FString::Printf("OnEnemyRemoved %d", Enemy.Id));
}

// The definition is left out of the line. A periodic spawn of three by enemy 4 reads
// "OnEnemySpawnsEnemies 4 x3 periodic"; any other ends after the count.
void FBwRecordingSimEvents::OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* /*Definition*/,
                                                 const int32 SpawnCount, const bool bPeriodic)
{
    Lines.push_back(
        FString::Printf("OnEnemySpawnsEnemies %d x%d%s", Enemy.Id, SpawnCount, bPeriodic ? " periodic" : ""));
}

// The victim is named by VictimId alone. The pointer is never read, so a null one does no harm
// here.
void FBwRecordingSimEvents::OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* /*Victim*/,
                                            const int32 VictimId)
{
    Lines.push_back(FString::Printf("OnEnemyDigested %d %d", Swallower.Id, VictimId));
}

// BwDamageReports scans this line with the same pattern, so the words and the order of the four
// numbers must stay alike in both places.
void FBwRecordingSimEvents::OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount,
                                           const uint8 DamageKind)
{
    Lines.push_back(FString::Printf("OnEnemyDamaged %d tower %d %g kind %d", Enemy.Id, TowerId, Amount,
                                    static_cast<int32>(DamageKind)));
    // The sum takes Amount itself, while the line's %g keeps six significant digits: 1234567 is
    // written as 1.23457e+06. Large totals are better compared here than from the text.
    DamageByEnemy[Enemy.Id] += Amount;
}

void FBwRecordingSimEvents::OnEnemySwallowed(const FBwSimEnemy& Swallower, const FBwSimEnemy& Victim)
{
    Lines.push_back(FString::Printf("OnEnemySwallowed %d %d", Swallower.Id, Victim.Id));
}

// Only the number of points is recorded, so a test that cares where they lie cannot learn it from
// the line.
void FBwRecordingSimEvents::OnEnemyThrew(const FBwSimEnemy& Enemy, const TArray<FVector>& Points)
{
    Lines.push_back(FString::Printf("OnEnemyThrew %d points %d", Enemy.Id, static_cast<int32>(Points.size())));
}

void FBwRecordingSimEvents::OnEnemyCured(const FBwSimEnemy& Enemy, const TArray<FVector>& Points)
{
    Lines.push_back(FString::Printf("OnEnemyCured %d points %d", Enemy.Id, static_cast<int32>(Points.size())));
}

void FBwRecordingSimEvents::OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, const uint64 BlockerKey)
{
    // The cast makes the argument's type fit %llu whichever 64-bit type uint64 is on the platform.
    Lines.push_back(
        FString::Printf("OnEnemyBrokeThrough %d %llu", Enemy.Id, static_cast<unsigned long long>(BlockerKey)));
}

void FBwRecordingSimEvents::OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, const uint8 Flags)
{
    Lines.push_back(FString::Printf("OnTowerFired %d points %d flags %d", Tower.Id,
                                    static_cast<int32>(HitPoints.size()), static_cast<int32>(Flags)));
}

// The line's end is not recorded. The points and flags are written as in OnTowerFired, under a
// name of their own, so counting one kind of shot leaves the other out.
void FBwRecordingSimEvents::OnTowerPierce(const FBwSimTower& Tower, const FVector& /*LineEnd*/,
                                          const TArray<FVector>& HitPoints, const uint8 Flags)
{
    Lines.push_back(FString::Printf("OnTowerPierce %d points %d flags %d", Tower.Id,
                                    static_cast<int32>(HitPoints.size()), static_cast<int32>(Flags)));
}

void FBwRecordingSimEvents::OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& /*Flight*/,
                                             const TArray<FVector>& HitPoints, const uint8 Flags)
{
    Lines.push_back(FString::Printf("OnTowerBoomerang %d points %d flags %d", Tower.Id,
                                    static_cast<int32>(HitPoints.size()), static_cast<int32>(Flags)));
}

void FBwRecordingSimEvents::OnTowerIncome(const FBwSimTower& Tower, const int64 Amount, const bool bCrit)
{
    Lines.push_back(FString::Printf("OnTowerIncome %d %lld%s", Tower.Id, Amount, bCrit ? " crit" : ""));
}

void FBwRecordingSimEvents::OnTowerSummoned(const FBwSimTower& Tower, const FVector& /*Location*/)
{
    Lines.push_back(FString::Printf("OnTowerSummoned %d", Tower.Id));
}

// The tower's id comes first and the enemy's second, so the prefix "OnTowerEat 3 " picks out all
// that tower 3 ate.
void FBwRecordingSimEvents::OnTowerEat(const FBwSimTower& Tower, const int32 EnemyId, const FVector& /*Location*/,
                                       const uint8 Kind)
{
    Lines.push_back(FString::Printf("OnTowerEat %d %d kind %d", Tower.Id, EnemyId, static_cast<int32>(Kind)));
}

void FBwRecordingSimEvents::OnTowerEarnedLives(const FBwSimTower& Tower, const int32 Lives)
{
    Lines.push_back(FString::Printf("OnTowerEarnedLives %d %d", Tower.Id, Lives));
}

void FBwRecordingSimEvents::OnSummonEat(const FBwSimTower& Tower, const FVector& /*SummonLocation*/,
                                        const int32 EnemyId, const FVector& /*EnemyLocation*/, const uint8 Kind)
{
    Lines.push_back(FString::Printf("OnSummonEat %d %d kind %d", Tower.Id, EnemyId, static_cast<int32>(Kind)));
}

void FBwRecordingSimEvents::OnSummonClash(const FBwSimTower& Tower, const FVector& /*Location*/, const uint8 Kind)
{
    Lines.push_back(FString::Printf("OnSummonClash %d kind %d", Tower.Id, static_cast<int32>(Kind)));
}

void FBwRecordingSimEvents::OnSummonBump(const FBwSimTower& Tower, const FVector& /*Location*/)
{
    Lines.push_back(FString::Printf("OnSummonBump %d", Tower.Id));
}

void FBwRecordingSimEvents::OnNovaFusion(const FBwSimTower& Tower, const TArray<FVector>& Centres,
                                         const TArray<FVector>& ArcPoints)
{
    Lines.push_back(FString::Printf("OnNovaFusion %d centres %d arcs %d", Tower.Id, static_cast<int32>(Centres.size()),
                                    static_cast<int32>(ArcPoints.size())));
}

// Value is written with %g, which drops trailing zeros: 3.0 reads "3" and 2.5 reads "2.5".
// Expected lines have to be spelled that way.
void FBwRecordingSimEvents::OnFusion(const FBwSimTower& Tower, const int32 FusionId, const TArray<FVector>& Points,
                                     const float Value)
{
    Lines.push_back(FString::Printf("OnFusion %d fusion %d points %d %g", Tower.Id, FusionId,
                                    static_cast<int32>(Points.size()), Value));
}

// The three arrays are counted apart, so a test can tell a link that threw shells from one that
// only sent arcs. The centre is left out.
void FBwRecordingSimEvents::OnCascadeLink(const FBwSimTower& Tower, const int32 FusionId, const FVector& /*Centre*/,
                                          const TArray<FVector>& Shells, const TArray<FVector>& Arcs,
                                          const TArray<FVector>& Points)
{
    Lines.push_back(FString::Printf("OnCascadeLink %d fusion %d shells %d arcs %d points %d", Tower.Id, FusionId,
                                    static_cast<int32>(Shells.size()), static_cast<int32>(Arcs.size()),
                                    static_cast<int32>(Points.size())));
}

// Despite the event's name the tower's id stands before the enemy's, so a prefix with one number
// selects by tower.
void FBwRecordingSimEvents::OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, const float Amount)
{
    Lines.push_back(FString::Printf("OnEnemyExtraBounty %d %d %g", Tower.Id, Enemy.Id, Amount));
}

// ---- Makers

FBwEnemyStats BwMakeTestEnemyStats(const float MaxHealth, const float Speed, const float Size)
{
    // Whatever is not set here keeps the defaults of FBwEnemyStats, so a change to those reaches
    // the tests through this maker.
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = Speed;
    Stats.Size = Size;
    return Stats;
}

// The thrower has a speed of 0, so it does not walk away from what it throws at. Radius and stun
// time are fixed, and the caller varies only the four values that are parameters.
FBwEnemyStats BwMakeTestThrowerStats(const float Distance, const float FlightSeconds, const int32 MaxThrown,
                                     const float Cooldown)
{
    FBwEnemyStats Stats = BwMakeTestEnemyStats(1000.0f, 0.0f);
    Stats.Throw.bThrows = true;
    Stats.Throw.Radius = 300.0f;
    Stats.Throw.Cooldown = Cooldown;
    Stats.Throw.MaxThrown = MaxThrown;
    Stats.Throw.Distance = Distance;
    Stats.Throw.FlightSeconds = FlightSeconds;
    Stats.Throw.StunSeconds = 0.6f;
    return Stats;
}

FBwTowerSpec BwMakeTestTowerSpec(const EBwDelivery Delivery, const std::initializer_list<EBwTrait> Traits,
                                 const char* DisplayName)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString(DisplayName);
    Spec.Delivery = Delivery;
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        // Every trait is Primary whatever its place in the list, so the order of Traits does not
        // weaken any of them.
        Entry.Tier = EBwTraitTier::Primary;
        Spec.Traits.push_back(Entry);
    }
    return Spec;
}

namespace BwSimTestBoardPrivate
{
// A support tower of one trait, giving Bonus (its FireRateBonus for Aura, its RangeBonus for Reach).
FBwTowerSpec MakeSupportSpec(const EBwTrait Trait, const float Bonus, const float Range, const bool bGlobal)
{
    // The bonus goes into a single field, picked by the trait. Anything other than Aura lands in
    // RangeBonus, so a third kind of support needs a case of its own below.
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {Trait}, "Test Support");
    (Trait == EBwTrait::Aura ? Spec.Stats.FireRateBonus : Spec.Stats.RangeBonus) = Bonus;
    Spec.Stats.Range = Range;
    Spec.Stats.bAuraGlobal = bGlobal;
    return Spec;
}
} // namespace BwSimTestBoardPrivate

FBwTowerSpec BwMakeTestAuraSpec(const float FireRateBonus, const float Range, const bool bGlobal)
{
    return BwSimTestBoardPrivate::MakeSupportSpec(EBwTrait::Aura, FireRateBonus, Range, bGlobal);
}

FBwTowerSpec BwMakeTestReachSpec(const float RangeBonus, const float Range, const bool bGlobal)
{
    return BwSimTestBoardPrivate::MakeSupportSpec(EBwTrait::Reach, RangeBonus, Range, bGlobal);
}

// ---- The board

namespace BwUnitTestBoard
{
// State is given a pointer to the board's own Events and a raw pointer to Rules, which the board's
// member keeps alive. The board therefore has to stay where it was built for as long as State is
// used.
FBwSimTestBoard::FBwSimTestBoard() : Rules(NewObject<UBwGameRules>()), Definition(NewObject<UBwEnemyDefinition>())
{
    Definition->DisplayName = FText::FromString("Grunt");
    State.Rules = Rules.Get();
    State.Events = &Events;
    State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(LaneLength));
}

FBwSimTestBoard::~FBwSimTestBoard() = default;

int32 FBwSimTestBoard::SpawnEnemy(const float Distance)
{
    return SpawnEnemy(BwMakeTestEnemyStats(), Distance);
}

int32 FBwSimTestBoard::SpawnEnemy(const FBwEnemyStats& Stats, const float Distance, TSharedPtr<IBwSimRoute> Route)
{
    // Read before the call, so the spawn number follows the state's own counter and tests need not
    // number their enemies.
    const int32 SpawnNumber = State.NextEnemyId;
    return State.SpawnEnemy(Definition.Get(), Stats, Distance, SpawnNumber, std::move(Route), 0);
}

// An id that is not found stops at the check, so the test fails there and not at some later use of
// a null enemy.
FBwSimEnemy& FBwSimTestBoard::GetEnemy(const int32 EnemyId)
{
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    check(Enemy);
    return *Enemy;
}

// Training and the remaining arguments are the same for every tower, so two towers of a test
// differ only in spec and location.
int32 FBwSimTestBoard::AddTower(const FBwTowerSpec& Spec, const FVector& Location)
{
    return State.AddTower(Spec, Location, 1, FBwTraining(), 0);
}

// A Count of zero or less does nothing.
void FBwSimTestBoard::Step(const int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // The purge comes before the step and not after it, so enemies killed in the last step are
        // not yet purged when this returns and a test can still look at them. The next call clears
        // them away.
        State.PurgeRemovedEnemies();
        // Time moves on first, so the state is told the time at the end of the step and not at its
        // start.
        Time += StepSeconds;
        State.Step(StepSeconds, Time);
        // Every case's board guards the walk's kept speeds: a writer of what they read that did not say so fails it.
        EXPECT_EQ(BwFirstStaleKeptSpeed(State), 0) << "an enemy walked on a kept speed that a fresh one is not";
    }
}
} // namespace BwUnitTestBoard

// ---- Open ground

TSharedPtr<FBwGroundGrid> BwMakeTestGroundStrip(const int32 Width, const int32 Height, const float CellSize)
{
    // Builds the strip in the order the grid needs: its size first, then the cells, then the
    // marks, and Rebuild at the end.
    TSharedPtr<FBwGroundGrid> Grid = MakeShared<FBwGroundGrid>();
    Grid->Init(FVector2D::ZeroVector, Width, Height, CellSize);
    for (int32 Y = 0; Y < Height; ++Y)
    {
        for (int32 X = 0; X < Width; ++X)
        {
            Grid->SetCell(FIntPoint(X, Y), 1);
        }
        // Marks the right-hand cell of each row: a strip 4 wide and 2 high gets (3, 0) and (3, 1).
        Grid->MarkCell(FIntPoint(Width - 1, Y));
    }
    // Called once when every cell and mark is in, so it works from the finished strip and not from
    // a half-filled one.
    Grid->Rebuild();
    return Grid;
}

// The straight lane made by the board's constructor is removed first, so that the ground does not
// share the board with it. Call this before BwSpawnEnemyOnGround, which asks the state for a route
// over the ground.
void BwUseOpenGround(FBwSimTestBoard& Board, TSharedPtr<FBwGroundGrid> Grid)
{
    Board.State.Lanes.clear();
    Board.State.SetWalkableGround(std::move(Grid), nullptr);
}

int32 BwSpawnEnemyOnGround(FBwSimTestBoard& Board, const FVector2D& Point, const float Speed)
{
    // The route found begins at Point, so the enemy starts at distance 0 along it, with 100
    // health.
    return Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, Speed), 0.0f, Board.State.FindRouteFrom(Point));
}

// ---- Combat

FBwSimTower& BwGetTestTower(FBwSimTestBoard& Board, const int32 TowerId)
{
    FBwSimTower* const Tower = Board.State.FindTower(TowerId);
    check(Tower);
    return *Tower;
}

int32 BwSpawnTestEnemyAt(FBwSimTestBoard& Board, const FVector& Location, const FBwEnemyStats& Stats)
{
    // The lane runs along X, so the location's X serves as the distance along it. For (300, 50, 0)
    // the enemy starts at distance 300, and the next call then moves it to the exact place, Y = 50
    // included.
    const int32 EnemyId = Board.SpawnEnemy(Stats, static_cast<float>(Location.X));
    Board.State.SetEnemyLocation(EnemyId, Location);
    return EnemyId;
}

TArray<std::pair<float, int32>> BwDamageReports(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    TArray<std::pair<float, int32>> Reports;
    // The space at the end closes the id, so the reports of enemy 1 do not take in those of enemy
    // 12.
    const FString Prefix = FString::Printf("OnEnemyDamaged %d ", EnemyId);
    for (const FString& Line : Board.Events.Lines)
    {
        if (!Line.StartsWith(Prefix))
        {
            continue;
        }
        int32 Id = 0;
        int32 TowerId = 0;
        float Amount = 0.0f;
        int32 Code = 0;
        // A line counts only if all four numbers are read. The amounts come from the text and so
        // have the six digits of %g; compare them with a tolerance where more would matter.
        if (std::sscanf(*Line, "OnEnemyDamaged %d tower %d %g kind %d", &Id, &TowerId, &Amount, &Code) == 4)
        {
            Reports.push_back({Amount, Code});
        }
    }
    return Reports;
}

// Fires one shot at the given target without a Step, so the board's time stands still and no
// waiting for the tower's turn is involved. Both ids must exist: the tower's is checked here,
// while the target's is passed on as it is.
void BwFireTestShot(FBwSimTestBoard& Board, const int32 TowerId, const int32 TargetId, const float Scale,
                    const bool bFirstShot)
{
    FBwSimTower& Tower = BwGetTestTower(Board, TowerId);
    uint8 KindFlags = 0;
    bool bCrit = false;
    // HasTrait answers with a pointer, null for a tower without the trait, so this is read from
    // the spec and the caller need not say it.
    bool bHasCrit = Tower.Spec.HasTrait(EBwTrait::Crit) != nullptr;
    bool bArcStrike = false;
    const UBwGameRules* const Rules = Board.State.Rules;
    FBwShotContext Shot{KindFlags, bCrit,     Board.State, Tower, Tower.GetStats(Rules), BwGetCritVariants(Rules),
                        bHasCrit,  bArcStrike};
    // These and the flags above end with this function, so a test judges the shot by what it did
    // to the board.
    TArray<int32> Hits;
    TArray<FVector> Points;
    Shot.Fire(TargetId, Scale, bFirstShot, Hits, Points);
}

// Makes one upgrade per cost, in the order given: {10, 20, 30} gives three upgrades, and an empty
// list gives a tower without any. WayCount must not be negative, as the cast to size_t would turn
// -1 into a huge size. The branches themselves are left at their defaults.
FBwTowerSpec BwMakePricedTestTowerSpec(const TArray<int32>& LevelCosts, const int32 BranchTier, const int32 WayCount)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    for (const int32 Cost : LevelCosts)
    {
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = Cost;
        Spec.Upgrades.push_back(Upgrade);
    }
    Spec.BranchTier = BranchTier;
    Spec.Branches.resize(static_cast<size_t>(WayCount));
    return Spec;
}
