/*
 * Follows gold through the game mode: booking it, sharing out team income, paying for towers and
 * skipped time, splitting purses for a joiner, and gifts of gold and towers. There is a team purse
 * in the game state and one for each player, and the gold mode, the watch flag and the sandbox
 * flag decide where a payment ends up. Each purse has a ledger beside it that must agree with what
 * was really moved. The tests set the purses to known amounts, make the calls and compare purses,
 * ledgers, log lines and messages.
 */
#include "BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"

#include <limits>

namespace BwGameModePursesTest
{
using BwEconomyTest::EconomyWorld;

constexpr int64 Most = std::numeric_limits<int64>::max();

// The list in a ledger can be shorter than the number of sources, and is empty in a fresh one. A
// source past its end counts as 0 instead of being read out of bounds.
int64 Earned(const FBwGoldLedger& Ledger, const EBwGoldSource Source)
{
    const size_t Index = static_cast<size_t>(Source);
    return Index < Ledger.Earned.size() ? Ledger.Earned[Index] : 0;
}

class PursesTest : public EconomyWorld
{
protected:
    // Three players with purses of their own, none holding gold.
    void SetUpThreePurses(const EBwGoldMode Mode = EBwGoldMode::Split)
    {
        SetGoldMode(Mode);
        // The order of the log-ins matters: Ann comes first, so she gets the first remainder of
        // team gold, and she is the host who is paid for a tower whose builder left.
        Ann = LogInPlayer("Ann", false);
        Bo = LogInPlayer("Bo");
        Cy = LogInPlayer("Cy");
        for (ABwPlayerState* const Player : {Ann, Bo, Cy})
        {
            // Purse and ledger are both cleared, so the tests can compare plain totals whatever
            // the log-in brought.
            Player->SetGold(0);
            Player->GoldLedger = FBwGoldLedger();
        }
    }

    // The three stay null until SetUpThreePurses() has run. Tests that log players in themselves
    // use local variables instead.
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    ABwPlayerState* Cy = nullptr;
};

// One donor and one joiner. Gift is what the donor loses; JoinerGold is that plus whatever is made
// up to the minimum, so 300 with a gift of 100 means 200 of new gold.
struct FSplitCase
{
    const char* Name;
    int64 DonorGold;
    int64 Gift;
    int64 JoinerGold;
    const char* LogLine;
};
} // namespace BwGameModePursesTest

using BwGameModePursesTest::Earned;
using BwGameModePursesTest::Most;
using BwGameModePursesTest::PursesTest;

TEST_F(PursesTest, AddGoldBooksTheSourceOrTheSpendingAndSaturates)
{
    State->SetGold(100);
    // Without a player the team purse is meant. A gain is booked under its source, while a
    // negative amount goes to Spent as a positive number and leaves the source's earnings alone:
    // 100 + 50 - 30 = 120.
    GameMode->AddGold(nullptr, 50, EBwGoldSource::Kills);
    GameMode->AddGold(nullptr, -30, EBwGoldSource::Kills);
    EXPECT_EQ(State->Gold, 120);
    EXPECT_EQ(Earned(State->TeamGoldLedger, EBwGoldSource::Kills), 50);
    EXPECT_EQ(State->TeamGoldLedger.Spent, 30);

    // Past either limit the purse stops: never above the int64 maximum, never below 0.
    GameMode->AddGold(nullptr, Most, EBwGoldSource::WaveBonus);
    EXPECT_EQ(State->Gold, Most);
    // The int64 minimum has no positive counterpart, so plain negation would overflow. Spent also
    // holds 30 already, and adding to it must stop at the maximum rather than wrap round.
    GameMode->AddGold(nullptr, std::numeric_limits<int64>::min(), EBwGoldSource::Kills);
    EXPECT_EQ(State->Gold, 0);
    // The smallest amount is booked as the largest spending there is.
    EXPECT_EQ(State->TeamGoldLedger.Spent, Most);
}

TEST_F(PursesTest, InASandboxAddGoldBooksNothing)
{
    SetUpThreePurses();
    State->bSandbox = true;
    // SetGold() still works in a sandbox, which is how the 70 gets in; it is AddGold() that leaves
    // purse and ledger untouched, for a player as for the team.
    Ann->SetGold(70);
    GameMode->AddGold(Ann, 40, EBwGoldSource::Kills);
    GameMode->AddGold(nullptr, 40, EBwGoldSource::Kills);
    EXPECT_EQ(Ann->Gold, 70);
    EXPECT_EQ(State->Gold, 0);
    EXPECT_TRUE(Ann->GoldLedger.Earned.empty());
    EXPECT_TRUE(State->TeamGoldLedger.Earned.empty());
}

