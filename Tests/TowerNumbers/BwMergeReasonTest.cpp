#include "TowerNumbers/BwMergeReason.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwLevelledTower.h"

#include <gtest/gtest.h>

namespace BwMergeReasonTestPrivate
{
using namespace BwTowerNumbersTest;

FBwMergeReason TraitReason(const EBwTrait Trait)
{
    FBwMergeReason Reason;
    Reason.Kind = EBwMergeReasonKind::Trait;
    Reason.Trait = Trait;
    return Reason;
}

FBwMergeReason StatReason(const char* const Stat)
{
    FBwMergeReason Reason;
    Reason.Kind = EBwMergeReasonKind::Stat;
    Reason.Stat = FName(Stat);
    return Reason;
}

FBwMergeReason KindReason(const EBwMergeReasonKind Kind)
{
    FBwMergeReason Reason;
    Reason.Kind = Kind;
    return Reason;
}

// A Crit and Splash shooter merged into a Crit shooter that reaches farther and hits no harder: it loses its Splash,
// its crowd figure and nothing else (the loss lines of that merge are "- Splash" and "Crowd ...").
TEST(BwMergeReason, CompareTowersHoldsForWhatTheMergeTakesAwayAndNothingElse)
{
    FBwLevelledTower Tower;
    Tower.Spec = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Splash, Secondary}});
    Tower.Stats = Tower.Spec.Stats;
    FBwLevelledTower Result;
    Result.Spec = MakeSpec(EBwTrait::Crit);
    Result.Stats = Result.Spec.Stats;
    Result.Stats.Range = Tower.Stats.Range * 2.0f;
    const struct
    {
        const char* What;
        FBwMergeReason Reason;
        bool bHolds;
    } Cases[] = {
        {"the lost Splash", TraitReason(EBwTrait::Splash), true},
        {"the Crit it keeps", TraitReason(EBwTrait::Crit), false},
        {"a trait it never had", TraitReason(EBwTrait::Slow), false},
        {"its crowd figure, which falls", StatReason("Crowd"), true},
        {"its range, which grows", StatReason("Range"), false},
        {"a stat that isn't a figure", StatReason("FireInterval"), false},
        {"skills are no comparison", KindReason(EBwMergeReasonKind::Skills), false},
        {"nor the owner", KindReason(EBwMergeReasonKind::Owner), false},
        {"nor no reason", KindReason(EBwMergeReasonKind::None), false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Reason.CompareTowers(Tower, Tower.Stats, Result, nullptr), Case.bHolds) << Case.What;
    }
    // A merge that changes nothing loses nothing, so no trait or stat reason holds for it.
    for (const auto& Case : Cases)
    {
        EXPECT_FALSE(Case.Reason.CompareTowers(Tower, Tower.Stats, Tower, nullptr)) << Case.What;
    }
}
} // namespace BwMergeReasonTestPrivate
