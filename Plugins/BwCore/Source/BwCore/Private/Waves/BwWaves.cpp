/*
 * Turns a wave number into the groups, multipliers and clear bonus that are sent. GetWave copies
 * an authored wave or has MakeEndlessWave compose one, and BwBuildWaveGroups then layers mutators,
 * difficulty, skills, twist, pacts and health on that copy in a fixed order, since later steps
 * read what earlier ones wrote. The random draws made here come from streams seeded with the
 * context's seed, a wave number or boss level and mostly a salt, so the same context and number
 * draw the same again. The functions here keep no wave between calls and work on a wave of their
 * own, leaving the rules as they are.
 */
#include "Waves/BwWaves.h"

#include "BwLog.h"
#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwMutatorNames.h"

#include <algorithm>
#include <cmath>

namespace BwWavesPrivate
{
// Salts of the waves' seeded streams: each roll of a wave draws from a stream of its own.
constexpr uint32 EscortSalt = 941063;
constexpr uint32 TwistSalt = 487767;
constexpr uint32 BossSalt = 45141;
// The wave whose seed picks the rogue boss.
constexpr uint32 RogueBossWave = 5;

// Caps both the endless health multiplier and the boss's own health before it is divided by the
// wave's.
constexpr double MaxEndlessHealth = 1e12;
constexpr double MaxEndlessBounty = 1000000.0;
// Far above the endless cap, so the health overrides can still raise a wave that already stands at
// 1e12, yet within the range of a float.
constexpr double MaxOverriddenHealth = 1e30;
// The rogue boss comes at half health.
constexpr float RogueBossHealthScale = 0.5f;

// An entry that may be drawn, with its weight already scaled by the enemy's frequency. Entry
// points into the rules' own enemy list, so a candidate must not outlive that list or a change to
// it.
struct FEndlessCandidate
{
    const FBwEndlessEnemy* Entry;
    double Weight;
};

bool HasMutator(const FBwWaveContext& Context, const FName& Mutator)
{
    return std::find(Context.Mutators.begin(), Context.Mutators.end(), Mutator) != Context.Mutators.end();
}

// Without skill scales the factor is 1, which leaves weights and escort chances as the rules give
// them.
float FrequencyScale(const FBwWaveContext& Context, const UBwEnemyDefinition* const Definition)
{
    return Context.EnemySkills ? Context.EnemySkills->GetFrequencyScale(Definition) : 1.0f;
}

// A product in double precision as a float multiplier, held at a cap (which also stands for a result that is
// not finite).
float CappedMultiplier(const double Value, const double Cap)
{
    // The finite test comes first because a comparison with NaN would not pick the cap reliably.
    // There is no lower bound: a negative value passes through.
    return static_cast<float>(std::isfinite(Value) ? std::min(Value, Cap) : Cap);
}

// BossEvery is tested before the modulo, which would otherwise divide by zero. AddBoss divides by
// BossEvery too and relies on this test having passed. With BossEvery 10 the boss waves are 10,
// 20, 30 and so on.
bool IsBossWave(const FBwEndlessRules& Endless, const int32 WaveNumber)
{
    return !Endless.Bosses.empty() && Endless.BossEvery >= 1 && WaveNumber % Endless.BossEvery == 0;
}

// Keeps the entries that have an enemy, a positive weight and a first wave already reached. They
// stay in the rules' order, and since DrawCandidate walks that order, reordering the list changes
// which enemies a given seed brings.
TArray<FEndlessCandidate> CollectCandidates(const FBwWaveContext& Context, const FBwEndlessRules& Endless,
                                            const int32 WaveNumber)
{
    TArray<FEndlessCandidate> Candidates;
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        if (Entry.Enemy && Entry.Weight > 0.0f && Entry.FirstWave <= WaveNumber)
        {
            const double Weight = static_cast<double>(Entry.Weight) * FrequencyScale(Context, Entry.Enemy);
            Candidates.push_back({&Entry, Weight});
        }
    }
    return Candidates;
}

