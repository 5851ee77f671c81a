/*
 * Two table-driven tests pin down the address that MakeTravelUrl builds from a saved match, and
 * the saved values for which it builds none. The first compares whole addresses, so the order of
 * the options and the left-out defaults count as much as the values. The second puts text into
 * single fields that would break the ?Key=Value form, and expects an empty address with a reason
 * that quotes the bad field. Both make a new save for each row, so no row sees what another one
 * set.
 */
#include "Match/BwMatchSave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
struct FContinueCase
{
    // Printed when a row fails, since the rows share the same two expectations and could not be
    // told apart otherwise.
    const char* Name;
    bool bOverInternet;
    bool bEndless;
    bool bSandbox;
    bool bPure;
    const char* AIPlayers;
    EBwGoldMode GoldMode;
    const char* DifficultyName;
    bool bThemeTwist;
    const char* DifficultyValues;
    int32 SkillLevel;
    const char* Url;
};

// The strong pointer keeps the new object from being garbage collected while the caller uses it.
// The map is the same for every row because it is checked but does not show up in the address.
TStrongObjectPtr<UBwMatchSave> MakeSave(const FContinueCase& Case)
{
    TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>());
    Save->Map = "L_Meadow";
    Save->bEndless = Case.bEndless;
    Save->bSandbox = Case.bSandbox;
    Save->bPure = Case.bPure;
    Save->AIPlayers = Case.AIPlayers;
    Save->GoldMode = Case.GoldMode;
    Save->DifficultyName = Case.DifficultyName;
    Save->bThemeTwist = Case.bThemeTwist;
    Save->DifficultyValues = Case.DifficultyValues;
    Save->SkillLevel = Case.SkillLevel;
    return Save;
}

constexpr EBwGoldMode Shared = EBwGoldMode::Shared;
} // namespace

TEST(BwMatchSave, TheContinueAddressCarriesTheSavedOptions)
{
    // Defaults are left out: shared gold, and Medium in any letter case or an empty difficulty
    // name. With a theme twist, Hard turns into Difficulty=ThemeTwist, and its values and skill
    // level 5 are dropped. Custom keeps DifficultyValues even when empty, while SkillLevel is
    // written for 40 but not for 0.
    const FContinueCase Cases[] = {
        {"a LAN quick game, shared gold, Medium, alone", false, false, false, false, "", Shared, "Medium", false, "", 0,
         "listen?bIsLanMatch?Continue"},
        {"over the internet, medium in other letters", true, false, false, false, "", Shared, "mEDIUM", false, "", 0,
         "listen?Continue"},
        {"no difficulty name is the default too", false, false, false, false, "", Shared, "", false, "", 0,
         "listen?bIsLanMatch?Continue"},
        {"every flag and teammate", false, true, true, true, "Builder,Merger", EBwGoldMode::Split, "Hard", false, "", 0,
         "listen?bIsLanMatch?Continue?Mode=Endless?Sandbox?Pure?AI=Builder,Merger?Gold=Split?Difficulty=Hard"},
        {"shared income", false, false, false, false, "", EBwGoldMode::SharedIncome, "Easy", false, "", 0,
         "listen?bIsLanMatch?Continue?Gold=SharedIncome?Difficulty=Easy"},
        {"a theme twist writes no values", false, false, false, false, "", Shared, "Hard", true, "EnemyHealth:2", 5,
         "listen?bIsLanMatch?Continue?Difficulty=ThemeTwist"},
        {"a twist on Medium adds nothing", false, false, false, false, "", Shared, "Medium", true, "", 0,
         "listen?bIsLanMatch?Continue"},
        {"custom values and skill level", false, false, false, false, "", Shared, "Custom", false,
         "EnemyHealth:1.5,KillGold:0.8", 40,
         "listen?bIsLanMatch?Continue?Difficulty=Custom?DifficultyValues=EnemyHealth:1.5,KillGold:0.8?SkillLevel=40"},
        {"custom at skill level 0 writes no level", false, false, false, false, "", Shared, "custom", false,
         "EnemySpeed:1.2", 0, "listen?bIsLanMatch?Continue?Difficulty=custom?DifficultyValues=EnemySpeed:1.2"},
        {"custom of all ones", false, false, false, false, "", Shared, "Custom", false, "", 0,
         "listen?bIsLanMatch?Continue?Difficulty=Custom?DifficultyValues="},
        {"values of another difficulty are not carried, nor checked", false, false, false, false, "", Shared, "Hard",
         false, "x?Sandbox", 3, "listen?bIsLanMatch?Continue?Difficulty=Hard"},
    };
    for (const FContinueCase& Case : Cases)
    {
        // Starts filled so that the check below proves a success clears the caller's text, not
        // merely that it leaves it alone.
        FString Refusal = "stale";
        EXPECT_EQ(MakeSave(Case)->MakeTravelUrl(Case.bOverInternet, Refusal), FString(Case.Url)) << Case.Name;
        EXPECT_TRUE(Refusal.IsEmpty()) << Case.Name;
    }
}

