/*
 * Builds each kind of ability text from known inputs and checks it for required words rather than
 * for an exact sentence, so wording can change around the pieces looked for. RunTest hands the
 * test object to three helpers, which share no other state and could run in any order. CheckWords
 * walks the game's own enum and lists, so a new targeting mode, damage type or mutator is covered
 * as soon as it is listed there. CheckPowers compares texts made before and after the numbers
 * change, and CheckChevrons takes its kill counts from the thresholds the game reports.
 */
#include "AutomationTest.h"
#include "Hud/BwBadgeTexts.h"
#include "Hud/BwMatchTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Match/BwExtractorHelpText.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "UObject/Enum.h"

#include <set>
#include <span>

// The words that explain abilities and settings: targeting modes, damage types, mutators, the player powers, the
// veteran chevrons, the top killer's crown and a tower's sound note.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAbilityTextTest, "Brambleward.Interface.AbilityText",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAbilityTextTestsPrivate
{
// Texts already met, ignoring ASCII case.
struct FSeenTexts
{
    // Asking also records: a new text returns false and is stored, a repeated one returns true and
    // is not stored twice. Callers can therefore put the call straight into TestFalse, but must
    // make it once per text, since a second call with the same text reports a repeat.
    bool Meet(const FString& Text)
    {
        for (const FString& Seen : Texts)
        {
            if (Seen == Text)
            {
                return true;
            }
        }
        Texts.push_back(Text);
        return false;
    }

    TArray<FString> Texts;
};

// A text that must hold a piece, and maybe a second: as well, or instead.
struct FHolds
{
    const char* What;
    FString Text;
    const char* Piece;
    const char* Second = nullptr;
    // Read by Holds only when Second is set: true accepts one piece or the other, false demands
    // both.
    bool bEither = false;

    bool Holds() const
    {
        if (!Second)
        {
            return Text.Contains(Piece);
        }
        return bEither ? Text.Contains(Piece) || Text.Contains(Second) : Text.Contains(Piece) && Text.Contains(Second);
    }
};

// The seven numbers all differ, so a text that took its number from the wrong field would show a
// figure its case doesn't look for.
FBwPlayerPowers MakePowers()
{
    FBwPlayerPowers Powers;
    Powers.FocusDamageBonus = 0.25f;
    Powers.FocusSeconds = 6.0f;
    Powers.FocusKills = 20;
    Powers.SurgeMultiplier = 2.0f;
    Powers.SurgeSeconds = 8.0f;
    Powers.SurgeKills = 80;
    Powers.ExtractKills = 30;
    return Powers;
}

void CheckWords(FAutomationTestBase& Test)
{
    const UEnum* const Modes = StaticEnum<EBwTargetingMode>();
    if (!Modes)
    {
        // A missing enum is reported without leaving the function, so the damage types and
        // mutators below are still checked.
        Test.AddError("Expected 'the targeting modes are an enum' to be not null.");
    }
    else
    {
        FSeenTexts Seen;
        for (int32 Index = 0; Index < Modes->NumEnums(); ++Index)
        {
            // The engine's count entry at the end is hidden.
            if (Modes->HasMetaData(FName("Hidden"), Index))
            {
                continue;
            }
            // Names and values are both looked up by position, because an enumerator's value need
            // not equal its index.
            const FString Name = Modes->GetNameStringByIndex(Index);
            const FString About = BwTargetingModeAbout(static_cast<EBwTargetingMode>(Modes->GetValueByIndex(Index)));
            Test.TestFalse(FString::Printf("%s has words", *Name), About.IsEmpty());
            Test.TestFalse(FString::Printf("%s has words of its own", *Name), Seen.Meet(About));
        }
    }

    // A separate set from the one for targeting modes: a damage type may share its words with a
    // mode, but not with another damage type.
    FSeenTexts Seen;
    for (const EBwDamageType Type : BwAllDamageTypes())
    {
        const FString Name = BwDamageTypeName(Type);
        const FString About = BwDamageTypeAbout(Type);
        Test.TestFalse(FString::Printf("%s means something", *Name), About.IsEmpty());
        Test.TestFalse(FString::Printf("%s means something of its own", *Name), Seen.Meet(About));
    }

    // Mutators must have a name and a description, but two of them may read alike; no set is kept
    // for them.
    for (const FBwMutatorInfo& Mutator : BwMutatorList())
    {
        const FString Id = Mutator.Id.ToString();
        Test.TestFalse(FString::Printf("%s has a name", *Id), Mutator.Name.IsEmpty());
        Test.TestFalse(FString::Printf("%s has a description for its tooltip", *Id), Mutator.Description.IsEmpty());
    }
}

void CheckPowers(FAutomationTestBase& Test)
{
    FBwPlayerPowers Focus = MakePowers();
    const FString FocusText = BwFocusMarkText(Focus, "X");
    // FocusText is already built, so changing the powers now affects only the second text. The key
    // changes from X to Q along with the numbers, which shows that it is taken from the argument.
    Focus.FocusDamageBonus = 0.5f;
    Focus.FocusSeconds = 1.0f;
    Focus.FocusKills = 35;
    const FString ChangedFocus = BwFocusMarkText(Focus, "Q");
    FBwPlayerPowers Surge = MakePowers();
    const FString SurgeText = BwBeaconSurgeText(Surge, "V");
    // One and a half can be told from both 1 and 2, so a multiplier cut or rounded to a whole
    // number would be caught.
    Surge.SurgeMultiplier = 1.5f;
    const FString ChangedSurge = BwBeaconSurgeText(Surge, "V");
    FBwPlayerPowers Extract = MakePowers();
    const FString ExtractText = BwExtractorHelpText(Extract, "E");
    Extract.ExtractKills = 12;
    const FString ChangedExtract = BwExtractorHelpText(Extract, "E");

    // A row with a second piece needs both, unless its last value is true. The singular case uses
    // that: "1 second." and "1 second " are both accepted, while "1 seconds" matches neither,
    // because an s follows the word. Looking for a bare "1 second" would let the plural through.
    const FHolds Cases[] = {
        {"Focus Mark names its key", FocusText, "Press X"},
        {"Focus Mark says the damage it adds", FocusText, "25% more damage"},
        {"Focus Mark says how long it lasts", FocusText, "6 seconds"},
        {"Focus Mark says what charges it", FocusText, "20 of them"},
        {"a changed bonus is a changed word", ChangedFocus, "50% more damage", "Press Q"},
        {"one second is singular", ChangedFocus, "1 second.", "1 second ", true},
        {"a changed charge is a changed word", ChangedFocus, "35 of them"},
        {"Beacon Surge names its key", SurgeText, "Press V"},
        {"Beacon Surge says how many times over", SurgeText, "2 times over"},
        {"Beacon Surge says how long it lasts", SurgeText, "8 seconds"},
        {"Beacon Surge says what fills it", SurgeText, "80 of them"},
        {"a fractional multiple is shown as it is", ChangedSurge, "1.5 times over"},
        {"the tower extractor names its key", ExtractText, "Press E"},
        {"the tower extractor says what charges it", ExtractText, "30 of them"},
        {"a changed charge is a changed word", ChangedExtract, "12 of them"},
    };
    for (const FHolds& Case : Cases)
    {
        Test.TestTrue(Case.What, Case.Holds());
    }
}

void CheckChevrons(FAutomationTestBase& Test)
{
    const std::span<const int32> T = BwVeteranThresholds();
    Test.TestEqual("three ranks of chevrons", static_cast<int32>(T.size()), 3);
    // The indexing below needs three thresholds, and reading past the end of a span is undefined.
    // The count check above has already recorded the failure.
    if (T.size() < 3)
    {
        return;
    }
    Test.TestEqual("no kills, no chevron", BwVeteranRank(0), 0);
    // A threshold is inclusive: T[0] - 1 kills still give rank 0, and T[0] kills give rank 1.
    Test.TestEqual("one short of the first", BwVeteranRank(T[0] - 1), 0);
    Test.TestEqual("the first", BwVeteranRank(T[0]), 1);
    Test.TestEqual("the second", BwVeteranRank(T[1]), 2);
    Test.TestEqual("the third", BwVeteranRank(T[2]), 3);
    // The product is an int32, so the top threshold must stay at or below 42,949,672 for it to
    // fit.
    Test.TestEqual("never more than the third", BwVeteranRank(T[2] * 50), 3);

    // Exactly at the first threshold, the kill count in the text is T[0] and the next goal is
    // T[1], so both expected numbers come from the rules and survive a change to them.
    const FString First = BwVeteranRankText(T[0]);
    Test.TestTrue("a first-rank veteran says its rank and kills",
                  First.Contains("rank 1") && First.Contains(FString::Printf("%d", T[0])));
    Test.TestTrue("and the next chevron's kills", First.Contains(FString::Printf("next at %d", T[1])));
    Test.TestTrue("the top rank says so", BwVeteranRankText(T[2]).Contains("top rank"));
    Test.TestTrue("the crown says the kills", BwTopKillerCrownText(412).Contains("412"));
    // The volume is a share of one, so 0.4 must read as 40%. Zero is a case of its own, with a
    // word instead of a percentage.
    Test.TestTrue("a tower turned down says by how much", BwTowerSoundNote(0.4f).Contains("40%"));
    Test.TestTrue("a muted tower says so", BwTowerSoundNote(0.0f).Contains("Muted"));
}
} // namespace BwAbilityTextTestsPrivate

// The result doesn't carry the checks' outcome: failures are recorded on the test object as the
// helpers run, and a failure in one helper doesn't stop the next.
bool FBwAbilityTextTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAbilityTextTestsPrivate;
    CheckWords(*this);
    CheckPowers(*this);
    CheckChevrons(*this);
    return true;
}