TEST_F(PursesTest, TeamGoldRemaindersGoRoundThePlayers)
{
    SetUpThreePurses();
    // 10 among three is 3 each, and the one left over goes to Ann. The place in the round is
    // remembered between calls: the next single gold goes to Bo, and the 2 after that go to Cy and
    // round to Ann again.
    GameMode->AddTeamGold(10, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 4);
    EXPECT_EQ(Bo->Gold, 3);
    EXPECT_EQ(Cy->Gold, 3);
    // The next remainder of one goes to the second player.
    GameMode->AddTeamGold(1, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 4);
    EXPECT_EQ(Bo->Gold, 4);
    EXPECT_EQ(Cy->Gold, 3);
    GameMode->AddTeamGold(2, EBwGoldSource::WaveBonus);
    EXPECT_EQ(Ann->Gold, 5);
    EXPECT_EQ(Bo->Gold, 4);
    EXPECT_EQ(Cy->Gold, 4);
    // Ann was paid 4, then 0, then 1: her ledger books the shares she really got, not the team's
    // total of 13.
    EXPECT_EQ(Earned(Ann->GoldLedger, EBwGoldSource::WaveBonus), 5);
}

TEST_F(PursesTest, TeamGoldWithSharedGoldOrOnlyWatchersFillsTheTeamPurse)
{
    SetUpThreePurses(EBwGoldMode::Shared);
    GameMode->AddTeamGold(10, EBwGoldSource::Tempo);
    EXPECT_EQ(State->Gold, 10);
    EXPECT_EQ(Ann->Gold, 0);

    // In a watched game only the AI seats share; with none, the team purse takes it.
    SetGoldMode(EBwGoldMode::Split);
    GameMode->bWatch = true;
    GameMode->AddTeamGold(6, EBwGoldSource::Tempo);
    EXPECT_EQ(State->Gold, 16);
    // With Cy as a bot the watched game has one seat to share among, so the whole 6 goes there and
    // the team purse stays at 16.
    Cy->SetIsABot(true);
    GameMode->AddTeamGold(6, EBwGoldSource::Tempo);
    EXPECT_EQ(Cy->Gold, 6);
    EXPECT_EQ(Ann->Gold, 0);
}

TEST_F(PursesTest, TowerGoldGoesToTheOwnerTheHostOrEveryone)
{
    SetUpThreePurses();
    AddGround();
    const FBwTowerSpec Spec = BwEconomyTest::MakeKind("Tower", 100)->Spec;
    ABwTowerBase* const BosTower = SpawnTower(Spec, Bo, FVector(0.0, 0.0, 0.0));
    // The payment shows up twice: in the owner's purse and in the tower's own total.
    GameMode->PayTowerGold(BosTower, 9, EBwGoldSource::Kills);
    EXPECT_EQ(Bo->Gold, 9);
    EXPECT_EQ(BosTower->GoldEarned, 9);

    // Its builder left: the host's purse takes what it earns.
    BosTower->SetLeftBuilder("Bo", "bo-key");
    // The tower now counts as left by its builder, so Ann is paid as the host even though Bo is
    // still logged in.
    GameMode->PayTowerGold(BosTower, 5, EBwGoldSource::Kills);
    EXPECT_EQ(Ann->Gold, 5);

    // A tower nobody built, and a kill without a tower, pay everyone.
    BosTower->SetLeftBuilder(FString(), FString());
    GameMode->PayTowerGold(BosTower, 3, EBwGoldSource::Kills);
    GameMode->PayTowerGold(nullptr, 3, EBwGoldSource::Kills);
    // The sum is made of Bo's 9, the host's 5 and two shared payments of 3, which give each player
    // one gold a time.
    EXPECT_EQ(Ann->Gold + Bo->Gold + Cy->Gold, 9 + 5 + 6);

    // Income routed to everyone shares even a tower with an owner.
    SetGoldMode(EBwGoldMode::SharedIncome);
    BosTower->SetOwningPlayer(Bo);
    // Ann holds gold from the payments above, so her purse is read first. The 3 are shared three
    // ways, and she gains 1 from a tower that Bo owns.
    const int64 AnnBefore = Ann->Gold;
    GameMode->PayTowerGold(BosTower, 3, EBwGoldSource::Income);
    EXPECT_EQ(Ann->Gold, AnnBefore + 1);
}

