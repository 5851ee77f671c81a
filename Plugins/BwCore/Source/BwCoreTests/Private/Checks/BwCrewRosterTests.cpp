/*
 * Checks that AI crew members keep their names and memory by kind and seat, and that the shipped
 * personalities have names and lines to use. CheckRoster works on a fresh profile with made-up
 * names and needs no rules, so it runs even when the rules don't load. The rest goes through each
 * AI player of the shipped rules and fills its greeting and asking-again lines with sample values.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Players/BwFillBlanks.h"
#include "Profile/BwCrewMember.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwCrewRosterTest, "Brambleward.AI.CrewRoster",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwCrewRosterTestsPrivate
{
void CheckRoster(FAutomationTestBase& Test)
{
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>(GetTransientPackage());
    const FString First = "Ash";
    const FString Second = "Bryn";
    // Two names for three seats, so that the third has to start over.
    const TArray<FText> Names{FText::FromString(First), FText::FromString(Second)};
    FBwCrewMember& Seat1 = Profile->FindOrAddCrewMember("Merger", 1, Names);
    Test.TestEqual("the first of a kind gets its first name", Seat1.Name, First);
    // Written before more seats are added. The seat is then looked up afresh as Again, so the
    // check doesn't lean on this reference while the crew grows.
    Seat1.Games = 3;
    Seat1.Refused.push_back("Marksman+Poison");
    Test.TestEqual("the second of a kind gets the next", Profile->FindOrAddCrewMember("Merger", 2, Names).Name, Second);
    // Seats 1, 2 and 3 get the names at 0, 1 and 0 again.
    Test.TestEqual("the third goes round", Profile->FindOrAddCrewMember("Merger", 3, Names).Name, First);
    const FBwCrewMember& Again = Profile->FindOrAddCrewMember("Merger", 1, Names);
    Test.TestTrue("the same seat keeps its name and memory",
                  Again.Name == First && Again.Games == 3 &&
                      std::find(Again.Refused.begin(), Again.Refused.end(), FString("Marksman+Poison")) !=
                          Again.Refused.end());
    // The stored name stays empty when there is none to give.
    Test.TestTrue("a kind without names goes by its own",
                  Profile->FindOrAddCrewMember("Captain", 1, TArray<FText>()).Name.IsEmpty());
    // Merger in seats 1, 2 and 3 and Captain in seat 1 make four; asking for Merger 1 again must
    // add nothing.
    Test.TestEqual("one entry per kind and seat", static_cast<int32>(Profile->Crew.size()), 4);
}

void CheckLines(FAutomationTestBase& Test, const FBwAIPersonality& Kind, const char* const Label,
                const TArray<FText>& Lines, const TMap<FString, FString>& Blanks)
{
    const FString Id = Kind.Id.ToString();
    // Without this an empty list would pass, as the loop below would have nothing to check.
    Test.TestTrue(FString::Printf("%s has lines for %s", *Id, Label), !Lines.empty());
    for (const FText& Line : Lines)
    {
        const FString Filled = BwFillBlanks(Line.ToString(), Blanks);
        // A brace left after filling means the line uses a blank that isn't among the sample
        // values.
        Test.TestFalse(FString::Printf("%s's %s line names only what it's given: \"%s\"", *Id, Label, *Filled),
                       Filled.Contains("{"));
    }
}
} // namespace BwCrewRosterTestsPrivate

bool FBwCrewRosterTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwCrewRosterTestsPrivate;
    CheckRoster(*this);
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    // The blanks a line may use. A new one the game learns to fill has to be added here too, or
    // lines with it fail.
    const TMap<FString, FString> Blanks{
        {"player", "Robin"},         {"games", "4"},         {"best", "37"}, {"mine", "Mortar"}, {"yours", "Poison"},
        {"merged", "Plague Mortar"}, {"gain", "41% better"},
    };
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        TestTrue(FString::Printf("%s has crew names", *Kind.Id.ToString()), !Kind.CrewNames.empty());
        CheckLines(*this, Kind, "crew_greeting", Kind.Lines.CrewGreeting, Blanks);
        CheckLines(*this, Kind, "asks_again", Kind.Lines.AsksAgain, Blanks);
    }
    return true;
}