// A weighted pick that uses up one fraction of the stream: the fraction of the total weight is
// counted down until a candidate takes it to zero or below. With weights 1 and 3, a fraction of
// 0.2 starts at 0.8 and falls to -0.2 at the first entry; 0.5 starts at 2, leaves 1 after the
// first and ends at the second. Candidates must not be empty.
const FBwEndlessEnemy& DrawCandidate(const TArray<FEndlessCandidate>& Candidates, const double TotalWeight,
                                     const FRandomStream& Stream)
{
    double Left = static_cast<double>(Stream.GetFraction()) * TotalWeight;
    for (const FEndlessCandidate& Candidate : Candidates)
    {
        Left -= Candidate.Weight;
        if (Left <= 0.0)
        {
            return *Candidate.Entry;
        }
    }
    // Reached only when rounding leaves a sliver above zero after the last subtraction; the last
    // candidate then takes the draw.
    return *Candidates.back().Entry;
}

// The drawn groups: the total count spread over the groups, the first ones taking the remainder.
void AddDrawnGroups(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber,
                    const int64 WavesBefore, FBwWave& Wave)
{
    const TArray<FEndlessCandidate> Candidates = CollectCandidates(Context, Endless, WaveNumber);
    // The wave is left without groups, which MakeEndlessWave takes as its sign to add no escorts,
    // boss or twist.
    if (Candidates.empty())
    {
        UE_LOG(LogBwCore, Warning, "Endless wave %d has no enemies to send: the rules' Endless enemy list is empty.",
               WaveNumber);
        return;
    }
    double TotalWeight = 0.0;
    for (const FEndlessCandidate& Candidate : Candidates)
    {
        TotalWeight += Candidate.Weight;
    }
    // Adding a half before the floor rounds to the nearest whole enemy: 3 waves at 1.5 each are
    // 4.5, which becomes 5.
    const double Grown = std::floor(static_cast<double>(WavesBefore) * Endless.CountPerWave + 0.5);
    // A wave before the endless ones would count below nothing: it sends no one.
    const int32 Total = std::max(FMath::TruncToInt32(Grown + static_cast<double>(Endless.BaseCount)), 0);
    // No more groups than enemies, so no group is empty while there is anyone to send, and at
    // least one, so the divisions below never divide by zero. A total of 14 over 4 groups gives 4,
    // 4, 3 and 3. A total of 0 leaves one group with a count of 0, so the wave still has a group
    // and the later steps still run.
    const int32 GroupCount = std::max(std::min(Endless.GroupsPerWave, Total), 1);
    const int32 PerGroup = Total / GroupCount;
    const int32 Remainder = Total % GroupCount;
    // The groups' stream takes no salt; the escorts and the twist mix theirs into this same hash.
    // One fraction is drawn per group, so a change to the number of groups does not disturb those
    // other streams.
    const FRandomStream Stream(
        static_cast<int32>(HashCombine(static_cast<uint32>(Context.Seed), static_cast<uint32>(WaveNumber))));
    for (int32 Index = 0; Index < GroupCount; ++Index)
    {
        const FBwEndlessEnemy& Drawn = DrawCandidate(Candidates, TotalWeight, Stream);
        FBwWaveGroup& Group = Wave.AddGroup();
        Group.Enemy = Drawn.Enemy;
        Group.Count = PerGroup + (Index < Remainder ? 1 : 0);
        // The cap applies after the split and the surplus is dropped, not passed to other groups,
        // so a wave may send fewer than Total. Zero or less means no cap.
        if (Drawn.MaxInGroup > 0)
        {
            Group.Count = std::min(Group.Count, Drawn.MaxInGroup);
        }
        Group.SpawnInterval = Drawn.SpawnInterval;
        Group.StartDelay = static_cast<float>(Index) * Endless.GroupStagger;
    }
}

