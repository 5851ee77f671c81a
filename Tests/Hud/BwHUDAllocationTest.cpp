#include "../Online/BwOnlineTestServices.h"
#include "BwAllocationCount.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwNumberRows.h"
#include "Hud/BwNumberTexts.h"
#include "OnlineServices.h"
#include "Players/BwEnemyIntroductions.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace BwHUDAllocationTest
{
class HudAllocationTest : public FBwHudRecordingMatch
{
protected:
    // Heap allocations of one frame after a few frames of the same state.
    int64 SteadyFrame()
    {
        for (int32 Warm = 0; Warm < 5; ++Warm)
        {
            Frame();
        }
        const int64 Before = BwAllocationCount();
        Frame();
        return BwAllocationCount() - Before;
    }
    // A tower of each of the rules' first three kinds, with 10, 20 and 30 kills.
    void BuildThreeTowers(TArray<ABwTowerBase*>& Towers)
    {
        for (int32 Kind = 0; Kind < 3; ++Kind)
        {
            ABwTowerBase* const Tower = BuildTower(Kind);
            ASSERT_NE(Tower, nullptr);
            Tower->Kills = 10 * (Kind + 1);
            Towers.push_back(Tower);
        }
    }

    // The match's own windows filled as a long game fills them: teammates, a full chat log, a long life history.
    TArray<ABwPlayerState*> LogInTeammates()
    {
        TArray<ABwPlayerState*> Teammates;
        for (const char* const Name : {"Hollis", "Bea", "Cato"})
        {
            APlayerController* const Teammate = Match->LogIn(Name);
            Teammates.push_back(Teammate ? Cast<ABwPlayerState>(Teammate->PlayerState.Get()) : nullptr);
        }
        return Teammates;
    }
    void FillChatLog() const
    {
        for (int32 Line = 0; Line < 200; ++Line)
        {
            FBwChatLine& Chat = Match->State()->ChatLog.emplace_back();
            Chat.Speaker = Line % 2 == 0 ? "Hollis" : "Ana";
            Chat.ColourIndex = Line % 4;
            Chat.Text = FString::Printf("Line %d: the left lane needs another Frost before the boss wave comes.", Line);
            Chat.Serial = Line + 1;
        }
    }
    void FillLifeLog() const
    {
        for (int32 Wave = 1; Wave <= 30; ++Wave)
        {
            Match->State()->LifeLog.Add(Wave, -1 - Wave % 3, Wave % 2 == 0 ? "Grunt" : "Runner");
        }
    }
    ABwPlayerState& Own() const { return *Cast<ABwPlayerState>(Controller->PlayerState.Get()); }
    // The savings rows' texts made afresh, not kept.
    TArray<FString> SavingTexts() const
    {
        TArray<FString> Texts;
        for (const FBwSavingRow& Row : Hud->BuildSavingRows(*Match->State()))
        {
            Texts.push_back(Row.Text);
        }
        return Texts;
    }
    bool DrewTheSavingRows() const
    {
        const TArray<FString> Rows = SavingTexts();
        return !Rows.empty() &&
               std::all_of(Rows.begin(), Rows.end(), [this](const FString& Text) { return Drew(Text); });
    }
};

TEST_F(HudAllocationTest, AfterWarmUpAnIdleFrameAllocatesNothing)
{
    // The bars, the match buttons and the top bar before the first wave: texts long enough for the heap are kept,
    // the bar's towers and the keys' names are found in place.
    EXPECT_EQ(SteadyFrame(), 0);

    // Towers in the world, listed for their badges every frame, add nothing either.
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        ABwTowerBase* const Tower = BuildTower(Kind);
        ASSERT_NE(Tower, nullptr);
        Tower->Kills = 100 * (Kind + 1);
    }
    EXPECT_EQ(SteadyFrame(), 0);
}

// The next-waves window keeps its rows and their lines until the forecast changes.
TEST_F(HudAllocationTest, TheNextWavesWindowOpenAddsNothingToASteadyFrame)
{
    Hud->bShowWaves = true;
    EXPECT_EQ(SteadyFrame(), 0);
}

