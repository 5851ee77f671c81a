/*
 * Checks the fields WriteTowerFields adds to a JSON line, above all "reach": which stretch of an
 * enemy path a tower covers, as fractions of the path's length, and what share of the path's
 * sample points is in range. Each test lays a path, spawns towers at chosen spots, has the log
 * fill an FJsonObject in memory and reads the fields back from it. The paths are straight and lie
 * along the x axis, so the expected numbers can be worked out by hand.
 */
#include "Components/SplineComponent.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "Json/JsonObject.h"

#include <gtest/gtest.h>

namespace BwBalanceLogTowerLinesTest
{
class TowerLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log = UBwBalanceLog::Get(World.Get());
        // A fatal failure here keeps the test body from running, so the tests use Log without
        // checking it again.
        ASSERT_NE(Log, nullptr);
    }
    void TearDown() override
    {
        // The world goes first, so that the collection below can take what it held before the next
        // test builds its own.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    ABwEnemyPath* AddPath(const float Length)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        SetStraight(*Path, Length);
        return Path;
    }
    static void SetStraight(ABwEnemyPath& Path, const float Length)
    {
        // The points are given in world space, so they land at x = 0 to Length wherever the actor
        // stands at this moment. Moving the actor afterwards carries the spline along.
        Path.Spline->SetSplinePoints({FVector::ZeroVector, FVector(Length, 0.0, 0.0)}, ESplineCoordinateSpace::World);
        Path.Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Path.Spline->SetSplinePointType(1, ESplinePointType::Linear);
    }
    ABwTowerBase* AddTower(const FVector& Location, const EBwDelivery Delivery, const float Range)
    {
        FBwTowerSpec Spec;
        Spec.DisplayName = FText::FromString("Marksman");
        Spec.Delivery = Delivery;
        Spec.Stats.Range = Range;
        FBwTowerTrait Trait;
        Spec.Traits.push_back(Trait);
        const FTransform Where(Location);
        // Spawning is deferred so that the tower has its spec before FinishSpawning lets it begin
        // play.
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    static TSharedPtr<FJsonObject> Reach(const FJsonObject& Line)
    {
        const TSharedPtr<FJsonObject>* Found = nullptr;
        // Null means the line has no such field, which the tests keep apart from a reach that is
        // present but all zeros.
        return Line.TryGetObjectField("reach", Found) ? *Found : nullptr;
    }

    FTestWorld World;
    UBwBalanceLog* Log = nullptr;
};
} // namespace BwBalanceLogTowerLinesTest

using BwBalanceLogTowerLinesTest::TowerLinesTest;

TEST_F(TowerLinesTest, ATowerNamesItselfAndWhereAlongThePathItReaches)
{
    // A path of 110 samples at 0, 25, 50, 75, 100 and 110; a tower at x = 0 reaching 60 covers the first three.
    AddPath(110.0f);
    ABwTowerBase* const Tower = AddTower(FVector(0.0, 0.0, 0.0), EBwDelivery::Projectile, 60.0f);
    FJsonObject Line;
    Log->WriteTowerFields(Line, *Tower);
    double Number = 0.0;
    FString Text;
    ASSERT_TRUE(Line.TryGetNumberField("tower", Number));
    EXPECT_EQ(Number, Tower->SimId);
    ASSERT_TRUE(Line.TryGetStringField("kind", Text));
    EXPECT_EQ(Text, "Marksman");
    ASSERT_TRUE(Line.TryGetNumberField("level", Number));
    EXPECT_EQ(Number, 1.0);
    const TSharedPtr<FJsonObject> Reaches = Reach(Line);
    ASSERT_NE(Reaches, nullptr);
    ASSERT_TRUE(Reaches->TryGetNumberField("from", Number));
    EXPECT_EQ(Number, 0.0);
    ASSERT_TRUE(Reaches->TryGetNumberField("to", Number));
    // The fraction is expected rounded to three decimals: 50 / 110 is 0.4545..., and the tight
    // tolerance accepts 0.455 but not the raw quotient.
    EXPECT_NEAR(Number, 0.455, 1e-12); // 50 / 110
    ASSERT_TRUE(Reaches->TryGetNumberField("share", Number));
    EXPECT_NEAR(Number, 0.5, 1e-12); // 3 of 6
}