// Every escort entry draws for every drawn group, eligible or not, so one entry's chance never shifts another's.
void AddEscorts(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber, FBwWave& Wave)
{
    if (Endless.Escorts.empty() || Wave.Groups.empty())
    {
        return;
    }
    const uint32 WaveSeed = HashCombine(static_cast<uint32>(Context.Seed), static_cast<uint32>(WaveNumber));
    const FRandomStream Stream(static_cast<int32>(HashCombine(WaveSeed, EscortSalt)));
    // Taken before anything is appended, so that escorts never draw escorts of their own.
    const size_t DrawnGroups = Wave.Groups.size();
    for (size_t Index = 0; Index < DrawnGroups; ++Index)
    {
        // Copied: appending escorts moves the groups.
        const UBwEnemyDefinition* const Escorted = Wave.Groups[Index].Enemy;
        const float StartDelay = Wave.Groups[Index].StartDelay;
        for (const FBwEndlessEscort& Escort : Endless.Escorts)
        {
            const float Draw = Stream.GetFraction();
            const bool bEligible = Escort.Enemy && Escort.Enemy != Escorted && Escort.FirstWave <= WaveNumber;
            // An enemy never escorts a group of its own kind. The chance is scaled like the
            // weights: 0.2 at a frequency scale of 1.5 succeeds for draws below 0.3.
            if (bEligible && Draw < Escort.Chance * FrequencyScale(Context, Escort.Enemy))
            {
                FBwWaveGroup& Group = Wave.AddGroup();
                Group.Enemy = Escort.Enemy;
                Group.Count = 1;
                Group.StartDelay = StartDelay + Escort.Delay;
            }
        }
    }
}

// Only the twist's id is stored here; BwBuildWaveGroups looks it up and applies it later.
// MakeEndlessWave calls this for waves that are not boss waves, so with a twist every 3 waves and
// a boss every 10, wave 30 gets the boss and no twist.
void AddTwist(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber, FBwWave& Wave)
{
    // The empty list and the interval are ruled out first: the index below needs at least one
    // twist, and the modulo a divisor other than zero.
    if (Endless.Twists.empty() || Endless.TwistEvery <= 0 || WaveNumber % Endless.TwistEvery != 0)
    {
        return;
    }
    const uint32 WaveSeed = HashCombine(static_cast<uint32>(Context.Seed), static_cast<uint32>(WaveNumber));
    const FRandomStream Stream(static_cast<int32>(HashCombine(WaveSeed, TwistSalt)));
    const int32 Index = Stream.RandHelper(static_cast<int32>(Endless.Twists.size()));
    Wave.Twist = Endless.Twists[static_cast<size_t>(Index)].Id;
}

// The boss's own health (wave × group) grows linearly from BossStartHealthMultiplier whatever the wave's growth,
// but never falls below BossLeastShareOfWave of the wave's.
float BossHealthScale(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber,
                      const float WaveHealth)
{
    // Growth counts from the first boss wave, which therefore has none. With BossEvery 10, growth
    // 0.1, difficulty growth 1 and a start multiplier of 2, wave 30 gives (0.1 × 20 + 1) × 2 = 6.
    const double BossWaves = static_cast<double>(std::max(WaveNumber - Endless.BossEvery, 0));
    const double Own =
        (static_cast<double>(Endless.BossHealthGrowth) * Context.Difficulty.BossGrowth * BossWaves + 1.0) *
        Endless.BossStartHealthMultiplier;
    // Dividing by the wave's multiplier cancels it out, as the group's scale is multiplied with it
    // later: an own health of 6 in a wave at 4 gives a scale of 1.5. The small floor keeps a wave
    // multiplier of zero from dividing by zero.
    const double Share = std::min(Own, MaxEndlessHealth) / std::max(static_cast<double>(WaveHealth), 0.0001);
    return static_cast<float>(std::max(static_cast<double>(Endless.BossLeastShareOfWave), Share));
}

// The boss rush brings the first boss of its own and every miniboss of the mix beside it.
void MakeBossRush(const FBwEndlessRules& Endless, const size_t BossGroup, FBwWave& Wave)
{
    // Replaces the boss already picked for the group with the first one flagged bIsBoss. If none
    // has the flag, the picked boss stays.
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Endless.Bosses)
    {
        if (Boss && Boss->bIsBoss)
        {
            Wave.Groups[BossGroup].Enemy = Boss;
            break;
        }
    }
    // Read as a value before groups are appended, since appending may move the ones already there.
    const float StartDelay = Wave.Groups[BossGroup].StartDelay;
    TArray<const UBwEnemyDefinition*> Minibosses;
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        const UBwEnemyDefinition* const Kind = Entry.Enemy;
        // A miniboss listed several times in the mix still comes once. Weight and first wave are
        // not looked at, so the rush also brings minibosses that could not be drawn yet.
        if (Kind && Kind->bMiniboss && std::find(Minibosses.begin(), Minibosses.end(), Kind) == Minibosses.end())
        {
            Minibosses.push_back(Kind);
            FBwWaveGroup& Group = Wave.AddGroup();
            Group.Enemy = Entry.Enemy;
            Group.Count = 1;
            Group.StartDelay = StartDelay;
        }
    }
}

