#include "BwHudRecordingMatch.h"
#include "BwTestSpots.h"
#include "Hud/BwHUD.h"
#include "Input/PlayerInput.h"
#include "LogCapture.h"
#include "Match/BwGameMode.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/BwTakeOutPlanner.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDTakeOutChooserTestPrivate
{
// Ana's merged tower of the rules' first two kinds, and a plain tower beside it, with her extractor charged.
class BwHUDTakeOutChooserTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        // Combos are made, and take-outs planned, with what the game installs at start-up.
        BwInstallRecordHooks();
        BwInstallTakeOutPlanner();
        FBwHudRecordingMatch::SetUp();
        const UBwGameRules& Rules = *Match->State()->Rules;
        const TArray<int32> Firsts = BwFirstTowerOfEachRole(Rules);
        ASSERT_GE(Firsts.size(), 2u);
        const FBwLevelledTower Combo = BwComboSpec({Firsts[0], Firsts[1]}, Rules);
        ABwPlayerState* const Ana = BwGetPlayerState(Controller);
        FVector Where;
        ASSERT_TRUE(BwFindTestSpot(Match->GetWorld(), &Rules, Combo.Spec, FVector(1e9, 1e9, 0.0), 0.0, nullptr, Where));
        Merged = Match->GameMode->SpawnTower(Combo.Spec, nullptr, Where, Ana, 1, -1, Combo.Cost, true);
        ASSERT_NE(Merged, nullptr);
        const FBwTowerSpec& Plain = Rules.Towers[Firsts[0]]->Spec;
        FVector PlainSpot;
        ASSERT_TRUE(BwFindTestSpot(Match->GetWorld(), &Rules, Plain, Where, 1500.0, nullptr, PlainSpot));
        Single = Match->GameMode->SpawnTower(Plain, nullptr, PlainSpot, Ana, 1, -1, Plain.Cost, true);
        ASSERT_NE(Single, nullptr);
        Ana->SetExtractKillsToGo(0);
    }
    // A click that puts the merged tower (or, taking apart, its part) down at Where, a spot this machine found free
    // and walling off part of the path.
    void ClickWallingOffAt(const bool bTakingApart, const FVector& Where)
    {
        Controller->MovingTower = Merged;
        Controller->bTakingApart = bTakingApart;
        FBwPlacementCheck Spot;
        Spot.Result = EBwPlacement::Ok;
        Spot.Location = Where;
        Controller->PointerSpot = Spot;
        Controller->WallOffCheck = FBwWallOffCheck{8, 0, 2};
        Controller->HoveredTower.Reset();
        Controller->HandleWorldClick();
    }
    // The chooser's panel: the area that takes a click and does nothing.
    FBox2D Panel() const
    {
        const FBwClickArea* const Area = FindArea(EBwHudAction::Panel);
        return Area ? Area->Box : FBox2D();
    }

    ABwTowerBase* Merged = nullptr;
    ABwTowerBase* Single = nullptr;
};
} // namespace BwHUDTakeOutChooserTestPrivate

using BwHUDTakeOutChooserTestPrivate::BwHUDTakeOutChooserTest;

TEST_F(BwHUDTakeOutChooserTest, AMergedTowerListsEachKindThatCanComeOut)
{
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    ASSERT_EQ(Controller->TakeOutOptions.size(), 2u);
    Frame();
    EXPECT_TRUE(Drew("Take out of it"));
    EXPECT_TRUE(Drew("1 of 2"));
    ASSERT_NE(FindArea(EBwHudAction::TakeOutPart, 0), nullptr);
    ASSERT_NE(FindArea(EBwHudAction::TakeOutPart, 1), nullptr);
    // Modal: the whole canvas closes it, first of all, and nothing of the windows under it takes a click.
    ASSERT_FALSE(Hud->ClickAreas.empty());
    EXPECT_EQ(Hud->ClickAreas.front().Action, static_cast<uint8>(EBwHudAction::CloseInspected));
    EXPECT_EQ(FindArea(EBwHudAction::CallNextWave), nullptr);
    // Beside the click: 12·S right of and below it.
    const float S = Hud->UIScale;
    EXPECT_FLOAT_EQ(Panel().Min.X, 400.0f + 12.0f * S);
    EXPECT_FLOAT_EQ(Panel().Min.Y, 300.0f + 12.0f * S);
}

