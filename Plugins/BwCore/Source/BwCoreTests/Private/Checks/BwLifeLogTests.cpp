/*
 * Feeds life changes into logs and checks two things: which changes become lines of their own, and
 * that nothing is lost from the totals when old lines are folded into summaries. Two short logs
 * try joining and signs, and a long one runs past the limit on full lines. Its lines and summaries
 * are then added up again and compared with the log's own running totals.
 */
#include "AutomationTest.h"
#include "Players/BwLifeLog.h"

#include <cstdlib>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwLifeLogTest, "Brambleward.Lives.History",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwLifeLogTest::RunTest(const FString& /*Parameters*/)
{
    TestTrue("empty to begin with", FBwLifeLog().Entries.empty());

    FBwLifeLog One;
    One.Add(3, -3, "Brute");
    One.Add(3, -3, "Brute");
    One.Add(3, 1, "Glutton");
    One.Add(4, -1, "Runner");
    // A change of 0 must leave no line: of the five calls the first two join and this one
    // vanishes, which leaves three.
    One.Add(4, 0, "Nothing");
    TestEqual("three lines", static_cast<int32>(One.Entries.size()), 3);
    if (One.Entries.size() >= 2)
    {
        TestEqual("the Brutes joined", One.Entries[0].Delta, -6);
        TestEqual("...and counted twice", One.Entries[0].Times, 2);
        TestEqual("the gain's source", One.Entries[1].Source, FString("Glutton"));
    }
    TestEqual("lost", One.Lost, int64{7});
    TestEqual("gained", One.Gained, int64{1});

    FBwLifeLog Two;
    Two.Add(5, -1, "Glutton");
    Two.Add(5, 1, "Glutton");
    TestEqual("a loss and a gain are two lines", static_cast<int32>(Two.Entries.size()), 2);

    FBwLifeLog Three;
    // Each wave has a new source, so no losses join. They come to 5000 * 2 = 10000, and the gains
    // to one for each multiple of 7, 5000 / 7 = 714.
    for (int32 Wave = 1; Wave <= 5000; ++Wave)
    {
        Three.Add(Wave, -2, FString::Printf("Enemy %d", Wave));
        Three.Add(Wave, Wave % 7 == 0 ? 1 : 0, "Glutton");
    }
    TestTrue("lines kept in full are capped", Three.Entries.size() < 301);
    TestTrue("older totals are capped", Three.Summaries.size() < 401);
    TestEqual("total lost kept", Three.Lost, int64{10000});
    TestEqual("total gained kept", Three.Gained, int64{714});
    int64 LostSum = 0;
    int64 GainedSum = 0;
    for (const FBwLifeEntry& Entry : Three.Entries)
    {
        (Entry.Delta < 0 ? LostSum : GainedSum) += std::abs(static_cast<int64>(Entry.Delta));
    }
    bool bInOrder = true;
    for (size_t Index = 0; Index < Three.Summaries.size(); ++Index)
    {
        const FBwLifeSummary& Summary = Three.Summaries[Index];
        LostSum += Summary.Lost;
        GainedSum += Summary.Gained;
        // Gaps between summaries are fine, but a shared wave is not.
        bInOrder = bInOrder && Summary.LastWave >= Summary.FirstWave &&
                   (Index == 0 || Summary.FirstWave > Three.Summaries[Index - 1].LastWave);
    }
    TestEqual("lines and totals add up to the lives lost", LostSum, int64{10000});
    TestEqual("lines and totals add up to the lives gained", GainedSum, int64{714});
    TestTrue("the totals run in order of waves, none overlapping", bInOrder);
    return true;
}