// Call only for a wave that passed IsBossWave, and after the wave's health multiplier and other
// groups are set: the boss's scale is worked out from the one and its start time from the other.
void AddBoss(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber, FBwWave& Wave)
{
    // The boss comes halfway to the last spawn. The time is measured before its own group is
    // added, so that group can't affect it.
    const float StartDelay = BwWaveLastSpawnTime(Wave) * 0.5f;
    FBwWaveGroup& Group = Wave.AddGroup();
    // The quotient is the boss level: with BossEvery 10, wave 30 asks for level 3.
    Group.Enemy = PickBoss(Context, WaveNumber / Endless.BossEvery);
    Group.bBoss = true;
    Group.Count = 1;
    Group.StartDelay = StartDelay;
    Group.HealthScale = BossHealthScale(Context, Endless, WaveNumber, Wave.HealthMultiplier);
    // The rush replaces nothing unless its wave is also a boss wave, as this code is reached only
    // then. The group is handed over by index because MakeBossRush appends groups, which may leave
    // the reference above dangling; don't use Group after this call.
    if (Endless.BossRushWave > 0 && WaveNumber == Endless.BossRushWave)
    {
        MakeBossRush(Endless, Wave.Groups.size() - 1, Wave);
    }
}

// Bosses are searched before the mix, so a boss wins when both hold the same display name. An
// enemy of the mix can be found too, which lets the forced kind be one that is not in the boss
// list.
UBwEnemyDefinition* FindByDisplayName(const FBwEndlessRules& Endless, const FString& Name)
{
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Endless.Bosses)
    {
        if (Boss && Boss->DisplayName.ToString() == Name)
        {
            return Boss;
        }
    }
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        if (Entry.Enemy && Entry.Enemy->DisplayName.ToString() == Name)
        {
            return Entry.Enemy;
        }
    }
    return nullptr;
}

// The first fraction of the boss stream of a level (or of the rogue boss's wave) as an index into Count.
int32 DrawBossIndex(const int32 Seed, const uint32 Step, const int32 Count)
{
    // Count must be at least 1: the callers use the result as an index without a further check,
    // and both leave before this call when their list is empty.
    const FRandomStream Stream(static_cast<int32>(HashCombine(HashCombine(static_cast<uint32>(Seed), Step), BossSalt)));
    return Stream.RandHelper(Count);
}

void ApplyRogueBoss(const FBwWaveContext& Context, const int32 WaveNumber, FBwWave& Wave)
{
    // A wave without groups stays empty, and one that already has a boss keeps that boss alone.
    if (WaveNumber != static_cast<int32>(RogueBossWave) || Wave.Groups.empty() || Wave.HasBoss())
    {
        return;
    }
    UBwEnemyDefinition* const Boss = PickRogueBoss(Context);
    if (!Boss)
    {
        return;
    }
    // Measured before the group is added, as in AddBoss.
    const float StartDelay = BwWaveLastSpawnTime(Wave) * 0.5f;
    FBwWaveGroup& Group = Wave.AddGroup();
    Group.Enemy = Boss;
    Group.bBoss = true;
    Group.Count = 1;
    Group.HealthScale = RogueBossHealthScale;
    Group.StartDelay = StartDelay;
}

int32 ScaleClearBonus(const int32 ClearBonus, const float Multiplier)
{
    // Rounds on every call, so two scalings in a row round twice: a bonus of 25 at 1.5 becomes 38,
    // and at 1.5 again 57, where a single scaling by 2.25 would give 56.
    return FMath::RoundToInt32(static_cast<double>(ClearBonus) * static_cast<double>(Multiplier));
}