TEST_F(BwHUDTakeOutChooserTest, AClickOnTheFrameKeepsItAndAClickElsewhereClosesIt)
{
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    Frame();
    const FBox2D Box = Panel();
    ASSERT_TRUE(Box.bIsValid);
    // The title band, above the rows.
    EXPECT_TRUE(Hud->HandleClick(Box.Min + FVector2D(4.0, 4.0)));
    EXPECT_TRUE(Controller->InspectedTower.IsValid());
    Frame();
    EXPECT_TRUE(Hud->HandleClick(FVector2D(50.0, 200.0)));
    EXPECT_FALSE(Controller->InspectedTower.IsValid());
    EXPECT_TRUE(Controller->TakeOutOptions.empty());
    Frame();
    EXPECT_FALSE(Drew("Take out of it"));
}

TEST_F(BwHUDTakeOutChooserTest, ARowsClickStartsTakingThatPartOut)
{
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    Frame();
    const FBwClickArea* const Row = FindArea(EBwHudAction::TakeOutPart, 1);
    ASSERT_NE(Row, nullptr);
    EXPECT_TRUE(Hud->HandleClick(Row->Box.GetCenter()));
    EXPECT_FALSE(Controller->InspectedTower.IsValid());
    EXPECT_EQ(Controller->MovingTower.Get(), Merged);
    EXPECT_TRUE(Controller->bTakingApart);
    EXPECT_EQ(Controller->TakeApartPart, static_cast<uint8>(Controller->TakeApartPlan.Role));
    EXPECT_TRUE(Controller->Message.StartsWith("Click where "));
    EXPECT_TRUE(Controller->Message.EndsWith(" should stand  |  right-click or Esc keeps it as it is"));
    // Escape keeps the tower as it is.
    Controller->OnEscape();
    EXPECT_FALSE(Controller->MovingTower.IsValid());
    EXPECT_FALSE(Controller->bTakingApart);
    EXPECT_TRUE(Controller->Message.EndsWith(" stays as it is."));
}

TEST_F(BwHUDTakeOutChooserTest, NearTheCanvasEdgeItStaysTenUnitsInside)
{
    const struct
    {
        const char* Name;
        FVector2D Click;
    } Cases[] = {{"BottomRight", FVector2D(1279.0, 719.0)}, {"TopLeft", FVector2D(-50.0, -50.0)}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Controller->StartExtract(Merged, Case.Click);
        Frame();
        const float S = Hud->UIScale;
        const FBox2D Box = Panel();
        ASSERT_TRUE(Box.bIsValid);
        EXPECT_GE(Box.Min.X, 10.0f * S - 0.01f);
        EXPECT_GE(Box.Min.Y, 10.0f * S - 0.01f);
        EXPECT_LE(Box.Max.X, 1280.0f - 10.0f * S + 0.01f);
        EXPECT_LE(Box.Max.Y, 720.0f - 10.0f * S + 0.01f);
    }
}

