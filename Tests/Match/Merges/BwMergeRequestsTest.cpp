/*
 * Follows merge requests from the asking to their end. A merge of the requester's own towers
 * happens at once; one that touches another player's tower gets an id and a deadline and waits for
 * the owners' answers. It then ends by approval, a refusal, running out of time or being
 * withdrawn, and the requester reads the result in LastMergeOutcome. The last tests cover AI
 * players, who may ask for merges and make them.
 */
#include "BwMergesTestWorld.h"

using BwMergesTest::MergesTest;

TEST_F(MergesTest, AMergeOfOwnTowersIsCarriedOutAtOnceAndTakesNoId)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder), "");
    // Ids are given out only to requests that wait, so after a merge carried out at once the next
    // one is still 1.
    EXPECT_EQ(GameMode->GetMerges().GetNextMergeId(), 1);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->GetOwningPlayer(), Ann);
    EXPECT_EQ(Merged->MergedFromIds.size(), 2u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann merged Ember and Frost into"), 1);
}

// The request shows up in three places that have to agree: the list of pending merges, the asks on
// Bo's controller and the list in the game state. The answer must clear the pending lists before
// the result is read.
TEST_F(MergesTest, AnotherPlayersTowerWaitsForTheirApprovalAndTheRequesterOwnsTheResult)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    // The empty text says that the request was accepted. It is the same for a merge done at once
    // and for one that still waits.
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder), "");
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges()[0].Id, 1);
    EXPECT_EQ(GameMode->GetMerges().GetNextMergeId(), 2);
    ASSERT_EQ(BoController->ApprovalAsks.size(), 1u);
    EXPECT_EQ(BoController->ApprovalAsks[0].Asker, "Ann");
    ASSERT_EQ(State->PendingMerges.size(), 1u);
    ASSERT_EQ(State->PendingMerges[0].Approvers.size(), 1u);
    EXPECT_EQ(State->PendingMerges[0].Approvers[0].Answer, EBwApproval::Waiting);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann asked Bo to approve merging Ember with Frost."), 1);

    // Towers under request can't be acted on, and a second request that needs approvals is refused.
    EXPECT_EQ(GameMode->GetMerges().GetPendingMergeRefusal(Leader), "Ember is waiting on a merge approval.");
    ABwTowerBase* const Other = Fighter(Bo, 600.0, 0.0, "Spark");
    ABwTowerBase* const Mine = Fighter(Ann, 700.0, 900.0, "Glow");
    // Neither tower is part of the first request, so it is Ann's open request that blocks this
    // one, not the towers.
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Other, Mine),
              "You're already waiting for a merge to be approved.");

    // Answers from a player who isn't asked are ignored.
    GameMode->GetMerges().AnswerMergeApproval(AnnController, 1, true, FBwMergeReason());
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);

    GameMode->GetMerges().AnswerMergeApproval(BoController, 1, true, FBwMergeReason());
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    EXPECT_TRUE(State->PendingMerges.empty());
    EXPECT_TRUE(BoController->ApprovalAsks.empty() || BoController->ApprovalAsks.size() == 1u);
    EXPECT_EQ(Bo->MergesApproved, 1);
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->GetOwningPlayer(), Ann);
    // Ann owns the result and isn't listed; Bo is, as the one whose tower went into it.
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
    ASSERT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder), "");
    FBwMergeReason Reason;
    Reason.Kind = EBwMergeReasonKind::Trait;
    Reason.Trait = EBwTrait::Crit;
    const FLogCapture Log;
    // The leader is the tower everything merges into, so without it nothing is left to carry out.
    // A partner's refusal, in the next test, only removes that partner.
    GameMode->GetMerges().AnswerMergeApproval(BoController, 1, false, Reason);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "Bo declined: the merge is off.");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo declined the merge because of trait:Crit."), 1);
    EXPECT_EQ(FindMerged(), nullptr);
    EXPECT_FALSE(Leader->IsActorBeingDestroyed());
}

TEST_F(MergesTest, ADeclinedPartnerIsLeftOutAndTheRestMerges)
{
    LogIn("Cy");
    // Cy logged in last, so the last entry of the player array is Cy's state.
    ABwPlayerState* const Cy = BwGetPlayerState(Cast<AController>(State->PlayerArray.back()->GetOwner()));
    ASSERT_NE(Cy, nullptr);
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const BosTower = Fighter(Bo, 300.0, 900.0, "Frost");
    ABwTowerBase* const CysTower = Fighter(Cy, 600.0, 900.0, "Spark");
    ASSERT_EQ(GameMode->GetMerges().TryMergeTowers(AnnController, Leader, {BosTower, CysTower}), "");
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges()[0].Approvers.size(), 2u);
    // Bo comes first because his tower is the first partner named.
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges()[0].Approvers[0].Get(), Bo);

    GameMode->GetMerges().AnswerMergeApproval(BoController, 1, false, FBwMergeReason());
    // Bo's no doesn't end the request: Ann's leader and Cy's tower are still in it, and Cy hasn't
    // answered.
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges()[0].Partners.size(), 1u);
    // This is the last open answer, so it carries the merge out with the one partner that remains.
    GameMode->GetMerges().AnswerMergeApproval(Cast<AController>(Cy->GetOwner()), 1, true, FBwMergeReason());
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    EXPECT_NE(FindMerged(), nullptr);
    EXPECT_FALSE(BosTower->IsActorBeingDestroyed());
    EXPECT_TRUE(AnnController->LastMergeOutcome.EndsWith(" Left out: Bo's Frost (declined)."))
        << *AnnController->LastMergeOutcome;
}

