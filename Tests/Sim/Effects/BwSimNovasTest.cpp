/*
 * Checks the nova, chain nova and plaguefire bursts one at a time, then all of them together with
 * detonations for memory use. Each test places enemies at distances scaled to the tower's own
 * radius or range, calls the burst, and compares hits, damage, events and log lines. Damage is
 * derived from the tower's stats and the board's rules where possible, so many expectations follow
 * a change of balance, while the literal figures such as 10, 25 and 40 do not.
 */
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwSimState.h"

#include "Effects/BwSimNovaFixture.h"

#include <gtest/gtest.h>

using namespace BwSimNovaFixturePrivate;
using BwSimNovasTest = BwSimNovaFixture;

// The limit of twelve applies to what is shown, not to what is hurt: the event and the log stop at
// 12 while all 20 pairs take their damage.
TEST_F(BwSimNovasTest, ANovaOfTwentyShowsTwelveCentresAndTwelveArcsButHitsEveryone)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Splash, EBwTrait::Chain});
    const FBwTowerStats& TowerStats = Stats(TowerId);
    // The neighbours stand 50 away from their struck enemy, so both reaches must exceed that.
    // These guards stop the test with a clear cause if the rules shrink them.
    ASSERT_GT(TowerStats.SplashRadius * Board.Rules->NovaFusions.ShatterRadiusShare, 60.0f);
    ASSERT_GT(TowerStats.ChainRange, 60.0f);
    TArray<int32> Struck;
    TArray<int32> Beside;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // Far enough apart that each shatter and arc stays with its own pair.
        Struck.push_back(Spawn(2000.0 * Index + 500.0));
        Beside.push_back(Spawn(2000.0 * Index + 500.0, 50.0));
    }

    NovaFusion(Board.State, Tower(TowerId), Struck, false);

    const float Shard = TowerStats.Damage * Board.Rules->NovaFusions.ShatterDamageShare;
    const float Arc = TowerStats.ChainDamageFalloff * TowerStats.Damage;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // A struck enemy takes its own shatter but no arc; its neighbour takes both, hence two
        // reports there.
        EXPECT_EQ(Hits(Struck[Index]), 1) << Index;
        EXPECT_NEAR(Damage(Struck[Index]), Shard, 1e-3f) << Index;
        EXPECT_EQ(Hits(Beside[Index]), 2) << Index;
        EXPECT_NEAR(Damage(Beside[Index]), Shard + Arc, 1e-3f) << Index;
    }
    // The event counts two entries per arc, so 12 arcs read as 24, whereas the log line counts the
    // arcs themselves.
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 12 arcs 24"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's nova shattered round 12 and arced to 12."), 1);
}

TEST_F(BwSimNovasTest, TheArcSkipsTheStruckAndNeverReachesOneEnemyTwice)
{
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Chain});
    const float Range = Stats(TowerId).ChainRange;
    const int32 First = Spawn(1000.0);
    const int32 Second = Spawn(1000.0 + Range * 0.2);
    const int32 Near = Spawn(1000.0 + Range * 0.5);
    // With the range as R, Far is 1.1 R from First but only 0.9 R from Second. First therefore
    // takes Near at 0.5 R, and Second, finding Near already used, can still reach Far. If Second
    // went first it would take Near at 0.3 R and leave First nothing within range, so the order of
    // the struck list matters.
    const int32 Far = Spawn(1000.0 + Range * 1.1);
    const int32 OutOfReach = Spawn(1000.0 + Range * 2.5);

    NovaFusion(Board.State, Tower(TowerId), {First, Second}, true);

    // The first arc takes the nearest enemy the nova missed; the second must go further.
    const FBwTowerStats& TowerStats = Stats(TowerId);
    const float Arc = TowerStats.ChainDamageFalloff * TowerStats.Damage * TowerStats.CritMultiplier;
    EXPECT_EQ(Hits(First), 0);
    EXPECT_EQ(Hits(Second), 0);
    EXPECT_EQ(Hits(Near), 1);
    EXPECT_NEAR(Damage(Near), Arc, 1e-3f);
    EXPECT_EQ(BwDamageReports(Board, Near)[0].second, 1) << "a crit";
    EXPECT_EQ(Hits(Far), 1);
    EXPECT_EQ(Hits(OutOfReach), 0);
    // No splash: no shatter centres.
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 0 arcs 4"), 1);
}

