/*
 * Checks the AI kinds' spoken lines in the shipped rules against sample values for the blanks that
 * each occasion provides. The three tests share one shape: load the rules, build the blanks, then
 * pass each kind's list to BwCheckLineList with a label and a callback that words the message from
 * the filled-in line. Moments get their blanks from the game's own BwMomentBlanks, while quick
 * chat and shared projects use tables written out here, which must name the same blanks as the
 * code that speaks those lines.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckLines.h"
#include "Checks/BwCheckRules.h"
#include "Players/BwMoment.h"
#include "Players/BwMomentBlanks.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <iterator>

// Every AI kind's lines for match moments, quick-chat answers and shared projects name only the blanks their
// speaking gives.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIMomentLinesTest, "Brambleward.AI.MomentLines",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwAIMomentLinesTest::RunTest(const FString& /*Parameters*/)
{
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const TArray<FBwAIPersonality>& Kinds = Rules->AIPlayers;
    TestTrue("The shipped rules have AI kinds", !Kinds.empty());
    const auto Explains =
        std::find_if(Kinds.begin(), Kinds.end(), [](const FBwAIPersonality& Kind) { return Kind.bExplains; });
    // Being found first at index 3 or later also means that none of the first three kinds explains
    // itself. The end test stands first, so that a missing kind isn't mistaken for one far down
    // the list.
    TestTrue("The shipped rules have a kind that explains itself, after the first three",
             Explains != Kinds.end() && std::distance(Kinds.begin(), Explains) >= 3);
    int32 Spoken = 0;
    // Walks the moments by number up to and including NewBest, so NewBest has to stay the last
    // value for the loop to reach them all.
    for (uint8 Value = 0; Value <= static_cast<uint8>(EBwMoment::NewBest); ++Value)
    {
        FBwMoment Moment(static_cast<EBwMoment>(Value), 10);
        // Sample content for the moment: an amount of 10 and a name to fill in. The values
        // themselves don't matter, only which blanks they make available.
        Moment.What = "Grunt";
        const TMap<FString, FString> Blanks = BwMomentBlanks(Moment, 3);
        const FString Name = BwMomentName(Moment.Kind);
        for (const FBwAIPersonality& Kind : Kinds)
        {
            const TArray<FText>* const Lines = Kind.Lines.ForMoment(Moment.Kind);
            // A null list means that the AI players don't speak at this moment, which is allowed;
            // the count after the loop catches a moment that falls silent by mistake.
            if (!Lines)
            {
                continue;
            }
            const FString Id = Kind.Id.ToString();
            // The callback refers to this pass's Id and Name, so it may only be used while the
            // call runs.
            BwCheckLineList(*this, FString::Printf("%s has lines for %s", *Id, *Name), *Lines, Blanks,
                            [&Id, &Name](const FString& Filled) {
                                return FString::Printf("%s's %s line names only what the moment gives: \"%s\"", *Id,
                                                       *Name, *Filled);
                            });
        }
        // Asks a default-built set of lines, so the count depends on which moments have a list at
        // all and not on what any shipped kind says. Giving another moment a list changes the 6
        // expected below.
        Spoken += FBwAILines().ForMoment(Moment.Kind) ? 1 : 0;
    }
    TestEqual("The moments the AI players speak at", Spoken, 6);
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIQuickChatLinesTest, "Brambleward.AI.QuickChatLines",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwAIQuickChatLinesTest::RunTest(const FString& /*Parameters*/)
{
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    // The keys are the blanks a quick-chat line may use; a blank added to the answers must be
    // added here too.
    const TMap<FString, FString> Blanks{
        {"player", "Robin"}, {"enemy", "Berserker"}, {"tower", "Marksman"}, {"gold", "120"}};
    // Pairs a list's name, used only in the messages, with a pointer to the member that holds it,
    // so that one loop can read the same list from each kind.
    struct FList
    {
        const char* Key;
        TArray<FText> FBwAILines::*Lines;
    };
    const FList Lists[] = {
        {"ping_build", &FBwAILines::PingBuild},          {"ping_build_none", &FBwAILines::PingBuildNone},
        {"ping_danger", &FBwAILines::PingDanger},        {"ping_merge_beam", &FBwAILines::PingMergeBeam},
        {"ping_merge_none", &FBwAILines::PingMergeNone}, {"ping_gold", &FBwAILines::PingGold},
        {"ping_gold_none", &FBwAILines::PingGoldNone},   {"ping_thanks", &FBwAILines::PingThanks},
    };
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        for (const FList& List : Lists)
        {
            const char* const Key = List.Key;
            BwCheckLineList(*this, FString::Printf("%s has lines for %s", *Id, Key), Kind.Lines.*List.Lines, Blanks,
                            [&Id, Key](const FString& Filled) {
                                return FString::Printf("%s's %s line names only what the answer gives: \"%s\"", *Id,
                                                       Key, *Filled);
                            });
        }
    }
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIPlanWithYouLinesTest, "Brambleward.AI.PlanWithYouLines",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwAIPlanWithYouLinesTest::RunTest(const FString& /*Parameters*/)
{
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    // A project has its own blanks: the two towers, one from each player, and what they merge
    // into. There is no gold or enemy here, so a line borrowed from quick chat may not fit.
    const TMap<FString, FString> Blanks{
        {"player", "Robin"}, {"mine", "Mortar"}, {"yours", "Poison"}, {"merged", "Plague Mortar"}};
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        BwCheckLineList(*this, FString::Printf("%s has lines for plan_with_you", *Id), Kind.Lines.PlanWithYou, Blanks,
                        [&Id](const FString& Filled) {
                            return FString::Printf("%s's plan_with_you line names only what a project gives: \"%s\"",
                                                   *Id, *Filled);
                        });
    }
    return true;
}
