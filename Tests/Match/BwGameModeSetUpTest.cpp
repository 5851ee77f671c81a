/*
 * Checks what a match holds once its game mode is set up: the values taken from the rules, the run
 * code, the AI line-up, the command-line switches, batch runs, rules patches and the wave context.
 * Make() bundles an address, a command line and an edit of the rules into a set-up that doesn't
 * start play; a test that needs play switches it on. The batch flag and the engine's exit request
 * belong to the whole process and not to a world, so they have to be cleared between matches.
 */
#include "BwMatchTestWorld.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Match/BwRulesPatchTargets.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Rules/BwWaveContext.h"
#include "TestFolder.h"
#include "WorldActors/BwBatchRun.h"

#include <gtest/gtest.h>

namespace BwGameModeSetUpTestPrivate
{
// EditRules changes the rules before the game state is filled from them: the 125 starting gold set
// in the first test arrives in the team purse.
FBwMatchTestWorld::FSetUp Make(const char* Options, const FString& CommandLine = FString(),
                               TFunction<void(UBwGameRules&)> EditRules = nullptr)
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = Options;
    SetUp.CommandLine = CommandLine;
    SetUp.EditRules = std::move(EditRules);
    SetUp.bStartPlay = false;
    return SetUp;
}

class BwGameModeSetUpTest : public ::testing::Test
{
protected:
    // A refused rules patch asks the engine to exit, and that request would outlast the test and
    // be seen by the next one.
    void TearDown() override { ClearEngineExitRequest(); }
};
} // namespace BwGameModeSetUpTestPrivate

using BwGameModeSetUpTestPrivate::BwGameModeSetUpTest;

TEST_F(BwGameModeSetUpTest, TheGameStateStartsWithTheRulesGoldLivesAndTheFirstWaveScheduled)
{
    using namespace BwGameModeSetUpTestPrivate;
    const FBwMatchTestWorld Match(Make("?Seed=42", FString(), [](UBwGameRules& Rules) { Rules.StartingGold = 125; }));
    const ABwGameState* const State = Match.State();
    ASSERT_NE(State, nullptr);
    // The pointers are compared, not the contents: the game mode and the game state work on the
    // very rules object that the set-up edited.
    EXPECT_EQ(Match.GameMode->LoadedRules, Match.Rules.Get());
    EXPECT_EQ(State->Rules, Match.Rules.Get());
    EXPECT_EQ(State->Gold, 125);
    EXPECT_EQ(State->Lives, Match.Rules->StartingLives);
    EXPECT_EQ(State->Phase, EBwMatchPhase::Building);
    EXPECT_EQ(State->WaveNumber, 1);
    EXPECT_EQ(State->NumWaves, static_cast<int32>(Match.Rules->Waves.size()));
    // The countdown is shown in whole seconds, rounded up: 7.5 would start at 8.
    EXPECT_EQ(State->SecondsUntilNextWave, std::ceil(Match.Rules->TimeBeforeFirstWave));
    EXPECT_EQ(State->Seed, 42);
    EXPECT_FALSE(State->RunCode.IsEmpty());
    EXPECT_EQ(State->MatchId.Len(), 32);
    // An ordinary game waits for its first tower; the sandbox and the watched game in the next
    // test don't.
    EXPECT_TRUE(Match.GameMode->bWaitingForFirstTower);
}

TEST_F(BwGameModeSetUpTest, SandboxesAndWatchedGamesKeepTheirSeedButHaveNoRunCode)
{
    using namespace BwGameModeSetUpTestPrivate;
    const FBwMatchTestWorld Sandbox(Make("?Seed=7?Sandbox"));
    EXPECT_EQ(Sandbox.State()->Gold, 1000000000);
    EXPECT_TRUE(Sandbox.State()->RunCode.IsEmpty());
    EXPECT_EQ(Sandbox.State()->Seed, 7);
    EXPECT_FALSE(Sandbox.GameMode->bWaitingForFirstTower);

    const FBwMatchTestWorld Watched(Make("?Seed=7?Watch"));
    EXPECT_TRUE(Watched.State()->RunCode.IsEmpty());
    EXPECT_TRUE(Watched.State()->bWatching);
    EXPECT_TRUE(Watched.State()->bAutoStartWaves);
    EXPECT_FALSE(Watched.GameMode->bWaitingForFirstTower);
}

