// A person on another machine and the AI seat of the host: each ask travels as the joiner's server call over the
// loopback transport and is answered on the host as the game answers it.
#include "AI/BwAIHooksSetup.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "LogCapture.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

#include "../Players/BwMatchPairTest.h"

namespace BwAIJoinerTestPrivate
{
// Sent as the first argument of ServerQuickChat, this and the number below must match the phrase
// numbers the host answers by.
constexpr uint8 BuildHere = 0;
constexpr uint8 NeedGold = 3;
// A seat told to think this late thinks no more in the test: what it does comes from the asks alone.
constexpr double NeverAgain = 1.0e9;

class AIJoinerTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    // Set in the constructor because gtest builds the fixture before it calls SetUp, and the base
    // SetUp has already brought the AI seat onto the host when it returns.
    AIJoinerTest() { HostOptions = "?AI=Builder?Gold=Split"; }

    // Brings up both machines and then collects the host's objects that the tests read and change.
    // A failed ASSERT leaves SetUp early and gtest then skips the test body, so the tests may use
    // these pointers without checking them again.
    void SetUp() override
    {
        BwInstallAIHooks();
        FBwMatchPair::SetUp();
        // Has to stand before the index below, since reading element 0 of an empty list is
        // undefined.
        ASSERT_FALSE(GameMode->AIPlayerSeats.empty()) << "no AI seat joined the host";
        AI = GameMode->AIPlayerSeats[0].Get();
        ASSERT_NE(AI, nullptr);
        Seat = AI->GetAIPlayerState();
        // This is the host's copy of the joiner's state. The joiner holds a copy of its own,
        // reached through BwGetPlayerState(Joiner), which follows the host's with a delay.
        Person = BwGetPlayerState(Pair.JoinerControllerOnHost());
        Team = UBwAITeam::Get(AI);
        ASSERT_NE(Seat, nullptr);
        ASSERT_NE(Person, nullptr);
        ASSERT_NE(Team, nullptr);
    }

    ABwAIPlayer* AI = nullptr;
    ABwPlayerState* Seat = nullptr;
    ABwPlayerState* Person = nullptr;
    UBwAITeam* Team = nullptr;
};
} // namespace BwAIJoinerTestPrivate

using BwAIJoinerTestPrivate::AIJoinerTest;