// The chooser puts down what the player held, was merging or was moving; a refused tower leaves them alone.
TEST_F(BwHUDTakeOutChooserTest, OpeningTheChooserPutsDownTheHandTheMergeAndTheMove)
{
    const struct
    {
        const char* What;
        // The merged tower opens the chooser; the plain one has nothing to take out.
        bool bOpens;
    } Cases[] = {
        {"a merged tower", true},
        {"a plain tower", false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Controller->BuildTowerIndex = 0;
        Controller->MergeSourceTower = Single;
        Controller->MergePartners = {Merged};
        Controller->MovingTower = Single;
        Controller->SelectedTower = Single;
        Controller->StartExtract(Case.bOpens ? Merged : Single, FVector2D(400.0, 300.0));
        EXPECT_EQ(Controller->InspectedTower.IsValid(), Case.bOpens);
        // The tower window shows the tower being taken apart.
        EXPECT_EQ(Controller->SelectedTower.Get(), Case.bOpens ? Merged : Single);
        EXPECT_EQ(Controller->BuildTowerIndex, Case.bOpens ? -1 : 0);
        EXPECT_EQ(Controller->MergeSourceTower.IsValid(), !Case.bOpens);
        EXPECT_EQ(Controller->MergePartners.empty(), Case.bOpens);
        EXPECT_EQ(Controller->MovingTower.IsValid(), !Case.bOpens);
        Controller->ClearInspected();
        Controller->CancelBuild();
        Controller->CancelMergeSetup();
        Controller->CancelMoveState();
    }
}

TEST_F(BwHUDTakeOutChooserTest, ATowerNothingCanComeOutOfSaysWhyAndOpensNoChooser)
{
    Controller->StartExtract(Single, FVector2D(400.0, 300.0));
    EXPECT_FALSE(Controller->InspectedTower.IsValid());
    EXPECT_FALSE(Controller->Message.IsEmpty());
    Frame();
    EXPECT_FALSE(Drew("Take out of it"));
    // Every kind refused while the chooser is open (the tower changed under it): it closes at once.
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    for (FBwTakeOutOption& Option : Controller->TakeOutOptions)
    {
        Option.Why = "Refused.";
    }
    Frame();
    EXPECT_FALSE(Drew("Take out of it"));
    EXPECT_FALSE(Controller->InspectedTower.IsValid());
}

TEST_F(BwHUDTakeOutChooserTest, AChargingExtractorOpensNothing)
{
    BwGetPlayerState(Controller)->SetExtractKillsToGo(3);
    Controller->TryUsePower();
    EXPECT_FALSE(Controller->bExtractPickMode);
    EXPECT_EQ(Controller->Message, "The tower extractor is charging: 3 more kills by your towers.");
    BwGetPlayerState(Controller)->SetExtractKillsToGo(0);
    Controller->TryUsePower();
    EXPECT_TRUE(Controller->bExtractPickMode);
    Controller->TryUsePower();
    EXPECT_FALSE(Controller->bExtractPickMode);
}

// The extractor's click on a tower answers for the tower first: one nothing can come out of says so even while the
// extractor charges, and only a tower that could give a part is told the kills still to go.
TEST_F(BwHUDTakeOutChooserTest, TheClickSaysWhatTheTowerCantGiveBeforeTheCharging)
{
    BwGetPlayerState(Controller)->SetExtractKillsToGo(1);
    Controller->StartExtract(Single, FVector2D(400.0, 300.0));
    const FString SingleWhy = Controller->Message;
    EXPECT_FALSE(SingleWhy.IsEmpty());
    EXPECT_FALSE(SingleWhy.StartsWith("The tower extractor is charging")) << *SingleWhy;
    EXPECT_FALSE(Controller->InspectedTower.IsValid());

    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    EXPECT_EQ(Controller->Message, "The tower extractor is charging: 1 more kill by your towers.");
    EXPECT_FALSE(Controller->IsExtractPickerOpen()) << "a charging extractor opens no chooser";
    EXPECT_EQ(Controller->SelectedTower.Get(), nullptr);
}

// The extractor's key puts down a move as it puts down the hand, and a second press puts the chooser away too.
TEST_F(BwHUDTakeOutChooserTest, TheExtractorKeyPutsDownAMoveAndTogglesWithItsChooser)
{
    Controller->MovingTower = Single;
    Controller->BuildTowerIndex = 0;
    Controller->TryUsePower();
    EXPECT_TRUE(Controller->bExtractPickMode);
    EXPECT_FALSE(Controller->MovingTower.IsValid());
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    EXPECT_EQ(Controller->Message,
              "Tower extractor: click a merged tower to take a tower out of  |  right-click or Esc puts it away");
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    ASSERT_TRUE(Controller->IsExtractPickerOpen());
    Controller->TryUsePower();
    EXPECT_FALSE(Controller->IsExtractPickerOpen());
    EXPECT_FALSE(Controller->bExtractPickMode);
}

// Escape and the right button put away one thing a press: the tower picker, then the extractor's chooser, then the
// box being dragged.
TEST_F(BwHUDTakeOutChooserTest, EscapeAndRightClickCloseThePickerThenTheChooserThenTheBox)
{
    const struct
    {
        const char* Name;
        void (ABwPlayerController::*Press)();
    } Cases[] = {{"Escape", &ABwPlayerController::OnEscape},
                 {"RightClick", &ABwPlayerController::OnSecondaryClickStarted}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
        Controller->OpenTowerPicker({Merged, Single}, FVector2D(300.0, 300.0));
        Controller->bBoxSelecting = true;
        Controller->bWorldPressHeld = true;
        ASSERT_TRUE(Controller->IsExtractPickerOpen());
        (Controller->*Case.Press)();
        EXPECT_TRUE(Controller->TowerPicker.empty());
        EXPECT_TRUE(Controller->IsExtractPickerOpen());
        EXPECT_TRUE(Controller->bBoxSelecting);
        (Controller->*Case.Press)();
        EXPECT_FALSE(Controller->IsExtractPickerOpen());
        EXPECT_TRUE(Controller->bBoxSelecting);
        (Controller->*Case.Press)();
        EXPECT_FALSE(Controller->bBoxSelecting);
        // The selection the chooser made stays: the next press would take it away.
        EXPECT_EQ(Controller->SelectedTower.Get(), Merged);
        Controller->SelectedTower.Reset();
    }
}

// A tower put down where it walls off part of the path still goes, with the warning: taken apart as when moved.
TEST_F(BwHUDTakeOutChooserTest, AMoveOrATakeOutThatWallsOffPartOfThePathWarnsAfterItIsSent)
{
    for (const bool bTakingApart : {true, false})
    {
        SCOPED_TRACE(bTakingApart ? "taken apart" : "moved");
        FLogCapture Log;
        ClickWallingOffAt(bTakingApart, Merged->GetActorLocation());
        EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                            "Message: Walls off part of the path: enemies there (bosses too) will break through, one "
                            "tower each."),
                  1);
        EXPECT_FALSE(Controller->MovingTower.IsValid()) << "the move ends once it is sent";
    }
}

