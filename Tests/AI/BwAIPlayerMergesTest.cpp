/*
 * Plays out merges between an AI seat and a person on a small board: asking, being answered,
 * merging its own towers, praising, and replying to a ping. The seat starts an ask, the match's
 * merge handling holds it until Ann answers, and the answer comes back to the seat as a spoken
 * line, a memory or a pause before the next ask. Results are read from the log, the speech bubbles
 * and the seat's own fields. Team notes and counters are shared through UBwAITeam, and tests that
 * ask twice have to clear them between asks.
 */
#include "AI/BwAIPlayer.h"

#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwSpeech.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwMergeReason.h"
#include "WorldActors/BwTowerRegistry.h"

#include "BwAIPlayerTestWorld.h"

#include <algorithm>

namespace BwAIPlayerMergesTestPrivate
{
// The AI seat and a person, Ann, with two Beacons whose beam runs along the x axis from 0 to 1000, and lines
// that say which list they came from.
class PlayerMergesWorld : public BwAIPlayerTestWorld::AIPlayerWorld
{
protected:
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        GameMode->bWatch = false;
        AnnController = LogIn("Ann");
        Ann = BwGetPlayerState(AnnController);
        ASSERT_NE(Ann, nullptr);
        // The two Beacons have no owner. Towers placed on the x axis between them stand in their
        // beam, and one moved 2000 units off along y does not.
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
        // A reference into the seat's personality, so the lines set here take effect at once. Each
        // list gets one line, which leaves nothing to chance in the expected texts.
        FBwAILines& Lines = AI->Personality.Lines;
        Lines.AsksToMerge = {FText::FromString("ask {player}: {yours} into {mine}")};
        Lines.TheySayYes = {FText::FromString("yes from {player}")};
        Lines.TheySayNo = {FText::FromString("no from {player}")};
        Lines.TakesReason = {FText::FromString("fair, {reason}")};
        Lines.GoodMove = {FText::FromString("nice {merged}, {player}")};
        // Asks whatever the gain, and merges its own towers for any gain.
        AI->Personality.AskGain = -10.0f;
        // A gain is the merged worth over the parts' worth, minus one, so it cannot fall below -1
        // and a limit of -10 shuts nothing out.
        AI->Personality.AcceptGain = -10.0f;
        // A copy, so it has to be taken after the lines and limits are set or it would keep the
        // old ones.
        AI->WorkingPersonality = AI->Personality;
        // All needs are equal, so none of them favours one kind of tower.
        AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    }

    // Places a tower on the beam's axis. The trait decides what a merge yields, and the name is
    // what the expected texts show.
    ABwTowerBase* Fighter(ABwPlayerState* const Owner, const double X, const char* Name,
                          const EBwTrait Trait = EBwTrait::Splash)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, Name), Owner, FVector(X, 0.0, 0.0));
    }

    // The newest waiting merge, or -1 when none waits. Read it after the ask and before the
    // answer, which takes the merge off the list.
    int32 PendingMergeId() const { return State->PendingMerges.empty() ? -1 : State->PendingMerges.back().Id; }

    APlayerController* AnnController = nullptr;
    ABwPlayerState* Ann = nullptr;
};

// Builds a decline reason that names the stat the merge would lower.
FBwMergeReason StatReason(const char* Stat)
{
    FBwMergeReason Reason;
    Reason.Kind = EBwMergeReasonKind::Stat;
    Reason.Stat = FName(Stat);
    return Reason;
}
} // namespace BwAIPlayerMergesTestPrivate

using BwAIPlayerMergesTestPrivate::PlayerMergesWorld;

