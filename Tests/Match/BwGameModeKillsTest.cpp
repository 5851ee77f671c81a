/*
 * Drives the game mode's handlers for enemies that get through, are killed, leech gold, give lives
 * back, break a tower, summon or spit others out. The tests build an enemy by hand and pass it
 * straight to a handler, so no walking or fighting has to be simulated first. Results are read
 * from the match state, the players' purses, the captured log and the moments that the fixture
 * gathers from the state's delegate. The gold tests choose a gold mode before anything is paid,
 * because it decides whose purse gets the money.
 */
#include "BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/State/BwSimState.h"

#include <limits>

namespace BwGameModeKillsTest
{
using BwEconomyTest::EconomyWorld;

class KillsTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Grunt.Reset(NewObject<UBwEnemyDefinition>());
        Grunt->DisplayName = FText::FromString("Grunt");
        // Bound after the base SetUp, which provides State. The lambda holds this, so the fixture
        // has to outlive whatever the state still broadcasts.
        State->OnMomentNoted.AddLambda([this](const FBwMoment& Moment) { Moments.push_back(Moment); });
    }

    // Builds an enemy that is never added to the simulation; each one has Id 7, so a test can't
    // tell two of them apart by id. Health is 50 of 200, the 25% that the boss line reports.
    FBwSimEnemy MakeEnemy(const int32 LivesCost, const bool bBoss = false, const int64 Bounty = 10) const
    {
        FBwEnemyStats Stats;
        Stats.LivesCost = LivesCost;
        Stats.bBoss = bBoss;
        Stats.MaxHealth = 200.0f;
        Stats.Bounty = Bounty;
        Stats.ScoreValue = 5;
        FBwSimEnemy Enemy(Stats);
        Enemy.Id = 7;
        Enemy.Definition = Grunt.Get();
        Enemy.Health = 50.0f;
        return Enemy;
    }

    int32 CountMoments(const EBwMoment Kind) const
    {
        return static_cast<int32>(std::count_if(Moments.begin(), Moments.end(),
                                                [Kind](const FBwMoment& Moment) { return Moment.Kind == Kind; }));
    }

    // The strong pointer keeps the definition from being garbage collected while enemies and wave
    // groups point at it.
    TStrongObjectPtr<UBwEnemyDefinition> Grunt;
    TArray<FBwMoment> Moments;
};

// LowLives and LastLife are the numbers of moments expected from one leak, 0 or 1, not lives.
struct FLowLivesCase
{
    int32 Before;
    int32 Cost;
    int32 LowLives;
    int32 LastLife;
};
} // namespace BwGameModeKillsTest

using BwGameModeKillsTest::FLowLivesCase;
using BwGameModeKillsTest::KillsTest;

TEST_F(KillsTest, ALeakCostsItsLivesAndTheLastOnesEndTheMatch)
{
    // Two lives against a cost of 3 checks that lives stop at 0 instead of going to -1.
    State->SetLives(2);
    GameMode->EnemiesAlive = 4;
    const FLogCapture Log;
    GameMode->OnEnemyGotThrough(MakeEnemy(3));
    EXPECT_EQ(State->Lives, 0);
    EXPECT_EQ(State->Leaks, 1);
    EXPECT_EQ(GameMode->EnemiesAlive, 3);
    // An assert, because front() below needs a non-empty array.
    ASSERT_EQ(CountMoments(EBwMoment::LifeLost), 1);
    // The moment and the life log both hold the lives really lost, 2 and -2, not the enemy's cost
    // of 3.
    EXPECT_EQ(Moments.front().Count, 2);
    EXPECT_EQ(Moments.front().What, "Grunt");
    ASSERT_EQ(State->LifeLog.Entries.size(), 1u);
    EXPECT_EQ(State->LifeLog.Entries[0].Delta, -2);
    EXPECT_EQ(State->LifeLog.Entries[0].Wave, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Grunt got through: 0 lives left."), 1);
    EXPECT_TRUE(GameMode->IsMatchOver());

    // After the end a leak only counts the enemy gone.
    GameMode->OnEnemyGotThrough(MakeEnemy(1));
    EXPECT_EQ(State->Leaks, 1);
    EXPECT_EQ(GameMode->EnemiesAlive, 2);
}

TEST_F(KillsTest, LowLivesAndTheLastLifeAreMarkedOnTheWayDown)
{
    // LowLives is noted when a leak takes the lives from above 5 to 5 or fewer, so a match already
    // at 5 doesn't get it again. LastLife is noted on reaching 1. One big leak can pass both
    // marks.
    const FLowLivesCase Cases[] = {
        {6, 1, 1, 0}, // 6 to 5
        {6, 5, 1, 1}, // 6 to 1: both
        {5, 1, 0, 0}, // 5 to 4: neither
        {2, 1, 0, 1}, // 2 to 1
    };
    for (const FLowLivesCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Before);
        // The cases share one match and one array, so moments left from the case before would be
        // added to this one's counts.
        Moments.clear();
        State->SetLives(Case.Before);
        GameMode->OnEnemyGotThrough(MakeEnemy(Case.Cost));
        EXPECT_EQ(CountMoments(EBwMoment::LowLives), Case.LowLives);
        EXPECT_EQ(CountMoments(EBwMoment::LastLife), Case.LastLife);
    }
}