TEST_F(BwGameModeSetUpTest, AWatchedGameWithoutAIFieldsTheFirstThreePersonalitiesOnSharedIncome)
{
    using namespace BwGameModeSetUpTestPrivate;
    const FBwMatchTestWorld Match(Make("?Seed=7?Watch"));
    const TArray<FBwAIPersonality>& Personalities = Match.Rules->AIPlayers;
    // The test stops here if there are fewer than three, since the indexing below would run past
    // the end.
    ASSERT_GE(Personalities.size(), 3u);
    // The ids are joined by commas, the same form in which an address lists its AI players.
    EXPECT_EQ(Match.GameMode->AIPlayers, Personalities[0].Id.ToString() + "," + Personalities[1].Id.ToString() + "," +
                                             Personalities[2].Id.ToString());
    EXPECT_EQ(Match.State()->GoldMode, EBwGoldMode::SharedIncome);

    // With one personality in the rules the line-up shrinks to that one instead of reading past
    // the list.
    const FBwMatchTestWorld Fewer(
        Make("?Seed=7?Watch", FString(), [](UBwGameRules& Rules) { Rules.AIPlayers.resize(1); }));
    EXPECT_EQ(Fewer.GameMode->AIPlayers, Fewer.Rules->AIPlayers[0].Id.ToString());
}

TEST_F(BwGameModeSetUpTest, TheJoinerSwitchesEditTheMatchsRules)
{
    using namespace BwGameModeSetUpTestPrivate;
    // The switches write into the match's own rules: the split is turned off, and the minimum of
    // -40 is raised to 0.
    const FBwMatchTestWorld Match(Make("?Seed=1", "-BwJoinerSplit=0 -BwJoinerMinimum=-40"));
    EXPECT_FALSE(Match.Rules->bJoinerSplitsGold);
    EXPECT_EQ(Match.Rules->JoinerMinimumGold, 0);
}

TEST_F(BwGameModeSetUpTest, BatchRunsAreTakenOnlyByWatchedOfflineGames)
{
    using namespace BwGameModeSetUpTestPrivate;
    {
        // The block destroys the watched match before the check that follows it. Play is started
        // here because it is the end of play that clears the batch flag.
        FBwMatchTestWorld::FSetUp SetUp = Make("?Seed=1?Watch", "-BwBatch -BwOffline");
        SetUp.bStartPlay = true;
        const FBwMatchTestWorld Match(SetUp);
        EXPECT_TRUE(BwIsBatchRun());
    }
    EXPECT_FALSE(BwIsBatchRun()) << "the end of play clears it";
    // This game is neither watched nor offline: the flag stays off and the switch is answered with
    // a warning.
    const FBwMatchTestWorld Played(Make("?Seed=1", "-BwBatch"));
    EXPECT_FALSE(BwIsBatchRun());
    EXPECT_EQ(Played.Log.Count(ELogVerbosity::Warning, "-BwBatch is only taken by a watched game (?Watch) played "
                                                       "offline (-BwOffline); this game is shown as usual."),
              1);
}

TEST_F(BwGameModeSetUpTest, ARulesPatchThatCantBeTakenStopsTheGame)
{
    using namespace BwGameModeSetUpTestPrivate;
    const FTestFolder Folder;
    const FString NotJson = Folder / "NotJson.json";
    const FString WrongType = Folder / "WrongType.json";
    const FString UnknownPath = Folder / "UnknownPath.json";
    const FString BadTarget = Folder / "BadTarget.json";
    // The files fail at different stages: the first can't be parsed, the second has a value of the
    // wrong type, the third a path that the rules don't have and the fourth a target that names no
    // asset.
    FFileHelper::SaveStringToFile("this is no patch", NotJson);
    FFileHelper::SaveStringToFile(R"({"changes": [{"target": "rules", "path": "startingGold", "value": "lots"}]})",
                                  WrongType);
    FFileHelper::SaveStringToFile(R"({"changes": [{"target": "rules", "path": "noSuchField", "value": 1}]})",
                                  UnknownPath);
    FFileHelper::SaveStringToFile(R"({"changes": [{"target": "tower:../../x", "path": "cost", "value": 1}]})",
                                  BadTarget);
    // The first row points at a file that is no JSON and still gets the reason about played games,
    // so the kind of game is checked before the contents of the file.
    const struct
    {
        const char* What;
        FString Options;
        FString Path;
        FString Reason;
    } Cases[] = {
        {"a played game", "?Seed=1", NotJson,
         "a rules patch is only taken by a watched game (?Watch), because a played game counts toward the scores"},
        {"a file that isn't there", "?Seed=1?Watch", Folder / "Missing.json",
         (Folder / "Missing.json") + " can't be read"},
        {"a file that isn't JSON", "?Seed=1?Watch", NotJson, ""},
        {"a value of the wrong type", "?Seed=1?Watch", WrongType, ""},
        {"a path the rules don't have", "?Seed=1?Watch", UnknownPath, ""},
        {"a target that names no asset", "?Seed=1?Watch", BadTarget, ""},
    };
    for (const auto& Case : Cases)
    {
        // A request left by the row before would make the check for an exit request pass by
        // itself.
        ClearEngineExitRequest();
        const FBwMatchTestWorld Match(Make(*Case.Options, "-BwRulesPatch=" + Case.Path));
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error, "-BwRulesPatch: " + Case.Reason), 1) << Case.What;
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error, "This would not be the run that was asked for, so the game "
                                                        "stops."),
                  1)
            << Case.What;
        EXPECT_TRUE(IsEngineExitRequested()) << Case.What;
        // The starting lives are copied from the rules later in the set-up, so 0 shows that it
        // broke off before that.
        EXPECT_EQ(Match.State()->Lives, 0) << Case.What << ": the set-up stops";
    }
}