TEST_F(BwSimNovasTest, AShatterHitsEachEnemyOnceAndCountsKilledCentres)
{
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Splash});
    const float Radius = Stats(TowerId).SplashRadius * Board.Rules->NovaFusions.ShatterRadiusShare;
    const int32 Left = Spawn(1000.0);
    // Right stands 0.8 of the radius from Left, so it lies within both shatters as well and must
    // still be hit just once.
    const int32 Right = Spawn(1000.0 + Radius * 0.8);
    // Within reach of both centres, hit once.
    const int32 Between = Spawn(1000.0 + Radius * 0.4, 10.0);
    const int32 Outside = Spawn(1000.0 + Radius * 2.0);
    // A struck enemy that died of the nova still shatters.
    Enemy(Left).bDead = true;

    // The id 999 belongs to no enemy and must be passed over, which is why the event shows 2
    // centres for three ids. Left counts as a centre but takes no damage, being dead.
    NovaFusion(Board.State, Tower(TowerId), {Left, Right, 999}, false);

    EXPECT_EQ(Hits(Left), 0);
    EXPECT_EQ(Hits(Right), 1);
    EXPECT_EQ(Hits(Between), 1);
    EXPECT_EQ(Hits(Outside), 0);
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 2 arcs 0"), 1);
}

TEST_F(BwSimNovasTest, ANovaOfAPlainFrostTowerDoesNothing)
{
    // Verbose is raised even though no line is expected; otherwise the zero count below would pass
    // merely because the log was filtered.
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::FrostNova});
    const int32 EnemyId = Spawn(500.0);
    const int32 Neighbour = Spawn(520.0);

    NovaFusion(Board.State, Tower(TowerId), {EnemyId}, false);

    EXPECT_EQ(Hits(Neighbour), 0);
    EXPECT_TRUE(Board.Events.Lines.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "nova"), 0);
}

// ---- Chain nova

TEST_F(BwSimNovasTest, AChainNovaFreezesEveryoneAroundTheStruckOnce)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::FrostNova});
    // Without these rows the raised triggers would open no cascade for RaisedKinds to read.
    WatchTriggers(TowerId, {BwFusionKind::FrostNova});
    const float Radius = Tower(TowerId).Spec.GetChainNovaRadius(Board.Rules.Get());
    ASSERT_FLOAT_EQ(Radius, Board.Rules->SignatureFusions.ChainNovaRadius);
    const int32 First = Spawn(1000.0);
    const int32 Second = Spawn(1000.0 + Radius * 0.5);
    // Stands about a quarter of the radius from each struck enemy, so both novas cover it, yet it
    // may be hit and chilled only once.
    const int32 Both = Spawn(1000.0 + Radius * 0.25, 20.0);
    const int32 Outside = Spawn(1000.0 + Radius * 2.0);

    ChainNova(Board.State, Tower(TowerId), {First, Second}, false);

    for (const int32 EnemyId : {First, Second, Both})
    {
        EXPECT_EQ(Hits(EnemyId), 1) << EnemyId;
        // The tower's damage 10 × the chain nova's share 1 × its nova strength 1 (a leading trait).
        EXPECT_NEAR(Damage(EnemyId), 10.0f, 1e-3f) << EnemyId;
        EXPECT_TRUE(Enemy(EnemyId).bChilled) << EnemyId;
    }
    EXPECT_EQ(Hits(Outside), 0);
    // One trigger for each enemy reached, not one for each of the two novas.
    EXPECT_EQ(RaisedKinds(TowerId),
              (TArray<int32>{BwFusionKind::FrostNova, BwFusionKind::FrostNova, BwFusionKind::FrostNova}));
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnFusion 1 fusion 0 points 2 %g", Radius)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's chain nova went off on 2 and reached 3."), 1);
}

TEST_F(BwSimNovasTest, ACriticalChainNovaHitsHarderAndAnEmptyOneIsSilent)
{
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::FrostNova});
    const int32 EnemyId = Spawn(1000.0);

    // An empty struck list must leave no event behind, even with the crit flag set.
    ChainNova(Board.State, Tower(TowerId), {}, true);
    EXPECT_TRUE(Board.Events.Lines.empty());

    ChainNova(Board.State, Tower(TowerId), {EnemyId}, true);
    // 10 × the crit multiplier 2.5.
    EXPECT_NEAR(Damage(EnemyId), 25.0f, 1e-3f);
}

// ---- Plaguefire

TEST_F(BwSimNovasTest, PlaguefireSpreadsTheBurnAndBurstsThePoisonItLeaves)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const float Radius = Tower(TowerId).Spec.GetPlaguefireRadius(Board.Rules.Get());
    ASSERT_GT(Radius, 100.0f);
    const int32 Struck = Spawn(1000.0);
    const int32 Near = Spawn(1000.0 + Radius * 0.5);
    const int32 Far = Spawn(1000.0 + Radius * 1.5);
    // The burn gets 3 stacks so that the single stack found on Near later shows that the spread
    // adds one rather than copying the count.
    Burn(Struck, 3, 10.0f, 5.0);
    Poison(Struck, 4, 5.0f, 5.0);

    Plaguefire(Board.State, Tower(TowerId), Struck);

    // The poison of the next 2 seconds at once: 2 × 4 stacks × 5 a second.
    EXPECT_NEAR(Damage(Struck), 40.0f, 1e-3f);
    EXPECT_EQ(BwDamageReports(Board, Struck)[0].second, 3) << "burn damage";
    // The burst takes nothing from the poison: its stacks and its end time stay, and so does the
    // burn on the struck enemy.
    EXPECT_EQ(Enemy(Struck).Poison.Stacks, 4);
    EXPECT_EQ(Enemy(Struck).Poison.EndTime, 5.0);
    EXPECT_EQ(Enemy(Struck).Burn.Stacks, 3);
    EXPECT_EQ(Enemy(Near).Burn.Stacks, 1);
    EXPECT_EQ(Enemy(Near).Burn.TowerId, TowerId);
    EXPECT_EQ(Enemy(Far).Burn.Stacks, 0);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnFusion 1 fusion 4 points 1 %g", Radius)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's plaguefire burst enemy #1 for 40.0."), 1);
}

