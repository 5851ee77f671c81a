/*
 * Checks how sundering lowers an enemy's armour: its effect on single hits, how two sunders stack
 * and run out, and the beam between two Beacons. The first parts apply sunder straight to spawned
 * enemies under made-up pair numbers; the last places real towers and steps their links in the
 * simulation. Each part's enemies stand at their own distance along the route. Time moves only
 * through RunSeconds, so everything between two such calls happens at one moment.
 */
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestArmourPrivate
{
// Tower pairs that no tower of the match has.
constexpr int32 FirstPair = -1;
constexpr int32 SecondPair = -2;
constexpr int32 ThirdPair = -3;
// One Beacon goes this far to each side of the Grunt, so the two stand 800 apart with it in the
// middle.
constexpr double BeaconSpacing = 400.0;

// Armour left after permanent loss and sunder. It isn't held at 0: a Grunt with none, sundered by
// 3, has -3, and a hit of 10 then takes 13.
float ArmourOf(const ABwEnemy& Enemy)
{
    return Enemy.Stats.Armor - Enemy.ArmorLost - Enemy.Sundered;
}

float Hit(ABwEnemy& Enemy, const float Amount)
{
    return Enemy.DebugApplyDamage(Amount, EBwDamageKind::Hit, nullptr, 0);
}

// Allows for float rounding; a looser limit could hide a small error in the stacking.
bool Near(const double A, const double B)
{
    return std::abs(A - B) <= 0.01;
}
} // namespace BwEnemySelfTestArmourPrivate