TEST_F(HudAllocationTest, AfterWarmUpAFrameWithTheTowerWindowOpenAllocatesNothing)
{
    TArray<ABwTowerBase*> Towers;
    ASSERT_NO_FATAL_FAILURE(BuildThreeTowers(Towers));

    // One tower: its details with the DPS row unfolded, then in graph view. The texts and wrapped lines are made
    // when the tower or what it shows changes, not every frame.
    Controller->SelectTowers({Towers[0]}, false);
    Hud->bTowerWindowDpsOpen = true;
    Hud->bGraphView = false;
    EXPECT_EQ(SteadyFrame(), 0);
    Hud->bGraphView = true;
    EXPECT_EQ(SteadyFrame(), 0);

    // Three towers: the list and the group controls.
    Controller->SelectTowers(Towers, false);
    EXPECT_EQ(SteadyFrame(), 0);
}
// One tower selected beside two Beacons: the window's Merge button asks every frame whether the tower stands in a
// beam, and the beams are kept until the towers change.
TEST_F(HudAllocationTest, AFrameWithOneTowerSelectedAmongBeaconBeamsAllocatesNothing)
{
    constexpr int32 BeaconKind = 3;
    ASSERT_TRUE(Match->State()->Rules->Towers[BeaconKind]->Spec.IsSupport());
    ASSERT_NE(BuildTower(BeaconKind), nullptr);
    ASSERT_NE(BuildTower(BeaconKind), nullptr);
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    ASSERT_FALSE(BwGetBeaconBeams(Controller, Match->State()->Rules->Merge).empty());
    for (ABwTowerBase* const Selected : UBwTowerRegistry::GetTowers(Controller))
    {
        Controller->SelectTowers({Selected}, false);
        EXPECT_EQ(SteadyFrame(), 0) << "tower " << Selected->SimId;
    }
}

// The numbers window's ranking keeps its rows and their wrapped lines until a tower's figures change.
TEST_F(HudAllocationTest, TheNumbersWindowOnEveryTowerAddsNothingToASteadyFrame)
{
    TArray<ABwTowerBase*> Towers;
    ASSERT_NO_FATAL_FAILURE(BuildThreeTowers(Towers));
    Hud->bShowStats = true;
    for (const int32 Scope : {4, 1})
    {
        Hud->StatsScope = Scope;
        EXPECT_EQ(SteadyFrame(), 0) << "scope " << Scope;
        // What the rows say still follows the towers.
        Towers[1]->Kills += 5;
        Frame();
        bool bShown = false;
        for (const FBwNumberRowLayout& Layout : Hud->StatsLayoutScratch)
        {
            for (const FString& Line : Layout.DetailLines)
            {
                bShown = bShown || Line.Contains(FString::Printf("killed %d", static_cast<int32>(Towers[1]->Kills)));
            }
        }
        EXPECT_TRUE(bShown) << "scope " << Scope << ": the new kills are worded";
    }
}

