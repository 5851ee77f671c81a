#include "../Match/BwEconomyTestWorld.h"
#include "BwMatchPairTest.h"
#include "BwSimTestBoard.h"
#include "Components/SpringArmComponent.h"
#include "Engine/LocalPlayer.h"
#include "LogCapture.h"
#include "Match/Merges/BwMerges.h"
#include "Misc/CommandLine.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/Effects/BwCosmeticBudget.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace BwPlayerControllerScriptedTestsTest
{
// The host's own player Ann, begun with the test's switches, and the joiners Bo and Cy; two Beacons whose beam runs
// along the x axis from 0 to 1000, and a tower of each player near it.
class ScriptedMatch : public BwEconomyTest::EconomyWorld
{
protected:
    void StartWith(const char* const Switches)
    {
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        Ann = Cast<ABwPlayerController>(LogIn("Ann", false));
        Bo = Cast<ABwPlayerController>(LogIn("Bo"));
        Cy = Cast<ABwPlayerController>(LogIn("Cy"));
        ASSERT_TRUE(Ann && Bo && Cy);
        // This machine's player ticks as the player's own.
        Ann->SetPlayer(NewObject<ULocalPlayer>());
        SetGoldMode(EBwGoldMode::Split);
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
        Leader = Fighter(Ann, 300.0, 0.0, "Ember");
        BosTower = Fighter(Bo, 300.0, 900.0, "Frost");
        CysTower = Fighter(Cy, 700.0, 900.0, "Spark");
    }
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        EconomyWorld::TearDown();
    }
    ABwTowerBase* Fighter(ABwPlayerController* const Owner, const double X, const double Y, const char* const Name)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, Name),
                          BwGetPlayerState(Owner), FVector(X, Y, 0.0));
    }
    // The frames of a tenth of a second from now on at which a log line holding Text was written, as seconds.
    TArray<double> SecondsOfLines(const char* const Text, const int32 Frames)
    {
        TArray<double> Seconds;
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            const int32 Before = Log.Count(ELogVerbosity::Log, Text);
            World.TickFrames(1, 0.1f);
            for (int32 Line = Before; Line < Log.Count(ELogVerbosity::Log, Text); ++Line)
            {
                Seconds.push_back(Frame / 10.0);
            }
        }
        return Seconds;
    }
    // Ann asks Bo and Cy for a merge, Bo approves a second later (the host sends the merge's wait afresh), and
    // the match runs on in frames of a tenth until Seconds have passed since the ask.
    void AskAndPlay(const double Seconds)
    {
        ASSERT_EQ(GameMode->GetMerges().TryMergeTowers(Ann, Leader, {BosTower, CysTower}), "");
        const int32 Id = GameMode->GetMerges().GetPendingMerges().back().Id;
        for (int32 Frame = 0; Frame < static_cast<int32>(Seconds * 10.0 + 0.5); ++Frame)
        {
            if (Frame == 10)
            {
                GameMode->GetMerges().AnswerMergeApproval(Bo, Id, true, FBwMergeReason());
            }
            World.TickFrames(1, 0.1f);
        }
    }
    int32 Withdrawn() const { return Log.Count(ELogVerbosity::Log, "Ann withdrew their merge."); }

    FString SavedCommandLine = FCommandLine::Get();
    FLogCapture Log;
    ABwPlayerController* Ann = nullptr;
    ABwPlayerController* Bo = nullptr;
    ABwPlayerController* Cy = nullptr;
    ABwTowerBase* Leader = nullptr;
    ABwTowerBase* BosTower = nullptr;
    ABwTowerBase* CysTower = nullptr;
};

class CancelMergeTest : public ScriptedMatch
{
};
using ScriptedSwitchTest = ScriptedMatch;

