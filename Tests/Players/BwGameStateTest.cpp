/*
 * Drives ABwGameState directly in a bare world and checks the figures and decisions that it
 * derives: scores, limits, rule variants, available towers, logged moments, best scores and
 * pending merges. The state starts without rules; a test hands it the fixture's rules through
 * UseRules, and the state may change that very object. Difficulty, wave and the endless flag
 * together decide what points are worth, and each score that arrives is compared with the stored
 * best. The command line and the match recorder are shared by the whole process, so the fixture
 * saves both and puts them back.
 */
#include "Players/BwGameState.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Match/BwMatchRecord.h"
#include "Misc/CommandLine.h"
#include "Players/BwMatchRecorder.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPendingMergeView.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwDuels.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace BwGameStateTestPrivate
{
// A game state in a world of its own, with rules of its own and a command line of the test's.
class BwGameStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        // The score notice reads the kind of match through the match's record, as the game installs it.
        SavedRecorder = BwMatchRecorder();
        // Installed before a state is spawned; without it the score handler could not tell which
        // kind of match it is in, and so which best applies.
        BwMatchRecorder().DescribeMatch = &BwDescribeMatch;
        State = World->SpawnActor<ABwGameState>();
        ASSERT_NE(State, nullptr);
    }
    // GoogleTest runs this even after a failed ASSERT in SetUp, so the shared recorder and command
    // line are put back either way. The world and the rules are members and still exist here; they
    // go when the fixture is destroyed.
    void TearDown() override
    {
        BwMatchRecorder() = SavedRecorder;
        FCommandLine::Set(SavedCommandLine);
        CollectGarbage();
    }
    // May be called again in a test to switch between a quick and an endless game with the same
    // rules.
    void UseRules(const bool bEndless = false) { State->SetRules(Rules.Get(), bEndless); }

    FString SavedCommandLine;
    FBwMatchRecorder SavedRecorder;
    FTestWorld World;
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    ABwGameState* State = nullptr;
};
} // namespace BwGameStateTestPrivate

using BwGameStateTestPrivate::BwGameStateTest;

TEST_F(BwGameStateTest, TheScoreMultiplierGrowsWithEndlessWavesAndTheDifficulty)
{
    Rules->Endless.ScoreMultiplierPerWave = 0.1f;
    UseRules(true);
    State->SetDifficulty("Hard", FBwDifficulty(), 1.5f, 0);
    State->SetPhaseAndWave(EBwMatchPhase::Building, 11);
    // Wave 11 is ten waves past the first: 1 + 10 * 0.1 = 2, times the difficulty's 1.5 gives 3,
    // so 10 points become 30.
    EXPECT_NEAR(State->GetScoreMultiplier(), 3.0f, 1e-5f);
    EXPECT_EQ(State->AddScore(10), 30);
    EXPECT_EQ(State->Score, 30);
    EXPECT_EQ(State->AddScore(0), 0);
    // The sandbox flag is read on each award, so setting it in mid-match stops the scoring from
    // then on.
    State->bSandbox = true;
    EXPECT_EQ(State->AddScore(10), 0) << "a sandbox scores nothing";
}

TEST_F(BwGameStateTest, AwardedPointsRoundOnceAndSaturate)
{
    Rules->Endless.ScoreMultiplierPerWave = 0.1f;
    // Awarded is what AddScore returns and Score is the total afterwards; they part at the limit,
    // where 100 points are reported although only 5 still fit.
    struct FCase
    {
        const char* Name;
        bool bEndless;
        int32 Wave;
        float Difficulty;
        int64 Start;
        int64 Points;
        int64 Awarded;
        int64 Score;
    };
    constexpr int64 Max = std::numeric_limits<int64>::max();
    const FCase Cases[] = {
        {"wave 1 of an endless match is worth plain points", true, 1, 1.0f, 0, 7, 7, 7},
        {"wave 11 at 0.1 a wave doubles them", true, 11, 1.0f, 0, 7, 14, 14},
        {"a quick game's wave adds nothing", false, 11, 1.0f, 0, 7, 7, 7},
        {"10 at 1.5 is 15", false, 1, 1.5f, 0, 10, 15, 15},
        {"3 at 1.5 is 4.5, rounded up", false, 1, 1.5f, 0, 3, 5, 5},
        {"negative points add nothing", false, 1, 1.5f, 40, -3, 0, 40},
        {"near the limit the score stays at it", false, 1, 1.0f, Max - 5, 100, 100, Max},
    };
    for (const FCase& Case : Cases)
    {
        // All the cases share one state, so each sets the endless flag, difficulty, wave and score
        // anew.
        UseRules(Case.bEndless);
        State->SetDifficulty("Case", FBwDifficulty(), Case.Difficulty, 0);
        State->SetPhaseAndWave(EBwMatchPhase::Building, Case.Wave);
        State->Score = Case.Start;
        EXPECT_EQ(State->AddScore(Case.Points), Case.Awarded) << Case.Name;
        EXPECT_EQ(State->Score, Case.Score) << Case.Name;
    }
}

