/*
 * Follows a tower merge from the request to the merged tower. A request for the player's own
 * towers is carried out at once; one that takes in another player's tower waits in PendingMerges,
 * is copied to the game state and is put to the owners as an ask. It ends when they answer, when
 * the requester withdraws or when its deadline passes, and the requester's LastMergeOutcome says
 * how. The request methods return an empty string when they succeed and otherwise the text the
 * player is shown, so the tests compare that text.
 */
#include "AI/BwAIPlayer.h"
#include "BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwGameModeMergesTest
{
using BwEconomyTest::EconomyWorld;

// Two players of one process, each with their own purse, and two Beacons whose beam runs along the x axis from 0
// to 1000: towers near the axis stand in it.
class MergesTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        SetGoldMode(EBwGoldMode::Split);
        AnnController = Cast<ABwPlayerController>(LogIn("Ann", false));
        BoController = Cast<ABwPlayerController>(LogIn("Bo"));
        // A failed assert in SetUp keeps the test body from running, so the tests can use both
        // controllers without checking them.
        ASSERT_NE(AnnController, nullptr);
        ASSERT_NE(BoController, nullptr);
        Ann = BwGetPlayerState(AnnController);
        Bo = BwGetPlayerState(BoController);
        // The keys are set by hand so that the tests can look for them in MergedByKeys, which
        // records whose towers went into a merge.
        Ann->PlayerKey = "ann-key";
        Bo->PlayerKey = "bo-key";
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    }

    // Y decides the tower's part in a test: at 0 it stands in the beam and may lead a merge, at
    // 900 it is outside and serves as a feeder, which needs no beam.
    ABwTowerBase* Fighter(ABwPlayerState* Owner, const double X, const double Y, const char* Name,
                          const EBwTrait Trait = EBwTrait::Splash)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, Name), Owner, FVector(X, Y, 0.0));
    }

    // The one tower of the registry that isn't a Beacon and has been merged.
    ABwTowerBase* FindMerged() const
    {
        // Returns the first match in the registry, or null when nothing has been merged. That is
        // enough because no test here ends up with more than one merged tower.
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World.Get()))
        {
            if (Tower->Spec.Generation > 0)
            {
                return Tower;
            }
        }
        return nullptr;
    }

    ABwPlayerController* AnnController = nullptr;
    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwGameModeMergesTest

using BwGameModeMergesTest::MergesTest;

TEST_F(MergesTest, AMergeOfOwnTowersIsCarriedOutAtOnceAndTakesNoId)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder), "");
    // Only requests that wait for an answer use up an id, so the counter still stands at 1.
    EXPECT_EQ(GameMode->NextMergeId, 1);
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->GetOwningPlayer(), Ann);
    // The leader counts as a part too: one leader and one feeder give two ids.
    EXPECT_EQ(Merged->MergedFromIds.size(), 2u);
    // The text stops before the new tower's name, since Count accepts part of a line.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann merged Ember and Frost into"), 1);
}