// The host turns down a spot the client thought free (another tower stands there): its refusal is the line the
// player is left with, not the wall-off warning shown with the click.
TEST_F(BwHUDTakeOutChooserTest, AHostsRefusalOfAMoveIsNotHiddenByTheWallOffWarning)
{
    for (const bool bTakingApart : {true, false})
    {
        SCOPED_TRACE(bTakingApart ? "taken apart" : "moved");
        // The host answers one refusal a moment: each case gets its own.
        Controller->LastReplySeconds = -1000.0;
        const FVector Before = Merged->GetActorLocation();
        ClickWallingOffAt(bTakingApart, Single->GetActorLocation());
        EXPECT_TRUE(Controller->Message.StartsWith(bTakingApart ? "Can't place it there" : "Can't move it there"))
            << *Controller->Message;
        EXPECT_EQ(Merged->GetActorLocation(), Before);
    }
}

// With Alt held the right button draws, but first it puts away what the press would put away without Alt.
TEST_F(BwHUDTakeOutChooserTest, WithAltHeldTheRightButtonPutsAwayAPickerBeforeItDraws)
{
    // The recording match's controller has no local player, so no keys of its own until given some.
    if (!Controller->PlayerInput)
    {
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
    }
    Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftAlt, IE_Pressed));
    ASSERT_TRUE(Controller->IsAltHeld());
    Controller->OpenTowerPicker({Merged, Single}, FVector2D(300.0, 300.0));
    Controller->OnSecondaryClickStarted();
    EXPECT_TRUE(Controller->TowerPicker.empty());
    EXPECT_FALSE(Controller->bDrawing);
    Controller->bFocusMarkMode = true;
    Controller->OnSecondaryClickStarted();
    EXPECT_TRUE(Controller->bFocusMarkMode) << "Alt keeps the mode: the press draws instead";
    Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftAlt, IE_Released));
    Controller->OnSecondaryClickStarted();
    EXPECT_FALSE(Controller->bFocusMarkMode);
}

// A merged tower its builder left behind, with purses of their own: the chooser doesn't open, and says why.
TEST_F(BwHUDTakeOutChooserTest, ATowerTheExtractorMayNotTouchSaysWhyAndOpensNoChooser)
{
    Match->State()->SetGoldMode(EBwGoldMode::Split);
    Merged->SetOwningPlayer(nullptr);
    Merged->SetLeftBuilder("Bo", "bo-key");
    Controller->StartExtract(Merged, FVector2D(400.0, 300.0));
    EXPECT_FALSE(Controller->IsExtractPickerOpen());
    EXPECT_EQ(Controller->Message,
              FString::Printf("Bo left the game: their %s waits for them.", *Merged->Spec.DisplayName.ToString()));
}
