/*
 * Checks the difficulty presets and the text forms in which a difficulty travels. The first test
 * takes the presets from a fresh rules object, compares them with values written out here, and
 * follows names through ranks, lookups, reserved names and run codes, for the retired presets as
 * well. The second sends slider values through their URL form and back. Both lean on the slider
 * table, whose rows point at fields of FBwDifficulty, so loops over it need no list of fields.
 */
#include "AutomationTest.h"
#include "Containers/Containers.h"
#include "Profile/BwRunCode.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"
#include "Theme/BwThemeTwist.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <cmath>

// The presets on offer and the retired ones: their sliders, skill points, order, reserved names and run codes.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDifficultyPresetsTest, "Brambleward.Difficulty.Presets",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDifficultyTestsPrivate
{
// Whether each of the thirteen values is within 0.00001 of the expected one.
bool SameValues(const FBwDifficulty& Actual, const FBwDifficulty& Expected)
{
    // Row.Field is a pointer to a member, so one loop reads the same slider from both objects. The
    // small tolerance allows for float rounding.
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        if (std::abs(Actual.*Row.Field - Expected.*Row.Field) > 0.00001f)
        {
            return false;
        }
    }
    return true;
}

// Twelve of the thirteen sliders are set and the last keeps its default of 1. Enemy and boss
// values go below 1, while gold, lives and the wave gap go above it.
FBwDifficulty Easy()
{
    FBwDifficulty Values;
    Values.EnemyHealth = 0.8f;
    Values.HealthGrowth = 0.85f;
    Values.EnemySpeed = 0.9f;
    Values.EnemyCount = 0.85f;
    Values.Armor = 0.75f;
    Values.BossStrength = 0.8f;
    Values.BossGrowth = 0.85f;
    Values.StartingGold = 1.25f;
    Values.KillGold = 1.15f;
    Values.WaveBonus = 1.25f;
    Values.StartingLives = 1.5f;
    Values.WaveGap = 1.3f;
    return Values;
}

// Whatever is not set here must stay at 1, so an extra change to the Hard preset fails the
// comparison.
FBwDifficulty Hard()
{
    FBwDifficulty Values;
    Values.HealthGrowth = 1.05f;
    Values.BossGrowth = 1.3f;
    return Values;
}

// The preset's run code read back: whether it read, and the difficulty it named.
bool RunCodeReadsBack(const FString& Name, FString& OutCode, FString& OutRead)
{
    // Everything but the difficulty name is fixed. OutRead is filled even when parsing fails, so
    // callers check the returned bool along with it.
    FBwRunCode Run;
    Run.Map = "Valley";
    Run.bEndless = true;
    Run.GoldMode = EBwGoldMode::Shared;
    Run.bPure = false;
    Run.Difficulty = Name;
    Run.Seed = 4242;
    OutCode = BwMakeRunCode(Run);
    FBwRunCode Read;
    FString Error;
    const bool bRead = BwParseRunCode(OutCode, Read, Error);
    OutRead = Read.Difficulty;
    return bRead;
}
} // namespace BwDifficultyTestsPrivate

