#include "AI/BwAIPlayer.h"

#include "AI/BwAIOption.h"
#include "AI/BwAITeam.h"
#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "LogCapture.h"
#include "Match/BwResumeFile.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "BwAIPlayerTestWorld.h"

using BwAIPlayerTestWorld::AIPlayerWorld;

TEST_F(AIPlayerWorld, ATowerSoldBetweenPlanningAndActingIsGone)
{
    Seat->SetGold(5000);
    ABwTowerBase* const Tower = SpawnTower(Rules->Towers[0]->Spec, Seat, FVector(0.0, 500.0, 0.0));
    ASSERT_NE(Tower, nullptr);
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    TArray<FBwAIOption> Options;
    AI->PlanUpgrades(Options);
    ASSERT_FALSE(Options.empty()) << "the seat's tower has a level worth buying";
    EXPECT_EQ(Options[0].Kind, FString::Printf("upgrade %09d", Tower->SimId));
    EXPECT_TRUE(Options[0].bCappedByFeeding);
    EXPECT_TRUE(GameMode->TrySellTower(AI, Tower).IsEmpty());
    for (const FBwAIOption& Option : Options)
    {
        EXPECT_EQ(Option.Act(), "The tower is gone.");
    }
}

// A second lane crossing the first, as on the lane maps: the spots that cover most road stand on the other lane.
class CrossedLanesWorld : public AIPlayerWorld
{
protected:
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        ABwEnemyPath* const Lane = World->SpawnActor<ABwEnemyPath>();
        Lane->Spline->SetSplinePoints({FVector(0.0, -5000.0, 0.0), FVector(0.0, 5000.0, 0.0)},
                                      ESplineCoordinateSpace::World);
        Lane->Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Lane->Spline->SetSplinePointType(1, ESplinePointType::Linear);
    }
};

TEST_F(CrossedLanesWorld, EveryKindFindsASpotOffBothLanesWithItsFirstPlacementCheck)
{
    const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
    ASSERT_NE(Placement, nullptr);
    ASSERT_GT(Placement->GetPathPoints().size(), 300u) << "both lanes are on the road";
    for (const UBwTowerDefinition* const Kind : Rules->Towers)
    {
        if (!Kind || !Kind->Spec.IsFighter())
        {
            continue;
        }
        const FBwTowerSpec& Spec = Kind->Spec;
        SCOPED_TRACE(*Spec.DisplayName.ToString());
        FVector Location = FVector::ZeroVector;
        float Quality = 0.0f;
        const int64 ChecksBefore = BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::AISpotChecks)];
        ASSERT_TRUE(AI->FindBuildSpot(Spec, Location, Quality, TArray<FVector>()));
        EXPECT_EQ(BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::AISpotChecks)] - ChecksBefore, 1);
        EXPECT_EQ(Placement->CheckPlacement(Rules.Get(), Spec, Location, nullptr).Result, EBwPlacement::Ok);
        const double Keep = static_cast<double>(Rules->PathClearance + Spec.FootprintRadius);
        EXPECT_GE(std::fabs(Location.X), Keep);
        EXPECT_GE(std::fabs(Location.Y), Keep);
    }
}

namespace BwAIPlayerTestPrivate
{
int64 SpotChecks()
{
    return BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::AISpotChecks)];
}
} // namespace BwAIPlayerTestPrivate

// Where no spot fits (far off the ground), each search stops at its budget: 65 points round an asked spot, and 24
// placement checks of the Beacon spots for a beam across a tower.
TEST_F(AIPlayerWorld, ASearchWhereNothingFitsStopsAtItsBudgetOfChecks)
{
    using namespace BwAIPlayerTestPrivate;
    const FVector OffTheGround(90000.0, 90000.0, 0.0);
    int64 Before = SpotChecks();
    FVector Found = FVector::ZeroVector;
    EXPECT_FALSE(AI->FindSpotNear(Rules->Towers[0]->Spec, OffTheGround, Found));
    EXPECT_EQ(SpotChecks() - Before, 65);

    const int32 BeaconIndex = BwFindBeaconIndex(*Rules, *State);
    ASSERT_GE(BeaconIndex, 0) << "the shipped kinds have a Beacon";
    Before = SpotChecks();
    TArray<FVector> Spots;
    EXPECT_FALSE(AI->FindBeamSpots(OffTheGround, 110.0f, BeaconIndex, Spots));
    EXPECT_TRUE(Spots.empty());
    EXPECT_EQ(SpotChecks() - Before, 24);
}

// The board is read afresh only when the towers change or a think interval has passed, and a tower's measures are
// worked out once a wave however often the planners ask.
TEST_F(AIPlayerWorld, TheBoardAndTheMeasuresAreWorkedOutOncePerChangeIntervalOrWave)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    UBwSimulationClock* const Clock = World->GetSubsystem<UBwSimulationClock>();
    ASSERT_NE(Clock, nullptr);
    Clock->SimTime = 10.0;
    const int32 First = Team->GetBoardWorkCount();
    struct FStep
    {
        const char* What;
        double Time;
        bool bNewTower;
        int32 Reads;
    };
    // The rules' think interval is 1.5 s.
    const FStep Steps[] = {
        {"the first look reads it", 10.0, false, 1},
        {"looks in the same interval don't", 11.0, false, 0},
        {"a tower built reads it again at once", 11.2, true, 1},
        {"and only once", 11.4, false, 0},
        {"an interval after the last reading reads it again", 12.7, false, 1},
    };
    int32 Reads = First;
    ABwTowerBase* Tower = nullptr;
    for (const FStep& Step : Steps)
    {
        Clock->SimTime = Step.Time;
        if (Step.bNewTower)
        {
            Tower = SpawnTower(Rules->Towers[0]->Spec, Seat, FVector(0.0, 500.0, 0.0));
            ASSERT_NE(Tower, nullptr);
        }
        for (int32 Look = 0; Look < 3; ++Look)
        {
            Team->GetBoard();
        }
        Reads += Step.Reads;
        EXPECT_EQ(Team->GetBoardWorkCount(), Reads) << Step.What;
    }

    ASSERT_NE(Tower, nullptr);
    State->WaveNumber = 3;
    Team->NoteWave(3);
    const int32 Measured = Team->GetMeasureWorkCount();
    for (int32 Ask = 0; Ask < 4; ++Ask)
    {
        Team->GetTowerMeasures(*Tower);
        Team->GetNextLevelMeasures(*Tower, -1);
    }
    EXPECT_EQ(Team->GetMeasureWorkCount() - Measured, 2) << "the tower and its next level, once each";
    State->WaveNumber = 4;
    Team->GetTowerMeasures(*Tower);
    Team->GetTowerMeasures(*Tower);
    EXPECT_EQ(Team->GetMeasureWorkCount() - Measured, 3) << "a new wave works the tower out again, once";
}

