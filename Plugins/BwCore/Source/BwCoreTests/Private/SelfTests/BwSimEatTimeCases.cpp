/*
 * Checks how long a Gourmand takes to eat an enemy, the lives it gives back and how its figures
 * and filling are shown. TimedEat plays the eat out in the sim step by step, and its times are
 * held against BwSecondsToEat, so the number on the card and the real fight have to agree. The
 * same is asked of an aura's speed-up in the DPS and the key numbers. EatsFill reads the tower's
 * own counters and then walks the fill level over a long run of meals.
 */
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "Theme/BwMealFillLevel.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerFigures.h"
#include "TowerNumbers/BwTowerNumberRows.h"

#include <limits>

namespace BwSimEatTimeCasesPrivate
{
int32 AddHundredChewer(FBwSimTestBoard& Board, const int32 EatsPerLife = 12)
{
    // Holding for 4 s at 100 damage a second makes a chew worth 400 health. ChewStats repeats the
    // 4 and the 100, so the two must be changed together.
    return Board.AddGourmand(1, 4.0f, 100.0f, EatsPerLife, 500.0f);
}

// At 10 health each takes 0.1 s of chewing at 100 a second, so the handfuls used here are finished
// well within the 5 s the cases play.
void AddSmallOnes(FBwSimTestBoard& Board, const int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Board.AddEnemy(10.0f, 0.0f, 500.0f, 0.0f);
    }
}

// Single steps until the first eat; its time is the steps run before the one that counted it, or -1.
float TimeTheEat(FBwSimTestBoard& Board)
{
    // 600 steps are 10 s at 60 steps a second, more than twice the longest hold of 4 s. An eat
    // counted in the very first step gives 0, so only -1 means that none happened.
    for (int32 Step = 0; Step < 600; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
        if (Board.Events.EatCounts[1] > 0)
        {
            return static_cast<float>(Step) / 60.0f;
        }
    }
    return -1.0f;
}

FBwTowerStats ChewStats()
{
    FBwTowerStats Stats;
    Stats.EatSeconds = 4.0f;
    Stats.EatDamagePerSecond = 100.0f;
    return Stats;
}

// Every call has a new board, so an earlier eat can't shift the time. The Beacon is placed before
// the enemy and speeds up the whole chew.
float TimedEat(const float Health, const bool bWithBeacon)
{
    FBwSimTestBoard Board;
    AddHundredChewer(Board);
    if (bWithBeacon)
    {
        FBwTowerSpec Beacon;
        Beacon.DisplayName = FText::FromString("Test beacon");
        Beacon.Delivery = EBwDelivery::None;
        Beacon.Traits.push_back({EBwTrait::Aura, EBwTraitTier::Primary, {}});
        // A bonus of 0.5 means 1.5 times the speed, and being global the aura doesn't depend on
        // where the two towers stand.
        Beacon.Stats.FireRateBonus = 0.5f;
        Beacon.Stats.bAuraGlobal = true;
        Board.Sim.AddTower(Beacon, FVector(800.0f, 200.0f, 0.0f), 0, FBwTraining(), Beacon.Cost);
    }
    Board.AddEnemy(Health, 0.0f, 500.0f, 0.0f);
    return TimeTheEat(Board);
}

// Returns a pointer into Rows, good only while that array lives unchanged, or null if no label
// matches exactly.
const FBwTowerNumberRow* FindRow(const TArray<FBwTowerNumberRow>& Rows, const char* Label)
{
    const auto Found =
        std::find_if(Rows.begin(), Rows.end(), [Label](const FBwTowerNumberRow& Row) { return Row.Label == Label; });
    return Found == Rows.end() ? nullptr : &*Found;
}
} // namespace BwSimEatTimeCasesPrivate

// At a flat 3 a life nine meals would give three lives. Each life costs more than the last, so
// only two are expected.
void EatsForLives(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatTimeCasesPrivate;
    FBwSimTestBoard Board;
    AddHundredChewer(Board, 3);
    AddSmallOnes(Board, 9);
    Board.Advance(5.0f);
    Tally.Check(Board.Events.EatCounts[1] == 9 && Board.Events.LivesFromEating == 2,
                FString::Printf("nine eaten at 3 a life, dearer each: %d lives back (expected 2), %d eaten",
                                Board.Events.LivesFromEating, Board.Events.EatCounts[1]));
}

