/*
 * Checks a token budget that limits how many cosmetic effects may be played, driving it with
 * explicit speeds and times so that no real clock is involved. Requests pass through thinning by
 * game speed for each source first, and those that survive it draw on a shared store of tokens.
 */
#include "WorldActors/Effects/BwCosmeticBudget.h"

#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwCosmeticBudgetTestPrivate
{
class BwCosmeticBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Budget = World->GetSubsystem<UBwCosmeticBudget>();
        ASSERT_NE(Budget, nullptr);
        // Serves merely as an identity to be thinned by; its class does not matter.
        Source = NewObject<UBwCosmeticBudget>();
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    int32 Allowed(const int32 Asked, const float Speed, const double Time)
    {
        int32 Count = 0;
        for (int32 Each = 0; Each < Asked; ++Each)
        {
            Count += Budget->TryConsume(Source, Speed, Time) ? 1 : 0;
        }
        return Count;
    }

    FTestWorld World;
    UBwCosmeticBudget* Budget = nullptr;
    UObject* Source = nullptr;
};
} // namespace BwCosmeticBudgetTestPrivate

using BwCosmeticBudgetTestPrivate::BwCosmeticBudgetTest;

// From empty, 0.1 s brings back 0.1 x 240 = 24 tokens, so 24 of 30 pass and the total is 40 + 24 =
// 64. After that, 99.9 s would earn far more than 40, but the store is capped.
TEST_F(BwCosmeticBudgetTest, BurstsOfFortyRefillAtTwoHundredFortyASecond)
{
    EXPECT_EQ(Allowed(50, 1.0f, 0.0), 40);
    EXPECT_EQ(Budget->OverBudgetCount, 10);
    EXPECT_EQ(Allowed(30, 1.0f, 0.1), 24);
    EXPECT_EQ(Budget->AllowedCount, 64);
    EXPECT_EQ(Allowed(100, 1.0f, 100.0), 40) << "never more than 40 saved up";
}

TEST_F(BwCosmeticBudgetTest, AtSpeedEachSourceIsThinnedWithoutTakingTokens)
{
    TArray<bool> Answers;
    for (int32 Each = 0; Each < 6; ++Each)
    {
        // At speed 2 every second request is dropped. Three passes leave 40 - 3 = 37 tokens.
        Answers.push_back(Budget->TryConsume(Source, 2.0f, 1.0));
    }
    EXPECT_EQ(Answers, (TArray<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(Budget->ThinnedCount, 3);
    EXPECT_DOUBLE_EQ(Budget->Tokens, 37.0) << "the thinned ones take no token";
    EXPECT_TRUE(Budget->TryConsume(nullptr, 2.0f, 1.0)) << "another source starts with a pass";
}

TEST_F(BwCosmeticBudgetTest, AStandAloneGameAllowsEverythingAndCountsNothing)
{
    // A hundred requests are well over the burst of 40, so all of them passing shows that the
    // budget is bypassed here.
    for (int32 Each = 0; Each < 100; ++Each)
    {
        EXPECT_TRUE(UBwCosmeticBudget::AllowFor(World.Get()));
    }
    EXPECT_TRUE(UBwCosmeticBudget::AllowFor(nullptr));
    EXPECT_EQ(Budget->AllowedCount, 0);
    EXPECT_EQ(Budget->OverBudgetCount, 0);
}