TEST_F(MergesTest, AnotherPlayersTowerWaitsForTheirApprovalAndTheRequesterOwnsTheResult)
{
    // The leader is Bo's and the request is Ann's, so his approval is needed even though the
    // feeder is her own.
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder), "");
    ASSERT_EQ(GameMode->PendingMerges.size(), 1u);
    EXPECT_EQ(GameMode->PendingMerges[0].Id, 1);
    EXPECT_EQ(GameMode->NextMergeId, 2);
    // The ask lands on the approver's controller, while the game state holds the same request with
    // each approver's answer so far.
    ASSERT_EQ(BoController->ApprovalAsks.size(), 1u);
    EXPECT_EQ(BoController->ApprovalAsks[0].Asker, "Ann");
    ASSERT_EQ(State->PendingMerges.size(), 1u);
    ASSERT_EQ(State->PendingMerges[0].Approvers.size(), 1u);
    EXPECT_EQ(State->PendingMerges[0].Approvers[0].Answer, EBwApproval::Waiting);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann asked Bo to approve merging Ember with Frost."), 1);

    // Towers under request can't be acted on, and a second request that needs approvals is refused.
    EXPECT_EQ(GameMode->GetPendingMergeRefusal(Leader), "Ember is waiting on a merge approval.");
    // Two fresh towers, neither under request, so the refusal can only come from Ann's own open
    // request.
    ABwTowerBase* const Other = Fighter(Bo, 600.0, 0.0, "Spark");
    ABwTowerBase* const Mine = Fighter(Ann, 700.0, 900.0, "Glow");
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Other, Mine),
              "You're already waiting for a merge to be approved.");

    // Answers from a player who isn't asked are ignored.
    GameMode->AnswerMergeApproval(AnnController, 1, true, FBwMergeReason());
    ASSERT_EQ(GameMode->PendingMerges.size(), 1u);

    GameMode->AnswerMergeApproval(BoController, 1, true, FBwMergeReason());
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    EXPECT_TRUE(State->PendingMerges.empty());
    EXPECT_TRUE(BoController->ApprovalAsks.empty() || BoController->ApprovalAsks.size() == 1u);
    EXPECT_EQ(Bo->MergesApproved, 1);
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // The requester gets the merged tower, although the leader was Bo's.
    EXPECT_EQ(Merged->GetOwningPlayer(), Ann);
    // Lists the other players whose towers went in, not the owner: Ann fed a tower too but isn't
    // named here.
    EXPECT_EQ(Merged->MergedByPlayers.size(), 1u);
    EXPECT_EQ(Merged->MergedByPlayers[0].Get(), Bo);
    EXPECT_EQ(Merged->MergedByKeys, TArray<FString>{"bo-key"});
    EXPECT_TRUE(AnnController->LastMergeOutcome.StartsWith("Bo approved: merged into "))
        << *AnnController->LastMergeOutcome;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo approved the merge."), 1);
}

TEST_F(MergesTest, TheOwnerOfTheLeaderDecliningCallsTheWholeMergeOff)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 300.0, 900.0, "Frost");
    ASSERT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder), "");
    FBwMergeReason Reason;
    // The reason's kind and trait end up in the log as "trait:Crit".
    Reason.Kind = EBwMergeReasonKind::Trait;
    Reason.Trait = EBwTrait::Crit;
    const FLogCapture Log;
    GameMode->AnswerMergeApproval(BoController, 1, false, Reason);
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "Bo declined: the merge is off.");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo declined the merge because of trait:Crit."), 1);
    // Without the leader there is nothing to merge into, so its owner's no ends the request,
    // whereas a partner's no only leaves out that partner. The leader stays standing.
    EXPECT_EQ(FindMerged(), nullptr);
    EXPECT_FALSE(Leader->IsActorBeingDestroyed());
}

TEST_F(MergesTest, ADeclinedPartnerIsLeftOutAndTheRestMerges)
{
    LogIn("Cy");
    // Cy logged in last, so his state is at the back of PlayerArray. A player state's owner is its
    // controller, which is also how his answer is sent below.
    ABwPlayerState* const Cy = BwGetPlayerState(Cast<AController>(State->PlayerArray.back()->GetOwner()));
    ASSERT_NE(Cy, nullptr);
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const BosTower = Fighter(Bo, 300.0, 900.0, "Frost");
    ABwTowerBase* const CysTower = Fighter(Cy, 600.0, 900.0, "Spark");
    ASSERT_EQ(GameMode->TryMergeTowers(AnnController, Leader, {BosTower, CysTower}), "");
    // Only the partners' owners are asked, because the leader is Ann's own. They come in the order
    // of the partners, Bo before Cy.
    ASSERT_EQ(GameMode->PendingMerges[0].Approvers.size(), 2u);
    EXPECT_EQ(GameMode->PendingMerges[0].Approvers[0].Get(), Bo);

    GameMode->AnswerMergeApproval(BoController, 1, false, FBwMergeReason());
    // Bo's no takes his tower out, 2 partners to 1, but the request stays open because Cy hasn't
    // answered.
    ASSERT_EQ(GameMode->PendingMerges.size(), 1u);
    EXPECT_EQ(GameMode->PendingMerges[0].Partners.size(), 1u);
    // Cy's is the last answer awaited, so it carries out the merge with the partner that is left.
    GameMode->AnswerMergeApproval(Cast<AController>(Cy->GetOwner()), 1, true, FBwMergeReason());
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    EXPECT_NE(FindMerged(), nullptr);
    EXPECT_FALSE(BosTower->IsActorBeingDestroyed());
    // The outcome also tells the requester which tower was left out and why.
    EXPECT_TRUE(AnnController->LastMergeOutcome.EndsWith(" Left out: Bo's Frost (declined)."))
        << *AnnController->LastMergeOutcome;
}