void FBwEnemySelfTest::CheckArmour()
{
    using namespace BwEnemySelfTestArmourPrivate;
    UBwEnemyDefinition* const Knight = FindByName("Knight");
    const UBwTowerDefinition* Beacon = nullptr;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        if (!Beacon && Kind && Kind->Spec.DisplayName.ToString().Equals("Beacon", ESearchCase::IgnoreCase))
        {
            Beacon = Kind;
        }
    }
    // A missing kind is recorded as a failed check, so the test can't pass by skipping this part.
    if (!Knight || !Beacon)
    {
        Check(false, "Sunder needs a Knight and a Beacon in the rules");
        return;
    }
    const TArray<ABwEnemy*> Grunts = SpawnEnemyAt(Grunt, 0.3f * GetPathLength() + 600.0f, {});
    const TArray<ABwEnemy*> Knights = SpawnEnemyAt(Knight, 0.3f * GetPathLength() + 700.0f, {});
    if (Grunts.empty() || Knights.empty())
    {
        Check(false, "a 10 hit on a Grunt and a 30 hit on a Knight: they could not be spawned");
        return;
    }
    UWorld* const World = GameMode->GetWorld();
    const auto Now = [World]() { return UBwSimulationClock::GetSimTime(World); };

    ABwEnemy& A = *Grunts[0];
    // The plain hit comes first as the baseline, then the same hit under sunder. The end time is
    // half a second ahead and no time passes in between, so the sunder is still in force for the
    // second hit.
    const float D1 = Hit(A, 10.0f);
    A.DebugApplyPairSlow(FirstPair, 0, 3.0f, Now() + 0.5);
    const float D2 = Hit(A, 10.0f);
    ABwEnemy& K = *Knights[0];
    // Read before the sunder, so the expected damage follows the rules' own armour value. With 8
    // armour a hit of 30 takes 22, and after a sunder of 5 it takes 27.
    const float KnightArmour = ArmourOf(K);
    const float D3 = Hit(K, 30.0f);
    K.DebugApplyPairSlow(FirstPair, 0, 5.0f, Now() + 0.5);
    const float D4 = Hit(K, 30.0f);
    const float GruntArmour = ArmourOf(A);
    Check(Near(D1, 10.0) && Near(D2, 13.0) && Near(GruntArmour, -3.0) && Near(D3, 30.0 - KnightArmour) &&
              Near(D4, 30.0 - (KnightArmour - 5.0)),
          FString::Printf("a 10 hit on a Grunt: %.1f, sundered by 3: %.1f (armour %.1f); a 30 hit on a Knight "
                          "(armour %.0f): %.1f, sundered by 5: %.1f",
                          D1, D2, GruntArmour, KnightArmour, D3, D4));

    const TArray<ABwEnemy*> Bs = SpawnEnemyAt(Grunt, 0.3f * GetPathLength() + 800.0f, {});
    const TArray<ABwEnemy*> Cs = SpawnEnemyAt(Grunt, 0.3f * GetPathLength() + 900.0f, {});
    if (!Bs.empty() && !Cs.empty())
    {
        ABwEnemy& B = *Bs[0];
        ABwEnemy& C = *Cs[0];
        // B gets the strong sunder first and C the weak one first, to show that the order doesn't
        // matter. The strongest should count in full and the next times the falloff: with a
        // falloff of 0.5 that is 4 + 2 * 0.5 = 5.
        B.DebugApplyPairSlow(SecondPair, 0, 4.0f, Now() + 1.0);
        B.DebugApplyPairSlow(ThirdPair, 0, 2.0f, Now() + 0.5);
        C.DebugApplyPairSlow(ThirdPair, 0, 2.0f, Now() + 0.5);
        C.DebugApplyPairSlow(SecondPair, 0, 4.0f, Now() + 1.0);
        const float S1 = B.Sundered;
        const float S2 = C.Sundered;
        // The readings fall at 0.45, 0.55 and 1.05 s, just either side of the end times at 0.5 and
        // 1 s: first both sunders hold, then only the 4, then none.
        RunSeconds(0.45);
        const float S3 = B.Sundered;
        RunSeconds(0.1);
        const float S4 = B.Sundered;
        RunSeconds(0.5);
        const float S5 = B.Sundered;
        Check(Near(S1, 4.0 + 2.0 * LoadedRules->AuraStackFalloff) && Near(S2, S1) && Near(S3, S1) && Near(S4, 4.0) &&
                  S5 == 0.0f,
              FString::Printf("-4 and -2 stack to %.2f in either order (%.2f), hold for their time (%.2f at 0.45 s), "
                              "the -2 goes at 0.5 s (%.2f), the -4 at 1 s (%.2f)",
                              S1, S2, S3, S4, S5));
    }
    else
    {
        Check(false, "-4 and -2 stack: the Grunts could not be spawned");
    }

    const TArray<ABwEnemy*> Ds = SpawnEnemyAt(Grunt, 0.3f * GetPathLength() + 1000.0f, {});
    UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(GameMode);
    if (Ds.empty() || !Sim)
    {
        Check(false, "in a beam of two Beacons: the Grunt could not be spawned");
        return;
    }
    ABwEnemy& D = *Ds[0];
    // The Beacons are placed from D's actor location, so D takes one step on the route first.
    RunSeconds(1.0 / 60.0);
    // The sideways axis of the route where D walks.
    const float Along = GetPathLength() * 0.3f + 1000.0f;
    const FVector Side = EnemyPath->GetRotationAtDistance(Along).RotateVector(FVector(0.0, 1.0, 0.0));
    TArray<ABwTowerBase*> Beacons;
    for (const double Way : {-BeaconSpacing, BeaconSpacing})
    {
        const FTransform Transform(FRotator::ZeroRotator, D.GetActorLocation() + Side * Way, FVector::OneVector);
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
            ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (Tower)
        {
            Tower->Setup(Beacon->Spec, nullptr, 0);
            Tower->FinishSpawning(Transform);
            Beacons.push_back(Tower);
        }
    }
    // Copied while the towers still exist, since the duration is needed after they are destroyed.
    // With no tower spawned, default stats stand in and the size test below fails the check.
    const FBwTowerStats Stats = Beacons.empty() ? FBwTowerStats() : Beacons.front()->GetStats();
    // The simulation's time is set to the clock's before the links are stepped, so that the
    // sunder's end time fits the clock RunSeconds moves on. D is read only after SyncActors.
    Sim->Sim.SimTime = Now();
    StepTowerLinks(Sim->Sim, static_cast<float>(1.0 / 60.0));
    Sim->SyncActors();
    const float B1 = D.Sundered;
    // With the towers gone nothing can renew the sunder, so what follows measures only how long it
    // lasts. For a duration of 2 s the readings come at 1.95 and 2.05 s.
    for (ABwTowerBase* const Tower : Beacons)
    {
        Tower->Destroy();
    }
    RunSeconds(Stats.SunderDuration - 0.05);
    const float B2 = D.Sundered;
    RunSeconds(0.1);
    const float B3 = D.Sundered;
    // Both towers must have spawned, and the armour lost must equal one tower's SunderArmor: the
    // pair's beam applies it once, not once for each Beacon.
    Check(Beacons.size() == 2 && Near(B1, Stats.SunderArmor) && Near(B2, B1) && B3 == 0.0f,
          FString::Printf("in a beam of two Beacons I: -%.1f armour (expected -%.1f), still -%.1f %.2f s after the "
                          "beam's gone, none after %.2f s",
                          B1, Stats.SunderArmor, B2, Stats.SunderDuration - 0.05f, Stats.SunderDuration));
}
