/*
 * Follows the AI team's shared projects, in which a lead seat's anchor tower is to be merged with
 * a part from a person or another AI seat. The tests cover the whole course: choosing a project,
 * announcing it, taking the person's answer, watching the part being built, and ending it as
 * merged, refused, too old or without its towers. One world sets up a running project with Ann;
 * the other has two AI seats and lets ChooseProject find one. Both write the team's fields
 * directly, and many checks compare three places that must agree: the team's project, the view in
 * the game state and the answers queued at the seat.
 */
#include "AI/BwAITeam.h"

#include "AI/BwAIHooksSetup.h"
#include "AI/BwAIOption.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwSpeech.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwFusionTable.h"

#include "BwAIPlayerTestWorld.h"

namespace BwAITeamProjectsTestPrivate
{
// The AI seat leads a project with a person, Ann, who is asked for her tower; Bo is another person.
class TeamProjectsWorld : public BwAIPlayerTestWorld::AIPlayerWorld
{
protected:
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        BwInstallAIHooks();
        GameMode->bWatch = false;
        State->bWatching = false;
        AnnController = Cast<ABwPlayerController>(LogIn("Ann"));
        BoController = Cast<ABwPlayerController>(LogIn("Bo"));
        ASSERT_NE(AnnController, nullptr);
        ASSERT_NE(BoController, nullptr);
        Ann = BwGetPlayerState(AnnController);
        Team = UBwAITeam::Get(World.Get());
        ASSERT_NE(Team, nullptr);
        // Each list gets a single line, so PickLine has one possible result and the tests can
        // compare the full text with its blanks filled in.
        AI->Personality.Lines.PlanAgreed = {FText::FromString("thanks {player}, {merged} it is")};
        AI->Personality.Lines.TheySayNo = {FText::FromString("another time, {player}")};
        // Anchor and part belong to different players, and a project stays alive only while both
        // owners keep their towers.
        Anchor = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"), Seat,
                            FVector(300.0, 0.0, 0.0));
        Part = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}, "Coal"), Ann,
                          FVector(600.0, 0.0, 0.0));
        Team->Project.LeadAI = AI;
        Team->Project.Anchor = Anchor;
        Team->Project.Person = Ann;
        Team->Project.Part = Part;
        Team->Project.Merged = "Firestorm";
        // Answers name the plan they are meant for. With 7 as the running plan, 6 stands for an
        // older ask that is still on someone's screen.
        Team->Project.Id = 7;
        // The plan's age is counted from this wave, so it starts at zero.
        Team->Project.StartWave = State->WaveNumber;
    }

    ABwPlayerController* AnnController = nullptr;
    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    UBwAITeam* Team = nullptr;
    ABwTowerBase* Anchor = nullptr;
    ABwTowerBase* Part = nullptr;
};
} // namespace BwAITeamProjectsTestPrivate

using BwAITeamProjectsTestPrivate::TeamProjectsWorld;