TEST_F(BwGameStateTest, TheHostsSettersKeepTheirLimitsAndAJoinersCopyIgnoresThem)
{
    State->SetSurgeState(-3, 2.01f);
    // A negative count of kills becomes 0, and the seconds are rounded up to a tenth: 2.01 gives
    // 2.1.
    EXPECT_EQ(State->SurgeKillsToGo, 0);
    EXPECT_NEAR(State->SurgeSecondsLeft, 2.1f, 1e-5f);
    State->SetSurgeState(5, -1.0f);
    EXPECT_EQ(State->SurgeKillsToGo, 5);
    EXPECT_EQ(State->SurgeSecondsLeft, 0.0f);
    State->SetSecondsUntilNextWave(2.1f);
    // The countdown is rounded up to whole seconds, so 2.1 shows as 3 and reaches 0 only when no
    // time is left.
    EXPECT_EQ(State->SecondsUntilNextWave, 3.0f);
    State->SetSecondsUntilNextWave(-4.0f);
    EXPECT_EQ(State->SecondsUntilNextWave, 0.0f);
    State->SetGold(-10);
    EXPECT_EQ(State->Gold, 0);
    State->SetMutatorFigures(3.26f, 4.5f);
    // The two figures have different steps: armor is kept in tenths, 3.26 becoming 3.3, and
    // regeneration in whole numbers, 4.5 becoming 5.
    EXPECT_NEAR(State->MutatorArmor, 3.3f, 1e-5f);
    EXPECT_EQ(State->MutatorRegen, 5.0f);

    // Without authority the state is a joiner's copy, whose values come by replication. The
    // setters must then do nothing, so gold, lives and speed stay as they were.
    State->SetRole(ROLE_SimulatedProxy);
    State->SetGold(500);
    State->SetLives(9);
    State->SetGameSpeed(2.0f);
    EXPECT_EQ(State->Gold, 0);
    EXPECT_EQ(State->Lives, 0);
    EXPECT_EQ(State->GameSpeed, 1.0f);
}

// Whatever leaves one purse arrives in the other, so the sum never changes. The amount is cut to
// what the giver has (30 of 100) and to what the receiver can still hold (7 below the int64
// limit), and a negative amount moves nothing.
TEST_F(BwGameStateTest, GoldMovesBetweenPursesWithinTheirLimits)
{
    const struct
    {
        int64 From;
        int64 To;
        int64 Amount;
        int64 Moved;
    } Cases[] = {
        {30, 0, 100, 30},
        {100, std::numeric_limits<int64>::max() - 7, 100, 7},
        {100, 0, -5, 0},
        {100, 20, 50, 50},
    };
    for (const auto& Case : Cases)
    {
        int64 From = Case.From;
        int64 To = Case.To;
        EXPECT_EQ(BwTransferGold(From, To, Case.Amount), Case.Moved) << Case.Amount;
        EXPECT_EQ(From, Case.From - Case.Moved);
        EXPECT_EQ(To, Case.To + Case.Moved);
    }
}

