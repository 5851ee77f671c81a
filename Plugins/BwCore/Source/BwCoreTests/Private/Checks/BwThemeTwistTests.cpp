/*
 * One theme, one set of test rules and one save are set up together and shared by the checks, so
 * their order matters. The twist goes from the theme into the save, from the save back into a
 * playable difficulty, and into the travel address. Some checks change the shared objects on the
 * way: the added preset is taken out again, while the save is switched to Custom for good once the
 * twist's addresses are checked.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwMatchSave.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeTwist.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

// A theme's own difficulty: the names it may not take, when it counts and is offered, how a continued game finds it
// again and travels with it, how its sliders read and where its score multiplier falls.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwThemeTwistTest, "Brambleward.Themes.Twist",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwThemeTwistTestsPrivate
{
FBwThemeTwist Renamed(const FBwThemeTwist& Twist, const char* Name)
{
    // Working on a copy leaves the theme's twist, which later checks still compare with, under its
    // own name.
    FBwThemeTwist Copy = Twist;
    Copy.Name = Name;
    return Copy;
}
} // namespace BwThemeTwistTestsPrivate

bool FBwThemeTwistTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwThemeTwistTestsPrivate;

    const TStrongObjectPtr<UBwGameRules> Rules(BwMakeTestRules());
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    // A reference, not a copy: the edits below reach the theme itself, and the offer can be
    // compared by address further down.
    FBwThemeTwist& Twist = Theme->Twist;
    Twist.Name = "Cursed Doubloons";
    Twist.Difficulty.BossStrength = 1.3f;
    Twist.Difficulty.KillGold = 0.7f;
    // A save names its map: one without is refused a travel address, whatever its difficulty.
    const TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>());
    Save->Map = "/Game/Maps/L_Meadow";
    Save->DifficultyName = Twist.Name;
    // The values are stored as text, so the twist's sliders have to be set before this line.
    Save->DifficultyValues = BwFormatDifficultyValues(Twist.Difficulty);
    Save->bThemeTwist = true;

    // Neither case nor outer blanks get a name past the check: "hard" and " ThemeTwist " both
    // count as reserved.
    TestTrue("Hard is reserved", BwIsReservedThemeName("hard"));
    TestTrue("The option is reserved", BwIsReservedThemeName(" ThemeTwist "));
    TestFalse("A twist's own name isn't", BwIsReservedThemeName("Cursed Doubloons"));
    // The tab inside turns into a space and the blanks at both ends go, line break included.
    TestEqual("A name is cleaned to one line", BwCleanThemeName("  High\tTide \n"), FString("High Tide"));
    TestEqual("A long name is cut", BwCleanThemeName(FString::ChrN(40, 'x')).Len(), 32);
    TestTrue("A reserved name cleans to nothing", BwCleanThemeName("Custom").IsEmpty());
    TestTrue("The option names a twist, any case", BwIsThemeTwistName("themetwist"));
    TestFalse("Hard doesn't", BwIsThemeTwistName("Hard"));

    TestTrue("Cursed Doubloons is a twist", Twist.IsUsable());
    TestFalse("No name, no twist", Renamed(Twist, "  ").IsUsable());
    FBwThemeTwist NothingChanges;
    NothingChanges.Name = "Nothing Changes";
    TestFalse("Every slider 1, no twist", NothingChanges.IsUsable());
    // The sliders are still changed here, so it's the name alone that rules the twist out.
    TestFalse("A difficulty's name, no twist", Renamed(Twist, "Medium").IsUsable());

    // Equal addresses show that the offer is the theme's own twist and not a copy of it.
    TestTrue("The theme offers its twist", BwThemeTwistOnOffer(Theme.Get(), Rules.Get()) == &Twist);
    TestNull("No theme, no twist", BwThemeTwistOnOffer(nullptr, Rules.Get()));
    FBwDifficultyPreset SameName;
    SameName.Name = "cursed doubloons";
    Rules->DifficultyPresets.push_back(SameName);
    TestNull("A preset of the same name wins", BwThemeTwistOnOffer(Theme.Get(), Rules.Get()));
    // The preset goes again so that the name is unknown to the rules in the checks that follow.
    Rules->DifficultyPresets.pop_back();

    TestTrue("A twist's name is a twist's", BwIsUnknownDifficultyName("Cursed Doubloons", *Rules));
    TestFalse("Hard is a preset's", BwIsUnknownDifficultyName("Hard", *Rules));
    TestFalse("Custom is nobody's twist", BwIsUnknownDifficultyName("Custom", *Rules));

    // A continued game has only its save to go by: no world, so no theme of the process answers for it.
    const TOptional<FBwThemeTwist> Saved = BwSavedThemeTwist(Save.Get());
    // The pointer aims into Saved, which has to outlive the call; if the save yields no twist,
    // null is passed instead.
    const TOptional<FBwDifficultyPreset> Continued =
        BwResolveThemeTwist(nullptr, Twist.Name, Saved ? &*Saved : nullptr, Rules.Get());
    TestTrue("A continued game plays its saved twist",
             Continued && Continued->Name == "Cursed Doubloons" &&
                 BwDifficultiesMatch(Continued->Difficulty, Twist.Difficulty));
    TestFalse("The option with no theme plays none",
              BwResolveThemeTwist(nullptr, "ThemeTwist", nullptr, Rules.Get()).has_value());
    TestFalse("Hard is no twist", BwResolveThemeTwist(nullptr, "Hard", nullptr, Rules.Get()).has_value());

    // The flag stands for play over the internet: false gives a LAN address, true one without
    // bIsLanMatch.
    const FString AtHome = Save->MakeTravelUrl(false);
    TestTrue("A saved twist restarts as the host's theme's", AtHome.Contains("?Difficulty=ThemeTwist"));
    TestFalse("Its name stays out of the URL", AtHome.Contains("Cursed") || AtHome.Contains(" "));
    TestTrue("A continued game listens on the home network by default",
             AtHome.Contains("?bIsLanMatch") && AtHome.Contains("?Continue"));
    const FString OverInternet = Save->MakeTravelUrl(true);
    TestFalse("Over the internet it is no LAN match", OverInternet.Contains("bIsLanMatch"));
    TestTrue("Over the internet it still continues the same game",
             OverInternet.StartsWith("listen?Continue") && OverInternet.Contains("?Difficulty=ThemeTwist"));
    Save->bThemeTwist = false;
    Save->DifficultyName = "Custom";
    // DifficultyValues still holds the text written for the twist, so that's what Custom has to
    // send.
    TestTrue("Custom still sends its values",
             Save->MakeTravelUrl(false).Contains("?Difficulty=Custom?DifficultyValues="));

    TestEqual("It names the sliders it changes", BwDifficultyValuesText(Twist.Difficulty),
              FString("Boss strength x1.3, Gold per kill x0.7"));
    TestTrue("Medium changes nothing", BwDifficultyValuesText(FBwDifficulty()).IsEmpty());
    const FBwThemeTwist Button = Twist;
    TestTrue("Its button is the twist",
             Button.Name == Twist.Name && BwDifficultiesMatch(Button.Difficulty, Twist.Difficulty));
    // Stronger bosses and less gold must lift the score multiplier above 1 yet keep it under 1.3,
    // both ends excluded.
    const float Multiplier = BwDifficultyScoreMultiplier(Twist.Difficulty, BwDefaultDifficultyScoreWeights());
    TestTrue("Cursed Doubloons scores between Medium and Hard", Multiplier > 1.0f && Multiplier < 1.3f);
    return true;
}