TEST_F(TeamProjectsWorld, OnlyTheAskedPersonsFirstYesToTheRunningPlanCountsAndCanBeTakenBack)
{
    struct FStep
    {
        const char* What;
        // Null stands for Ann, the person the plan asks.
        ABwPlayerController* Voter;
        int32 PlanId;
        int32 Vote; // 1 yes, 0 no, -1 take a yes back
        bool bAgreedAfter;
        // Counts the lines queued since the test began. Taking a yes back neither adds a line nor
        // removes the earlier one, so the count stays at 1 there and reaches 2 with the next yes.
        size_t LinesQueued;
    };
    // The steps share one running project, so their order matters: the second yes is only a repeat
    // because the step before it already agreed, and the last one counts again only because the
    // yes was taken back.
    const FStep Steps[] = {
        {"an old ask on screen", nullptr, 6, 1, false, 0},
        {"someone who wasn't asked", BoController, 7, 1, false, 0},
        {"a withdrawal without a yes", nullptr, 7, -1, false, 0},
        {"yes", nullptr, 7, 1, true, 1},
        {"yes again", nullptr, 7, 1, true, 1},
        {"taken back", nullptr, 7, -1, false, 1},
        {"yes once more", nullptr, 7, 1, true, 2},
    };
    for (const FStep& Step : Steps)
    {
        ABwPlayerController* const Voter = Step.Voter ? Step.Voter : AnnController;
        if (Step.Vote == -1)
        {
            Voter->ServerWithdrawPlan(Step.PlanId);
        }
        else
        {
            Voter->ServerAnswerPlan(Step.PlanId, Step.Vote == 1);
        }
        EXPECT_EQ(Team->Project.bPersonAgreed, Step.bAgreedAfter) << Step.What;
        EXPECT_EQ(AI->PendingAnswers.size(), Step.LinesQueued) << Step.What;
        // The view in the game state must change with the team's own project in every step, also
        // when the answer was ignored.
        EXPECT_EQ(State->TeamProject.bPersonAgreed, Step.bAgreedAfter) << Step.What << ": the view follows";
    }
    ASSERT_FALSE(AI->PendingAnswers.empty());
    // The blanks were stored with the queued answer, so the line can be filled in later without
    // asking the project again.
    EXPECT_EQ(AI->PickLine(AI->Personality.Lines.PlanAgreed, AI->PendingAnswers[0].Blanks),
              "thanks Ann, Firestorm it is");
}

// A beam planned across the project's anchor whose tower is sold before the act: the act finds it gone.
TEST_F(TeamProjectsWorld, ABeamAcrossAnAnchorSoldBeforeTheActFindsTheTowerGone)
{
    // Enough gold that the price of a beam isn't what keeps it from being planned.
    Seat->SetGold(5000);
    TArray<FBwAIOption> Options;
    AI->PlanBeams(Options);
    const auto Beam = std::find_if(Options.begin(), Options.end(),
                                   [](const FBwAIOption& Option) { return Option.Kind == "project beam"; });
    ASSERT_NE(Beam, Options.end()) << "no beam was planned across the anchor";
    // An empty text means the sale went through. The option was planned before it and still refers
    // to the anchor.
    EXPECT_TRUE(GameMode->TrySellTower(AI, Anchor).IsEmpty());
    // An option can be acted on some time after it was planned, so it has to look its tower up
    // again and answer with a reason when the tower no longer stands.
    EXPECT_EQ(Beam->Act(), "The tower is gone.");
}

TEST_F(TeamProjectsWorld, ANoEndsThePlanAndRestsTheTeamAndThePerson)
{
    const FLogCapture Log;
    // One no has to do everything at once: end the project, count it as dropped, set the rests for
    // the team and for Ann, queue a line and empty the view.
    AnnController->ServerAnswerPlan(7, false);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann turns down the team's plan for a Firestorm."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI team project (a Firestorm) is over: the person turned it down."), 1);
    EXPECT_FALSE(Team->IsProjectAlive(Team->Project));
    EXPECT_EQ(Team->ProjectsDropped, 1);
    // Nothing advances the simulation clock between the answer and this read, so Now is also the
    // moment of the refusal and the 30 seconds can be compared directly.
    const double Now = UBwSimulationClock::GetSimTime(World.Get());
    EXPECT_DOUBLE_EQ(Team->NextProjectTime, Now + 30.0);
    // The team rests in waves as well as in seconds: after a no in wave 3, for example, the next
    // project wave is 5.
    EXPECT_EQ(Team->NextProjectWave, State->WaveNumber + 2);
    EXPECT_FALSE(Team->MayAsk(Ann)) << "not asked again for 180 s";
    ASSERT_EQ(AI->PendingAnswers.size(), 1u);
    EXPECT_EQ(AI->PickLine(AI->Personality.Lines.TheySayNo, AI->PendingAnswers[0].Blanks), "another time, Ann");
    EXPECT_EQ(State->TeamProject.Id, 0) << "the view is empty again";
}

