/*
 * Checks the two inputs that damage estimates take from the enemy side: how much harder a bleed
 * bites as armour rises, and which enemy of the endless list stands in as the armoured example.
 * Both functions accept null rules and then use built-in values.
 */
#include "TowerNumbers/BwDpsTarget.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwEnemyDefinition.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

TEST(BwDpsTarget, BleedBitesArmourHarderUpToItsBonus)
{
    // Zero and negative armour both give the neutral factor 1.
    EXPECT_FLOAT_EQ(BwBleedArmorFactor(20.0f, nullptr), 2.0f);
    EXPECT_FLOAT_EQ(BwBleedArmorFactor(0.0f, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(BwBleedArmorFactor(-5.0f, nullptr), 1.0f);
    const auto Rules = MakeRules();
    Rules->BleedArmorBonus = 1.0f;
    Rules->BleedArmorHalf = 10.0f;
    // The factor fits 1 + bonus × armour / (armour + half): 30 / (30 + 10) = 0.75, so 1.75.
    EXPECT_FLOAT_EQ(BwBleedArmorFactor(30.0f, Rules.Get()), 1.75f);
    Rules->BleedArmorBonus = 0.0f;
    EXPECT_FLOAT_EQ(BwBleedArmorFactor(30.0f, Rules.Get()), 1.0f);
}

TEST(BwDpsTarget, TheReferenceEnemyIsTheFirstArmouredOrdinaryOne)
{
    const auto Rules = MakeRules();
    TStrongObjectPtr<UBwEnemyDefinition> Bare(NewObject<UBwEnemyDefinition>());
    TStrongObjectPtr<UBwEnemyDefinition> ArmouredBoss(NewObject<UBwEnemyDefinition>());
    ArmouredBoss->Armor = 12.0f;
    ArmouredBoss->bIsBoss = true;
    TStrongObjectPtr<UBwEnemyDefinition> Knight(NewObject<UBwEnemyDefinition>());
    Knight->Armor = 6.0f;
    Knight->MinDamageFraction = 0.3f;
    Knight->DisplayName = FText::FromString("Knight");
    const auto Entry = [](UBwEnemyDefinition* const Kind)
    {
        FBwEndlessEnemy Enemy;
        Enemy.Enemy = Kind;
        return Enemy;
    };
    // An empty entry, an unarmoured kind and an armoured boss must each be passed over.
    Rules->Endless.Enemies = {Entry(nullptr), Entry(Bare.Get()), Entry(ArmouredBoss.Get())};

    // Filled beforehand to show that the name is left alone when no enemy qualifies.
    FText Name = FText::FromString("unchanged");
    const FBwDpsTarget None = BwReferenceArmouredEnemy(Rules.Get(), &Name);
    EXPECT_FLOAT_EQ(None.Armor, 0.0f);
    EXPECT_FLOAT_EQ(None.MinDamageShare, 0.2f);
    EXPECT_FLOAT_EQ(None.StatusShare, 1.0f);
    EXPECT_EQ(Name.ToString(), "unchanged");

    Rules->Endless.Enemies.push_back(Entry(Knight.Get()));
    const FBwDpsTarget Found = BwReferenceArmouredEnemy(Rules.Get(), &Name);
    EXPECT_FLOAT_EQ(Found.Armor, 6.0f);
    EXPECT_FLOAT_EQ(Found.MinDamageShare, 0.3f);
    EXPECT_FLOAT_EQ(Found.Health, 0.0f);
    EXPECT_EQ(Name.ToString(), "Knight");
    EXPECT_FLOAT_EQ(BwReferenceArmouredEnemy(nullptr).MinDamageShare, 0.2f);
}