void ApplyDifficulty(const FBwWaveContext& Context, const UBwGameRules& Rules, FBwWave& Wave)
{
    for (FBwWaveGroup& Group : Wave.Groups)
    {
        // Boss groups keep their count, so a difficulty with more enemies does not multiply the
        // boss.
        if (!Group.IsBossGroup())
        {
            Group.Count = BwScaleGroupCount(Group.Count, Context.Difficulty.EnemyCount);
        }
    }
    Wave.ClearBonus = ScaleClearBonus(Wave.ClearBonus, Context.Difficulty.WaveBonus);
    if (HasMutator(Context, BwMutatorGoldDust()))
    {
        Wave.ClearBonus = ScaleClearBonus(Wave.ClearBonus, Rules.MutatorRules.GoldDustWaveBonus);
    }
}

// The rules' health start and growth, either replaced by its switch; they reach authored and endless waves.
void ApplyHealthOverrides(const FBwWaveContext& Context, const FBwEndlessRules& Endless, const int32 WaveNumber,
                          FBwWave& Wave)
{
    const FBwHealthSwitches& Switches = Context.HealthSwitches;
    // The two switches use different marks for "not set": a start counts only above 0, while a
    // growth counts from 0 up, so that 0 can turn the rules' growth off. A negative growth leaves
    // the rules' value in force.
    const double Start = Switches.Start > 0.0f ? Switches.Start : Endless.WaveHealthStart;
    const double Growth = Switches.ExtraGrowth >= 0.0f ? Switches.ExtraGrowth : Endless.WaveHealthGrowth;
    // With neutral values the multiplier is left untouched, and the cap below is not applied
    // either.
    if (Start == 1.0 && Growth == 0.0)
    {
        return;
    }
    // Growth compounds from wave 1, which gets the start alone. With start 2 and growth 0.1, wave
    // 3 is multiplied by 2 × 1.1 × 1.1 = 2.42.
    const double Grown = static_cast<double>(Wave.HealthMultiplier) * Start *
                         std::pow(Growth + 1.0, static_cast<double>(std::max(WaveNumber - 1, 0)));
    Wave.HealthMultiplier = CappedMultiplier(Grown, MaxOverriddenHealth);
}
} // namespace BwWavesPrivate

const FName& BwMutatorRogueBosses()
{
    static const FName Name("RogueBosses");
    return Name;
}

const FName& BwMutatorAdvancedInvaders()
{
    static const FName Name("AdvancedInvaders");
    return Name;
}

// Takes the latest end over all groups, where the first enemy of a group comes at its start delay:
// 5 enemies 2 seconds apart after a delay of 3 end at 4 × 2 + 3 = 11. A group with a count of 0 or
// 1 counts as its start delay, and a wave without groups gives 0.
float BwWaveLastSpawnTime(const FBwWave& Wave)
{
    float Last = 0.0f;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        const float Spawns = static_cast<float>(std::max(Group.Count - 1, 0));
        Last = std::max(Last, Spawns * Group.SpawnInterval + Group.StartDelay);
    }
    return Last;
}

FBwWave GetWave(const FBwWaveContext& Context, const int32 WaveNumber)
{
    if (!Context.Rules)
    {
        return FBwWave();
    }
    const int32 Authored = static_cast<int32>(Context.Rules->Waves.size());
    if (WaveNumber >= 1 && WaveNumber <= Authored)
    {
        // Copied, so that the bosses filled in below do not end up in the rules.
        FBwWave Wave = Context.Rules->Waves[static_cast<size_t>(WaveNumber - 1)];
        // Authored boss groups follow the same chain of levels as endless ones. With BossEvery 10,
        // wave 7 is raised to level 1 and wave 20 is level 2; a BossEvery below 1 counts as 1, so
        // it can't divide by zero.
        const int32 Level = std::max(1, WaveNumber / std::max(Context.Rules->Endless.BossEvery, 1));
        for (FBwWaveGroup& Group : Wave.Groups)
        {
            // Only groups marked as boss without an enemy are filled; an authored boss stays.
            // Several open groups in one wave all get the same boss, since they ask for the same
            // level.
            if (Group.bBoss && !Group.Enemy)
            {
                Group.Enemy = PickBoss(Context, Level);
            }
        }
        return Wave;
    }
    return Context.bEndless ? MakeEndlessWave(Context, WaveNumber) : FBwWave();
}

