/*
 * Tests the card that describes an enemy, either one alive on the map or a kind announced for a
 * coming wave. A test picks its subject through the controller, draws a frame, and then has
 * BuildLines() collect the card's text for checks on wording and colour. The frame comes first
 * because it also updates the controller, for instance letting go of an enemy that has died.
 * Checking the whole list rather than the canvas keeps the results free of how many lines fit the
 * panel.
 */
#include "BwHudRecordingMatch.h"

#include "Hud/BwCardLine.h"
#include "Hud/BwEnemyCardSubject.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "WorldActors/BwEnemy.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwHUDEnemyCardTest
{
// The enemy card of a match's player on the recording canvas: a Grunt on the map or a kind of a coming wave.
class HudEnemyCardTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        // The kind comes from the match's own rules, so its name and numbers are those that the
        // card would find in play.
        Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
        ASSERT_NE(Grunt, nullptr);
    }
    ABwEnemy* SpawnEnemy()
    {
        ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
        Enemy->SetActorLocation(FVector(0.0, 0.0, 0.0));
        Enemy->Definition = Grunt;
        // Plain numbers that the tests repeat in the expected text: health 40 of 100 and speed
        // 300.
        Enemy->Stats.MaxHealth = 100.0f;
        Enemy->Stats.Speed = 300.0f;
        Enemy->Health = 40.0f;
        return Enemy;
    }
    // The card's whole list of lines as this frame builds it (the panel shows what fits of it); empty when the
    // card describes nothing.
    void BuildLines()
    {
        BeginPrimitives();
        // This ends the life of the lines that TextStarting() has pointed to, so a test has to
        // look its line up again after each build.
        Lines.clear();
        const FBwEnemyCardSubject Subject = Hud->GetEnemyCardSubject(*Match->State(), *Controller);
        // With no kind there is nothing to describe and the list stays empty, which the tests read
        // as no card.
        if (Subject.Kind)
        {
            Hud->AddEnemyCardLines(Lines, *Match->State(), *Controller, Subject);
        }
    }
    // The first line that starts with the prefix; null when none does.
    const FBwCardLine* TextStarting(const char* Prefix) const
    {
        for (const FBwCardLine& Line : Lines)
        {
            if (Line.Text.StartsWith(Prefix, ESearchCase::CaseSensitive))
            {
                return &Line;
            }
        }
        return nullptr;
    }
    // For lines whose tail depends on numbers that a test doesn't fix; Has() wants the whole text.
    bool Shows(const char* Prefix) const { return TextStarting(Prefix) != nullptr; }
    bool Has(const FString& Text) const
    {
        for (const FBwCardLine& Line : Lines)
        {
            if (Line.Text == Text)
            {
                return true;
            }
        }
        return false;
    }

    TArray<FBwCardLine> Lines;
    UBwEnemyDefinition* Grunt = nullptr;
};

TEST_F(HudEnemyCardTest, ALiveEnemysCardReadsItsOwnStateAndClosesTheFrameAfterItDies)
{
    ABwEnemy* const Enemy = SpawnEnemy();
    Controller->PickObject(Enemy);
    Frame();
    // Seen on the canvas here and in the built list below, which ties the two ways of looking
    // together.
    EXPECT_TRUE(Drew("On the map: health 40 of 100"));
    BuildLines();
    EXPECT_TRUE(Has("On the map: health 40 of 100"));
    const FBwCardLine* const Nothing = TextStarting("Right now: nothing on it");
    ASSERT_NE(Nothing, nullptr);
    EXPECT_EQ(Nothing->Colour, Hud->MutedTextColor);
    EXPECT_TRUE(Shows("Speed 300 (cm/s): steady"));

    Enemy->BurnStacks = 2;
    Enemy->bSlowed = true;
    Frame();
    BuildLines();
    const FBwCardLine* const Now = TextStarting("Right now: Burning (2 stacks), Slowed");
    ASSERT_NE(Now, nullptr);
    // With an effect on the enemy the line leaves the muted colour for this orange, though Slowed
    // is listed as well.
    EXPECT_EQ(Now->Colour, FLinearColor(1.0f, 0.45f, 0.1f, 1.0f));

    // Large numbers are shortened: 2.5e12 reads 2.5T, and 3.0e12 reads 3T with no trailing zero.
    Enemy->Health = 2.5e12f;
    Enemy->Stats.MaxHealth = 3.0e12f;
    Frame();
    BuildLines();
    EXPECT_TRUE(Has("On the map: health 2.5T of 3T"));

    // The actor itself is still there; the flag alone has to make the next frame drop it from the
    // controller and close the card.
    Enemy->bDied = true;
    Frame();
    BuildLines();
    EXPECT_FALSE(Controller->InspectedEnemy.IsValid());
    EXPECT_FALSE(Shows("On the map"));
    EXPECT_FALSE(Controller->IsCardShown());
}

