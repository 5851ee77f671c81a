/*
 * Checks the marks drawn over enemies in the world: the swallow ring and its pips, resist codes,
 * boss chips, the disc behind symbols and the line to a guard. The tests change the enemy's fields
 * directly, draw again, and search the recorded items by kind, colour or text. Because marks are
 * told apart by exact colour, a changed tint or alpha in the HUD breaks these counts even if the
 * shape stays the same.
 */
#include "BwHudEnemyViewMatch.h"

#include "Rules/BwEnemyDefinition.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "WorldActors/BwEnemy.h"

#include <gtest/gtest.h>

namespace BwHUDEnemyMarksTest
{
// An enemy at the origin seen from above and behind, its marks on the recording canvas.
class HudEnemyMarksTest : public FBwHudEnemyViewMatch
{
protected:
    int32 Count(const ECanvasDrawKind Kind, const FLinearColor& Colour) const
    {
        int32 Found = 0;
        for (const FCanvasDrawItem& Item : Items())
        {
            // Alpha counts in the comparison, which is what separates the faint, readying and
            // ready rings: they share one red, green and blue.
            Found += Item.Kind == Kind && Item.Color == Colour ? 1 : 0;
        }
        return Found;
    }
};

TEST_F(HudEnemyMarksTest, ASwallowersRingFillsAsItReadiesAndItsPipsCountTheSwallowsLeft)
{
    const FLinearColor Faint(0.55f, 0.85f, 0.25f, 0.2f);
    const FLinearColor Ready(0.55f, 0.85f, 0.25f, 0.8f);
    const FLinearColor Readying(0.55f, 0.85f, 0.25f, 0.5f);
    const FLinearColor Left(0.55f, 0.85f, 0.25f, 1.0f);
    // A quarter of the full pip colour in each channel, alpha included: 0.55 / 4 is 0.1375.
    const FLinearColor Used(0.1375f, 0.2125f, 0.0625f, 0.25f);
    Enemy->Stats.Swallow.bSwallows = true;
    Enemy->Stats.Swallow.Radius = 300.0f;
    Enemy->Stats.Swallow.MaxSwallows = 4;
    // Readiness runs up to 255, which is full. It isn't enough for a ring: an enemy that is
    // digesting or has no swallows left shows none even at 255.
    const struct
    {
        const char* What;
        int32 SwallowsLeft;
        uint8 Readiness;
        bool bDigesting;
        bool bRing;
        bool bReady;
        int32 LeftPips;
    } Cases[] = {
        {"ready", 3, 255, false, true, true, 3},
        {"readying", 4, 100, false, true, false, 4},
        {"digesting", 2, 255, true, false, false, 2},
        {"used up", 0, 255, false, false, false, 0},
    };
    for (const auto& Case : Cases)
    {
        Enemy->SwallowsLeft = Case.SwallowsLeft;
        Enemy->SwallowReadiness = Case.Readiness;
        Enemy->bDigesting = Case.bDigesting;
        Draw();
        // The faint ring is there with both of the others, as the ground over which the brighter
        // one is drawn.
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Faint) > 0, Case.bRing) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Ready) > 0, Case.bRing && Case.bReady) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Readying) > 0, Case.bRing && !Case.bReady) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Box, Left), Case.LeftPips) << Case.What;
        // The pips add up to MaxSwallows: with 3 of 4 left there is one used pip, and with none
        // left there are four.
        EXPECT_EQ(Count(ECanvasDrawKind::Box, Used), 4 - Case.LeftPips) << Case.What;
    }
}

TEST_F(HudEnemyMarksTest, ResistsAloneGiveAMarkWithTheirCodesAndBossesWearTheirChips)
{
    Draw();
    EXPECT_FALSE(Drew("FI"));
    Enemy->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Poison};
    Draw();
    EXPECT_FALSE(Drew("FI")) << "no share, no resist";
    // A share of 0.1 is what brings the codes out; the boss's chip below shows it as -10%.
    Enemy->Stats.ResistAmount = 0.1f;
    Draw();
    EXPECT_TRUE(Drew("FI"));
    EXPECT_TRUE(Drew("PO"));

    // A boss: no small mark, but its affixes and resists by name over it.
    const FBwBossAffix& Affix = BwGetBossAffixes()[1];
    Enemy->Stats.bBoss = true;
    Enemy->Stats.Affixes = {Affix.Id};
    Draw();
    EXPECT_FALSE(Drew("FI"));
    EXPECT_TRUE(Drew(Affix.DisplayName.ToString().ToUpper()));
    EXPECT_TRUE(Drew("FIRE -10%"));

    // A miniboss shows its affixes only.
    Enemy->Stats.bBoss = false;
    // The affix stays set from the boss step, so the only change is the enemy's rank.
    Enemy->Stats.bMiniboss = true;
    Draw();
    EXPECT_TRUE(Drew(Affix.DisplayName.ToString().ToUpper()));
    EXPECT_FALSE(Drew("FIRE -10%"));
    EXPECT_TRUE(Drew("FI")) << "its small mark's codes";
}