// Every scope of the numbers window keeps its rows and lines while what they show stays, and words them again
// when it changes: after the change the kept rows are those a window that kept nothing words.
TEST_F(HudAllocationTest, EachNumbersWindowScopeKeepsItsRowsAndShowsEveryChange)
{
    struct FCase
    {
        const char* Name;
        int32 Scope;
        // What changes, and a text the window's rows hold afterwards (empty: none to look for).
        std::function<FString(const TArray<ABwTowerBase*>&)> Change;
    };
    const FCase Cases[] = {
        {"this tower ramping up", 0,
         [](const TArray<ABwTowerBase*>& Towers)
         {
             Towers[0]->RampBonus = 0.5f;
             return FString("+50% ramping up");
         }},
        {"this tower's gold", 0,
         [](const TArray<ABwTowerBase*>& Towers)
         {
             Towers[0]->TotalSpent += 1000;
             return "spent " + BwCountText(static_cast<double>(Towers[0]->TotalSpent));
         }},
        {"your towers' kills", 1,
         [](const TArray<ABwTowerBase*>& Towers)
         {
             Towers[1]->Kills += 5;
             return FString::Printf("killed %d", static_cast<int32>(Towers[1]->Kills));
         }},
        {"everyone's towers' slows", 4,
         [](const TArray<ABwTowerBase*>& Towers)
         {
             Towers[2]->Slows = 7;
             return FString("slowed 7");
         }},
        {"the team with one more tower", 2,
         [this](const TArray<ABwTowerBase*>&)
         {
             EXPECT_NE(BuildTower(0), nullptr);
             return FString();
         }},
        {"the bestiary with an enemy met", 3,
         [this](const TArray<ABwTowerBase*>&)
         {
             const TArray<FBwBestiaryEntry> Entries = BwAllEnemyDefinitions(*Match->State()->Rules);
             for (const FBwBestiaryEntry& Entry : Entries)
             {
                 if (Entry.Enemy && !Controller->SeenEnemies.contains(Entry.Enemy->VisualId))
                 {
                     Controller->SeenEnemies.insert(Entry.Enemy->VisualId);
                     return FString::Printf("Enemies met: %d of %d", static_cast<int32>(Controller->SeenEnemies.size()),
                                            static_cast<int32>(Entries.size()));
                 }
             }
             ADD_FAILURE() << "every enemy is met already";
             return FString();
         }},
    };
    TArray<ABwTowerBase*> Towers;
    ASSERT_NO_FATAL_FAILURE(BuildThreeTowers(Towers));
    const auto Worded = [this]()
    {
        const FBwNumberContent& Content = Hud->StatsContentScratch;
        TArray<FString> Found{Content.Header};
        for (const FBwNumberRow& Row : Content.Rows)
        {
            Found.insert(Found.end(), {Row.Label, Row.Value, Row.Detail});
        }
        for (const FBwNumberRowLayout& Layout : Hud->StatsLayoutScratch)
        {
            Found.insert(Found.end(), Layout.ValueLines.begin(), Layout.ValueLines.end());
            Found.insert(Found.end(), Layout.DetailLines.begin(), Layout.DetailLines.end());
        }
        return Found;
    };
    Hud->bShowStats = true;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Controller->SelectTowers({Towers[0]}, false);
        Hud->StatsScope = Case.Scope;
        EXPECT_EQ(SteadyFrame(), 0);
        ASSERT_EQ(Hud->StatsContentScratch.bThisTower, Case.Scope == 0);
        const TArray<FString> Before = Worded();
        const FString Shows = Case.Change(Towers);
        Frame();
        const TArray<FString> Kept = Worded();
        const TArray<FString> KeptTexts = Texts();
        EXPECT_NE(Kept, Before) << "the change shows";
        if (!Shows.IsEmpty())
        {
            EXPECT_TRUE(
                std::any_of(Kept.begin(), Kept.end(), [&Shows](const FString& Text) { return Text.Contains(Shows); }))
                << *Shows;
        }
        // Forgotten, the rows are worded and drawn just the same.
        Hud->StatsKeyKept = 0;
        Frame();
        EXPECT_EQ(Worded(), Kept);
        EXPECT_EQ(Texts(), KeptTexts);
    }
}

// The merge asks keep their lines while the asker, the tower, where the ask stands and its second stay; a second
// passing, a rename or a tower gone words the line again.
TEST_F(HudAllocationTest, TheMergeAsksKeepTheirLinesUntilTheirSecondChanges)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    ABwHUD::FrozenClock->RealSeconds = 100.0;
    for (int32 Ask = 0; Ask < 7; ++Ask)
    {
        FBwApprovalAsk& Added = Controller->ApprovalAsks.emplace_back();
        Added.MergeId = Ask + 1;
        Added.Asker = FString::Printf("Bartholomew the %d", Ask + 1);
        Added.First = Tower;
        Added.ExpiresAt = 120.0 + Ask;
    }
    const FString Towers = BwGetTowerDisplayName(Tower->Spec, Hud);
    const auto Waiting = [&Towers](const char* const Asker, const int32 Seconds)
    { return BwMergeAskLine(Asker, Towers, EBwMergeAskState::Waiting, Seconds); };
    EXPECT_EQ(SteadyFrame(), 0);
    EXPECT_TRUE(Drew(Waiting("Bartholomew the 2", 21))) << *Canvas->Describe();
    EXPECT_TRUE(Drew("and 2 more"));

    struct FCase
    {
        const char* Name;
        std::function<void()> Change;
        // The second ask's line and the last line afterwards.
        FString Second;
        FString Last;
    };
    const FCase Cases[] = {
        {"part of a second", []() { ABwHUD::FrozenClock->RealSeconds += 0.4; }, Waiting("Bartholomew the 2", 21),
         "and 2 more"},
        {"a second on", []() { ABwHUD::FrozenClock->RealSeconds += 1.0; }, Waiting("Bartholomew the 2", 20),
         "and 2 more"},
        {"a new name", [this]() { Controller->ApprovalAsks[1].Asker = "Bo"; }, Waiting("Bo", 20), "and 2 more"},
        {"its tower gone", [this]() { Controller->ApprovalAsks[1].First = nullptr; },
         "Bo asks for your tower: waiting (20 s)", "and 2 more"},
        {"one more ask", [this]() { Controller->ApprovalAsks.push_back(Controller->ApprovalAsks.back()); },
         "Bo asks for your tower: waiting (20 s)", "and 3 more"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Change();
        const int64 Before = BwAllocationCount();
        Frame();
        if (Case.Second == Cases[0].Second)
        {
            EXPECT_EQ(BwAllocationCount() - Before, 0) << "the same second's lines are kept";
        }
        EXPECT_TRUE(Drew(Case.Second)) << *Canvas->Describe();
        EXPECT_TRUE(Drew(Case.Last));
        EXPECT_EQ(SteadyFrame(), 0);
    }
}

