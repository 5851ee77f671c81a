/*
 * Checks the rings around enemies by counting, on the recording canvas, the lines of one exact
 * colour. A test changes the enemy, its mark or the mouse, calls Draw and reads the new items
 * through LinesOf, while ColourOf gives the palette colour to look for. Draw has to follow each
 * change, because the items read are those of the last drawing. The line count shows whether a
 * ring is there, and the longest line shows how large it is.
 */
#include "BwHudEnemyViewMatch.h"

#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwEnemy.h"

#include <gtest/gtest.h>

namespace BwHUDEnemyRingsTest
{
// An enemy at the origin seen from above and behind, its rings on the recording canvas.
class HudEnemyRingsTest : public FBwHudEnemyViewMatch
{
protected:
    // The ring's lines: those of its colour, and the longest one's length.
    int32 LinesOf(const FLinearColor& Colour, double* OutLongest = nullptr) const
    {
        int32 Count = 0;
        double Longest = 0.0;
        for (const FCanvasDrawItem& Item : Items())
        {
            // The colours must match exactly, alpha included, so a ring of the same tint at
            // another alpha isn't counted.
            if (Item.Kind == ECanvasDrawKind::Line && Item.Color == Colour)
            {
                ++Count;
                Longest = std::max(Longest, (Item.Size - Item.Position).Size());
            }
        }
        if (OutLongest)
        {
            *OutLongest = Longest;
        }
        return Count;
    }
    FLinearColor ColourOf(const int32 Index) const
    {
        return BwPlayerColour(Match->State()->Rules->PlayerColors, Index);
    }
};

TEST_F(HudEnemyRingsTest, AMarkedEnemyGetsARingInItsMarkersColourAndAnUnmarkedOneNone)
{
    Draw();
    EXPECT_EQ(LinesOf(ColourOf(1)), 0);
    Enemy->MarkedBy = 1;
    Draw();
    // 28 segments and 4 ticks.
    EXPECT_EQ(LinesOf(ColourOf(1)), 32);

    // Behind the camera: none.
    Enemy->SetActorLocation(FVector(-4000.0, 0.0, 0.0));
    Draw();
    EXPECT_EQ(LinesOf(ColourOf(1)), 0);
}

TEST_F(HudEnemyRingsTest, ATinyEnemysRingIsAsLargeAsOneOfSixTenths)
{
    // 0 is a player's index like 1 above, not the value for an unmarked enemy.
    Enemy->MarkedBy = 0;
    double Tiny = 0.0;
    double Small = 0.0;
    Enemy->Stats.Size = 0.2f;
    Draw();
    // Without this check two missing rings would both measure 0.0 and pass as equally large.
    ASSERT_GT(LinesOf(ColourOf(0), &Tiny), 0);
    Enemy->Stats.Size = 0.6f;
    Draw();
    ASSERT_GT(LinesOf(ColourOf(0), &Small), 0);
    EXPECT_DOUBLE_EQ(Tiny, Small);
    // Equal rings at 0.2 and 0.6 would also fit a ring of fixed size; the longer lines at 1.2 show
    // that size counts above the floor.
    Enemy->Stats.Size = 1.2f;
    double Large = 0.0;
    Draw();
    LinesOf(ColourOf(0), &Large);
    EXPECT_GT(Large, Small);
}

TEST_F(HudEnemyRingsTest, AimingAMarkRingsTheEnemyNearestTheMouseWithin70Pixels)
{
    FLinearColor Own = ColourOf(BwGetPlayerState(Controller)->ColorIndex);
    // The aiming ring has the player's own colour at alpha 0.7, and LinesOf finds it only with
    // that alpha.
    Own.A = 0.7f;
    Draw();
    // The distance is measured on the screen from the enemy's mark height, not from its origin.
    const FVector Projected = Canvas->Project(Enemy->GetActorLocation() + FVector(0.0, 0.0, Enemy->GetMarkHeight()));
    const FVector2D Point(Projected.X, Projected.Y);
    Controller->bFocusMarkMode = true;
    // The offsets run along X alone, so each is the whole distance: 69 is inside, while 70 itself
    // is already outside.
    const struct
    {
        const char* What;
        TOptional<FVector2D> Mouse;
        int32 Lines;
    } Cases[] = {
        {"on it", Point + FVector2D(10.0, 0.0), 32},
        {"69 pixels off", Point + FVector2D(69.0, 0.0), 32},
        {"70 pixels off", Point + FVector2D(70.0, 0.0), 0},
        {"no mouse", FVector2D(-1.0, -1.0), 0},
    };
    for (const auto& Case : Cases)
    {
        Controller->ForcedCursorScreenPoint = Case.Mouse;
        Draw();
        EXPECT_EQ(LinesOf(Own), Case.Lines) << Case.What;
    }
    Controller->bFocusMarkMode = false;
    // The mouse lies right on the enemy, so only the mode being off can explain the missing ring.
    Controller->ForcedCursorScreenPoint = Point;
    Draw();
    EXPECT_EQ(LinesOf(Own), 0) << "not aiming";
    Controller->ForcedCursorScreenPoint.reset();
}
} // namespace BwHUDEnemyRingsTest
