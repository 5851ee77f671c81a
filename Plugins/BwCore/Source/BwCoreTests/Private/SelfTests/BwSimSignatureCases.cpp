/*
 * Fires one tower with three traits at enemies that stand still, and checks the cascade which that
 * set of traits sets off. Each case builds a board, runs it for half a second and reads the
 * outcome from the board's events and from the enemies' health and stacks. Every case demands
 * exactly one cascade of the expected kind, then looks for an effect that the tower's own shot
 * could not explain. All but BountyBarrage first set the cascade strengths to 1, so that damage
 * can be compared with the plain numbers in the stats.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

namespace BwSimSignatureCasesPrivate
{
// Writes 1 through pointers into the board's own rules, so it has to run before the board is
// advanced. With full strength a cascade hit from a tower of damage 10 can be expected to cost 10,
// whatever the tuned strengths are.
void SetCascadeStrengthsToOne(FBwSimTestBoard& Board)
{
    FBwSignatureFusions& Signatures = Board.Rules->SignatureFusions;
    for (float* const Strength :
         {&Signatures.MarkedShotStrength, &Signatures.ShellStrength, &Signatures.ArcStrength, &Signatures.LanceStrength,
          &Signatures.SpiritStrength, &Signatures.DetonationStrength, &Signatures.CutStrength})
    {
        *Strength = 1.0f;
    }
}

// Compares the whole list, so it fails when there was no cascade, when the kind is another, and
// also when the right one went off twice.
bool IsSingleCascade(const FBwSimTestBoard& Board, const uint8 Fusion)
{
    return Board.Events.CascadeKinds == TArray<uint8>{Fusion};
}

// Number of cascades of whatever kind, for the messages: it tells a failure by count from a
// failure by kind.
int32 Cascades(const FBwSimTestBoard& Board)
{
    return static_cast<int32>(Board.Events.CascadeKinds.size());
}

// Health an enemy has lost, given the maximum it was spawned with. The caller must pass that same
// maximum, since it isn't looked up.
float Lost(const FBwSimTestBoard& Board, const int32 EnemyId, const float MaxHealth)
{
    return MaxHealth - Board.HealthOf(EnemyId);
}

// Words for the messages, where a bool would print as a number.
const char* YesOrNo(const bool bYes)
{
    return bYes ? "yes" : "no";
}
} // namespace BwSimSignatureCasesPrivate

// The traits are Pierce, Burn and Poison. Of four enemies in a row the shot's own line can stop
// early, so damage and burning further down the lane have to come from the lances.
void Cinderlance(FBwSelfTestTally& Tally)
{
    using namespace BwSimSignatureCasesPrivate;
    FBwSimTestBoard Board;
    SetCascadeStrengthsToOne(Board);
    Board.AddTowerWithStats(
        {EBwTrait::Pierce, EBwTrait::Burn, EBwTrait::Poison},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 10.0f;
            Stats.Range = 1000.0f;
            // The line is kept to 2 enemies, while four stand within the range of 1000. Those at
            // 700 and 900 are thus left for the lances.
            Stats.PierceCount = 2;
            Stats.PierceWidth = 90.0f;
            // Burn and poison are nearly harmless here: five burn stacks would cost 5 x 0.001 x
            // 0.5 = 0.0025 in the half second. A loss of about 10 must therefore be a hit, while
            // the stacks still show who was set alight.
            Stats.BurnDamagePerSecond = 0.001f;
            Stats.BurnDuration = 10.0f;
            Stats.BurnMaxStacks = 5;
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 5;
        },
        FVector::ZeroVector);
    TArray<int32> Enemies;
    for (const float At : {300.0f, 500.0f, 700.0f, 900.0f})
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = 1000.0f;
        Stats.Speed = 0.0f;
        Enemies.push_back(Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, At, Board.EnemyCount++, nullptr, 0));
    }
    Board.Advance(0.5f);
    bool bAll = true;
    FString Beyond;
    // Starts at 1, as the nearest enemy is the shot's own target and says nothing about the
    // lances.
    for (size_t Index = 1; Index < Enemies.size(); ++Index)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Enemies[Index]);
        const int32 Burning = Enemy ? Enemy->Burn.Stacks : -1;
        const float Health = Enemy ? Enemy->Health : -1.0f;
        // 990.1 is a loss of 10 from 1000 with 0.1 of slack for rounding. A missing enemy has -1
        // stacks and fails too; the message then shows it as 1001.0 lost.
        bAll = bAll && Enemy && Burning >= 1 && Health <= 990.1f;
        Beyond += FString::Printf("%s%.1f lost, %d burning", Beyond.IsEmpty() ? "" : "; ", 1000.0f - Health, Burning);
    }
    Tally.Check(bAll && IsSingleCascade(Board, 10),
                FString::Printf("Cinderlance: lances run on down the lane past where the line stopped: %s (each 10+ "
                                "lost and burning); %d cascades (1)",
                                *Beyond, Cascades(Board)));
}

// The traits are Splash, Poison and Summon. Two enemies 300 apart must both be hurt by one
// cascade, and the number of spirits must stop at the tower's summon limit.
void Rotswarm(FBwSelfTestTally& Tally)
{
    using namespace BwSimSignatureCasesPrivate;
    FBwSimTestBoard Board;
    SetCascadeStrengthsToOne(Board);
    Board.AddTowerWithStats(
        {EBwTrait::Splash, EBwTrait::Poison, EBwTrait::Summon},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 10.0f;
            Stats.Range = 300.0f;
            Stats.SplashRadius = 150.0f;
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 6;
            // B is 300 from A: outside the splash radius of 150, but inside this spread of 400.
            // Splash alone would leave B unhurt.
            Stats.PoisonSpreadRadius = 400.0f;
            Stats.SummonHealth = 20.0f;
            Stats.SummonMaxCount = 3;
            Stats.SummonInterval = 100.0f;
            Stats.SummonSpeed = 10.0f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1200.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 900.0f, 0.0f);
    Board.Advance(0.5f);
    // Spirits are counted by their clashes, so one that was sent out but met no enemy would be
    // missing from the 3.
    const int32 Spirits = Board.Events.Clashes;
    // 970 means at least 30 lost, three times the tower's damage of 10. The poison is too weak to
    // matter: six stacks cost 0.003 in half a second.
    Tally.Check(IsSingleCascade(Board, 11) && Spirits == 3 && Board.HealthOf(A) <= 970.0f &&
                    Board.HealthOf(B) <= 970.0f,
                FString::Printf("Rotswarm: %d spirits (the limit, 3), A lost %.1f and B %.1f (30+ each: shells and "
                                "spirits); %d cascades (1)",
                                Spirits, Lost(Board, A, 1000.0f), Lost(Board, B, 1000.0f), Cascades(Board)));
}

// The traits are Splash, Chain and Income. The case looks at who was leeched and not at damage,
// because leeching both enemies shows that the cascade carried the income trait along.
void Tollstorm(FBwSelfTestTally& Tally)
{
    using namespace BwSimSignatureCasesPrivate;
    FBwSimTestBoard Board;
    SetCascadeStrengthsToOne(Board);
    Board.AddTowerWithStats(
        {EBwTrait::Splash, EBwTrait::Chain, EBwTrait::Income},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 10.0f;
            Stats.Range = 300.0f;
            Stats.SplashRadius = 50.0f;
            Stats.ChainJumps = 2;
            // A and B are 200 apart, too far for the splash of 50 but well within a jump of 400.
            Stats.ChainRange = 400.0f;
            Stats.ChainDamageFalloff = 0.8f;
            Stats.IncomeLeech = 0.2f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1200.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 1000.0f, 0.0f);
    Board.Advance(0.5f);
    // Searched by membership, so neither the order of the leeches nor a repeated one affects the
    // result.
    const bool bA = BwHolds(Board.Events.LeechedEnemies, A);
    const bool bB = BwHolds(Board.Events.LeechedEnemies, B);
    Tally.Check(IsSingleCascade(Board, 41) && Board.Events.CascadeShells >= 1 && bA && bB,
                FString::Printf("Tollstorm: %d cascades (1, Tollstorm), %d shells (1+), A %s and B %s leeched (both)",
                                Cascades(Board), Board.Events.CascadeShells, bA ? "is" : "ISN'T", bB ? "is" : "ISN'T"));
}

// The traits are Splash, Income and Crit, and the cascade follows a kill. The strengths stay as
// the rules have them, so A is only required to have lost something, not a set amount.
void BountyBarrage(FBwSelfTestTally& Tally)
{
    using namespace BwSimSignatureCasesPrivate;
    FBwSimTestBoard Board;
    Board.AddTowerWithStats(
        {EBwTrait::Splash, EBwTrait::Income, EBwTrait::Crit},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 10.0f;
            Stats.Range = 300.0f;
            Stats.SplashRadius = 50.0f;
            Stats.CritInterval = 5;
            Stats.CritMultiplier = 3.0f;
            Stats.IncomeLeech = 0.2f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1000.0f, 0.0f);
    // 15 health outlasts a plain hit of 10 but not a crit of 3 x 10 = 30. B stands 200 from A,
    // beyond the splash of 50, so the shot that hits B doesn't reach A by itself.
    const int32 B = Board.AddEnemy(15.0f, 0.0f, 1200.0f, 0.0f);
    Board.Advance(0.5f);
    const FBwSimTestEvents& Events = Board.Events;
    const bool bKilled = BwHolds(Events.Killed, B);
    const bool bLeechedA = BwHolds(Events.LeechedEnemies, A);
    // The leeched list must be exactly A. Finding the killed B in it, or A twice, fails the check,
    // which a plain search for A would let through.
    Tally.Check(
        bKilled && Events.LeechedEnemies == TArray<int32>{A} && Board.HealthOf(A) < 1000.0f &&
            Events.CascadeShells >= 1 && IsSingleCascade(Board, 35),
        FString::Printf("Bounty Barrage: B killed %s (yes); leeched %d enemies, A %s (1, A); A lost %.1f (some, "
                        "from the jackpot); %d shells (1+); %d cascades (1)",
                        YesOrNo(bKilled), static_cast<int32>(Events.LeechedEnemies.size()), YesOrNo(bLeechedA),
                        Lost(Board, A, 1000.0f), Events.CascadeShells, Cascades(Board)));
}

// The traits are Detonate, Burn and Poison, and the case is about order: stacks must burst before
// the cascade puts new ones on. It reads that order from the stacks left behind.
void Flashpoint(FBwSelfTestTally& Tally)
{
    using namespace BwSimSignatureCasesPrivate;
    FBwSimTestBoard Board;
    SetCascadeStrengthsToOne(Board);
    Board.AddTowerWithStats(
        {EBwTrait::Detonate, EBwTrait::Burn, EBwTrait::Poison},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 1.0f;
            Stats.Range = 300.0f;
            // A stack is worth 10 a second for 10 seconds, so 100 when it bursts whole. The
            // amplifiers further down are zero to keep that sum plain.
            Stats.BurnDamagePerSecond = 10.0f;
            Stats.BurnDuration = 10.0f;
            Stats.BurnMaxStacks = 5;
            Stats.BurnDamageAmpPerStack = 0.0f;
            Stats.PoisonDamagePerSecond = 10.0f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 5;
            Stats.PoisonEffectAmpPerStack = 0.0f;
            Stats.PoisonSpreadRadius = 0.0f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(100000.0f, 0.0f, 1200.0f, 0.0f);
    Board.Advance(0.5f);
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(A);
    const int32 Burning = Enemy ? Enemy->Burn.Stacks : -1;
    const int32 Poisoned = Enemy ? Enemy->Poison.Stacks : -1;
    Tally.Check(
        Enemy && IsSingleCascade(Board, 55) && Burning == 0 && Enemy->Health < 99700.0f && Poisoned >= 1,
        FString::Printf("Flashpoint: the web's detonation goes first: A burning %d (0, burst), poisoned %d (1+, "
                        "re-armed after it), lost %.0f (over 300: two burns and two poisons burst); %d cascades "
                        "(1, Flashpoint)",
                        Burning, Poisoned, Lost(Board, A, 100000.0f), Cascades(Board)));
}