// The options window wraps its explanations once, not every frame.
TEST_F(HudAllocationTest, TheOptionsWindowOpenAddsNothingToASteadyFrame)
{
    Controller->bOptionsOpen = true;
    EXPECT_EQ(SteadyFrame(), 0);
}

// With towers built, the volumes row counts the quiet ones and words them every frame: its text is kept until what it
// counts changes, and still follows the volumes.
TEST_F(HudAllocationTest, TheOptionsWindowWithTowersAndQuietOnesAddsNothingToASteadyFrame)
{
    TArray<ABwTowerBase*> Towers;
    ASSERT_NO_FATAL_FAILURE(BuildThreeTowers(Towers));
    Controller->bOptionsOpen = true;
    EXPECT_EQ(SteadyFrame(), 0) << "towers at full volume";

    FBwTowerVolumes& Volumes = Controller->TowerVolumes;
    const struct
    {
        const char* What;
        int32 Tower;
        int32 Kind;
        float Volume;
        const char* Shows;
    } Steps[] = {
        {"one tower muted", 0, -1, 0.0f, "1 tower turned down or muted"},
        {"a second turned down", 1, -1, 0.5f, "2 towers turned down or muted"},
        {"a kind no tower is of", -1, 15, 0.2f,
         "2 towers turned down or muted  |  1 kind turned down along with every new one"},
        {"the first back at full volume", 0, -1, 1.0f,
         "1 tower turned down or muted  |  1 kind turned down along with every new one"},
    };
    for (const auto& Step : Steps)
    {
        if (Step.Tower >= 0)
        {
            Volumes.SetTowerVolume(*Towers[Step.Tower], Step.Volume);
        }
        else
        {
            Volumes.SetKindVolume(Step.Kind, Step.Volume);
        }
        EXPECT_EQ(SteadyFrame(), 0) << Step.What;
        EXPECT_TRUE(Drew(Step.Shows)) << Step.What;
    }
}

// Signed in online, the options window shows the join code: read from the services again once a second, not every
// frame.
TEST_F(HudAllocationTest, TheOptionsWindowWithAJoinCodeAddsNothingToASteadyFrame)
{
    const TSharedPtr<FBwFakeOnlineServices> Services = MakeShared<FBwFakeOnlineServices>();
    Services->LocalUserId = "0000000000000000000000000000ABCD";
    SetOnlineServices(Services);
    Controller->bOptionsOpen = true;
    const int64 Allocations = SteadyFrame();
    const bool bShown = Drew("Join code  0000000000000000000000000000abcd");
    SetOnlineServices(nullptr);
    EXPECT_EQ(Allocations, 0);
    EXPECT_TRUE(bShown);
}

