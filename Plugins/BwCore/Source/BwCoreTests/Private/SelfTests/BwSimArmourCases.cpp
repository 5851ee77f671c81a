/*
 * Tests armour and the goo coat on small boards. Armour compares the damage that ApplyDamage
 * returns for two hits and a burn. GooCoat runs the coat against statuses, throws, swallowing,
 * guarding and curing, usually setting a coated enemy beside an uncoated one in the same
 * situation. Enemies are placed with SpawnStill or AddEnemy, coated with ApplyGoo, and read back
 * through small helpers that return a fallback when the enemy is gone. In most cases the coat must
 * go on before the effect under test, because that is the order being checked.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

namespace BwSimArmourCasesPrivate
{
// An enemy with a skill, standing still: the stats as given with Speed 0.
int32 SpawnStill(FBwSimTestBoard& Board, FBwEnemyStats Stats, const float Distance)
{
    // Stats is a copy, so the caller's own stats keep their speed. With no walking, any change in
    // distance comes from the effect under test.
    Stats.Speed = 0.0f;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, Board.EnemyCount++, nullptr, 0);
}

FBwEnemyStats WithHealth(const float MaxHealth)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    return Stats;
}

void Burn(FBwSimTestBoard& Board, const int32 EnemyId, const float PerSecond, const float Seconds)
{
    Board.Sim.ApplyBurn(EnemyId, PerSecond, Seconds, 5, 0.0f, 0, 1, true, false);
}

// EndTime is a moment on the simulation's clock, so the current SimTime is taken off to get the
// seconds left. A missing enemy gives -1, which matches none of the expected durations.
float BurnLeft(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? static_cast<float>(Enemy->Burn.EndTime - Board.Sim.SimTime) : -1.0f;
}

float PoisonLeft(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? static_cast<float>(Enemy->Poison.EndTime - Board.Sim.SimTime) : -1.0f;
}

bool IsCoated(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bGooed;
}

float DistanceOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Distance : -1.0f;
}

// A missing enemy gives -1, which stays distinct from the 0 that GooGuards expects for an
// unguarded one.
int32 GuardOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->GuardianId : -1;
}

// The capitals make the failed part stand out in a message that reports several conditions at
// once.
const char* YesOrNo(const bool bYes)
{
    return bYes ? "yes" : "NO";
}

// A and B get the same 4 s burn and poison, but B is coated first. The coat makes them last half
// as long again: 4 x 1.5 = 6 s on B, against a plain 4 s on A.
void GooSealsStatuses(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 500.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 600.0f, 0.0f);
    Board.Sim.ApplyGoo(B, 1.0f);
    for (const int32 Id : {A, B})
    {
        Burn(Board, Id, 1.0f, 4.0f);
        Board.Sim.ApplyPoison(Id, 1.0f, 4.0f, 5, 0.0f, 0, 1);
    }
    Tally.Check(BwNear(BurnLeft(Board, A), 4.0, 0.01) && BwNear(PoisonLeft(Board, A), 4.0, 0.01) &&
                    BwNear(BurnLeft(Board, B), 6.0, 0.01) && BwNear(PoisonLeft(Board, B), 6.0, 0.01),
                FString::Printf("goo seals a burn and a poison in: 4 s become %.2f and %.2f (expected 6, a half "
                                "more), uncoated %.2f and %.2f (4)",
                                BurnLeft(Board, B), PoisonLeft(Board, B), BurnLeft(Board, A), PoisonLeft(Board, A)));
    // The two readings straddle the end of the 1 s coat, at 0.9 s and 1.1 s. bHeld has to be taken
    // before the second advance, since the coat is gone after it.
    Board.Advance(0.9f);
    const bool bHeld = IsCoated(Board, B) && !IsCoated(Board, A);
    Board.Advance(0.2f);
    Tally.Check(bHeld && !IsCoated(Board, B), "the coat holds for its second and is gone after it");
    // B's sealed burn still has about 4.9 s to run here (6 - 1.1). Expecting 4 therefore also
    // shows that a new burn sets the end time afresh instead of keeping the later one.
    Burn(Board, B, 1.0f, 4.0f);
    Tally.Check(BwNear(BurnLeft(Board, B), 4.0, 0.01),
                FString::Printf("and a burn put on after it is a plain 4 s again: %.2f", BurnLeft(Board, B)));
}

// The thrower stands between two equal allies, each 20 cm away and well inside its radius of 300,
// and it may throw both. Only the coat tells them apart. The stun is 0, so nothing but the flight
// is measured.
void GooCutsAThrow(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Thrower = WithHealth(1000.0f);
    Thrower.Throw.bThrows = true;
    Thrower.Throw.Radius = 300.0f;
    Thrower.Throw.Cooldown = 1.0f;
    Thrower.Throw.MaxThrown = 2;
    Thrower.Throw.Distance = 900.0f;
    Thrower.Throw.FlightSeconds = 0.5f;
    Thrower.Throw.StunSeconds = 0.0f;
    SpawnStill(Board, Thrower, 500.0f);
    const int32 Plain = SpawnStill(Board, WithHealth(1000.0f), 520.0f);
    const int32 Coated = SpawnStill(Board, WithHealth(1000.0f), 480.0f);
    Board.Sim.ApplyGoo(Coated, 10.0f);
    // Longer than the cooldown and the flight together (1 + 0.5 s), so a throw has landed by the
    // time the distances are read.
    Board.Advance(1.8f);
    const float PlainFlight = DistanceOf(Board, Plain) - 520.0f;
    const float CoatedFlight = DistanceOf(Board, Coated) - 480.0f;
    // Read from the board's rules, so the expectation follows a change of the setting. A cut of
    // 0.5, for example, would expect 450 of the 900.
    const float Cut = Board.Rules->GooThrowCut;
    Tally.Check(BwNear(DistanceOf(Board, Plain), 1420.0, 40.0) && BwNear(CoatedFlight, (1.0f - Cut) * 900.0f, 40.0),
                FString::Printf("a Berserker's throw: the plain ally flies %.0f (expected 900), the goo-coated one "
                                "%.0f (expected %.0f: the throw cut by %.0f%%)",
                                PlainFlight, CoatedFlight, (1.0f - Cut) * 900.0f, Cut * 100.0f));
}

// The allies stand 20, 40 and 60 cm from the Paladin, inside its radius of 450, and it has room
// for three. Neither reach nor capacity can then explain why A3 is left unguarded; only the coat
// can.
void GooGuards(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Paladin = WithHealth(1000.0f);
    Paladin.Guard.bGuards = true;
    Paladin.Guard.Radius = 450.0f;
    Paladin.Guard.MaxGuarded = 3;
    // A share of 1 moves the whole hit to the guardian, so A1 keeps all 1000 and P drops by the
    // full 100.
    Paladin.Guard.Share = 1.0f;
    const int32 P = SpawnStill(Board, Paladin, 500.0f);
    const int32 A1 = SpawnStill(Board, WithHealth(1000.0f), 520.0f);
    const int32 A2 = SpawnStill(Board, WithHealth(1000.0f), 540.0f);
    const int32 A3 = SpawnStill(Board, WithHealth(1000.0f), 560.0f);
    Board.Sim.ApplyGoo(A3, 10.0f);
    Board.Advance(0.1f);
    Tally.Check(GuardOf(Board, A1) == P && GuardOf(Board, A2) == P && GuardOf(Board, A3) == 0,
                "a Paladin takes the plain allies under its guard and not the coated one");
    // A2 is already guarded at this point, so this tests letting go, where A3 tested not being
    // taken. The advance after it gives the simulation time to update the guards.
    Board.Sim.ApplyGoo(A2, 10.0f);
    Board.Advance(0.1f);
    Tally.Check(GuardOf(Board, A1) == P && GuardOf(Board, A2) == 0, "and lets go of one that gets coated");
    Board.Sim.ApplyDamage(A1, 100.0f, EBwDamageKind::Hit, 0, false);
    Board.Sim.ApplyDamage(A2, 100.0f, EBwDamageKind::Hit, 0, false);
    Tally.Check(BwNear(Board.HealthOf(A1), 1000.0, 0.01) && BwNear(Board.HealthOf(P), 900.0, 0.01) &&
                    BwNear(Board.HealthOf(A2), 900.0, 0.01),
                FString::Printf("a hit on the guarded ally lands on the Paladin (ally %.0f, Paladin %.0f: 1000, 900), "
                                "one on the coated ally on itself (%.0f: 900)",
                                Board.HealthOf(A1), Board.HealthOf(P), Board.HealthOf(A2)));
}

// The patient needs three things at once: it is coated, burning and at half health. The doctor
// mends one of them per cooldown, so the state after each cure reveals the order.
void GooCures(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Doctor = WithHealth(1000.0f);
    Doctor.Cure.bCures = true;
    Doctor.Cure.Radius = 450.0f;
    Doctor.Cure.Cooldown = 1.0f;
    Doctor.Cure.MaxCured = 3;
    Doctor.Cure.HealFraction = 0.5f;
    SpawnStill(Board, Doctor, 500.0f);
    const int32 Patient = SpawnStill(Board, WithHealth(1000.0f), 520.0f);
    Board.Sim.FindEnemy(Patient)->Health = 500.0f;
    // The coat and the burn are given 60 s, so neither can run out by itself during the case. The
    // burn is so weak that the health stays practically at 500.
    Board.Sim.ApplyGoo(Patient, 60.0f);
    Burn(Board, Patient, 0.001f, 60.0f);
    // True only once the coat is off and before any healing, with the burn present or absent as
    // asked. Health of 500.01 or more would mean that the heal came too early.
    const auto Stage = [&Board, Patient](const bool bBurning)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Patient);
        return Enemy && !Enemy->bGooed && (Enemy->Burn.Stacks > 0) == bBurning && Enemy->Health < 500.01f;
    };
    // With a cooldown of 1 s, the readings at 1.3, 2.3 and 3.3 s each fall between two cures. The
    // last one heals half of 1000, from 500 up to 1000.
    Board.Advance(1.3f);
    const bool bGooFirst = Stage(true);
    Board.Advance(1.0f);
    const bool bBurnNext = Stage(false);
    Board.Advance(1.0f);
    const float Health = Board.HealthOf(Patient);
    const bool bHealed = BwNear(Health, 1000.0, 0.5);
    Tally.Check(bGooFirst && bBurnNext && bHealed,
                FString::Printf("a Plague Doctor's cures go goo first (goo off, still burning, not healed: %s), then "
                                "the burn (%s), then heal (%.0f of 1000: %s)",
                                YesOrNo(bGooFirst), YesOrNo(bBurnNext), Health, YesOrNo(bHealed)));
}
} // namespace BwSimArmourCasesPrivate

// Returns whether the victim was reported as killed and gives the swallowing through the out
// parameter, because the two are expected to exclude each other. GooCoat calls it once plain and
// once coated.
bool MeasureGluttonSwallow(const bool bCoated, bool& bOutSwallowed)
{
    using namespace BwSimArmourCasesPrivate;
    FBwSimTestBoard Board;
    FBwEnemyStats Glutton = WithHealth(100.0f);
    Glutton.Swallow.bSwallows = true;
    const int32 G = SpawnStill(Board, Glutton, 500.0f);
    const int32 Victim = Board.AddEnemy(10.0f, 0.0f, 520.0f, 0.0f);
    if (bCoated)
    {
        Board.Sim.ApplyGoo(Victim, 5.0f);
    }
    Board.Sim.ApplyDamage(Victim, 1000000.0f, EBwDamageKind::Hit, 0, false);
    const FBwSimEnemy* const Swallower = Board.Sim.FindEnemy(G);
    // Read straight after the damage with no advance between, so the swallow has to be decided
    // while the lethal hit is being applied.
    bOutSwallowed = Swallower && Swallower->SwallowedId == Victim;
    return BwHolds(Board.Events.Killed, Victim);
}

// The enemy has 4 armour. A 10 hit deals 10 - 4 = 6; a 3 hit would go below zero and is held at a
// fifth of itself, 0.6; a burn skips armour and deals its full 3. The total of 9.6 leaves the
// enemy alive on its 100 health.
void Armour(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Enemy = Board.AddEnemy(100.0f, 0.0f, 0.0f, 4.0f);
    const float Ten = Board.Sim.ApplyDamage(Enemy, 10.0f, EBwDamageKind::Hit, 0, false);
    Tally.Check(BwNear(Ten, 6.0, 0.01), FString::Printf("a 10 hit on 4 armour deals %.2f (expected 6)", Ten));
    const float Three = Board.Sim.ApplyDamage(Enemy, 3.0f, EBwDamageKind::Hit, 0, false);
    Tally.Check(BwNear(Three, 0.6, 0.01),
                FString::Printf("a 3 hit deals %.2f (expected 0.6: never under a fifth of the hit)", Three));
    const float Burnt = Board.Sim.ApplyDamage(Enemy, 3.0f, EBwDamageKind::Burn, 0, false);
    Tally.Check(BwNear(Burnt, 3.0, 0.01), FString::Printf("burn ignores armour: 3 deals %.2f", Burnt));
}

void GooCoat(FBwSelfTestTally& Tally)
{
    using namespace BwSimArmourCasesPrivate;
    GooSealsStatuses(Tally);
    GooCutsAThrow(Tally);
    // Both runs happen before the check, because each one only means something beside the other:
    // the same lethal hit, with the coat as the single difference.
    bool bPlainSwallowed = false;
    bool bCoatedSwallowed = false;
    const bool bPlainKilled = MeasureGluttonSwallow(false, bPlainSwallowed);
    const bool bCoatedKilled = MeasureGluttonSwallow(true, bCoatedSwallowed);
    const auto Swallowed = [](const bool bYes) { return bYes ? "swallowed" : "not"; };
    const auto Killed = [](const bool bYes) { return bYes ? "yes" : "no"; };
    Tally.Check(bPlainSwallowed && !bPlainKilled && !bCoatedSwallowed && bCoatedKilled,
                FString::Printf("a Glutton swallows the dying plain enemy (%s, killed %s) but not the coated one (%s, "
                                "killed %s)",
                                Swallowed(bPlainSwallowed), Killed(bPlainKilled), Swallowed(bCoatedSwallowed),
                                Killed(bCoatedKilled)));
    GooGuards(Tally);
    GooCures(Tally);
}