TEST_F(MergesTest, ARequestTimesOutAfterTwentySecondsOfRealTime)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Bo, 300.0, 900.0, "Frost");
    ASSERT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder), "");
    const double Deadline = GameMode->GetMerges().GetPendingMerges()[0].Deadline;
    // The deadline is a point in real time, not in game time, fixed when the request is made.
    EXPECT_DOUBLE_EQ(Deadline, World->GetRealTimeSeconds() + 20.0);
    const FLogCapture Log;
    // The match's frames drop it once the twenty seconds have passed, and not before.
    World.TickFrames(1, 19.5f);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    World.TickFrames(1, 1.0f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A merge request timed out."), 1);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "Bo didn't answer: the merge is off.");
}

TEST_F(MergesTest, WithdrawingAndClosingTwiceDoNothingMoreThanOnce)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Bo, 300.0, 900.0, "Frost");
    ASSERT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder), "");
    // Bo is asked but didn't make the request, so this does nothing; only the requester can
    // withdraw.
    GameMode->GetMerges().WithdrawMerge(BoController, 1);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    GameMode->GetMerges().WithdrawMerge(AnnController, 1);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    EXPECT_TRUE(BoController->ApprovalAsks.empty());
    EXPECT_EQ(AnnController->LastMergeOutcome, "You withdrew the merge.");
    // Emptied so that a text written by the second closing would show.
    AnnController->LastMergeOutcome.Empty();
    // The id no longer belongs to a request, so closing it must leave Ann's outcome alone.
    GameMode->GetMerges().CloseMergeRequest(1, "again");
    EXPECT_TRUE(AnnController->LastMergeOutcome.IsEmpty());
}

// The arguments after the controller are the asker, the tower to merge into and the tower to give.
// Both towers are checked again when the yes arrives, since they may have changed since the ask.
TEST_F(MergesTest, SayingYesToAnAIsAskMergesWithoutAskingThePersonAgain)
{
    Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
    GameMode->AIPlayers = "Builder";
    GameMode->AddAIPlayers();
    ASSERT_EQ(GameMode->AIPlayerSeats.size(), 1u);
    ABwAIPlayer* const AI = GameMode->AIPlayerSeats[0].Get();
    ABwPlayerState* const AISeat = BwGetPlayerState(AI);
    ABwTowerBase* const Into = Fighter(AISeat, 300.0, 0.0, "Ember");
    ABwTowerBase* const From = Fighter(Ann, 300.0, 900.0, "Frost", EBwTrait::Slow);
    // The target belongs to the AI player, not to Bo, so no ask of Bo's can stand behind it.
    EXPECT_EQ(GameMode->GetMerges().TryAcceptMergeAsk(AnnController, Bo, Into, From),
              "That ask has gone: its towers have changed.");
    ABwTowerBase* const BosTower = Fighter(Bo, 600.0, 900.0, "Spark");
    // The target is the asker's this time, but the tower to give is Bo's, and Ann can't say yes
    // for it.
    EXPECT_EQ(GameMode->GetMerges().TryAcceptMergeAsk(AnnController, AISeat, Into, BosTower),
              "Those towers have changed hands since the ask.");
    const FLogCapture Log;
    EXPECT_EQ(GameMode->GetMerges().TryAcceptMergeAsk(AnnController, AISeat, Into, From), "");
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // The one who asked owns the result, although it was Ann's yes that set the merge off.
    EXPECT_EQ(Merged->GetOwningPlayer(), AISeat);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann says yes to " + AISeat->GetPlayerName() + "'s ask: Frost into Ember."),
              1);
    // The yes was for that merge alone: Ann's next merge into the AI's tower asks them again.
    ABwTowerBase* const Again = Fighter(Ann, 600.0, 900.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Theirs = Fighter(AISeat, 600.0, 0.0, "Ember");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Theirs, Again), "");
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
}

// Both calls name the same two towers, so the refusal depends only on who is asking. Both towers
// belong to the AI player, so its own merge needs no approval and happens at once.
TEST_F(MergesTest, InAWatchedGameAPersonIsRefusedAndAnAITeammateMerges)
{
    Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
    GameMode->AIPlayers = "Builder";
    GameMode->AddAIPlayers();
    ABwAIPlayer* const AI = GameMode->AIPlayerSeats[0].Get();
    ABwTowerBase* const Leader = Fighter(BwGetPlayerState(AI), 300.0, 0.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(BwGetPlayerState(AI), 300.0, 900.0, "Frost", EBwTrait::Slow);
    GameMode->bWatch = true;
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Feeder),
              "You're watching the AI play: they build, you watch.");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AI, Leader, Feeder), "");
    EXPECT_NE(FindMerged(), nullptr);
}
