/*
 * Compares the skills screen's texts, key lookup, point counts and breakdown rows with expected
 * answers, many of them exact words and prices. RunTest starts with the checks that need no rules,
 * then loads the shipped rules and looks up two presets and two skill nodes, which it passes to
 * the later checks by reference; a failed lookup ends the run early. Ranks count from 1
 * throughout: rank 1 means nothing bought, so rank 6 is five bought ranks, and the expected points
 * and names rest on that. The checks share no changing state, but inside some of them a map of
 * bindings or ranks is altered step by step, so the order of the lines there matters.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Checks/BwCheckSkillNodes.h"
#include "Containers/Containers.h"
#include "Input/InputCoreTypes.h"
#include "Match/BwSmallMatchFunctions.h"
#include "MenuScreens/SBwTowerBookPanel.h"
#include "Players/BwKeyBindings.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "TowerNumbers/BwSkillTexts.h"

#include <algorithm>

// The skills screen as a view of a game in progress and its texts: when points can be spent, the unspent-points
// line, the help notes of the player, an AI seat and an AI kind's preview, the key that opens the screen, an AI's
// points by difficulty, a rank list counted back into points, the spoke gates, an AI's unique skills and the
// breakdown rows. Most of it reads the shipped rules, so it also holds what they must contain.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSkillsViewTest, "Brambleward.Skills.View",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSkillsViewTestsPrivate
{
using FRanks = FBwCheckRanks;

// Builds a check's label with the real text in quotes, so that a failure shows what was produced.
// What brings its own colon and space.
FString Quoted(const char* const What, const FText& Text)
{
    // The string made by ToString lives until the end of this full expression, so the pointer
    // taken from it is still valid while Printf reads it.
    return FString::Printf("%s\"%s\"", What, *Text.ToString());
}

void CheckPhaseAndPoints(FAutomationTestBase& Test)
{
    Test.TestFalse("between waves the screen is a view", BwCanSpendSkillPoints(EBwMatchPhase::Building));
    Test.TestFalse("in a wave the screen is a view", BwCanSpendSkillPoints(EBwMatchPhase::WaveInProgress));
    Test.TestTrue("after a win points can be spent", BwCanSpendSkillPoints(EBwMatchPhase::Won));
    Test.TestTrue("after a defeat points can be spent", BwCanSpendSkillPoints(EBwMatchPhase::Lost));
    const FText One = BwSkillsViewPointsText(1);
    // Zero, one and more than one each have their own wording, so one count of each kind is taken.
    const FText Seven = BwSkillsViewPointsText(7);
    const FText None = BwSkillsViewPointsText(0);
    // "unspent" right after "point" is what proves the singular: a text with "1 skill points
    // unspent" would fail here.
    Test.TestTrue(Quoted("one point: ", One), One.ToString().StartsWith("1 skill point unspent"));
    Test.TestTrue(Quoted("seven points: ", Seven), Seven.ToString().StartsWith("7 skill points unspent"));
    Test.TestTrue("unspent points say they are not for this game",
                  One.ToString().Contains("can't change this game") && One.ToString().Contains("end screen"));
    Test.TestTrue("none left says the score turns into points when the game ends",
                  None.ToString().StartsWith("No unspent skill points") && None.ToString().Contains("when it ends"));
    // The whole text is compared with the one for 0, so a debt of 3 may not show up as a number
    // anywhere in it.
    Test.TestEqual("a profile in debt (negative points left) reads as none", BwSkillsViewPointsText(-3).ToString(),
                   None.ToString());
    const FString Fixed = BwSkillsViewPlayerHelpText(false).ToString();
    const FString Pure = BwSkillsViewPlayerHelpText(true).ToString();
    Test.TestTrue("the note says the ranks were fixed on joining", Fixed.Contains("fixed when you joined"));
    Test.TestTrue("a pure game's note says trees are off and every tower is rank 1",
                  Pure.Contains("pure") && Pure.Contains("rank 1"));
    Test.TestNotEqual("the two notes differ", Fixed, Pure);
}

// True for a list of exactly this one key. The size is tested first, so an empty list gives false
// and Keys[0] is not read.
bool KeysAre(const TArray<FKey>& Keys, const FKey& Only)
{
    return Keys.size() == 1 && Keys[0] == Only;
}

void CheckKeys(FAutomationTestBase& Test)
{
    // One map carries through the three steps below, each building on the last. It starts empty,
    // so the first answer is the action's default key.
    TMap<FName, FName> Bindings;
    Test.TestTrue("Skills starts on K", KeysAre(BwKeysForAction("Skills", Bindings), EKeys::K));
    BwSetKeyBinding(Bindings, "Skills", EKeys::J);
    Test.TestTrue("Skills given J is on J alone", KeysAre(BwKeysForAction("Skills", Bindings), EKeys::J));
    // A key serves one action at a time here. Giving J to Stats removes it from Skills, and with
    // no choice of its own left Skills answers with its default, K, and not with an empty list.
    BwSetKeyBinding(Bindings, "Stats", EKeys::J);
    Test.TestTrue("Stats given J takes it: Skills is left with nothing chosen and goes back to K",
                  KeysAre(BwKeysForAction("Skills", Bindings), EKeys::K));
}

// Looks at points from both sides: how many a difficulty grants an AI, and whether ranks planned
// from such a number cost about that much again.
void CheckDifficultyPoints(FAutomationTestBase& Test, const UBwGameRules& Rules, const FBwDifficultyPreset& Easy,
                           const FBwDifficultyPreset& Hard)
{
    Test.TestEqual("Hard trains an AI with its preset's points",
                   Rules.GetDifficultySkillPoints("Hard", Hard.Difficulty, 0), Hard.SkillPoints);
    Test.TestTrue("Hard's points are more than none", Hard.SkillPoints > 0);
    Test.TestEqual("Easy trains an AI with none", Rules.GetDifficultySkillPoints("Easy", Easy.Difficulty, 0), 0);
    // Under the name Custom the settings decide: values equal to Hard's earn Hard's points
    // although the name differs.
    Test.TestEqual("a Custom set exactly Hard's is Hard", Rules.GetDifficultySkillPoints("Custom", Hard.Difficulty, 0),
                   Hard.SkillPoints);
    FBwDifficulty Other = Hard.Difficulty;
    // A change to one field is enough to break the match with Hard. The changed set must also not
    // equal another preset that grants points, or the next check fails.
    Other.HealthGrowth += 0.07f;
    Test.TestEqual("any other Custom set has no target", Rules.GetDifficultySkillPoints("Custom", Other, 0), 0);
    // Hard's own settings are passed on purpose. If settings were matched under every name, this
    // would return Hard's points instead of 0.
    Test.TestEqual("a theme's twist or an unknown name has no target",
                   Rules.GetDifficultySkillPoints("Some Twist", Hard.Difficulty, 0), 0);
    const int32 Points = Hard.SkillPoints;
    // A round trip: the points are planned into ranks, then those ranks are priced. Some points
    // may stay over when they can't pay for a further rank, so the result need not equal the
    // start.
    const int32 Back = Rules.GetPointsSpent(Rules.PlanSkillRanks(Points, 0));
    // Points / 4 is integer division, so the slack is rounded down. With 100 points the count must
    // lie from 75 to 100; with 10 it must lie from 8 to 10.
    Test.TestTrue(FString::Printf("%d points spread are counted back as %d: no more than were given, and most of them",
                                  Points, Back),
                  Back <= Points && Back >= Points - Points / 4);
    Test.TestEqual("no ranks cost nothing", Rules.GetPointsSpent({}), 0);
    Test.TestEqual("a node the rules lack counts for nothing", Rules.GetPointsSpent({{"NoSuchNode", 4}}), 0);
}

// Needs no rules: names and points are handed in directly, so 25 and 100 here are free examples
// and not values a preset must have.
void CheckSeatAndPreviewTexts(FAutomationTestBase& Test)
{
    const FText Quill = FText::FromString("Quill");
    const FText Title = BwSkillsViewSeatTitle(Quill);
    Test.TestTrue(Quoted("the seat's title names it and says AI: ", Title),
                  Title.ToString().Contains("Quill") && Title.ToString().Contains("AI"));
    const FText Trained = BwSkillsViewSeatLine(Quill, 25, false, false);
    Test.TestTrue(Quoted("a trained seat says its points: ", Trained),
                  Trained.ToString().Contains("25 skill points") && Trained.ToString().Contains("Quill"));
    // The comma belongs to the expected text: it rules out "1 skill points", which would contain
    // the same words without it.
    const FText One = BwSkillsViewSeatLine(Quill, 1, false, false);
    Test.TestTrue(Quoted("one point is singular: ", One), One.ToString().Contains("1 skill point,"));
    Test.TestTrue("an untrained seat says it has none",
                  BwSkillsViewSeatLine(Quill, 0).ToString().Contains("no skills"));
    Test.TestTrue("a pure game's seat line says trees are off",
                  BwSkillsViewSeatLine(Quill, 25, true).ToString().Contains("off"));
    Test.TestTrue("the seat's note says whose ranks",
                  BwSkillsViewSeatHelpText(Quill, false).ToString().Contains("Quill's towers"));
    Test.TestTrue("a pure game's seat note says rank 1",
                  BwSkillsViewSeatHelpText(Quill, true).ToString().Contains("rank 1"));
    // The same name and points as the trained seat above, with just the last argument changed, so
    // the different wording comes from that flag alone. "spread" must be gone, so the two wordings
    // can't both appear.
    const FText Focused = BwSkillsViewSeatLine(Quill, 25, false, true);
    Test.TestTrue(Quoted("a seat of a kind with a plan says its points went to its favoured towers: ", Focused),
                  Focused.ToString().Contains("favours") && !Focused.ToString().Contains("spread"));
    Test.TestTrue("the preview's title names the kind",
                  BwSkillsViewAIPreviewTitle(FText::FromString("Merger")).ToString().Contains("Merger"));
    const FText Hard = FText::FromString("Hard");
    Test.TestTrue("the preview of a kind with a plan says its points went to its favoured towers",
                  BwSkillsViewAIPreviewText(Hard, 100, true).ToString().Contains("favours"));
    const FText Spread = BwSkillsViewAIPreviewText(Hard, 100, false);
    Test.TestTrue(Quoted("the preview names the difficulty and the points: ", Spread),
                  Spread.ToString().Contains("Hard") && Spread.ToString().Contains("100 skill points"));
    Test.TestTrue("the preview of an untrained difficulty says so",
                  BwSkillsViewAIPreviewText(FText::FromString("Easy"), 0, false).ToString().Contains("untrained"));
    Test.TestNotEqual("the preview's pure note differs", BwSkillsViewAIHelpText(true).ToString(),
                      BwSkillsViewAIHelpText(false).ToString());
}

// Follows one spoke's gate from shut to open by raising the ranks in a single map, then turns to
// the texts on unique skills. The expected strings hold shipped numbers (gates of 25 and 50, a
// price of 40), so a change to those rules needs a change here.
void CheckGatesAndUniques(FAutomationTestBase& Test, const UBwGameRules& Rules, const FBwSkillNode& Modifier,
                          const FBwSkillNode& Weight)
{
    FRanks Ranks;
    // Ranks is captured by reference, and the rank lookup is built anew on each call, so Gate sees
    // whatever the map holds at that moment. Captured by value, it would go on reporting 0 points
    // after the map is filled below.
    const auto Gate = [&Rules, &Ranks](const FBwSkillNode& Node, const bool bPrice)
    { return BwSkillsViewSpokeGateText(Rules, Node, BwCheckRankOf(Ranks), bPrice).ToString(); };
    const FString Shut = Gate(Modifier, true);
    // With an empty map nothing has been spent, hence "(0 now)". The price must be the very end of
    // the text, after the gate's sentence.
    Test.TestTrue(FString::Printf("a shut modifier says the points, the spoke and its price: \"%s\"", *Shut),
                  Shut.StartsWith("Locked: 25 points spent on Marksman skills (0 now).") && Shut.EndsWith("Costs 40."));
    // A Weight can be bought more than once, so its text speaks of the first rank's cost where the
    // modifier's gives one flat price.
    const FString ShutWeight = Gate(Weight, true);
    Test.TestTrue(FString::Printf("a shut Weight is priced by its first rank: \"%s\"", *ShutWeight),
                  ShutWeight.StartsWith("Locked: 50 points") && ShutWeight.Contains("first rank costs"));
    Test.TestFalse("the price can be left off", Gate(Modifier, false).Contains("Costs"));
    // Rank 6 is five bought ranks in each of the two skills, and those ten together cost 22, which
    // is 3 short of the modifier's gate of 25.
    Ranks = {{"Mastery.Marksman", 6}, {"Stat.CritRate", 6}};
    const FString Told = Gate(Modifier, true);
    Test.TestTrue(FString::Printf("the points spent so far are told: \"%s\"", *Told), Told.Contains("(22 now)"));
    // Rank 3 adds two bought ranks to the 22 points already spent. They must cost at least 3
    // together to reach 25, and the open gate then gives an empty text.
    Ranks.insert({"Stat.ArmorPierce", 3});
    Test.TestTrue("a spoke that has spent the gate leaves the text empty", Gate(Modifier, true).IsEmpty());
    const FBwSkillNode* const Mastery = Rules.FindSkillNode("Mastery.Marksman");
    Test.TestTrue("a node with no gate has none", !Mastery || Gate(*Mastery, true).IsEmpty());
    Test.TestEqual("an AI with no unique skill says so", BwSkillRanksText(Rules, {}).ToString(),
                   FString("No unique skills."));
    // Four cases in one list: a modifier bought once, a Weight at rank 4 shown as 3, a plain stat
    // that is not a unique skill, and a Weight at rank 1, which has nothing bought and so is not
    // listed.
    const FString Uniques =
        BwSkillRanksText(Rules,
                         {{"Modifier.Marksman", 2}, {"Weight.Marksman", 4}, {"Stat.CritRate", 5}, {"Weight.Blaze", 1}})
            .ToString();
    Test.TestTrue(FString::Printf("an AI lists its unique skills and their ranks, only those: \"%s\"", *Uniques),
                  Uniques.Contains("Focus Fire") && Uniques.Contains("Marksman Weight 3") &&
                      !Uniques.Contains("Blaze") && !Uniques.Contains("CritRate"));
    Test.TestNotEqual("the preview says differently for presets that can and cannot pay for them",
                      BwSkillsViewAIUniqueNote(100).ToString(), BwSkillsViewAIUniqueNote(1000).ToString());
}

// False when the first row count fails, which skips the rest.
bool CheckRows(FAutomationTestBase& Test, const UBwGameRules& Rules, const FBwSkillNode& Modifier)
{
    // The first three inputs must give no row at all: no ranks, a rank with nothing bought, and a
    // name with no node behind it.
    Test.TestEqual("no ranks make no lines", static_cast<int32>(BwBuildSkillsViewRows(Rules, {}).size()), 0);
    Test.TestEqual("a node at rank 1 is not a skill bought",
                   static_cast<int32>(BwBuildSkillsViewRows(Rules, {{"Stat.CritRate", 1}}).size()), 0);
    Test.TestEqual("a node the rules lack is left out",
                   static_cast<int32>(BwBuildSkillsViewRows(Rules, {{"Not.ANode", 4}}).size()), 0);
    // The same ranks that came to 22 points at the gate. Both nodes lie on one spoke, so they fold
    // into a single row.
    const TArray<FBwSkillRank> Tower = {{"Mastery.Marksman", 6}, {"Stat.CritRate", 6}};
    const TArray<FBwSkillsViewRow> Rows = BwBuildSkillsViewRows(Rules, Tower);
    // Rows[0] is read many times below, so a wrong count has to stop here; an empty list would
    // otherwise be indexed.
    if (!Test.TestEqual("one tower makes one line", static_cast<int32>(Rows.size()), 1))
    {
        return false;
    }
    const FBwSkillNode* const Mastery = Rules.FindSkillNode("Mastery.Marksman");
    Test.TestEqual("its points are what the ranks cost", Rows[0].Points, 22);
    // The rows and the rules' own count are two ways to the same total, and must agree for the
    // screen not to show two different numbers.
    Test.TestEqual("the same number the tree's own count gives", Rows[0].Points, Rules.GetPointsSpent(Tower));
    Test.TestEqual("it is the mastery's spoke", Rows[0].Spoke, Mastery ? Mastery->Spoke : FName());
    Test.TestFalse("the tower has a name", Rows[0].Label.IsEmpty());
    // The ranks are 6, but the text must hold 5, the number bought. The comma and space show that
    // both skills are listed.
    Test.TestTrue(FString::Printf("the skills are listed with the ranks bought: \"%s\"", *Rows[0].SkillsText),
                  Rows[0].SkillsText.Contains("5") && Rows[0].SkillsText.Contains(", "));
    // Rank 2 is the one bought rank of a skill that can be bought once, so its row shows the bare
    // name with no number after it.
    const TArray<FBwSkillsViewRow> Once = BwBuildSkillsViewRows(Rules, {{"Modifier.Marksman", 2}});
    if (Test.TestEqual("a one-time skill makes a line", static_cast<int32>(Once.size()), 1))
    {
        Test.TestEqual("named without a count", Once[0].SkillsText, Modifier.DisplayName.ToString());
        // The second argument is the rank reached, so 2 asks for the price of the first bought
        // rank.
        Test.TestEqual("at its fixed price", Once[0].Points, Rules.GetNodeRankCost(Modifier.Id, 2));
    }
    // A node with no spoke belongs to the hub, which counts for all towers. The first such node
    // serves, whatever its name, so the check doesn't depend on one skill.
    const auto Hub = std::find_if(Rules.SkillNodes.begin(), Rules.SkillNodes.end(),
                                  [](const FBwSkillNode& Node) { return Node.Spoke.IsNone(); });
    const FText Quill = FText::FromString("Quill");
    // The iterator is turned into a pointer only when it isn't end(), since end() must not be
    // dereferenced. Without a hub node the two-row checks are skipped and the heading checks after
    // them still run.
    if (!Test.TestNotNull("the shipped tree has All towers skills",
                          Hub != Rules.SkillNodes.end() ? &*Hub : static_cast<const FBwSkillNode*>(nullptr)))
    {
        // The rest reads only the tower's row.
    }
    else
    {
        TArray<FBwSkillRank> WithHub = Tower;
        // Rank 3 is two bought ranks, enough to give the hub a row of its own beside the tower's.
        WithHub.push_back({Hub->Id, 3});
        const TArray<FBwSkillsViewRow> Two = BwBuildSkillsViewRows(Rules, WithHub);
        if (Test.TestEqual("a tower and the hub make two lines", static_cast<int32>(Two.size()), 2))
        {
            Test.TestTrue("the most points come first", Two[0].Points >= Two[1].Points);
            // The rows are ordered by points, so the hub's place depends on prices. It is found by
            // its empty spoke instead of by index.
            const auto HubRow =
                std::find_if(Two.begin(), Two.end(), [](const FBwSkillsViewRow& Row) { return Row.Spoke.IsNone(); });
            Test.TestTrue("the hub is named All towers",
                          HubRow != Two.end() && HubRow->Label.Equals("All towers", ESearchCase::IgnoreCase));
            // The hub's points go into the sum, but its row is not a tower: two rows must still
            // read "1 tower".
            Test.TestEqual("the heading counts only towers", BwSkillsViewBreakdownText(Quill, Two).ToString(),
                           FString::Printf("Quill: %d skill points in 1 tower.", Two[0].Points + Two[1].Points));
        }
    }
    Test.TestEqual("the heading counts the points and towers", BwSkillsViewBreakdownText(Quill, Rows).ToString(),
                   FString("Quill: 22 skill points in 1 tower."));
    Test.TestEqual("a player with nothing is told so", BwSkillsViewBreakdownText(Quill, {}).ToString(),
                   FString("Quill: no skills."));
    // True means that the single row was there to examine. The other checks report to Test and
    // don't change this result.
    return true;
}
} // namespace BwSkillsViewTestsPrivate

// The order goes from what needs nothing to what needs the most: texts and keys run even when the
// rules can't be loaded, and the presets are found before the nodes.
bool FBwSkillsViewTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSkillsViewTestsPrivate;
    CheckPhaseAndPoints(*this);
    CheckKeys(*this);
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const FBwDifficultyPreset* const Easy = Rules->FindDifficultyPreset("Easy");
    const FBwDifficultyPreset* const Hard = Rules->FindDifficultyPreset("Hard");
    // Both presets are passed on as references, so a null pointer has to be caught before it is
    // dereferenced.
    if (!Easy || !Hard)
    {
        AddError("The rules have no Easy or Hard preset.");
        return false;
    }
    CheckDifficultyPoints(*this, *Rules, *Easy, *Hard);
    CheckSeatAndPreviewTexts(*this);
    const FBwSkillNode* const Modifier = Rules->FindSkillNode("Modifier.Marksman");
    const FBwSkillNode* const Weight = Rules->FindSkillNode("Weight.Marksman");
    // Both nodes are dereferenced for the last two checks, so they must exist by here. The final
    // result is that of CheckRows.
    if (!Modifier || !Weight)
    {
        AddError("The shipped rules lack Focus Fire or the Marksman's Weight.");
        return false;
    }
    CheckGatesAndUniques(*this, *Rules, *Modifier, *Weight);
    return CheckRows(*this, *Rules, *Modifier);
}