TEST_F(HudEnemyCardTest, ResistsShowOnlyWithAShareAboveNothing)
{
    ABwEnemy* const Enemy = SpawnEnemy();
    Enemy->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
    Controller->PickObject(Enemy);
    Frame();
    BuildLines();
    // The types are set but the share is still zero, so the card must not name them.
    EXPECT_FALSE(Shows("Resists: "));
    // 0.125 is 12.5% and is held exactly by a float, so the 13% below shows that a half is rounded
    // up.
    Enemy->Stats.ResistAmount = 0.125f;
    Frame();
    BuildLines();
    EXPECT_TRUE(Shows("Resists: Fire and Frost"));
    const FBwCardLine* const Fire = TextStarting("Fire: takes 13% less damage from fire.");
    ASSERT_NE(Fire, nullptr);
    EXPECT_EQ(Fire->Colour, FLinearColor(0.96f, 0.36f, 0.24f, 1.0f));
    EXPECT_TRUE(Shows("Frost: takes 13% less damage from frost."));
}

TEST_F(HudEnemyCardTest, AKindsCardSaysWhenItComesAndWhatItsBossFormAdds)
{
    ABwGameState* const State = Match->State();
    // The heading says "in this wave" only if a wave is running and it is the card's own. With
    // wave 3 running, a card for wave 4 says "coming next wave", as does a card for wave 3 while
    // still building.
    const struct
    {
        const char* What;
        EBwMatchPhase Phase;
        int32 StateWave;
        int32 CardWave;
        bool bIntroduced;
        const char* Heading;
    } Cases[] = {
        {"met in the running wave", EBwMatchPhase::WaveInProgress, 3, 3, true, "NEW ENEMY, in this wave"},
        {"met while building", EBwMatchPhase::Building, 3, 3, true, "NEW ENEMY, coming next wave"},
        {"met for a later wave", EBwMatchPhase::WaveInProgress, 3, 4, true, "NEW ENEMY, coming next wave"},
        {"opened by the player", EBwMatchPhase::WaveInProgress, 3, 3, false, nullptr},
    };
    for (const auto& Case : Cases)
    {
        State->SetPhaseAndWave(Case.Phase, Case.StateWave);
        Controller->PickForecastEnemy(Grunt, 1.0f, Case.CardWave, false, 6);
        // Set after the pick, so the case's own value is the one that the frame sees.
        Controller->bCardIntroducesEnemy = Case.bIntroduced;
        Frame();
        BuildLines();
        // Checked both ways: a card that the player opened must not carry the heading at all.
        EXPECT_EQ(Shows("NEW ENEMY"), Case.Heading != nullptr) << Case.What;
        if (Case.Heading)
        {
            EXPECT_TRUE(Has(Case.Heading)) << Case.What;
        }
        EXPECT_TRUE(Has(FString::Printf("Wave %d: 6 of them", Case.CardWave))) << Case.What;
        // A kind from the forecast has no live state, and as it was picked without the boss flag
        // it has no boss line.
        EXPECT_FALSE(Shows("Right now")) << Case.What;
        EXPECT_FALSE(Shows("Boss: ")) << Case.What;
    }

    // The same kind as a boss: the flag is true and the count is 1, and the count line gives way
    // to "The boss of wave 5".
    Controller->PickForecastEnemy(Grunt, 1.0f, 5, true, 1);
    Frame();
    BuildLines();
    EXPECT_TRUE(Has("The boss of wave 5"));
    const FBwCardLine* const Title = TextStarting("Grunt");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->Colour, Hud->AccentColor);
    EXPECT_TRUE(Shows("Boss: health x"));
    // The wave factor leaves the boss's own multiplier out: no "x12.5 for the wave" on a plain first wave.
    const FBwCardLine* const Health = TextStarting("Health ");
    ASSERT_NE(Health, nullptr);
    EXPECT_NE(Health->Text.ToStdString().find("as the boss"), std::string::npos) << Health->Text.ToStdString();
}

