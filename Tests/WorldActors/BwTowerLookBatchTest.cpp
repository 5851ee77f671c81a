#include "WorldActors/BwTowerLookBatch.h"
#include "BwThemedWorldTest.h"
#include "Components/StaticMeshComponent.h"

namespace BwTowerLookBatchTestPrivate
{
// A themed world whose towers grow with their level, so a tower's model size shows whether its looks were
// re-applied since it last levelled.
class BwTowerLookBatchTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        BwThemedWorldTest::SetUp();
        Theme->TowerVisuals[EBwTowerRole::SingleTarget] = FBwTowerVisuals();
        Activate();
    }
    ABwTowerBase* Spawn() const
    {
        FBwTowerSpec Spec;
        Spec.Traits.push_back(FBwTowerTrait());
        Spec.Look = EBwTowerRole::SingleTarget;
        Spec.Upgrades.resize(4);
        return SpawnTower(Spec);
    }
    static double Size(const ABwTowerBase& Tower) { return Tower.MeshComponent->GetRelativeScale3D().Z; }
};
} // namespace BwTowerLookBatchTestPrivate

using BwTowerLookBatchTestPrivate::BwTowerLookBatchTest;

TEST_F(BwTowerLookBatchTest, ALevelOutsideABatchDressesTheTowerAtOnce)
{
    ABwTowerBase* const Tower = Spawn();
    const double Before = Size(*Tower);
    ASSERT_TRUE(Tower->LevelUp(10, -1));
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_GT(Size(*Tower), Before);
}

// Nested batches dress each tower once, when the outermost ends, at the level it reached; a tower destroyed
// meanwhile is skipped.
TEST_F(BwTowerLookBatchTest, TowersLevelledInNestedBatchesAreDressedOnceWhenTheOutermostEnds)
{
    ABwTowerBase* const Kept = Spawn();
    ABwTowerBase* const Gone = Spawn();
    const double Before = Size(*Kept);
    BwBeginLookBatch();
    ASSERT_TRUE(Kept->LevelUp(10, -1));
    {
        const FBwScopedLookBatch Inner;
        ASSERT_TRUE(Kept->LevelUp(10, -1));
        ASSERT_TRUE(Gone->LevelUp(10, -1));
    }
    EXPECT_EQ(Size(*Kept), Before);
    Gone->Destroy();
    BwEndLookBatch();
    EXPECT_EQ(Kept->Tier, 3);
    EXPECT_GT(Size(*Kept), Before);

    // The batch is closed: the next level dresses at once, and an extra end does nothing.
    BwEndLookBatch();
    const double AtThree = Size(*Kept);
    ASSERT_TRUE(Kept->LevelUp(10, -1));
    EXPECT_GT(Size(*Kept), AtThree);
}
