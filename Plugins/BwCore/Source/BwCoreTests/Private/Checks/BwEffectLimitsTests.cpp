/*
 * Guards the limits on how large and how many effects may be drawn, using the sizing functions and
 * the numbers in UBwGameRules. Each group takes one limit: the soft cap, the share by status
 * stacks, plume scale from a unit's height, one-off effects, burst sizes and the split of pips
 * between burning and poison. Exact cases pin known points, and sweeps over many inputs check what
 * must hold between them. A sweep gathers its result in a bool and reports once at the end.
 */
#include "AutomationTest.h"
#include "Hud/BwNumberTexts.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwStatusFxSizing.h"
#include "Text/String.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwPlumeReach.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwEffectLimitsTest, "Brambleward.Effects.SizeLimits",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwEffectLimitsTestsPrivate
{
constexpr float Tolerance = 0.0001f;
constexpr int32 PipRoom = 24;

FString Pips(const int32 Burning, const int32 Poison)
{
    const auto [First, Second] = BwSplitBudget(Burning, Poison, PipRoom);
    return FString::Printf("%d,%d", First, Second);
}

void CheckSoftKneeCap(FAutomationTestBase& Test)
{
    Test.TestEqual("nothing under the knee changes", BwSoftKneeCap(3.0f, 4.0f, 5.5f), 3.0f, Tolerance);
    Test.TestEqual("the knee itself is what was asked", BwSoftKneeCap(4.0f, 4.0f, 5.5f), 4.0f, Tolerance);
    // Just past the knee an ask of 4.01 may lose at most 0.0001, so the curve has to start at
    // nearly slope 1 before it bends.
    Test.TestTrue("no corner at the knee: it leaves at the line's slope",
                  std::abs(BwSoftKneeCap(4.01f, 4.0f, 5.5f) - 4.01f) <= Tolerance);
    bool bRising = true;
    bool bUnderCap = true;
    float Previous = 4.0f;
    // Halves are exact in a float, so the sweep from 4 to 1000 doesn't drift and ends on 1000
    // itself.
    for (float Ask = 4.0f; Ask <= 1000.0f; Ask += 0.5f)
    {
        const float Drawn = BwSoftKneeCap(Ask, 4.0f, 5.5f);
        bRising = bRising && Drawn >= Previous && Drawn <= Ask + Tolerance;
        bUnderCap = bUnderCap && Drawn <= 5.5f;
        Previous = Drawn;
    }
    Test.TestTrue("it never falls and never draws more than was asked", bRising);
    Test.TestTrue("it never passes the cap", bUnderCap);
    Test.TestTrue("a huge ask is all but the cap", BwSoftKneeCap(1000000000.0f, 4.0f, 5.5f) > 5.49f);
    // The sweep also accepts a flat stretch, so this asks for a strict rise.
    Test.TestTrue("a bigger ask still draws bigger (diminishing, not flat)",
                  BwSoftKneeCap(9.0f, 4.0f, 5.5f) > BwSoftKneeCap(7.0f, 4.0f, 5.5f));
    // With the cap equal to the knee there is no room for the curve, and the ask of 20 comes back
    // as 4.
    Test.TestEqual("a cap at or under the knee is the knee", BwSoftKneeCap(20.0f, 4.0f, 4.0f), 4.0f, Tolerance);
}

void CheckStatusShare(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    const auto Share = [&Rules](const int32 Stacks) { return Rules.GetStatusFxShare(Stacks); };
    Test.TestEqual("one stack: the start share", Share(1), Rules.StatusFxStartShare, Tolerance);
    Test.TestEqual("no stacks count as one", Share(0), Share(1), Tolerance);
    Test.TestEqual("a negative count is one", Share(-5), Share(1), Tolerance);
    Test.TestTrue("it starts under the unit", Share(1) < 1.0f);
    Test.TestTrue("the max is just bigger than the unit",
                  Rules.StatusFxMaxShare > 1.0f && Rules.StatusFxMaxShare <= 1.2f);
    TArray<int32> Counts;
    for (int32 Stacks = 0; Stacks <= 200; ++Stacks)
    {
        Counts.push_back(Stacks);
    }
    // Up to 200 each count is tried, then steps of 997 up to 99900. 200 is in the list twice,
    // which the sweep allows since it accepts equal shares.
    for (int32 Stacks = 200; Stacks <= 100000; Stacks += 997)
    {
        Counts.push_back(Stacks);
    }
    bool bRising = true;
    bool bUnderMax = true;
    float Previous = Share(0);
    for (const int32 Stacks : Counts)
    {
        bRising = bRising && Share(Stacks) >= Previous;
        bUnderMax = bUnderMax && Share(Stacks) <= Rules.StatusFxMaxShare;
        Previous = Share(Stacks);
    }
    Test.TestTrue("more stacks never draw smaller", bRising);
    Test.TestTrue("no stack count draws more than the max share", bUnderMax);
    Test.TestTrue("a few more stacks still grow it (cute)", Share(4) > Share(1));
    Test.TestTrue("a heavy stack count is all but the max", Share(100000) > Rules.StatusFxMaxShare - 0.001f);
    Test.TestTrue("20 stacks are already near the unit's top", Share(20) > 0.9f * Rules.StatusFxMaxShare);
}

void CheckPlumes(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    Test.TestEqual("a unit twice as tall gets twice the plume", BwPlumeScale(200.0f, 0.5f, 100.0f),
                   2.0f * BwPlumeScale(100.0f, 0.5f, 100.0f), Tolerance);
    // Scale is height times share over the template's reach: 150 * 1 / 100 = 1.5.
    Test.TestEqual("a plume at the unit's full height is the height over the template's",
                   BwPlumeScale(150.0f, 1.0f, 100.0f), 1.5f, Tolerance);
    Test.TestTrue("a unit with no height still draws something", BwPlumeScale(0.0f, 1.0f, 100.0f) > 0.0f);
    // 1.5 / 3 = 0.5: a template that reaches further is scaled down, so the unit gets a plume of
    // the same height.
    Test.TestEqual("a template reaching 3x the assumption draws a third the scale", BwPlumeScale(150.0f, 1.0f, 300.0f),
                   BwPlumeScale(150.0f, 1.0f, 100.0f) * 0.33333334f, Tolerance);
    // A reach of 10 is raised to 100; taken as it is, the scale would be 15.
    Test.TestEqual("a template seen to reach less than assumed is still drawn at the assumption",
                   BwPlumeScale(150.0f, 1.0f, 10.0f), BwPlumeScale(150.0f, 1.0f, 100.0f), Tolerance);
    // The larger side counts: 400 / 0.5 = 800. Results are held between 100 and 1500, as the next
    // two checks show.
    Test.TestEqual("reach is the more of how high and how wide, over the scale it was seen at",
                   BwPlumeReach(240.0f, 400.0f, 0.5f), 800.0f, Tolerance);
    Test.TestEqual("a plume seen smaller than the assumption is taken as the assumption",
                   BwPlumeReach(5.0f, 5.0f, 1.0f), 100.0f, Tolerance);
    Test.TestEqual("huge fixed bounds cannot shrink a plume past the most", BwPlumeReach(1000000.0f, 1000000.0f, 1.0f),
                   1500.0f, Tolerance);
    // 100 / 0 would be infinite, and so over the 1500.
    Test.TestTrue("a zero scale is no reach to divide by", !(BwPlumeReach(100.0f, 100.0f, 0.0f) > 1500.0f));
    const float Five = Rules.GetStatusFxShare(5);
    Test.TestTrue("a thin small unit's plume is smaller than a big one's at the same stacks",
                  BwPlumeScale(80.0f, Five, 100.0f) < BwPlumeScale(400.0f, Five, 100.0f));
}

void CheckOneOffSizes(FAutomationTestBase& Test)
{
    Test.TestEqual("an event effect is drawn as asked", BwSoftEffectSize(2.0f), 2.0f, Tolerance);
    // The nova sizes here are a 250th of the centimetres: 1000 gives 4, 3000 gives 12 and 20000
    // gives 80. The first stays as asked; the last has to end at 7 or less and still be larger
    // than the second.
    Test.TestEqual("a nova of 1000 cm is drawn as asked", BwSoftEffectSize(4.0f), 4.0f, Tolerance);
    Test.TestEqual("a boss's entrance at size 3 is drawn as asked", BwSoftEffectSize(4.5f), 4.5f, Tolerance);
    Test.TestTrue("a nova of 20000 cm is not past the one-off cap", !(BwSoftEffectSize(80.0f) > 7.0f));
    Test.TestTrue("and bigger than a nova of 3000 cm", BwSoftEffectSize(80.0f) > BwSoftEffectSize(12.0f));
}

void CheckBursts(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    // These bounds leave a range, so the rules can be tuned inside it; zero fails, as it would
    // draw nothing.
    Test.TestTrue("a fire's burst is under the old 1.5 and still drawn",
                  Rules.FireFxScale > 0.0f && Rules.FireFxScale < 1.5f);
    Test.TestTrue("an impact's burst is under the old 1.5 and still drawn",
                  Rules.ImpactFxScale > 0.0f && Rules.ImpactFxScale < 1.5f);
    Test.TestTrue("a death's burst is under the old 0.5 a unit and still drawn",
                  Rules.DeathFxPerSize > 0.0f && Rules.DeathFxPerSize < 0.5f);
    Test.TestTrue("a clash is under what it was and still drawn",
                  Rules.ClashFxShare > 0.0f && Rules.ClashFxShare < 1.0f);
    Test.TestTrue("a hit is no bigger than the fire that made it", !(Rules.ImpactFxScale > Rules.FireFxScale));
}

void CheckPips(FAutomationTestBase& Test)
{
    // When the two fit in 24 together they are left alone, as 14 + 10 does. 23 + 24 = 47 doesn't,
    // and each gets 12; with 1000 and 1 the small kind keeps its one and the other takes the 23
    // left.
    const struct
    {
        const char* Message;
        int32 Burning;
        int32 Poison;
        const char* Expected;
    } Rows[] = {
        {"none, none", 0, 0, "0,0"},
        {"a few of each are all drawn", 3, 2, "3,2"},
        {"exactly the most are all drawn", 14, 10, "14,10"},
        {"the report's 23 and 24 share the room", 23, 24, "12,12"},
        {"a lot of one, a few of the other: the few still show", 1000, 1, "23,1"},
        {"only burning fills it", 500, 0, "24,0"},
        {"only poison fills it", 0, 500, "0,24"},
        {"a negative count is none", -5, 4, "0,4"},
    };
    for (const auto& Row : Rows)
    {
        Test.TestEqual(Row.Message, Pips(Row.Burning, Row.Poison), FString(Row.Expected));
    }
    const auto Counts = [](const int32 Step)
    {
        TArray<int32> List;
        for (int32 Count = 0; Count <= 60; ++Count)
        {
            List.push_back(Count);
        }
        // Starts one step past 60 so that count isn't added twice. The steps of 211 and 197 give
        // 74 and 75 counts, about 5500 pairs instead of some nine million.
        for (int32 Count = 60 + Step; Count <= 3000; Count += Step)
        {
            List.push_back(Count);
        }
        return List;
    };
    bool bWithinRoom = true;
    bool bEachKindShows = true;
    for (const int32 Burning : Counts(211))
    {
        for (const int32 Poison : Counts(197))
        {
            const auto [First, Second] = BwSplitBudget(Burning, Poison, PipRoom);
            bWithinRoom = bWithinRoom && First + Second <= PipRoom && First <= Burning && Second <= Poison;
            // Reads as: if there is a stack of the kind, at least one pip is drawn for it.
            bEachKindShows = bEachKindShows && (Burning < 1 || First >= 1) && (Poison < 1 || Second >= 1);
        }
    }
    Test.TestTrue("never more pips than the most, nor than there are stacks", bWithinRoom);
    Test.TestTrue("a kind it has always shows one", bEachKindShows);
}
} // namespace BwEffectLimitsTestsPrivate

bool FBwEffectLimitsTest::RunTest(const FString& Parameters)
{
    using namespace BwEffectLimitsTestsPrivate;
    static_cast<void>(Parameters);
    // The class defaults, not the rules asset: these are the numbers the game is built with.
    const UBwGameRules& Rules = *GetDefault<UBwGameRules>();
    CheckSoftKneeCap(*this);
    CheckStatusShare(*this, Rules);
    CheckPlumes(*this, Rules);
    CheckOneOffSizes(*this);
    CheckBursts(*this, Rules);
    CheckPips(*this);
    return !HasAnyErrors();
}