TEST_F(BwGameStateTest, TheRuleVariantsFollowTheClassicMutatorsAndTheSwitches)
{
    UseRules();
    EXPECT_TRUE(Rules->Merge.bMegaByValue);
    EXPECT_TRUE(Rules->Tamed.bOn);
    // The variants are written into the rules object itself, which is why the test can read them
    // from Rules.
    State->SetMutators({BwClassicMergingId(), BwClassicScalingId()});
    EXPECT_FALSE(Rules->Merge.bMegaByValue);
    EXPECT_FALSE(Rules->Tamed.bOn);

    FCommandLine::Set("-BwMegaByValue=0 -BwExtraTraitFalloff=1.5");
    // Setting the mutators applies the variants by itself. Without the classic ones Tamed comes
    // back on, while the switch keeps bMegaByValue off.
    State->SetMutators({});
    EXPECT_FALSE(Rules->Merge.bMegaByValue) << "the switch overrides the match";
    EXPECT_TRUE(Rules->Tamed.bOn);
    // The falloff is held between 0 and 1: 1.5 becomes 1 here, and -2 becomes 0 below.
    EXPECT_EQ(Rules->Merge.ExtraTraitFalloff, 1.0f);
    FCommandLine::Set("-BwExtraTraitFalloff=-2");
    State->ApplyRuleVariants();
    EXPECT_EQ(Rules->Merge.ExtraTraitFalloff, 0.0f);

    FCommandLine::Set("");
    // This first call may still log, as it undoes the switches; only the second, captured one has
    // nothing left to change.
    State->ApplyRuleVariants();
    const FLogCapture Log;
    State->ApplyRuleVariants();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log), 0) << "nothing changed, nothing said";
}

TEST_F(BwGameStateTest, EndlessOnlyTowersWaitForAnEndlessGame)
{
    UseRules(false);
    TStrongObjectPtr<UBwTowerDefinition> Tower{NewObject<UBwTowerDefinition>()};
    Tower->bEndlessOnly = true;
    EXPECT_FALSE(State->IsTowerAvailable(Tower.Get()));
    // A null tower is answered with false, so callers may pass one.
    EXPECT_FALSE(State->IsTowerAvailable(nullptr));
    UseRules(true);
    EXPECT_TRUE(State->IsTowerAvailable(Tower.Get()));
}

TEST_F(BwGameStateTest, TheBarHoldsTheAvailableTowersTheSettingsDontBench)
{
    EXPECT_TRUE(State->GetTowersOnBar().empty()) << "no rules, no bar";
    // Five kinds, the third only for endless games; the settings bench the second and the fourth.
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
    for (const char* const Name : {"Ember", "Frost", "Bank", "Spark", "Mortar"})
    {
        Kinds.emplace_back(NewObject<UBwTowerDefinition>(GetTransientPackage(), FName(Name)));
        // The bar holds indices into this array, so the order of the names decides the expected
        // numbers.
        Rules->Towers.push_back(Kinds.back().Get());
    }
    Kinds[2]->bEndlessOnly = true;
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // The player's settings are shared beyond this test, so the benched set is put back at the
    // end.
    const TSet<FName> BenchedBefore = Settings.BenchedTowers;
    Settings.BenchedTowers = {FName("Frost"), FName("Spark")};
    UseRules(false);
    // Without the endless-only third kind, 0 and 4 are left unbenched. That is fewer than three,
    // so 1, the first benched kind, comes back.
    EXPECT_EQ(State->GetTowersOnBar(), (TArray<int32>{0, 1, 4})) << "topped up to three with the first benched";
    UseRules(true);
    // The endless game makes kind 2 available, which gives three without any benched one.
    EXPECT_EQ(State->GetTowersOnBar(), (TArray<int32>{0, 2, 4}));
    Settings.BenchedTowers = BenchedBefore;
}

