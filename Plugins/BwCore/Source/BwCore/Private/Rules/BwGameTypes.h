#pragma once

// The game's vocabulary of kinds. Every enumerator's number is what records, saves and snapshots store, and
// several rules tables are indexed by it (trait scales by EBwTrait, stat scales by EBwStat, the gold ledger
// by EBwGoldSource): numbered from 0 in declaration order, so only ever append, never reorder or remove.

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwGameTypes.generated.h"

// ---- Towers

// What a tower does.
UENUM()
enum class EBwTrait : uint8
{
    Splash,
    Chain,
    Burn,
    Slow,
    FrostNova,
    Crit,
    Ramp,
    ArmorPierce,
    Aura,
    Income,
    Reach,
    Sunder,
    Poison,
    Summon,
    Pierce,
    Eat,
    Detonate,
    Boomerang,
};

// A trait's bit in FBwTowerSpec::GetTraitMask.
constexpr uint32 BwTraitBit(const EBwTrait Trait)
{
    return 1u << static_cast<uint32>(Trait);
}

// How strongly a trait works on a tower; the merge rules give each tier its strength.
UENUM()
enum class EBwTraitTier : uint8
{
    Primary,
    Secondary,
    Tertiary,
};

// One number of a tower as skills, masteries, branch changes and training name it (FBwTowerStats::GetStat).
UENUM()
enum class EBwStat : uint8
{
    Damage,
    Range,
    FireInterval,
    SplashRadius,
    ChainJumps,
    BurnDamagePerSecond,
    BurnMaxStacks,
    BurnDamageAmpPerStack,
    SlowMultiplier,
    CritInterval,
    CritMultiplier,
    NovaSeconds,
    NovaFreezeDuration,
    NovaDamage,
    RampPerShot,
    RampMaxBonus,
    ArmorPierce,
    FireRateBonus,
    AuraGlobal,
    IncomePerWave,
    RangeBonus,
    SunderArmor,
    SunderDuration,
    ChainRange,
    PoisonDamagePerSecond,
    PoisonMaxStacks,
    PoisonEffectAmpPerStack,
    SummonHealth,
    SummonMaxCount,
    SummonInterval,
    PierceCount,
    PierceWidth,
    PoisonContagion,
    EatDamagePerSecond,
    EatCount,
    DetonateBonus,
    GooSeconds,
    BleedPerMetre,
    BleedSeconds,
    ThrowHits,
    ThrowWidth,
    ChainDamageKept,
    BurnSeconds,
    CritRate,
    SlowDepth,
    HealthBite,
    IncomeLeech,
    IncomeDelayWaves,
    EatSeconds,
    EatsPerLife,
    ShotCount,
    PoisonSpreadRadius,
    PoisonStacksPerHit,
    BrittleHit,
    SunderInRange,
    IncomeGoldShare,
    IncomeShareFromWave,
};

// How a branch's change (FBwWayChange) alters a stat.
UENUM()
enum class EBwWayOp : uint8
{
    Multiply,
    Add,
    Set,
};

// A tower's look and role: theme visuals, hat layers, merge recipes and voice lines.
UENUM()
enum class EBwTowerRole : uint8
{
    SingleTarget,
    Splash,
    Slow,
    Support,
    Chain,
    Burn,
    Economy,
    Poison,
    Summoner,
    Railgun,
    Trapper,
    Gourmand,
    Detonator,
    Boomerang,
};

// How a tower's attack reaches the enemy: no attack of its own, a shot, or everything in range at once.
UENUM()
enum class EBwDelivery : uint8
{
    None,
    Projectile,
    Pulse,
};

// Which enemy in range a tower picks.
UENUM()
enum class EBwTargetingMode : uint8
{
    First,
    Last,
    Strongest,
    Closest,
    Unafflicted,
    Weakest,
    Fastest,
    BossFirst,
    GuardedLast,
};

// A unique skill that changes how a tower attacks; each but None belongs to one trait.
UENUM()
enum class EBwAttackModifier : uint8
{
    None,
    FocusFire,
    ClusterShell,
    ColdStacks,
    Overcharge,
    Overload,
    Wildfire,
    Festering,
    Martyrs,
    Ricochet,
    ProtectionRacket,
    Feast,
    TimeFuse,
    Orbit,
};

// What a skill node grants beside its stat scales.
UENUM()
enum class EBwUniqueSkill : uint8
{
    None,
    AttackModifier,
    Weight,
};

// The kind of damage that enemies can resist.
UENUM()
enum class EBwDamageType : uint8
{
    Physical,
    Blast,
    Lightning,
    Fire,
    Frost,
    Poison,
    Summon,
};

// How a piece of damage was dealt, as the simulation reports and credits it.
UENUM()
enum class EBwDamageKind : uint8
{
    Hit,
    Burn,
    Poison,
    Summon,
    Eat,
    Strain,
    Bleed,
    Confetti,
};

