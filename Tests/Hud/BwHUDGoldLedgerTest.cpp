/*
 * Checks the gold ledger twice over: as lines worked out by BwGoldLedgerLines from a ledger and
 * the present gold, and as the window drawn in a two-player match. The window tests choose the
 * gold mode, draw a frame and then look for texts and for the gift buttons that Gift finds. A
 * frame must come after each change of mode or purse, and a clicked gift needs a tick of the match
 * before the purses are compared.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"

#include <gtest/gtest.h>

namespace BwHUDGoldLedgerTest
{
// The player at this machine (Ana) and a joiner (Bo), with the gold ledger open.
class HudGoldLedgerTest : public FBwHudTwoPlayerMatch
{
protected:
    void SetUp() override
    {
        FBwHudTwoPlayerMatch::SetUp();
        Hud->bShowGold = true;
    }
    // The gift button for Bo of that kind (0: 50, 1: 250, 2: half); null when it isn't drawn.
    const FBwClickArea* Gift(const int32 Kind) const
    {
        const TArray<TObjectPtr<APlayerState>>& Players = Match->State()->PlayerArray;
        const auto It = std::find(Players.begin(), Players.end(), Bo);
        // Each player has three button numbers in a row: for a player at index 1 they are 3, 4 and
        // 5, and half is 1 * 3 + 2 = 5.
        return FindArea(EBwHudAction::GiveGold, static_cast<int32>(It - Players.begin()) * 3 + Kind);
    }
};

TEST_F(HudGoldLedgerTest, TheLinesListOnlySourcesThatBookedGoldInTheLedgersOrder)
{
    FBwGoldLedger Ledger;
    // Tempo is booked before Kills but listed after it, so the order isn't that of booking.
    // Spending gets no line of its own here and only enters the starting sum.
    Ledger.Add(EBwGoldSource::Tempo, 18);
    Ledger.Add(EBwGoldSource::Kills, 120);
    Ledger.Add(EBwGoldSource::Spending, 300);
    const TArray<FBwLedgerLine> Lines = BwGoldLedgerLines(Ledger, 200);
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0].Label, "Started with");
    EXPECT_EQ(Lines[0].Amount, 362) << "200 now + 300 spent - 138 earned";
    EXPECT_EQ(Lines[1].Label, "Kills");
    EXPECT_EQ(Lines[2].Label, "Waves called early");
    EXPECT_EQ(Lines[2].Amount, 18);
}

TEST_F(HudGoldLedgerTest, SharedGoldShowsTheTeamsPurseWithoutGifts)
{
    Match->State()->SetGoldMode(EBwGoldMode::Shared);
    Frame();
    EXPECT_TRUE(Drew("The team's gold this game"));
    EXPECT_TRUE(Drew("Taken in this game"));
    EXPECT_TRUE(Drew("Now"));
    EXPECT_FALSE(Drew("Give gold to a teammate"));
    EXPECT_FALSE(Drew("Given to teammates"));
}

TEST_F(HudGoldLedgerTest, SplitGoldOffersGiftsAsThePurseAllows)
{
    ABwGameState* const State = Match->State();
    State->SetGoldMode(EBwGoldMode::Split);
    struct FCase
    {
        int64 Gold;
        bool bFifty;
        bool bTwoFifty;
        bool bHalf;
    };
    // 300 covers both fixed gifts and 49 is one short of the smaller, yet half of it can still be
    // given. Half of 1 is less than one whole gold, so nothing is left to offer.
    for (const FCase& Case :
         {FCase{300, true, true, true}, FCase{49, false, false, true}, FCase{1, false, false, false}})
    {
        Ana->Gold = Case.Gold;
        Frame();
        EXPECT_TRUE(Drew("Your gold this game"));
        EXPECT_TRUE(Drew("Give gold to a teammate"));
        EXPECT_TRUE(Drew("Bo"));
        // A gift the purse can't cover is still drawn, only disabled, so the button must exist at
        // 1 gold too.
        ASSERT_NE(Gift(0), nullptr);
        ASSERT_NE(Gift(2), nullptr);
        EXPECT_EQ(Gift(0)->bEnabled, Case.bFifty) << Case.Gold;
        EXPECT_EQ(Gift(1)->bEnabled, Case.bTwoFifty) << Case.Gold;
        EXPECT_EQ(Gift(2)->bEnabled, Case.bHalf) << Case.Gold;
    }
}

TEST_F(HudGoldLedgerTest, AGiftFromTheLedgerReachesTheTeammate)
{
    Match->State()->SetGoldMode(EBwGoldMode::Split);
    Ana->Gold = 300;
    const int64 Before = Bo->Gold;
    Frame();
    ASSERT_NE(Gift(0), nullptr);
    EXPECT_TRUE(Hud->HandleClick(Gift(0)->Box.GetCenter()));
    // The purses are read only after the match has run a frame, not straight after the click.
    Match->TickFrames(1);
    EXPECT_EQ(Bo->Gold, Before + 50);
    EXPECT_EQ(Ana->Gold, 250);
    // The earlier frame was drawn before the gift, so a new one is needed to show its line.
    Frame();
    EXPECT_TRUE(Drew("Given to teammates"));
}
} // namespace BwHUDGoldLedgerTest