// The order of steps matters: the health multiplier is set before AddBoss reads it, and the drawn
// groups come before the escorts and the boss, whose start times derive from them.
FBwWave MakeEndlessWave(const FBwWaveContext& Context, const int32 WaveNumber)
{
    using namespace BwWavesPrivate;
    FBwWave Wave;
    if (!Context.Rules)
    {
        return Wave;
    }
    const FBwEndlessRules& Endless = Context.Rules->Endless;
    // Zero for the first endless wave: with 20 authored waves, wave 21 gives 0 and wave 25 gives
    // 4. It is computed in 64 bits so that extreme wave numbers can't overflow, and it turns
    // negative for a number within the authored range, which is why Power is held at 0.
    const int64 WavesBefore = static_cast<int64>(WaveNumber) - static_cast<int64>(Context.Rules->Waves.size()) - 1;
    const double Power = static_cast<double>(std::max<int64>(WavesBefore, 0));
    Wave.HealthMultiplier =
        static_cast<float>(BwEndlessHealthMultiplier(*Context.Rules, Context.Difficulty.HealthGrowth, WaveNumber));
    Wave.ClearBonus =
        FMath::TruncToInt32(static_cast<double>(WaveNumber) * Endless.ClearBonusPerWave + Endless.ClearBonusBase);
    // The base is kept from going negative, because its powers would flip sign from wave to wave.
    const double BountyGrowth = std::max(static_cast<double>(Endless.BountyGrowth) + 1.0, 0.0);
    Wave.BountyMultiplier = CappedMultiplier(std::pow(BountyGrowth, Power), MaxEndlessBounty);
    AddDrawnGroups(Context, Endless, WaveNumber, WavesBefore, Wave);
    if (Wave.Groups.empty())
    {
        return Wave;
    }
    AddEscorts(Context, Endless, WaveNumber, Wave);
    // A boss and a twist exclude each other here: a boss wave never draws a twist.
    if (IsBossWave(Endless, WaveNumber))
    {
        AddBoss(Context, Endless, WaveNumber, Wave);
    }
    else
    {
        AddTwist(Context, Endless, WaveNumber, Wave);
    }
    return Wave;
}

// Walks the chain from level 1 up to the asked one, since each step leaves out the boss of the
// step before. With bosses A, B and C, level 1 draws from all three; if it gives B, level 2 draws
// from A and C. Nothing is remembered between calls, so the work grows with the level. A level
// below 1 counts as 1.
UBwEnemyDefinition* PickBoss(const FBwWaveContext& Context, const int32 Level)
{
    using namespace BwWavesPrivate;
    if (!Context.Rules || Context.Rules->Endless.Bosses.empty())
    {
        return nullptr;
    }
    const TArray<TObjectPtr<UBwEnemyDefinition>>& Bosses = Context.Rules->Endless.Bosses;
    if (Context.BossKind)
    {
        // A forced name that matches no one falls through to the seeded chain.
        if (UBwEnemyDefinition* const Forced = FindByDisplayName(Context.Rules->Endless, *Context.BossKind))
        {
            return Forced;
        }
    }
    // With a single entry, leaving out the previous boss would leave nothing to draw, so that one
    // may repeat.
    const bool bOnlyOne = Bosses.size() == 1;
    UBwEnemyDefinition* Previous = nullptr;
    TArray<UBwEnemyDefinition*> Candidates;
    for (int32 Step = 1; Step <= std::max(Level, 1); ++Step)
    {
        Candidates.clear();
        for (const TObjectPtr<UBwEnemyDefinition>& Boss : Bosses)
        {
            if (Boss && (bOnlyOne || Boss.Get() != Previous))
            {
                Candidates.push_back(Boss);
            }
        }
        // Happens when the list holds only null entries, or when its one usable boss was drawn in
        // the step before. The last boss found, or null, is then the answer.
        if (Candidates.empty())
        {
            break;
        }
        const int32 Index =
            DrawBossIndex(Context.Seed, static_cast<uint32>(Step), static_cast<int32>(Candidates.size()));
        Previous = Candidates[static_cast<size_t>(Index)];
    }
    return Previous;
}

