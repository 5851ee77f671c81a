/*
 * Holds everything that is worked out from a set of picks against the catalogue itself: lookups,
 * warnings, score multipliers, board tags and run codes. The ids are gathered once in the
 * catalogue's order and once reversed, and both go to the checks, which expect the same answer
 * from either. Clashes are tried on a small catalogue made for the purpose, so they don't depend
 * on which mutators the game has. A failed check is noted and the rest still run, so the verdict
 * is read from the errors at the end.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Containers/Containers.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Menu/SBwMutatorWarning.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwRunCode.h"
#include "Rules/BwGameRules.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <initializer_list>
#include <set>

// The mutators: the catalogue, sets of picks, the words players see, the boards they play on, run codes that carry
// them, and the enemy skill points that mutator games earn.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwMutatorsTest, "Brambleward.Scores.Mutators",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwMutatorsTestsPrivate
{
// Ids are taken as given, with repeats, unknown ones and their order kept, so this can make both
// the picks to try and the exact list to expect.
TArray<FName> Names(std::initializer_list<const char*> Ids)
{
    TArray<FName> Out;
    for (const char* const Id : Ids)
    {
        Out.push_back(FName(Id));
    }
    return Out;
}

// Only the id is filled in, which is enough to try clashes and order. Its words and score stay at
// their defaults.
FBwMutatorInfo TestEntry(const char* const Id)
{
    FBwMutatorInfo Entry;
    Entry.Id = FName(Id);
    return Entry;
}

// A run code read into a fresh run, and what it read.
struct FRead
{
    bool bRead = false;
    FBwRunCode Run;
    FString Error;
};

FRead Read(const FString& Code)
{
    // When a code is refused, the checks look at bRead and Error only and expect nothing of Run.
    FRead Out;
    Out.bRead = BwParseRunCode(Code, Out.Run, Out.Error);
    return Out;
}

void CheckCatalogue(FAutomationTestBase& Test)
{
    const std::span<const FBwMutatorInfo> List = BwMutatorList();
    Test.TestTrue("there are mutators", !List.empty());
    // The size is asked first, so an empty list fails the check and its first entry is never
    // touched.
    Test.TestTrue("Use enemy skill tree is first", !List.empty() && List[0].Id == FName("EnemySkillTree"));
    std::set<FName> Seen;
    for (const FBwMutatorInfo& Entry : List)
    {
        const FString Id = Entry.Id.ToString();
        // insert gives false in second when the id was already in the set, which is how a repeated
        // id shows.
        Test.TestFalse(FString::Printf("%s is its own", *Id), !Seen.insert(Entry.Id).second);
        Test.TestFalse(FString::Printf("%s has a name and says what it does", *Id),
                       Entry.Name.IsEmpty() || Entry.Description.IsEmpty());
        // Multipliers are multiplied together, so a single 0 would wipe out the score of every set
        // that includes it.
        Test.TestTrue(FString::Printf("%s scores something", *Id), Entry.ScoreMultiplier > 0.0f);
        // The addresses are compared, not the contents: a lookup must return the catalogue's own
        // entry and not a copy of it.
        Test.TestTrue(FString::Printf("%s is found", *Id), BwFindMutator(Entry.Id) == &Entry);
    }
}

void CheckListsAndWords(FAutomationTestBase& Test, const TArray<FName>& All, const TArray<FName>& AllReversed)
{
    const std::span<const FBwMutatorInfo> List = BwMutatorList();
    Test.TestEqual("an unknown one is dropped",
                   static_cast<int32>(BwFindMutators(Names({"NoSuchMutator", "EnemySkillTree"})).size()), 1);
    Test.TestEqual("each once", static_cast<int32>(BwFindMutators(Names({"EnemySkillTree", "EnemySkillTree"})).size()),
                   1);
    Test.TestEqual("none from nothing", static_cast<int32>(BwParseMutators("").size()), 0);
    // Blanks around an id and its case are ignored, an unknown id is dropped, and what comes back
    // is the id as the catalogue writes it.
    Test.TestTrue("a URL's, whatever its case",
                  BwParseMutators(" enemyskilltree ,NoSuchMutator") == Names({"EnemySkillTree"}));
    Test.TestEqual("joined for a URL", BwJoinNames(Names({"EnemySkillTree"})), FString("EnemySkillTree"));

    // This may be null if the mutator leaves the catalogue. The two checks that read its fields
    // are then skipped, and CheckCatalogue reports the loss.
    const FBwMutatorInfo* const Skill = BwFindMutator("EnemySkillTree");
    // With nothing to multiply the answer is 1, not 0, or a game without mutators would score
    // nothing.
    Test.TestEqual("no mutators, no change to the points", BwMutatorScoreMultiplier({}), 1.0f, 0.0001f);
    if (Skill)
    {
        Test.TestEqual("a mutator's multiplier", BwMutatorScoreMultiplier(Names({"EnemySkillTree"})),
                       Skill->ScoreMultiplier, 0.0001f);
        Test.TestEqual("in words", BwMutatorNamesText(Names({"EnemySkillTree"})), Skill->Name.ToString());
    }
    Test.TestEqual("none in words", BwMutatorNamesText({}), FString());
    Test.TestTrue("no mutators, no warning", BwMutatorJoinNote({}).IsEmpty() && BwMutatorScoreNote({}).IsEmpty());
    Test.TestTrue("an unknown id has no tip", BwMutatorTip("NoSuchMutator").IsEmpty());
    for (const FBwMutatorInfo& Entry : List)
    {
        const FString Id = Entry.Id.ToString();
        const FString Warning = BwMutatorJoinNote(TArray<FName>{Entry.Id}).ToString();
        // The warnings are searched for the name and a phrase, so the rest of their wording can
        // change freely. The phrase "board of its own" can't change without this check.
        Test.TestTrue(FString::Printf("%s is named in the warning", *Id), Warning.Contains(Entry.Name.ToString()));
        Test.TestTrue(FString::Printf("%s says where the score goes", *Id), Warning.Contains("board of its own"));
        Test.TestTrue(FString::Printf("%s has a tip with its words", *Id),
                      BwMutatorTip(Entry.Id).ToString().Contains(Entry.Description.ToString()));
    }

    const FString Everything = BwMutatorJoinNote(All).ToString();
    Test.TestTrue("with every mutator on, the warning names every one",
                  std::all_of(List.begin(), List.end(),
                              [&Everything](const FBwMutatorInfo& Entry)
                              { return Everything.Contains(Entry.Name.ToString()); }));
    Test.TestTrue("and it counts their points together", BwMutatorScoreNote(All).ToString().Contains("x"));
    Test.TestEqual("all of them stack", static_cast<int32>(BwFindMutators(All).size()),
                   static_cast<int32>(List.size()));
    // All was gathered in the catalogue's order, so this fails if the result follows the order of
    // the picks.
    Test.TestTrue("in the list's order whatever the order picked", BwFindMutators(AllReversed) == All);
    // The expected value is worked out afresh from the entries, so a changed multiplier in the
    // catalogue needs no change here.
    float Product = 1.0f;
    for (const FBwMutatorInfo& Entry : List)
    {
        Product *= Entry.ScoreMultiplier;
    }
    Test.TestEqual("their multipliers multiply", BwMutatorScoreMultiplier(All), Product, 0.0001f);
}

void CheckNamedMutators(FAutomationTestBase& Test, const TArray<FName>& All)
{
    Test.TestTrue("Rogue-like bosses is on the list", BwFindMutator("RogueBosses") != nullptr);
    Test.TestTrue("and so is Advanced invaders", BwFindMutator("AdvancedInvaders") != nullptr);
    // Ids are written out here because they are kept outside the program, in URLs, run codes and
    // board tags. Renaming one in the catalogue fails here.
    for (const char* const Id : {"SecondWind", "Fatigue", "Stampede", "HardenedByVictory", "GoldDust", "Confetti",
                                 "ArmsRace", "FieldMedics", "RandomSkillTree"})
    {
        Test.TestTrue(FString::Printf("%s is on the list", Id), BwFindMutator(Id) != nullptr);
        Test.TestEqual(FString::Printf("%s plays on a board of its own", Id), BwMutatorSummary(Names({Id})),
                       FString("mutators: ") + Id);
        Test.TestTrue(FString::Printf("%s reads from a URL or a run code in any case", Id),
                      BwParseMutators(FString(Id).ToLower()) == Names({Id}));
    }
    // The picks are given the wrong way round on purpose: the tag follows the catalogue and joins
    // the ids with a plus sign.
    Test.TestEqual("two of them are a board of their own, in the list's order",
                   BwMutatorSummary(Names({"Confetti", "SecondWind"})), FString("mutators: SecondWind+Confetti"));
    Test.TestTrue("and the two that opt out of the base game's rules, Classic merging and Classic scaling",
                  BwFindMutator("ClassicMerging") && BwFindMutator("ClassicScaling"));
    // Retired ids are still recognised although the catalogue no longer has them. That is what
    // lets a run code skip them, where it refuses an id that nobody knows.
    Test.TestTrue("Merge by value and Tamed scaling are retired ids, whatever their case",
                  BwIsCoreMutatorName("MergeByValue") && BwIsCoreMutatorName(" tamedscaling ") &&
                      !BwIsCoreMutatorName("ClassicMerging"));
    Test.TestTrue("and are no longer on the list, so a game with neither is a plain one",
                  BwParseMutators("MergeByValue,TamedScaling").empty() && !BwFindMutator("MergeByValue") &&
                      !BwFindMutator("TamedScaling"));

    // Each step toggles one more id in the result of the step before. A pick that pushed out an
    // earlier one, as in a clash, would leave Picked short of All.
    TArray<FName> Picked;
    for (const FName& Id : All)
    {
        Picked = BwToggleMutator(Picked, Id);
    }
    Test.TestTrue("picking each in turn turns them all on", Picked == All);
    Test.TestEqual("picking one again drops it", static_cast<int32>(BwToggleMutator(Picked, "EnemySkillTree").size()),
                   static_cast<int32>(All.size()) - 1);
    Test.TestEqual("an unknown pick changes nothing",
                   static_cast<int32>(BwToggleMutator(Picked, "NoSuchMutator").size()), static_cast<int32>(All.size()));
}

void CheckClashes(FAutomationTestBase& Test)
{
    // The references below point into this array, so it must not grow once they are taken.
    TArray<FBwMutatorInfo> Catalogue = {TestEntry("A"), TestEntry("B"), TestEntry("C")};
    // The clash is written on B alone, yet it must count from A's side as well, so an entry need
    // not be named twice.
    Catalogue[1].Clashes = {FName("A")};
    const FBwMutatorInfo& A = Catalogue[0];
    const FBwMutatorInfo& B = Catalogue[1];
    const FBwMutatorInfo& C = Catalogue[2];
    Test.TestTrue("each side of a clash counts",
                  BwMutatorsClash(A, B) && BwMutatorsClash(B, A) && !BwMutatorsClash(A, C));
    // A comes after B in the picks and clashes with it, so A is dropped, while C clashes with
    // neither and stays. With A named first, B is the one to go.
    Test.TestTrue("the one named first is kept, in the list's order",
                  BwMutatorEntries(Catalogue, Names({"B", "A", "C"})) == Names({"B", "C"}));
    Test.TestTrue("and the other way round", BwMutatorEntries(Catalogue, Names({"A", "B"})) == Names({"A"}));
    // Toggling settles a clash the other way from a plain list: the newest pick wins, though A was
    // there first. The result is again in the catalogue's order, so B stands before C.
    const TArray<FName> Swapped = BwToggleMutatorIn(Catalogue, Names({"A", "C"}), "B");
    Test.TestTrue("picking B gives A way and keeps C", Swapped == Names({"B", "C"}));
    // Dropping B doesn't bring back A, which it had pushed out.
    Test.TestTrue("picking B again drops it", BwToggleMutatorIn(Catalogue, Swapped, "B") == Names({"C"}));
}

void CheckBoards(FAutomationTestBase& Test, const TArray<FName>& All, const TArray<FName>& AllReversed)
{
    const FString Rogue = BwMutatorSummary(Names({"RogueBosses"}));
    // The enemy tree is named in this tag although alone it gives the plain one. Without its name
    // here, this set would share a board with Rogue-like bosses alone.
    const FString Both = BwMutatorSummary(Names({"EnemySkillTree", "RogueBosses"}));
    const FString Invaders = BwMutatorSummary(Names({"AdvancedInvaders"}));
    const FString Every = BwMutatorSummary(All);
    const FString Plain = "mutators";
    // The enemy tree alone and no mutators at all give the same tag, so the tag by itself can't
    // tell those two apart. Changing it would part the enemy tree from the scores on its board.
    Test.TestEqual("the enemy tree alone keeps its old board", BwMutatorSummary(Names({"EnemySkillTree"})), Plain);
    Test.TestEqual("none or unknown is the plain tag", BwMutatorSummary({}), Plain);
    Test.TestTrue("Rogue-like bosses alone is a board of its own", !(Rogue == Plain) && Rogue.Contains("RogueBosses"));
    Test.TestTrue("and both together another", !(Both == Rogue) && !(Both == Plain) &&
                                                   Both.Contains("EnemySkillTree") && Both.Contains("RogueBosses"));
    Test.TestTrue("Advanced invaders alone another", Invaders.Contains("AdvancedInvaders"));
    Test.TestTrue("and all of them another again",
                  !(Every == Both) && !(Every == Rogue) && Every.Contains("AdvancedInvaders"));
    // Scores are kept apart by this text, so one set must give one spelling, or its scores would
    // be split over several boards.
    Test.TestEqual("the same set is the same board however it was picked", BwMutatorSummary(AllReversed), Every);
}

void CheckRunCodes(FAutomationTestBase& Test, const TArray<FName>& All, const TArray<FName>& AllReversed)
{
    FBwRunCode Run;
    Run.Map = "Valley";
    Run.bEndless = true;
    Run.GoldMode = EBwGoldMode::Shared;
    Run.bPure = false;
    Run.Difficulty = "Medium";
    Run.Seed = 12345;
    Run.AIPlayers = Names({"Merger"});
    Run.Mutators = Names({"EnemySkillTree"});
    const FString Code = BwMakeRunCode(Run);
    // Mutators come last in a code, after the exclamation mark, and AI players stand before them
    // after a plus sign.
    Test.TestTrue("the code says them", Code.EndsWith("!EnemySkillTree"));
    const FRead Back = Read(Code);
    Test.TestTrue("the code reads back", Back.bRead);
    Test.TestTrue("with its mutators and AI", Back.Run.Mutators == Names({"EnemySkillTree"}) &&
                                                  Back.Run.AIPlayers == Names({"Merger"}) && Back.Run.Seed == 12345);
    // The rest of Run stays as it was, so the AI player is still in this code and only the
    // mutators differ.
    Run.Mutators = All;
    const FString Full = BwMakeRunCode(Run);
    Test.TestTrue("a code carries them all", Full.EndsWith("!" + BwJoinNames(All)));
    const FRead FullBack = Read(Full);
    Test.TestTrue("and reads them all back", FullBack.bRead && FullBack.Run.Mutators == All);
    // The code is written by hand here, in the reversed order and in lower case, so the reader has
    // to restore both the order and the spelling that BwMakeRunCode would have given.
    const FRead AnyOrder = Read("VALLEY-E-MEDIUM-12345!" + BwJoinNames(AllReversed).ToLower());
    Test.TestTrue("in any order or case", AnyOrder.bRead && AnyOrder.Run.Mutators == All);
    // The second id differs only in case. It must be seen as a repeat and dropped, not taken for
    // an unknown id, which would refuse the whole code.
    const FRead Repeated = Read("VALLEY-E-MEDIUM-12345!EnemySkillTree,enemyskilltree");
    Test.TestTrue("a repeated one is no unknown one",
                  Repeated.bRead && Repeated.Run.Mutators == Names({"EnemySkillTree"}));
    // A code without an exclamation mark has no mutators, which is different from an error.
    const FRead Old = Read("VALLEY-E-MEDIUM-12345+Merger");
    Test.TestTrue("an old code still reads", Old.bRead && Old.Run.Mutators.empty() && Old.Run.AIPlayers.size() == 1);
    // BwParseMutators drops an unknown id, but a run code with one is refused as a whole: without
    // that mutator it would be a different run.
    Test.TestFalse("a mutator this game doesn't know is a newer run",
                   Read("VALLEY-E-MEDIUM-12345!NoSuchMutator").bRead);
    const FRead Retired = Read("VALLEY-E-MEDIUM-12345!MergeByValue,TamedScaling");
    Test.TestTrue("a code with the retired mutators reads, and has none",
                  Retired.bRead && Retired.Run.Mutators.empty());
    // Only the retired id is skipped, and the one after it is still read.
    const FRead Kept = Read("VALLEY-E-MEDIUM-12345!TamedScaling,EnemySkillTree");
    Test.TestTrue("and keeps the others it names", Kept.bRead && Kept.Run.Mutators == Names({"EnemySkillTree"}));
    const FRead Classic = Read("VALLEY-E-MEDIUM-12345!ClassicMerging,ClassicScaling");
    Test.TestTrue("Classic merging and Classic scaling travel in a code",
                  Classic.bRead && Classic.Run.Mutators == Names({"ClassicMerging", "ClassicScaling"}));

    // An AI teammate's name goes into the game's address: a character that would change the address is refused.
    const struct
    {
        const char* What;
        FString Name;
    } Refused[] = {{"a question mark", "Mer?ger"},
                   {"an equals sign", "Mer=ger"},
                   {"a hash", "Mer#ger"},
                   {"a slash", "Mer/ger"},
                   {"a blank", "Mer ger"},
                   {"a tab", "Mer\tger"},
                   {"a control character", FString("Mer") + FString::Chr('\x01') + "ger"}};
    for (const auto& Row : Refused)
    {
        // Everything else in the code is valid, so the name alone can cause the refusal.
        const FRead Bad = Read("VALLEY-E-MEDIUM-12345+" + Row.Name + "!EnemySkillTree");
        Test.TestFalse(FString::Printf("an AI teammate's name with %s is refused", Row.What), Bad.bRead);
        // The whole sentence is compared, so a change to its wording must be made here as well.
        Test.TestEqual(FString::Printf("and the refusal says why (%s)", Row.What), Bad.Error,
                       FString("That run code names an AI teammate with a character a name can't have."));
    }
}

void CheckEnemySkillPoints(FAutomationTestBase& Test)
{
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(Test, "No rules: ");
    if (!Rules)
    {
        return;
    }
    // The strong pointer keeps the garbage collector from taking the profile while it is used
    // here, as nothing else refers to it.
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>(GetTransientPackage()));
    Test.TestEqual("none to begin with", Profile->GetEnemySkillPointsEarned(*Rules), 0);
    // The score is enough for three points at the plain rate: with 500 to a point it would be
    // 1500. A rate of 0 or less counts as 1, so the score stays above zero, and the 64-bit cast
    // keeps a large rate from overflowing.
    Profile->EnemySkillScore = 3 * static_cast<int64>(std::max(Rules->ScorePerSkillPoint, 1));
    const int32 Earned = Profile->GetEnemySkillPointsEarned(*Rules);
    Test.TestEqual("as many as the same score gives the player", Earned,
                   Rules->GetFlatSkillPointsForScore(Profile->EnemySkillScore));
    // Two zeros would pass the comparison above, so this makes sure that the score earned
    // something.
    Test.TestTrue("some", Earned > 0);
}
} // namespace BwMutatorsTestsPrivate

bool FBwMutatorsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwMutatorsTestsPrivate;
    TArray<FName> All;
    for (const FBwMutatorInfo& Entry : BwMutatorList())
    {
        All.push_back(Entry.Id);
    }
    // A second array is made, so All keeps the catalogue's order that the checks compare with.
    const TArray<FName> AllReversed(All.rbegin(), All.rend());
    CheckCatalogue(*this);
    CheckListsAndWords(*this, All, AllReversed);
    CheckNamedMutators(*this, All);
    CheckClashes(*this);
    CheckBoards(*this, All, AllReversed);
    CheckRunCodes(*this, All, AllReversed);
    // The rules load last: without them only the enemy skill points go unchecked.
    CheckEnemySkillPoints(*this);
    return !HasAnyErrors();
}