void EatsInProportion(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatTimeCasesPrivate;
    const FBwTowerStats Stats = ChewStats();
    // Starts at the largest float so that the first time always counts as faster; after that each
    // smaller enemy must beat the one before.
    float Before = std::numeric_limits<float>::max();
    for (const float Health : {390.0f, 200.0f, 100.0f, 50.0f, 25.0f})
    {
        // Expected times are health over 100: 3.9, 2, 1, 0.5 and 0.25 s. The largest, 390, stays
        // just under the 400 a chew can do, and the tolerance of 0.1 s allows for six steps.
        const float Measured = TimedEat(Health, false);
        const float Expected = BwSecondsToEat(Health, Stats, 1.0f);
        Tally.Check(Measured >= 0.0f && BwNear(Measured, Expected, 0.1) && Measured < Before,
                    FString::Printf("%.0f health under a 400 chew is eaten in %.2f s (expected %.2f), faster than the "
                                    "one before",
                                    Health, Measured, Expected));
        Before = Measured;
    }
    // 401 health needs 4.01 s, just past the hold of 4 s, so the time isn't capped at the hold.
    Tally.Check(BwSecondsToEat(401.0f, Stats, 1.0f) > Stats.EatSeconds && BwSecondsToEat(100.0f, Stats, 1.0f) == 1.0f,
                "a chew too small for an enemy takes longer than the hold; the card's time is health over damage a "
                "second");
    // With no damage there is nothing to divide by, and the answer is the largest float, which
    // callers can compare like any other time.
    FBwTowerStats Toothless;
    Toothless.EatDamagePerSecond = 0.0f;
    Tally.Check(BwSecondsToEat(10.0f, Toothless, 1.0f) == std::numeric_limits<float>::max(),
                "a chew that does no damage never finishes");
}

// Follows one speed-up through the sim, the time formula, the DPS and the key numbers. 150 health
// at 100 a second takes 1.5 s, and at 1.5 times the speed 1 s; the gap of 0.5 s is well above the
// tolerance of 0.1.
void EatsHasted(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatTimeCasesPrivate;
    const float Alone = TimedEat(150.0f, false);
    const float Hasted = TimedEat(150.0f, true);
    Tally.Check(Alone > 0.0f && Hasted > 0.0f && BwNear(Alone, 1.5, 0.1) && BwNear(Hasted, 1.0, 0.1),
                FString::Printf("a Beacon's +50%% makes 150 health take %.2f s to eat, not %.2f (expected 1 and 1.5)",
                                Hasted, Alone));
    FBwTowerStats Stats = ChewStats();
    Tally.Check(BwNear(BwSecondsToEat(150.0f, Stats, 1.5f), 1.0, 0.001) &&
                    BwNear(BwSecondsToEat(150.0f, Stats, 1.0f), 1.5, 0.001),
                "the card's time to finish is shortened by the aura as the sim's is");
    Stats.EatCount = 1;
    FBwTowerSpec Gourmand;
    Gourmand.Look = EBwTowerRole::Gourmand;
    Gourmand.Delivery = EBwDelivery::None;
    Gourmand.Traits.push_back({EBwTrait::Eat, EBwTraitTier::Primary, {}});
    FBwSimTestBoard Board;
    const FBwDpsTarget Options{0.0f, 0.2f, 0.0f, 1.0f};
    const float Plain = BwTowerDps(Gourmand, Stats, Options, 1.0f, Board.Rules.Get()).Single;
    const float Fast = BwTowerDps(Gourmand, Stats, Options, 1.5f, Board.Rules.Get()).Single;
    Tally.Check(BwNear(Plain, 100.0, 0.01) && BwNear(Fast, 150.0, 0.01),
                FString::Printf("a Gourmand's effective DPS counts its auras: %.0f, and %.0f under +50%% (expected 100 "
                                "and 150)",
                                Plain, Fast));
    // These rows use a speed of 2, not the 1.5 above. 100 health then takes 0.5 s instead of 1,
    // and the hold drops from 4 s to 2, so a chew is still worth 400: 2 s at 200 a second.
    const TArray<FBwTowerNumberRow> A = BwTowerNumberRows(Gourmand, Stats, 1.0f, nullptr);
    const TArray<FBwTowerNumberRow> B = BwTowerNumberRows(Gourmand, Stats, 2.0f, nullptr);
    // The rows are found by their exact text, so rewording a label makes the lookup return null
    // and the check fail.
    const FBwTowerNumberRow* const EatsA = FindRow(A, "Eats 100 health in");
    const FBwTowerNumberRow* const EatsB = FindRow(B, "Eats 100 health in");
    const FBwTowerNumberRow* const HoldsB = FindRow(B, "Holds each up to");
    Tally.Check(
        EatsA && EatsB && HoldsB && BwNear(EatsA->Value, 1.0, 0.001) && BwNear(EatsB->Value, 0.5, 0.001) &&
            BwNear(HoldsB->Value, 2.0, 0.001),
        "its key numbers show the time to eat 100 health and the hold at the aura's speed (1 s and 0.5 s; a 4 s "
        "hold is 2 s at double speed)");
}