// The players window lists its rows every frame: teammates with their figures and banners, an AI, a name too long
// for the row and an owner away. Their texts are kept in place, and the rows still follow the figures.
TEST_F(HudAllocationTest, ThePlayersWindowWithTeammatesAddsNothingToASteadyFrame)
{
    const auto Join = [this](const FString& Name, const bool bBot) -> ABwPlayerState*
    {
        APlayerController* const Joiner = Match->LogIn(Name);
        ABwPlayerState* const Player = Joiner ? Cast<ABwPlayerState>(Joiner->PlayerState.Get()) : nullptr;
        if (Player)
        {
            Player->SetIsABot(bBot);
        }
        return Player;
    };
    ABwPlayerState* const Bea = Join("Beatrix of the Long Meadow", false);
    ABwPlayerState* const Bot = Join("Builder", true);
    ABwPlayerState* const Long = Join(FString::ChrN(80, 'W'), false);
    ASSERT_TRUE(Bea && Bot && Long);
    Bea->Cosmetics.Prestige = 12;
    ABwTowerBase* const Hers = BuildTower(0);
    ABwTowerBase* const Left = BuildTower(1);
    ASSERT_TRUE(Hers && Left);
    Hers->SetOwningPlayer(Bea);
    Left->SetLeftBuilder("Samwise the Long-Departed", "key-sam");
    Hud->bShowPlayers = true;
    EXPECT_EQ(SteadyFrame(), 0) << "shared gold: tower counts";
    EXPECT_TRUE(Drew("1 tower"));
    EXPECT_TRUE(Drew("Away"));

    Match->State()->SetGoldMode(EBwGoldMode::Split);
    Bea->Gold = 1234567;
    EXPECT_EQ(SteadyFrame(), 0) << "own purses: gold";
    EXPECT_TRUE(Drew("1,234,567"));
    Bea->Gold = 7654321;
    Frame();
    EXPECT_TRUE(Drew("7,654,321")) << "the figure follows the gold";

    // Pointing at the AI's row shows its tooltip every frame.
    Frame();
    const FBwClickArea* const Row = FindArea(EBwHudAction::ShowAISkills, 2);
    ASSERT_NE(Row, nullptr);
    Controller->ForcedCursorScreenPoint = Row->Box.GetCenter();
    EXPECT_EQ(SteadyFrame(), 0) << "the AI's row pointed at";
    EXPECT_TRUE(Drew("Click for the skills its towers use."));

    // The options window over it asks every frame whether anyone would be listed.
    Controller->ForcedCursorScreenPoint.reset();
    Controller->bOptionsOpen = true;
    EXPECT_EQ(SteadyFrame(), 0) << "the options over the players window";
}

// Three goals of the player's own, then the teammates' beside them in a shared purse: the pills are kept until
// what they say changes.
TEST_F(HudAllocationTest, TheSavingsPillsAddNothingToASteadyFrame)
{
    QueueSavings(Own(), {0, 1, 2});
    Match->State()->SetGoldMode(EBwGoldMode::Split);
    ASSERT_EQ(Hud->BuildSavingRows(*Match->State()).size(), 2u);
    EXPECT_EQ(SteadyFrame(), 0) << "own goals";
    const TArray<ABwPlayerState*> Teammates = LogInTeammates();
    ASSERT_NE(Teammates.back(), nullptr);
    QueueSavings(*Teammates.back(), {2, 1});
    Match->State()->SetGoldMode(EBwGoldMode::Shared);
    ASSERT_EQ(Hud->BuildSavingRows(*Match->State()).size(), 3u);
    EXPECT_EQ(SteadyFrame(), 0) << "with a teammate's goals in the shared purse";
}

// The life history of thirty waves, scrolled, and the empty one with its sentence.
TEST_F(HudAllocationTest, TheLifeHistoryAddsNothingToASteadyFrame)
{
    Hud->bShowLives = true;
    EXPECT_EQ(SteadyFrame(), 0) << "no changes yet";
    EXPECT_TRUE(Drew("No lives lost or gained yet."));
    FillLifeLog();
    EXPECT_EQ(SteadyFrame(), 0) << "thirty waves";
}

// The chat window keeps each line's wrap; three teammates and a full log add nothing.
TEST_F(HudAllocationTest, TheChatWindowWithAFullLogAddsNothingToASteadyFrame)
{
    LogInTeammates();
    FillChatLog();
    Hud->ToggleConversation();
    ASSERT_TRUE(Hud->bConversationOpen);
    EXPECT_EQ(SteadyFrame(), 0);
    EXPECT_EQ(Hud->ConversationWraps.size(), 200u);
}

// The crew strip of a watched AI game, with its wave and figures printed into kept strings.
TEST_F(HudAllocationTest, TheCrewStripAddsNothingToASteadyFrame)
{
    for (const char* const Name : {"Builder", "Merger with a longer name"})
    {
        ABwPlayerState* const Bot = Cast<ABwPlayerState>(Match->LogIn(Name)->PlayerState.Get());
        ASSERT_NE(Bot, nullptr);
        Bot->SetIsABot(true);
    }
    Match->State()->bWatching = true;
    Match->State()->SetLives(3);
    Match->State()->SetScore(1234567);
    Hud->bCasterView = true;
    EXPECT_EQ(SteadyFrame(), 0);
    EXPECT_TRUE(Drew("3 lives  |  1,234,567 points"));
    // The kept strings follow the figures.
    Match->State()->SetScore(1234568);
    Frame();
    EXPECT_TRUE(Drew("3 lives  |  1,234,568 points"));
}