TEST_F(PlayerMergesWorld, AnAskThatAPersonApprovesIsMadeAndThanked)
{
    ABwTowerBase* const Mine = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Anns = Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    ASSERT_TRUE(AI->AskForMerge());
    // The leader is the tower that stays and the feeder the one that goes into it, so the seat
    // asks for Ann's tower and gives up none of its own.
    EXPECT_EQ(AI->AskLeader.Get(), Mine);
    EXPECT_EQ(AI->AskFeeder.Get(), Anns);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "(Builder) asks to merge its Ember with Ann's Frost"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: ask Ann: Frost into Ember"), 1);
    EXPECT_FALSE(AI->GetPendingAskText().IsEmpty()) << "no resume point while an ask waits";
    const double Now = UBwSimulationClock::GetSimTime(World.Get());
    // The next ask is held back 75 seconds of match time. The clock does not run between the ask
    // and this line, so the times can be compared exactly.
    EXPECT_DOUBLE_EQ(AI->NextAskTime, Now + 75.0);
    EXPECT_FALSE(AI->AskForMerge()) << "one ask at a time";

    // The answer is dealt with inside this call: the spoken line, the cleared ask and the merged
    // tower are all there when it returns, without a tick.
    GameMode->GetMerges().AnswerMergeApproval(AnnController, PendingMergeId(), true, FBwMergeReason());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: yes from Ann"), 1);
    EXPECT_FALSE(AI->AskLeader.IsValid());
    EXPECT_TRUE(AI->GetPendingAskText().IsEmpty());
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(World.Get());
    // Looks for the result by its generation, which is above zero for a merged tower, since the
    // seat's references to the two parts are gone.
    EXPECT_TRUE(std::any_of(Towers.begin(), Towers.end(),
                            [](const ABwTowerBase* Tower) { return Tower->Spec.Generation > 0; }));
    EXPECT_EQ(UBwAITeam::Get(World.Get())->MergeAsks, 1);
}

TEST_F(PlayerMergesWorld, ADeclineWithAReasonIsRememberedAndAnsweredWithTheReason)
{
    Fighter(Seat, 300.0, "Ember");
    Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    ASSERT_TRUE(AI->AskForMerge());
    // The key under which a pair is remembered: both ids padded to nine digits, leader first here,
    // so 12 and 34 give "000000012+000000034". It must be built before the answer, which clears
    // AskLeader.
    const FString Pair = FString::Printf("%09d+%09d", AI->AskLeader->SimId, AI->AskFeeder->SimId);
    const FLogCapture Log;
    GameMode->GetMerges().AnswerMergeApproval(AnnController, PendingMergeId(), false,
                                              BwAIPlayerMergesTestPrivate::StatReason("Damage"));
    // The reason is turned into words and put into the TakesReason line, which is said in place of
    // the plain no.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: fair, it would lower your damage"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI team: Ann turned a merge down for stat:Damage"), 1);
    const double Now = UBwSimulationClock::GetSimTime(World.Get());
    ASSERT_TRUE(AI->AskedPairs.contains(Pair));
    // This pair is left alone for 240 seconds, far longer than the 75 seconds that hold back asks
    // in general.
    EXPECT_DOUBLE_EQ(AI->AskedPairs.at(Pair), Now + 240.0);
    EXPECT_FALSE(AI->AskLeader.IsValid());
    EXPECT_FALSE(UBwAITeam::Get(World.Get())->GetMemoNote().IsEmpty());
}

TEST_F(PlayerMergesWorld, TheSeatMergesItsOwnTowersInABeamAndSaysWhy)
{
    // A Splash tower and two Burn towers (so neither Burn is the team's last of its kind): Splash and Burn together
    // are worth more than apart.
    Fighter(Seat, 300.0, "Ember");
    Fighter(Seat, 600.0, "Coal", EBwTrait::Burn);
    Fighter(Seat, 800.0, "Coal", EBwTrait::Burn);
    AI->Personality.bExplains = true;
    // Puts the seat's last line far into the past, so that the pause it keeps between lines cannot
    // swallow the one expected here.
    AI->LastLineTime = -1000.0;
    const FLogCapture Log;
    AI->MergeOwnTowers();
    // 106% more means the Firestorm is worth 2.06 times its parts together: 100 would become 206.
    // The figure comes from the towers' measured worth, so a change to those numbers changes this
    // text and the next.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Builder (Builder): merged Ember and Coal into Firestorm (106% more to "
                                            "anyone, 106% to it)."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: Merging my Ember and Coal into a Firestorm: one tower worth 106% "
                                            "more than the two apart, and merging costs nothing."),
              1);
    EXPECT_EQ(UBwAITeam::Get(World.Get())->MergesMade, 1);
}