void EatsFill(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatTimeCasesPrivate;
    FBwSimTestBoard First;
    const int32 T = AddHundredChewer(First);
    AddSmallOnes(First, 5);
    First.Advance(5.0f);
    const FBwSimTower* const Record = First.Sim.FindTower(T);
    Tally.Check(Record && Record->EatsDone == 5,
                FString::Printf("the tower counts what it eats: %d (expected 5)", Record ? Record->EatsDone : -1));
    // A missing tower reads as -1 here and below, a count that can't match, so the check fails
    // without touching a null pointer.
    const int32 Toward = Record ? Record->EatsTowardLife : -1;
    const int32 ForLife = Record ? First.Sim.GetEatsForLife(Record->GetStats(First.Sim.Rules)) : -1;
    Tally.Check(
        Toward == 5 && ForLife == 12,
        FString::Printf("and shows its count toward the next life: %d of %d (expected 5 of 12)", Toward, ForLife));
    FBwSimTestBoard Second;
    // With 2 meals a life, the first two of the three pay for a life and reset the count. The
    // third is 1 toward the next life, which now costs 3.
    const int32 T2 = AddHundredChewer(Second, 2);
    AddSmallOnes(Second, 3);
    Second.Advance(5.0f);
    const FBwSimTower* const Record2 = Second.Sim.FindTower(T2);
    const int32 Toward2 = Record2 ? Record2->EatsTowardLife : -1;
    const int32 ForLife2 = Record2 ? Second.Sim.GetEatsForLife(Record2->GetStats(Second.Sim.Rules)) : -1;
    Tally.Check(Record2 && Record2->EatsDone == 3 && Toward2 == 1 && ForLife2 == 3,
                FString::Printf("the count starts over when it gives a life and the next costs more: %d toward %d "
                                "(expected 1 toward 3)",
                                Toward2, ForLife2));
    Tally.Check(BwMealFillLevel(0) == 0, "nothing eaten, nothing drawn fuller");
    Tally.Check(BwMealFillLevel(5) > 0, "the first few meals already show");
    Tally.Check(BwMealFillLevel(50) == 10, "half full at 50 eaten");
    bool bFills = true;
    int32 Before = 0;
    // Steps of 7 land exactly on 99995, the count checked again below. One drop, or one level
    // above 20, turns bFills false for good.
    for (int32 Meals = 0; Meals <= 99995; Meals += 7)
    {
        const int32 Level = BwMealFillLevel(Meals);
        bFills = bFills && Level >= Before && Level <= 20;
        Before = Level;
    }
    Tally.Check(bFills && BwMealFillLevel(99995) == 20,
                "it only ever fills, up to its last step, however much it eats");
    // The largest int32 shows that the level stays at its cap of 20 and doesn't overflow on the
    // way there.
    Tally.Check(BwMealFillLevel(std::numeric_limits<int32>::max()) == 20, "and a count past anything still draws");
}