TEST_F(BwGameStateTest, MomentsAreLoggedInOneLineAndKeepTheScoreEachWaveEndedWith)
{
    struct FTextCase
    {
        FBwMoment Moment;
        const char* Text;
    };
    FBwMoment LifeLost(EBwMoment::LifeLost, 3);
    LifeLost.Count = 1;
    // The same flag reads differently by kind: bBoss prints as "(mega)" on a merge and as "(won)"
    // on the end of a game. A wave of 0 is left out of the text.
    FBwMoment Mega(EBwMoment::MergeMade, 0);
    Mega.bBoss = true;
    Mega.What = "Frost";
    Mega.Other = "Glacier";
    FBwMoment Won(EBwMoment::GameOver, 10);
    Won.bBoss = true;
    const FTextCase Cases[] = {
        {LifeLost, "LifeLost wave 3, 1 life"},
        {Mega, "MergeMade (mega) (Frost) -> Glacier"},
        {Won, "GameOver wave 10 (won)"},
    };
    for (const FTextCase& Case : Cases)
    {
        EXPECT_EQ(BwMomentText(Case.Moment), Case.Text);
    }

    const FLogCapture Log;
    // The score has to be set before the moment is noted: the start of wave 2 stores the score of
    // that instant as wave 1's result, at index 0.
    State->Score = 100;
    State->NoteMoment(FBwMoment(EBwMoment::WaveStart, 2));
    State->Score = 300;
    State->NoteMoment(FBwMoment(EBwMoment::WaveStart, 3));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Moment: WaveStart wave 3."), 1);
    // Waves 1 and 2 have their records; wave 4 starts with none for wave 3, wave 6 with none for 4 either.
    State->Score = 500;
    State->NoteMoment(FBwMoment(EBwMoment::WaveStart, 4));
    EXPECT_EQ(State->ScoreAfterWave, (TArray<int64>{100, 300, 500}));
    State->Score = 900;
    State->NoteMoment(FBwMoment(EBwMoment::WaveStart, 6));
    // Wave 5's result goes to index 4, and the skipped wave 4 is filled with -1, which can't be
    // mistaken for a score of 0.
    EXPECT_EQ(State->ScoreAfterWave, (TArray<int64>{100, 300, 500, -1, 900}));
    State->Score = 1000;
    State->NoteMoment(Won);
    // A win closes its own wave, not the one before: wave 10 lands at index 9, and the list grows
    // from 5 to 10 entries to reach it.
    EXPECT_EQ(State->ScoreAfterWave.size(), 10u);
    EXPECT_EQ(State->ScoreAfterWave[9], 1000);
    EXPECT_EQ(State->LastWaveEndScore, 1000);
    // A lost game keeps nothing.
    State->NoteMoment(FBwMoment(EBwMoment::GameOver, 12));
    EXPECT_EQ(State->ScoreAfterWave.size(), 10u);
}

TEST_F(BwGameStateTest, PassingThisMachinesBestNotesTheNewBestMomentOnceAMatch)
{
    struct FCase
    {
        const char* Name;
        int64 Best;
        // Each score arrives in turn, as replication brings it.
        TArray<int64> Scores;
        bool bSandbox;
        bool bWatching;
        // The NewBest moment's Count, or -1 for none.
        int32 Past;
    };
    const FCase Cases[] = {
        {"a kind of match never played before", 0, {500, 100000}, false, false, -1},
        {"equalling the best", 900, {900}, false, false, -1},
        {"passing it by one, once", 900, {901, 2000, 5000}, false, false, 900},
        {"a best past int32 is reported at its limit", 3000000000, {3000000001}, false, false, 2147483647},
        {"a score of nothing yet", 900, {0}, false, false, -1},
        {"a sandbox", 100, {500}, true, false, -1},
        {"a watched game", 100, {500}, false, true, -1},
    };
    int32 Game = 0;
    for (const FCase& Case : Cases)
    {
        // Each case is a kind of match of its own, told apart by its difficulty's name.
        ABwGameState* const Match = World->SpawnActor<ABwGameState>();
        Match->SetDifficulty(FString::Printf("Case%d", ++Game), FBwDifficulty(), 1.0f, 0);
        Match->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 7);
        Match->bSandbox = Case.bSandbox;
        Match->bWatching = Case.bWatching;
        // Recorded after the difficulty is set, because the description of the match decides which
        // best the score belongs to.
        UBwBestScoreSave::RecordBest(BwDescribeMatch(*Match), Case.Best);
        for (const int64 Score : Case.Scores)
        {
            // Sets the score and runs the handler by hand, as on a joining machine. AddScore would
            // give a sandbox no points, and the handler's own check would go untested.
            Match->Score = Score;
            Match->OnRep_Score();
        }
        TArray<FBwMoment> NewBests;
        std::copy_if(Match->RecentMoments.begin(), Match->RecentMoments.end(), std::back_inserter(NewBests),
                     [](const FBwMoment& Moment) { return Moment.Kind == EBwMoment::NewBest; });
        // Three scores past the best must still give a single moment.
        ASSERT_EQ(NewBests.size(), Case.Past < 0 ? 0u : 1u) << Case.Name;
        if (Case.Past >= 0)
        {
            EXPECT_EQ(NewBests[0].Count, Case.Past) << Case.Name;
            EXPECT_EQ(NewBests[0].Wave, 7) << Case.Name;
        }
    }
}