// A case of a switch that acts on a clock: the switches, the log line, and the seconds from begin play at which
// it is written in a match played 25 s.
struct FTimedCase
{
    const char* Switches;
    const char* Line;
    TArray<double> Seconds;
};
class TimedSwitchTest : public ScriptedMatch, public ::testing::WithParamInterface<FTimedCase>
{
};

// A foliage switch, and how many times Ann's clearing is logged on the host.
struct FFoliageCase
{
    const char* Switches;
    int32 Cleared;
};
class FoliageSwitchTest : public ScriptedMatch, public ::testing::WithParamInterface<FFoliageCase>
{
};

// A showcase switch, the enemies the game mode has on show, and where the camera ends up and its zoom.
struct FShowcaseCase
{
    const char* Switches;
    int32 EnemiesOnShow;
    double X;
    double Y;
    float Zoom;
};
class ShowcaseSwitchTest : public ScriptedMatch, public ::testing::WithParamInterface<FShowcaseCase>
{
};

// A joiner playing by itself with -BwAutoPlay (the switches are the process's, read at begin play).
class AutoPlayTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    void SetUp() override
    {
        FCommandLine::Set(SavedCommandLine + " -BwAutoPlay");
        FBwMatchPair::SetUp();
    }
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        FBwMatchPair::TearDown();
    }
    FString SavedCommandLine = FCommandLine::Get();
};

// -BwShowEnemyCard='s word, and the card it opens in a match whose forecast holds wave 3 (health x1.5: five Moths,
// then a group of two Beetles) and wave 4 (health x2: one boss Ogre), with one summon on Bo's tower.
struct FEnemyCardCase
{
    const char* Word;
    const char* Kind;
    float HealthScale;
    int32 Wave;
    bool bBoss;
    int32 Count;
    bool bSummon;
};
class EnemyCardSwitchTest : public ScriptedMatch, public ::testing::WithParamInterface<FEnemyCardCase>
{
protected:
    UBwEnemyDefinition* Kind(const FString& Name)
    {
        UBwEnemyDefinition* const Definition = NewObject<UBwEnemyDefinition>();
        Kinds.emplace(Name, TStrongObjectPtr<UBwEnemyDefinition>(Definition));
        return Definition;
    }
    static FBwWaveGroup Group(UBwEnemyDefinition* const Enemy, const int32 Count, const bool bBoss)
    {
        FBwWaveGroup Made;
        Made.Enemy = Enemy;
        Made.Count = Count;
        Made.bBoss = bBoss;
        return Made;
    }
    void AddForecast()
    {
        FBwForecastWave Third;
        Third.WaveNumber = 3;
        Third.Wave.HealthMultiplier = 1.5f;
        Third.Wave.Groups = {Group(Kind("Moth"), 5, false), Group(Kind("Beetle"), 2, false)};
        FBwForecastWave Fourth;
        Fourth.WaveNumber = 4;
        Fourth.Wave.HealthMultiplier = 2.0f;
        Fourth.Wave.Groups = {Group(Kind("Ogre"), 1, true)};
        State->Forecast = {Third, Fourth};
        FBwSummonView Summon;
        Summon.Id = 7;
        BosTower->Summons = {Summon};
    }
    TMap<FString, TStrongObjectPtr<UBwEnemyDefinition>> Kinds;
};
} // namespace BwPlayerControllerScriptedTestsTest

using BwPlayerControllerScriptedTestsTest::AutoPlayTest;
using BwPlayerControllerScriptedTestsTest::CancelMergeTest;
using BwPlayerControllerScriptedTestsTest::EnemyCardSwitchTest;
using BwPlayerControllerScriptedTestsTest::FEnemyCardCase;
using BwPlayerControllerScriptedTestsTest::FFoliageCase;
using BwPlayerControllerScriptedTestsTest::FoliageSwitchTest;
using BwPlayerControllerScriptedTestsTest::FShowcaseCase;
using BwPlayerControllerScriptedTestsTest::FTimedCase;
using BwPlayerControllerScriptedTestsTest::ScriptedSwitchTest;
using BwPlayerControllerScriptedTestsTest::ShowcaseSwitchTest;
using BwPlayerControllerScriptedTestsTest::TimedSwitchTest;

