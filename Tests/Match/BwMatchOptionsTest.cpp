/*
 * Checks that match options survive the way into a save and back, and that a running match reports
 * the options it was started with. The copying goes by field name through reflection, so the tests
 * walk the properties of the options struct instead of naming each one.
 */
#include "Match/BwMatchOptions.h"
#include "BwMatchTestWorld.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Players/BwGameState.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

// The options and the match save are copied by field name: each option has a save field of its name and type.
TEST(BwMatchOptions, EveryOptionIsAFieldOfTheSaveOfTheSameType)
{
    const UClass* const SaveClass = UBwMatchSave::StaticClass();
    size_t Count = 0;
    for (const FProperty* const Field : FBwMatchOptions::StaticStruct()->GetProperties())
    {
        const FProperty* const SaveField = SaveClass->FindPropertyByName(Field->GetFName());
        // Stops the test here, because the next line dereferences the save's field.
        ASSERT_NE(SaveField, nullptr) << *Field->GetName();
        EXPECT_EQ(SaveField->GetCPPType(), Field->GetCPPType()) << *Field->GetName();
        ++Count;
    }
    // A fixed number makes an added or removed option show up here, and it keeps the loop from
    // passing with no fields at all.
    EXPECT_EQ(Count, 14u);
}

TEST(BwMatchOptions, ASavesOptionsGoInAndComeOutWhole)
{
    // Sets all fourteen options, so that the comparison of every field below has a given value to
    // look for.
    FBwMatchOptions Options;
    Options.bEndless = true;
    Options.Seed = 77;
    Options.DifficultyName = "Custom";
    Options.DifficultyValues = "WaveGap:0.5";
    Options.SkillLevel = 12;
    Options.GoldMode = EBwGoldMode::Split;
    Options.bPure = true;
    Options.bSandbox = true;
    Options.RunTags = 6;
    Options.DailyDay = 400;
    Options.Mutators = {FName("Swarm")};
    Options.PuzzleId = FName("P1");
    Options.Ghost = "ghost text";
    Options.AIPlayers = "Builder";

    UBwMatchSave* const Save = NewObject<UBwMatchSave>();
    BwSetSavedOptions(*Save, Options);
    EXPECT_TRUE(Save->bEndless);
    EXPECT_EQ(Save->Seed, 77);
    EXPECT_EQ(Save->DifficultyValues, "WaveGap:0.5");
    EXPECT_EQ(Save->GoldMode, EBwGoldMode::Split);
    EXPECT_EQ(Save->DailyDay, 400);
    EXPECT_EQ(Save->PuzzleId, FName("P1"));
    EXPECT_EQ(Save->Ghost, "ghost text");
    // What isn't an option stays as it was.
    EXPECT_EQ(Save->WaveNumber, 1);
    EXPECT_TRUE(Save->Map.IsEmpty());

    const FBwMatchOptions Back = BwGetSavedOptions(*Save);
    // With an empty property list the loop below would compare nothing and pass.
    EXPECT_TRUE(FBwMatchOptions::StaticStruct()->GetProperties().size() > 0);
    for (const FProperty* const Field : FBwMatchOptions::StaticStruct()->GetProperties())
    {
        // Identical compares by the field's own type, so the mutator list and the texts are
        // compared by content.
        EXPECT_TRUE(Field->Identical(Field->ContainerPtrToValuePtr(&Back), Field->ContainerPtrToValuePtr(&Options)))
            << *Field->GetName();
    }
}

// The running options are those the game was set up with, the difficulty as resolved.
TEST(BwMatchOptions, TheRunningOptionsAreThoseTheGameWasSetUpWith)
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = "?Seed=9?Mode=Endless?Gold=Split?Pure?Difficulty=Custom?DifficultyValues=WaveGap~0.5";
    const FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Match.State(), nullptr);
    const FBwMatchOptions Options = BwGetRunningOptions(*Match.GameMode);
    EXPECT_EQ(Options.Seed, 9);
    EXPECT_TRUE(Options.bEndless);
    EXPECT_TRUE(Options.bPure);
    EXPECT_EQ(Options.GoldMode, EBwGoldMode::Split);
    EXPECT_EQ(Options.DifficultyName, "Custom");
    // The option text has a tilde where the value has a colon, and it is turned back on the way
    // in.
    EXPECT_EQ(Options.DifficultyValues, "WaveGap:0.5");
    // The options text sets no tags itself, so the game state's are what they are compared with.
    EXPECT_EQ(Options.RunTags, Match.State()->RunTags);
    // -1 stands for a game that isn't a daily run, since 0 is a real day, the first of January.
    EXPECT_EQ(Options.DailyDay, -1);
}