TEST_F(TeamProjectsWorld, AProjectTakesTooLongAfterSixWavesOrTwelveOnceAgreed)
{
    struct FCase
    {
        bool bAgreed;
        int32 WavesOn;
        bool bAlive;
    };
    // The limits themselves are already too late: a plan without a yes lives through its fifth
    // wave and ends at the sixth, and an agreed one lives through its eleventh and ends at the
    // twelfth.
    const FCase Cases[] = {{false, 5, true}, {false, 6, false}, {true, 11, true}, {true, 12, false}};
    const int32 Start = State->WaveNumber;
    for (const FCase& Case : Cases)
    {
        // An earlier case may have ended the project, so its towers, people and start are filled
        // in again. The wave is set from Start and not added to, which keeps the cases independent
        // of each other.
        Team->Project.LeadAI = AI;
        Team->Project.Anchor = Anchor;
        Team->Project.Person = Ann;
        Team->Project.Part = Part;
        Team->Project.Merged = "Firestorm";
        Team->Project.StartWave = Start;
        Team->Project.bPersonAgreed = Case.bAgreed;
        State->WaveNumber = Start + Case.WavesOn;
        // Keep the search from starting another.
        Team->NextProjectWave = 1000;
        Team->FollowProject(BwGetAIPlayers(World.Get()));
        EXPECT_EQ(Team->IsProjectAlive(Team->Project), Case.bAlive)
            << Case.WavesOn << " waves, agreed " << Case.bAgreed;
    }
    // A part that changed hands: the project's towers are gone.
    Team->Project.LeadAI = AI;
    Team->Project.Anchor = Anchor;
    Team->Project.Person = Ann;
    Team->Project.Part = Part;
    // Starting the project in the current wave rules out its age as the reason for ending it.
    Team->Project.StartWave = State->WaveNumber;
    // Ann's tower still stands but now belongs to the seat. A change of owner ends the project
    // with the same words as a lost tower.
    Part->SetOwningPlayer(Seat);
    const FLogCapture Log;
    Team->FollowProject(BwGetAIPlayers(World.Get()));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "is over: its towers are gone."), 1);
}

// The question is put to the tower spec itself, with the kind's index, the person's gold and the
// kinds on their bar, so it needs no world.
TEST(BwAITeamProjects, APersonIsAskedOnlyForAnAffordableKindOnTheirBarThatEarnsNothing)
{
    FBwTowerSpec Plain = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    Plain.Cost = 100;
    FBwTowerSpec Income = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Income});
    Income.Cost = 50;
    struct FCase
    {
        const FBwTowerSpec* Spec;
        int32 Kind;
        int64 Gold;
        bool bAsked;
    };
    // Gold equal to the cost is enough: 100 buys the plain kind and 99 doesn't. Kind 3 fails only
    // because the bar holds 0, 1 and 2, and the income tower fails although it is on the bar and
    // costs 50 of 500 gold.
    const FCase Cases[] = {
        {&Plain, 1, 100, true}, {&Plain, 1, 99, false}, {&Plain, 3, 500, false}, {&Income, 1, 500, false}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Spec->MayBeAskedOf(Case.Kind, Case.Gold, {0, 1, 2}), Case.bAsked)
            << Case.Kind << " with " << Case.Gold;
    }
}

TEST_F(TeamProjectsWorld, ThePartAPersonBuildsIsTheirNewTowerOfItsKindNearestTheAnchor)
{
    // A project without a part but with a kind index is waiting for someone to build that kind.
    Team->Project.Part = nullptr;
    Team->Project.PartDefIndex = 0;
    const FBwTowerSpec& Kind = Rules->Towers[0]->Spec;
    // Measured from the anchor at x 300, this tower is about 1920 cm away, the next about 985 and
    // the seat's about 905. The nearest of the three has the wrong owner, and Ann's farther one is
    // built first, so neither plain distance nor build order gives the right answer.
    SpawnTower(Kind, Ann, FVector(2000.0, 900.0, 0.0));
    ABwTowerBase* const Near = SpawnTower(Kind, Ann, FVector(700.0, 900.0, 0.0));
    SpawnTower(Kind, Seat, FVector(400.0, 900.0, 0.0));
    const FLogCapture Log;
    Team->WatchPartBuilt();
    EXPECT_EQ(Team->Project.Part.Get(), Near);
    // Once the part stands, the index goes back to -1 and the project no longer waits for a build.
    EXPECT_EQ(Team->Project.PartDefIndex, -1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("AI team project (a Firestorm): Ann built the part, %s.",
                                                            *BwWithArticle(Kind.DisplayName.ToString()))),
              1);
    // The view must get the new part as well, not just the team's project.
    EXPECT_EQ(State->TeamProject.Part, Near);
}

