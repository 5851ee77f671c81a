#include "BwPursesTestWorld.h"
#include "LogCapture.h"

using BwPursesTest::Earned;
using BwPursesTest::Most;
using BwPursesTest::PursesTest;

TEST_F(PursesTest, AddGoldBooksTheSourceOrTheSpendingAndSaturates)
{
    State->SetGold(100);
    GameMode->GetPurses().AddGold(nullptr, 50, EBwGoldSource::Kills);
    GameMode->GetPurses().AddGold(nullptr, -30, EBwGoldSource::Kills);
    EXPECT_EQ(State->Gold, 120);
    EXPECT_EQ(Earned(State->TeamGoldLedger, EBwGoldSource::Kills), 50);
    EXPECT_EQ(State->TeamGoldLedger.Spent, 30);

    // Past either limit the purse stops: never above the int64 maximum, never below 0.
    GameMode->GetPurses().AddGold(nullptr, Most, EBwGoldSource::WaveBonus);
    EXPECT_EQ(State->Gold, Most);
    GameMode->GetPurses().AddGold(nullptr, std::numeric_limits<int64>::min(), EBwGoldSource::Kills);
    EXPECT_EQ(State->Gold, 0);
    // The smallest amount is booked as the largest spending there is.
    EXPECT_EQ(State->TeamGoldLedger.Spent, Most);
}

TEST_F(PursesTest, InASandboxAddGoldBooksNothing)
{
    SetUpThreePurses();
    State->bSandbox = true;
    Ann->SetGold(70);
    GameMode->GetPurses().AddGold(Ann, 40, EBwGoldSource::Kills);
    GameMode->GetPurses().AddGold(nullptr, 40, EBwGoldSource::Kills);
    EXPECT_EQ(Ann->Gold, 70);
    EXPECT_EQ(State->Gold, 0);
    EXPECT_TRUE(Ann->GoldLedger.Earned.empty());
    EXPECT_TRUE(State->TeamGoldLedger.Earned.empty());
}

TEST_F(PursesTest, TeamGoldRemaindersGoRoundThePlayers)
{
    SetUpThreePurses();
    GameMode->GetPurses().AddTeamGold(10, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 4);
    EXPECT_EQ(Bo->Gold, 3);
    EXPECT_EQ(Cy->Gold, 3);
    // The next remainder of one goes to the second player.
    GameMode->GetPurses().AddTeamGold(1, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 4);
    EXPECT_EQ(Bo->Gold, 4);
    EXPECT_EQ(Cy->Gold, 3);
    GameMode->GetPurses().AddTeamGold(2, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 5);
    EXPECT_EQ(Bo->Gold, 4);
    EXPECT_EQ(Cy->Gold, 4);
    EXPECT_EQ(Earned(Ann->GoldLedger, EBwGoldSource::WaveBonus), 5);
}

TEST_F(PursesTest, TeamGoldWithSharedGoldOrOnlyWatchersFillsTheTeamPurse)
{
    SetUpThreePurses(EBwGoldMode::Shared);
    GameMode->GetPurses().AddTeamGold(10, EBwGoldSource::Tempo);
    EXPECT_EQ(State->Gold, 10);
    EXPECT_EQ(Ann->Gold, 0);

    // In a watched game only the AI seats share; with none, the team purse takes it.
    SetGoldMode(EBwGoldMode::Split);
    GameMode->bWatch = true;
    GameMode->GetPurses().AddTeamGold(6, EBwGoldSource::Tempo);
    EXPECT_EQ(State->Gold, 16);
    Cy->SetIsABot(true);
    GameMode->GetPurses().AddTeamGold(6, EBwGoldSource::Tempo);
    EXPECT_EQ(Cy->Gold, 6);
    EXPECT_EQ(Ann->Gold, 0);
}

TEST_F(PursesTest, TowerGoldGoesToTheOwnerTheHostOrEveryone)
{
    SetUpThreePurses();
    AddGround();
    const FBwTowerSpec Spec = BwEconomyTest::MakeKind("Tower", 100)->Spec;
    ABwTowerBase* const BosTower = SpawnTower(Spec, Bo, FVector(0.0, 0.0, 0.0));
    GameMode->GetPurses().PayTowerGold(BosTower, 9, EBwGoldSource::Kills);
    EXPECT_EQ(Bo->Gold, 9);
    EXPECT_EQ(BosTower->GoldEarned, 9);

    // Its builder left: the host's purse takes what it earns.
    BosTower->SetLeftBuilder("Bo", "bo-key");
    GameMode->GetPurses().PayTowerGold(BosTower, 5, EBwGoldSource::Kills);
    EXPECT_EQ(Ann->Gold, 5);

    // A tower nobody built, and a kill without a tower, pay everyone.
    BosTower->SetLeftBuilder(FString(), FString());
    GameMode->GetPurses().PayTowerGold(BosTower, 3, EBwGoldSource::Kills);
    GameMode->GetPurses().PayTowerGold(nullptr, 3, EBwGoldSource::Kills);
    EXPECT_EQ(Ann->Gold + Bo->Gold + Cy->Gold, 9 + 5 + 6);

    // Income routed to everyone shares even a tower with an owner.
    SetGoldMode(EBwGoldMode::SharedIncome);
    BosTower->SetOwningPlayer(Bo);
    const int64 AnnBefore = Ann->Gold;
    GameMode->GetPurses().PayTowerGold(BosTower, 3, EBwGoldSource::Income);
    EXPECT_EQ(Ann->Gold, AnnBefore + 1);
}

TEST_F(PursesTest, SkipGoldPaysTheSecondsSkippedAndLogsThem)
{
    SetGoldMode(EBwGoldMode::Shared);
    const FLogCapture Log;
    // 2.5 s at the default 3 gold a second: 7.5 rounds to 8.
    EXPECT_EQ(GameMode->GetPurses().PaySkipGold(2.5, "Ann"), 8);
    EXPECT_EQ(State->Gold, 8);
    EXPECT_EQ(Earned(State->TeamGoldLedger, EBwGoldSource::Tempo), 8);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann: 2.5 seconds skipped, +8 gold."), 1);

    EXPECT_EQ(GameMode->GetPurses().PaySkipGold(-4.0, "Ann"), 0);
    State->bSandbox = true;
    EXPECT_EQ(GameMode->GetPurses().PaySkipGold(10.0, "Ann"), 0);
    EXPECT_EQ(State->Gold, 8);
}

TEST_F(PursesTest, ThePursesAreDescribedAsTheTeamsOrEachPlayersInTheirOrder)
{
    State->SetGold(75);
    EXPECT_EQ(GameMode->GetPurses().DescribeGold(), "75 gold");
    SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    LogInPlayer("Bo")->SetGold(35);
    Ann->SetGold(120);
    EXPECT_EQ(GameMode->GetPurses().DescribeGold(), "gold: Ann 120, Bo 35");
}
