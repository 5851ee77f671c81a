/*
 * Checks how best scores are picked out of a table of records and how the list of rivals is kept.
 * Records for the first two maps are turned into rows of bests, and games are then recorded one
 * after another into a single array. Each later check rests on the games before it, so the order
 * of the calls matters.
 */
#include "AutomationTest.h"
#include "Profile/BwRivals.h"
#include "Rules/BwMapList.h"
#include "Time/DateTime.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwRivalsTest, "Brambleward.Scores.Rivals",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwRivalsTestsPrivate
{
// A tick is 100 nanoseconds, so a day is 86,400 seconds times 10,000,000 ticks.
constexpr double TicksPerDay = 864000000000.0;

// The level's short name: the text after the last "/".
FString ShortLevel(const FBwMapInfo& Map)
{
    FString Left;
    FString Right;
    // Split fails without a slash, and then the whole name is used. Searching from the end turns
    // "/Game/Maps/Meadow" into "Meadow".
    return Map.Level.Split("/", &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd) ? Right : Map.Level;
}

FDateTime DaysAfter(const FDateTime& Start, const double Days)
{
    return FDateTime(Start.GetTicks() + static_cast<int64>(std::floor(Days * TicksPerDay + 0.5)));
}

// The default of -1 accepts any number of games; 0 or more asks for exactly that many.
bool HasRival(const TArray<FBwRival>& Rivals, const FString& Name, const int32 Games = -1)
{
    return std::any_of(Rivals.begin(), Rivals.end(),
                       [&](const FBwRival& Rival)
                       { return Rival.Name == Name && (Games < 0 || Rival.Games == Games); });
}

bool SameBests(const TArray<FBwMapBest>& A, const TArray<FBwMapBest>& B)
{
    // Given both ends, std::equal returns false for lists of different lengths and does not read
    // past the shorter one.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const FBwMapBest& X, const FBwMapBest& Y) { return X.Map == Y.Map && X.Score == Y.Score; });
}
} // namespace BwRivalsTestsPrivate

bool FBwRivalsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwRivalsTestsPrivate;
    const auto Maps = BwMapList();
    if (Maps.size() < 2)
    {
        AddError("The test needs two maps.");
        return false;
    }
    const FString A = ShortLevel(Maps[0]);
    const FString B = ShortLevel(Maps[1]);
    // For the first map 8000 must win, with the higher 99999 (with AI) and 70000 (not Endless)
    // left out. For the second, 3000 must stand against 40000 from an entered seed.
    const TMap<FString, int64> Records{
        {A + " (Endless)", 5000},
        {A + " (Endless) [Hard]", 8000},
        {A + " (Endless) (with AI)", 99999},
        {A, 70000},
        {B + " (Endless) [Custom] (Pure)", 3000},
        {B + " (Endless) (entered seed)", 40000},
    };
    const TArray<FBwMapBest> Bests = BwMakeRivalRows(Records);
    TestEqual("two maps", static_cast<int32>(Bests.size()), 2);
    TestEqual("the first map's best, its Hard game counted", BwRivalRowBest(Bests, Maps[0].Key), int64{8000});
    TestEqual("the second's, a pure Custom game counted", BwRivalRowBest(Bests, Maps[1].Key), int64{3000});
    TestTrue("best first", Bests.size() == 2 && Bests[0].Score >= Bests[1].Score);
    TestEqual("a map with no best", BwRivalRowBest(Bests, FName()), int64{0});

    const FDateTime T(2026, 10, 1, 12, 0, 0);
    TArray<FBwRival> Rivals;
    BwRecordRival(Rivals, "Sam", "match-1", T, Bests);
    // Differs in case and by a trailing space but repeats the match id, so it must find Sam's
    // entry and add no game.
    BwRecordRival(Rivals, "sam ", "match-1", T, {});
    TestEqual("one rival, by name", static_cast<int32>(Rivals.size()), 1);
    TestEqual("a game counts once however often it's recorded", Rivals.empty() ? 0 : Rivals[0].Games, 1);
    TestTrue("their bests kept when a later record has none", Rivals.size() == 1 && SameBests(Rivals[0].Bests, Bests));

    BwRecordRival(Rivals, "Sam", "match-2", DaysAfter(T, 1.0), {});
    BwRecordRival(Rivals, "Alex", "match-3", DaysAfter(T, 2.0), {});
    TestTrue("two games with Sam", HasRival(Rivals, "Sam", 2));
    TestEqual("the most recent first", Rivals.empty() ? FString() : Rivals[0].Name, FString("Alex"));
    BwRecordRival(Rivals, "   ", "match-4", T, Bests);
    TestEqual("no name, no rival", static_cast<int32>(Rivals.size()), 2);

    // Adds 55 players on days 3 to 57, each seen later than Sam on day 1 and Alex on day 2, so Sam
    // is the first to be dropped.
    for (int32 Index = 0; Index <= 54; ++Index)
    {
        BwRecordRival(Rivals, FString::Printf("Player %d", Index), FString::Printf("m%d", Index),
                      DaysAfter(T, Index + 3.0), {});
    }
    TestEqual("at most MaxRivals", static_cast<int32>(Rivals.size()), BwMaxRivals);
    TestFalse("the longest unseen go", HasRival(Rivals, "Sam"));
    return true;
}
