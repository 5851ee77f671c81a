/*
 * Checks what a boss's entrance puts on screen: rings and a flash in the shot visuals, and lines
 * of text in the popup subsystem. The fixture spawns a boss in a test world and sets its fields by
 * hand; each test adds affixes or resistances, calls PlayBossEntrance and reads back what the two
 * subsystems recorded. The stats must be set before that call, because a second entrance shows
 * nothing more.
 */
#include "Engine/TestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

namespace BwBossEntranceTestPrivate
{
const FLinearColor BossRed(1.0f, 0.35f, 0.15f, 1.0f);

// An ogre boss standing at (400, 300, 0), 200 tall, without a theme.
class BwBossEntranceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The headline shows this name in capitals, as OGRE APPROACHES.
        Definition->DisplayName = FText::FromString("Ogre");
        Boss = World->SpawnActor<ABwEnemy>();
        Boss->SetActorLocation(FVector(400.0, 300.0, 0.0));
        Boss->Definition = Definition.Get();
        Boss->Stats.bBoss = true;
        // The popup heights build on this: 350, 290 and 230 are 150, 90 and 30 above the top, so
        // the lines stand 60 apart.
        Boss->TopHeight = 200.0f;
        Popups = World->GetSubsystem<UBwPopupSubsystem>();
        ASSERT_NE(Popups, nullptr);
    }
    void TearDown() override
    {
        // The world goes first, so that the collection after it can free the actors it held.
        // Definition has its own strong pointer and outlives both steps.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    ABwShotVisuals& Shots() const { return *UBwEffectsSubsystem::Get(World.Get())->GetShotVisuals(); }

    FTestWorld World;
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    // Not owned here: the world holds the boss, so the pointer is good only until TearDown
    // destroys the world.
    ABwEnemy* Boss = nullptr;
    UBwPopupSubsystem* Popups = nullptr;
};
} // namespace BwBossEntranceTestPrivate

using namespace BwBossEntranceTestPrivate;

TEST_F(BwBossEntranceTest, ABossArrivesWithTwoRingsAFlashAndItsNameAffixesAndResistances)
{
    Boss->Stats.Affixes = {FName("Armoured"), FName("Swift")};
    Boss->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
    // Must be above zero for the resistance line to appear; the next test covers zero.
    Boss->Stats.ResistAmount = 0.2f;
    Boss->PlayBossEntrance();

    ASSERT_EQ(Shots().Rings.size(), 2u);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 1000.0f);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Width, 140.0f);
    EXPECT_FLOAT_EQ(Shots().Rings[1].Radius, 1500.0f);
    // The second ring is 500 wider and starts 0.3 later, so it follows the first outwards.
    EXPECT_FLOAT_EQ(Shots().Rings[1].Delay, 0.3f);
    EXPECT_EQ(Shots().Rings[1].Colour, BossRed);
    ASSERT_EQ(Shots().Flashes.size(), 1u);
    // The boss stands at height 0, so the flash's height is the body centre alone.
    EXPECT_TRUE(Shots().Flashes[0].Location.Equals(FVector(400.0, 300.0, Boss->BodyCentreHeight)));
    EXPECT_FLOAT_EQ(Shots().Flashes[0].Size, 125.0f * Boss->GetDisplayScale());

    // An ASSERT, because the loop below indexes three popups and would read past the end of a
    // shorter list.
    ASSERT_EQ(Popups->Popups.size(), 3u);
    const struct
    {
        const char* Text;
        double Height;
        FLinearColor Colour;
    } Lines[] = {{"OGRE APPROACHES", 350.0, BossRed},
                 {"Armoured and Swift", 290.0, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)},
                 {"Resists Fire and Frost", 230.0, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)}};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        EXPECT_EQ(Popups->Popups[Index].Text.ToStdString(), Lines[Index].Text);
        EXPECT_TRUE(Popups->Popups[Index].Location.Equals(FVector(400.0, 300.0, Lines[Index].Height)))
            << Lines[Index].Text;
        EXPECT_EQ(Popups->Popups[Index].Colour, Lines[Index].Colour);
    }

    Boss->PlayBossEntrance();
    // Still three and not six: the repeated call adds no lines.
    EXPECT_EQ(Popups->Popups.size(), 3u) << "once";
}

TEST_F(BwBossEntranceTest, APlainBossShowsOnlyItsNameAndAResistanceOfNothingIsNotShown)
{
    Boss->Stats.Resists = {EBwDamageType::Fire};
    // The Fire resistance is listed but its amount is zero, so its line is left out. With no
    // affixes either, only the name remains.
    Boss->Stats.ResistAmount = 0.0f;
    Boss->PlayBossEntrance();
    ASSERT_EQ(Popups->Popups.size(), 1u);
    EXPECT_EQ(Popups->Popups[0].Text.ToStdString(), "OGRE APPROACHES");
}