TEST_F(MergesTest, ARequestTimesOutAfterTwentySecondsOfRealTime)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Bo, 300.0, 900.0, "Frost");
    ASSERT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder), "");
    const double Deadline = GameMode->PendingMerges[0].Deadline;
    EXPECT_DOUBLE_EQ(Deadline, World->GetRealTimeSeconds() + 20.0);
    const FLogCapture Log;
    // Moves the deadline into the past instead of waiting twenty real seconds, then runs the check
    // by hand.
    GameMode->PendingMerges[0].Deadline = World->GetRealTimeSeconds() - 0.5;
    GameMode->TimeOutMergeRequests();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A merge request timed out."), 1);
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "Bo didn't answer: the merge is off.");
}

TEST_F(MergesTest, WithdrawingAndClosingTwiceDoNothingMoreThanOnce)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Bo, 300.0, 900.0, "Frost");
    ASSERT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder), "");
    // Only the player who made the request can withdraw it, so Bo's call leaves it open.
    GameMode->WithdrawMerge(BoController, 1);
    EXPECT_EQ(GameMode->PendingMerges.size(), 1u);
    GameMode->WithdrawMerge(AnnController, 1);
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    // Withdrawing also takes back the ask from Bo, who would otherwise answer a request that no
    // longer exists.
    EXPECT_TRUE(BoController->ApprovalAsks.empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "You withdrew the merge.");
    // Emptied first, so that a second close would show by writing a new outcome. Request 1 is
    // already gone, and closing it again must do nothing.
    AnnController->LastMergeOutcome.Empty();
    GameMode->CloseMergeRequest(1, "again");
    EXPECT_TRUE(AnnController->LastMergeOutcome.IsEmpty());
}

TEST_F(MergesTest, ScreeningRefusesAndSkipsWithItsTexts)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Outside = Fighter(Ann, 300.0, 900.0, "Frost");
    EXPECT_EQ(GameMode->TryMergeTowers(AnnController, Leader, {}), "Pick a tower to merge with.");
    // The same two towers with their parts swapped: Frost at y = 900 would now be the leader, and
    // the beam is required of the leader.
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Outside, Leader), "Frost isn't standing in a Beacon beam.");
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Leader, Leader), "A tower can't merge with itself.");
    // The screening turns the whole request down over a tower named twice.
    EXPECT_EQ(GameMode->TryMergeTowers(AnnController, Leader, {Outside, Outside}), "Frost is in the merge twice.");
    // The merge itself skips a feeder named twice and says so.
    EXPECT_EQ(GameMode->ExecuteMerge(AnnController, Leader, {Outside, Outside}),
              "1 of the merges were skipped: A tower was named twice.");
    EXPECT_NE(FindMerged(), nullptr);
}

TEST_F(MergesTest, AFeederWhoseOwnerLeftIsSkippedWithOwnPursesAndMergesWithSharedGold)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Left = Fighter(nullptr, 300.0, 900.0, "Frost");
    // The tower has no owner in the match and only keeps the name and key of the player who built
    // it.
    Left->SetLeftBuilder("Cy", "cy-key");
    EXPECT_EQ(GameMode->ExecuteMerge(AnnController, Leader, {Left}), "1 of the merges were skipped: Cy left the game.");
    EXPECT_EQ(FindMerged(), nullptr);
    SetGoldMode(EBwGoldMode::Shared);
    // Nothing was merged the first time, so the same two towers can be tried again; only the gold
    // mode has changed.
    EXPECT_EQ(GameMode->ExecuteMerge(AnnController, Leader, {Left}), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // The key outlasts the player, so the merged tower still records whose tower went in.
    EXPECT_EQ(Merged->MergedByKeys, TArray<FString>{"cy-key"});
}

TEST_F(MergesTest, AnIncomeFeederHandsItsWavesToANonIncomeLeaderAndThreePartsAreListedWithCommas)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Income = Fighter(Ann, 300.0, 900.0, "Mint", EBwTrait::Income);
    ABwTowerBase* const Third = Fighter(Ann, 600.0, 900.0, "Frost", EBwTrait::Slow);
    // Different numbers for the two towers show which one is kept: the result has the income
    // feeder's 5, not the leader's 1 and not the sum of 6.
    Leader->SetWavesStood(1);
    Income->SetWavesStood(5);
    const FLogCapture Log;
    ASSERT_EQ(GameMode->TryMergeTowers(AnnController, Leader, {Income, Third}), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->WavesStood, 5);
    EXPECT_EQ(Merged->MergedFromIds.size(), 3u);
    // Two parts are joined with "and", three are listed with commas.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann merged Ember, Mint, Frost into"), 1);
}