// With gold for everything, one think acts at most six times.
TEST_F(AIPlayerWorld, OneThinkActsAtMostSixTimes)
{
    Seat->SetGold(1000000);
    const FLogCapture Log;
    AI->StepThink(0.0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Builder (Builder): "), 6);
}

// A seat's player knows its kind by the kind's id; the kind's display name is the player's name.
TEST_F(AIPlayerWorld, ASeatKeepsItsKindsIdAndIsNamedByItsDisplayName)
{
    FBwAIPersonality Stoic = BwEconomyTest::MakeBuilder();
    Stoic.Id = "Stoic";
    Stoic.DisplayName = FText::FromString("Old Stoic");
    Rules->AIPlayers.push_back(Stoic);
    GameMode->AIPlayers = "Stoic";
    GameMode->AddAIPlayers();
    const ABwPlayerState* Joined = nullptr;
    for (const TWeakObjectPtr<ABwAIPlayer>& Entry : GameMode->AIPlayerSeats)
    {
        const ABwPlayerState* const Player = Entry.IsValid() ? Entry->GetAIPlayerState() : nullptr;
        Joined = Player && Player != Seat ? Player : Joined;
    }
    ASSERT_NE(Joined, nullptr);
    EXPECT_EQ(Joined->AIKind, "Stoic");
    EXPECT_EQ(Joined->GetPlayerName(), "Old Stoic");
}

TEST_F(AIPlayerWorld, ARefusedBuildRemembersItsSpotAndKeepsTheLastTwelve)
{
    Seat->SetGold(100000);
    for (int32 Try = 0; Try < 13; ++Try)
    {
        // Far off the ground: every build is refused.
        EXPECT_FALSE(AI->BuildTowerAt(0, FVector(90000.0 + Try, 90000.0, 0.0)).IsEmpty());
    }
    ASSERT_EQ(AI->RefusedSpots.size(), 12u);
    EXPECT_DOUBLE_EQ(AI->RefusedSpots.front().X, 90001.0);
    EXPECT_DOUBLE_EQ(AI->RefusedSpots.back().X, 90012.0);
}

TEST_F(AIPlayerWorld, LinesComeFromAShuffledBagWithNoRepeatAcrossAReshuffle)
{
    AI->Personality.Lines.Idle = {FText::FromString("one"), FText::FromString("two"), FText::FromString("three")};
    FString Previous;
    for (int32 Round = 0; Round < 20; ++Round)
    {
        std::set<FString> Said;
        for (int32 Pick = 0; Pick < 3; ++Pick)
        {
            const FString Line = AI->PickLine(AI->Personality.Lines.Idle, {});
            EXPECT_NE(Line, Previous) << "round " << Round;
            Said.insert(Line);
            Previous = Line;
        }
        EXPECT_EQ(Said.size(), 3u) << "round " << Round;
    }
    AI->Personality.Lines.BossComing = {FText::FromString("only {player}")};
    TMap<FString, FString> Blanks;
    Blanks["player"] = "Ann";
    EXPECT_EQ(AI->PickLine(AI->Personality.Lines.BossComing, Blanks), "only Ann");
    EXPECT_EQ(AI->PickLine(AI->Personality.Lines.BossComing, Blanks), "only Ann");
    // A list that grows is reshuffled at once, with its new line in the bag.
    AI->Personality.Lines.Idle.push_back(FText::FromString("four"));
    std::set<FString> Said;
    for (int32 Pick = 0; Pick < 4; ++Pick)
    {
        Said.insert(AI->PickLine(AI->Personality.Lines.Idle, {}));
    }
    EXPECT_EQ(Said.size(), 4u);
    EXPECT_TRUE(AI->PickLine({}, {}).IsEmpty());
}

TEST_F(AIPlayerWorld, ASavingSeatLendsItsSpareGoldInFives)
{
    // A player, not a watcher: a purse to give to.
    GameMode->bWatch = false;
    ABwPlayerState* const Ann = LogInPlayer("Ann");
    ASSERT_NE(Ann, nullptr);
    const int64 AnnBefore = Ann->Gold;
    Seat->SetGold(53);
    // Not saving: nothing.
    EXPECT_EQ(AI->LendGold(Ann, 100), 0);
    AI->SavingTarget = 200;
    const FLogCapture Log;
    EXPECT_EQ(AI->LendGold(Ann, 100), 50);
    EXPECT_EQ(Ann->Gold, AnnBefore + 50);
    EXPECT_EQ(Seat->Gold, 3);
    const TArray<FLogCapture::FLine> Lines = Log.GetLines();
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line)
                            { return Line.Message.Contains("(Builder) lends Ann 50 gold toward its step."); }));
    // A seat that could reach its own target gives nothing.
    Seat->SetGold(300);
    EXPECT_EQ(AI->LendGold(Ann, 100), 0);
}

TEST_F(AIPlayerWorld, ASeatShortOfFightersWithNothingAffordableSavesWithATargetItsTeammatesCanFund)
{
    Rules->bAISeatsFundEachOther = true;
    ASSERT_TRUE(UBwAITeam::Get(AI)->IsSeatFundingOn());
    // One fighter in wave 5, where three are wanted: the defence is short.
    ASSERT_NE(SpawnTower(Rules->Towers[0]->Spec, Seat, FVector(0.0, 500.0, 0.0)), nullptr);
    State->WaveNumber = 5;
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    struct FCase
    {
        int64 Gold;
        EBwAIAct Act;
    };
    // Too little for any build or level: it saves, and shows the price it falls short of; with gold for the
    // fighter it saves for, it builds.
    const FCase Cases[] = {{20, EBwAIAct::Saving}, {5000, EBwAIAct::Acted}};
    for (const FCase& Case : Cases)
    {
        Seat->SetGold(Case.Gold);
        int64 Price = 0;
        EXPECT_EQ(AI->ActOrSave(Price), Case.Act) << Case.Gold << " gold";
        if (Case.Act == EBwAIAct::Saving)
        {
            EXPECT_GT(AI->SavingTarget, Case.Gold);
            EXPECT_FALSE(AI->SavingKind.IsEmpty());
        }
    }
}