TEST_F(TowerLinesTest, ATowerThatAttacksNothingOrAMapWithoutPathsHasNoReach)
{
    // From here a range of 600 would cover all of the path of 100 added below, so it is the
    // delivery None that leaves the reach out.
    ABwTowerBase* const Bank = AddTower(FVector::ZeroVector, EBwDelivery::None, 600.0f);
    ABwTowerBase* const Shooter = AddTower(FVector(500.0, 0.0, 0.0), EBwDelivery::Projectile, 600.0f);
    FJsonObject Line;
    // Written while the world has no path. At x = 500 with a range of 600 the tower would reach
    // the path added next, so distance isn't the cause.
    Log->WriteTowerFields(Line, *Shooter);
    EXPECT_EQ(Reach(Line), nullptr);
    AddPath(100.0f);
    Log->WriteTowerFields(Line, *Bank);
    EXPECT_EQ(Reach(Line), nullptr);
}

TEST_F(TowerLinesTest, AChangedPathIsMeasuredAgainAtTheNextLine)
{
    // The tower at x = 0 reaching 60, against a path changed in turn between the lines.
    struct FChange
    {
        const char* What;
        void (*Apply)(ABwEnemyPath& Path);
        double From;
        double To;
        double Share;
    };
    // One path goes through the whole list, so each entry starts from what the one before left:
    // the last keeps the length of 110 set by the third. The second changes only the spline and
    // the last only the actor's place, so either kind of change must lead to new numbers.
    const FChange Changes[] = {
        // Samples at 0, 25, 50, 75, 100 and 110: the first three.
        {"as laid", [](ABwEnemyPath&) {}, 0.0, 0.455, 0.5},
        // Samples every 25 to 200, then 220: the first three of ten.
        {"twice as long", [](ABwEnemyPath& Path) { SetStraight(Path, 220.0f); }, 0.0, 0.227, 0.3},
        // Back to 110, from x = -50 to 60: every sample.
        {"moved back by 50",
         [](ABwEnemyPath& Path)
         {
             SetStraight(Path, 110.0f);
             // The move has to follow SetStraight, whose world-space points would otherwise undo
             // it. The far end then lies at x = 60, exactly at the tower's range, and still counts
             // as reached.
             Path.SetActorLocation(FVector(-50.0, 0.0, 0.0));
         },
         0.0, 1.0, 1.0},
        // From x = 100 to 210: none.
        {"moved on by 150", [](ABwEnemyPath& Path) { Path.SetActorLocation(FVector(100.0, 0.0, 0.0)); }, 0.0, 0.0, 0.0},
    };
    ABwEnemyPath* const Path = AddPath(110.0f);
    ABwTowerBase* const Tower = AddTower(FVector::ZeroVector, EBwDelivery::Projectile, 60.0f);
    for (const FChange& Change : Changes)
    {
        SCOPED_TRACE(Change.What);
        Change.Apply(*Path);
        FJsonObject Line;
        Log->WriteTowerFields(Line, *Tower);
        const TSharedPtr<FJsonObject> Reaches = Reach(Line);
        // The reach must be there even for the last change, where no sample is in range and all
        // three numbers are 0.
        ASSERT_NE(Reaches, nullptr);
        double Number = -1.0;
        ASSERT_TRUE(Reaches->TryGetNumberField("from", Number));
        EXPECT_NEAR(Number, Change.From, 1e-12);
        ASSERT_TRUE(Reaches->TryGetNumberField("to", Number));
        EXPECT_NEAR(Number, Change.To, 1e-12);
        ASSERT_TRUE(Reaches->TryGetNumberField("share", Number));
        EXPECT_NEAR(Number, Change.Share, 1e-12);
    }
}