bool FBwDifficultyPresetsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDifficultyTestsPrivate;
    // The strong pointer keeps the object from being garbage collected while the test holds a
    // reference to its preset array and pointers to its presets.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>(GetTransientPackage()));
    const TArray<FBwDifficultyPreset>& Presets = Rules->DifficultyPresets;
    TArray<FString> Names;
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        Names.push_back(Preset.Name);
    }
    // Joining the names checks their spelling, number and order in one comparison.
    TestEqual("the shipped presets, easiest first", FString::Join(Names, ", "), FString("Easy, Medium, Hard"));
    const FBwDifficultyPreset* const EasyPreset = Rules->FindDifficultyPreset("Easy");
    const FBwDifficultyPreset* const MediumPreset = Rules->FindDifficultyPreset("Medium");
    const FBwDifficultyPreset* const HardPreset = Rules->FindDifficultyPreset("Hard");
    if (!EasyPreset || !MediumPreset || !HardPreset)
    {
        AddError("Easy, Medium and Hard are presets");
        return false;
    }
    TestTrue("Easy's twelve sliders", SameValues(EasyPreset->Difficulty, Easy()));
    // The text form lists just the sliders that differ from 1, so a preset of all 1s must format
    // to an empty string.
    TestTrue("Medium is all 1s", BwDifficultiesMatch(MediumPreset->Difficulty, FBwDifficulty()) &&
                                     BwFormatDifficultyValues(MediumPreset->Difficulty).IsEmpty());
    TestTrue("Hard only steepens endless health (slider 1.05, Tolvix 10/11) and boss growth",
             SameValues(HardPreset->Difficulty, Hard()));
    TestEqual("the skill points Easy, Medium and Hard are tuned for",
              FString::Printf("%d %d %d", EasyPreset->SkillPoints, MediumPreset->SkillPoints, HardPreset->SkillPoints),
              FString("0 25 100"));

    for (size_t Index = 0; Index < Presets.size(); ++Index)
    {
        const FBwDifficultyPreset& P = Presets[Index];
        const char* const Name = *P.Name;
        // Starting after Index compares each pair once: three presets make three pairs.
        for (size_t Later = Index + 1; Later < Presets.size(); ++Later)
        {
            TestFalse(FString::Printf("%s and %s are not the same sliders", Name, *Presets[Later].Name),
                      BwDifficultiesMatch(P.Difficulty, Presets[Later].Difficulty));
        }
        // Formats the sliders and parses them back; a preset value that does not survive the trip
        // unchanged fails here.
        TestTrue(FString::Printf("%s's sliders are within their ranges", Name),
                 BwDifficultiesMatch(BwParseDifficultyValues(BwFormatDifficultyValues(P.Difficulty)), P.Difficulty));
        // Skips Easy, which has nothing before it, and Medium, so with three presets the checks
        // below compare Hard with Medium.
        if (Index < 2)
        {
            continue;
        }
        const FBwDifficultyPreset& Q = Presets[Index - 1];
        const char* const Before = *Q.Name;
        TestTrue(FString::Printf("%s grows endless health faster than %s", Name, Before),
                 Q.Difficulty.HealthGrowth < P.Difficulty.HealthGrowth);
        // Written as "not greater" so that equal values pass: Hard leaves enemy health at 1, the
        // same as Medium.
        TestTrue(FString::Printf("%s's enemies are not weaker than %s's", Name, Before),
                 !(Q.Difficulty.EnemyHealth > P.Difficulty.EnemyHealth));
        TestTrue(FString::Printf("%s scores more than %s", Name, Before),
                 BwDifficultyScoreMultiplier(P.Difficulty, Rules->DifficultyScoreWeights) >
                     BwDifficultyScoreMultiplier(Q.Difficulty, Rules->DifficultyScoreWeights));
        TestTrue(FString::Printf("%s is tuned for more skill points than %s", Name, Before),
                 Q.SkillPoints < P.SkillPoints);
    }

    // Ranks count from 0 through the presets on offer and carry on through the retired ones: Easy
    // 0, Medium 1, Hard 2, Brutal 3, Nightmare 4, Inferno 5. Lower-case names must work too, and
    // -1 means no rank.
    TestEqual("Hard's rank", Rules->GetPresetOrder("hard"), 2);
    TestEqual("Brutal's rank, after the three on offer", Rules->GetPresetOrder("brutal"), 3);
    TestEqual("Inferno's rank", Rules->GetPresetOrder("Inferno"), 5);
    TestEqual("Custom has none", Rules->GetPresetOrder("Custom"), -1);
    // ComparePresets must return true when the first name ranks at or above the second. Names
    // without a rank, such as a twist or Custom, must give false.
    const struct
    {
        const char* What;
        const char* Name;
        bool bHardOrHarder;
    } HardOrHarder[] = {{"Hard is Hard or harder", "Hard", true},
                        {"Inferno is Hard or harder", "Inferno", true},
                        {"Medium is not Hard or harder", "Medium", false},
                        {"a twist is not Hard or harder", "Cursed Doubloons", false},
                        {"Custom is not Hard or harder", "Custom", false}};
    for (const auto& Row : HardOrHarder)
    {
        TestTrue(Row.What, Rules->ComparePresets(Row.Name, "Hard") == Row.bHardOrHarder);
    }

    const TArray<FBwDifficultyPreset> Retired = BwMakeHighDifficultyPresets();
    TArray<FString> RetiredNames;
    for (const FBwDifficultyPreset& Preset : Retired)
    {
        RetiredNames.push_back(FString::Printf("%s %d", *Preset.Name, Preset.SkillPoints));
    }
    TestEqual("the retired presets, with the skill points they were tuned for", FString::Join(RetiredNames, ", "),
              FString("Brutal 1000, Nightmare 2000, Inferno 4000"));
    // Keeps the reads of entries 0 and 2 in range; a wrong count has already been reported by the
    // comparison above.
    if (Retired.size() == 3)
    {
        TestEqual("Brutal's sliders are as they were", BwFormatDifficultyValues(Retired[0].Difficulty),
                  FString("HealthGrowth:1.4,BossGrowth:1.55"));
        TestEqual("Inferno's sliders are as they were", BwFormatDifficultyValues(Retired[2].Difficulty),
                  FString("HealthGrowth:1.55,BossGrowth:1.7"));
    }
    for (const FBwDifficultyPreset& P : Retired)
    {
        const char* const Name = *P.Name;
        // This search sees just the list passed to it, while FindDifficultyPreset below must also
        // reach the retired presets, whatever the case of the name.
        TestFalse(FString::Printf("%s is not on offer", Name), BwFindPresetByName(Presets, P.Name) != nullptr);
        const FBwDifficultyPreset* const Found = Rules->FindDifficultyPreset(P.Name.ToLower());
        TestTrue(FString::Printf("%s is still found by name", Name),
                 Found && Found->SkillPoints == P.SkillPoints && BwDifficultiesMatch(Found->Difficulty, P.Difficulty));
        TestNotNull("and found as a retired one", Rules->FindRetiredPreset(P.Name));
        TestTrue(FString::Printf("%s is Hard or harder", Name),
                 Rules->IsDifficultyAtLeast(P.Name, P.Difficulty, "Hard"));
        TestTrue(FString::Printf("%s is a reserved name", Name), BwIsReservedThemeName(P.Name));
        // The 0 passed last differs from all the expected points (1000, 2000 and 4000), so getting
        // it back would fail.
        TestEqual("an AI trains with its old points", Rules->GetDifficultySkillPoints(P.Name, P.Difficulty, 0),
                  P.SkillPoints);
        FString Code;
        FString Read;
        // The left side of && runs first, so Read is filled before it is compared.
        TestTrue(FString::Printf("%s's old run code parses", Name),
                 RunCodeReadsBack(P.Name, Code, Read) && Read == P.Name);
    }
    TestNull("Hard is no retired preset", Rules->FindRetiredPreset("Hard"));
    for (const FBwDifficultyPreset& P : Presets)
    {
        TestTrue(FString::Printf("%s is a reserved name", *P.Name), BwIsReservedThemeName(P.Name));
        FString Code;
        FString Read;
        // Called on a line of its own because the message below prints Code. The order in which
        // arguments are evaluated is not fixed, so inside the call the text could be built before
        // Code was filled.
        const bool bRead = RunCodeReadsBack(P.Name, Code, Read);
        TestTrue(FString::Printf("%s's run code %s parses", *P.Name, *Code), bRead && Read == P.Name);
    }
    return true;
}