TEST_F(PlayerMergesWorld, PraiseNeedsAThirtyPercentGainAndNeverForItsOwnMerges)
{
    // An ordinary tower can stand for the merged one, because PraiseMerge is handed the worth of
    // the parts as a number. No merge has to take place.
    ABwTowerBase* const Merged = Fighter(Ann, 300.0, "Ember");
    const double Worth = BwMeasureTotal(UBwAITeam::Get(World.Get())->GetTowerMeasures(*Merged));
    ASSERT_GT(Worth, 0.0);
    struct FCase
    {
        ABwPlayerState* Merger;
        double PartsWorth;
        bool bPraised;
    };
    // The gain is the tower's worth over the parts' worth, minus one: half gives 100%, 1.31 gives
    // 31% and is praised, 1.29 gives 29% and is not. Parts worth nothing give no gain to measure
    // and no praise.
    const FCase Cases[] = {
        {nullptr, Worth / 2.0, true},
        {nullptr, Worth / 1.31, true},
        {nullptr, Worth / 1.29, false},
        {nullptr, 0.0, false},
    };
    for (const FCase& Case : Cases)
    {
        AI->LastLineTime = -1000.0;
        // A new capture for each case, so that a line said in an earlier case is not counted
        // again.
        const FLogCapture Log;
        // A case without a merger stands for Ann, who is not known to the table as a fixed value.
        AI->PraiseMerge(Case.Merger ? Case.Merger : Ann, Merged, Case.PartsWorth);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: nice Ember, Ann"), Case.bPraised ? 1 : 0)
            << Case.PartsWorth << " of " << Worth;
    }
    AI->LastLineTime = -1000.0;
    const FLogCapture Log;
    // The gain is 100%, which was praised when Ann merged, so the silence comes from the merger
    // being the seat itself.
    AI->PraiseMerge(Seat, Merged, Worth / 2.0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says:"), 0) << "its own merge";
}

// A person's merge carried out by the match is weighed against what went into it, both parts: the Firestorm adds more
// than 30 % to its parts' worth and is praised, the Mega Mortar adds less and is not.
TEST_F(PlayerMergesWorld, APersonsMergeIsPraisedByWhatItAddsToItsParts)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    struct FCase
    {
        const char* Name;
        EBwTrait FeederTrait;
        bool bPraised;
    };
    // Splash with Splash makes the Mega Mortar and Splash with Burn the Firestorm; the leader is a
    // Splash tower in both.
    const FCase Cases[] = {{"Ember", EBwTrait::Splash, false}, {"Cinder", EBwTrait::Burn, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ABwTowerBase* const Leader = Fighter(Ann, 300.0, Case.Name);
        ABwTowerBase* const Feeder = Fighter(Ann, 600.0, "Coal", Case.FeederTrait);
        // Measured before the merge, which uses up both towers; their pointers must not be read
        // afterwards.
        const double Parts =
            BwMeasureTotal(Team->GetTowerMeasures(*Leader)) + BwMeasureTotal(Team->GetTowerMeasures(*Feeder));
        ASSERT_GT(Parts, 0.0);
        AI->LastLineTime = -1000.0;
        const FLogCapture Log;
        ABwTowerBase* Merged = nullptr;
        // An empty text means that the merge was made, and the new tower comes back through the
        // last argument.
        ASSERT_EQ(GameMode->GetMerges().ExecuteMerge(AnnController, Leader, {Feeder}, &Merged), "");
        ASSERT_TRUE(IsValid(Merged) && Merged->HasSpec());
        const double Gain = BwMeasureTotal(Team->GetTowerMeasures(*Merged)) / Parts - 1.0;
        // Checks the table's own assumption first. If the towers' numbers change and a merge
        // crosses the 30% line, this fails together with the praise and shows the gain that caused
        // it.
        EXPECT_EQ(Gain >= 0.3, Case.bPraised) << "gain " << Gain;
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: nice"), Case.bPraised ? 1 : 0) << "gain " << Gain;
        // Clears the beam, because the next case places its towers at the same two spots.
        GameMode->TrySellTower(AnnController, Merged);
    }
}

TEST_F(PlayerMergesWorld, AMergeThisPingIsAnsweredByTheTowersAIOrAnOfferOrALineThatNothingFits)
{
    FBwAILines& Lines = AI->Personality.Lines;
    Lines.PingMergeNone = {FText::FromString("nothing for {tower}, {player}")};
    Lines.PingMergeBeam = {FText::FromString("{tower} needs a beam, {player}")};
    Lines.Offer = {FText::FromString("offer {mine} for {yours}")};
    ABwTowerBase* const Mine = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Anns = Fighter(Ann, 600.0, "Coal", EBwTrait::Burn);
    ABwTowerBase* const Outside = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Flint"),
                                             Ann, FVector(500.0, 2000.0, 0.0));
    // A second Coal, so Ann's is not the last of its kind.
    Fighter(Ann, 800.0, "Coal", EBwTrait::Burn);
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    struct FCase
    {
        const char* What;
        ABwTowerBase* Pinged;
        // Points at one of the seat's own lists, so those lists must be filled in place and not
        // replaced by others while the cases run.
        const TArray<FText>* Said;
        const char* Line;
    };
    const FCase Cases[] = {
        {"the AI's own tower", Mine, &Lines.AsksToMerge, "ask Ann: Coal into Ember"},
        {"Ann's tower, which the AI's would join", Anns, &Lines.Offer, "offer Ember for Coal"},
        {"a tower outside every beam", Outside, &Lines.PingMergeBeam, "Flint needs a beam, Ann"},
    };
    for (const FCase& Case : Cases)
    {
        // Both are cleared before each ping: the team then has no earlier answer to hold against
        // this one, and the new answer is sure to be at place 0.
        Team->LastPhraseAnswer.clear();
        AI->PendingAnswers.clear();
        // Number 2 is the phrase that asks to merge the pinged tower.
        Team->HandleQuickChat(Ann, 2, Case.Pinged->GetActorLocation(), Case.Pinged);
        ASSERT_EQ(AI->PendingAnswers.size(), 1u) << Case.What;
        // The answer is still waiting to be spoken. Its blanks are filled into the list's single
        // line here, which checks the names without waiting for the time it is due.
        EXPECT_EQ(AI->PickLine(*Case.Said, AI->PendingAnswers[0].Blanks), Case.Line) << Case.What;
    }
    // An income tower of the AI is kept for the long game.
    ABwTowerBase* const Income = Fighter(Seat, 400.0, "Mint", EBwTrait::Income);
    Team->LastPhraseAnswer.clear();
    AI->PendingAnswers.clear();
    Team->HandleQuickChat(Ann, 2, Income->GetActorLocation(), Income);
    ASSERT_EQ(AI->PendingAnswers.size(), 1u);
    EXPECT_EQ(AI->PickLine(Lines.PingMergeNone, AI->PendingAnswers[0].Blanks), "nothing for Mint, Ann");
}