TEST_F(TeamProjectsWorld, TheAnnouncementAsksThePersonToJoinThePlanAndAProjectWithoutOneAsksNobody)
{
    AI->Personality.Lines.PlanProject = {FText::FromString("{mine} and {yours} make {merged}")};
    // The text passed in fills the {yours} blank; {mine} comes from the anchor and {merged} from
    // the project.
    AI->AnnounceProject("Coal");
    ASSERT_FALSE(State->SpeechBubbles.empty());
    const FBwSpeechBubble& Asked = State->SpeechBubbles.back();
    EXPECT_EQ(Asked.Line, FString("Ember and Coal make Firestorm"));
    // The bubble carries the kind of ask, the person and the plan's number together. The number is
    // what the person's answer has to send back to count for this plan.
    EXPECT_EQ(Asked.Ask, BwAskPlan);
    EXPECT_EQ(Asked.AskedOf.Get(), Ann);
    EXPECT_EQ(Asked.PlanId, 7);
    // The ask is used up by the bubble, so the seat's next line doesn't ask Ann again.
    EXPECT_EQ(AI->AskContext.Ask, 0);

    Team->Project.Person = nullptr;
    // Puts the seat's last line far back in time, so the announcement just made doesn't stand in
    // the way of the second one.
    AI->LastLineTime = -1000.0;
    AI->AnnounceProject("Coal");
    EXPECT_EQ(State->SpeechBubbles.back().Ask, 0);
    EXPECT_EQ(State->SpeechBubbles.back().AskedOf.Get(), nullptr);
}

namespace BwAITeamProjectsTestPrivate
{
// Two AI seats of the Builder kind that merge: the first leads with a tower of its own, the second has none, so
// every project the team can find is a kind the second builds as the part.
class TwoSeatsWorld : public BwAIPlayerTestWorld::AIPlayerWorld
{
protected:
    // Two kinds separated by a comma give the world two AI seats.
    FString SeatKinds() const override { return "Builder,Builder"; }

    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        BwInstallAIHooks();
        // With the gain asked of a project this far below zero, how well two towers would merge
        // doesn't decide whether one starts. That leaves the outcome to the condition each test
        // varies.
        Rules->AIProjectGain = -10.0f;
        Lead = AI;
        Partner = GameMode->AIPlayerSeats[1].Get();
        // 1.0 is the least a seat may have to lead a project, so the first seat just qualifies.
        Lead->Personality.Merging = 1.0f;
        Team = UBwAITeam::Get(World.Get());
        ASSERT_NE(Team, nullptr);
        Ember = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"), Seat,
                           FVector(0.0, 400.0, 0.0));
    }

    ABwTowerBase* Ember = nullptr;
    ABwAIPlayer* Lead = nullptr;
    ABwAIPlayer* Partner = nullptr;
    UBwAITeam* Team = nullptr;
};
} // namespace BwAITeamProjectsTestPrivate

using BwAITeamProjectsTestPrivate::TwoSeatsWorld;