UBwEnemyDefinition* PickRogueBoss(const FBwWaveContext& Context)
{
    using namespace BwWavesPrivate;
    UBwEnemyDefinition* const First = PickBoss(Context, 1);
    // The level-1 boss stands in for the rogue boss whenever a forced kind is set, even one whose
    // name matched no one.
    if (Context.BossKind || !Context.Rules)
    {
        return First;
    }
    TArray<UBwEnemyDefinition*> Candidates;
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Context.Rules->Endless.Bosses)
    {
        // Only bosses without the bIsBoss flag qualify; if there are none, the level-1 boss is
        // used below.
        if (Boss && Boss.Get() != First && !Boss->bIsBoss)
        {
            Candidates.push_back(Boss);
        }
    }
    if (Candidates.empty())
    {
        return First;
    }
    return Candidates[static_cast<size_t>(
        DrawBossIndex(Context.Seed, RogueBossWave, static_cast<int32>(Candidates.size())))];
}

FBwWave BwBuildWaveGroups(const FBwWaveContext& Context, const TArray<FName>* const PactIds, const int32 WaveNumber)
{
    using namespace BwWavesPrivate;
    FBwWave Wave = GetWave(Context, WaveNumber);
    if (!Context.Rules)
    {
        return Wave;
    }
    const UBwGameRules& Rules = *Context.Rules;
    const FBwEndlessRules& Endless = Rules.Endless;
    const bool bRogueBosses = HasMutator(Context, BwMutatorRogueBosses());
    if (bRogueBosses)
    {
        // Added before the difficulty and the skills so that they reach the rogue boss's group
        // too, and before the HasBoss test below, which then skips the wave's twist.
        ApplyRogueBoss(Context, WaveNumber, Wave);
    }
    ApplyDifficulty(Context, Rules, Wave);
    if (Context.EnemySkills)
    {
        Context.EnemySkills->ApplyToWaveGroups(Wave.Groups);
    }
    // Tested on the wave as it stands now, so a twist set on an authored wave is also dropped when
    // the wave has a boss.
    if (!Wave.HasBoss())
    {
        if (const FBwWaveTwist* const Twist = Endless.FindTwist(Wave.Twist))
        {
            Twist->ApplyToWave(Wave);
        }
    }
    if (PactIds)
    {
        Wave.ApplyPactScales(Endless.CombinePacts(*PactIds));
    }
    // Applied before the overrides, so their start, growth and cap work on the full product.
    Wave.HealthMultiplier *= Context.HealthScale;
    ApplyHealthOverrides(Context, Endless, WaveNumber, Wave);
    if (bRogueBosses)
    {
        BwAddBossAffixes(Wave, WaveNumber, Context.Seed, Endless);
    }
    // Comes last, so the resists are rolled over the groups as the earlier steps left them.
    if (HasMutator(Context, BwMutatorAdvancedInvaders()))
    {
        BwRollWaveResists(Wave.Groups, WaveNumber, Context.Seed);
    }
    return Wave;
}

double BwEndlessHealthMultiplier(const UBwGameRules& Rules, const float DifficultyGrowth, const int32 WaveNumber)
{
    const FBwEndlessRules& Endless = Rules.Endless;
    const int64 WavesBefore = static_cast<int64>(WaveNumber) - static_cast<int64>(Rules.Waves.size()) - 1;
    const double Power = static_cast<double>(std::max<int64>(WavesBefore, 0));
    // The difficulty scales the growth, not the multiplier: growth 0.1 at difficulty 1.5 gives
    // 1.15 per wave, so with a start of 2 the third endless wave has 2 × 1.15 × 1.15 = 2.645.
    // Holding the base at 0 keeps a strongly negative growth from giving multipliers that change
    // sign.
    const double Growth = std::max(1.0 + static_cast<double>(Endless.HealthGrowth) * DifficultyGrowth, 0.0);
    const double Multiplier = static_cast<double>(Endless.StartHealthMultiplier) * std::pow(Growth, Power);
    return std::isfinite(Multiplier) ? std::min(Multiplier, BwWavesPrivate::MaxEndlessHealth)
                                     : BwWavesPrivate::MaxEndlessHealth;
}