TEST_F(HudEnemyCardTest, WhatTheCardCannotDescribeLeavesTheSlotEmptyOrPlain)
{
    ABwGameState* const State = Match->State();
    // Held by a strong pointer, since no rules or forecast refer to this definition.
    TStrongObjectPtr<UBwEnemyDefinition> Bare(NewObject<UBwEnemyDefinition>());
    Bare->DisplayName = FText::FromString("Stranger");
    const struct
    {
        const char* What;
        std::function<void()> Set;
        const char* Expected;
    } Cases[] = {
        {"a live enemy with no kind",
         [&] { Controller->PickObject(SpawnEnemy()), Controller->InspectedEnemy.Get()->Definition = nullptr; },
         nullptr},
        {"no rules", [&] { Controller->PickForecastEnemy(Grunt, 1.0f, 2, false, 3), State->Rules = nullptr; }, nullptr},
        {"a wave the forecast doesn't hold", [&] { Controller->PickForecastEnemy(Bare.Get(), 1.0f, 77, true, 1); },
         "The boss of wave 77"},
    };
    const TObjectPtr<UBwGameRules> Rules = State->Rules;
    for (const auto& Case : Cases)
    {
        // Put back before each case, because the "no rules" case clears them and the next one
        // needs them.
        State->Rules = Rules;
        Case.Set();
        Frame();
        BuildLines();
        // The speed line stands for the whole description: it is there whenever the card has
        // something to describe.
        EXPECT_EQ(Shows("Speed "), Case.Expected != nullptr) << Case.What;
        if (Case.Expected)
        {
            // A wave missing from the forecast still gives a plain card, but there is no group to
            // take affixes or resists from.
            EXPECT_TRUE(Has(Case.Expected)) << Case.What;
            EXPECT_FALSE(Shows("Affixes: ")) << Case.What;
            EXPECT_FALSE(Shows("Resists: ")) << Case.What;
        }
    }
    // The match gets its rules back before it is taken down.
    State->Rules = Rules;
}

TEST_F(HudEnemyCardTest, AForecastGroupsAffixesAndResistsReachTheKindsCard)
{
    ABwGameState* const State = Match->State();
    FBwForecastWave Wave;
    Wave.WaveNumber = 20;
    FBwWaveGroup Group;
    Group.Enemy = Grunt;
    Group.bBoss = true;
    Group.Count = 1;
    Group.Affixes = {BwGetBossAffixes()[0].Id};
    Group.Resists = {EBwDamageType::Poison};
    Wave.Wave.Groups.push_back(Group);
    // Replaces the whole forecast with this one wave. The pick below gives the same kind, wave
    // number and boss flag as the group, so the card can find it.
    State->Forecast = {Wave};
    Controller->PickForecastEnemy(Grunt, 1.0f, 20, true, 1);
    Frame();
    BuildLines();
    EXPECT_TRUE(Shows("Affixes: "));
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // while Shows() runs.
    EXPECT_TRUE(Shows((BwGetBossAffixes()[0].DisplayName.ToString() + ": ").ToStdString().c_str()));
    // BwResistShare(20) is 0.25 / 1.25.
    EXPECT_TRUE(Shows("Poison: takes 20% less damage from poison."));
}
} // namespace BwHUDEnemyCardTest