TEST_F(BwSimNovasTest, PlaguefireNeedsBothABurnAndAPoisonStillRunning)
{
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const int32 BurnOnly = Spawn(1000.0);
    Burn(BurnOnly, 1, 10.0f, 10.0);
    const int32 PoisonOnly = Spawn(2000.0);
    Poison(PoisonOnly, 1, 10.0f, 10.0);
    const int32 Expired = Spawn(3000.0);
    Burn(Expired, 1, 10.0f, 5.0);
    Poison(Expired, 1, 10.0f, 5.0);
    // Expired's statuses end exactly at 5, so this pins the boundary: a status whose end time
    // equals the clock no longer runs. The other two last until 10 and fail only for want of their
    // partner.
    Board.State.SimTime = 5.0;
    // Only 50 from BurnOnly, so a burn spread from there by mistake would show on it.
    const int32 Neighbour = Spawn(1050.0);

    for (const int32 EnemyId : {BurnOnly, PoisonOnly, Expired})
    {
        Plaguefire(Board.State, Tower(TowerId), EnemyId);
    }

    EXPECT_TRUE(Board.Events.Lines.empty());
    EXPECT_EQ(Enemy(Neighbour).Burn.Stacks, 0);
}

// ---- Steady state

TEST_F(BwSimNovasTest, TheBurstsAllocateNothingOnceSettled)
{
    // The recording listener writes lines, and cascades keep records of their own: both stay out of the count.
    Board.State.Events = nullptr;
    Board.State.bCreditTowers = false;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(
        EBwDelivery::Projectile, {EBwTrait::FrostNova, EBwTrait::Splash, EBwTrait::Chain, EBwTrait::Detonate});
    // Further traits are made by copying the first entry and changing its kind, so they keep that
    // entry's other values.
    Spec.Traits.push_back(Spec.Traits[0]);
    Spec.Traits.back().Trait = EBwTrait::Crit;
    Spec.Traits.push_back(Spec.Traits[0]);
    Spec.Traits.back().Trait = EBwTrait::Burn;
    const int32 TowerId = AddTower(Spec, FVector(0.0, 100.0, 0.0));
    TArray<int32> Crowd;
    for (int32 Index = 0; Index < 30; ++Index)
    {
        Crowd.push_back(Spawn(200.0 + 40.0 * Index, 15.0 * (Index % 3), 1.0e7f));
    }
    // Built once outside the lambda, so that passing the list to the bursts costs no allocation
    // while counting.
    const TArray<int32> Struck(Crowd.begin(), Crowd.begin() + 10);
    auto Churn = [&]()
    {
        for (int32 Round = 0; Round < 20; ++Round)
        {
            // The clock runs from 0 to 19 and starts over in the second pass, so both passes do
            // the same work.
            Board.State.SimTime = Round;
            for (const int32 EnemyId : Crowd)
            {
                // Statuses are renewed each round because detonations spend them; without this,
                // later rounds would have little left to burst.
                Burn(EnemyId, 2, 10.0f, 5.0);
                Poison(EnemyId, 2, 5.0f, 5.0);
                Bleed(EnemyId, 0.01f, 5.0);
            }
            NovaFusion(Board.State, Tower(TowerId), Struck, Round % 2 == 0);
            ChainNova(Board.State, Tower(TowerId), Struck, false);
            Plaguefire(Board.State, Tower(TowerId), Crowd[Round]);
            Detonate(Board.State, Tower(TowerId), Crowd[Round], EBwDetonateMode::FromHit, 1.0f);
            Detonate(Board.State, Tower(TowerId), Crowd[Round + 1], EBwDetonateMode::FusionEffect, 0.5f);
        }
    };
    // The first pass lets reused buffers grow to their full size; only the second is measured.
    Churn();
    const int64 Before = BwAllocationCount();
    Churn();
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // Everything went off: the bursts hit, the spread burns and the detonations spent their statuses.
    for (const int32 EnemyId : {Crowd[0], Crowd[12], Crowd[20]})
    {
        EXPECT_LT(Enemy(EnemyId).Health, 1.0e7f) << EnemyId;
    }
    // The size is asserted first, because the next line would otherwise read past the end of the
    // array.
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    EXPECT_GT(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], 0.0f);
}