// The team's entries keyed by a seat or a player are written in seat and table order, however they came in: one
// match, the same bytes.
TEST_F(TwoSeatsWorld, TheTeamSectionWritesItsKeyedEntriesInSeatOrderWhateverOrderTheyCameIn)
{
    ABwPlayerState* const LeadState = Lead->GetAIPlayerState();
    ABwPlayerState* const PartnerState = Partner->GetAIPlayerState();
    ASSERT_NE(LeadState, nullptr);
    ASSERT_NE(PartnerState, nullptr);
    // The scope lists the objects that the section's pointers refer to, and its order is the order
    // the entries are written in. It has to outlive both the writes and the read below, since
    // reading finds the objects through it again.
    const FBwPointerTableScope Table(TArray<FWeakObjectPtr>{FWeakObjectPtr(Lead), FWeakObjectPtr(Partner),
                                                            FWeakObjectPtr(LeadState), FWeakObjectPtr(PartnerState)});
    // Fills the six lists from scratch in the order asked for and returns the section's bytes. The
    // values follow the seat or player and not the loop index, so both calls hold the same data
    // and differ only in the order of their entries.
    const auto Write = [&](const bool bPartnerFirst)
    {
        ABwAIPlayer* const Seats[] = {bPartnerFirst ? Partner : Lead, bPartnerFirst ? Lead : Partner};
        ABwPlayerState* const People[] = {bPartnerFirst ? PartnerState : LeadState,
                                          bPartnerFirst ? LeadState : PartnerState};
        Team->SeatIndex.clear();
        Team->Leans.clear();
        Team->GoldAtWaveStarts.clear();
        Team->LastAskedAt.clear();
        Team->LastHelper.clear();
        Team->GoldGivenWave.clear();
        for (int32 Index = 0; Index < 2; ++Index)
        {
            const float Lean = Seats[Index] == Lead ? 1.25f : 0.8f;
            Team->SeatIndex.emplace_back(Seats[Index], Seats[Index] == Lead ? 0 : 1);
            Team->Leans.emplace_back(Seats[Index], FBwMeasureMix{Lean, 1.0f, 1.0f, 1.0f});
            Team->GoldAtWaveStarts.emplace_back(Seats[Index], FBwGoldAtWaves{Seats[Index] == Lead ? 100 : 250, 2});
            Team->LastAskedAt.emplace_back(People[Index], People[Index] == LeadState ? 30.0 : 45.0);
            // Here both halves of the entry are pointers, a player and the seat that helped them,
            // so both have to be found in the table.
            Team->LastHelper.emplace_back(People[Index], Seats[Index]);
            Team->GoldGivenWave.emplace_back(People[Index], People[Index] == LeadState ? 2 : 3);
        }
        TArray<uint8> Bytes;
        FMemoryWriter Writer(Bytes);
        BwClearSerialRefusal();
        Team->SerializeTeam(Writer);
        EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
        return Bytes;
    };
    const TArray<uint8> InSeatOrder = Write(false);
    // Any list written in the order it was filled would make these bytes differ.
    EXPECT_EQ(Write(true), InSeatOrder);
    // Read back, every entry is found by its seat or player again.
    UBwAITeam* const Fresh = NewObject<UBwAITeam>();
    FMemoryReader Reader(InSeatOrder);
    BwClearSerialRefusal();
    Fresh->SerializeTeam(Reader);
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    ASSERT_EQ(Fresh->Leans.size(), 2u);
    // Lead comes first because it comes first in the table. The comparison is by pointer, which
    // shows that the entry leads back to the same seat and not to a copy.
    EXPECT_EQ(Fresh->Leans[0].first.Get(), Lead);
    EXPECT_FLOAT_EQ(Fresh->Leans[0].second.Damage, 1.25f);
    ASSERT_EQ(Fresh->GoldAtWaveStarts.size(), 2u);
    EXPECT_EQ(Fresh->GoldAtWaveStarts[1].first.Get(), Partner);
    EXPECT_EQ(Fresh->GoldAtWaveStarts[1].second.Sum, 250);
}