TEST_F(AIPlayerWorld, TheTeamSectionComesBackAndRefusesHostileCounts)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    Team->LastUpkeepTime = 12.5;
    Team->AskWeights = {1.25f, 1.0f, 1.5f, 1.0f};
    Team->Front = {0.5f, 0.25f};
    Team->FrontSamples.resize(2);
    Team->FrontSamples[1].Health = 40.0f;
    Team->FrontSamples[1].Point = 7;
    Team->MergesMade = 3;
    Team->MeasureCache[FBwMeasureKey{4, 2, 300, 0}] = FBwMeasureMix{1.0f, 2.0f, 3.0f, 4.0f};
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Team->SerializeTeam(Writer);
    }
    UBwAITeam* const Fresh = NewObject<UBwAITeam>();
    {
        BwClearSerialRefusal();
        FMemoryReader Reader(Bytes);
        Fresh->SerializeTeam(Reader);
        EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    }
    EXPECT_DOUBLE_EQ(Fresh->LastUpkeepTime, 12.5);
    EXPECT_FLOAT_EQ(Fresh->AskWeights.Damage, 1.25f);
    EXPECT_FLOAT_EQ(Fresh->AskWeights.Control, 1.5f);
    EXPECT_EQ(Fresh->Front, Team->Front);
    ASSERT_EQ(Fresh->FrontSamples.size(), 2u);
    EXPECT_EQ(Fresh->FrontSamples[1].Point, 7);
    EXPECT_EQ(Fresh->MergesMade, 3);
    ASSERT_EQ(Fresh->MeasureCache.size(), 1u);
    EXPECT_FLOAT_EQ(Fresh->MeasureCache.begin()->second.Support, 4.0f);

    // Cut short anywhere, or claiming a huge front, the section is refused with a reason and no crash.
    for (const size_t Cut : {size_t{3}, Bytes.size() / 2, Bytes.size() - 1})
    {
        TArray<uint8> Short(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Cut));
        BwClearSerialRefusal();
        FMemoryReader Reader(Short);
        NewObject<UBwAITeam>()->SerializeTeam(Reader);
        EXPECT_TRUE(BwWasSerialRefused() || Reader.IsError()) << "cut at " << Cut;
    }
    UBwAITeam* const Hostile = NewObject<UBwAITeam>();
    Hostile->FrontSamples.resize(1);
    TArray<uint8> HostileBytes;
    {
        FMemoryWriter Writer(HostileBytes);
        Hostile->SerializeTeam(Writer);
    }
    // The front samples' count sits after a known run of fields: find the 1 written for it and make it a million.
    const int32 One = 1;
    const auto Found = std::search(HostileBytes.begin(), HostileBytes.end(), reinterpret_cast<const uint8*>(&One),
                                   reinterpret_cast<const uint8*>(&One) + 4);
    ASSERT_NE(Found, HostileBytes.end());
    const int32 Million = 1000000;
    std::copy(reinterpret_cast<const uint8*>(&Million), reinterpret_cast<const uint8*>(&Million) + 4, Found);
    BwClearSerialRefusal();
    FMemoryReader Reader(HostileBytes);
    UBwAITeam* const Victim = NewObject<UBwAITeam>();
    Victim->SerializeTeam(Reader);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_LE(Victim->FrontSamples.size(), 1u);
}

// What the seat waits on is the reason no resume point is written: an answer due first, then an open merge ask that
// either of its towers still keeps open.
TEST_F(AIPlayerWorld, AnAnswerDueOrAnOpenMergeAskIsWhatTheSeatWaitsOn)
{
    ABwTowerBase* const Tower = SpawnTower(Rules->Towers[0]->Spec, Seat, FVector(0.0, 500.0, 0.0));
    ASSERT_NE(Tower, nullptr);
    const FString Name = AI->Personality.DisplayName.ToString();
    struct FCase
    {
        bool bAnswer;
        bool bLeader;
        bool bFeeder;
        const char* Waits;
    };
    const FCase Cases[] = {
        {false, false, false, ""},
        {true, false, false, " has an answer waiting"},
        {false, true, false, " has a merge ask waiting"},
        {false, false, true, " has a merge ask waiting"},
        {true, true, true, " has an answer waiting"},
    };
    for (const FCase& Case : Cases)
    {
        AI->PendingAnswers.clear();
        if (Case.bAnswer)
        {
            AI->PendingAnswers.emplace_back();
        }
        AI->AskLeader = Case.bLeader ? Tower : nullptr;
        AI->AskFeeder = Case.bFeeder ? Tower : nullptr;
        EXPECT_EQ(AI->GetPendingAskText(), *Case.Waits ? Name + Case.Waits : FString())
            << Case.bAnswer << Case.bLeader << Case.bFeeder;
    }
}

TEST_F(AIPlayerWorld, ANeedGoldPingGetsAboutHalfTheSpareGoldInFives)
{
    GameMode->bWatch = false;
    ABwPlayerState* const Ann = LogInPlayer("Ann");
    ASSERT_NE(Ann, nullptr);
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    AI->Personality.Lines.PingGold = {FText::FromString("Here's {gold}, {player}.")};
    AI->Personality.Lines.PingGoldNone = {FText::FromString("Nothing to spare.")};
    struct FCase
    {
        int64 Spare;
        int64 Given;
    };
    for (const FCase Case : {FCase{45, 20}, FCase{39, 0}, FCase{200, 100}})
    {
        Team->LastPhraseAnswer.clear();
        Team->GoldGivenWave.clear();
        AI->PendingAnswers.clear();
        Seat->SetGold(Case.Spare);
        const int64 Before = Ann->Gold;
        Team->HandleQuickChat(Ann, 3, FVector(100.0, 0.0, 0.0), nullptr);
        EXPECT_EQ(Ann->Gold - Before, Case.Given) << Case.Spare << " spare";
        ASSERT_EQ(AI->PendingAnswers.size(), 1u);
        const FBwQueuedAnswer& Answer = AI->PendingAnswers[0];
        EXPECT_EQ(Answer.MergeId, -1);
        EXPECT_EQ(Answer.Blanks.at("player"), "Ann");
        EXPECT_EQ(AI->PickLine(Case.Given > 0 ? AI->Personality.Lines.PingGold : AI->Personality.Lines.PingGoldNone,
                               Answer.Blanks),
                  Case.Given > 0 ? FString::Printf("Here's %lld, Ann.", static_cast<long long>(Case.Given))
                                 : FString("Nothing to spare."));
    }
    // A second ask within the same wave is turned down, and a phrase answered a moment ago is not answered again.
    Team->LastPhraseAnswer.clear();
    Seat->SetGold(500);
    AI->PendingAnswers.clear();
    Team->HandleQuickChat(Ann, 3, FVector::ZeroVector, nullptr);
    const int64 After = Ann->Gold;
    Team->LastPhraseAnswer.clear();
    Team->HandleQuickChat(Ann, 3, FVector::ZeroVector, nullptr);
    EXPECT_EQ(Ann->Gold, After);
    Team->HandleQuickChat(Ann, 3, FVector::ZeroVector, nullptr);
    EXPECT_EQ(AI->PendingAnswers.size(), 2u);
}