TEST_F(CancelMergeTest, AMergeIsWithdrawnAtTheSwitchsSecondOnceAnAnswerCameInAndOnlyOnce)
{
    StartWith("-BwCancelMergeAt=5");
    AskAndPlay(4.7);
    EXPECT_EQ(Withdrawn(), 0) << "not before its time";
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    World.TickFrames(6, 0.1f);
    EXPECT_EQ(Withdrawn(), 1) << "5 s into the wait, not at its end";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "CancelTest: withdrawing merge 1."), 1);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());

    // The switch has acted: the next merge waits out its time.
    AskAndPlay(10.0);
    EXPECT_EQ(Withdrawn(), 1);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
}

TEST_F(CancelMergeTest, ASecondThatIsntANumberIsRefusedAndWithdrawsNothing)
{
    // Read as 0, it would withdraw the merge at once.
    StartWith("-BwCancelMergeAt=soon");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "-BwCancelMergeAt=soon isn't a number: the switch is left off."), 1);
    AskAndPlay(3.0);
    EXPECT_EQ(Withdrawn(), 0);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
}

TEST_P(TimedSwitchTest, TheSwitchActsAtItsSeconds)
{
    const FTimedCase& Case = GetParam();
    StartWith(Case.Switches);
    const TArray<double> Seconds = SecondsOfLines(Case.Line, 250);
    ASSERT_EQ(Seconds.size(), Case.Seconds.size());
    for (size_t Index = 0; Index < Seconds.size(); ++Index)
    {
        // Within a frame: the clocks add up tenths that aren't exact.
        EXPECT_NEAR(Seconds[Index], Case.Seconds[Index], 0.15) << "line " << Index;
    }
}

// The pause test's clock is the wall clock, which a test can't hurry: only its first toggle is seen, at once
// without a second and not within 25 s with 30.
INSTANTIATE_TEST_SUITE_P(
    Clocks, TimedSwitchTest,
    ::testing::Values(FTimedCase{"-BwTestQuickChat", "QuickChatTest: saying ", {0.0, 4.0, 8.0, 12.0, 16.0}},
                      FTimedCase{"-BwTestQuickChat=3", "QuickChatTest: saying ", {3.0, 7.0, 11.0, 15.0, 19.0}},
                      FTimedCase{"-BwTestPause", "PauseTest: toggling pause (paused: no, next wave in ", {0.0}},
                      FTimedCase{"-BwTestPause=30", "PauseTest: toggling pause", {}}));

TEST_F(ScriptedSwitchTest, WatchGoldNamesEveryAllysGoldWhenThePlayersHavePursesOfTheirOwn)
{
    struct FCase
    {
        EBwGoldMode Mode;
        const char* Line;
    };
    StartWith("-BwWatchGold");
    BwGetPlayerState(Ann)->Gold = 120;
    BwGetPlayerState(Bo)->Gold = 45;
    BwGetPlayerState(Cy)->Gold = 7;
    State->Gold = 300;
    for (const FCase& Case : {FCase{EBwGoldMode::Split, "WatchGold: 120 gold, ally Bo 45, ally Cy 7 (paused: no"},
                              FCase{EBwGoldMode::Shared, "WatchGold: 300 gold (paused: no"}})
    {
        SetGoldMode(Case.Mode);
        World.TickFrames(2, 0.1f);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, Case.Line), 1) << Case.Line;
    }
}