// A seat running its signature plan builds no project part, so a project that would wait on it is not started; a lead
// running one still beams the anchor for the team, so its plan stops no project.
TEST_F(TwoSeatsWorld, NoProjectStartsThatWaitsOnAPartASignaturePlanNeverBuilds)
{
    struct FCase
    {
        const char* Name;
        bool bLeadPursues;
        bool bPartnerPursues;
        bool bStarts;
    };
    const FCase Cases[] = {
        {"neither runs a plan", false, false, true},
        {"the partner runs a plan", false, true, false},
        {"the lead runs a plan and the anchor stands in no beam yet", true, false, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each case starts without a project and without plans, so a project or plan left by the
        // case before can't decide the result.
        Team->Project = FBwTeamProject();
        Lead->SignaturePlan.reset();
        Partner->SignaturePlan.reset();
        if (Case.bLeadPursues)
        {
            // A plan without any contents is enough here: what counts is that the seat has one,
            // not which fusion it aims for.
            Lead->SignaturePlan.emplace();
        }
        if (Case.bPartnerPursues)
        {
            Partner->SignaturePlan.emplace();
        }
        Team->ChooseProject({Lead, Partner}, *Rules);
        EXPECT_EQ(Team->IsProjectAlive(Team->Project), Case.bStarts);
        if (Case.bStarts)
        {
            // The partner owns no tower, so a project with it has to wait for a build, and the
            // kind to build must be set.
            EXPECT_EQ(Team->Project.PartnerAI.Get(), Partner);
            EXPECT_NE(Team->Project.PartDefIndex, -1);
        }
    }
}

// The person merges the lead's own project, either tower leading: the seat says yes, and the project is over, merged,
// when the answer is given.
TEST_F(TeamProjectsWorld, ThePersonMergingTheProjectIsToldYesAndEndsItMerged)
{
    // The Beacons at 0 and 1000 put both spots, 300 and 600, into one beam.
    const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
    SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
    SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    AI->Personality.Lines.SaysYes = {FText::FromString("yes, {player}")};
    struct FCase
    {
        const char* Name;
        bool bAnchorLeads;
    };
    const FCase Cases[] = {{"the anchor leads", true}, {"the part leads", false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each case needs a new pair, because the merge uses up the towers. The two towers from
        // the setup only lend their specs and stay out of it.
        Team->Project.Anchor = SpawnTower(Anchor->Spec, Seat, FVector(300.0, 0.0, 0.0));
        Team->Project.Part = SpawnTower(Part->Spec, Ann, FVector(600.0, 0.0, 0.0));
        Team->Project.LeadAI = AI;
        Team->Project.Person = Ann;
        Team->Project.Merged = "Firestorm";
        Team->ProjectsMerged = 0;
        // The leading tower decides who would own the merged one, so the two cases cover Ann
        // giving her tower to the seat and the seat giving its tower to her. Both must count as
        // the project.
        ABwTowerBase* const Into = Case.bAnchorLeads ? Team->Project.Anchor.Get() : Team->Project.Part.Get();
        ABwTowerBase* const From = Case.bAnchorLeads ? Team->Project.Part.Get() : Team->Project.Anchor.Get();
        const FLogCapture Log;
        // An empty text means the ask was accepted, not that the towers are merged. The merge
        // waits for the seat's answer, which is queued.
        ASSERT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Into, From), "");
        ASSERT_EQ(AI->PendingAnswers.size(), 1u);
        // The answer is copied, because releasing it takes it out of the queue and a reference
        // would no longer be valid.
        const FBwQueuedAnswer Answer = AI->PendingAnswers[0];
        EXPECT_TRUE(Answer.bApprove);
        EXPECT_TRUE(Answer.bEndsProject);
        EXPECT_EQ(AI->PickLine(AI->Personality.Lines.SaysYes, Answer.Blanks), "yes, Ann");
        // Releasing at exactly the due time is enough. The project ends here and not when Ann
        // asked, so until now it was still running.
        AI->ReleaseDueAnswers(Answer.DueTime, false);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI team project (a Firestorm) is over: merged."), 1);
        EXPECT_EQ(Team->ProjectsMerged, 1);
        EXPECT_FALSE(Team->IsProjectAlive(Team->Project));
    }
}

namespace BwAITeamProjectsTestPrivate
{
// Finds a fusion by the name players see, which spares the tests its number in the table. A name
// that no row carries gives 0.
uint8 FindFusion(const char* const Name)
{
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (BwFusionDisplayName(Row.Id) == Name)
        {
            return static_cast<uint8>(Row.Id);
        }
    }
    return 0;
}
} // namespace BwAITeamProjectsTestPrivate

