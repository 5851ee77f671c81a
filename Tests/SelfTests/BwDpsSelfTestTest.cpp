#include "SelfTests/BwDpsSelfTest.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

namespace BwDpsSelfTestTest
{
// The windows worked by hand: a Ramp tower firing every 1.5 s with a bonus of 2 at 0.25 a shot warms up for
// (8 + 2) x 1.5 s and counts 0.5 s cycles to 30 s; a Crit tower firing every 0.8 s and critting every 4th counts
// 3.2 x 10 s; a tower firing every 0.4 s counts exactly 30 s.
TEST(BwDpsSelfTestTest, TheWindowCoversWholeCyclesAndARampWarmsUpFull)
{
    struct FCase
    {
        const char* Name;
        EBwTrait Trait;
        float FireInterval;
        float RampPerShot;
        double WarmUp;
        double Window;
    };
    const FCase Cases[] = {
        {"a ramp", EBwTrait::Ramp, 1.5f, 0.25f, 15.0, 30.0},
        {"a ramp that never builds", EBwTrait::Ramp, 1.5f, 0.0f, 10.0, 30.0},
        {"a crit every 4th", EBwTrait::Crit, 0.8f, 0.25f, 10.0, 32.0},
        {"a quick crit tower", EBwTrait::Crit, 0.4f, 0.25f, 10.0, 30.0},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerSpec Spec;
        Spec.Traits.emplace_back().Trait = Case.Trait;
        FBwTowerStats Stats;
        Stats.FireInterval = Case.FireInterval;
        Stats.RampMaxBonus = 2.0f;
        Stats.RampPerShot = Case.RampPerShot;
        Stats.CritInterval = 4;
        const BwDpsSelfTest::FBwDpsWindow Window = BwDpsSelfTest::GetDpsWindow(Spec, Stats);
        EXPECT_NEAR(Window.WarmUp, Case.WarmUp, 1e-6) << Case.Name;
        EXPECT_NEAR(Window.Window, Case.Window, 1e-5) << Case.Name;
    }
}
} // namespace BwDpsSelfTestTest