TEST_P(FoliageSwitchTest, APieceIsNamedPast2SecondsAndClearedUnlessOnlyShown)
{
    StartWith(GetParam().Switches);
    BwGetPlayerState(Ann)->Gold = 100;
    for (const int32 Index : {2, 3})
    {
        ABwFoliage* const Foliage =
            World->SpawnActor<ABwFoliage>(FVector(500.0 + 100.0 * Index, 200.0, 0.0), FRotator::ZeroRotator);
        ASSERT_NE(Foliage, nullptr);
        Foliage->Index = Index;
    }
    World.TickFrames(19, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ClearFoliageTest: "), 0) << "not before 2 s";
    World.TickFrames(10, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ClearFoliageTest: foliage 3 is a Tree at (800, 200)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ClearFoliageTest: "), 1) << "once";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann cleared foliage 3 for 25 gold."), GetParam().Cleared);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "cleared foliage 2"), 0);
}

INSTANTIATE_TEST_SUITE_P(ShowOrClear, FoliageSwitchTest,
                         ::testing::Values(FFoliageCase{"-BwShowFoliage=3", 0}, FFoliageCase{"-BwClearFoliage=3", 1}));

TEST_F(ScriptedSwitchTest, ShowCardPicksTheNumberedCardAndPicksItAgainOnceClosed)
{
    StartWith("-BwShowCard=2");
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Ann->CardBarIndex, 1);
    // Closed, it shows again.
    Ann->ResetPickState();
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Ann->CardBarIndex, 1);
}

TEST_F(ScriptedSwitchTest, ShowCardOfTheMapSelectsTheTowerWithTheMostTraits)
{
    StartWith("-BwShowCard=map");
    ABwTowerBase* const Most =
        SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Crit}, "Thorn"), nullptr,
                   FVector(2000.0, 2000.0, 0.0));
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Ann->SelectedTower.Get(), Most);
}

TEST_F(ScriptedSwitchTest, ShowCardWithAWordItDoesntKnowIsRefused)
{
    StartWith("-BwShowCard=soon");
    World.TickFrames(3, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "-BwShowCard=soon is neither map nor a card's number: no card."), 1);
    EXPECT_FALSE(Ann->IsCardShown());
    EXPECT_FALSE(Ann->SelectedTower.IsValid());
}

TEST_P(ShowcaseSwitchTest, TheCameraFramesTheShowcaseOnTheFirstRoad)
{
    const FShowcaseCase& Case = GetParam();
    // A road 10,000 long from x = -5000, and a second one the camera must not frame.
    AddPath(-5000.0, 5000.0);
    AddPath(-5000.0, 5000.0, 3000.0)->LaneIndex = 1;
    GameMode->ShowcaseCount = Case.EnemiesOnShow;
    StartWith(Case.Switches);
    ABwCameraPawn* const Camera = Cast<ABwCameraPawn>(Ann->GetPawn());
    ASSERT_NE(Camera, nullptr);
    Camera->SetActorLocation(FVector(-700.0, -600.0, 500.0));
    Camera->SetZoom(1000.0f);
    World.TickFrames(2, 0.1f);
    EXPECT_NEAR(Camera->GetActorLocation().X, Case.X, 0.5);
    EXPECT_NEAR(Camera->GetActorLocation().Y, Case.Y, 0.5);
    EXPECT_NEAR(Camera->GetActorLocation().Z, 500.0, 0.5) << "the pawn keeps its height";
    EXPECT_NEAR(Camera->GetArm()->TargetArmLength, Case.Zoom, 0.5);
}

// Nine enemies stand from 4500 along the road, 260 apart: their middle is 4500 + 8 x 130 = 5540 along, and the
// zoom 8 x 260 = 2080. With none on show the camera waits.
INSTANTIATE_TEST_SUITE_P(Showcases, ShowcaseSwitchTest,
                         ::testing::Values(FShowcaseCase{"-BwEnemyShowcase", 9, 540.0, 0.0, 2080.0},
                                           FShowcaseCase{"-BwEnemyShowcase", 2, -370.0, 0.0, 1500.0},
                                           FShowcaseCase{"-BwEnemyShowcase", 0, -700.0, -600.0, 1000.0},
                                           FShowcaseCase{"-BwHatShowcase", 0, 0.0, 0.0, 2600.0}));