TEST_F(AIJoinerTest, NeedGoldIsGivenGoldAndBuildHereIsBuiltNearTheSpot)
{
    using namespace BwAIJoinerTestPrivate;
    AI->NextThinkTime = NeverAgain;
    Seat->SetGold(245);
    // Read before the ask, so that the difference afterwards is the gift alone.
    const int64 Before = Person->Gold;
    const FLogCapture Log;
    Joiner->ServerQuickChat(NeedGold, FVector_NetQuantize(FirstSpot()), nullptr);
    ASSERT_TRUE(Pair.TickUntil([&] { return Person->Gold > Before; })) << "no gold came for \"Need gold\"";
    const int64 Given = Person->Gold - Before;
    // The size of the gift is left open, but it comes in steps of five and the seat must lose
    // exactly what the person gains: a gift of 60 would leave the seat 185 of its 245.
    EXPECT_EQ(Given % 5, 0) << Given;
    EXPECT_EQ(Seat->Gold, 245 - Given);
    // The gold changes on the host first, so the joiner's copy needs a wait of its own.
    ASSERT_TRUE(Pair.TickUntil([&] { return BwGetPlayerState(Joiner)->Gold == Person->Gold; }))
        << "the joiner's purse never showed the gift";

    // "Build here" wakes the seat at once, and it builds near the spot the joiner pinged.
    Seat->SetGold(5000);
    Joiner->ServerQuickChat(BuildHere, FVector_NetQuantize(FirstSpot()), nullptr);
    // Distance is measured on the ground, without height. A tower 300 and 400 units off along the
    // two axes is 500 away and counts; one 500 and 400 off is about 640 away and does not.
    const auto BuiltNear = [&]
    {
        for (const ABwTowerBase* const Tower : AI->GetOwnTowers())
        {
            if (FVector::Dist2D(Tower->GetActorLocation(), FirstSpot()) <= 600.0)
            {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(Pair.TickUntil(BuiltNear, 200)) << "nothing was built where the joiner asked";
    // The message holds the asked spot in figures, so this text has to change if FirstSpot() does.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "(Builder) will build where Joiner asked, near (3000, -1000)."), 1);
    EXPECT_TRUE(Pair.TickUntil([&] { return !JoinerTowers().empty(); })) << "the joiner never saw the tower";
}

TEST_F(AIJoinerTest, AJoinerVotesYesTakesItBackAndSaysNoToTheTeamsPlan)
{
    using namespace BwAIJoinerTestPrivate;
    AI->NextThinkTime = NeverAgain;
    Seat->SetGold(5000);
    // BuildTowerAt returns an empty text when the tower was built. The plan below needs a standing
    // tower of the seat's as its anchor.
    ASSERT_EQ(AI->BuildTowerAt(0, FirstSpot()), "");
    ASSERT_EQ(AI->GetOwnTowers().size(), 1u);
    // The plan is filled in by hand because the seat has been told not to think and would not come
    // up with one in time.
    Team->Project.LeadAI = AI;
    Team->Project.Anchor = AI->GetOwnTowers()[0];
    Team->Project.Person = Person;
    // The joiner is asked to build the part: a kind of the bar's.
    Team->Project.PartDefIndex = 0;
    Team->Project.Merged = "Firestorm";
    // The joiner's calls name the plan by this number, so the 7 here and in the three calls below
    // belong together.
    Team->Project.Id = 7;
    Team->Project.StartWave = HostState->WaveNumber;
    // Shows that the plan counts as alive before anyone answers; otherwise its end could not be
    // put down to the joiner's no.
    ASSERT_TRUE(Team->IsProjectAlive(Team->Project));

    const FLogCapture Log;
    Joiner->ServerAnswerPlan(7, true);
    ASSERT_TRUE(Pair.TickUntil([&] { return Team->Project.bPersonAgreed; })) << "the yes never reached the host";
    // The flag has to make the way back as well: the host sets it, and the joiner reads it from
    // its own copy of the game state.
    EXPECT_TRUE(Pair.TickUntil([&] { return JoinerState()->TeamProject.bPersonAgreed; }))
        << "the joiner's view never showed its yes";
    Joiner->ServerWithdrawPlan(7);
    ASSERT_TRUE(Pair.TickUntil([&] { return !Team->Project.bPersonAgreed; })) << "the yes was never taken back";
    EXPECT_TRUE(Team->IsProjectAlive(Team->Project)) << "taking a yes back leaves the plan running";
    // Sent while the plan is alive and the yes is withdrawn, so the no meets an open question and
    // not an agreed plan.
    Joiner->ServerAnswerPlan(7, false);
    ASSERT_TRUE(Pair.TickUntil([&] { return !Team->IsProjectAlive(Team->Project); })) << "the no never ended the plan";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joiner turns down the team's plan for a Firestorm."), 1);
}

TEST_F(AIJoinerTest, AJoinersMergeIntoTheSeatsTowerIsAnsweredOneAndAHalfToTwoSecondsLater)
{
    using namespace BwAIJoinerTestPrivate;
    AI->NextThinkTime = NeverAgain;
    Seat->SetGold(5000);
    Person->SetGold(5000);
    // The index is used below to look into Rules->Towers, so a negative result must stop the test
    // here.
    const int32 Beacon = BwFindBeaconIndex(*HostState->Rules, *HostState);
    ASSERT_GE(Beacon, 0);
    // Two Beacons with a beam between them, the seat's tower and the joiner's in it: a line of four spots near the
    // first spot where each kind may stand.
    const UBwPlacementSubsystem* const Placement = Pair.HostWorld()->GetSubsystem<UBwPlacementSubsystem>();
    const UBwGameRules* const Rules = HostState->Rules;
    const auto Fits = [&](const int32 Kind, const FVector& Spot)
    { return Placement->CheckPlacement(Rules, Rules->Towers[Kind]->Spec, Spot, nullptr).Result == EBwPlacement::Ok; };
    TOptional<FVector> Middle;
    FVector Along = FVector::ZeroVector;
    // Walks a 20 by 20 grid with 150 units between spots twice, first with the line along y, then
    // along x, and stops at the first fit. Step 0 lies 1500 units off on both axes; step 210 gives
    // column 10 and row 10, which is the first spot itself.
    for (int32 Step = 0; Step < 800 && !Middle; ++Step)
    {
        const FVector Spot = FirstSpot() + FVector(150.0 * (Step % 20 - 10), 150.0 * ((Step / 20) % 20 - 10), 0.0);
        const FVector Way = Step < 400 ? FVector(0.0, 500.0, 0.0) : FVector(500.0, 0.0, 0.0);
        // The Beacons stand 500 units either side of the middle, the two fighters 170 (0.34 of
        // 500), so the fighters lie on the beam 340 apart. All four spots are tried on a board
        // without the other three; the build checks below catch a spot blocked by an earlier one.
        if (Fits(Beacon, Spot - Way) && Fits(Beacon, Spot + Way) && Fits(0, Spot - Way * 0.34) &&
            Fits(1, Spot + Way * 0.34))
        {
            Middle = Spot;
            Along = Way;
        }
    }
    ASSERT_TRUE(Middle.has_value()) << "no line of four spots near the first one";
    ASSERT_EQ(AI->BuildTowerAt(Beacon, *Middle - Along), "");
    ASSERT_EQ(AI->BuildTowerAt(Beacon, *Middle + Along), "");
    ASSERT_EQ(AI->BuildTowerAt(0, *Middle - Along * 0.34), "");
    // Built through the joiner's controller on the host, so that the tower belongs to the person
    // and not to the seat.
    ASSERT_EQ(GameMode->TryBuildTower(Pair.JoinerControllerOnHost(), *Middle + Along * 0.34, 1, 1, -1), "");
    ABwTowerBase* Mine = nullptr;
    ABwTowerBase* Theirs = nullptr;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Pair.HostWorld()))
    {
        // The seat owns three towers by now, so the owner alone would also match its Beacons.
        Mine = Tower->GetOwningPlayer() == Seat && Tower->Spec.IsFighter() ? Tower : Mine;
        Theirs = Tower->GetOwningPlayer() == Person ? Tower : Theirs;
    }
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    // The merge call is made with the joiner's own copies of the towers, so both must exist there
    // first.
    ASSERT_TRUE(Pair.TickUntil(
        [&] { return Pair.FindOnJoiner<ABwTowerBase>(Mine) && Pair.FindOnJoiner<ABwTowerBase>(Theirs); }))
        << "the towers never reached the joiner";

    const FLogCapture Log;
    Joiner->ServerMergeTowers(Pair.FindOnJoiner<ABwTowerBase>(Mine), Pair.FindOnJoiner<ABwTowerBase>(Theirs));
    ASSERT_TRUE(Pair.TickUntil([&] { return !GameMode->GetMerges().GetPendingMerges().empty(); }))
        << "the merge never waited for the seat's approval";
    // The clock is read once the waiting merge has been noticed, which can be a little after the
    // ask arrived. Waited may therefore come out shorter than the seat's real delay, and the lower
    // bound below leaves room for that.
    const double Asked = Pair.HostWorld()->GetRealTimeSeconds();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "(Builder) judges Joiner's merge into "), 1);
    ASSERT_TRUE(Pair.TickUntil([&] { return GameMode->GetMerges().GetPendingMerges().empty(); }))
        << "the seat never answered";
    const double Waited = Pair.HostWorld()->GetRealTimeSeconds() - Asked;
    // Answered at the first frame after its due time: a frame of 1/30 s late at most.
    EXPECT_GE(Waited, 1.2);
    EXPECT_LE(Waited, 2.0 + 1.0 / 30.0);
}