TEST_F(KillsTest, ABossLeakNamesItselfAndItsHealth)
{
    State->SetLives(20);
    const FLogCapture Log;
    GameMode->OnEnemyGotThrough(MakeEnemy(5, true));
    // 50 of 200 health is 25%, and 20 lives less a cost of 5 leaves 15.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Grunt (boss) got through with 25% of its health: 15 lives left."), 1);
    EXPECT_EQ(Moments.front().What, "Grunt boss");
}

TEST_F(KillsTest, InASandboxALeakCountsButCostsNoLife)
{
    State->SetLives(20);
    State->bSandbox = true;
    const FLogCapture Log;
    GameMode->OnEnemyGotThrough(MakeEnemy(3));
    GameMode->OnEnemyGotThrough(MakeEnemy(3));
    EXPECT_EQ(State->Lives, 20);
    EXPECT_EQ(State->Leaks, 2);
    // The line carries the running count, so only the second of the two leaks matches "2 so far".
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Grunt got through (sandbox: 2 so far)."), 1);
    EXPECT_TRUE(Moments.empty());
}

TEST_F(KillsTest, AKillPaysItsBountyAndScoresForTheTowersOwner)
{
    SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    // Empties the purse so that the 10 checked below can only be the bounty.
    Ann->SetGold(0);
    AddGround();
    ABwTowerBase* const Tower = SpawnTower(BwEconomyTest::MakeKind("Marksman", 100)->Spec, Ann, FVector::ZeroVector);
    FBwSimEnemy Enemy = MakeEnemy(1);
    // The killer's id is what links the kill to a tower, and through the tower to Ann's purse and
    // her KillScore. The score of 5 is counted for the match as well as for her.
    Enemy.KillerTowerId = Tower->SimId;
    GameMode->OnEnemyKilled(Enemy);
    EXPECT_EQ(Ann->Gold, 10);
    EXPECT_EQ(Tower->GoldEarned, 10);
    EXPECT_EQ(State->Score, 5);
    EXPECT_EQ(Ann->KillScore, 5);
}

TEST_F(KillsTest, LeechedGoldGathersFractionsUntilAWholePieceIsPaid)
{
    SetGoldMode(EBwGoldMode::Shared);
    AddGround();
    FBwTowerSpec Spec = BwEconomyTest::MakeKind("Bank", 100)->Spec;
    // Overwrites the kind's first trait, so the spec must come with at least one.
    Spec.Traits[0].Trait = EBwTrait::Income;
    Spec.Stats.IncomeLeech = 0.05f;
    ABwTowerBase* const Tower = SpawnTower(Spec, nullptr, FVector::ZeroVector);
    // A bounty of 10 and half the enemy's health a hit: 10 x 0.05 x 0.5 = 0.25 a hit.
    FBwSimEnemy Enemy = MakeEnemy(1);
    for (int32 Hit = 1; Hit <= 3; ++Hit)
    {
        // The 100 damage is measured against MaxHealth of 200, not the 50 health left, which is
        // why a hit is worth half. After three hits 0.75 is gathered and nothing is paid.
        GameMode->OnLeechDamage(Enemy, Tower->SimId, 100.0f);
        EXPECT_EQ(State->Gold, 0) << Hit;
    }
    // The fourth hit brings the sum to 1.0: one piece is paid and the remainder falls back to
    // about 0. The check has a tolerance because 0.05 has no exact float value.
    GameMode->OnLeechDamage(Enemy, Tower->SimId, 100.0f);
    EXPECT_EQ(State->Gold, 1);
    EXPECT_NEAR(GameMode->LeechGold[Tower->SimId], 0.0, 1e-6);

    // A share of the bounty: 0.75 of 10 pays 7 and keeps half a piece.
    GameMode->OnLeechShare(Enemy, Tower->SimId, 0.75f);
    // 1 from the hits and 7 from the share. Both ways of leeching keep their fraction in the same
    // LeechGold entry of the tower.
    EXPECT_EQ(State->Gold, 8);
    EXPECT_NEAR(GameMode->LeechGold[Tower->SimId], 0.5, 1e-6);
}