TEST_F(AutoPlayTest, TheJoinerBuildsSaysReadyThenAimsItsFirstFighterAtTheStrongestAndPicksItsWay)
{
    FLogCapture Log;
    // The start gate up again, so that the joiner's ready counts.
    GameMode->bStartGate = true;
    ASSERT_TRUE(Pair.TickUntil(
        [&Log] { return Log.Count(ELogVerbosity::Log, "AutoPlay: asking the server to build tower 1 at") == 1; }, 600));
    Pair.Tick(10);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joiner is ready to start."), 1);
    ASSERT_TRUE(Pair.TickUntil(
        [&Log] { return Log.Count(ELogVerbosity::Log, "AutoPlay: trying targeting, upgrade, speed") == 1; }, 600));
    Pair.Tick(10);
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Pair.HostWorld());
    ASSERT_FALSE(Towers.empty());
    EXPECT_EQ(Towers.front()->TargetingMode, EBwTargetingMode::Strongest);
    // Its way choice: the Marksman's first way comes at level 2.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joiner upgraded Marksman to level 2, the Deadeye way"), 1);
}

TEST_P(EnemyCardSwitchTest, TheNamedCardOpensOnceThereIsSomethingToShowAndOnlyOnce)
{
    const FEnemyCardCase& Case = GetParam();
    StartWith(*FString::Printf("-BwShowEnemyCard=%s", Case.Word));
    World.TickFrames(3, 0.1f);
    EXPECT_FALSE(Ann->IsCardShown()) << "nothing to show yet";
    AddForecast();
    World.TickFrames(1, 0.1f);
    if (Case.bSummon)
    {
        EXPECT_EQ(Ann->CardSummonTower.Get(), BosTower);
        EXPECT_EQ(Ann->CardSummonId, 7);
    }
    else
    {
        EXPECT_EQ(Ann->CardEnemyKind.Get(), Kinds.at(Case.Kind).Get());
        EXPECT_FLOAT_EQ(Ann->CardHealthScale, Case.HealthScale);
        EXPECT_EQ(Ann->CardWave, Case.Wave);
        EXPECT_EQ(Ann->bCardBoss, Case.bBoss);
        EXPECT_EQ(Ann->CardGroupCount, Case.Count);
    }
    // Closed, it stays closed: the switch shows its card once.
    Ann->ResetPickState();
    World.TickFrames(2, 0.1f);
    EXPECT_FALSE(Ann->IsCardShown());
}

INSTANTIATE_TEST_SUITE_P(Cards, EnemyCardSwitchTest,
                         ::testing::Values(FEnemyCardCase{"forecast", "Moth", 1.5f, 3, false, 5, false},
                                           FEnemyCardCase{"boss", "Ogre", 2.0f, 4, true, 1, false},
                                           FEnemyCardCase{"summon", "", 0.0f, 0, false, 0, true}));

TEST_F(ScriptedSwitchTest, AnEnemyCardWordItDoesntKnowIsRefused)
{
    StartWith("-BwShowEnemyCard=ghost");
    World.TickFrames(3, 0.1f);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "-BwShowEnemyCard=ghost is none of forecast, boss, summon or map: no card."),
        1);
    EXPECT_FALSE(Ann->IsCardShown());
}