TEST_F(PursesTest, SkipGoldPaysTheSecondsSkippedAndLogsThem)
{
    SetGoldMode(EBwGoldMode::Shared);
    const FLogCapture Log;
    // 2.5 s at the default 3 gold a second: 7.5 rounds to 8.
    EXPECT_EQ(GameMode->PaySkipGold(2.5, "Ann"), 8);
    EXPECT_EQ(State->Gold, 8);
    EXPECT_EQ(Earned(State->TeamGoldLedger, EBwGoldSource::Tempo), 8);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann: 2.5 seconds skipped, +8 gold."), 1);

    // A negative time pays nothing instead of taking gold away, and a sandbox pays nothing at all,
    // so the purse keeps its 8.
    EXPECT_EQ(GameMode->PaySkipGold(-4.0, "Ann"), 0);
    State->bSandbox = true;
    EXPECT_EQ(GameMode->PaySkipGold(10.0, "Ann"), 0);
    EXPECT_EQ(State->Gold, 8);
}

TEST_F(PursesTest, AJoinersPurseIsSplitOffTheOthersDownToTheMinimum)
{
    Rules->JoinerMinimumGold = 300;
    // With one donor the share is a half, but no donor is taken below the 300 minimum. 1000 gives
    // 500. 400 could give 200 but gives 100 to keep 300, and 200 are made up for the joiner. 250
    // is below the minimum already, so it gives nothing and all 300 are made up.
    const BwGameModePursesTest::FSplitCase Cases[] = {
        {"half", 1000, 500, 500, "Bo joins with 500 gold, split off from 1 purse (each gave a half of its own)."},
        {"keeps the minimum", 400, 100, 300,
         "Bo joins with 300 gold, split off from 1 purse (each gave a half of its own), 200 of it made up to the "
         "300 minimum."},
        {"nothing to give", 250, 0, 300,
         "Bo joins with 300 gold, split off from 1 purse (each gave a half of its own), 300 of it made up to the "
         "300 minimum."},
    };
    SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Donor = LogInPlayer("Ann", false);
    ABwPlayerState* const Joiner = LogInPlayer("Bo");
    for (const BwGameModePursesTest::FSplitCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The same two players serve all the cases, so both purses are set anew for each one.
        Donor->SetGold(Case.DonorGold);
        Joiner->SetGold(0);
        const FLogCapture Log;
        GameMode->SplitGoldForJoiner(Joiner, Rules->SplitGold);
        EXPECT_EQ(Donor->Gold, Case.DonorGold - Case.Gift);
        EXPECT_EQ(Joiner->Gold, Case.JoinerGold);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, Case.LogLine), 1);
    }
}

TEST_F(PursesTest, SplitGiftsGoBackWhenTheJoinerReturnsButNotToDonorsWhoLeft)
{
    // Without a minimum the plain shares show: a third of 900 is 300 and a third of 600 is 200,
    // together 500 for Cy.
    Rules->JoinerMinimumGold = 0;
    SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    // The controller is kept because destroying it is how Bo leaves further down.
    APlayerController* const BoController = LogIn("Bo");
    ABwPlayerState* const Bo = BwGetPlayerState(BoController);
    ABwPlayerState* const Cy = LogInPlayer("Cy");
    for (ABwPlayerState* const Player : {Ann, Bo, Cy})
    {
        Player->GoldLedger = FBwGoldLedger();
    }
    Ann->SetGold(900);
    Bo->SetGold(600);
    Cy->SetGold(0);
    const FLogCapture Log;
    GameMode->SplitGoldForJoiner(Cy, Rules->SplitGold);
    // Two donors each give a third.
    EXPECT_EQ(Ann->Gold, 600);
    EXPECT_EQ(Bo->Gold, 400);
    EXPECT_EQ(Cy->Gold, 500);
    // Split gold is booked as a gift on both sides, as received for the joiner and as given for
    // the donor.
    EXPECT_EQ(Earned(Cy->GoldLedger, EBwGoldSource::GiftsReceived), 500);
    EXPECT_EQ(Ann->GoldLedger.Given, 300);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "split off from 2 purses (each gave a third of its own)."), 1);

    // Bo leaves before the gold is returned. His 200 have no purse to go back to, so the log
    // speaks of Ann's 300 alone.
    BoController->Destroy();
    GameMode->ReturnSplitGold(Cy);
    EXPECT_EQ(Ann->Gold, 900);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Cy is back with their own purse: the 300 gold split off for them goes back."),
        1);
    // The entry is gone: a second return gives nothing back.
    GameMode->ReturnSplitGold(Cy);
    EXPECT_EQ(Ann->Gold, 900);
}