// The symbols' dark disc: 16 sides of radius 0.55 c on the cell's middle, at (0, 0, 0, 0.75).
TEST_F(HudEnemyMarksTest, TheSymbolDiscSitsOnTheCellsMiddle)
{
    // The centre is the cell's corner plus half its side: 100 + 11 / 2 is 105.5. The radius is
    // 0.55 x 11, or 6.05.
    const struct
    {
        float X;
        float Y;
        float C;
        FVector2D Centre;
        double Radius;
    } Cases[] = {
        {100.0f, 40.0f, 11.0f, FVector2D(105.5, 45.5), 6.05},
        {0.0f, 0.0f, 20.0f, FVector2D(10.0, 10.0), 11.0},
    };
    for (const auto& Case : Cases)
    {
        // Starts the recording anew for each case, so exactly one polygon is expected.
        BeginPrimitives();
        Hud->DrawSymbolDisc(Case.X, Case.Y, Case.C);
        const TArray<const FCanvasDrawItem*> Discs = ItemsOf(ECanvasDrawKind::Polygon);
        ASSERT_EQ(Discs.size(), 1u) << Case.C;
        EXPECT_NEAR(Discs[0]->Position.X, Case.Centre.X, 1e-3) << Case.C;
        EXPECT_NEAR(Discs[0]->Position.Y, Case.Centre.Y, 1e-3) << Case.C;
        EXPECT_NEAR(Discs[0]->Size.X, Case.Radius, 1e-3) << Case.C;
        EXPECT_EQ(Discs[0]->Count, 16) << Case.C;
        EXPECT_EQ(Discs[0]->Color, FLinearColor(0.0f, 0.0f, 0.0f, 0.75f)) << Case.C;
    }
}

// The line to a guard runs between the two enemies' tether heights, 50 over their feet unless set otherwise.
TEST_F(HudEnemyMarksTest, TheGuardLineMeetsEachEnemyAtItsTetherHeight)
{
    const FLinearColor GuardLine(0.95f, 0.9f, 0.55f, 0.85f);
    ABwEnemy* const Guard = Match->GetWorld()->SpawnActor<ABwEnemy>();
    Guard->Definition = Kind.Get();
    Guard->Stats.MaxHealth = 100.0f;
    Guard->Health = 100.0f;
    // Set 400 to the side of the enemy at the origin, so that the line has two distinct ends.
    Guard->SetActorLocation(FVector(0.0, 400.0, 0.0));
    Enemy->GuardedBy = Guard;
    EXPECT_EQ(Enemy->TetherHeight, 50.0f);
    // The second height moves both ends, which a line drawn at a fixed 50 would fail.
    for (const float Height : {50.0f, 140.0f})
    {
        Enemy->TetherHeight = Height;
        Guard->TetherHeight = Height;
        Draw();
        const FCanvasDrawItem* Line = nullptr;
        for (const FCanvasDrawItem& Item : Items())
        {
            // Keeps the last line of this colour.
            Line = Item.Kind == ECanvasDrawKind::Line && Item.Color == GuardLine ? &Item : Line;
        }
        ASSERT_NE(Line, nullptr) << Height;
        FVector2D From;
        FVector2D To;
        // The expected ends are projected through the same view that the marks are drawn with, so
        // the test holds no screen numbers of its own.
        ASSERT_TRUE(View.ProjectWorldToScreen(FVector(0.0, 0.0, Height), From));
        ASSERT_TRUE(View.ProjectWorldToScreen(FVector(0.0, 400.0, Height), To));
        EXPECT_NEAR(Line->Position.X, From.X, 0.5) << Height;
        EXPECT_NEAR(Line->Position.Y, From.Y, 0.5) << Height;
        // For a line item, Position holds the start and Size the end point, not a length. Half a
        // pixel is allowed.
        EXPECT_NEAR(Line->Size.X, To.X, 0.5) << Height;
        EXPECT_NEAR(Line->Size.Y, To.Y, 0.5) << Height;
    }
}
} // namespace BwHUDEnemyMarksTest