TEST(BwMatchSave, ASavedValueOutsideTheAddressGrammarRefusesTheContinue)
{
    struct FRefusal
    {
        const char* Name;
        const char* Map;
        const char* AIPlayers;
        const char* DifficultyName;
        const char* DifficultyValues;
        const char* Reason;
    };
    // Each row breaks one field and keeps the others valid, so the reason can only come from that
    // field. The values are tested under Custom because other difficulties don't have them
    // checked.
    const FRefusal Cases[] = {
        {"an option smuggled in the teammates", "L_Meadow", "Builder?Watch", "Hard", "",
         "its AI players \"Builder?Watch\" are not names joined by commas"},
        {"an empty teammate", "L_Meadow", "Builder,,Merger", "Hard", "",
         "its AI players \"Builder,,Merger\" are not names joined by commas"},
        {"an equals sign in the name", "L_Meadow", "", "Hard=1", "", "its difficulty \"Hard=1\" is no name"},
        {"a question mark in the values", "L_Meadow", "", "Custom", "EnemyHealth:1.5?Sandbox",
         "its difficulty values \"EnemyHealth:1.5?Sandbox\" are not Key:Value pieces joined by commas"},
        {"a value that is no number", "L_Meadow", "", "Custom", "EnemyHealth:lots",
         "its difficulty values \"EnemyHealth:lots\" are not Key:Value pieces joined by commas"},
        {"a piece without its value", "L_Meadow", "", "Custom", "EnemyHealth",
         "its difficulty values \"EnemyHealth\" are not Key:Value pieces joined by commas"},
        {"a map with options", "L_Meadow?Mode=Endless", "", "Hard", "",
         "its map \"L_Meadow?Mode=Endless\" is no level name"},
    };
    for (const FRefusal& Case : Cases)
    {
        const TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>());
        Save->Map = Case.Map;
        Save->AIPlayers = Case.AIPlayers;
        Save->DifficultyName = Case.DifficultyName;
        Save->DifficultyValues = Case.DifficultyValues;
        FString Refusal;
        EXPECT_EQ(Save->MakeTravelUrl(false, Refusal), FString()) << Case.Name;
        EXPECT_EQ(Refusal, FString(Case.Reason)) << Case.Name;
        // The refusal argument may be left out, and the answer is still the empty address.
        EXPECT_EQ(Save->MakeTravelUrl(true), FString()) << Case.Name << ": without a refusal to fill";
    }
    // A package path is a level name too.
    const TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>());
    // Slashes pass the map check, unlike the question mark and equals sign in the last row above.
    // The address comes out the same as for a plain level name.
    Save->Map = "/Game/Maps/L_Spiral";
    FString Refusal;
    EXPECT_EQ(Save->MakeTravelUrl(false, Refusal), FString("listen?bIsLanMatch?Continue"));
}