TEST_F(ScriptedSwitchTest, TheMapsEnemyCardTakesTheFirstEnemyWellAlongAndTheCameraFollowsIt)
{
    StartWith("-BwShowEnemyCard=map -BwFollowCardEnemy");
    UBwEnemyDefinition* const Kind = NewObject<UBwEnemyDefinition>();
    const TStrongObjectPtr<UBwEnemyDefinition> KeptKind(Kind);
    const auto Walker = [this, Kind](const FVector& At, const float Walked)
    {
        ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>(At, FRotator::ZeroRotator);
        Enemy->Definition = Kind;
        Enemy->ShownDistance = Walked;
        return Enemy;
    };
    Walker(FVector(100.0, 100.0, 0.0), 900.0f);
    ABwEnemy* const FarAlong = Walker(FVector(1234.0, 567.0, 0.0), 1600.0f);
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Ann->InspectedEnemy.Get(), FarAlong);
    APawn* const Camera = Ann->GetPawn();
    ASSERT_NE(Camera, nullptr);
    const double Height = Camera->GetActorLocation().Z;
    FarAlong->SetActorLocation(FVector(2000.0, 600.0, 0.0));
    World.TickFrames(1, 0.1f);
    EXPECT_NEAR(Camera->GetActorLocation().X, 2000.0, 0.5);
    EXPECT_NEAR(Camera->GetActorLocation().Y, 600.0, 0.5);
    EXPECT_NEAR(Camera->GetActorLocation().Z, Height, 0.5);
}

TEST_F(ScriptedSwitchTest, BuildAtAFractionOfTheRoadBuildsBesideItOrSaysWhereNot)
{
    // The road runs along y = 0 from x = -5000 to 5000; a quarter of the way along is x = -2500.
    AddBuildingBoard();
    StartWith("-BwBuildAt=Marksman@~0.25+Frost:2@~0.75+Nope@~0.5");
    BwGetPlayerState(Ann)->Gold = 1000;
    World.TickFrames(2, 0.1f);
    // The spot is the nearest step of 25 out from the road that its clearance allows, on the road's right first.
    const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
    EXPECT_NE(
        Placement->CheckPlacement(Rules.Get(), Rules->Towers[0]->Spec, FVector(-2500.0, 350.0, 200.0), nullptr).Result,
        EBwPlacement::Ok);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "BuildAt: asking to build Marksman at (-2500, 375)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "BuildAt: asking to build Frost at (2500, 375)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann built Marksman at (-2500, 375)"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann built Frost at level 2 at (2500, 375)"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "BuildAt: nowhere beside the road 0.5 of the way along for Nope."), 1);
}

TEST_F(ScriptedSwitchTest, PreviewMergeWithWaitsForAMergedTowerInABeamThenPreviewsItWithTheNamedTower)
{
    StartWith("-BwPreviewMergeWith=Spark");
    World.TickFrames(2, 0.1f);
    EXPECT_FALSE(Ann->MergeSourceTower.IsValid()) << "no merged tower yet: Ember in the beam is unmerged";
    FBwTowerSpec MergedSpec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Crit}, "Blaze");
    MergedSpec.Generation = 1;
    // Out of the beam first: it must stand in one.
    ABwTowerBase* const Merged = SpawnTower(MergedSpec, BwGetPlayerState(Ann), FVector(600.0, 3000.0, 0.0));
    World.TickFrames(2, 0.1f);
    EXPECT_FALSE(Ann->MergeSourceTower.IsValid());
    Merged->SetActorLocation(FVector(600.0, 0.0, 0.0));
    World.TickFrames(2, 0.1f);
    EXPECT_EQ(Ann->MergeSourceTower.Get(), Merged);
    EXPECT_EQ(Ann->MergePreviewPartner.Get(), CysTower);
}

TEST_F(ScriptedSwitchTest, TheBatchMergeTakesTheThreeNearestTowersWithTraitsAsPartners)
{
    StartWith("-BwBatchMergeTest");
    BwGetPlayerState(Ann)->Gold = 1000;
    // Nearest to Ember of all, but without a trait: no partner.
    const ABwTowerBase* const Plain = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {}, "Plain"),
                                                 BwGetPlayerState(Ann), FVector(350.0, 150.0, 0.0));
    Fighter(Ann, 800.0, 1500.0, "Thorn");
    Fighter(Ann, 900.0, 1700.0, "Moss");
    World.TickFrames(2, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "BatchPreview: Ember + 3 queued would make "), 1);
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    const auto& Partners = GameMode->GetMerges().GetPendingMerges().back().Partners;
    EXPECT_EQ(std::count(Partners.begin(), Partners.end(), Plain), 0);
    EXPECT_EQ(Partners.size(), 3u);
}

