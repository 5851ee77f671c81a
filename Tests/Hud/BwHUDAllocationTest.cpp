#include "BwAllocationCount.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwNumberRows.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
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
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        ABwTowerBase* const Tower = BuildTower(Kind);
        ASSERT_NE(Tower, nullptr);
        Towers.push_back(Tower);
    }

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
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        ABwTowerBase* const Tower = BuildTower(Kind);
        ASSERT_NE(Tower, nullptr);
        Tower->Kills = 10 * (Kind + 1);
        Towers.push_back(Tower);
    }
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

// The options window wraps its explanations once, not every frame.
TEST_F(HudAllocationTest, TheOptionsWindowOpenAddsNothingToASteadyFrame)
{
    Controller->bOptionsOpen = true;
    EXPECT_EQ(SteadyFrame(), 0);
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