// The look of a floating damage number.
UENUM()
enum class EBwDamageNumberKind : uint8
{
    Hit,
    Crit,
    Burn,
    Armoured,
    Poison,
};

// ---- Enemies

// What a node of the enemies' skill tree strengthens.
UENUM()
enum class EBwEnemySkill : uint8
{
    None,
    Health,
    Armor,
    ThickHide,
    Speed,
    SlowResistance,
    FreezeResistance,
    Horde,
    Packed,
    Frequency,
    GuardCount,
    WardReach,
    ThrowDistance,
    ThrowRate,
    CureCount,
    SwallowReach,
    SwallowCopies,
    SplitCopies,
    BodyLength,
    HeadArmor,
    BossHealth,
    BossArmor,
    BossSummons,
};

// How an enemy's model moves as it walks.
UENUM()
enum class EBwEnemyMotion : uint8
{
    Walk,
    Hop,
    Flop,
    Slither,
    Float,
    None,
};

// The look of a tether from a tower to what it holds.
UENUM()
enum class EBwTetherLook : uint8
{
    Rope,
    Tongue,
    Vine,
    Chain,
};

// ---- Matches

// The replicated phase of a match.
UENUM()
enum class EBwMatchPhase : uint8
{
    Building,
    WaveInProgress,
    Won,
    Lost,
};

// How the players' gold is kept: one team purse, or a purse each with income split or kept by the earner.
UENUM()
enum class EBwGoldMode : uint8
{
    Shared,
    SharedIncome,
    Split,
};

// Who gets a tower's income.
UENUM()
enum class EBwIncomeRouting : uint8
{
    Owner,
    Everyone,
};

// The lines of a gold ledger; earned amounts are indexed by this number.
UENUM()
enum class EBwGoldSource : uint8
{
    Kills,
    Leech,
    Income,
    WaveBonus,
    Refunds,
    Spending,
    Tempo,
    GiftsReceived,
    GiftsGiven,
};

// The kind of map.
UENUM()
enum class EBwMapType : uint8
{
    Valley,
    Chaos,
    OpenPath,
};

// The verdict on a spot for a new tower.
UENUM()
enum class EBwPlacement : uint8
{
    Ok,
    OffMap,
    OnPath,
    Overlaps,
    TooSteep,
    Foliage,
    NearCore,
    AtRim,
    AtEnds,
    EnemyInTheWay,
    NotInBeam,
};

// A player's answer to a merge that needs approval.
UENUM()
enum class EBwApproval : uint8
{
    Waiting,
    Approved,
    Declined,
};

// Why a merge changes a tower the way it does.
UENUM()
enum class EBwMergeReasonKind : uint8
{
    None,
    Skills,
    Owner,
    Trait,
    Stat,
};

// What a vote is about.
UENUM()
enum class EBwVoteKind : uint8
{
    None,
    Pause,
    Resume,
    Speed,
};

// A notable moment of a match, for the moments feed, logs and voice lines.
UENUM()
enum class EBwMoment : uint8
{
    WaveStart,
    WaveCleared,
    Milestone,
    LifeLost,
    LowLives,
    LastLife,
    BossDown,
    MergeMade,
    SignatureMade,
    GameOver,
    NewBest,
    PlayerLeft,
    PlayerTakenOver,
    PlayerBack,
};

// Facts about a run, kept as bits of a 32-bit mask: bit n is the tag numbered n.
UENUM()
enum class EBwRunTag : uint8
{
    WithAI,
    EnteredSeed,
    Daily,
    Duel,
    Mutator,
};

// What an achievement counts.
UENUM()
enum class EBwAchievementKind : uint8
{
    WinQuick,
    WinQuickHard,
    WinQuickFlawless,
    ReachWave,
    BuildTowers,
    Merge,
    MegaMerge,
    TowerDamage,
    ClearFoliage,
    DefeatBoss,
    LevelTower,
    SignatureTower,
    Potluck,
};

// The kind of an entry of the score ledger.
UENUM()
enum class EBwLedgerKind : uint8
{
    Game,
    Sent,
    Adopted,
    Flagged,
};

// The state of the online-services sign-in.
UENUM()
enum class EBwOnlineStatus : uint8
{
    Off,
    SigningIn,
    SignedIn,
    Failed,
};

// ---- Settings and theme

// Which damage numbers are shown.
UENUM()
enum class EBwDamageNumbersMode : uint8
{
    On,
    CritsOnly,
    Off,
};

// How much effect detail is drawn.
UENUM()
enum class EBwEffectsDetail : uint8
{
    Full,
    Reduced,
    Minimal,
};

// How much AI teammates talk.
UENUM()
enum class EBwAIChatter : uint8
{
    Quiet,
    Normal,
    Chatty,
};

// The themed surfaces of a map.
UENUM()
enum class EBwThemeSurface : uint8
{
    Ground,
    Path,
    Pad,
    Marker,
};