TEST_F(KillsTest, LivesGivenBackStopAtTheInt32Limit)
{
    // One below the limit, so adding 5 would overflow an int32. The sum stops at the limit and
    // Gained records the 1 life that was added, while the log line still names the 5 offered.
    State->SetLives(std::numeric_limits<int32>::max() - 1);
    const FLogCapture Log;
    GameMode->GiveLives(5, "Gourmand");
    EXPECT_EQ(State->Lives, std::numeric_limits<int32>::max());
    EXPECT_EQ(State->LifeLog.Gained, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Gourmand gives 5 lives back: 2147483647 lives."), 1);

    State->SetLives(3);
    // This test spawns no tower, so 12345 belongs to none; the line still reads Gourmand, and uses
    // the singular for one life.
    GameMode->OnLivesGivenBack(12345, 1);
    EXPECT_EQ(State->Lives, 4);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Gourmand gives 1 life back: 4 lives."), 1);
    // Neither call may change the lives: the first gives 0 and the second comes in a sandbox. The
    // single check after them covers both.
    GameMode->GiveLives(0, "Nobody");
    State->bSandbox = true;
    GameMode->GiveLives(2, "Nobody");
    EXPECT_EQ(State->Lives, 4);
}

TEST_F(KillsTest, SpawningByNameRefusesWhatItCannotDo)
{
    // Readiness is checked before the count and the name, so a valid request is still refused
    // while there is no route.
    EXPECT_EQ(GameMode->SpawnEnemiesByName("Grunt", 1, 0.0f, false),
              "Enemies can't come yet: the rules or the route aren't ready.");
    GameMode->EnemyPath = AddPath(0.0, 2000.0);
    EXPECT_EQ(GameMode->SpawnEnemiesByName("Grunt", 0, 0.0f, false), "Can't spawn 0 enemies: 1 to 100 at a time.");
    EXPECT_EQ(GameMode->SpawnEnemiesByName("Grunt", 101, 0.0f, false), "Can't spawn 101 enemies: 1 to 100 at a time.");
    // "boss" is a keyword for any boss kind, not a display name, and so has its own refusal.
    EXPECT_EQ(GameMode->SpawnEnemiesByName("boss", 1, 0.0f, false), "These rules have no boss kinds.");
    FBwWave Wave;
    FBwWaveGroup Group;
    Group.Enemy = Grunt.Get();
    Wave.Groups.push_back(Group);
    // The kinds offered in the answer come from the waves' groups, so Grunt has to be in a wave to
    // be listed.
    Rules->Waves.push_back(Wave);
    EXPECT_EQ(GameMode->SpawnEnemiesByName("Ogre", 1, 0.0f, false),
              "No enemy kind is called Ogre. The kinds: Grunt, or boss.");
}

TEST_F(KillsTest, ATowerBrokenThroughIsGoneAndItsOwnerIsToldApart)
{
    AddGround();
    APlayerController* const Ann = LogIn("Ann", false);
    APlayerController* const Bo = LogIn("Bo");
    ABwTowerBase* const Tower =
        SpawnTower(BwEconomyTest::MakeKind("Marksman", 100)->Spec, BwGetPlayerState(Ann), FVector::ZeroVector);
    GameMode->EnemiesAlive = 2;
    const FLogCapture Log;
    // The last argument says whether the enemy went with the tower: true takes one off
    // EnemiesAlive, 2 to 1, and the calls with false below leave it alone.
    GameMode->OnEnemyBrokeThrough(MakeEnemy(1), static_cast<uint64>(Tower->SimId), true);
    // Passes if the tower is already invalid or is still in memory but being destroyed.
    EXPECT_FALSE(IsValid(Tower) && !Tower->IsActorBeingDestroyed());
    EXPECT_EQ(GameMode->EnemiesAlive, 1);
    // Logged as the match's line, as what the server says to Bo and as the message Bo is shown.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A Grunt broke through Ann's Marksman."), 3);
    // Count matches part of a line, so this line is also one of the three counted above.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Message: A Grunt broke through Ann's Marksman."), 1);
    // The owner gets the tower-lost notice, which the HUD draws with a ring where the tower stood.
    const TArray<FBwTowerLostNotice>& Lost = Cast<ABwPlayerController>(Ann)->TowersLost;
    ASSERT_EQ(Lost.size(), 1u);
    EXPECT_EQ(Lost[0].Line, "A Grunt broke through your Marksman.");
    EXPECT_EQ(Lost[0].Count, 1);
    EXPECT_EQ(Cast<ABwPlayerController>(Bo)->Message, "A Grunt broke through Ann's Marksman.");

    // A blocker that is no tower of the match changes nothing; only an enemy gone with it is counted.
    GameMode->OnEnemyBrokeThrough(MakeEnemy(1), 999, false);
    // This id doesn't fit in 32 bits: its low 32 bits are all 0, so narrowing it without a check
    // would turn it into id 0.
    GameMode->OnEnemyBrokeThrough(MakeEnemy(1), uint64(1) << 40, false);
    EXPECT_EQ(GameMode->EnemiesAlive, 1);
}

TEST_F(KillsTest, SummonsAndSpatOutEnemiesWalkBehindTheirMaker)
{
    ABwEnemyPath* const Path = AddPath(0.0, 5000.0);
    UBwSimSubsystem::Get(World.Get())->SetLanes(Rules.Get(), {Path});
    FBwSimEnemy Summoner = MakeEnemy(1);
    Summoner.Distance = 500.0f;
    // Reads the distances in the order of WalkingIds, where newcomers are added at the end, and
    // not sorted by place on the path.
    const auto Distances = [this]
    {
        TArray<float> Result;
        for (const int32 Id : Sim().WalkingIds)
        {
            Result.push_back(Sim().FindEnemy(Id)->Distance);
        }
        return Result;
    };
    // From 500 the three stand 80 apart behind the summoner: 420, 340 and 260.
    GameMode->OnEnemySummons(Summoner, Grunt.Get(), 3, false);
    EXPECT_EQ(Distances(), (TArray<float>{420.0f, 340.0f, 260.0f}));
    EXPECT_EQ(GameMode->EnemiesAlive, 3);
    // With true the summoner's place doesn't matter: the enemies start at the beginning of the
    // path and are spaced 80 forwards, at 0 and 80.
    GameMode->OnEnemySummons(Summoner, Grunt.Get(), 2, true);
    EXPECT_EQ(Distances(), (TArray<float>{420.0f, 340.0f, 260.0f, 0.0f, 80.0f}));

    // An eater gives back two copies of what it swallowed, 120 apart, each with half the bounty.
    FBwSimEnemy Swallowed = MakeEnemy(1, false, 11);
    const FLogCapture Log;
    GameMode->OnEnemySpitsOut(Summoner, &Swallowed);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Grunt spits out 2 Grunt."), 1);
    const TArray<float> After = Distances();
    ASSERT_EQ(After.size(), 7u);
    // Measured from the spitter at 500: 500 - 120 = 380 and 500 - 240 = 260.
    EXPECT_EQ(After[5], 380.0f);
    EXPECT_EQ(After[6], 260.0f);
    const FBwSimEnemy* const Copy = Sim().FindEnemy(Sim().WalkingIds.back());
    EXPECT_TRUE(Copy->Stats.bSpatOut);
    // Half of 11 is 5.5, which is rounded up to 6; an even bounty wouldn't show the rounding.
    EXPECT_EQ(Copy->Stats.Bounty, 6);
    // 3 summoned, 2 at the start of the path and 2 spat out.
    EXPECT_EQ(GameMode->EnemiesAlive, 7);
}