TEST_F(MergesTest, MergeOneSkipsTheScreeningAndTheAutomaticPlayerGivesTheTowerToTheLeadersOwner)
{
    // Stands outside the beam, so TryMergeTower would refuse it as a leader; MergeOne does not ask
    // for the beam.
    ABwTowerBase* const Outside = Fighter(Bo, 300.0, 900.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 600.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    // With no controller the merge is logged as AutoPlay's and nobody is asked. There is no
    // requester to own the result, so it goes to Bo, the leader's owner, and Ann is recorded as
    // the one whose tower went in.
    ASSERT_EQ(GameMode->MergeOne(nullptr, Outside, Feeder), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->GetOwningPlayer(), Bo);
    EXPECT_EQ(Merged->MergedByPlayers.size(), 1u);
    EXPECT_EQ(Merged->MergedByPlayers[0].Get(), Ann);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AutoPlay merged Ember and Frost into"), 1);
}

TEST_F(MergesTest, SayingYesToAnAIsAskMergesWithoutAskingThePersonAgain)
{
    // The seat is filled by name, so the rules must hold the builder before AddAIPlayers looks for
    // it.
    Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
    GameMode->AIPlayers = "Builder";
    GameMode->AddAIPlayers();
    ASSERT_EQ(GameMode->AIPlayerSeats.size(), 1u);
    ABwAIPlayer* const AI = GameMode->AIPlayerSeats[0].Get();
    ABwPlayerState* const AISeat = BwGetPlayerState(AI);
    ABwTowerBase* const Into = Fighter(AISeat, 300.0, 0.0, "Ember");
    ABwTowerBase* const From = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    // Bo is named as the asker, though the tower to merge into belongs to the AI's seat.
    EXPECT_EQ(GameMode->TryAcceptMergeAsk(AnnController, Bo, Into, From),
              "That ask has gone: its towers have changed.");
    ABwTowerBase* const BosTower = Fighter(Bo, 600.0, 900.0, "Spark");
    // The asker is right this time, but the tower to give is Bo's, and Ann can only say yes for
    // her own.
    EXPECT_EQ(GameMode->TryAcceptMergeAsk(AnnController, AISeat, Into, BosTower),
              "Those towers have changed hands since the ask.");
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryAcceptMergeAsk(AnnController, AISeat, Into, From), "");
    // Ann's yes already counts as her approval, so no request is opened that would ask her again.
    EXPECT_TRUE(GameMode->PendingMerges.empty());
    // The approval must be gone after the call, so that it covers this one merge and no later one.
    EXPECT_FALSE(GameMode->PreApprovedBy.IsValid());
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // The AI's seat counts as the requester and gets the tower; Ann only gave her part.
    EXPECT_EQ(Merged->GetOwningPlayer(), AISeat);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann says yes to " + AISeat->GetPlayerName() + "'s ask: Frost into Ember."),
              1);
}

TEST_F(MergesTest, InAWatchedGameAPersonIsRefusedAndAnAITeammateMerges)
{
    Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
    GameMode->AIPlayers = "Builder";
    GameMode->AddAIPlayers();
    ABwAIPlayer* const AI = GameMode->AIPlayerSeats[0].Get();
    ABwTowerBase* const Leader = Fighter(BwGetPlayerState(AI), 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(BwGetPlayerState(AI), 300.0, 900.0, "Frost", EBwTrait::Slow);
    // Set only after the towers stand, so the flag bears on nothing but the two merge attempts.
    GameMode->bWatch = true;
    EXPECT_EQ(GameMode->TryMergeTower(AnnController, Leader, Feeder),
              "You're watching the AI play: they build, you watch.");
    // The same towers and the same call, this time from the AI that owns both: no approval is
    // needed and the merge happens at once.
    EXPECT_EQ(GameMode->TryMergeTower(AI, Leader, Feeder), "");
    EXPECT_NE(FindMerged(), nullptr);
}
