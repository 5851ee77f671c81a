/*
 * A theme with words, one without and a null theme are put to the naming functions, so the checks
 * show either the theme's word or the game's fallback. The words are keyed in different ways:
 * towers by look, enemies by VisualId, captions and signatures by name. The setup comes first and
 * the naming checks just read it; the AI lines at the end are changed in place, which is why a
 * copy of them is taken beforehand.
 */
#include "AutomationTest.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwNamingRules.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeVoiceLines.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergedName.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <set>

// A theme's words take the place of the game's own: tower names and lore, the nouns of merged names, enemy and boss
// names, captions, signature names and the AI players' lines; a theme without words changes nothing.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwThemeVoiceTest, "Brambleward.Themes.Voice",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwThemeVoiceTestsPrivate
{
FBwTowerSpec MakeSpec(const char* Name, const EBwTowerRole Look, const TArray<FBwTowerTrait>& Traits,
                      const int32 Generation)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString(Name);
    Spec.Look = Look;
    Spec.Traits = Traits;
    // Generation is what tells the towers apart below: those at 0 can take the theme's name, while
    // the one at 1 counts as merged and keeps its own.
    Spec.Generation = Generation;
    return Spec;
}

FBwTowerTrait MakeTrait(const EBwTrait Trait, const EBwTraitTier Tier)
{
    FBwTowerTrait Made;
    Made.Trait = Trait;
    Made.Tier = Tier;
    return Made;
}

UBwEnemyDefinition* MakeEnemy(const char* Name, const char* VisualId, const bool bIsBoss)
{
    // The new object has no owner yet; the callers put it in a strong pointer at once so that
    // garbage collection can't take it.
    UBwEnemyDefinition* const Enemy = NewObject<UBwEnemyDefinition>();
    Enemy->DisplayName = FText::FromString(Name);
    Enemy->VisualId = FName(VisualId);
    Enemy->bIsBoss = bIsBoss;
    return Enemy;
}

// Every noun the rules give the trait, in list order.
FString NounsOf(const FBwNamingRules& Naming, const EBwTrait Trait)
{
    FString Nouns;
    for (const FBwTraitNoun& Noun : Naming.Nouns)
    {
        if (Noun.Primary == Trait)
        {
            // Nouns are joined with commas, so a second noun for the trait would show up as
            // "Deadeye, Tank" and fail a comparison with one word.
            Nouns += (Nouns.IsEmpty() ? "" : ", ") + Noun.Noun;
        }
    }
    return Nouns;
}

// Ordering without case makes keys that differ only in case equal, so a set using it would keep
// just one of them.
struct FIgnoreCaseLess
{
    bool operator()(const FString& A, const FString& B) const { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }
};
} // namespace BwThemeVoiceTestsPrivate

