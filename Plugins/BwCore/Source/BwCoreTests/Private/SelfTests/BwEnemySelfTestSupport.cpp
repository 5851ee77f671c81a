/*
 * Tries the Paladin, Berserker, Plague Doctor and Splitter on the running world. Each check finds
 * its kind in the rules' endless pool by display name, spawns it with SpawnEnemyAt, lets time pass
 * or deals damage, and compares health, route distance, guard links or statuses with numbers
 * worked out from the kind's own definition. The three support checks share one layout: as many
 * Grunts as the ability may reach, then one more inside its radius that must be left out.
 * CheckSupportKinds empties the field before them, because a stray enemy could take a place among
 * the nearest.
 */
#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestSupportPrivate
{
constexpr double Frame = 1.0 / 60.0;
constexpr float SplitterReach = 400.0f;

// The pointer leads into the rules' own array, so it holds only while the pool isn't changed.
// Entries without an enemy are passed over, and the first match wins.
const FBwEndlessEnemy* FindInPool(const UBwGameRules& Rules, const FString& Name)
{
    for (const FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
    {
        if (Entry.Enemy && Entry.Enemy->DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return &Entry;
        }
    }
    return nullptr;
}

float Hit(ABwEnemy& Enemy, const float Amount)
{
    return Enemy.DebugApplyDamage(Amount, EBwDamageKind::Hit, nullptr, 0);
}
} // namespace BwEnemySelfTestSupportPrivate

// Count 3 and Radius 200 give 40, 80, 120 and 170. The last is within reach but furthest from the
// leader as long as 40 x Count stays below Radius - 30, so only the cap on the number can leave it
// out.
TArray<float> BwEnemySelfTest::MakeSpacedDistances(const int32 Count, const float Radius)
{
    TArray<float> Distances;
    for (int32 Index = 1; Index <= Count; ++Index)
    {
        Distances.push_back(40.0f * static_cast<float>(Index));
    }
    Distances.push_back(Radius - 30.0f);
    return Distances;
}

// The distance comes from the simulation's record and not from the actor's position. An enemy
// whose record is gone reads 0, which the callers see as a large move backwards.
float FBwEnemySelfTest::GetRouteDistance(const ABwEnemy& Enemy) const
{
    const UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(GameMode);
    const FBwSimEnemy* const Record = Sim ? Sim->Sim.FindEnemy(Enemy.SimId) : nullptr;
    return Record ? Record->Distance : 0.0f;
}

void FBwEnemySelfTest::CheckSupportKinds()
{
    using namespace BwEnemySelfTestSupportPrivate;
    const FBwEndlessEnemy* const PaladinEntry = FindInPool(*LoadedRules, "Paladin");
    const FBwEndlessEnemy* const BerserkerEntry = FindInPool(*LoadedRules, "Berserker");
    const FBwEndlessEnemy* const DoctorEntry = FindInPool(*LoadedRules, "Plague Doctor");
    if (PaladinEntry && BerserkerEntry && DoctorEntry)
    {
        for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
        {
            It->Destroy();
        }
        CheckPaladin(*PaladinEntry->Enemy);
        CheckBerserker(*BerserkerEntry->Enemy);
        CheckPlagueDoctor(*DoctorEntry->Enemy);
    }
    else
    {
        Check(false, "the support kinds need a Paladin, a Berserker and a Plague Doctor in the endless pool");
    }
    // Runs even when a support kind is missing, since it looks up its own pool entry and reports
    // its own failure.
    CheckSplitter();
}

void FBwEnemySelfTest::CheckPaladin(UBwEnemyDefinition& Paladin)
{
    using namespace BwEnemySelfTestSupportPrivate;
    const FBwGuard& Guard = Paladin.Guard;
    // The check further down expects him to take 50 less his armour with no share applied, so this
    // place on the route has to lie where he already takes full damage.
    const TArray<ABwEnemy*> Line = SpawnEnemyAt(&Paladin, 0.55f * GetPathLength(),
                                                BwEnemySelfTest::MakeSpacedDistances(Guard.MaxGuarded, Guard.Radius));
    // The leader, at least one guarded Grunt and the one left out: with fewer, First and Last
    // would be the same Grunt or missing.
    if (Line.size() < 3)
    {
        Check(false, "a Paladin guards his nearest: the line-up could not be spawned");
        return;
    }
    // One simulation step between spawning and asking who guards whom. The line walks at one
    // speed, so the spacing holds.
    RunSeconds(Frame);
    ABwEnemy& Leader = *Line.front();
    ABwEnemy& First = *Line[1];
    ABwEnemy& Last = *Line.back();
    int32 Linked = 0;
    // Starts after the leader and stops before the last Grunt, which is the one beyond the cap.
    for (size_t Index = 1; Index + 1 < Line.size(); ++Index)
    {
        Linked += Line[Index]->GetLiveGuard() == &Leader ? 1 : 0;
    }
    const float LeaderHealth = Leader.Health;
    // Taken before the guarded hit: a guard that lets part of it through shows in the Grunt's health at the end.
    const float GuardedHealth = First.Health;
    Hit(First, 50.0f);
    const float Taken = LeaderHealth - Leader.Health;
    // Read while the Paladin lives: after his death a missing guard would prove nothing about the
    // cap.
    const ABwEnemy* const NextGuard = Last.GetLiveGuard();
    const float Next = Hit(Last, 50.0f);
    Kill(&Leader);
    const float Alone = Hit(First, 50.0f);
    // With armour 10 the guarded hit must cost him 40. First may lose only the 50 of the later
    // hit, so from 120 it must stand at exactly 70; any leak from the guarded hit would show here.
    Check(Linked == Guard.MaxGuarded && !NextGuard && First.Health == GuardedHealth - Alone &&
              std::abs(Taken - (50.0f - Paladin.Armor)) <= 0.01f && std::abs(Next - 50.0f) <= 0.01f &&
              std::abs(Alone - 50.0f) <= 0.01f && !First.GetLiveGuard(),
          FString::Printf("a Paladin guards his %d nearest (%d linked, the next %s): a 50 hit on one costs it nothing "
                          "and him %.1f (armour %.0f); the next takes %.1f; once he's dead, %.1f",
                          Guard.MaxGuarded, Linked, NextGuard ? "ALSO" : "not", Taken, Paladin.Armor, Next, Alone));

    // Close to the start, where the share of damage he takes must still be within 0.05 of its
    // starting value.
    const TArray<ABwEnemy*> Early = SpawnEnemyAt(&Paladin, 0.02f * GetPathLength(), {40.0f});
    if (Early.size() < 2)
    {
        Check(false, "a Paladin along the way: the line-up could not be spawned");
        return;
    }
    RunSeconds(Frame);
    const float Along = GetPathLength() > 0.0f ? GetRouteDistance(*Early[0]) / GetPathLength() : 0.0f;
    const float Share = Guard.GetDamageTakenShare(Along);
    // Armour comes off before the share is applied: with armour 10 and a share of 0.25, a 200 hit
    // leaves 0.25 x 190 = 47.5. The same figure is expected whether he or his Grunt is struck.
    const float Expected = Share * (200.0f - Paladin.Armor);
    const float OnHim = Hit(*Early[0], 200.0f);
    const float OnGrunt = Hit(*Early[1], 200.0f);
    Check(Guard.FullDamageAtProgress > 0.0f && Share < Guard.DamageTakenAtStart + 0.05f &&
              std::abs(OnHim - Expected) <= 0.05f && std::abs(OnGrunt - Expected) <= 0.05f &&
              Early[1]->GetLiveGuard() == Early[0],
          FString::Printf("a Paladin %.0f%% of the way along takes %.1f of a 200 hit, and %.1f of one on the Grunt he "
                          "guards (expected %.1f: %.0f%% of it past his armour; full from %.0f%% along)",
                          Along * 100.0f, OnHim, OnGrunt, Expected, Share * 100.0f,
                          Guard.FullDamageAtProgress * 100.0f));
    // This Paladin must not be left to guard Grunts of the later line-ups.
    for (ABwEnemy* const Enemy : Early)
    {
        Kill(Enemy);
    }
}

void FBwEnemySelfTest::CheckBerserker(UBwEnemyDefinition& Berserker)
{
    const FBwThrow& Throw = Berserker.Throw;
    const TArray<ABwEnemy*> Line = SpawnEnemyAt(&Berserker, 0.2f * GetPathLength(),
                                                BwEnemySelfTest::MakeSpacedDistances(Throw.MaxThrown, Throw.Radius));
    if (Line.size() < 2)
    {
        Check(false, "a Berserker throws his nearest: the line-up could not be spawned");
        return;
    }
    // Stops two steps short of the first throw, so the distances noted next are those just before
    // it.
    RunSeconds(Throw.Cooldown - 1.0 / 30.0);
    TArray<float> Before;
    for (const ABwEnemy* const Enemy : Line)
    {
        Before.push_back(GetRouteDistance(*Enemy));
    }
    // The throw comes about 0.03 s into this wait. After flight and stun a thrown Grunt has some
    // 0.07 s left to walk, about 7 units at speed 100, which fits the 15 allowed below.
    const double Wait = Throw.StunSeconds + Throw.FlightSeconds + 0.1;
    RunSeconds(Wait);
    const float Speed = Line.front()->Stats.Speed;
    int32 Thrown = 0;
    for (size_t Index = 1; Index + 1 < Line.size(); ++Index)
    {
        const float Moved = GetRouteDistance(*Line[Index]) - Before[Index];
        Thrown += std::abs(Moved - Throw.Distance) <= Speed * 0.15f ? 1 : 0;
    }
    // The Grunt left out should have walked the whole wait. The leader's speed serves for it
    // because the followers are spawned with his.
    const float Next = GetRouteDistance(*Line.back()) - Before.back();
    const double Walked = Speed * Wait;
    Check(Thrown == Throw.MaxThrown && std::abs(Next - Walked) <= Speed * 0.05,
          FString::Printf("a Berserker throws his %d nearest about %.0f up the path (%d did, stunned after); the next "
                          "walks %.0f (expected %.0f)",
                          Throw.MaxThrown, Throw.Distance, Thrown, Next, Walked));
    // Only he dies. His Grunts stay on the path, and the next check's long run would otherwise
    // have him throwing again.
    Kill(Line.front());
}

void FBwEnemySelfTest::CheckPlagueDoctor(UBwEnemyDefinition& Doctor)
{
    const FBwCure& Cure = Doctor.Cure;
    const TArray<ABwEnemy*> Line = SpawnEnemyAt(&Doctor, 0.45f * GetPathLength(),
                                                BwEnemySelfTest::MakeSpacedDistances(Cure.MaxCured, Cure.Radius));
    if (Line.size() < 3)
    {
        Check(false, "a Plague Doctor cures his nearest: the line-up could not be spawned");
        return;
    }
    const double Now = UBwSimulationClock::GetSimTime(GameMode->GetWorld());
    // The last Grunt is afflicted too, so that keeping its statuses means something. The 40 burn
    // damage gets past armour and leaves every ally hurt, so that a heal has room to show.
    for (size_t Index = 1; Index < Line.size(); ++Index)
    {
        ABwEnemy& Ally = *Line[Index];
        Ally.DebugApplyBurn(0.1f, 60.0f, 1, 0.0f, nullptr, 1);
        Ally.DebugApplyPairSlow(-1, 0, 3.0f, Now + 60.0);
        Ally.DebugApplyDamage(40.0f, EBwDamageKind::Burn, nullptr, 0);
    }
    // Ends 0.2 s before the cure is due; the 0.4 s run below carries time across it.
    RunSeconds(Cure.Cooldown - 0.2);
    ABwEnemy& First = *Line[1];
    ABwEnemy& Last = *Line.back();
    First.DebugApplySlow(0.5f, 60.0f);
    First.DebugApplyNovaChill(60.0f);
    // Without this, allies that never took the statuses would count as cured.
    const bool bBefore = First.bSlowed && First.bFrozen && Last.IsAfflicted();
    const float H0 = First.Health;
    RunSeconds(0.4);
    int32 Cured = 0;
    for (size_t Index = 1; Index + 1 < Line.size(); ++Index)
    {
        Cured += Line[Index]->IsAfflicted() ? 0 : 1;
    }
    const float H1 = First.Health;
    const bool bKept = Last.IsAfflicted();
    Check(bBefore && Cured == Cure.MaxCured && std::abs(H1 - H0) <= 1.0f && bKept && Last.Sundered > 0.0f,
          FString::Printf("a Plague Doctor cures his %d nearest of burn, sunder, slow and freeze (%d cured) without "
                          "healing them (%.0f healed; a status stops it); the next keeps its own (%s)",
                          Cure.MaxCured, Cured, H1 - H0, bKept ? "kept" : "CURED TOO"));

    const float H2 = First.Health;
    // The last run ended 0.2 s after the first cure, so one more cooldown takes in exactly one
    // further cure. With a cooldown of 5 s the cures fall at 5 and 10, and this run goes from 5.2
    // to 10.2.
    RunSeconds(Cure.Cooldown);
    const float H3 = First.Health;
    // A heal can't pass full health: at 100 maximum and 60 left, a fraction of 0.1 gives 10, but
    // 0.5 gives 40 and not 50.
    const float Expected = std::min(Cure.HealFraction * First.Stats.MaxHealth, First.Stats.MaxHealth - H2);
    Check(std::abs(H3 - H2 - Expected) <= 1.0f,
          FString::Printf("his next cure heals a hurt ally with no status %.0f (expected %.0f)", H3 - H2, Expected));
}

void FBwEnemySelfTest::CheckSplitter()
{
    using namespace BwEnemySelfTestSupportPrivate;
    const FBwEndlessEnemy* const Entry = FindInPool(*LoadedRules, "Splitter");
    UBwEnemyDefinition* const Pieces = Entry ? Entry->Enemy->SplitsInto.Get() : nullptr;
    // Covers both a missing pool entry and one that splits into nothing, so Entry can be used
    // freely from here on.
    if (!Pieces)
    {
        Check(false, "the Splitter check needs a Splitter in the endless pool that splits");
        return;
    }
    const TArray<ABwEnemy*> Spawned = SpawnEnemyAt(Entry->Enemy, 0.6f * GetPathLength(), {});
    if (Spawned.empty())
    {
        Check(false, "a Splitter killed bursts: it could not be spawned");
        return;
    }
    ABwEnemy& Splitter = *Spawned.front();
    // Copied before the kill, as the pieces are measured from where it stood alive.
    const FVector Fell = Splitter.GetActorLocation();
    // Counts over the whole world, so pieces already about are included; only the difference
    // across the kill tells how many burst out.
    const auto CountPieces = [this, Pieces]()
    {
        int32 Count = 0;
        for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
        {
            Count += It->IsAliveForShow() && It->Definition == Pieces ? 1 : 0;
        }
        return Count;
    };
    const int32 Before = CountPieces();
    Kill(&Splitter);
    // No time is stepped after the kill: the pieces must be there as soon as it returns.
    const int32 After = CountPieces();
    int32 Near = 0;
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        const FVector Where = It->GetRootComponent() ? It->GetActorLocation() : FVector::ZeroVector;
        const double Dx = Where.X - Fell.X;
        const double Dy = Where.Y - Fell.Y;
        // Compares squared distances on the ground plane, leaving height out. Earlier pieces
        // nearby count as well, which is why the check asks for at least SplitCount.
        Near += It->IsAliveForShow() && It->Definition == Pieces &&
                        Dx * Dx + Dy * Dy < static_cast<double>(SplitterReach) * SplitterReach
                    ? 1
                    : 0;
    }
    const int32 SplitCount = Entry->Enemy->SplitCount;
    // The 3 pieces and wave 24 are fixed here on purpose of the check, so changing either in the
    // rules means changing this line and its text.
    Check(!Splitter.IsAliveForShow() && After - Before == SplitCount && SplitCount == 3 && Near >= SplitCount &&
              Entry->FirstWave == 24,
          FString::Printf("a Splitter killed bursts into %d %s (%d expected), %d of them where it fell; it joins the "
                          "pool from wave %d (24)",
                          After - Before, *Pieces->DisplayName.ToString(), SplitCount, Near, Entry->FirstWave));
}