// Who may lead and what may anchor: a seat that merges at least 1.0, and a shooting tower merged at most twice.
TEST_F(TwoSeatsWorld, OnlyASeatThatMergesLeadsAndOnlyAShootingTowerMergedAtMostTwiceAnchors)
{
    struct FCase
    {
        const char* Name;
        float Merging;
        int32 Generation;
        EBwDelivery Delivery;
        bool bStarts;
    };
    // The values sit on both sides of each limit: merging of 1.0 leads and 0.9 doesn't, two
    // earlier merges may anchor and three may not. Every row that fails does so in one field only.
    const FCase Cases[] = {
        {"a lead that merges 1.0", 1.0f, 0, EBwDelivery::Projectile, true},
        {"a lead that merges 0.9", 0.9f, 0, EBwDelivery::Projectile, false},
        {"an anchor merged twice", 1.0f, 2, EBwDelivery::Projectile, true},
        {"an anchor merged three times", 1.0f, 3, EBwDelivery::Projectile, false},
        {"an anchor that shoots nothing", 1.0f, 0, EBwDelivery::None, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Team->Project = FBwTeamProject();
        // All three fields are written in every case, since the lead and its tower are shared and
        // would otherwise keep the values of the case before.
        Lead->Personality.Merging = Case.Merging;
        Ember->Spec.Generation = Case.Generation;
        Ember->Spec.Delivery = Case.Delivery;
        // The partner has no tower that could serve as an anchor, so when the lead or its Ember is
        // ruled out no other project can take its place.
        Team->ChooseProject({Lead, Partner}, *Rules);
        EXPECT_EQ(Team->IsProjectAlive(Team->Project), Case.bStarts);
    }
}

// The partner's tower is a part of its own signature plan: it keeps it from a plain merge, but sends it into the
// team's project anchor, with the project's name, however the merge weighs.
TEST_F(TwoSeatsWorld, APartnerSendsItsPartIntoTheProjectItWouldKeepFromAnyOtherMerge)
{
    const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
    SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
    SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    ABwTowerBase* const Anchor = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"),
                                            Lead->GetAIPlayerState(), FVector(300.0, 0.0, 0.0));
    ABwTowerBase* const Kept = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}, "Coal"),
                                          Partner->GetAIPlayerState(), FVector(600.0, 0.0, 0.0));
    Partner->SignaturePlan.emplace();
    Partner->SignaturePlan->Fusion = BwAITeamProjectsTestPrivate::FindFusion("Rimeshot");
    // Listing the tower among the plan's parts is what sets it aside. The fusion only gives the
    // refusal its name.
    Partner->PlanParts = {Kept};
    Partner->Personality.Lines.Sending = {FText::FromString("sending my {mine} for the {merged}")};
    Partner->Personality.Lines.SaysNoSaved = {FText::FromString("my {mine} is set aside for {plan}")};
    struct FCase
    {
        const char* Name;
        bool bProject;
        bool bApprove;
        FString Line;
    };
    // Seat, towers and plan are the same in both cases; only the project turns the no into a yes.
    // The line changes with it, naming the partner's own plan when it refuses and the team's
    // project when it agrees.
    const FCase Cases[] = {
        {"a plain merge", false, false, "my Coal is set aside for my Rimeshot"},
        {"the team's project", true, true, "sending my Coal for the Firestorm"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Team->Project = FBwTeamProject();
        if (Case.bProject)
        {
            Team->Project.LeadAI = Lead;
            Team->Project.Anchor = Anchor;
            Team->Project.PartnerAI = Partner;
            Team->Project.Part = Kept;
            Team->Project.Merged = "Firestorm";
            Team->Project.Id = 1;
        }
        // Leaves the queue empty, so the single answer expected below belongs to this ask.
        Partner->PendingAnswers.clear();
        ASSERT_EQ(GameMode->GetMerges().TryMergeTower(Lead, Anchor, Kept), "");
        ASSERT_EQ(Partner->PendingAnswers.size(), 1u);
        // The answer is read while it is still queued and is never released, so even the yes
        // doesn't use up the towers and both cases can work with the same pair.
        const FBwQueuedAnswer& Answer = Partner->PendingAnswers[0];
        EXPECT_EQ(Answer.bApprove, Case.bApprove);
        EXPECT_FALSE(Answer.bEndsProject) << "the lead ends its project when the merge is made";
        const TArray<FText>& Lines =
            Case.bProject ? Partner->Personality.Lines.Sending : Partner->Personality.Lines.SaysNoSaved;
        EXPECT_EQ(Partner->PickLine(Lines, Answer.Blanks), Case.Line);
        // Taking the ask back lets the next case ask for the same two towers again.
        GameMode->GetMerges().WithdrawMerge(Lead, Answer.MergeId);
    }
}