TEST_F(BwGameModeSetUpTest, ATakenRulesPatchIsAppliedAndDescribed)
{
    using namespace BwGameModeSetUpTestPrivate;
    const FTestFolder Folder;
    const FString Path = Folder / "Patch.json";
    FFileHelper::SaveStringToFile(R"({"changes": [{"target": "rules", "path": "startingLives", "value": 7}]})", Path);
    const FBwMatchTestWorld Match(Make("?Seed=1?Watch", "-BwRulesPatch=" + Path + " -BwRunTag=trial"));
    EXPECT_FALSE(IsEngineExitRequested());
    // The 7 has to turn up in the rules and in the game state: the patch is applied before the
    // state is filled from the rules.
    EXPECT_EQ(Match.Rules->StartingLives, 7);
    EXPECT_EQ(Match.State()->Lives, 7);
    EXPECT_TRUE(Match.GameMode->RulesPatchText.StartsWith("patch ")) << *Match.GameMode->RulesPatchText;
    EXPECT_TRUE(Match.GameMode->RulesPatchText.EndsWith(", 1 changes")) << *Match.GameMode->RulesPatchText;
    // The part between the fixed beginning and end is checked by its length alone: eight
    // characters, as in the sample text.
    EXPECT_EQ(Match.GameMode->RulesPatchText.Len(), static_cast<int32>(FString("patch 01234567, 1 changes").Len()));
    EXPECT_EQ(Match.GameMode->RunTag, "trial");
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Rules patch: "), 1);
}

TEST_F(BwGameModeSetUpTest, AGameModeWithoutRulesRunsNoMatch)
{
    // Play isn't switched off here as Make() does it, so the ticks below would move a match on if
    // there were one.
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.bWithRules = false;
    FBwMatchTestWorld Match(SetUp);
    EXPECT_EQ(Match.GameMode->LoadedRules, nullptr);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error, "has no game rules (or its GameState isn't an ABwGameState); no "
                                                    "match will run."),
              1);
    // Nothing steps without rules: the clock stands still.
    Match.TickFrames(30);
    EXPECT_EQ(Match.State()->Phase, EBwMatchPhase::Building);
    // -1 means that no wave has begun; after 30 frames it must still be so.
    EXPECT_EQ(Match.GameMode->WaveIndex, -1);
}

TEST(BwRulesPatchTargets, ATargetNamesATowerOrEnemyDefinitionByKindAndName)
{
    // A target is a kind, a colon and a name. The case of the kind doesn't matter, but tower and
    // enemy are the kinds that load here. A missing kind, an empty or unknown name, and a name
    // with path parts in it load nothing.
    const struct
    {
        const char* Target;
        bool bLoads;
    } Cases[] = {
        {"Tower:Marksman", true},     {"tower:Marksman", true},
        {"enemy:Grunt", true},        {"tower:", false},
        {"Marksman", false},          {"wall:Marksman", false},
        {"tower:NoSuchTower", false}, {"tower:../Towers/DA_Tower_Marksman", false},
        {"enemy:Grunt/..", false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwLoadRulesPatchTarget(Case.Target) != nullptr, Case.bLoads) << Case.Target;
    }
}

TEST(BwGameModeWaveContext, TheMapListsShareOfHealthPerExtraPlayerReachesTheWaveContext)
{
    FBwMatchTestWorld::FSetUp Meadow;
    Meadow.bStartPlay = false;
    const FBwMatchTestWorld OnMeadow(Meadow);
    const FBwWaveContext Context = OnMeadow.GameMode->GetWaveContext();
    EXPECT_EQ(Context.HealthPerExtraPlayer, 0.6f);
    EXPECT_EQ(Context.Rules, OnMeadow.Rules.Get());
    // This set-up gives no address, so the seed 42 comes from the test world's defaults.
    EXPECT_EQ(Context.Seed, 42);

    FBwMatchTestWorld::FSetUp Lanes;
    Lanes.Map = "/Game/Tests/Maps/L_MatchLanes";
    Lanes.bStartPlay = false;
    const FBwMatchTestWorld Elsewhere(Lanes);
    // -1 marks a level without an entry in the list, so whoever reads the value has to check its
    // sign before using it as a share.
    EXPECT_EQ(Elsewhere.GameMode->GetWaveContext().HealthPerExtraPlayer, -1.0f) << "a level the list doesn't name";
}