// The DifficultyValues text in a game address: without ":", and back to the same values.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDifficultyUrlTextTest, "Brambleward.Difficulty.UrlText",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwDifficultyUrlTextTest::RunTest(const FString& /*Parameters*/)
{
    FBwDifficulty Values;
    Values.HealthGrowth = 1.11f;
    Values.BossGrowth = 1.36f;
    const FString Text = BwFormatDifficultyValues(Values);
    const FString InAddress = BwUrlSafeDifficultyText(Text);
    // Guards the test itself: if the plain text had no colon, the next check would prove nothing.
    TestTrue("the sliders' own text has colons (why a URL needs the other form)", Text.Contains(":"));
    TestFalse("in a URL it has no colon", InAddress.Contains(":"));
    TestFalse("nor a backslash", InAddress.Contains("\\"));
    TestEqual("and reads back to the text it was", BwDifficultyTextFromUrl(InAddress), Text);
    TestTrue("the same sliders from the URL's form",
             BwDifficultiesMatch(BwParseDifficultyValues(BwDifficultyTextFromUrl(InAddress)), Values));
    // Decoding must leave plain text alone, so a reader can use the same call without knowing
    // which form it was given.
    TestEqual("an option that was never encoded (a saved game's, a test's) reads as it is",
              BwDifficultyTextFromUrl(Text), Text);
    // Options are separated by "?", and the slider text sits in the middle of them, so the whole
    // address is checked and not just that one value.
    const FString Restart = FString::Printf("/Game/Maps/L_Switchbacks?listen?Mutators=RandomSkillTree?Mode=Endless?"
                                            "Gold=SharedIncome?Difficulty=Custom?DifficultyValues=%s?SkillLevel=460",
                                            *InAddress);
    TestFalse("a restart's URL has no colon", Restart.Contains(":"));
    // Setting every slider to its maximum covers the ones the first case left at 1, which the text
    // form leaves out.
    FBwDifficulty Top;
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        Top.*Row.Field = Row.Max;
    }
    // Read from the inside out: format, encode for the URL, decode, parse. The result must match
    // the values that went in.
    TestTrue("every slider at its top survives the URL's form",
             BwDifficultiesMatch(BwParseDifficultyValues(
                                     BwDifficultyTextFromUrl(BwUrlSafeDifficultyText(BwFormatDifficultyValues(Top)))),
                                 Top));
    return true;
}