TEST_F(AIPlayerWorld, AnAnswerComesOneAndAHalfToTwoSecondsLaterOnItsClock)
{
    State->bWatching = true;
    AI->Personality.Lines.PingThanks = {FText::FromString("Any time.")};
    AI->QueueAnswer(AI->Personality.Lines.PingThanks, {}, FVector::ZeroVector);
    ASSERT_EQ(AI->PendingAnswers.size(), 1u);
    const FBwQueuedAnswer Answer = AI->PendingAnswers[0];
    // A watched game times its answers on the match clock.
    EXPECT_TRUE(Answer.bOnMatchClock);
    EXPECT_GE(Answer.DueTime, 1.2);
    EXPECT_LT(Answer.DueTime, 2.0);
    AI->ReleaseDueAnswers(Answer.DueTime, false);
    EXPECT_EQ(AI->PendingAnswers.size(), 1u) << "the real clock doesn't release a match-clock answer";
    AI->ReleaseDueAnswers(Answer.DueTime - 0.01, true);
    EXPECT_EQ(AI->PendingAnswers.size(), 1u);
    const FLogCapture Log;
    AI->ReleaseDueAnswers(Answer.DueTime, true);
    EXPECT_TRUE(AI->PendingAnswers.empty());
    const TArray<FLogCapture::FLine> Lines = Log.GetLines();
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line) { return Line.Message.Contains("says: Any time."); }));
}

TEST_F(AIPlayerWorld, ABuildHerePingIsTakenOnAndBuiltNearTheSpot)
{
    GameMode->bWatch = false;
    ABwPlayerState* const Ann = LogInPlayer("Ann");
    ASSERT_NE(Ann, nullptr);
    AI->Personality.Lines.PingBuild = {FText::FromString("On it, {player}.")};
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    Seat->SetGold(5000);
    const FVector Asked(600.0, 700.0, 0.0);
    const FLogCapture Log;
    UBwAITeam::Get(World.Get())->HandleQuickChat(Ann, 0, Asked, nullptr);
    EXPECT_EQ(AI->AskedByName, "Ann");
    EXPECT_GT(AI->AskedUntil, 119.0);
    EXPECT_EQ(AI->NextThinkTime, 0.0);
    ASSERT_EQ(AI->PendingAnswers.size(), 1u);
    TArray<FBwAIOption> Options;
    AI->PlanBuilds(Options);
    const auto Cover =
        std::find_if(Options.begin(), Options.end(), [](const FBwAIOption& Option) { return Option.Kind == "cover"; });
    ASSERT_NE(Cover, Options.end());
    EXPECT_FLOAT_EQ(Cover->Value, 800.0f);
    EXPECT_TRUE(Cover->Description.EndsWith(", where Ann asked"));
    EXPECT_TRUE(Cover->Act().IsEmpty());
    EXPECT_LE(FVector::Dist2D(Cover->Location, Asked), 600.0);
    EXPECT_EQ(AI->GetOwnTowers().size(), 1u);
    // Done: the ask is forgotten.
    EXPECT_EQ(AI->AskedUntil, -1.0);
    EXPECT_TRUE(AI->AskedByName.IsEmpty());
    const TArray<FLogCapture::FLine> Lines = Log.GetLines();
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line) {
                                return Line.Message.Contains("(Builder) will build where Ann asked, near (600, 700).");
                            }));
}

TEST_F(AIPlayerWorld, AMergeAskedOfTheSeatIsJudgedAndAnsweredOneAndAHalfToTwoSecondsLater)
{
    GameMode->bWatch = false;
    APlayerController* const AnnController = LogIn("Ann", false);
    ABwPlayerState* const Ann = BwGetPlayerState(AnnController);
    ASSERT_NE(Ann, nullptr);
    // Two Beacons whose beam runs along the x axis, and a tower of each player in it.
    const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
    SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
    SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    ABwTowerBase* const Mine =
        SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"), Seat, FVector(300, 0, 0));
    ABwTowerBase* const Hers = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow}, "Frost"), Ann,
                                          FVector(700.0, 0.0, 0.0));
    AI->Personality.Lines.SaysYes = {FText::FromString("Yes, {player}: {gain}.")};
    AI->Personality.Lines.SaysNoWeak = {FText::FromString("No, {player}: {gain}.")};
    AI->Personality.Lines.SaysNoStyle = AI->Personality.Lines.SaysNoWeak;
    const FLogCapture Log;
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Mine, Hers), "");
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    ASSERT_EQ(AI->PendingAnswers.size(), 1u);
    const FBwQueuedAnswer Answer = AI->PendingAnswers[0];
    EXPECT_NE(Answer.MergeId, -1);
    EXPECT_FALSE(Answer.bOnMatchClock);
    const double Now = World->GetRealTimeSeconds();
    EXPECT_GE(Answer.DueTime - Now, 1.2);
    EXPECT_LT(Answer.DueTime - Now, 2.0);
    const TArray<FLogCapture::FLine> Judged = Log.GetLines();
    EXPECT_TRUE(std::any_of(Judged.begin(), Judged.end(),
                            [](const FLogCapture::FLine& Line)
                            { return Line.Message.Contains("(Builder) judges Ann's merge into "); }));
    // Not yet due: the merge still waits; due: the seat answers and the merge is settled either way.
    AI->ReleaseDueAnswers(Answer.DueTime - 0.1, false);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    AI->ReleaseDueAnswers(Answer.DueTime, false);
    EXPECT_TRUE(AI->PendingAnswers.empty());
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    // 10% more to anyone and 15% to its taste, over an AcceptGain of 0.05: yes, said with the gain in words.
    EXPECT_TRUE(Answer.bApprove);
    const TArray<FLogCapture::FLine> Lines = Log.GetLines();
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line)
                            { return Line.Message.Contains("10% more to anyone, 15% to it: yes."); }));
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line)
                            { return Line.Message.Contains("says: Yes, Ann: 10% better."); }));
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FLogCapture::FLine& Line)
                            { return Line.Message.Contains("approved the merge."); }));
}

