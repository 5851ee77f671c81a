/*
 * Checks the card drawn for a picked summon by changing the tower's data directly and reading back
 * the text of the next frame. The fixture builds the tower, gives it one summon and picks that
 * summon on the controller. Each change needs a Frame() before its checks, since the card's text
 * and the controller's pick are judged after drawing.
 */
#include "BwHudRecordingMatch.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerViews.h"

#include <gtest/gtest.h>

namespace BwHUDSummonCardTest
{
// A Summoner of the player's with one summon on the map, its card open.
class HudSummonCardTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        const TArray<TObjectPtr<UBwTowerDefinition>>& Kinds = Match->State()->Rules->Towers;
        for (int32 Index = 0; Index < static_cast<int32>(Kinds.size()); ++Index)
        {
            if (Kinds[Index] && Kinds[Index]->Spec.DisplayName.ToString() == "Summoner")
            {
                Tower = BuildTower(Index);
            }
        }
        // Stops the setup before the null pointer is used below if no kind matched by name.
        ASSERT_NE(Tower, nullptr);
        FBwSummonView Summon;
        Summon.Id = 7;
        Summon.Health = 128;
        Tower->Summons = {Summon};
        // The id must match the one in Summons, or the pick would name no summon there.
        Controller->PickSummon(Tower, 7);
    }

    ABwTowerBase* Tower = nullptr;
};

TEST_F(HudSummonCardTest, ASummonsCardReadsItsHealthAndOwnerAndClosesWhenItIsGone)
{
    ASSERT_FLOAT_EQ(Tower->GetStats().SummonHealth, 150.0f) << "the shipped Summoner's first tier";
    Frame();
    // 128 x 150 / 255 = 75.3.
    EXPECT_TRUE(Drew("On the map: health 75 of 150"));
    EXPECT_TRUE(Drew("Ana's"));
    EXPECT_TRUE(DrewStarting("Walks at ").Len() > 0);
    EXPECT_FALSE(Drew("Chewing an enemy")) << "a Summoner's summons don't eat";

    // A full 255 gives 255 x 150 / 255 = 150, the tier's whole health.
    Tower->Summons[0].Health = 255;
    // Set so that the missing chewing line is shown not to depend on this flag being false.
    Tower->Summons[0].bChewing = true;
    Tower->OwnerName.Reset();
    Frame();
    EXPECT_TRUE(Drew("On the map: health 150 of 150"));
    EXPECT_TRUE(Drew("The team's"));
    EXPECT_FALSE(Drew("Chewing an enemy"));

    Tower->Summons.clear();
    Frame();
    EXPECT_FALSE(Controller->CardSummonTower.IsValid());
    EXPECT_FALSE(Controller->IsCardShown());
    EXPECT_TRUE(DrewStarting("On the map").IsEmpty());
}

TEST_F(HudSummonCardTest, ATowerWhoseSpecHasNotArrivedShowsNoCard)
{
    // A copy, not a reference, so the cleared traits can be put back.
    const FBwTowerSpec Spec = Tower->Spec;
    Tower->Spec.Traits.clear();
    Frame();
    EXPECT_TRUE(DrewStarting("On the map").IsEmpty());
    EXPECT_TRUE(Controller->CardSummonTower.IsValid()) << "the pick waits for the spec";
    Tower->Spec = Spec;
    Frame();
    EXPECT_FALSE(DrewStarting("On the map").IsEmpty());
}
} // namespace BwHUDSummonCardTest