// What the kept rows say follows what they show: the purse, the goals, a teammate's name, the life log.
TEST_F(HudAllocationTest, KeptRowsFollowWhatTheyShow)
{
    ABwGameState& State = *Match->State();
    const TArray<ABwPlayerState*> Teammates = LogInTeammates();
    ABwPlayerState* const Bea = Teammates[1];
    ASSERT_NE(Bea, nullptr);
    State.SetGoldMode(EBwGoldMode::Shared);
    QueueSavings(Own(), {0, 1, 2});
    QueueSavings(*Bea, {1});
    Hud->bShowLives = true;
    FillLifeLog();
    State.SetGold(0);
    SteadyFrame();
    ASSERT_TRUE(DrewTheSavingRows());

    struct FCase
    {
        const char* Name;
        std::function<void()> Change;
    };
    const FCase Cases[] = {
        {"the purse grows", [&] { State.SetGold(State.Gold + 7); }},
        {"the purse covers the first goal", [&] { State.SetGold(Own().SavingQueue.GetPrice(0, State.Rules)); }},
        {"the first goal crossed off",
         [&] {
             QueueSavings(Own(), {1, 2});
         }},
        {"a later goal added",
         [&] {
             QueueSavings(Own(), {1, 2, 0, 2});
         }},
        {"the teammate renamed", [&] { Bea->SetPlayerName("Beatrix"); }},
        {"the teammate's goal changed", [&] { QueueSavings(*Bea, {2}); }},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<FString> Before = SavingTexts();
        Case.Change();
        ASSERT_NE(SavingTexts(), Before) << Case.Name << ": the change shows in the rows";
        Frame();
        EXPECT_TRUE(DrewTheSavingRows()) << Case.Name;
    }
    // The goals' ground marks carry the new name too.
    EXPECT_TRUE(std::any_of(Hud->SavingGoalLabelsKept.begin(), Hud->SavingGoalLabelsKept.end(),
                            [](const FString& Label) { return Label.Contains("Beatrix: "); }));

    // A change like the last one joins it, and the head line counts it.
    ASSERT_FALSE(State.LifeLog.Entries.empty());
    const FBwLifeEntry Last = State.LifeLog.Entries.back();
    State.LifeLog.Add(Last.Wave, Last.Delta, Last.Source);
    Frame();
    EXPECT_TRUE(Drew(FString::Printf("%s x2", *Last.Source)));
    EXPECT_TRUE(
        DrewStarting("Lost ").StartsWith(FString::Printf("Lost %lld ", static_cast<long long>(State.LifeLog.Lost))))
        << *DrewStarting("Lost ");
}

// A kept wrap is the text's own at that width, and the lines handed out stay put while later texts are kept.
TEST_F(HudAllocationTest, KeptWrapsFollowTheirWidthAndStayPut)
{
    Frame();
    Hud->SetCanvas(Canvas.Get());
    const FString Text = "Leave ends the game for everyone: you're the host.";
    const TArray<FString>& Wide = Hud->WrapTextKept(Text, 2000.0f, 1.0f);
    const TArray<FString>& Narrow = Hud->WrapTextKept(Text, 120.0f, 1.0f);
    EXPECT_EQ(Wide, TArray<FString>{Text});
    EXPECT_EQ(Narrow, Hud->WrapText(Text, 120.0f, 1.0f));
    EXPECT_GT(Narrow.size(), 1u);
    for (int32 Other = 0; Other < 30; ++Other)
    {
        Hud->WrapTextKept(FString::Printf("Text number %d", Other), 2000.0f, 1.0f);
    }
    EXPECT_EQ(Wide, TArray<FString>{Text}) << "the 31 asks since left it where it was";
    EXPECT_EQ(&Hud->WrapTextKept(Text, 2000.0f, 1.0f), &Wide);
    Hud->SetCanvas(nullptr);
}
} // namespace BwHUDAllocationTest
