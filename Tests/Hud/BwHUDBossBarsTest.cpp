/*
 * Checks which bosses and minibosses get a health bar, how clicks on the bars behave, and what
 * colours, marks and chips they show. SetUp builds two enemy definitions, Spawn puts enemies with
 * hand-set stats into the world, and Frame has the HUD rebuild its bars, whose click areas and
 * canvas items the tests then read. A change to an enemy reaches its bar only with another Frame.
 */
#include "BwHudRecordingMatch.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "WorldActors/BwEnemy.h"

#include <gtest/gtest.h>

namespace BwHUDBossBarsTest
{
// Bosses and minibosses on the map of a match, their bars on the recording canvas.
class HudBossBarsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        // Copies are edited, so the Grunt in the match's rules stays as it was, and the strong
        // pointers keep the copies from garbage collection. A fatal failure in SetUp makes the
        // test framework skip the test body, so no test runs on a null Grunt.
        UBwEnemyDefinition* const Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
        ASSERT_NE(Grunt, nullptr);
        Ordinary.Reset(DuplicateObject(Grunt, nullptr));
        Ordinary->bMiniboss = false;
        Miniboss.Reset(DuplicateObject(Grunt, nullptr));
        Miniboss->bMiniboss = true;
        Miniboss->DisplayName = FText::FromString("Knight");
    }
    ABwEnemy* Spawn(const bool bBoss, const bool bMiniboss, const float Health = 50.0f)
    {
        ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
        // Being a miniboss comes from the definition, being a boss from the stats, so a boss
        // spawned here carries the ordinary definition and is named after it.
        Enemy->Definition = bMiniboss ? Miniboss.Get() : Ordinary.Get();
        Enemy->Stats.MaxHealth = 100.0f;
        Enemy->Stats.bBoss = bBoss;
        Enemy->Health = Health;
        return Enemy;
    }
    TArray<const FBwClickArea*> Bars() const
    {
        // The pointers lead into Hud->ClickAreas and hold only until that list changes; the click
        // test copies a box centre out of one before it goes on.
        TArray<const FBwClickArea*> Found;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::PickBarEnemy))
            {
                Found.push_back(&Area);
            }
        }
        return Found;
    }
    // The boxes of a colour drawn this frame.
    int32 BoxesOf(const FLinearColor& Colour) const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem& Item : Items())
        {
            Count += Item.Kind == ECanvasDrawKind::Box && Item.Color == Colour ? 1 : 0;
        }
        return Count;
    }

    TStrongObjectPtr<UBwEnemyDefinition> Ordinary;
    TStrongObjectPtr<UBwEnemyDefinition> Miniboss;
};

TEST_F(HudBossBarsTest, TheFirstBossGetsTheWideBarAndTheFirstFourMinibossesTheirs)
{
    ABwEnemy* const First = Spawn(true, false, 25.0f);
    ABwEnemy* const Second = Spawn(true, false);
    TArray<ABwEnemy*> Minis;
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Minis.push_back(Spawn(false, true));
    }
    // Two bosses, five minibosses and one plain enemy leave five bars: one boss at index 0, then
    // four minibosses in spawn order.
    Spawn(false, false);
    Frame();
    ASSERT_EQ(Hud->BarEnemies.size(), 5u);
    EXPECT_EQ(Hud->BarEnemies[0].Get(), First);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_EQ(Hud->BarEnemies[Index + 1].Get(), Minis[Index]);
    }
    EXPECT_FALSE(DrewStarting(BwGetBossName(*Ordinary, Hud) + "   25 / 100   (armour 0").IsEmpty());
    EXPECT_TRUE(Drew("Knight  50 / 100"));

    // A click on the boss's bar opens its card; once it died, the same click does nothing.
    const FVector2D OnBoss = Bars()[0]->Box.GetCenter();
    EXPECT_TRUE(Hud->HandleClick(OnBoss));
    EXPECT_EQ(Controller->InspectedEnemy.Get(), First);
    Controller->ResetPickState();
    // No frame runs between the death and the click, so the old bar's area is still there: the
    // click is taken, hence true, but opens no card. The earlier card had to be closed first, or
    // IsCardShown would still see it.
    First->bDied = true;
    EXPECT_TRUE(Hud->HandleSecondaryClick(OnBoss));
    EXPECT_FALSE(Controller->IsCardShown());
    Frame();
    EXPECT_EQ(Hud->BarEnemies[0].Get(), Second) << "the next boss takes the wide bar";
}