TEST_F(PlayerMergesWorld, OffersAndPingAnswersToAPersonCarryTheirMergeAsk)
{
    FBwAILines& Lines = AI->Personality.Lines;
    Lines.PingMergeBeam = {FText::FromString("{tower} needs a beam, {player}")};
    Lines.Offer = {FText::FromString("offer {mine} for {yours}")};
    ABwTowerBase* const Mine = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Anns = Fighter(Ann, 600.0, "Coal", EBwTrait::Burn);
    ABwTowerBase* const Outside = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Flint"),
                                             Ann, FVector(500.0, 2000.0, 0.0));
    Fighter(Ann, 800.0, "Coal", EBwTrait::Burn);
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    struct FCase
    {
        const char* What;
        ABwTowerBase* Pinged;
        uint8 Ask;
        ABwTowerBase* Into;
        ABwTowerBase* From;
    };
    // Into is the tower that stays and From the one that goes into it. Pinging the seat's tower
    // draws Ann's into it; pinging Ann's turns the roles round. A tower that has no partner
    // carries no ask and no towers.
    const FCase Cases[] = {
        {"the AI names Ann's tower to merge into its own", Mine, BwAskMerge, Mine, Anns},
        {"the AI offers its tower for Ann's", Anns, BwAskMerge, Anns, Mine},
        {"a tower outside every beam gets a plain line", Outside, 0, nullptr, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        Team->LastPhraseAnswer.clear();
        AI->PendingAnswers.clear();
        Team->HandleQuickChat(Ann, 2, Case.Pinged->GetActorLocation(), Case.Pinged);
        ASSERT_EQ(AI->PendingAnswers.size(), 1u) << Case.What;
        // A time far beyond when it is due releases the answer at once. Answers run on one of two
        // clocks, so the call must name the one this answer uses or it would stay waiting.
        AI->ReleaseDueAnswers(1.0e9, AI->PendingAnswers[0].bOnMatchClock);
        ASSERT_FALSE(State->SpeechBubbles.empty()) << Case.What;
        const FBwSpeechBubble& Said = State->SpeechBubbles.back();
        EXPECT_EQ(Said.Speaker, Seat) << Case.What;
        EXPECT_EQ(Said.Ask, Case.Ask) << Case.What;
        EXPECT_EQ(Said.AskedOf.Get(), Case.Ask ? Ann : nullptr) << Case.What;
        EXPECT_EQ(Said.Into.Get(), Case.Into) << Case.What;
        EXPECT_EQ(Said.From.Get(), Case.From) << Case.What;
        // The ask is lent to the seat for this one line. Left in place, it would be attached to
        // whatever the seat says next.
        EXPECT_EQ(AI->AskContext.Ask, 0) << "the seat's own ask is back after the line";
    }
}