// Five of a kind make the test's batch: the plan it logs is what the host then buys, lowest towers first.
TEST_F(ScriptedSwitchTest, SelectKindSelectsTheFirstKindOfFiveAndBuysWhatItsPlanSays)
{
    StartWith("-BwSelectKindTest");
    ABwPlayerState* const Player = BwGetPlayerState(Ann);
    Player->Gold = 100;
    FBwTowerSpec Thorn = BwMakePricedTestTowerSpec({10, 20, 40});
    Thorn.DisplayName = FText::FromString("Thorn");
    TArray<ABwTowerBase*> Thorns;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Thorns.push_back(SpawnTower(Thorn, Player, FVector(2000.0 + 200.0 * Index, -2000.0, 0.0)));
    }
    World.TickFrames(2, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SelectKindTest: "), 0) << "four of a kind are too few";
    Thorns.push_back(SpawnTower(Thorn, Player, FVector(2800.0, -2000.0, 0.0)));
    World.TickFrames(3, 0.1f);
    // 100 gold: five levels at 10, then two at 20; the third 20 is past the 10 left and ends the plan.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "SelectKindTest: 5 Thorn selected; Upgrade all would buy 7 levels for 90 gold (100 gold)."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SelectKindTest: "), 1) << "once";
    EXPECT_EQ(Ann->GetSelectedTowers().size(), 5u);
    TArray<int32> Levels;
    for (const ABwTowerBase* const Tower : Thorns)
    {
        Levels.push_back(Tower->Tier);
    }
    EXPECT_EQ(Levels, (TArray<int32>{3, 3, 2, 2, 2}));
    EXPECT_EQ(Player->Gold, 10);
}

TEST_F(ScriptedSwitchTest, WatchShotsCountsTheShotsAndTheBudgetEveryFiveSecondsOfTheWallClock)
{
    StartWith("-BwWatchShots");
    State->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 3);
    for (const double X : {100.0, 200.0})
    {
        World->SpawnActor<ABwEnemy>(FVector(X, 0.0, 0.0), FRotator::ZeroRotator);
    }
    UBwCosmeticBudget* const Budget = World->GetSubsystem<UBwCosmeticBudget>();
    ASSERT_NE(Budget, nullptr);
    Budget->AllowedCount = 41;
    Budget->ThinnedCount = 7;
    Budget->OverBudgetCount = 2;
    World.TickFrames(2, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "WatchShots: "), 0) << "not before 5 s";
    std::this_thread::sleep_for(std::chrono::milliseconds(5100));
    World.TickFrames(2, 0.1f);
    // A test world never draws: nothing shows and no effect runs.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "WatchShots: wave 3, 2 enemies, 0 shot pieces showing, 0 effects running; shots sent to joined "
                        "players 41, kept to the host 7 past 1x and 2 by the budget."),
              1);
}

TEST_F(ScriptedSwitchTest, TheEffectsLifetimeTestWithNoEffectsToPlayFails)
{
    AddPath(-5000.0, 5000.0);
    StartWith("-BwEffectsLifetimeTest");
    World.TickFrames(2, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "EffectsLifetimeTest: played 0 effects."), 1);
    World.TickFrames(20, 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "EffectsLifetimeTest: played"), 1) << "it plays once";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "EffectsLifetimeTest: 0 effects played"), 0) << "4.5 s of the wall clock";
    std::this_thread::sleep_for(std::chrono::milliseconds(4600));
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "EffectsLifetimeTest: 0 effects played, 0 still running, 0 still tracked: FAIL."),
        1);
}
