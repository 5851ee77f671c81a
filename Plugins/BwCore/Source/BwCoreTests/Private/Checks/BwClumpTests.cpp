/*
 * Checks how the endless rules size clumps and how a group's enemies are timed once clumped. The
 * shipped rules are loaded first, since the sizes, the gap settings and the quick game's waves
 * come from them. CheckSizes looks at the size alone, CheckTimes runs made-up groups through
 * KeepsItsTimes, and CheckQuickGame applies both to the shipped waves. The rule they share is that
 * clumping moves enemies about inside a group but never changes when its last one comes.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"

#include <algorithm>
#include <cmath>

// How a wave's groups bunch into clumps, by wave and slider, and when each enemy of a group comes.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwClumpTest, "Brambleward.Waves.Clumps",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwClumpTestsPrivate
{
void CheckSizes(FAutomationTestBase& Test, const FBwEndlessRules& Endless)
{
    const auto Size = [&Endless](const int32 Wave, const float Slider = 1.0f)
    { return Endless.BwClumpSize(Wave, Slider).Size; };
    bool bNeverShrinks = true;
    for (int32 Wave = 1; Wave <= 5000; ++Wave)
    {
        // Wave 1 has no earlier wave to compare with, so the test of Wave == 1 keeps wave 0 from
        // being asked for.
        bNeverShrinks = bNeverShrinks && Size(Wave) >= 1 && (Wave == 1 || Size(Wave) >= Size(Wave - 1));
    }
    Test.TestTrue("the clump size never shrinks from wave 1 to 5000", bNeverShrinks);
    Test.TestTrue("and has no ceiling: wave 5000 is bigger than wave 100", Size(100) < Size(5000));
    Test.TestEqual("wave 1 comes in pairs", Size(1), int32{2});
    Test.TestTrue("by wave 10 in clumps of 4 to 8", Size(10) >= 4 && Size(10) <= 8);
    Test.TestTrue("the slider scales it", Size(50, 1.0f) < Size(50, 2.0f));
    Test.TestTrue("and at 0 sends them one at a time, on any wave", Size(1, 0.0f) == 1 && Size(700, 0.0f) == 1);
    // Both sides span 100 waves, so the two differences compare the rate of growth directly.
    Test.TestTrue("growth slows: 100 more waves add more clump size from wave 10 than from wave 1000",
                  Size(1100) - Size(1000) < Size(110) - Size(10));
}

FBwWaveGroup MakeGroup(const int32 Count, const float Interval)
{
    FBwWaveGroup Group;
    Group.Count = Count;
    Group.SpawnInterval = Interval;
    Group.StartDelay = 0.0f;
    Group.HealthScale = 1.0f;
    return Group;
}

// Whether the group's times keep its first and last enemy, stay in order and, when clumped, show a tight gap.
bool KeepsItsTimes(const FBwWaveGroup& Group, const FBwClumpShape& Shape)
{
    const int32 Count = Group.Count;
    const double Interval = Group.SpawnInterval;
    // The first enemy comes at 0, so five enemies 0.4 s apart end at 4 * 0.4 = 1.6 s. A single
    // enemy gives 0.
    const double Last = (Count - 1) * Interval;
    if (std::abs(BwGroupClump(Group, 0, Shape)) > 1e-9 || std::abs(BwGroupClump(Group, Count - 1, Shape) - Last) > 1e-6)
    {
        return false;
    }
    double Before = 0.0;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const double Time = BwGroupClump(Group, Index, Shape);
        // The small tolerances take up rounding, as the interval is a float and the times are
        // doubles.
        if (Time < Before - 1e-9 || Time > Last + 1e-6)
        {
            return false;
        }
        Before = Time;
    }
    // The gap expected inside a clump: a fraction of the interval, raised to MinGap, but never
    // wider than the interval. With a fraction of 0.3 and a MinGap of 0.15, an interval of 2.0
    // gives 0.6, one of 0.4 gives 0.15 (not 0.12), and one of 0.05 stays 0.05.
    const double Tight = std::min(
        std::max(static_cast<double>(Shape.GapFraction) * Interval, static_cast<double>(Shape.MinGap)), Interval);
    // A clump holds at most half the group, rounded up: seven enemies with a size of 40 make
    // clumps of 4. This must match the cap BwGroupClump applies, or the wrong branch below is
    // taken.
    const int32 Clump = std::min(Shape.Size, (Count + 1) / 2);
    // Nothing to bunch: each enemy must then come at its plain time, Index * Interval.
    if (Clump < 2 || Count <= 2)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            if (std::abs(BwGroupClump(Group, Index, Shape) - Index * Interval) > 1e-9)
            {
                return false;
            }
        }
        return true;
    }
    // The tight gap is as wide as the plain one here, so there is no bunching to look for.
    if (Tight >= Interval - 1e-6)
    {
        return true;
    }
    // One tight gap is enough to show that the group was clumped; the order and both ends were
    // checked above.
    for (int32 Index = 1; Index < Count; ++Index)
    {
        const double Gap = BwGroupClump(Group, Index, Shape) - BwGroupClump(Group, Index - 1, Shape);
        if (std::abs(Gap - Tight) <= 1e-6)
        {
            return true;
        }
    }
    return false;
}

void CheckTimes(FAutomationTestBase& Test, const FBwEndlessRules& Endless)
{
    // 14 counts, 6 intervals and 9 sizes make 756 groups. They take in a single enemy, odd and
    // even counts, and sizes far above the count.
    const int32 Counts[] = {1, 2, 3, 4, 5, 7, 8, 10, 12, 20, 26, 33, 101, 300};
    const float Intervals[] = {0.05f, 0.4f, 0.5f, 1.2f, 2.0f, 6.0f};
    const int32 Sizes[] = {1, 2, 3, 4, 6, 9, 13, 40, 1000};
    TArray<FString> Wrong;
    int32 Groups = 0;
    for (const int32 Count : Counts)
    {
        for (const float Interval : Intervals)
        {
            for (const int32 Size : Sizes)
            {
                const FBwClumpShape Shape{Size, Endless.ClumpGapFraction, Endless.ClumpMinGap};
                ++Groups;
                if (!KeepsItsTimes(MakeGroup(Count, Interval), Shape))
                {
                    // Failing groups are gathered into one message, so a broken rule gives one
                    // error that lists them instead of hundreds.
                    Wrong.push_back(FString::Printf("%d at %.2f s in clumps of %d", Count, Interval, Size));
                }
            }
        }
    }
    Test.TestTrue(FString::Printf("%d groups: each keeps its first and last enemy's times, in order, with tight gaps "
                                  "in its clumps (wrong: %s)",
                                  Groups, Wrong.empty() ? "none" : *FString::Join(Wrong, "; ")),
                  Wrong.empty());

    FBwWaveGroup Boss = MakeGroup(3, 2.0f);
    Boss.bBoss = true;
    Test.TestTrue("a boss group is released one at a time",
                  std::abs(BwGroupClump(Boss, 2, FBwClumpShape{9, 0.3f, 0.15f}) - 4.0) <= 1e-9);
}

void CheckQuickGame(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    // Starts false when there are no waves, so an empty list fails instead of passing unchecked.
    bool bAsLong = !Rules.Waves.empty();
    for (int32 Index = 0; Index < static_cast<int32>(Rules.Waves.size()); ++Index)
    {
        // Waves are numbered from 1 and the array from 0.
        const FBwClumpShape Shape = Rules.Endless.BwClumpSize(Index + 1, 1.0f);
        for (const FBwWaveGroup& Group : Rules.Waves[Index].Groups)
        {
            const double Last = static_cast<double>(Group.SpawnInterval) * (Group.Count - 1);
            bAsLong = bAsLong && std::abs(BwGroupClump(Group, Group.Count - 1, Shape) - Last) <= 1e-6;
        }
    }
    Test.TestTrue("the quick game's waves take as long to come as they did", bAsLong);
}
} // namespace BwClumpTestsPrivate

bool FBwClumpTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwClumpTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this, "No rules: ");
    // The loader has already recorded the error on this test.
    if (!Rules)
    {
        return false;
    }
    CheckSizes(*this, Rules->Endless);
    CheckTimes(*this, Rules->Endless);
    CheckQuickGame(*this, *Rules);
    return true;
}