TEST_F(PlayerMergesWorld, ARememberedNoIsAskedAgainWithItsOwnLineAndAYesForgetsIt)
{
    AI->bHasMemory = true;
    AI->Personality.Lines.AsksAgain = {FText::FromString("again, {player}: {yours} into {mine}?")};
    Fighter(Seat, 300.0, "Ember");
    Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    ASSERT_TRUE(AI->AskForMerge());
    // Memory goes by the towers' names, leader first, and not by their ids as AskedPairs does, so
    // it also fits another pair of the same two kinds.
    EXPECT_EQ(AI->MergeInQuestion, FString("Ember+Frost"));
    const FLogCapture Log;
    GameMode->GetMerges().AnswerMergeApproval(AnnController, PendingMergeId(), false, FBwMergeReason());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "remembers a no: Ember+Frost."), 1);
    EXPECT_EQ(AI->Memory.Refused, TArray<FString>{"Ember+Frost"});
    // Once answered, the question is closed, so a later answer cannot be filed under this merge by
    // mistake.
    EXPECT_TRUE(AI->MergeInQuestion.IsEmpty());

    // The pause between asks and the notes about this pair, its towers and the team's last asks
    // would each hold back a second ask. They are cleared in place of letting the time pass; the
    // remembered refusal stays, and it is what selects the AsksAgain line.
    AI->NextAskTime = 0.0;
    AI->AskedPairs.clear();
    AI->AskedTowers.clear();
    UBwAITeam::Get(World.Get())->LastAskedAt.clear();
    ASSERT_TRUE(AI->AskForMerge());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "says: again, Ann: Frost into Ember?"), 1);
    // The id is read afresh, because the second ask is a new pending merge and the first has
    // already been answered.
    GameMode->GetMerges().AnswerMergeApproval(AnnController, PendingMergeId(), true, FBwMergeReason());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "remembers a yes: Ember+Frost."), 1);
    EXPECT_TRUE(AI->Memory.Refused.empty());
}
