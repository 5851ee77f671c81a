/*
 * Checks the list of the other players from three sides: the rows as built, the window as drawn,
 * and the clicks on it. The tests let players join, hand towers to them or mark a tower as left by
 * its builder, and then compare the rows. Rows() works from the match as it stands, while Drew and
 * FindArea look at the last frame, so a Frame() has to come between a change and those checks. The
 * last test also replaces a screen hook that is shared beyond the match and puts it back at its
 * end.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Hud/BwPlayerRows.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDPlayersTestPrivate
{
// Ana's HUD with the players window open.
class BwHUDPlayersTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Hud->bShowPlayers = true;
    }
    // Logs a player in and marks them as a bot afterwards if asked. The result is null when the
    // log-in fails or the player state is of another class, so callers assert it before use.
    ABwPlayerState* Join(const FString& Name, const bool bBot = false) const
    {
        APlayerController* const Joiner = Match->LogIn(Name);
        ABwPlayerState* const Player = Joiner ? Cast<ABwPlayerState>(Joiner->PlayerState.Get()) : nullptr;
        if (Player)
        {
            Player->SetIsABot(bBot);
        }
        return Player;
    }
    TArray<FBwPlayerRow> Rows() const
    {
        // The controller's own player is passed along so that the list can leave them out. The
        // grey is the colour that the "Away" rows take.
        return Hud->BuildPlayerRows(Match->GetWorld(), *Match->State(),
                                    Cast<ABwPlayerState>(Controller->PlayerState.Get()), FLinearColor::Gray);
    }
};
} // namespace BwHUDPlayersTestPrivate

using BwHUDPlayersTestPrivate::BwHUDPlayersTest;

TEST_F(BwHUDPlayersTest, AGameAloneHasNobodyElseToList)
{
    // With nobody to list the window still opens: it draws its title and a line saying so, and
    // keeps its close button.
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Hud->CountPlayersListed(*Match->State()), 0);
    Frame();
    EXPECT_TRUE(Drew("Players"));
    EXPECT_TRUE(Drew("No other players in this game."));
    ASSERT_NE(FindArea(EBwHudAction::TogglePlayers), nullptr);
    // Its close button shuts it.
    Hud->HandleClick(FindArea(EBwHudAction::TogglePlayers)->Box.GetCenter());
    EXPECT_FALSE(Hud->bShowPlayers);
    Frame();
    EXPECT_FALSE(Drew("No other players in this game."));
}

TEST_F(BwHUDPlayersTest, RowsShowGoldWithOwnPursesElseTowersAndTheOwnersAway)
{
    ABwPlayerState* const Bea = Join("Bea");
    ABwPlayerState* const Bot = Join("Builder", true);
    ASSERT_NE(Bea, nullptr);
    ASSERT_NE(Bot, nullptr);
    ABwTowerBase* const First = BuildTower();
    ABwTowerBase* const Second = BuildTower();
    ABwTowerBase* const Third = BuildTower();
    ASSERT_TRUE(First && Second && Third);
    // Gives the first tower to Bea; the other two get a builder who isn't in the match any more.
    First->SetOwningPlayer(Bea);
    // Two towers of one owner who left: one "Away" row, whatever the letter case remembered.
    Second->SetLeftBuilder("Sam", "key-sam");
    Third->SetLeftBuilder("SAM", "key-sam");

    TArray<FBwPlayerRow> Shared = Rows();
    // Bea, the bot and one row for Sam, in that order. Ana isn't among them, as it is her own HUD.
    ASSERT_EQ(Shared.size(), 3u);
    EXPECT_EQ(Shared[0].Name, FString("Bea"));
    EXPECT_EQ(Shared[0].Summary, FString("1 tower"));
    // A person has no bot index, which is -1; it is one of the things that set an AI's row apart.
    EXPECT_EQ(Shared[0].BotIndex, -1);
    EXPECT_EQ(Shared[0].Colour, BwPlayerColour(Match->State()->Rules->PlayerColors, Bea->ColorIndex));
    EXPECT_EQ(Shared[1].Summary, FString("0 towers"));
    EXPECT_TRUE(Shared[1].bBot);
    // The index counts places in the match's PlayerArray, not rows: Ana is 0, Bea 1 and the bot 2,
    // although the bot's row is number 1.
    EXPECT_EQ(Shared[1].BotIndex, 2);
    EXPECT_EQ(Shared[2].Summary, FString("Away"));
    // The spelling comes from the first of the two towers, so it is "Sam" and not "SAM".
    EXPECT_EQ(Shared[2].Name, FString("Sam"));
    EXPECT_TRUE(Shared[2].bAway);
    EXPECT_EQ(Shared[2].Colour, FLinearColor::Gray);

    // Split purses: the big line is the player's gold; a sandbox counts towers again.
    Match->State()->SetGoldMode(EBwGoldMode::Split);
    // Five digits, so that the grouping shows: 12345 reads "12,345".
    Bea->Gold = 12345;
    EXPECT_EQ(Rows()[0].Summary, FString("12,345"));
    // The sandbox takes precedence over split purses, so the row goes back to towers without the
    // gold mode being changed.
    Match->State()->bSandbox = true;
    EXPECT_EQ(Rows()[0].Summary, FString("1 tower"));
    Match->State()->bSandbox = false;

    // The rows above were built directly; this frame checks that the window really draws them.
    Frame();
    EXPECT_TRUE(Drew("12,345"));
    EXPECT_TRUE(Drew("Builder"));
    EXPECT_TRUE(Drew("AI"));
    // Six rows don't fit above the tower bar at 720p: the window scrolls to the last one.
    for (const char* const Name : {"Cy", "Di", "Ed"})
    {
        // Three more players make six rows: Bea, Builder, Cy, Di, Ed and, last of all, the absent
        // Sam.
        ASSERT_NE(Join(Name), nullptr);
    }
    Frame();
    EXPECT_FALSE(Drew("Away"));
    const auto Window = std::find_if(Hud->WindowRects.begin(), Hud->WindowRects.end(),
                                     [](const FBwWindowRect& Rect) { return Rect.Key == FName("Players"); });
    // The iterator stays good for the scrolling below because no frame comes in between to rebuild
    // the window list.
    ASSERT_NE(Window, Hud->WindowRects.end());
    // One step for each of the six rows, downwards. The window must take every one of them, and
    // the next frame shows where they led.
    for (int32 Step = 0; Step < 6; ++Step)
    {
        EXPECT_TRUE(Hud->ScrollAt(Window->Box.GetCenter(), -1.0f));
    }
    Frame();
    EXPECT_TRUE(Drew("Away"));
    EXPECT_TRUE(Drew("Sam"));
}

TEST_F(BwHUDPlayersTest, ALongNameEndsInAnEllipsisAndAPlayingHumanIsNoBotNorSpectator)
{
    ABwPlayerState* const Long = Join(FString::ChrN(80, 'W'));
    ASSERT_NE(Long, nullptr);
    Frame();
    const FString Shortened = DrewStarting("WWW");
    // DrewStarting gives an empty string when no such text was drawn, which would be shorter than
    // 80 as well.
    ASSERT_FALSE(Shortened.IsEmpty());
    // The three bytes are the ellipsis character U+2026 in UTF-8, one character and not three
    // dots.
    EXPECT_TRUE(Shortened.EndsWith("\xE2\x80\xA6", ESearchCase::CaseSensitive));
    EXPECT_LT(Shortened.Len(), 80);

    EXPECT_TRUE(BwIsPlayingHuman(Long));
    // A missing player is a plain "no", so callers needn't check for null first.
    EXPECT_FALSE(BwIsPlayingHuman(nullptr));
    Long->SetIsABot(true);
    EXPECT_FALSE(BwIsPlayingHuman(Long));
}

TEST_F(BwHUDPlayersTest, OnlyAnAITeammatesRowOpensTheSkillsItsTowersUse)
{
    ABwPlayerState* const Bea = Join("Bea");
    ABwPlayerState* const Bot = Join("Builder", true);
    ASSERT_NE(Bea, nullptr);
    ASSERT_NE(Bot, nullptr);
    ABwTowerBase* const Left = BuildTower();
    ASSERT_NE(Left, nullptr);
    // Sam's "Away" row is there to show that a row without a player behind it can't be clicked
    // either.
    Left->SetLeftBuilder("Sam", "key-sam");
    struct FShown
    {
        bool bSeatView = false;
        ABwPlayerState* Seat = nullptr;
    };
    TArray<FShown> Shown;
    // The hooks are shared state. The new one holds a reference to the local Shown, so the old
    // hooks must be back before this test returns.
    const FBwMatchScreenHooks Kept = BwMatchScreenHooks();
    BwMatchScreenHooks().ShowSkills = [&Shown](ABwPlayerController&, const bool bSeatView, ABwPlayerState* const Seat) {
        Shown.push_back({bSeatView, Seat});
    };

    Frame();
    // Row 1 is the AI's, after Bea's. Its BotIndex is the area's argument, and the next check
    // finds the bot with it in the PlayerArray.
    const FBwClickArea* const Row = FindArea(EBwHudAction::ShowAISkills, Rows()[1].BotIndex);
    ASSERT_NE(Row, nullptr) << "the AI row";
    EXPECT_EQ(Match->State()->PlayerArray[Row->Arg].Get(), Bot);
    int32 RowAreas = 0;
    for (const FBwClickArea& Area : Hud->ClickAreas)
    {
        RowAreas += Area.Action == static_cast<uint8>(EBwHudAction::ShowAISkills) ? 1 : 0;
    }
    EXPECT_EQ(RowAreas, 1) << "neither Bea's nor Sam's row is clickable";
    EXPECT_FALSE(Drew("Click for the skills its towers use."));

    // Pointed at, the row shows its tooltip; clicked, the skills screen shows the AI's seat.
    const FVector2D Point = Row->Box.GetCenter();
    // The point was copied out first: Row leads into the click areas, which the coming frame fills
    // anew.
    Controller->ForcedCursorScreenPoint = Point;
    Frame();
    EXPECT_TRUE(Drew("Click for the skills its towers use."));
    ASSERT_TRUE(Hud->HandleClick(Point));
    ASSERT_EQ(Shown.size(), 1u);
    // The skills screen is asked for as a view of a seat, and the seat is the bot's and not the
    // clicking player's.
    EXPECT_TRUE(Shown[0].bSeatView);
    EXPECT_EQ(Shown[0].Seat, Bot);

    // The controller's own rules: a bot other than the player, with no mode on; an index past the array is nothing.
    const struct
    {
        const char* Case;
        ABwPlayerState* Player;
        bool bMode;
        bool bOpens;
    } Cases[] = {
        {"the AI teammate", Bot, false, true},
        {"a person", Bea, false, false},
        {"the player's own seat", Cast<ABwPlayerState>(Controller->PlayerState.Get()), false, false},
        {"nobody", nullptr, false, false},
        {"the AI while the leave confirmation is open", Bot, true, false},
    };
    for (const auto& Case : Cases)
    {
        // Each case counts its own calls, so those of the case before are dropped.
        Shown.clear();
        // The leave confirmation stands for any mode that is on: with it open even the AI's skills
        // stay shut.
        Controller->bQuitConfirmOpen = Case.bMode;
        // Called on the controller itself, past the row: that the window offers no click for a
        // person isn't enough, the controller has to refuse as well.
        Controller->ShowAISkills(Case.Player);
        EXPECT_EQ(Shown.size(), Case.bOpens ? 1u : 0u) << Case.Case;
    }
    Controller->bQuitConfirmOpen = false;
    BwMatchScreenHooks() = Kept;
}
