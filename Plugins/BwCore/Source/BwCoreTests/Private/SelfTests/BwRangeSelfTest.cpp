/*
 * Measures the reach of tower kinds by standing up one tower of a kind and placing enemies just
 * inside and just outside its range. Run walks the rules' towers, CountWrongSpots builds a tower
 * and probes the spots round it, and Reaches places one enemy, asks whether it is reached and
 * destroys it again. One tower and one probe enemy stand at a time, so an answer can't come from
 * an earlier probe. The enemy kind is chosen once in Run and must be set before the first probe.
 */
#include "SelfTests/BwRangeSelfTest.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwRangeSelfTestPrivate
{
// Far from any map.
const FVector TestPlace(100000.0, 100000.0, 0.0);
// Two heights times eight directions give the 16 spots, so SpotsPerKind, and the 16 written into
// Run's messages, must change along with these.
constexpr double Heights[] = {0.0, -500.0};
constexpr int32 Directions = 8;
constexpr int32 SpotsPerKind = 16;

class FBwRangeSelfTest : public FBwSelfTestWorld
{
public:
    using FBwSelfTestWorld::FBwSelfTestWorld;

    bool Run();

private:
    // The wrong spots of one kind, of 16, and the range they were measured against.
    int32 CountWrongSpots(const UBwTowerDefinition& Kind, float& OutRange);
    bool Reaches(ABwTowerBase& Tower, bool bPulse, float Range, const FVector& Point);

    UBwEnemyDefinition* TestEnemy = nullptr;
};

bool FBwRangeSelfTest::Reaches(ABwTowerBase& Tower, const bool bPulse, const float Range, const FVector& Point)
{
    UWorld* const World = GameMode->GetWorld();
    const FTransform Transform(FRotator::ZeroRotator, Point, FVector::OneVector);
    ABwEnemy* const Enemy = World->SpawnActorDeferred<ABwEnemy>(ABwEnemy::StaticClass(), Transform, nullptr,
                                                                ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Enemy)
    {
        // Without an enemy the point counts as not reached, which makes the inner probe, and so
        // the spot, wrong.
        return false;
    }
    Enemy->FinishSpawning(Transform);
    const int32 SpawnIndex = EnemiesSpawned++;
    Enemy->Setup(TestEnemy, GameMode->MakeSpawnStats(TestEnemy, 1.0f, false, {}, {}), 0.0f, SpawnIndex);
    Enemy->PlaceAt(Point);
    bool bReached = false;
    if (bPulse)
    {
        // A pulse tower is judged by the registry's radius query, other towers by the target they
        // hold. Without a registry the list stays empty and the enemy counts as not reached.
        TArray<ABwEnemy*> Within;
        if (const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(World))
        {
            Registry->GetEnemiesInRadius(Tower.GetActorLocation(), Range, Within);
        }
        bReached = std::find(Within.begin(), Within.end(), Enemy) != Within.end();
    }
    else
    {
        bReached = Tower.GetCurrentTarget() == Enemy;
    }
    // The answer is settled before the enemy goes; left standing, it could be found by the next
    // probe.
    Enemy->Destroy();
    return bReached;
}

int32 FBwRangeSelfTest::CountWrongSpots(const UBwTowerDefinition& Kind, float& OutRange)
{
    UWorld* const World = GameMode->GetWorld();
    // A kind without a tower class, or with one that is no ABwTowerBase, is tested with the plain
    // base class.
    UClass* const Class = Kind.TowerClass && Kind.TowerClass->IsChildOf(ABwTowerBase::StaticClass())
                              ? Kind.TowerClass.Get()
                              : ABwTowerBase::StaticClass();
    const FTransform Transform(FRotator::ZeroRotator, TestPlace, FVector::OneVector);
    ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
        Class, Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        OutRange = 0.0f;
        return SpotsPerKind;
    }
    Tower->Setup(Kind.Spec, nullptr, 0);
    Tower->FinishSpawning(Transform);
    const float Range = Tower->GetStats().Range;
    const bool bPulse = Kind.Spec.Delivery == EBwDelivery::Pulse;
    int32 Wrong = 0;
    for (const double Height : Heights)
    {
        for (int32 Direction = 0; Direction < Directions; ++Direction)
        {
            const double Angle = FMath::DegreesToRadians(45.0 * Direction);
            const FVector Way(FMath::Cos(Angle), FMath::Sin(Angle), 0.0);
            const FVector Below(0.0, 0.0, Height);
            // With a range of 600 the probes stand 594 and 606 away on the ground. At 500 below,
            // the inner one is about 776 away in a straight line, so it is reached only if height
            // is left out of the distance.
            const bool bInner = Reaches(*Tower, bPulse, Range, TestPlace + Way * (0.99 * Range) + Below);
            const bool bOuter = Reaches(*Tower, bPulse, Range, TestPlace + Way * (1.01 * Range) + Below);
            // A spot is one inner and outer pair and counts once, even if both probes go wrong.
            Wrong += !bInner || bOuter ? 1 : 0;
        }
    }
    Tower->Destroy();
    OutRange = Range;
    return Wrong;
}

bool FBwRangeSelfTest::Run()
{
    const TArray<FBwWave>& Waves = LoadedRules->Waves;
    // Any missing link, from an empty wave list to a group without an enemy, ends in null and
    // fails the run before anything is spawned.
    TestEnemy = !Waves.empty() && !Waves.front().Groups.empty() ? Waves.front().Groups.front().Enemy.Get() : nullptr;
    if (!TestEnemy)
    {
        UE_LOG(LogBwCore, Warning, "RangeSelfTest: the rules have no enemy to test with.");
        return false;
    }
    // Each reach test spends a spawn index; the match gets its own count back.
    const int32 SpawnedBefore = EnemiesSpawned;
    const int32 AliveBefore = EnemiesAlive;
    int32 Tested = 0;
    int32 Passed = 0;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        // Kinds that don't attack are left out of both counts, so they neither pass nor fail.
        if (!Kind || Kind->Spec.Delivery == EBwDelivery::None)
        {
            continue;
        }
        float Range = 0.0f;
        const int32 Wrong = CountWrongSpots(*Kind, Range);
        const FString Name = Kind->Spec.DisplayName.ToString();
        ++Tested;
        if (Wrong > 0)
        {
            BwReportCheckFailure(false, FString::Printf("%s (range %.0f): %d of 16 spots wrong", *Name, Range, Wrong));
            UE_LOG(LogBwCore, Warning, "RangeSelfTest: FAIL %s (range %.0f): %d of 16 spots wrong.", *Name, Range,
                   Wrong);
            continue;
        }
        ++Passed;
        UE_LOG(LogBwCore, Log,
               "RangeSelfTest: PASS %s reaches 0.99x its range (%.0f) in all 8 directions, level and 500 below, and "
               "not 1.01x.",
               *Name, Range);
    }
    EnemiesSpawned = SpawnedBefore;
    EnemiesAlive = AliveBefore;
    UE_LOG(LogBwCore, Log, "RangeSelfTest: %d of %d tower types passed.", Passed, Tested);
    return Passed == Tested;
}
} // namespace BwRangeSelfTestPrivate

bool BwRunRangeSelfTest(ABwGameMode& GameMode)
{
    BwRangeSelfTestPrivate::FBwRangeSelfTest Suite(GameMode);
    return Suite.Run();
}