TEST_F(BwGameStateTest, TheBestIsReadOnceSoABestRecordedDuringTheMatchDoesNotMoveTheBar)
{
    State->SetDifficulty("LateBest", FBwDifficulty(), 1.0f, 0);
    UseRules();
    UBwBestScoreSave::RecordBest(BwDescribeMatch(*State), 100);
    const FLogCapture Log;
    // The host's own scoring runs the handler too.
    EXPECT_EQ(State->AddScore(50), 50);
    UBwBestScoreSave::RecordBest(BwDescribeMatch(*State), 1000);
    EXPECT_EQ(State->AddScore(60), 60);
    // 50 + 60 = 110 passes the 100 read at the start, though the stored best is 1000 by now.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Moment: NewBest wave 1, past 100."), 1);
    EXPECT_EQ(State->AddScore(2000), 2000);
    // 2110 is past the later best too, but the moment was already given in this match.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Moment: NewBest"), 1);
}

TEST(BwMutatorList, TheCatalogueKnowsFourteenMutatorsAndDropsUnknownIds)
{
    const std::span<const FBwMutatorInfo> List = BwMutatorList();
    ASSERT_EQ(List.size(), 14u);
    EXPECT_EQ(List[0].Id, FName("EnemySkillTree"));
    for (const FBwMutatorInfo& Entry : List)
    {
        EXPECT_FALSE(Entry.Name.IsEmpty()) << *Entry.Id.ToString();
        EXPECT_FALSE(Entry.Description.IsEmpty()) << *Entry.Id.ToString();
        EXPECT_EQ(Entry.ScoreMultiplier, 1.0f);
    }
    // Unknown ids are dropped without failing the parse, and a repeated id is kept once.
    EXPECT_TRUE(BwParseMutators("NoSuchMutator").empty());
    EXPECT_EQ(BwParseMutators("EnemySkillTree,EnemySkillTree"), (TArray<FName>{FName("EnemySkillTree")}));
    const FBwMutatorInfo* const GoldDust = BwFindMutator(FName("GoldDust"));
    ASSERT_NE(GoldDust, nullptr);
    // The description spells out the mutator's figures, so changing either figure means changing
    // this line too.
    EXPECT_EQ(GoldDust->Description.ToString(), "Kills pay 25% less gold. Clearing a wave pays x2.");
    // Parsed into the catalogue's order.
    EXPECT_EQ(BwMutatorNamesText(BwParseMutators("SecondWind,Confetti,Fatigue")), "Second wind, Fatigue and Confetti");
}

TEST_F(BwGameStateTest, APendingMergeIsFoundByItsFirstTowerOrAnyPartner)
{
    ABwTowerBase* const First = World->SpawnActor<ABwTowerBase>();
    ABwTowerBase* const Partner = World->SpawnActor<ABwTowerBase>();
    ABwTowerBase* const Later = World->SpawnActor<ABwTowerBase>();
    ABwTowerBase* const Outside = World->SpawnActor<ABwTowerBase>();
    FBwPendingMergeView Merge;
    Merge.Id = 4;
    Merge.First = First;
    Merge.Partners = {Partner};
    FBwPendingMergeView Next;
    Next.Id = 9;
    Next.First = Later;
    // Partner is in both merges on purpose: the search goes in list order, so merge 4 has to win
    // over merge 9.
    Next.Partners = {Partner};
    State->SetPendingMerges({Merge, Next});
    const struct
    {
        const char* What;
        const ABwTowerBase* Tower;
        int32 Id;
    } Cases[] = {
        {"the first tower", First, 4},
        {"a partner: the first merge that holds it", Partner, 4},
        {"the second merge's first tower", Later, 9},
        {"a tower in no merge", Outside, -1},
        {"no tower", nullptr, -1},
    };
    for (const auto& Case : Cases)
    {
        const FBwPendingMergeView* const Found = State->FindPendingMergeFor(Case.Tower);
        EXPECT_EQ(Found ? Found->Id : -1, Case.Id) << Case.What;
    }
}

