/*
 * Drives the controller's mouse and Escape handling in a running match and reads the outcome from
 * its fields. The tests spawn towers at chosen screen points, place the pointer, then call the
 * handlers themselves in the order a player's input would: press, move, update, release. Where a
 * test needs a state that is long to reach by hand, such as a half-drawn row or box, it writes the
 * fields directly and calls the one step under test. Between such calls frames are ticked only
 * where the controller has to take in the new pointer or the new towers.
 */
#include "BwControllerOnScreenTest.h"
#include "Components/SpringArmComponent.h"
#include "Players/BwRows.h"
#include "WorldActors/BwBuildGhost.h"
#include "WorldActors/BwCameraPawn.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace BwPlayerControllerClicksTest
{
using DragTest = FBwControllerOnScreenTest;

TEST_F(DragTest, APressIsAClickUnlessItMovesMoreThanEightPixelsWhichDragsTheView)
{
    // A tower far from the pointer is selected; a click on empty ground deselects it, a drag of the view doesn't.
    ABwTowerBase* const Far = Spawn(Kind(0), GroundAt(FVector2D(200.0, 600.0)), Me());
    ASSERT_NE(Far, nullptr);
    Match->TickFrames(1);
    // A watched game, whose camera follows the play until the player takes it.
    Match->State()->bWatching = true;
    struct FCase
    {
        double Pixels;
        bool bDrags;
    };
    // Seven pixels must stay a click and nine must become a drag, one on each side of the limit of
    // eight.
    for (const FCase& Case : {FCase{7.0, false}, FCase{9.0, true}})
    {
        // The state is set again for each case, because the click of the first case deselects the
        // tower and the drag of the second needs it selected. With no hovered tower the press
        // counts as one on the ground.
        Controller->SelectedTower = Far;
        Controller->HoveredTower.Reset();
        Controller->bFollowing = true;
        const FVector PawnBefore = Controller->GetPawn()->GetActorLocation();
        const FVector2D Press(640.0, 380.0);
        PointAt(Press);
        Controller->OnClickStarted();
        ASSERT_TRUE(Controller->bWorldPressHeld) << Case.Pixels;
        PointAt(Press + FVector2D(Case.Pixels, 0.0));
        // No frame passes inside this loop, so the move is handed to the drag logic by this call.
        Controller->UpdateDrag();
        EXPECT_EQ(Controller->bDraggingView, Case.bDrags) << Case.Pixels;
        const ABwCameraPawn* const Camera = Cast<ABwCameraPawn>(Controller->GetPawn());
        ASSERT_TRUE(Camera && Camera->GetArm());
        EXPECT_EQ(Camera->GetArm()->bEnableCameraLag, !Case.bDrags) << "the pan has no lag from its first frame";
        // The release settles what the press was. After 7 pixels it is a click on empty ground and
        // the selection goes; after 9 it only ends the pan and the tower stays selected.
        Controller->OnClickCompleted();
        EXPECT_FALSE(Controller->bWorldPressHeld);
        EXPECT_EQ(Controller->SelectedTower.IsValid(), Case.bDrags) << Case.Pixels << " pixels";
        EXPECT_EQ(Controller->bFollowing, !Case.bDrags) << "taking the camera stops following";
        EXPECT_EQ(Controller->GetPawn()->GetActorLocation() != PawnBefore, Case.bDrags) << Case.Pixels;
    }
}

// A screen point over the map whose ground can't take the kind (on the path, say); none when the view has none.
TOptional<FVector2D> FindRefusedSpot(const ABwPlayerController& Controller, const int32 Kind)
{
    const UBwPlacementSubsystem* const Placement = Controller.GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    const ABwGameState* const State = BwGetGameState(Controller.GetWorld());
    // Tries points 20 pixels apart, row by row, and returns the first that fits, so the same view
    // gives the same spot on every run.
    for (int32 Y = 200; Y < 680; Y += 20)
    {
        for (int32 X = 100; X < 1180; X += 20)
        {
            FVector Origin;
            FVector Direction;
            if (!Controller.DeprojectScreenPositionToWorld(static_cast<float>(X), static_cast<float>(Y), Origin,
                                                           Direction))
            {
                continue;
            }
            // Follows the view ray to height zero. From an origin at Z 1000 with a direction Z of
            // -0.5 the factor is 2000, and 1000 - 0.5 * 2000 is 0.
            const FVector Ground = Origin + Direction * (-Origin.Z / Direction.Z);
            const EBwPlacement Result =
                Placement->CheckPlacement(State->Rules, State->Rules->Towers[Kind]->Spec, Ground, nullptr).Result;
            // Ground off the map is refused too, but the caller needs a spot on the map that can't
            // take the tower, so those points are passed over.
            if (Result != EBwPlacement::Ok && Result != EBwPlacement::OffMap)
            {
                return FVector2D(X, Y);
            }
        }
    }
    return {};
}

TEST_F(DragTest, ATowerInHandStartsARowEvenFromASpotThatCantTakeIt)
{
    // Plenty of gold keeps the price from being the reason a pick or a spot is refused.
    Match->State()->SetGold(100000);
    Controller->PickTowerToBuild(0);
    ASSERT_EQ(Controller->BuildTowerIndex, 0) << *Controller->Message;
    const TOptional<FVector2D> Press = FindRefusedSpot(*Controller, 0);
    ASSERT_TRUE(Press.has_value());
    PointAt(*Press);
    // The frame lets the controller work out the spot under the new pointer position, which the
    // next two checks read.
    Match->TickFrames(1);
    ASSERT_TRUE(Controller->PointerSpot.has_value());
    ASSERT_NE(Controller->PointerSpot->Result, EBwPlacement::Ok);
    // Following is switched on so that the start of the row has something to stop.
    Match->State()->bWatching = true;
    Controller->bFollowing = true;

    Controller->OnClickStarted();
    EXPECT_TRUE(Controller->bRowMayStart);
    EXPECT_FALSE(Controller->bBoxSelectArmed) << "a tower in hand never boxes";
    // Sixty pixels is far enough to turn the held press into a row. The frame after it does the
    // work that the view drag test calls by hand.
    PointAt(*Press + FVector2D(60.0, 0.0));
    Match->TickFrames(1);
    EXPECT_TRUE(Controller->bDraggingRow);
    EXPECT_FALSE(Controller->bDraggingView);
    EXPECT_FALSE(Controller->bFollowing) << "starting a row stops following";
    EXPECT_EQ(Match->Log.Count(ELogVerbosity::Log, "Dragging a row from"), 1);
    EXPECT_FALSE(Controller->RowPlan.Spots.empty());
    // Escape during the drag puts the row away, so no release is needed to end it.
    Controller->OnEscape();
    EXPECT_FALSE(Controller->bDraggingRow);
    EXPECT_EQ(Match->Log.Count(ELogVerbosity::Log, "Row put away:"), 1);
}

TEST_F(DragTest, ARowsGhostsShowWhatTheGoldBuysAndNoneStandsOffTheMap)
{
    ABwGameState* const State = Match->State();
    const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    State->SetGold(100000);
    Controller->PickTowerToBuild(0);
    ASSERT_EQ(Controller->BuildTowerIndex, 0) << *Controller->Message;
    const FBwTowerSpec Spec = Controller->GetSpecInHand();
    const double Spacing = BwRowSpacing(Spec.FootprintRadius);
    // Five spots in a line along x that can each take a tower that reaches the path.
    TOptional<FVector> Start;
    // Walks a grid of 20 by 20 points, 200 apart. Step 45 has remainder 5 and quotient 2, so it
    // tries x = -1000 and y = -1600.
    for (int32 Step = 0; Step < 400 && !Start; ++Step)
    {
        const FVector Spot(-2000.0 + (Step % 20) * 200.0, -2000.0 + (Step / 20) * 200.0, 0.0);
        bool bAll = true;
        for (int32 Index = 0; Index < 5 && bAll; ++Index)
        {
            const FBwPlacementCheck Check =
                Placement->CheckPlacement(State->Rules, Spec, Spot + FVector(Spacing * Index, 0.0, 0.0), nullptr);
            // All five spots must be free and reach the path, so that gold is the one difference
            // left between their ghosts.
            bAll = Check.Result == EBwPlacement::Ok && Check.bReachesPath;
        }
        if (bAll)
        {
            Start = Spot;
        }
    }
    ASSERT_TRUE(Start.has_value());
    // Set only now, after the search and the pick, to exactly three times the price of the tower
    // in hand.
    State->SetGold(Controller->GetBuildPrice() * 3);

    Controller->bDraggingRow = true;
    Controller->RowStart = *Start;
    // Four spacings make five spots, counting the start. The extra unit keeps rounding from losing
    // the fifth.
    Controller->CursorGroundPoint = *Start + FVector(Spacing * 4.0 + 1.0, 0.0, 0.0);
    Controller->UpdateRowPreview();
    ASSERT_EQ(Controller->RowPlan.Spots.size(), 5u);
    // There may be more ghosts than spots, as they are kept in a list of their own, but never
    // fewer, since each spot is looked up by its index.
    ASSERT_GE(Controller->DragGhosts.size(), 5u);
    for (int32 Index = 0; Index < 5; ++Index)
    {
        const ABwBuildGhost* const Ghost = Controller->DragGhosts[Index].Get();
        ASSERT_NE(Ghost, nullptr);
        EXPECT_FALSE(Ghost->IsHidden()) << Index;
        ASSERT_TRUE(Ghost->ShownState.has_value()) << Index;
        // A shown state of 0 marks a spot the gold doesn't reach: spots 0 to 2 must differ from 0,
        // and spots 3 and 4 must equal it.
        EXPECT_EQ(*Ghost->ShownState != 0, Index < 3) << "the gold buys the first three, spot " << Index;
    }

    // Dragged far off the map: a hundred spots at most, and those off the map show no ghost.
    Controller->CursorGroundPoint = *Start + FVector(Spacing * 500.0, 0.0, 0.0);
    // Five hundred spacings would make 501 spots without the limit.
    Controller->UpdateRowPreview();
    ASSERT_EQ(Controller->RowPlan.Spots.size(), 100u);
    int32 OffMap = 0;
    for (int32 Index = 0; Index < 100; ++Index)
    {
        if (Controller->RowPlan.Spots[Index].Result == EBwPlacement::OffMap)
        {
            ++OffMap;
            EXPECT_TRUE(Controller->DragGhosts[Index]->IsHidden()) << Index;
        }
    }
    // Without this the loop could pass having met no spot off the map, and so having checked no
    // ghost.
    EXPECT_GT(OffMap, 0);
    Controller->PutAwayRow();
    for (const ABwBuildGhost* const Ghost : Controller->DragGhosts)
    {
        EXPECT_TRUE(Ghost->IsHidden());
    }
}

// Escape closes one thing a press, in its order, and with nothing left it opens the options menu; the next press
// closes that. Everything is open at once here, so a step that closed the wrong thing shows as the one after it.
TEST_F(DragTest, EscapeClosesOneThingAPressInItsOrderThenOpensAndClosesTheOptions)
{
    // Two towers are needed because the picker and the sale list each hold a pair, and the card
    // and the move use a different tower from the merge and the selection.
    ABwTowerBase* const Tower = Spawn(Kind(0), GroundAt(FVector2D(640.0, 360.0)), Me());
    ABwTowerBase* const Other = Spawn(Kind(0), GroundAt(FVector2D(400.0, 360.0)), Me());
    ASSERT_TRUE(Tower && Other);
    Match->TickFrames(1);
    Hud->SetCanvas(nullptr);
    // These states are mostly written as fields and not reached through input, so that all eleven
    // stand open together.
    Controller->bFocusMarkMode = true;
    Controller->bExtractPickMode = true;
    Controller->OpenTowerPicker({Tower, Other}, FVector2D(640.0, 360.0));
    Controller->bSellConfirmOpen = true;
    Controller->TowersToSell = {Tower, Other};
    Controller->bQuitConfirmOpen = true;
    Controller->bShowControls = true;
    Controller->MergeSourceTower = Tower;
    Controller->CardTower = Other;
    Controller->MovingTower = Other;
    Controller->BuildTowerIndex = 0;
    Controller->SelectedTower = Tower;
    struct FStep
    {
        const char* What;
        std::function<bool()> IsOpen;
    };
    // The order of this table is the order Escape must follow. Changing the order in the
    // controller means moving the rows here to match.
    const FStep Steps[] = {
        {"focus mark", [&] { return Controller->bFocusMarkMode; }},
        {"extract mode", [&] { return Controller->bExtractPickMode; }},
        {"tower picker", [&] { return !Controller->TowerPicker.empty(); }},
        {"sell confirmation", [&] { return Controller->bSellConfirmOpen || !Controller->TowersToSell.empty(); }},
        {"leave confirmation", [&] { return Controller->bQuitConfirmOpen; }},
        {"controls help", [&] { return Controller->bShowControls; }},
        {"merge set-up", [&] { return Controller->MergeSourceTower.IsValid(); }},
        {"card", [&] { return Controller->IsCardShown(); }},
        {"move", [&] { return Controller->MovingTower.IsValid(); }},
        {"tower in hand", [&] { return Controller->BuildTowerIndex != -1; }},
        {"selection", [&] { return Controller->SelectedTower.IsValid(); }},
    };
    for (size_t Press = 0; Press < std::size(Steps); ++Press)
    {
        Controller->OnEscape();
        EXPECT_FALSE(Steps[Press].IsOpen()) << Steps[Press].What << " should close at press " << Press + 1;
        // Each press may close its own step and none after it. At press 3 the picker must be gone
        // while the eight steps from the sale to the selection are still open.
        for (size_t Later = Press + 1; Later < std::size(Steps); ++Later)
        {
            EXPECT_TRUE(Steps[Later].IsOpen()) << Steps[Later].What << " closed early, at press " << Press + 1;
        }
    }
    EXPECT_FALSE(Controller->bOptionsOpen);
    // This is the twelfth press, the first with all eleven steps closed.
    Controller->OnEscape();
    EXPECT_TRUE(Controller->bOptionsOpen) << "with nothing left, Escape opens the options";
    Controller->OnEscape();
    EXPECT_FALSE(Controller->bOptionsOpen) << "and the next one closes them";
}

// The right button drops the tower in hand first; with nothing in hand it shows the card of what is under the
// pointer, an enemy in reach or, on empty ground, nothing.
TEST_F(DragTest, TheRightButtonDropsTheHandOrShowsTheCardOfWhatIsUnderThePointer)
{
    Hud->SetCanvas(nullptr);
    Controller->BuildTowerIndex = 0;
    Controller->CardTower.Reset();
    PointAt(FVector2D(640.0, 360.0));
    Controller->OnSecondaryClickStarted();
    EXPECT_EQ(Controller->BuildTowerIndex, -1);

    ABwTowerBase* const Tower = Spawn(Kind(0), GroundAt(FVector2D(300.0, 300.0)), Me());
    ASSERT_NE(Tower, nullptr);
    Controller->CardTower = Tower;
    // No frame is ticked in this test, so the hovered tower stays as it is written here and in the
    // last part.
    Controller->HoveredTower.Reset();
    PointAt(FVector2D(900.0, 200.0));
    Controller->OnSecondaryClickStarted();
    EXPECT_FALSE(Controller->IsCardShown()) << "empty ground clears the card";

    // The pointer hasn't moved since the last press, which left no card. The hovered tower alone
    // decides that one is shown now.
    Controller->HoveredTower = Tower;
    Controller->OnSecondaryClickStarted();
    EXPECT_EQ(Controller->CardTower.Get(), Tower) << "the tower under the pointer shows its card";
}

// How a box ends, by its kind and what it holds: the selection, the picker (or the one tower alone), towers added
// to the merge being set up, or the sentence for a box that holds nothing.
TEST_F(DragTest, ABoxEndsInTheSelectionThePickerOrTheMergeAndAnEmptyOneSaysSo)
{
    // Left lies in both of the filled boxes and Right only in the wider one. Base lies outside
    // every box, so it can be the source of the merge without being caught by it.
    ABwTowerBase* const Left = Spawn(Kind(0), GroundAt(FVector2D(500.0, 400.0)), Me());
    ABwTowerBase* const Right = Spawn(Kind(0), GroundAt(FVector2D(600.0, 400.0)), Me());
    ABwTowerBase* const Base = Spawn(Kind(0), GroundAt(FVector2D(900.0, 250.0)), Me());
    ASSERT_TRUE(Left && Right && Base);
    Match->TickFrames(1);
    const FVector2D AroundBoth[2] = {FVector2D(450.0, 350.0), FVector2D(650.0, 450.0)};
    const FVector2D AroundLeft[2] = {FVector2D(450.0, 350.0), FVector2D(550.0, 450.0)};
    const FVector2D AroundNone[2] = {FVector2D(100.0, 600.0), FVector2D(200.0, 680.0)};
    struct FCase
    {
        const char* What;
        // Two corners: the first is where the press began, the second where the pointer is at the
        // release.
        const FVector2D* Box;
        EBwBoxKind Kind;
        bool bMerging;
        int32 Selected;      // towers in the multi-selection after the release
        int32 InPicker;      // towers in the tower picker
        int32 Partners;      // merge partners
        const char* Message; // the message line after the release, when it must say something
    };
    // A null message is left unchecked. The Shift box over one tower expects zeros throughout,
    // since it fills neither list; the single selection it makes is checked after the loop.
    const FCase Cases[] = {
        {"a box over two of mine", AroundBoth, EBwBoxKind::Select, false, 2, 0, 0,
         "Selected 2 towers: upgrade, sell or merge them from the panel (M merges)."},
        {"an empty box", AroundNone, EBwBoxKind::Select, false, 0, 0, 0, "No towers of yours in the box."},
        {"an empty Shift box", AroundNone, EBwBoxKind::Pick, false, 0, 0, 0, "No towers in the box."},
        {"a Shift box over two", AroundBoth, EBwBoxKind::Pick, false, 0, 2, 0, nullptr},
        {"a Shift box over one", AroundLeft, EBwBoxKind::Pick, false, 0, 0, 0, nullptr},
        {"a merge box over two", AroundBoth, EBwBoxKind::Merge, true, 0, 0, 2,
         "Added 2 to the merge (2 in all): Merge now, or click one to remove it."},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // Whatever the last case left is cleared first, the message too, or an old sentence could
        // pass for a new one.
        Controller->CancelMergeSetup();
        Controller->CloseTowerPicker();
        Controller->MultiSelection.clear();
        Controller->SelectedTower.Reset();
        Controller->Message.Empty();
        if (Case.bMerging)
        {
            // Comes after the merge is cancelled above, so the source still stands when the box
            // ends. It isn't counted among the partners: two boxed towers give two partners.
            Controller->MergeSourceTower = Base;
        }
        Controller->PressScreenPos = Case.Box[0];
        PointAt(Case.Box[1]);
        Controller->bBoxSelecting = true;
        // Gathers the towers between the press and this point. It has to run before the finish,
        // which works on what was gathered and leaves the candidates empty.
        Controller->UpdateBoxSelection(Case.Box[1]);
        // Written after the update, so the kind of the case is the one the finish sees, whatever
        // the update left there.
        Controller->BoxKind = Case.Kind;
        Controller->FinishBoxSelect();
        EXPECT_FALSE(Controller->bBoxSelecting);
        EXPECT_TRUE(Controller->BoxCandidates.empty());
        EXPECT_EQ(static_cast<int32>(Controller->MultiSelection.size()), Case.Selected);
        EXPECT_EQ(static_cast<int32>(Controller->TowerPicker.size()), Case.InPicker);
        EXPECT_EQ(static_cast<int32>(Controller->MergePartners.size()), Case.Partners);
        if (Case.Message)
        {
            EXPECT_EQ(Controller->Message, Case.Message);
        }
        if (Case.InPicker > 0)
        {
            EXPECT_EQ(Controller->TowerPickerAt, Case.Box[1]) << "the picker opens at the pointer";
        }
    }
    // The Shift box over one tower selects it alone.
    Controller->CancelMergeSetup();
    Controller->PressScreenPos = AroundLeft[0];
    Controller->bBoxSelecting = true;
    Controller->UpdateBoxSelection(AroundLeft[1]);
    Controller->BoxKind = EBwBoxKind::Pick;
    Controller->FinishBoxSelect();
    EXPECT_EQ(Controller->SelectedTower.Get(), Left);
    EXPECT_TRUE(Controller->MultiSelection.empty());

    // Adding to a selection of one selected tower keeps that tower first.
    Controller->SelectedTower = Base;
    // With the multi-selection empty, the one selected tower is all there is to add to.
    Controller->MultiSelection.clear();
    // Base is both selected already and in the new list, yet must appear once. It keeps the first
    // place, and the others follow in the order given: Base, Right, Left.
    Controller->SelectTowers({Right, Base, Left}, true);
    ASSERT_EQ(Controller->MultiSelection.size(), 3u);
    EXPECT_EQ(Controller->MultiSelection[0].Get(), Base);
    EXPECT_EQ(Controller->MultiSelection[1].Get(), Right);
    EXPECT_EQ(Controller->MultiSelection[2].Get(), Left);
    EXPECT_EQ(Controller->SelectedTower.Get(), Base);
}
} // namespace BwPlayerControllerClicksTest