bool FBwThemeVoiceTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwThemeVoiceTestsPrivate;

    const TStrongObjectPtr<UBwThemeDataAsset> Worded(NewObject<UBwThemeDataAsset>());
    FBwThemeVoice& Voice = Worded->Voice;
    Voice.Towers[EBwTowerRole::SingleTarget] = "Tank";
    Voice.Towers[EBwTowerRole::Support] = "Radar Tower";
    // An entry of nothing but blanks must count as no entry at all.
    Voice.Towers[EBwTowerRole::Splash] = "  ";
    Voice.TowerLore[EBwTowerRole::SingleTarget] = "Old reliable.";
    Voice.Enemies[FName("Grunt")] = "Baby Kaiju";
    Voice.Enemies[FName("Boss")] = "King Kaiju";
    // The {0} takes the enemy's themed name, so a Grunt becomes "Mega Baby Kaiju".
    Voice.Boss = "Mega {0}";
    Voice.Captions[FName("Victory")] = "CITY SAVED";
    Voice.Captions[FName("Approaches")] = "{0} IS COMING";
    Voice.AILines.BossComing = {FText::FromString("Big one incoming.")};
    // The AI below has no idle lines of its own, so this one must not reach it.
    Voice.AILines.Idle = {FText::FromString("Quiet day.")};
    Worded->Naming.Signatures[FName("Arclance")] = "Plasma Lance";
    const TStrongObjectPtr<UBwThemeDataAsset> Wordless(NewObject<UBwThemeDataAsset>());
    const FBwThemeVoice* const NoTheme = nullptr;

    const FBwTowerSpec Marksman =
        MakeSpec("Marksman", EBwTowerRole::SingleTarget, {MakeTrait(EBwTrait::Crit, EBwTraitTier::Primary)}, 0);
    const FBwTowerSpec Mortar =
        MakeSpec("Mortar", EBwTowerRole::Splash, {MakeTrait(EBwTrait::Splash, EBwTraitTier::Primary)}, 0);
    // Merged once, yet still of the look the theme calls Tank, so a lookup by look alone would
    // rename it.
    const FBwTowerSpec Relentless = MakeSpec(
        "Relentless Marksman", EBwTowerRole::SingleTarget,
        {MakeTrait(EBwTrait::Crit, EBwTraitTier::Primary), MakeTrait(EBwTrait::Ramp, EBwTraitTier::Secondary)}, 1);
    const FBwNamingRules Plain;
    // Deadeye already gives the Crit trait a noun, which has to hold against the theme's Tank;
    // Plain is left as constructed.
    FBwNamingRules Deadeye;
    FBwTraitNoun DeadeyeNoun;
    DeadeyeNoun.Primary = EBwTrait::Crit;
    DeadeyeNoun.Noun = "Deadeye";
    Deadeye.Nouns.push_back(DeadeyeNoun);
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt(MakeEnemy("Grunt", "Grunt", false));
    // Its display name and VisualId differ, which shows that the theme's word is found by
    // VisualId: "Boss" gives "King Kaiju".
    const TStrongObjectPtr<UBwEnemyDefinition> Warlord(MakeEnemy("Warlord", "Boss", true));
    FBwAILines OwnLines;
    OwnLines.BossComing = {FText::FromString("Its own line.")};
    // Copied before the theme's lines are joined to OwnLines, so the check without a theme starts
    // from one line.
    FBwAILines OwnLinesCopy = OwnLines;

    TestEqual("a tower never merged goes by its theme's name", BwGetThemedTowerName(&Voice, Marksman), FString("Tank"));
    TestEqual("no theme: the game's name", BwGetThemedTowerName(NoTheme, Marksman), FString("Marksman"));
    TestEqual("a theme with no words: the game's name", BwGetThemedTowerName(&Wordless->Voice, Marksman),
              FString("Marksman"));
    TestEqual("a blank entry: the game's name", BwGetThemedTowerName(&Voice, Mortar), FString("Mortar"));
    TestEqual("a merged tower keeps its name", BwGetThemedTowerName(&Voice, Relentless),
              FString("Relentless Marksman"));
    TestEqual("a tower's lore", BwGetThemedTowerLore(&Voice, Marksman), FString("Old reliable."));
    TestTrue("no lore for a merged tower, one the theme says nothing of, or without a theme",
             BwGetThemedTowerLore(&Voice, Relentless).IsEmpty() && BwGetThemedTowerLore(&Voice, Mortar).IsEmpty() &&
                 BwGetThemedTowerLore(NoTheme, Marksman).IsEmpty());

    // The same tower and rules go in three times and just the last argument changes, so a
    // different ending comes from the theme. Tank was set among the voice's tower words, so
    // GetNamingRules has to bring those in as nouns.
    const FString Themed = BwMakeMergedName(Relentless, Plain, &Worded->GetNamingRules());
    const FString Game = BwMakeMergedName(Relentless, Plain, nullptr);
    const FString UnderWordless = BwMakeMergedName(Relentless, Plain, &Wordless->GetNamingRules());
    TestTrue(FString::Printf("a merge in the theme ends in its tower's name (%s), the game's in Marksman (%s, %s)",
                             *Themed, *Game, *UnderWordless),
             Themed.EndsWith(" Tank") && !Themed.Contains("Marksman") && Game.EndsWith(" Marksman") &&
                 Game.Equals(UnderWordless, ESearchCase::IgnoreCase));

    const FBwNamingRules WithWords = BwNamingRulesWithThemeWords(Deadeye, Voice.Towers);
    TestEqual("a theme's own noun for a trait stays over its tower's name", NounsOf(WithWords, EBwTrait::Crit),
              FString("Deadeye"));
    // Support is one look behind two traits, so its single entry has to supply a noun for Aura and
    // for Reach.
    TestTrue("the Support's name is the noun of both traits named for it",
             NounsOf(WithWords, EBwTrait::Aura) == "Radar Tower" &&
                 NounsOf(WithWords, EBwTrait::Reach) == "Radar Tower");
    TestEqual("a blank name gives no noun", NounsOf(WithWords, EBwTrait::Splash), FString());

    TestEqual("an enemy's name", BwGetThemedEnemyName(&Voice, *Grunt), FString("Baby Kaiju"));
    TestEqual("an enemy's name without a theme", BwGetThemedEnemyName(NoTheme, *Grunt), FString("Grunt"));
    TestEqual("a boss in the theme's words", BwGetThemedBossName(&Voice, *Grunt), FString("Mega Baby Kaiju"));
    TestEqual("a boss in the game's", BwGetThemedBossName(&Wordless->Voice, *Grunt), FString("Grunt boss"));
    // For a kind flagged as a boss the pattern isn't applied: the result is "King Kaiju", not
    // "Mega King Kaiju", and without a theme no " boss" is added to "Warlord".
    TestTrue("a kind that's only ever a boss keeps its name", BwGetThemedBossName(&Voice, *Warlord) == "King Kaiju" &&
                                                                  BwGetThemedBossName(NoTheme, *Warlord) == "Warlord");

    TestEqual("a caption in the theme's words", BwThemeCaption(&Voice, FName("Victory")), FString("CITY SAVED"));
    TestEqual("a caption without a theme", BwThemeCaption(NoTheme, FName("Victory")), FString("VICTORY"));
    TestEqual("a caption filled in",
              BwThemeCaption(&Voice, FName("Approaches"), {FFormatArgumentValue(FText::FromString("MEGA BABY KAIJU"))}),
              FString("MEGA BABY KAIJU IS COMING"));
    // The game's own text is filled with the same arguments, so 12 makes "WAVE 12 BEATEN!".
    TestEqual("a caption the theme leaves out: the game's",
              BwThemeCaption(&Voice, FName("Milestone"), {FFormatArgumentValue(12)}), FString("WAVE 12 BEATEN!"));
    TestEqual("an unknown caption says nothing", BwThemeCaption(&Voice, FName("NoSuchLine")), FString());
    std::set<FString, FIgnoreCaseLess> CaptionKeys;
    for (const FBwThemeCaption& Caption : BwGetThemeCaptions())
    {
        CaptionKeys.insert(Caption.Key.ToString());
    }
    TestTrue("every caption has its own id", CaptionKeys.size() == BwGetThemeCaptions().size());

    const std::span<const FBwFusionRow> Fusions = BwFusionTable();
    const auto Arclance = std::find_if(Fusions.begin(), Fusions.end(),
                                       [](const FBwFusionRow& Row)
                                       { return Row.SoundCue.Equals("Fusion.Arclance", ESearchCase::IgnoreCase); });
    // The other branch dereferences the row, so a missing one is reported here and the rest of the
    // test goes on.
    if (Arclance == Fusions.end())
    {
        AddError(FString::Printf("Expected '%s' to be not null.", "the Arclance is a signature"));
    }
    else
    {
        // The cue Fusion.Arclance gives the id Arclance, the key under which the theme's signature
        // name was stored above.
        TestEqual("a signature's id", Arclance->GetCueName(), FName("Arclance"));
        TestEqual("a signature in the theme's words", BwGetThemedFusionName(*Arclance, Worded->GetNamingRules()),
                  FString("Plasma Lance"));
        TestEqual("a signature in the game's", BwGetThemedFusionName(*Arclance, Wordless->GetNamingRules()),
                  Arclance->DisplayName.ToString());
    }

    BwApplyThemeAILines(OwnLines, Worded.Get());
    // The size is checked first so that index 1 exists; the AI's own line keeps place 0 and the
    // theme's follows it.
    TestTrue("the theme's AI lines join the AI's own",
             OwnLines.BossComing.size() == 2 && OwnLines.BossComing[1].ToString() == "Big one incoming.");
    TestTrue("an AI that says nothing at a moment stays quiet", OwnLines.Idle.empty());
    BwApplyThemeAILines(OwnLinesCopy, nullptr);
    TestEqual("no theme adds no lines", OwnLinesCopy.BossComing.size(), 1);
    return true;
}