namespace BwAIPlayerTestPrivate
{
// Where the named section's length stands in the payload, right after its name; 0 when it has no such section.
size_t FindSectionLength(const TArray<uint8>& Payload, const char* const Name)
{
    TArray<uint8> Tag;
    {
        FMemoryWriter Writer(Tag);
        FString Text = Name;
        Writer << Text;
    }
    const auto Found = std::search(Payload.begin(), Payload.end(), Tag.begin(), Tag.end());
    return Found == Payload.end() ? 0 : static_cast<size_t>(Found - Payload.begin()) + Tag.size();
}

int64 SectionLength(const TArray<uint8>& Payload, const char* const Name)
{
    int64 Length = 0;
    if (const size_t LengthAt = FindSectionLength(Payload, Name))
    {
        std::memcpy(&Length, Payload.data() + LengthAt, sizeof(Length));
    }
    return Length;
}

// The payload with the named section's body cut to its first Keep bytes, as an older build wrote it.
TArray<uint8> WithSectionCut(const TArray<uint8>& Payload, const char* const Name, const int64 Keep)
{
    const size_t LengthAt = FindSectionLength(Payload, Name);
    if (LengthAt == 0)
    {
        ADD_FAILURE() << "no section " << Name;
        return Payload;
    }
    int64 Length = 0;
    std::memcpy(&Length, Payload.data() + LengthAt, sizeof(Length));
    TArray<uint8> Cut(Payload.begin(), Payload.begin() + static_cast<std::ptrdiff_t>(LengthAt));
    const int64 Kept = std::min(Keep, Length);
    Cut.insert(Cut.end(), reinterpret_cast<const uint8*>(&Kept), reinterpret_cast<const uint8*>(&Kept) + 8);
    const size_t BodyAt = LengthAt + sizeof(Length);
    Cut.insert(Cut.end(), Payload.begin() + static_cast<std::ptrdiff_t>(BodyAt),
               Payload.begin() + static_cast<std::ptrdiff_t>(BodyAt + static_cast<size_t>(Kept)));
    Cut.insert(Cut.end(), Payload.begin() + static_cast<std::ptrdiff_t>(BodyAt + static_cast<size_t>(Length)),
               Payload.end());
    return Cut;
}
} // namespace BwAIPlayerTestPrivate

namespace BwAIPlayerTestPrivate
{
// One counted member of the "Team" section: how to give it one entry, and how many it holds.
struct FTeamCount
{
    const char* Member;
    TFunction<void(UBwAITeam&)> GiveOne;
    TFunction<size_t(const UBwAITeam&)> Count;
};

// The team's part of the "Team" section, its board reading last, as the resume point writes it.
TArray<uint8> WriteTeamSection(UBwAITeam& Team)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    Team.SerializeTeam(Writer);
    Team.SerializeBoardReading(Writer);
    return Bytes;
}
} // namespace BwAIPlayerTestPrivate

// Every count the "Team" section reads is checked against the bytes left before anything is made that long: the
// largest count a reader takes, the front's largest, one past them or a negative one is refused with a reason, and
// the member is never grown to it.
TEST_F(AIPlayerWorld, EveryCountOfTheTeamSectionIsCheckedAgainstTheBytesLeft)
{
    using namespace BwAIPlayerTestPrivate;
    const FBwPointerTableScope Table(TArray<FWeakObjectPtr>{FWeakObjectPtr(AI), FWeakObjectPtr(Seat)});
    ABwAIPlayer* const Player = AI;
    ABwPlayerState* const Person = Seat;
    const FBwMeasureKey Key{4, 2, 300, 0};
    const FTeamCount Members[] = {
        {"SeatIndex",
         [Player](UBwAITeam& T) {
             T.SeatIndex = {{Player, 1}};
         },
         [](const UBwAITeam& T) { return T.SeatIndex.size(); }},
        {"Leans",
         [Player](UBwAITeam& T) {
             T.Leans = {{Player, FBwMeasureMix{1.25f, 1.0f, 1.0f, 1.0f}}};
         },
         [](const UBwAITeam& T) { return T.Leans.size(); }},
        {"LastAskedAt",
         [Person](UBwAITeam& T) {
             T.LastAskedAt = {{Person, 3.0}};
         },
         [](const UBwAITeam& T) { return T.LastAskedAt.size(); }},
        {"LastHelper",
         [Person, Player](UBwAITeam& T) {
             T.LastHelper = {{Person, Player}};
         },
         [](const UBwAITeam& T) { return T.LastHelper.size(); }},
        {"GoldGivenWave",
         [Person](UBwAITeam& T) {
             T.GoldGivenWave = {{Person, 2}};
         },
         [](const UBwAITeam& T) { return T.GoldGivenWave.size(); }},
        {"GoldAtWaveStarts",
         [Player](UBwAITeam& T) {
             T.GoldAtWaveStarts = {{Player, FBwGoldAtWaves{10, 1}}};
         },
         [](const UBwAITeam& T) { return T.GoldAtWaveStarts.size(); }},
        {"Front", [](UBwAITeam& T) { T.Front = {0.5f}; }, [](const UBwAITeam& T) { return T.Front.size(); }},
        {"HealthByPoint", [](UBwAITeam& T) { T.HealthByPoint = {1.0f}; },
         [](const UBwAITeam& T) { return T.HealthByPoint.size(); }},
        {"FrontSamples", [](UBwAITeam& T) { T.FrontSamples.resize(1); },
         [](const UBwAITeam& T) { return T.FrontSamples.size(); }},
        {"MeasureCache",
         [Key](UBwAITeam& T) {
             T.MeasureCache[Key] = FBwMeasureMix{1.0f, 2.0f, 3.0f, 4.0f};
         },
         [](const UBwAITeam& T) { return T.MeasureCache.size(); }},
        {"NextLevelCache",
         [Key](UBwAITeam& T) {
             T.NextLevelCache[Key] = FBwMeasureMix{1.0f, 2.0f, 3.0f, 4.0f};
         },
         [](const UBwAITeam& T) { return T.NextLevelCache.size(); }},
        {"Board.Towers",
         [](UBwAITeam& T) {
             T.Board.Towers = {FBwAIBoardTower{FVector(1.0, 2.0, 3.0), 45.0f}};
         },
         [](const UBwAITeam& T) { return T.Board.Towers.size(); }},
        {"Board.Beacons", [](UBwAITeam& T) { T.Board.Beacons = {FVector(5.0, 6.0, 7.0)}; },
         [](const UBwAITeam& T) { return T.Board.Beacons.size(); }},
        {"Board.BeaconsByOwner",
         [Person](UBwAITeam& T) {
             T.Board.BeaconsByOwner = {{Person, 1}};
         },
         [](const UBwAITeam& T) { return T.Board.BeaconsByOwner.size(); }},
        {"Board.UnmergedByName",
         [](UBwAITeam& T) {
             T.Board.UnmergedByName = {{"Marksman", 2}};
         },
         [](const UBwAITeam& T) { return T.Board.UnmergedByName.size(); }},
    };
    const int32 Hostile[] = {67108864, 67108865, 1048576, 1048577, -1};
    for (const FTeamCount& Member : Members)
    {
        UBwAITeam* const One = NewObject<UBwAITeam>();
        Member.GiveOne(*One);
        BwClearSerialRefusal();
        const TArray<uint8> Without = WriteTeamSection(*NewObject<UBwAITeam>());
        const TArray<uint8> With = WriteTeamSection(*One);
        ASSERT_FALSE(BwWasSerialRefused()) << Member.Member << ": " << *BwGetSerialRefusalReason();
        // The first byte the one entry changes is its member's count.
        const auto Differs = std::mismatch(Without.begin(), Without.end(), With.begin()).first;
        ASSERT_NE(Differs, Without.end()) << Member.Member;
        const size_t CountAt = static_cast<size_t>(Differs - Without.begin());
        int32 Stored = 0;
        std::memcpy(&Stored, With.data() + CountAt, sizeof(Stored));
        ASSERT_EQ(Stored, 1) << Member.Member;
        for (const int32 Count : Hostile)
        {
            TArray<uint8> Bytes = With;
            std::memcpy(Bytes.data() + CountAt, &Count, sizeof(Count));
            UBwAITeam* const Victim = NewObject<UBwAITeam>();
            BwClearSerialRefusal();
            FMemoryReader Reader(Bytes);
            Victim->SerializeTeam(Reader);
            Victim->SerializeBoardReading(Reader);
            EXPECT_TRUE(BwWasSerialRefused()) << Member.Member << " of " << Count;
            EXPECT_FALSE(BwGetSerialRefusalReason().IsEmpty()) << Member.Member << " of " << Count;
            EXPECT_LE(Member.Count(*Victim), 1u) << Member.Member << " of " << Count;
        }
    }
}

