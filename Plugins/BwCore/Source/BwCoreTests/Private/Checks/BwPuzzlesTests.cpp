/*
 * Checks each listed puzzle against the shipped rules, then the star scoring and how a profile
 * keeps its best result. RunTest loads the rules first and stops without them, because CheckPuzzle
 * looks up the offered towers there. CheckPuzzle runs once per puzzle with one shared set of seen
 * ids, and hands the slider text to CheckPieces, which tests the pieces one at a time through
 * ReadBack. The profile steps come last, on a new object, and use the first puzzle's id.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"
#include "UObject/Enum.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPuzzlesTest, "Brambleward.Scores.Puzzles",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwPuzzlesTestsPrivate
{
// Whether the row's traits (its two, and its third and fourth where it has them) are all in the set.
bool MakesSignature(const FBwFusionRow& Row, const std::set<EBwTrait>& Offered)
{
    const auto Has = [&Offered](const EBwTrait Trait) { return Offered.count(Trait) > 0; };
    // The third and fourth traits count only when their flags are set, so a two-trait row passes
    // on A and B whatever its other fields hold.
    return Has(Row.TraitA) && Has(Row.TraitB) && (!Row.bHasTraitC || Has(Row.TraitC)) &&
           (!Row.bHasTraitD || Has(Row.TraitD));
}

// The value a "Key:Value" piece gives its slider when read alone; NaN for a key that is none.
float ReadBack(const FString& Key, const FString& Piece)
{
    // The piece is parsed without its neighbours, so the value found comes from this piece and not
    // from a later one with the same key. The row's member pointer then picks the field that
    // belongs to the key.
    const FBwDifficulty Read = BwParseDifficultyValues(Piece);
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        if (Key == Row.Key)
        {
            return Read.*Row.Field;
        }
    }
    // NaN carries through the caller's subtraction, and NaN <= 0.001f is false, so an unknown key
    // fails there without a test of its own.
    return std::nanf("");
}

// Each slider a puzzle sets plays as written: a value its slider's range would clamp is caught here.
void CheckPieces(FAutomationTestBase& Test, const FBwPuzzle& Puzzle)
{
    TArray<FString> Pieces;
    Puzzle.DifficultyValues.ParseIntoArray(Pieces, ",", true);
    for (const FString& Piece : Pieces)
    {
        FString Key;
        FString Value;
        const bool bPair = Piece.Split(":", &Key, &Value);
        const float Written = static_cast<float>(std::strtod(*Value, nullptr));
        // The tolerance covers float rounding, while a clamp stands out: a slider that stops at 5,
        // say, given 9 reads back 5 and is off by 4. A piece without a colon fails through bPair.
        Test.TestTrue(FString::Printf("%s's %s reads back as written", *Puzzle.Id.ToString(), *Piece),
                      bPair && std::abs(ReadBack(Key, Piece) - Written) <= 0.001f);
    }
}

// Goes on after a failed check, so one run reports all that is wrong with a puzzle. Seen is added
// to here and must be the same set for the whole list, or a repeated id goes unnoticed.
void CheckPuzzle(FAutomationTestBase& Test, const FBwPuzzle& Puzzle, const UBwGameRules& Rules, std::set<FString>& Seen)
{
    const FString Id = Puzzle.Id.ToString();
    const char* const I = *Id;
    // insert reports false when the id is already in the set, which is how the second of two
    // puzzles with one id fails.
    Test.TestFalse(FString::Printf("%s's id is its own", I), !Seen.insert(Id).second);
    // Compares addresses, not contents: a puzzle whose id leads to another entry fails even if the
    // two look alike.
    Test.TestTrue(FString::Printf("%s is found by its id", I), BwFindPuzzle(Puzzle.Id) == &Puzzle);
    Test.TestFalse(FString::Printf("%s has a name and a lesson", I), Puzzle.Name.IsEmpty() || Puzzle.Lesson.IsEmpty());
    Test.TestTrue(FString::Printf("%s's map is a map", I), BwFindMap(Puzzle.Map)->Key == Puzzle.Map);
    Test.TestTrue(FString::Printf("%s has a seed", I), Puzzle.Seed > 0);
    Test.TestTrue(FString::Printf("%s's goal is a short game (%d)", I, Puzzle.Waves),
                  Puzzle.Waves >= 5 && Puzzle.Waves <= 30);
    const FBwDifficulty Values = BwParseDifficultyValues(Puzzle.DifficultyValues);
    const FString Written = BwFormatDifficultyValues(Values);
    // Sliders that all parse to the defaults equal a newly made FBwDifficulty, and the puzzle
    // would then play like an ordinary game.
    Test.TestTrue(FString::Printf("%s's sliders move something", I), !BwDifficultiesMatch(Values, FBwDifficulty()));
    Test.TestTrue(FString::Printf("%s's sliders read back as written", I),
                  BwDifficultiesMatch(BwParseDifficultyValues(Written), Values));
    TArray<FString> Pieces;
    TArray<FString> WrittenPieces;
    // ParseIntoArray returns the number of pieces, so text with three sliders must come back from
    // the formatter with three, neither more nor fewer.
    Test.TestEqual(FString::Printf("%s's every slider counts", I), Written.ParseIntoArray(WrittenPieces, ",", true),
                   Puzzle.DifficultyValues.ParseIntoArray(Pieces, ",", true));
    CheckPieces(Test, Puzzle);
    Test.TestTrue(FString::Printf("%s offers towers", I), Puzzle.Towers.size() >= 2);

    // The main traits of the offered towers, used for the signature check further down. Two towers
    // with the same trait add one entry.
    std::set<EBwTrait> Offered;
    for (const EBwTowerRole Look : Puzzle.Towers)
    {
        const auto Found =
            std::find_if(Rules.Towers.begin(), Rules.Towers.end(),
                         [Look](const UBwTowerDefinition* Tower) { return Tower && Tower->Spec.Look == Look; });
        Test.TestTrue(FString::Printf("%s's %s is in the rules", I,
                                      *StaticEnum<EBwTowerRole>()->GetNameStringByValue(static_cast<int64>(Look))),
                      Found != Rules.Towers.end());
        // A tower missing from the rules has already failed above; this keeps the end iterator
        // from being read.
        if (Found != Rules.Towers.end())
        {
            if (const TOptional<EBwTrait> Primary = (*Found)->Spec.GetPrimaryTrait())
            {
                Offered.insert(*Primary);
            }
        }
    }
    // Counts from the other side, over all towers in the rules: a puzzle that lists three towers
    // but lets four through fails here, which the lookups above can't show.
    const auto Allowed =
        std::count_if(Rules.Towers.begin(), Rules.Towers.end(),
                      [&Puzzle](const UBwTowerDefinition* Tower) { return Tower && Puzzle.AllowsTower(Tower->Spec); });
    Test.TestEqual(FString::Printf("%s offers just its towers", I), static_cast<int32>(Allowed),
                   static_cast<int32>(Puzzle.Towers.size()));
    if (Puzzle.Kind == 1)
    {
        const auto Table = BwFusionTable();
        // One row that can be made wholly from the offered traits is enough.
        Test.TestTrue(FString::Printf("%s's towers make a signature tower", I),
                      std::any_of(Table.begin(), Table.end(),
                                  [&Offered](const FBwFusionRow& Row) { return MakesSignature(Row, Offered); }));
    }
    Test.TestTrue(FString::Printf("%s's goal in words", I),
                  BwDescribePuzzleGoal(Puzzle).Contains(FString::Printf("%d", Puzzle.Waves)));
}

void CheckStars(FAutomationTestBase& Test)
{
    struct FStarsCase
    {
        const char* What;
        bool bWon;
        int32 Left;
        int32 Starting;
        int32 Stars;
    };
    // A loss gives 0 even with all 20 lives left. The half is inclusive: 10 of 20 earns two and 9
    // earns one. With a single life, 1 of 1 counts as every life kept, so it earns three.
    const FStarsCase Cases[] = {
        {"a loss earns none", false, 20, 20, 0},
        {"every life kept: three", true, 20, 20, 3},
        {"half of them: two", true, 10, 20, 2},
        {"fewer: one", true, 9, 20, 1},
        {"a game of one life won with it: three", true, 1, 1, 3},
    };
    for (const FStarsCase& Case : Cases)
    {
        Test.TestEqual(Case.What, BwPuzzleStars(Case.bWon, Case.Left, Case.Starting), Case.Stars);
    }
}

int32 StarsOf(const UBwPlayerProfile& Profile, const FName Id)
{
    // An id without an entry reads as 0, so a puzzle never won needs no entry in the map.
    const auto Found = Profile.PuzzleStars.find(Id);
    return Found == Profile.PuzzleStars.end() ? 0 : Found->second;
}
} // namespace BwPuzzlesTestsPrivate

bool FBwPuzzlesTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPuzzlesTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this, "No rules: ");
    if (!Rules)
    {
        return false;
    }
    const auto Puzzles = BwPuzzleList();
    TestTrue("there are puzzles", Puzzles.size() >= 5);
    std::set<FString> Seen;
    for (const FBwPuzzle& Puzzle : Puzzles)
    {
        CheckPuzzle(*this, Puzzle, *Rules, Seen);
    }
    TestNull("no puzzle by another name", BwFindPuzzle("NoSuchPuzzle"));
    CheckStars(*this);

    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>(GetTransientPackage());
    // The size check above doesn't end the test, so an empty list can get this far, and front()
    // must not be called on it.
    const FName First = Puzzles.empty() ? FName() : Puzzles.front().Id;
    TestEqual("none before it's won", StarsOf(*Profile, First), 0);
    // These calls share one profile and depend on their order: 2 is stored, 1 and 0 are refused as
    // lower, and 3 replaces the 2. The result tells whether the record changed.
    TestTrue("two stars kept", Profile->RecordPuzzleStars(First, 2));
    TestFalse("one is fewer", Profile->RecordPuzzleStars(First, 1));
    TestFalse("a loss changes nothing", Profile->RecordPuzzleStars(First, 0));
    TestTrue("three is more", Profile->RecordPuzzleStars(First, 3));
    TestEqual("three kept", StarsOf(*Profile, First), 3);
    TestFalse("no puzzle, nothing kept", Profile->RecordPuzzleStars(FName(), 3));
    return true;
}
