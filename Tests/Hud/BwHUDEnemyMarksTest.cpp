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
    const FLinearColor Used(0.1375f, 0.2125f, 0.0625f, 0.25f);
    Enemy->Stats.Swallow.bSwallows = true;
    Enemy->Stats.Swallow.Radius = 300.0f;
    Enemy->Stats.Swallow.MaxSwallows = 4;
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
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Faint) > 0, Case.bRing) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Ready) > 0, Case.bRing && Case.bReady) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Line, Readying) > 0, Case.bRing && !Case.bReady) << Case.What;
        EXPECT_EQ(Count(ECanvasDrawKind::Box, Left), Case.LeftPips) << Case.What;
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
    Enemy->Stats.bMiniboss = true;
    Draw();
    EXPECT_TRUE(Drew(Affix.DisplayName.ToString().ToUpper()));
    EXPECT_FALSE(Drew("FIRE -10%"));
    EXPECT_TRUE(Drew("FI")) << "its small mark's codes";
}
} // namespace BwHUDEnemyMarksTest