// A resume point cut short anywhere in its "Team" section is refused with its reason, and nothing crashes.
TEST_F(AIPlayerWorld, AResumePointCutShortInItsTeamSectionIsRefusedWithItsReason)
{
    using namespace BwAIPlayerTestPrivate;
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    Team->Front = {0.5f, 0.25f};
    Team->FrontSamples.resize(2);
    Team->MeasureCache[FBwMeasureKey{4, 2, 300, 0}] = FBwMeasureMix{1.0f, 2.0f, 3.0f, 4.0f};
    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    const size_t LengthAt = FindSectionLength(Payload, "Team");
    ASSERT_NE(LengthAt, 0u);
    const size_t BodyAt = LengthAt + sizeof(int64);
    const size_t Length = static_cast<size_t>(SectionLength(Payload, "Team"));
    struct FCut
    {
        const char* Where;
        size_t Kept;
    };
    const FCut Cuts[] = {
        {"in its length", LengthAt + 3},  {"at its first field", BodyAt},        {"a byte in", BodyAt + 1},
        {"halfway", BodyAt + Length / 2}, {"a byte short", BodyAt + Length - 1},
    };
    for (const FCut& Cut : Cuts)
    {
        const TArray<uint8> Short(Payload.begin(), Payload.begin() + static_cast<std::ptrdiff_t>(Cut.Kept));
        BwClearSerialRefusal();
        BwReadFromBytes(Short, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
        EXPECT_TRUE(BwWasSerialRefused()) << Cut.Where;
        EXPECT_FALSE(BwGetSerialRefusalReason().IsEmpty()) << Cut.Where;
    }
}

// A resume point written before the AI kept its part holds the "AI" section's count alone and an empty "Team"
// section: it still reads, the seats and the team thinking on from fresh.
TEST_F(AIPlayerWorld, AResumePointFromBeforeTheAIKeptItsPartStillReads)
{
    using namespace BwAIPlayerTestPrivate;
    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    const TArray<uint8> Older = WithSectionCut(WithSectionCut(Payload, "AI", 4), "Team", 0);
    ASSERT_LT(Older.size(), Payload.size());

    const FLogCapture Log;
    const TArray<uint8>* const Both[] = {&Payload, &Older};
    for (const TArray<uint8>* const Bytes : Both)
    {
        BwClearSerialRefusal();
        BwReadFromBytes(*Bytes, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
        EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Resume: the point was written before AI players kept their part: 1 AI "
                                            "player thinks on from fresh."),
              1);
}

// A point written before the seats kept their asks ends the "AI" section after the seats' parts: it still reads,
// and the asks of a point written now come back.
TEST_F(AIPlayerWorld, TheSeatsAsksComeBackAndAPointWrittenBeforeThemStillReads)
{
    using namespace BwAIPlayerTestPrivate;
    AI->NextAskTime = 42.0;
    AI->AskedTowers.insert("000000003@2");
    AI->OfferedPairs["000000001+000000002"] = 600.0;
    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    TArray<uint8> Asks;
    {
        FMemoryWriter Writer(Asks);
        AI->SerializeAsks(Writer);
        AI->SerializePlans(Writer);
        AI->SerializeSilence(Writer);
    }
    const TArray<uint8> Older =
        WithSectionCut(Payload, "AI", SectionLength(Payload, "AI") - static_cast<int64>(Asks.size()));

    AI->NextAskTime = 0.0;
    AI->AskedTowers.clear();
    AI->OfferedPairs.clear();
    BwClearSerialRefusal();
    BwReadFromBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(AI->NextAskTime, 42.0);
    EXPECT_TRUE(AI->AskedTowers.contains("000000003@2"));
    EXPECT_DOUBLE_EQ(AI->OfferedPairs["000000001+000000002"], 600.0);

    AI->NextAskTime = 0.0;
    BwClearSerialRefusal();
    BwReadFromBytes(Older, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(AI->NextAskTime, 0.0) << "an older point has no asks to read";
}

// The seat's signature plan and its bookkeeping come back from a point; a point written before the seats kept plans
// ends the "AI" section after the asks and still reads; a plan of more than three parts is refused.
TEST_F(AIPlayerWorld, TheSignaturePlanComesBackAndAPointWrittenBeforeItStillReads)
{
    using namespace BwAIPlayerTestPrivate;
    FBwSignaturePlan Plan;
    Plan.Fusion = 15;
    for (const int32 Kind : {0, 1, 4})
    {
        Plan.Towers.push_back(Kind);
        Plan.ToBuild.push_back(Kind);
    }
    for (const uint8 Role : {0, 1, 4})
    {
        Plan.Roles.push_back(Role);
    }
    Plan.BeaconsNeeded = 2;
    Plan.BuildCost = 710;
    Plan.Reason = "Meteor: a Marksman, a Mortar and a Blaze, 710 gold to build";
    AI->SignaturePlan = Plan;
    AI->PlanSteps = 3;
    AI->PlanStepWave = 4;
    AI->DroppedSignatures = {13};
    AI->MadeSignatures = {8};
    AI->NextPlanWave = 9;
    AI->FeederIdle = 5;
    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    TArray<uint8> Plans;
    {
        FMemoryWriter Writer(Plans);
        AI->SerializePlans(Writer);
    }
    // A point from before the plans has no silences after them either.
    const TArray<uint8> Older =
        WithSectionCut(Payload, "AI", SectionLength(Payload, "AI") - static_cast<int64>(Plans.size() + sizeof(double)));

    AI->SignaturePlan.reset();
    AI->PlanSteps = 0;
    AI->DroppedSignatures.clear();
    AI->MadeSignatures.clear();
    AI->NextPlanWave = 0;
    AI->FeederIdle = 0;
    BwClearSerialRefusal();
    BwReadFromBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    ASSERT_TRUE(AI->SignaturePlan.has_value());
    EXPECT_EQ(AI->SignaturePlan->Fusion, 15);
    EXPECT_EQ(AI->SignaturePlan->Roles.size(), 3u);
    EXPECT_EQ(AI->SignaturePlan->Roles[2], 4);
    EXPECT_EQ(AI->SignaturePlan->BuildCost, 710);
    EXPECT_EQ(AI->SignaturePlan->Reason, Plan.Reason);
    EXPECT_EQ(AI->PlanSteps, 3);
    EXPECT_EQ(AI->PlanStepWave, 4);
    EXPECT_EQ(AI->DroppedSignatures, TArray<uint8>{13});
    EXPECT_EQ(AI->MadeSignatures, TArray<uint8>{8});
    EXPECT_EQ(AI->NextPlanWave, 9);
    EXPECT_EQ(AI->FeederIdle, 5);

    AI->SignaturePlan.reset();
    BwClearSerialRefusal();
    BwReadFromBytes(Older, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_FALSE(AI->SignaturePlan.has_value()) << "an older point has no plan to read";

    // The plan's first list (Towers) follows its flag (four bytes) and fusion id: a count of 4 is more than a recipe
    // holds.
    TArray<uint8> Hostile = Plans;
    const int32 TooMany = 4;
    std::memcpy(Hostile.data() + sizeof(uint32) + sizeof(uint8), &TooMany, sizeof(TooMany));
    BwClearSerialRefusal();
    FMemoryReader Reader(Hostile);
    AI->SerializePlans(Reader);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(), "a signature plan of 4 parts");
}

// A resumed game's real clock starts again, so the seat's speech carries over as how long it has been quiet; a point
// written before the silences were kept ends the "AI" section after the plans and still reads.
TEST_F(AIPlayerWorld, TheSeatsSilenceComesBackAndAPointWrittenBeforeItStillReads)
{
    using namespace BwAIPlayerTestPrivate;
    const double Now = World->GetRealTimeSeconds();
    AI->LastLineTime = Now - 40.0;
    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    const int64 SilenceBytes = static_cast<int64>(sizeof(double)) * static_cast<int64>(GameMode->AIPlayerSeats.size());
    const TArray<uint8> Older = WithSectionCut(Payload, "AI", SectionLength(Payload, "AI") - SilenceBytes);

    // The seat spoke a moment ago: the point puts back its forty seconds of quiet.
    AI->LastLineTime = Now;
    BwClearSerialRefusal();
    BwReadFromBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(AI->GetSilence(), 40.0);

    AI->LastLineTime = Now;
    BwClearSerialRefusal();
    BwReadFromBytes(Older, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(AI->GetSilence(), 0.0) << "an older point has no silence to read";
}

// The team's board reading ends the "Team" section: it comes back as it was read, the Beacons' owner through the
// pointer table, and the team keeps it instead of reading the board again at once; a point written before the team
// kept it ends the section before it and still reads, the board then read again.
TEST_F(AIPlayerWorld, TheTeamsBoardReadingComesBackAndAPointWrittenBeforeItStillReads)
{
    using namespace BwAIPlayerTestPrivate;
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    Team->GetBoard();
    const FVector TowerAt(250.0, -40.5, 12.0);
    Team->Board.Towers = {FBwAIBoardTower{TowerAt, 45.0f}};
    Team->Board.Beams = {FBwBeaconBeam{7, 9, FVector(1.0, 2.0, 120.0), FVector(-3.5, 4.25, 120.0)}};
    Team->Board.Fighters = {FBwAIFighter{FVector(10.0, 20.0, 0.0), 90000.0f, 2.5f, 1, false}};
    Team->Board.FighterReach = {3, 1, 4};
    Team->Board.DamageReach = {1, 5};
    Team->Board.Beacons = {FVector(5.0, 6.0, 7.0)};
    Team->Board.UnmergedByName = {{"Marksman", 2}, {"Mortar", 1}};
    Team->Board.BeaconsByOwner = {{Seat, 3}};
    Team->BoardTime = 12.5;
    const FBwAIBoard Saved = Team->Board;

    TArray<uint8> Payload;
    BwClearSerialRefusal();
    BwWriteToBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    TArray<uint8> Reading;
    {
        FMemoryWriter Writer(Reading);
        FBwAIBoard Copy = Saved;
        Copy.BeaconsByOwner.clear();
        double Time = 0.0;
        Writer << Time;
        BwClearSerialRefusal();
        BwSerializeAIMemory(Copy, Writer);
    }
    // The owner's place in the table (four bytes) is all the copy without it lacks, beside the pair's count.
    const int64 ReadingBytes = static_cast<int64>(Reading.size()) + 8;
    const TArray<uint8> Older = WithSectionCut(Payload, "Team", SectionLength(Payload, "Team") - ReadingBytes);

    Team->Board = FBwAIBoard();
    Team->BoardTime = -1.0;
    BwClearSerialRefusal();
    BwReadFromBytes(Payload, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(Team->BoardTime, 12.5);
    const FBwAIBoard& Read = Team->Board;
    ASSERT_EQ(Read.Beams.size(), 1u);
    EXPECT_EQ(Read.Beams[0].TowerA, 7);
    EXPECT_EQ(Read.Beams[0].TowerB, 9);
    EXPECT_EQ(Read.Beams[0].EndB, FVector(-3.5, 4.25, 120.0));
    ASSERT_EQ(Read.Towers.size(), 1u);
    EXPECT_EQ(Read.Towers[0].Location, TowerAt);
    EXPECT_EQ(Read.Towers[0].Footprint, 45.0f);
    ASSERT_EQ(Read.Fighters.size(), 1u);
    EXPECT_EQ(Read.Fighters[0].RangeSq, 90000.0f);
    EXPECT_EQ(Read.Fighters[0].Worth, 2.5f);
    EXPECT_EQ(Read.Fighters[0].Beacons, 1);
    EXPECT_FALSE(Read.Fighters[0].bDealsDamage);
    EXPECT_EQ(Read.FighterReach, Saved.FighterReach);
    EXPECT_EQ(Read.DamageReach, Saved.DamageReach);
    EXPECT_EQ(Read.Beacons, Saved.Beacons);
    EXPECT_EQ(Read.UnmergedByName, Saved.UnmergedByName);
    ASSERT_EQ(Read.BeaconsByOwner.size(), 1u);
    EXPECT_EQ(Read.BeaconsByOwner[0].first.Get(), Seat);
    EXPECT_EQ(Read.BeaconsByOwner[0].second, 3);
    EXPECT_EQ(Team->GetBoard().FighterReach, Saved.FighterReach) << "the reading read back stands until it is due";

    Team->Board = FBwAIBoard();
    Team->BoardTime = -1.0;
    BwClearSerialRefusal();
    BwReadFromBytes(Older, [this](FArchive& Ar) { GameMode->GetSaves().SerializeResumeState(Ar); });
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_DOUBLE_EQ(Team->BoardTime, -1.0) << "an older point has no board to read";
    Team->GetBoard();
    EXPECT_GE(Team->BoardTime, 0.0) << "the board is read again from the towers";
    EXPECT_NE(Team->Board.FighterReach, Saved.FighterReach);
}

// Outside a resume point there is no pointer table: a board whose Beacons have a live owner writes the owner as
// none and is refused, naming the owner.
TEST_F(AIPlayerWorld, ABoardReadingOutsideAPointRefusesItsBeaconOwner)
{
    FBwAIBoard Board;
    Board.BeaconsByOwner = {{Seat, 1}};
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwClearSerialRefusal();
    BwSerializeAIMemory(Board, Writer);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(),
              FString::Printf("a pointer to %s that has no place in the table", *Seat->GetName()));
    // Seven empty lists' counts, then the pair's count, the owner's place (-1) and its number.
    ASSERT_EQ(Bytes.size(), 7u * 4u + 4u + 4u + 4u);
    int32 Place = 0;
    std::memcpy(&Place, Bytes.data() + 32, sizeof(Place));
    EXPECT_EQ(Place, -1);
    BwClearSerialRefusal();
}

// The team's project record in its wire form: five references as places in the pointer table, the part's kind, what
// it merged into, the gain, the start wave, the id and the agreement; a place that names an object of another class
// reads as none, without a refusal.
TEST_F(AIPlayerWorld, TheTeamsProjectRecordKeepsItsReferencesAsPlacesInThePointerTable)
{
    FBwTeamProject Project;
    Project.LeadAI = AI;
    Project.PartnerAI = AI;
    Project.Person = Seat;
    Project.PartDefIndex = 4;
    Project.Merged = "Firestorm";
    Project.Gain = 0.375f;
    Project.StartWave = 6;
    Project.Id = 3;
    Project.bPersonAgreed = true;
    TArray<uint8> Bytes;
    {
        const FBwPointerTableScope Table({FWeakObjectPtr(AI), FWeakObjectPtr(Seat)});
        FMemoryWriter Writer(Bytes);
        BwClearSerialRefusal();
        BwSerializeAITeamProject(Writer, Project);
        ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    }
    // Five places, the kind, "Firestorm" with its count and terminator, the gain, wave and id, the agreement.
    ASSERT_EQ(Bytes.size(), 5u * 4u + 4u + (4u + 10u) + 3u * 4u + 4u);
    const int32 Places[] = {0, -1, 0, 1, -1};
    for (size_t Index = 0; Index < 5; ++Index)
    {
        int32 Place = 0;
        std::memcpy(&Place, Bytes.data() + 4 * Index, sizeof(Place));
        EXPECT_EQ(Place, Places[Index]) << "reference " << Index;
    }

    FBwTeamProject Read;
    {
        // The table read against holds the player state where the AI player stood.
        const FBwPointerTableScope Table({FWeakObjectPtr(Seat), FWeakObjectPtr(Seat)});
        FMemoryReader Reader(Bytes);
        BwClearSerialRefusal();
        BwSerializeAITeamProject(Reader, Read);
        EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    }
    EXPECT_EQ(Read.LeadAI.Get(), nullptr) << "a player state is no AI player";
    EXPECT_EQ(Read.PartnerAI.Get(), nullptr);
    EXPECT_EQ(Read.Person.Get(), Seat);
    EXPECT_EQ(Read.PartDefIndex, 4);
    EXPECT_EQ(Read.Merged, "Firestorm");
    EXPECT_EQ(Read.Gain, 0.375f);
    EXPECT_EQ(Read.StartWave, 6);
    EXPECT_EQ(Read.Id, 3);
    EXPECT_TRUE(Read.bPersonAgreed);
}

TEST_F(AIPlayerWorld, InASignaturePuzzleAKindBringingARecipeTraitNoOwnTowerHasScoresThreeTimesAsMuch)
{
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    Seat->SetGold(5000);
    // Plaguefire's towers: Marksman (crit), Blaze (burn) and Poison fight; its recipe is crit, burn and poison.
    State->PuzzleId = "Plaguefire";
    const TArray<EBwTrait> Recipe = BwSignatureTraitsWithin(BwPuzzleSignatureTraits(*AI));
    ASSERT_TRUE(std::find(Recipe.begin(), Recipe.end(), EBwTrait::Crit) != Recipe.end());
    // A tower of the seat's that fights nothing and is no Beacon, so only the traits it holds change.
    FBwTowerSpec Holder = BwMakeTestTowerSpec(EBwDelivery::None, {}, "Probe");
    for (const EBwTrait Trait : Recipe)
    {
        Holder.Traits.push_back(BwMakeTestTowerSpec(EBwDelivery::None, {Trait}, "Probe").Traits[0]);
    }
    ABwTowerBase* const Probe = SpawnTower(Holder, Seat, FVector(4000.0, 4000.0, 0.0));
    ASSERT_NE(Probe, nullptr);
    const auto ValuesByKind = [this]
    {
        TArray<FBwAIOption> Options;
        AI->PlanBuilds(Options);
        TMap<FString, float> Values;
        for (const FBwAIOption& Option : Options)
        {
            Values[Option.Kind] = Option.Value;
        }
        return Values;
    };
    const TMap<FString, float> AllHeld = ValuesByKind();
    // Now only crit is held: the Blaze and the Poison bring what's missing, the Marksman doesn't.
    Probe->Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Crit}, "Probe");
    const TMap<FString, float> CritHeld = ValuesByKind();
    const struct
    {
        const char* Kind;
        float Factor;
    } Cases[] = {{"build Marksman", 1.0f}, {"build Blaze", 3.0f}, {"build Poison", 3.0f}};
    for (const auto& Case : Cases)
    {
        ASSERT_TRUE(AllHeld.contains(Case.Kind) && CritHeld.contains(Case.Kind)) << Case.Kind;
        EXPECT_NEAR(CritHeld.at(Case.Kind) / AllHeld.at(Case.Kind), Case.Factor, 1e-5f) << Case.Kind;
    }
    // Outside the puzzle nothing is missing.
    State->PuzzleId = NAME_None;
    EXPECT_TRUE(BwPuzzleSignatureTraits(*AI).empty());
}
