/*
 * Opens the quit and sell confirmations and the foliage window, reads what the HUD draws for them
 * and presses their buttons. Frame lays out the click areas and Click presses the one for an
 * action, so a Frame has to come between opening a window and a Click on it. The controller holds
 * whether a confirmation is open and which towers or patch are meant; the buttons change that
 * state, and the next frame shows the result.
 */
#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Engine/World.h"
#include "Hud/BwNumberTexts.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDConfirmationsTest
{
class HudConfirmationsTest : public FBwHudTwoPlayerMatch
{
protected:
    ABwTowerBase* Fighter(ABwPlayerState* const Owner, const double X)
    {
        ABwTowerBase* const Tower =
            Match->GameMode->SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Sling"),
                                        nullptr, FVector(X, 0.0, 0.0), Owner, 1, -1, -1, false);
        Match->TickFrames(1);
        return Tower;
    }
    void Click(const EBwHudAction Action)
    {
        // The press goes through HandleClick at the area's centre, so the HUD itself decides which
        // area is hit. A missing area ends only this helper, not the calling test, as ASSERT
        // returns from the function it stands in.
        const FBwClickArea* const Found = FindArea(Action);
        ASSERT_NE(Found, nullptr) << static_cast<int32>(Action);
        Hud->HandleClick(Found->Box.GetCenter());
    }
};

TEST_F(HudConfirmationsTest, TheQuitConfirmationWarnsTheHostOnlyWhenAnotherPersonPlays)
{
    // The quit confirmation stays open only in a won quick game, so the phase is set and checked
    // before the cases open it.
    Match->State()->Phase = EBwMatchPhase::Won;
    ASSERT_TRUE(Match->State()->IsQuickGameWon());
    struct FCase
    {
        const char* What;
        bool bBoIsABot;
        const char* Message;
    };
    const FCase Cases[] = {
        {"with a person", false, "You're the host: quitting ends the game for everyone."},
        {"with only an AI teammate", true, "Quitting takes you back to the main menu. Your score is already counted."},
    };
    for (const FCase& Case : Cases)
    {
        Bo->SetIsABot(Case.bBoIsABot);
        Controller->OpenQuitConfirm();
        Frame();
        EXPECT_TRUE(Drew("Are you sure you want to quit?")) << Case.What;
        // Ten characters are enough to tell the messages apart: "You're the" against "Quitting t".
        EXPECT_EQ(DrewStarting(FString(Case.Message).Left(10)).Left(10), FString(Case.Message).Left(10)) << Case.What;
        EXPECT_EQ(Hud->ClickAreas.size(), 3u) << "only the box and its two buttons take clicks: " << Case.What;
        ASSERT_NE(FindArea(EBwHudAction::QuitNow), nullptr);
        Click(EBwHudAction::CloseQuitConfirm);
        EXPECT_FALSE(Controller->bQuitConfirmOpen) << Case.What;
    }

    // Outside a won quick game the frame closes it at once.
    Match->State()->Phase = EBwMatchPhase::Building;
    // Set directly, past OpenQuitConfirm, so that it is the frame's own check that closes it.
    Controller->bQuitConfirmOpen = true;
    Frame();
    EXPECT_FALSE(Controller->bQuitConfirmOpen);
    EXPECT_FALSE(Drew("Are you sure you want to quit?"));
}

TEST_F(HudConfirmationsTest, TheSellConfirmationCountsOnlyTowersThatStandAndAreThePlayersToSell)
{
    ABwTowerBase* const Kept = Fighter(Ana, 0.0);
    ABwTowerBase* const Gone = Fighter(Ana, 300.0);
    ABwTowerBase* const His = Fighter(Bo, 600.0);
    // Of the three, one is destroyed before the frame and one is Bo's, so only Kept is counted and
    // priced.
    Controller->TowersToSell = {Kept, Gone, His};
    Controller->bSellConfirmOpen = true;
    Gone->Destroy();
    Match->TickFrames(1);
    Frame();
    // One tower still reads "towers".
    EXPECT_TRUE(Drew("Sell 1 towers for " + BwCountText(static_cast<double>(Kept->GetSellValue())) + " gold?"));
    EXPECT_EQ(Hud->ClickAreas.size(), 3u);

    Click(EBwHudAction::SellSelectionConfirmed);
    Match->TickFrames(2);
    EXPECT_FALSE(Controller->bSellConfirmOpen);
    EXPECT_TRUE(Controller->TowersToSell.empty());
    // A tower counts as standing while it is valid and not being destroyed; either sign of its end
    // is enough for a sale.
    EXPECT_FALSE(IsValid(Kept) && !Kept->IsActorBeingDestroyed()) << "sold";
    EXPECT_TRUE(IsValid(His) && !His->IsActorBeingDestroyed()) << "Bo's stays";

    // "Keep them" closes it and forgets the towers.
    ABwTowerBase* const Another = Fighter(Ana, 900.0);
    Controller->TowersToSell = {Another};
    Controller->bSellConfirmOpen = true;
    Frame();
    Click(EBwHudAction::CancelSellConfirm);
    EXPECT_FALSE(Controller->bSellConfirmOpen);
    EXPECT_TRUE(Controller->TowersToSell.empty());
    Match->TickFrames(1);
    EXPECT_FALSE(Another->IsActorBeingDestroyed());
}

