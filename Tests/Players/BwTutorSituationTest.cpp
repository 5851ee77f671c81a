/*
 * Checks the snapshot of a match that the tutor works from: how many towers the host's player has,
 * of which sort, and which one to point at. The fixture builds on the economy test world, logs in
 * two players and lays a Beacon beam, and each test adds its fighters before reading the snapshot.
 * The lesson names and the setting that switches lessons on are tested without a world.
 */
#include "Players/BwTutorSituation.h"

#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "Profile/BwPlayerSettings.h"

namespace BwTutorSituationTest
{
using BwEconomyTest::EconomyWorld;

// The host's own player and a joiner, with a Beacon beam along the x axis from 0 to 1000.
class TutorSituationTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the log-ins and towers below go into its world.
        EconomyWorld::SetUp();
        Ann = BwGetPlayerState(LogIn("Ann", false));
        Bo = BwGetPlayerState(LogIn("Bo"));
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, Ann, FVector(0.0, 0.0, 0.0));
        // This Beacon has no owner. It still holds up the far end of the beam but must not be
        // counted among Ann's towers.
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    }

    // A fighter with one listed upgrade, at the level given.
    ABwTowerBase* Fighter(ABwPlayerState* Owner, const double X, const double Y, const int32 Level = 1)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Spark");
        Spec.Upgrades.emplace_back();
        return GameMode->SpawnTower(Spec, nullptr, FVector(X, Y, 0.0), Owner, Level, -1, -1, true);
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwTutorSituationTest

using BwTutorSituationTest::TutorSituationTest;

TEST(BwTutorLessons, NamesAndKinds)
{
    EXPECT_EQ(BwTutorLessonKinds(), (TArray<int32>{0, 1, 2, 3}));
    EXPECT_EQ(BwTutorLessonName(0), FName("FirstTower"));
    EXPECT_EQ(BwTutorLessonName(3), FName("Merge"));
    // An index past either end gives the empty name, so a caller can ask without checking the
    // range first.
    EXPECT_EQ(BwTutorLessonName(4), FName());
    EXPECT_EQ(BwTutorLessonName(-1), FName());
    EXPECT_EQ(BwFieldNoteKinds(), (TArray<int32>{0, 1}));

    // Lessons need both the switch and a chatter level other than Quiet: Quiet stops them with the
    // switch on, and Chatty doesn't bring them back with it off.
    FBwPlayerSettings Settings;
    Settings.bTutorLessons = true;
    Settings.AIChatter = EBwAIChatter::Normal;
    EXPECT_TRUE(Settings.WantsTutorLessons());
    Settings.AIChatter = EBwAIChatter::Quiet;
    EXPECT_FALSE(Settings.WantsTutorLessons());
    Settings.AIChatter = EBwAIChatter::Chatty;
    Settings.bTutorLessons = false;
    EXPECT_FALSE(Settings.WantsTutorLessons());
}

TEST_F(TutorSituationTest, OnlyThePlayersOwnTowersCountAndTheTowerInTheBeamIsTheFocus)
{
    // High is 900 away from the beam but of tier 2, and InBeam is in it at tier 1, so the two
    // reasons to be the focus point at different towers.
    ABwTowerBase* const High = Fighter(Ann, 300.0, 900.0, 2);
    ASSERT_EQ(High->Tier, 2);
    ABwTowerBase* const InBeam = Fighter(Ann, 500.0, 0.0);
    Fighter(Bo, 700.0, 0.0);
    FBwTutorSituation Situation;
    ABwTowerBase* Focus = nullptr;
    ASSERT_TRUE(BwTutorReadSituation(World.Get(), Situation, Focus));
    // Ann's Beacon and her two fighters. Bo's fighter and the Beacon without an owner are left
    // out.
    EXPECT_EQ(Situation.Towers, 3);
    EXPECT_EQ(Situation.AttackingTowers, 2);
    EXPECT_EQ(Situation.AuraTowers, 1);
    EXPECT_EQ(Situation.HighestTier, 2);
    EXPECT_TRUE(Situation.bTowerInBeam);
    EXPECT_TRUE(Situation.bCanMergeInBeam);
    // Standing in the beam outweighs the higher tier.
    EXPECT_EQ(Focus, InBeam);

    // Out of the beam, the fighting tower of the highest tier is the focus.
    InBeam->Destroy();
    ASSERT_TRUE(BwTutorReadSituation(World.Get(), Situation, Focus));
    // Bo's fighter still stands in the beam at x = 700, so this also shows that another player's
    // tower doesn't set the flag. Situation is reused, so the earlier true has to be overwritten.
    EXPECT_FALSE(Situation.bTowerInBeam);
    EXPECT_EQ(Focus, High);
}

TEST_F(TutorSituationTest, AWatcherAndAFinishedMatchGetNoSnapshot)
{
    FBwTutorSituation Situation;
    ABwTowerBase* Focus = nullptr;
    State->bWatching = true;
    EXPECT_FALSE(BwTutorReadSituation(World.Get(), Situation, Focus));
    // Watching is switched off again, so the second refusal can come from the lost match alone.
    State->bWatching = false;
    State->SetPhaseAndWave(EBwMatchPhase::Lost, 4);
    EXPECT_FALSE(BwTutorReadSituation(World.Get(), Situation, Focus));
    EXPECT_EQ(Focus, nullptr);
    // Ann owns a Beacon from SetUp, so a snapshot taken by mistake would count at least one tower.
    EXPECT_EQ(Situation.Towers, 0);
}
