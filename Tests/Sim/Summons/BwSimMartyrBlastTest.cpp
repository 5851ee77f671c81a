/*
 * Sets off a martyr blast directly, without a summon or a step, and checks whom it reaches and how
 * much it deals. The foe stands at its centre, with one enemy 10 inside the radius and one 10
 * beyond it, so damage should show on the near one alone.
 */
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"

#include "BwSimModifierFixture.h"

#include <gtest/gtest.h>

using namespace BwSimModifierFixturePrivate;
using BwSimMartyrBlastTest = BwSimModifierFixture;

TEST_F(BwSimMartyrBlastTest, AMartyrBlastSparesTheFoeAndBringsAtMostAFewSummonsWorth)
{
    const int32 TowerId = AddTower(EBwTrait::Summon, EBwAttackModifier::Martyrs);
    FBwSimTower& Record = Tower(TowerId);
    const float SummonHealth = Record.GetStats(Board.Rules.Get()).SummonHealth;
    const float Held =
        Record.Training.GetAttackModifierStrength(Record.Spec, EBwAttackModifier::Martyrs, Board.Rules.Get());
    // At a strength of 0 each case would expect 0 and pass without a blast.
    ASSERT_GT(Held, 0.0f);
    const float Radius = Modifiers().MartyrRadius;
    const FVector FoeAt(1000.0, 0.0, 0.0);
    const int32 Foe = Spawn(FoeAt.X);
    const int32 Near = Spawn(FoeAt.X + Radius - 10.0);
    const int32 Far = Spawn(FoeAt.X + Radius + 10.0);
    struct FCase
    {
        float Health;
        float Damage;
    };
    // The second case offers the health of 100 summons but expects that of MartyrMaxSummons.
    const FCase Cases[] = {
        {10.0f, 10.0f * Modifiers().MartyrHealthShare * Held},
        {SummonHealth * 100.0f, SummonHealth * Modifiers().MartyrMaxSummons * Modifiers().MartyrHealthShare * Held},
        {0.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        // Near keeps its damage from case to case, so each blast is measured as a difference.
        const float Before = Taken(Near);
        MartyrBlast(Board.State, Record, Foe, FoeAt, Case.Health);
        EXPECT_NEAR(Taken(Near) - Before, Case.Damage, 1e-3f) << Case.Health;
    }
    EXPECT_EQ(Taken(Foe), 0.0f);
    EXPECT_EQ(Taken(Far), 0.0f);
    EXPECT_EQ(BwDamageReports(Board, Near)[0].second, 5);

    // Without rules there is no blast.
    const float Before = Taken(Near);
    Board.State.Rules = nullptr;
    MartyrBlast(Board.State, Record, Foe, FoeAt, 10.0f);
    EXPECT_EQ(Taken(Near), Before);
}