// What a person turned down before keeps a kind out of the parts they are asked to build: a merged tower that would be
// another player's always meets an owner reason; a trait the part doesn't lose, a skills reason or another person's
// reason never do.
TEST_F(TeamProjectsWorld, OnlyThePersonsOwnOwnerOrLossReasonsHoldForAKindToBuild)
{
    const ABwPlayerState* const Bo = BwGetPlayerState(BoController);
    // The part is described as a tower that doesn't stand yet, from its spec, stats and cost,
    // because the question is about a kind Ann would still have to build.
    FBwLevelledTower Coal;
    Coal.Spec = Part->Spec;
    Coal.Stats = Part->GetStats();
    Coal.Cost = Part->Spec.Cost;
    FBwLevelledTower Ember;
    Ember.Spec = Anchor->Spec;
    Ember.Stats = Anchor->GetStats();
    // The last argument makes the seat the owner of the merged tower. Ann would lose her part to
    // another player, which is what an owner reason objects to.
    const FBwLevelledTower Merged = BwPlanMergedTower(Ember, Coal, *Rules, nullptr, Seat);
    struct FCase
    {
        const char* Key;
        bool bBo;
        bool bRemembered;
    };
    // The second row has the same reason as the first but comes from Bo, so it says nothing about
    // Ann. Coal has only the Burn trait, so the merge can't cost it the Crit of the last row.
    const FCase Cases[] = {
        {"owner", false, true},
        {"owner", true, false},
        {"skills", false, false},
        {"trait:Crit", false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Key);
        // Without clearing, the owner reason of the first case would still hold in the ones after
        // it.
        Team->MergeMemory.clear();
        Team->RememberRefusal(Case.bBo ? const_cast<ABwPlayerState*>(Bo) : Ann, FBwMergeReason::FromKey(Case.Key));
        EXPECT_EQ(Team->RemembersRefusalOfKind(Ann, Coal, Merged), Case.bRemembered);
    }
    Team->MergeMemory.clear();
    EXPECT_FALSE(Team->RemembersRefusalOfKind(Ann, Coal, Merged)) << "nothing remembered";
}

TEST_F(TeamProjectsWorld, NobodyWhoRefusedAnotherOwnerIsAskedToBuildAProjectsPart)
{
    AI->Personality.Merging = 1.0f;
    Rules->AIProjectGain = -10.0f;
    // The pass without refusals comes first and shows that a project with a part to build can
    // start in this world. Without it, the second pass could succeed for some other reason.
    for (const bool bRemembered : {false, true})
    {
        SCOPED_TRACE(bRemembered ? "both remembered" : "nothing remembered");
        Team->Project = FBwTeamProject();
        // Someone asked a moment ago isn't asked again for a while. Without this the first pass
        // could keep the second from asking anyone, whatever they had refused.
        Team->LastAskedAt.clear();
        Team->MergeMemory.clear();
        if (bRemembered)
        {
            // Both people have to refuse, or the team could still turn to the other one for the
            // part.
            Team->RememberRefusal(Ann, FBwMergeReason::FromKey("owner"));
            Team->RememberRefusal(BwGetPlayerState(BoController), FBwMergeReason::FromKey("owner"));
        }
        Team->ChooseProject(BwGetAIPlayers(World.Get()), *Rules);
        // Only a project that waits for a build counts. One whose part already stands has a kind
        // index of -1 and is no concern of this test.
        EXPECT_EQ(Team->IsProjectAlive(Team->Project) && Team->Project.PartDefIndex != -1, !bRemembered);
    }
}