TEST_F(PursesTest, GoldGiftsAreRefusedInTheirOrder)
{
    SetUpThreePurses();
    APlayerController* const Giver = Cast<APlayerController>(Ann->GetOwningController());
    Ann->SetGold(60);
    EXPECT_EQ(GameMode->TryGiveGold(Giver, nullptr, 10), "That player isn't in the game.");
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Ann, 10), "Gold can only be given to a teammate.");
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 0), "A gift has to be some gold.");
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 100), "Not enough gold to give 100 (you have 60).");
    // The watch and sandbox flags are taken back after their check, so each refusal from here on
    // has a single cause.
    GameMode->bWatch = true;
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 10), "They're watching: there's no purse to give to.");
    GameMode->bWatch = false;
    State->bSandbox = true;
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 10), "Sandbox purses are full already.");
    State->bSandbox = false;
    SetGoldMode(EBwGoldMode::Shared);
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 10), "Gifts only work when each player has their own purse.");
    // No refusal may move any gold: both purses are as they were at the start.
    EXPECT_EQ(Ann->Gold, 60);
    EXPECT_EQ(Bo->Gold, 0);
}

TEST_F(PursesTest, AGoldGiftMovesAtMostWhatTheReceiverCanHold)
{
    SetUpThreePurses();
    APlayerController* const Giver = Cast<APlayerController>(Ann->GetOwningController());
    Ann->SetGold(60);
    // Bo has room for just 5 more before the int64 maximum. Of the 60 offered 5 move and Ann keeps
    // 55, and the ledgers, the log and the message must name the 5 that moved, not the 60 that
    // were asked for.
    Bo->SetGold(Most - 5);
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryGiveGold(Giver, Bo, 60), "");
    EXPECT_EQ(Ann->Gold, 55);
    EXPECT_EQ(Bo->Gold, Most);
    EXPECT_EQ(Ann->GoldLedger.Given, 5);
    EXPECT_EQ(Earned(Bo->GoldLedger, EBwGoldSource::GiftsReceived), 5);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Ann gave Bo 5 gold (gold: Ann 55, Bo %lld, Cy 0).",
                                                            static_cast<long long>(Most))),
              1);
    const ABwPlayerController* const Receiver = Cast<ABwPlayerController>(Bo->GetOwningController());
    ASSERT_NE(Receiver, nullptr);
    EXPECT_EQ(Receiver->Message, "Ann gave you 5 gold.");
}

TEST_F(PursesTest, TowerGiftsAreRefusedInTheirOrderAndChangeOnlyTheOwner)
{
    SetUpThreePurses();
    AddGround();
    APlayerController* const Giver = Cast<APlayerController>(Ann->GetOwningController());
    ABwTowerBase* const Tower = SpawnTower(BwEconomyTest::MakeKind("Marksman", 100)->Spec, Ann, FVector::ZeroVector);
    ABwTowerBase* const BosTower = SpawnTower(BwEconomyTest::MakeKind("Mortar", 100)->Spec, Bo, FVector(500, 0, 0));
    // The tower is checked first, for being there and for being the giver's, and then the
    // receiver, who can be neither the giver nor missing.
    EXPECT_EQ(GameMode->TryGiveTower(Giver, nullptr, Bo), "Pick a tower to give.");
    EXPECT_EQ(GameMode->TryGiveTower(Giver, BosTower, Cy), "Mortar isn't yours to give.");
    EXPECT_EQ(GameMode->TryGiveTower(Giver, Tower, Ann), "That player isn't a teammate in the game.");
    EXPECT_EQ(GameMode->TryGiveTower(Giver, Tower, nullptr), "That player isn't a teammate in the game.");
    GameMode->bWatch = true;
    EXPECT_EQ(GameMode->TryGiveTower(Giver, Tower, Bo), "You're watching the AI play: they build, you watch.");
    GameMode->bWatch = false;
    State->SetPhaseAndWave(EBwMatchPhase::Lost, 3);
    EXPECT_EQ(GameMode->TryGiveTower(Giver, Tower, Bo), "The match is over.");
    // Back in the building phase nothing stands in the way any more, so the same gift that was
    // just refused goes through.
    State->SetPhaseAndWave(EBwMatchPhase::Building, 3);

    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryGiveTower(Giver, Tower, Bo), "");
    // The owner's name is stored beside the pointer, so both have to follow the gift.
    EXPECT_EQ(Tower->OwningPlayer, Bo);
    EXPECT_EQ(Tower->OwnerName, "Bo");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann gave Bo their Marksman (worth 100)."), 1);
    EXPECT_EQ(Cast<ABwPlayerController>(Giver)->Message, "Gave Bo your Marksman.");
    EXPECT_EQ(Cast<ABwPlayerController>(Bo->GetOwningController())->Message,
              "Ann gave you their Marksman: it's yours now.");
}
