#include "../Online/BwOnlineTestServices.h"
#include "BwAllocationCount.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwNumberRows.h"
#include "OnlineServices.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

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
    // A tower of each of the rules' first three kinds; fewer when one found no spot.
    TArray<ABwTowerBase*> BuildThreeKinds()
    {
        TArray<ABwTowerBase*> Towers;
        for (int32 Kind = 0; Kind < 3; ++Kind)
        {
            if (ABwTowerBase* const Tower = BuildTower(Kind))
            {
                Towers.push_back(Tower);
            }
        }
        return Towers;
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
    const TArray<ABwTowerBase*> Towers = BuildThreeKinds();
    ASSERT_EQ(Towers.size(), 3u);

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

// With towers built, the volumes row counts the quiet ones and words them every frame: its text is kept until what it
// counts changes, and still follows the volumes.
TEST_F(HudAllocationTest, TheOptionsWindowWithTowersAndQuietOnesAddsNothingToASteadyFrame)
{
    const TArray<ABwTowerBase*> Towers = BuildThreeKinds();
    ASSERT_EQ(Towers.size(), 3u);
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