TEST_F(HudConfirmationsTest, AVeryLongTitleShrinksInsteadOfWideningTheBoxPastTheScreen)
{
    BeginPrimitives();
    const float S = Hud->UIScale;
    FString Title;
    for (int32 Word = 0; Word < 40; ++Word)
    {
        Title += "Sell these towers ";
    }
    float X = 0.0f;
    float Y = 0.0f;
    float W = 0.0f;
    const float Size = Hud->DrawConfirmBox(Title, 200.0f * S, X, Y, W);
    // The box may be as wide as the screen less 48 s, the title as wide as the box less another 48
    // s, and the title's size drops below 1.3 to fit. At S = 1 that is a box of 1232 and 1184 for
    // the text.
    EXPECT_NEAR(W, 1280.0f - 48.0f * S, 0.01f);
    EXPECT_LT(Size, 1.3f);
    EXPECT_LE(Hud->MeasureLabel(Title, Size, 0), W - 48.0f * S + 0.5f);
    // A short title keeps the box at 520 s.
    Hud->DrawConfirmBox("Sell 2 towers for 10 gold?", 200.0f * S, X, Y, W);
    EXPECT_NEAR(W, 520.0f * S, 0.01f);
    // Centred across, but at 45% of the free height: at S = 1 that gives X = 380 and Y = 234.
    EXPECT_NEAR(X, (1280.0f - W) / 2.0f, 0.01f);
    EXPECT_NEAR(Y, (720.0f - 200.0f * S) * 0.45f, 0.01f);
}

TEST_F(HudConfirmationsTest, TheFoliageWindowsClearButtonReadsTheSandboxTheGoldAndTheSavings)
{
    ABwGameState* const State = Match->State();
    UBwGameRules* const Rules = State->Rules.Get();
    const int32 OldCost = Rules->Foliage.ClearCost;
    // A fixed cost puts 150 and 149 gold on either side of the limit. The old cost goes back at
    // the end, as this edits the match's own rules object.
    Rules->Foliage.ClearCost = 150;
    ABwFoliage* const Patch = Match->GetWorld()->SpawnActor<ABwFoliage>();
    ASSERT_NE(Patch, nullptr);
    Controller->PickedFoliage = Patch;
    struct FCase
    {
        const char* What;
        bool bSandbox;
        int64 Gold;
        bool bSaving;
        FString Label;
        bool bEnabled;
    };
    const FCase Cases[] = {
        {"gold for it", false, 150, false, "Clear it: 150 Gold", true},
        {"too little gold", false, 149, false, "Clear it: 150 Gold", false},
        {"in the sandbox", true, 0, false, "Clear it (free in sandbox)", true},
        {"saving for a tower", false, 1000, true, "", false},
    };
    // Sandbox, gold and savings are set anew for each case. Exactly the price is enough, the
    // sandbox needs no gold, and a savings goal blocks the button even with 1000 gold, its text
    // replacing the price.
    for (const FCase& Case : Cases)
    {
        State->bSandbox = Case.bSandbox;
        State->SetGold(Case.Gold);
        QueueSavings(*Ana, Case.bSaving ? TArray<int32>{0} : TArray<int32>{});
        Frame();
        const FString Label = Case.bSaving ? Controller->GetSavingGoalText() : Case.Label;
        EXPECT_TRUE(Drew(Label)) << Case.What;
        // The window's body takes clicks, disabled; the button over it is the last area of that action.
        const FBwClickArea* Button = nullptr;
        int32 Areas = 0;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::ClearPickedFoliage))
            {
                Button = &Area;
                ++Areas;
                // The first area found must be the disabled body; a later one overwrites Button,
                // which so ends as the one on top.
                EXPECT_TRUE(Areas > 1 || !Area.bEnabled) << "the body: " << Case.What;
            }
        }
        ASSERT_EQ(Areas, 2) << Case.What;
        EXPECT_EQ(Button->bEnabled, Case.bEnabled) << Case.What;
        EXPECT_TRUE(Drew("Towers can't stand here until it's cleared.")) << Case.What;
    }
    QueueSavings(*Ana, {});
    State->bSandbox = false;

    // "X" forgets the patch, and its window goes.
    Frame();
    Click(EBwHudAction::ForgetPickedFoliage);
    Frame();
    EXPECT_FALSE(Drew("Towers can't stand here until it's cleared."));

    // The clear button: refused for the savings goal it keeps the patch picked; sent to the host it forgets it.
    Controller->PickedFoliage = Patch;
    QueueSavings(*Ana, {0});
    // Called on the controller itself, without the window: the savings goal is checked there too,
    // not only in the button's enabled state.
    Controller->ClearPickedFoliage();
    EXPECT_EQ(Controller->GetPickedFoliage(), Patch) << "refused while saving";
    QueueSavings(*Ana, {});
    Controller->ClearPickedFoliage();
    EXPECT_EQ(Controller->PickedFoliage.Get(), nullptr) << "sent";
    Frame();
    EXPECT_FALSE(Drew("Towers can't stand here until it's cleared."));
    Rules->Foliage.ClearCost = OldCost;
}
} // namespace BwHUDConfirmationsTest