TEST_F(HudBossBarsTest, TheFillShowsTheStateAndTheMarksWhatIsLeft)
{
    const FLinearColor Frozen(0.85f, 0.95f, 1.0f, 1.0f);
    const FLinearColor Burning(1.0f, 0.45f, 0.1f, 1.0f);
    const FLinearColor Plain(0.85f, 0.2f, 0.25f, 1.0f);
    const FLinearColor SecondWind(0.98f, 0.92f, 0.38f, 1.0f);
    ABwEnemy* const Boss = Spawn(true, false);
    Boss->Stats.SecondWindShare = 0.3f;
    const struct
    {
        const char* What;
        bool bFrozen;
        int32 Burn;
        bool bRevived;
        FLinearColor Fill;
        int32 SecondWindMarks;
    } Cases[] = {
        {"plain", false, 0, false, Plain, 1},
        {"burning", false, 4, false, Burning, 1},
        {"frozen and burning", true, 4, false, Frozen, 1},
        {"second wind spent", false, 0, true, Plain, 0},
    };
    // The same boss is reused, so each case sets all three states. Frozen wins over burning for
    // the fill, and the second wind's mark goes once the boss has revived. The fill's box count is
    // only a lower bound, the mark's is exact.
    for (const auto& Case : Cases)
    {
        Boss->bFrozen = Case.bFrozen;
        Boss->BurnStacks = Case.Burn;
        Boss->bRevived = Case.bRevived;
        Frame();
        EXPECT_GE(BoxesOf(Case.Fill), 1) << Case.What;
        EXPECT_EQ(BoxesOf(SecondWind), Case.SecondWindMarks) << Case.What;
    }
}

TEST_F(HudBossBarsTest, ChipsNameTheAffixesAndResistsAndATightRowCountsWhatItLeavesOut)
{
    ABwEnemy* const Boss = Spawn(true, false);
    const auto Affixes = BwGetBossAffixes();
    Boss->Stats.Affixes = {Affixes[0].Id, Affixes[1].Id};
    Boss->Stats.Resists = {EBwDamageType::Fire};
    Frame();
    const FString First = Affixes[0].DisplayName.ToString().ToUpper();
    EXPECT_TRUE(Drew(First));
    EXPECT_FALSE(Drew("FIRE -0%")) << "no resist chips without a share";
    EXPECT_TRUE(DrewStarting("FIRE").IsEmpty());
    // With a share of 0 the resist draws no chip at all; 0.2 makes it read -20%.
    Boss->Stats.ResistAmount = 0.2f;
    Frame();
    EXPECT_TRUE(Drew("FIRE -20%"));

    // A miniboss's row is held to 249 S: all ten affixes end in a count of those left out.
    ABwEnemy* const Mini = Spawn(false, true);
    for (const FBwBossAffix& Affix : Affixes)
    {
        Mini->Stats.Affixes.push_back(Affix.Id);
    }
    Frame();
    const FString More = DrewStarting("+");
    ASSERT_FALSE(More.IsEmpty());
    // The + 1 skips the plus sign, so "+6" gives 6. With ten affixes the allowed range is 1 to 9:
    // something is left out, yet at least one affix isn't.
    const int32 LeftOut = std::atoi(More.ToStdString().c_str() + 1);
    EXPECT_GE(LeftOut, 1);
    EXPECT_LE(LeftOut, static_cast<int32>(Affixes.size()) - 1);
}
} // namespace BwHUDBossBarsTest