TEST_F(BwGameStateTest, SettingThePendingMergesSendsThemAtOnce)
{
    // Cleared first, so that a true value afterwards can only come from the setter.
    State->bPendingNetUpdate = false;
    State->SetPendingMerges({FBwPendingMergeView()});
    EXPECT_EQ(State->PendingMerges.size(), 1u);
    EXPECT_TRUE(State->bPendingNetUpdate) << "the next replication pass sends the game state";
}

TEST_F(BwGameStateTest, TheStartingLivesRoundHalvesUpAndNeverFallBelowOne)
{
    State->SetLives(-3);
    EXPECT_EQ(State->Lives, 0);
    State->SetLives(7);
    EXPECT_EQ(State->GetStartingLives(), 7) << "without rules, the lives as they stand";
    UseRules();
    Rules->StartingLives = 20;
    const struct
    {
        float Factor;
        int32 Lives;
    } Cases[] = {{1.0f, 20}, {0.125f, 3}, {0.01f, 1}, {0.0f, 1}, {1.5f, 30}};
    for (const auto& Case : Cases)
    {
        FBwDifficulty Difficulty;
        Difficulty.StartingLives = Case.Factor;
        State->SetDifficulty("Custom", Difficulty, 1.0f, 0);
        EXPECT_EQ(State->GetStartingLives(), Case.Lives) << Case.Factor;
    }
}

TEST_F(BwGameStateTest, APuzzleAllowsOnlyItsTowersAndAnUnknownOneRestrictsNothing)
{
    UseRules();
    for (const char* const Look : {"a", "b"})
    {
        UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Rules.Get());
        Tower->Spec.DisplayName = FText::FromString(Look);
        Rules->Towers.push_back(Tower);
    }
    Rules->Towers[1]->Spec.Look = EBwTowerRole::Slow;
    // An id that matches no puzzle is treated as no puzzle, so both towers stay available.
    State->PuzzleId = FName("NoSuchPuzzle");
    EXPECT_EQ(State->GetAvailableTowers(), (TArray<int32>{0, 1}));
    // A puzzle that does exist is strict: its list names the roles allowed, and an empty list
    // allows none.
    const FBwPuzzle Empty;
    EXPECT_FALSE(Empty.AllowsTower(Rules->Towers[0]->Spec)) << "an empty list allows none";
    FBwPuzzle FrostOnly;
    FrostOnly.Towers = {EBwTowerRole::Slow};
    EXPECT_FALSE(FrostOnly.AllowsTower(Rules->Towers[0]->Spec));
    EXPECT_TRUE(FrostOnly.AllowsTower(Rules->Towers[1]->Spec));
}

TEST_F(BwGameStateTest, TheGhostTextSaysWhetherItHeldAGhost)
{
    FBwDuelGhost Ghost;
    Ghost.Name = "Ana";
    Ghost.WaveScores = {10, 25, 40};
    Ghost.Score = 40;
    Ghost.Wave = 3;
    // The ghost goes through its own text form and back, so ToText and the reader have to agree on
    // the format.
    EXPECT_TRUE(State->SetGhostText(Ghost.ToText()));
    EXPECT_EQ(State->DuelGhost.Wave, 3);
    EXPECT_EQ(State->DuelGhost.Score, 40);
    EXPECT_FALSE(State->SetGhostText("not a ghost"));
    // A failed read also clears the ghost that was set before, so a false answer means there is no
    // ghost now, not that the old one still counts.
    EXPECT_EQ(State->DuelGhost.Wave, 0) << "a refused text leaves no ghost";
}
