// The pointer's hints while a piece is taken out of a merged tower: over the tower, off the ground, at a usable
// spot (the piece's share of the tower) and at a refused one.
#include "BwHudRecordingMatch.h"

#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"

#include <gtest/gtest.h>

namespace BwHUDPointerHintsTest
{
using HudTakeApartHintTest = FBwHudRecordingMatch;

// The take-apart state is written straight into the controller, so the test covers the line drawn
// for a state and not the clicks that lead to it.
TEST_F(HudTakeApartHintTest, EachPlaceThePointerRestsOnSaysWhatAClickThereDoes)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    const UBwGameRules* const Rules = Match->State()->Rules;
    Controller->MovingTower = Tower;
    Controller->bTakingApart = true;
    // The plan takes one part out and leaves a rest of two. The usable spot's line counts the same
    // way: 1 out of 1 + 2 gives "1 of its 3".
    Controller->TakeApartPlan.Part = Rules->Towers[2]->Spec;
    Controller->TakeApartPlan.PartCount = 1;
    Controller->TakeApartPlan.Rest = Rules->Towers[0]->Spec;
    Controller->TakeApartPlan.RestCount = 2;
    Controller->ForcedCursorScreenPoint = FVector2D(600.0, 400.0);
    const FString Piece = BwGetTowerDisplayName(Controller->TakeApartPlan.Part, Hud);
    const FString Merged = BwGetTowerDisplayName(Tower->Spec, Hud);
    FBwPlacementCheck Usable;
    Usable.Result = EBwPlacement::Ok;
    Usable.bReachesPath = true;
    Usable.Location = Tower->GetActorLocation() + FVector(600.0, 0.0, 0.0);
    // Copied from the usable check so that the two spots differ in nothing but the result; a
    // different line can then come from the refusal alone.
    FBwPlacementCheck Refused = Usable;
    Refused.Result = EBwPlacement::Overlaps;

    struct FCase
    {
        const char* What;
        bool bOverTower;
        TOptional<FBwPlacementCheck> Spot;
        FString Line;
    };
    // The first case has a usable spot as well as a hovered tower and expects the tower's line, so
    // the hover must win over the spot. An unset spot stands for a pointer off the ground.
    const FCase Cases[] = {
        {"over the tower", true, Usable, "Click to leave " + Merged + " as it is  |  right-click or Esc too"},
        {"off the ground", false, {}, "Taking " + Piece + " out: point at the ground  |  right-click or Esc leaves it"},
        {"a usable spot", false, Usable,
         "Click to place " + Piece + " here (1 of its 3)  |  right-click or Esc leaves it"},
        {"a refused spot", false, Refused, BwPlacementText(EBwPlacement::Overlaps).ToString()},
    };
    for (const FCase& Case : Cases)
    {
        // Both fields are written in every round because the controller is shared: a tower left
        // hovered by the first case would carry over into the three others.
        Controller->HoveredTower = Case.bOverTower ? Tower : nullptr;
        Controller->PointerSpot = Case.Spot;
        Frame();
        EXPECT_TRUE(Drew(Case.Line)) << Case.What << ": " << *Case.Line;
    }
    Controller->ForcedCursorScreenPoint.reset();
}
} // namespace BwHUDPointerHintsTest
