/*
 * Estimates a tower's damage per second against one enemy and against a group. ReadTraits
 * condenses the tower into flags, and Evaluate picks the model: eating summons, a summoner, no
 * delivery, or real attacks. For attacks, MakeAttackModel finds a cycle after which crits and
 * novas repeat, EvaluateAttacks adds up that cycle and turns it into a rate, then adds burns,
 * poison and the other lasting effects. BwEstimateTowerDps combines up to three such evaluations
 * into the tower's figures. Nothing is kept between calls; the status curve is fetched once per
 * public evaluation and passed down.
 */
#include "TowerNumbers/BwEffectiveDamage.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "TowerNumbers/BwTowerFigures.h"
#include "TowerNumbers/BwTraitTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace BwEffectiveDamagePrivate
{
// The attack cycle is never walked past this many attacks (twice that for the Thermal Shock walk).
constexpr int64 MaxCycle = 720;
// A crit period that isn't whole is walked over this many attacks.
constexpr int64 IrregularCritCycle = 240;
// A share list longer than this takes its last walked entry for the rest: past it the entries no longer change.
constexpr int32 MaxShareWalk = 65536;
// A count read from stats is never taken past this, so that the figures stay finite and the work bounded.
constexpr int64 MaxCount = int64(1) << 40;

// The traits and switches that the evaluation asks about again and again, read once.
struct FTowerTraits
{
    bool bSplash = false;
    bool bChain = false;
    bool bBurn = false;
    bool bFrostNova = false;
    bool bCrit = false;
    bool bRamp = false;
    bool bArmorPierce = false;
    bool bSunder = false;
    bool bPoison = false;
    bool bSummon = false;
    bool bPierce = false;
    bool bEat = false;
    bool bBoomerang = false;
    bool bPulse = false;
    bool bNoDelivery = false;
    // True only for a tower that has summons and no delivery. A tower that shoots as well keeps
    // its attack model, and its summons are added to that as a plain rate.
    bool bSummoner = false;
    bool bCombust = false;
    // The fusions the damage model plays out, which don't change with the enemies or the warmth.
    bool bArcStrike = false;
    bool bChainNova = false;
    bool bThermalShock = false;
    bool bPlaguefire = false;
};

FTowerTraits ReadTraits(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    // One pass over the traits: the damage model asks for every evaluation.
    uint32 Mask = 0;
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        // A trait value of BwTraitCount or more sets no bit and is ignored, which keeps unknown
        // values out of the mask.
        Mask |= static_cast<int32>(Entry.Trait) < BwTraitCount ? BwTraitBit(Entry.Trait) : 0u;
    }
    const auto HasTrait = [Mask](const EBwTrait Trait) { return (Mask & BwTraitBit(Trait)) != 0; };
    FTowerTraits Traits;
    Traits.bSplash = HasTrait(EBwTrait::Splash);
    Traits.bChain = HasTrait(EBwTrait::Chain);
    Traits.bBurn = HasTrait(EBwTrait::Burn);
    Traits.bFrostNova = HasTrait(EBwTrait::FrostNova);
    Traits.bCrit = HasTrait(EBwTrait::Crit);
    Traits.bRamp = HasTrait(EBwTrait::Ramp);
    Traits.bArmorPierce = HasTrait(EBwTrait::ArmorPierce);
    Traits.bSunder = HasTrait(EBwTrait::Sunder);
    Traits.bPoison = HasTrait(EBwTrait::Poison);
    Traits.bSummon = HasTrait(EBwTrait::Summon);
    Traits.bPierce = HasTrait(EBwTrait::Pierce);
    Traits.bEat = HasTrait(EBwTrait::Eat);
    Traits.bBoomerang = HasTrait(EBwTrait::Boomerang);
    Traits.bPulse = Spec.Delivery == EBwDelivery::Pulse;
    Traits.bNoDelivery = Spec.Delivery == EBwDelivery::None;
    Traits.bSummoner = Traits.bSummon && Traits.bNoDelivery;
    // Without rules poison and burn don't combust.
    Traits.bCombust = Rules && Rules->bBurnPoisonCombust;
    // The trait flags stand first in each of these conditions, so FusionWorks is asked only when
    // the tower has the traits that the fusion joins.
    Traits.bArcStrike = Traits.bCrit && Traits.bChain && FusionWorks(Spec, BwFusionId::ArcStrike, Rules);
    Traits.bChainNova = Traits.bChain && Traits.bFrostNova && FusionWorks(Spec, BwFusionId::ChainNova, Rules);
    Traits.bThermalShock = Traits.bBurn && Traits.bFrostNova && FusionWorks(Spec, BwFusionId::ThermalShock, Rules);
    Traits.bPlaguefire =
        Traits.bCrit && Traits.bBurn && Traits.bPoison && FusionWorks(Spec, BwFusionId::Plaguefire, Rules);
    return Traits;
}

// floor(x + 0.5) as a count within 0 .. MaxCount.
int64 RoundCount(const float Value)
{
    // Worked in double so that adding a half doesn't disturb large floats: 2.5 becomes 3. NaN and
    // negative values end at 0, and the cap comes before the cast because casting a double beyond
    // the int64 range is undefined.
    const double Rounded = std::floor(static_cast<double>(Value) + 0.5);
    if (!(Rounded > 0.0))
    {
        return 0;
    }
    return Rounded >= static_cast<double>(MaxCount) ? MaxCount : static_cast<int64>(Rounded);
}

// The least common multiple of two counts of at least 1, capped.
int64 CappedLcm(const int64 A, const int64 B, const int64 Cap)
{
    // Dividing before multiplying keeps numbers small: 6 and 4 give 3 × 4 = 12. Once both factors
    // are known to be within Cap, their product can't overflow. Counts below 1 are not handled,
    // since two zeros would divide by zero.
    const int64 Factor = A / std::gcd(A, B);
    if (Factor > Cap || B > Cap)
    {
        return Cap;
    }
    return std::min(Factor * B, Cap);
}

float EffectiveArmor(const float Armor, const float Pierce)
{
    // Piercing can only use up positive armour and stops at 0: armour 10 with pierce 4 leaves 6,
    // with pierce 15 leaves 0. Negative armour passes through unchanged, so it goes on adding
    // damage.
    return Armor > 0.0f ? std::max(Armor - Pierce, 0.0f) : Armor;
}

// What a hit of damage X deals through an effective armour: never below the least share of it.
float ArmourResult(const float Damage, const float Armor, const float MinShare)
{
    // With a least share of 0.2, a hit of 10 deals 4 through armour 6, but 2 through armour 9,
    // where the subtraction alone would leave 1. Armour -3 makes it 13.
    return std::max(Damage - Armor, Damage * MinShare);
}

// The damage shares of one attack: entry k is Step^k.
struct FShareList
{
    // Keeping a count and a ratio instead of an array means that a huge target count costs no
    // memory.
    int32 Count = 0;
    float Step = 1.0f;
};

FShareList MakeShareList(const FTowerTraits& Traits, const FBwTowerStats& Stats, const int32 TargetCount,
                         const int32 ExtraJumps, const bool bArcStrike)
{
    // Pulse and splash are tested before chain, so a tower with both splash and chain hits all
    // targets at full share and its jumps add no entries.
    if (Traits.bPulse || Traits.bSplash)
    {
        return FShareList{std::max(TargetCount, 0), 1.0f};
    }
    if (!Traits.bChain)
    {
        return FShareList{1, 1.0f};
    }
    // The first enemy takes one of the targets, so 3 jumps among 5 targets give 4 entries, and 8
    // jumps give 5. The sum is made in 64 bits because the two jump counts could overflow 32;
    // after the limit it fits again. No targets gives -1 and so an empty list.
    const int64 Jumps = std::min(int64(ExtraJumps) + Stats.ChainJumps, int64(TargetCount) - 1);
    if (Jumps < 0)
    {
        return FShareList{0, 1.0f};
    }
    return FShareList{static_cast<int32>(Jumps + 1), bArcStrike ? 1.0f : Stats.ChainDamageFalloff};
}

// The sum over a share list of what each entry deals. Once the entries stop changing (a step of 1, a share
// that reached 0, or the walk's end) the rest are counted at once.
template <class FEntryDamage>
float SumShares(const FShareList& List, const FEntryDamage& EntryDamage)
{
    float Total = 0.0f;
    float Share = 1.0f;
    float Previous = 0.0f;
    for (int32 Entry = 0; Entry < List.Count; ++Entry)
    {
        const float Damage = EntryDamage(Entry, Share);
        // With a step of 1 the walk settles at entry 1, not at entry 0. That matters to callers
        // whose first entry is worked out differently from the later ones: five equal shares count
        // entry 0 once and entry 1 four times.
        const bool bSettled = Entry >= 1 && (Share == Previous || Entry >= MaxShareWalk);
        if (bSettled)
        {
            // The factor includes the current entry, which is why Damage isn't added separately
            // before leaving the loop.
            Total += Damage * static_cast<float>(List.Count - Entry);
            break;
        }
        Total += Damage;
        Previous = Share;
        Share *= List.Step;
    }
    return Total;
}

// Everything one attack of the cycle needs, worked out once per evaluation.
struct FAttackModel
{
    bool bHasCrit = false;
    float CritMult = 1.0f;
    float CritPeriod = 0.0f;
    float NormalArmor = 0.0f;
    float CritArmor = 0.0f;
    float NormalPierce = 0.0f;
    float CritPierce = 0.0f;
    float Rate = 0.0f;
    // Scales the tower's own hit damage, not its nova damage: novas are timed in seconds and their
    // period is counted at the floored rate already.
    float HitScale = 1.0f;
    float BurnStacks = 0.0f;
    float BurnAmp = 1.0f;
    bool bNova = false;
    int64 NovaPeriod = 1;
    int64 Cycle = 1;
    bool bArcStrike = false;
    bool bChainNova = false;
    bool bThermalShock = false;
    bool bPlaguefire = false;
    float ChainNovaDamage = 0.0f;
    int32 Shots = 1;
    // The number of different enemies that darts reach, with the main one included; Thrown counts
    // the same way. At 1 there are no further enemies and the group terms built on it vanish.
    int32 Darted = 1;
    float DartStrength = 1.0f;
    int32 Thrown = 1;
    float ThrowStrength = 0.0f;
    FShareList NormalShares;
    FShareList CritShares;
};

FAttackModel MakeAttackModel(const FBwTowerSpec& Spec, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                             const FBwDpsTarget& Target, const float RateScale, const UBwGameRules* const Rules,
                             const int32 TargetCount, const bool bWarm, const FBwStatusCurve& Curve)
{
    FAttackModel Model;
    Model.bHasCrit = Traits.bCrit && Stats.CritInterval >= 1;
    Model.CritMult = Model.bHasCrit ? Stats.CritMultiplier : 1.0f;
    const float Interval = static_cast<float>(Stats.CritInterval);
    // Interval 5 at a crit rate of 1.25 means a crit every 4 attacks. A rate near zero keeps the
    // plain interval instead of dividing by it.
    Model.CritPeriod = Stats.CritRate > 0.0001f ? Interval / Stats.CritRate : Interval;

    const float Sunder = Traits.bSunder ? Stats.SunderArmor : 0.0f;
    // Sunder may push armour below 0, and a crit sunders harder. Armour 10 with sunder 6 and a
    // crit multiplier of 2 leaves 4 for normal hits and -2 for critical ones, which then add 2
    // damage.
    Model.NormalArmor = Target.Armor - Sunder;
    Model.CritArmor = Target.Armor - Sunder * Model.CritMult;
    Model.NormalPierce = Traits.bArmorPierce ? Stats.ArmorPierce : 0.0f;
    // The largest float stands for piercing everything: EffectiveArmor turns any positive armour
    // into 0 for a critical hit.
    Model.CritPierce = Traits.bArmorPierce ? std::numeric_limits<float>::max() : 0.0f;

    // If 10 attacks a second are floored to 5, HitScale becomes 2, so that the damage per second
    // from plain hits before armour stays the same.
    Model.Rate = Spec.GetFlooredAttackRate(Stats, RateScale, Rules, bWarm);
    // A floored rate deals the same damage in fewer, larger hits.
    Model.HitScale = Spec.GetAttackRate(Stats, RateScale, bWarm) / std::max(Model.Rate, 0.0001f);
    Model.BurnStacks = Spec.GetBurnStacksHeld(Stats, RateScale, Rules);
    Model.BurnAmp =
        1.0f + BwApplyStatusCurve((Traits.bBurn ? Stats.BurnDamageAmpPerStack : 0.0f) * Model.BurnStacks, Curve);

    Model.bNova = Traits.bFrostNova && Stats.NovaSeconds > 0.0f;
    // Turns seconds into attacks: 2 attacks a second and a nova every 3 seconds make each sixth
    // attack a nova. The lower limit of 1 keeps the remainder in IsNovaAttack from dividing by
    // zero.
    Model.NovaPeriod = Model.bNova ? std::max<int64>(1, RoundCount(Model.Rate * Stats.NovaSeconds)) : 1;
    int64 CritCycle = 1;
    if (Model.bHasCrit)
    {
        // A period within 0.001 of a whole number repeats exactly. Any other, such as 2.5, is
        // averaged over the longer fixed walk, where it gives 96 crits in 240 attacks.
        const float Nearest = std::floor(Model.CritPeriod + 0.5f);
        CritCycle = std::fabs(Model.CritPeriod - Nearest) > 0.001f ? IrregularCritCycle
                                                                   : std::max<int64>(1, RoundCount(Model.CritPeriod));
    }
    // A crit every 4 attacks and a nova every 6 repeat after 12. When the true multiple is above
    // the cap, the capped walk is an approximation.
    Model.Cycle = std::max<int64>(CappedLcm(CritCycle, Model.NovaPeriod, MaxCycle), 1);

    Model.bArcStrike = Traits.bArcStrike;
    Model.bChainNova = Traits.bChainNova;
    Model.bThermalShock = Traits.bThermalShock;
    Model.bPlaguefire = Traits.bPlaguefire;
    const FBwCritVariants& Variants = BwGetCritVariants(Rules);
    Model.NormalShares = MakeShareList(Traits, Stats, TargetCount, 0, false);
    // Only critical attacks get the extra jumps and, with the Arc Strike fusion, lose the falloff.
    // The normal list above keeps its falloff even with the fusion, and MakeShotTable treats its
    // critical jumps separately.
    Model.CritShares =
        MakeShareList(Traits, Stats, TargetCount, Model.bHasCrit ? Variants.ChainExtraJumps : 0, Model.bArcStrike);
    Model.ChainNovaDamage = Model.bChainNova ? Spec.GetChainNovaDamage(Stats, Rules) : 0.0f;

    if (Traits.bPoison && !Traits.bPulse)
    {
        // Shots counts all darts and Darted the different enemies they can reach: 3 shots at 2
        // targets give 3 and 2. A lone enemy's poison is figured from Shots, the group's from
        // Darted.
        Model.Shots = std::max(Stats.ShotCount, 1);
        Model.Darted = std::max(1, std::min(Stats.ShotCount, TargetCount));
        Model.DartStrength = Spec.GetTraitStrength(EBwTrait::Poison, Rules);
    }
    if (!Traits.bPulse && Spec.BoomerangLeads())
    {
        // ThrowHits 4 against 5 targets gives 4, the main enemy and three more. Towers that the
        // boomerang doesn't lead keep ThrowStrength 0.
        Model.Thrown = std::max(1, std::min(Stats.ThrowHits, std::max(TargetCount, 1)));
        Model.ThrowStrength = Spec.GetTraitStrength(EBwTrait::Boomerang, Rules);
    }
    return Model;
}

// The group and single damage of one attack of the cycle.
struct FAttackDamage
{
    float Group = 0.0f;
    float Single = 0.0f;
};

FAttackDamage PulseAttack(const FAttackModel& Model, const FBwTowerStats& Stats, const FBwDpsTarget& Target,
                          const int32 TargetCount, const bool bCritical, const bool bNovaAttack)
{
    const float Armor = bCritical ? EffectiveArmor(Model.CritArmor, Model.CritPierce)
                                  : EffectiveArmor(Model.NormalArmor, Model.NormalPierce);
    const float Mult = bCritical ? Model.CritMult : 1.0f;
    // A pulse merges the nova with its own damage before armour, so armour is taken off once. In
    // MakeShotTable a nova is a separate hit that meets armour by itself.
    const float Damage = (Model.HitScale * Stats.Damage + (bNovaAttack ? Stats.NovaDamage : 0.0f)) * Mult;
    const float Hit = ArmourResult(Damage, Armor, Target.MinDamageShare) * Model.BurnAmp;
    return FAttackDamage{static_cast<float>(TargetCount) * Hit, Hit};
}

// The four kinds of attack of a tower that shoots: critical or not, with a nova or not.
struct FShotTable
{
    // Indexed by critical, then by nova. An attack's damage depends on nothing else, so the walk
    // over the cycle only looks up one of four results instead of adding up the shares each time.
    FAttackDamage Attacks[2][2];
};

FShotTable MakeShotTable(const FAttackModel& Model, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                         const FBwDpsTarget& Target, const int32 TargetCount, const UBwGameRules* const Rules)
{
    const float MinShare = Target.MinDamageShare;
    const float NormalArmor = EffectiveArmor(Model.NormalArmor, Model.NormalPierce);
    const float CritArmor = EffectiveArmor(Model.CritArmor, Model.CritPierce);
    const float NormalHit = Model.HitScale * Stats.Damage;
    const float CritHit = NormalHit * Model.CritMult;
    const int32 JumpEvery = std::max(1, BwGetCritVariants(Rules).ChainJumpEvery);

    const float CritSum = SumShares(Model.CritShares, [&](const int32, const float Share)
                                    { return ArmourResult(Share * CritHit, CritArmor, MinShare); });
    const float NormalSum =
        SumShares(Model.NormalShares,
                  [&](const int32 Entry, const float Share)
                  {
                      const float Jump = ArmourResult(Share * NormalHit, NormalArmor, MinShare);
                      // The first enemy takes the attack itself, not a jump. Later entries can
                      // also come from a splash, hence the check for the chain trait. With one
                      // critical jump in 4, a plain jump of 10 and a critical one of 20 average to
                      // (30 + 20) / 4 = 12.5.
                      if (Entry == 0 || !Traits.bChain || !Model.bHasCrit)
                      {
                          return Jump;
                      }
                      // One jump in JumpEvery carries the critical hit.
                      const float Critical = NormalHit * Model.CritMult * (Model.bArcStrike ? 1.0f : Share);
                      const float CriticalJump = std::max(MinShare * Critical, Critical - CritArmor);
                      return (static_cast<float>(JumpEvery - 1) * Jump + CriticalJump) / static_cast<float>(JumpEvery);
                  });

    const float ExtraDarts = BwExtraTargetShare(Model.Shots);
    const float Crowd = static_cast<float>(TargetCount);
    FShotTable Table;
    for (int32 Critical = 0; Critical < 2; ++Critical)
    {
        const float Hit = Critical ? CritHit : NormalHit;
        const float Armor = Critical ? CritArmor : NormalArmor;
        const float Mult = Critical ? Model.CritMult : 1.0f;
        const float Dart = std::max(Hit * Model.DartStrength - Armor, Hit * Model.DartStrength * MinShare);
        float Group = Dart * static_cast<float>(Model.Darted - 1) * Model.BurnAmp;
        // A lone enemy takes the main hit plus the extra darts' share, while in a group those
        // darts go to the other enemies. Alone doesn't include BurnAmp yet, but each term of Group
        // does; a new term has to follow the same split or the amplification is missed or applied
        // twice.
        float Alone = ExtraDarts * Dart + std::max(Hit * MinShare, Hit - Armor);
        // The share sum already contains the main hit on the first enemy, so it isn't added again.
        Group += (Critical ? CritSum : NormalSum) * Model.BurnAmp;
        Group += ArmourResult(Hit * Model.ThrowStrength, Armor, MinShare) * static_cast<float>(Model.Thrown - 1) *
                 Model.BurnAmp;
        for (int32 Nova = 0; Nova < 2; ++Nova)
        {
            float NovaGroup = Group;
            float NovaAlone = Alone;
            // The chain nova bursts over the whole crowd on top of the tower's normal nova. Each
            // burst goes through armour separately, and a critical attack multiplies both.
            if (Nova && Model.bChainNova)
            {
                const float Burst = ArmourResult(Model.ChainNovaDamage * Mult, Armor, MinShare);
                NovaGroup += Burst * Model.BurnAmp * Crowd;
                NovaAlone += Burst;
            }
            float Single = NovaAlone * Model.BurnAmp;
            if (Nova)
            {
                const float Burst = ArmourResult(Stats.NovaDamage * Mult, Armor, MinShare);
                NovaGroup += Burst * Model.BurnAmp * Crowd;
                Single = (Burst + NovaAlone) * Model.BurnAmp;
            }
            Table.Attacks[Critical][Nova] = FAttackDamage{NovaGroup, Single};
        }
    }
    return Table;
}

bool IsNovaAttack(const FAttackModel& Model, const int64 Attack)
{
    // Attacks count from 1, so a period of 6 gives novas on attacks 6, 12 and so on, and the last
    // attack of an uncapped cycle is a nova too.
    return Model.bNova && Attack % Model.NovaPeriod == 0;
}

bool IsCritical(const FAttackModel& Model, const int64 Attack)
{
    // The cast to 32 bits loses nothing, as the walks go no further than twice MaxCycle.
    return Model.bHasCrit && BwIsCritAttack(static_cast<int32>(Attack), Model.CritPeriod);
}

// Counts the fresh freezes of the second turn of the cycle: a freeze starts only after a gap at least as long
// as the last freeze.
int64 CountThermalShocks(const FAttackModel& Model, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                         const float PoisonAmp, const UBwGameRules* const Rules)
{
    const float FreezeShare = BwGetCritVariants(Rules).FreezeShare;
    // Far in the past, so that the first freeze always meets the gap rule.
    double Start = -1e9;
    double End = -1e9;
    int64 Count = 0;
    // The first turn only brings the freezes into their rhythm. Counting in the second keeps the
    // fresh start, which lets the first freeze through freely, out of the average.
    for (int64 Attack = 1; Attack <= 2 * Model.Cycle; ++Attack)
    {
        const bool bCritical = IsCritical(Model, Attack);
        // A nova freezes for its full time, a critical attack without a nova only for FreezeShare
        // of it. An attack with neither gets 0 and is skipped.
        const float Weight = IsNovaAttack(Model, Attack) ? 1.0f : bCritical && Traits.bFrostNova ? FreezeShare : 0.0f;
        const float Freeze = (bCritical ? Model.CritMult : 1.0f) * Stats.NovaFreezeDuration * Weight * PoisonAmp;
        if (!(Freeze > 0.0f))
        {
            continue;
        }
        const double Time = static_cast<double>(Attack) / static_cast<double>(std::max(Model.Rate, 0.0001f));
        if (Time < End)
        {
            // A longer freeze that lands during another one extends it, measured from the first
            // one's start rather than from now, and doesn't count as a fresh one.
            End = std::max(End, Start + static_cast<double>(Freeze));
        }
        else if (Time >= 2.0 * End - Start)
        {
            // Reached when Time - End is at least End - Start. After a freeze from second 2 to 3,
            // a hit at 3.5 does nothing and one at 4 freezes again.
            Start = Time;
            End = Time + static_cast<double>(Freeze);
            if (Attack > Model.Cycle)
            {
                ++Count;
            }
        }
    }
    return Count;
}

FBwTowerDps EvaluateAttacks(const FBwTowerSpec& Spec, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                            const FBwDpsTarget& Target, const float RateScale, const UBwGameRules* const Rules,
                            const int32 TargetCount, const bool bWarm, const FBwStatusCurve& Curve,
                            const float SummonDamage)
{
    // The warmth and the status curve act through this model's rates and burn amplification; the
    // loops below only add up its attacks.
    const FAttackModel Model =
        MakeAttackModel(Spec, Traits, Stats, Target, RateScale, Rules, TargetCount, bWarm, Curve);
    float GroupDamage = 0.0f;
    float SingleDamage = 0.0f;
    if (Traits.bPulse)
    {
        for (int64 Attack = 1; Attack <= Model.Cycle; ++Attack)
        {
            const FAttackDamage Damage =
                PulseAttack(Model, Stats, Target, TargetCount, IsCritical(Model, Attack), IsNovaAttack(Model, Attack));
            GroupDamage += Damage.Group;
            SingleDamage += Damage.Single;
        }
    }
    else
    {
        const FShotTable Table = MakeShotTable(Model, Traits, Stats, Target, TargetCount, Rules);
        for (int64 Attack = 1; Attack <= Model.Cycle; ++Attack)
        {
            const FAttackDamage& Damage =
                Table.Attacks[IsCritical(Model, Attack) ? 1 : 0][IsNovaAttack(Model, Attack) ? 1 : 0];
            GroupDamage += Damage.Group;
            SingleDamage += Damage.Single;
        }
    }

    const FBwCritVariants& Variants = BwGetCritVariants(Rules);
    const float R = Model.Rate;
    const float B = Model.BurnStacks;
    const float CritExtra = Model.CritMult - 1.0f;
    // Poison is figured twice: with one dart per enemy for the group, and with all darts on the
    // same enemy for the single figure.
    const float PoisonStacks = Spec.GetPoisonStacksHeld(Stats, RateScale, Rules, 1);
    const float DartStacks = Spec.GetPoisonStacksHeld(Stats, RateScale, Rules, Model.Shots);
    const float PoisonAmp =
        1.0f + BwApplyStatusCurve((Traits.bPoison ? Stats.PoisonEffectAmpPerStack : 0.0f) * PoisonStacks, Curve);
    const float BurnDps = Traits.bBurn ? Stats.BurnDamagePerSecond : 0.0f;
    const float PoisonDps = Traits.bPoison ? Stats.PoisonDamagePerSecond : 0.0f;
    const float PoisonCrit = 1.0f + CritExtra / static_cast<float>(std::max(Variants.PoisonTickEvery, 1));

    // Critical ticks are averaged in: with a multiplier of 2 and one critical tick in 5 the factor
    // is 1 + 1/5 = 1.2. Without crits CritExtra is 0 and the factor 1. Poison strengthens burns
    // here, but not its own ticks.
    const float Burn = BurnDps * B * (1.0f + CritExtra / static_cast<float>(std::max(Variants.BurnTickEvery, 1))) *
                       PoisonAmp * Target.StatusShare;
    const float Poison = PoisonDps * PoisonStacks * PoisonCrit * Target.StatusShare;
    const float DartPoison = PoisonDps * DartStacks * PoisonCrit * Target.StatusShare;
    const float Combust = Spec.GetCombustDamage(Stats, RateScale, PoisonAmp, Rules) * R;
    // Each attack bursts for a fifth of what one stack deals over its full duration: 10 a second
    // for 4 seconds gives 8 per attack. It counts only once the held stacks reach the maximum.
    const float PoisonBurst = R * Stats.PoisonDamagePerSecond * Stats.PoisonDuration * 0.2f;
    const bool bPoisonCombusts = Traits.bPoison && Traits.bCombust;
    const float PoisonCombust =
        bPoisonCombusts && PoisonStacks >= static_cast<float>(Stats.PoisonMaxStacks) ? PoisonBurst : 0.0f;
    const float DartCombust = bPoisonCombusts && DartStacks >= static_cast<float>(Stats.PoisonMaxStacks)
                                  ? static_cast<float>(Model.Shots) * PoisonBurst
                                  : 0.0f;
    float HealthBite = 0.0f;
    if (Traits.bPierce && !Traits.bPulse && Target.Health != 0.0f)
    {
        // At most two bites a second count, so a faster attack rate adds nothing here. An unknown
        // health of 0 leaves the term out.
        HealthBite =
            Spec.GetTraitStrength(EBwTrait::Pierce, Rules) * Target.Health * std::min(R, 2.0f) * Stats.MaxHealthDamage;
    }
    float Bleed = 0.0f;
    if (Traits.bBoomerang && !Traits.bPulse)
    {
        // The cap applies to the bleed after poison has amplified it. The uptime can't pass 1:
        // half an attack a second with a bleed of 1 second bleeds half the time. Armour is taken
        // after sunder but before piercing, and unlike the health bite an unknown health counts as
        // 1000.
        Bleed = BwBleedArmorFactor(Model.NormalArmor, Rules) *
                std::min(PoisonAmp * Stats.BleedPerMetre, BwGetStatMax(EBwStat::BleedPerMetre)) * 3.0f *
                std::min(R * Stats.BleedSeconds, 1.0f) * Target.StatusShare *
                (Target.Health > 0.0f ? Target.Health : 1000.0f);
    }
    float ThermalShock = 0.0f;
    if (Model.bThermalShock && B > 0.0f)
    {
        const FBwSignatureFusions& Fusions = BwGetSignatureFusions(Rules);
        const float Shocks = static_cast<float>(CountThermalShocks(Model, Traits, Stats, PoisonAmp, Rules));
        // Two shocks in a cycle of 12 attacks at 3 attacks a second are 0.5 shocks a second. Each
        // deals ThermalShockSeconds' worth of burning for every stack held.
        ThermalShock = Spec.GetSignatureTriggerStrength(EBwTrait::FrostNova, Rules) *
                       (Shocks * R / static_cast<float>(Model.Cycle) * B) *
                       (PoisonAmp * Fusions.ThermalShockSeconds * Stats.BurnDamagePerSecond);
    }
    float Plaguefire = 0.0f;
    if (Model.bPlaguefire && Model.bHasCrit && B > 0.0f && PoisonStacks > 0.0f)
    {
        // R over the period is the number of crits a second. The period counts as at least 1
        // because an attack can't crit more than once.
        Plaguefire = Spec.GetSignatureTriggerStrength(EBwTrait::Crit, Rules) * (R / std::max(Model.CritPeriod, 1.0f)) *
                     PoisonStacks * Stats.PoisonDamagePerSecond * BwGetSignatureFusions(Rules).PlaguefireSeconds;
    }

    // Burns, combustion and thermal shocks are taken to affect the enemies that a normal attack's
    // share list reaches. Poison that spreads is counted on all targets instead.
    const float Entries = static_cast<float>(Model.NormalShares.Count);
    const bool bSpreads = Stats.PoisonSpreadRadius > 0.0f;
    const float Poisoned = bSpreads ? static_cast<float>(TargetCount) : Entries;
    // The share of a cycle completed each second, which turns the cycle's summed damage into a
    // rate. The other terms are rates already and must not be multiplied by it.
    const float PerSecond = R / static_cast<float>(Model.Cycle);
    FBwTowerDps Result;
    Result.Single = SingleDamage * PerSecond + Burn + DartPoison + ThermalShock +
                    static_cast<float>(Model.Shots) * Plaguefire + SummonDamage + Combust + DartCombust + HealthBite +
                    Bleed;
    Result.Group = (ThermalShock + Burn + Combust) * Entries + GroupDamage * PerSecond + Poisoned * Poison +
                   static_cast<float>(Model.Darted) * Plaguefire + SummonDamage +
                   (bSpreads ? static_cast<float>(Model.Darted) : 1.0f) * Poisoned * PoisonCombust + HealthBite +
                   static_cast<float>(Model.Thrown) * Bleed;
    // The lone figure puts all darts on one enemy and can pass the group's sum; a group is never
    // reported as taking less than one enemy would.
    Result.Group = std::max(Result.Group, Result.Single);
    return Result;
}

FBwTowerDps EvaluateSummoner(const FBwTowerSpec& Spec, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                             const FBwDpsTarget& Target, const float RateScale, const UBwGameRules* const Rules,
                             const int32 TargetCount, const bool bWarm, const FBwStatusCurve& Curve)
{
    // Clashes are averaged instead of walked as a cycle, and the target's armour plays no part:
    // only its StatusShare is read. The rate is the plain one, without the floor that attacks use.
    const float Rate = Spec.GetAttackRate(Stats, RateScale, bWarm);
    float CritFactor = 1.0f;
    if (Traits.bCrit && Stats.CritInterval > 0)
    {
        const float Interval = static_cast<float>(Stats.CritInterval);
        const float Period = Stats.CritRate > 0.0001f ? Interval / Stats.CritRate : Interval;
        // Spreads crits evenly over all clashes: a multiplier of 3 every 5 clashes gives 1 + 2/5 =
        // 1.4.
        CritFactor = 1.0f + (Stats.CritMultiplier - 1.0f) / Period;
    }
    const float Hit = CritFactor * Stats.SummonHealth;
    // Spreads a nova over the clashes between two novas: 40 damage every 4 seconds at 2 clashes a
    // second adds 5 to each. The limit of 1 allows no more than one nova per clash.
    const float NovaPerHit = Traits.bFrostNova && Stats.NovaSeconds > 0.0f
                                 ? CritFactor * Stats.NovaDamage / std::max(Stats.NovaSeconds * Rate, 1.0f)
                                 : 0.0f;

    const float SplashStrength = Spec.GetTraitStrength(EBwTrait::Splash, Rules);
    const float ChainStrength = Spec.GetTraitStrength(EBwTrait::Chain, Rules);
    const float PierceStrength = Spec.GetTraitStrength(EBwTrait::Pierce, Rules);
    float Further = 0.0f;
    int32 Reached = 1;
    float Falloff = 1.0f;
    for (int32 Enemy = 1; Enemy < TargetCount; ++Enemy)
    {
        Falloff *= Stats.ChainDamageFalloff;
        // A further enemy takes the strongest of splash, chain and pierce, not their sum.
        float Damage = SplashStrength * Hit;
        if (Traits.bChain && Enemy <= Stats.ChainJumps)
        {
            Damage = std::max(Damage, ChainStrength * Hit * Falloff);
        }
        // PierceCount includes the enemy that was met, so 3 reaches enemies 1 and 2 of this loop.
        if (Traits.bPierce && int64(Enemy) <= int64(Stats.PierceCount) - 1)
        {
            Damage = std::max(Damage, PierceStrength * Hit);
        }
        if (Enemy >= MaxShareWalk)
        {
            // So far out the enemies no longer tell apart: the rest take what this one takes.
            const int32 Rest = TargetCount - Enemy;
            Further += Damage * static_cast<float>(Rest);
            Reached += Damage > 0.0f ? Rest : 0;
            break;
        }
        Further += Damage;
        // Counts enemies that take any damage, starting from the one met. Burns and combustion are
        // later multiplied by this number.
        Reached += Damage > 0.0f ? 1 : 0;
    }

    const float PoisonStacks = Spec.GetPoisonStacksHeld(Stats, RateScale, Rules, 1);
    const float PoisonAmp =
        1.0f + BwApplyStatusCurve((Traits.bPoison ? Stats.PoisonEffectAmpPerStack : 0.0f) * PoisonStacks, Curve);
    const float BurnPerTarget = Spec.GetBurnStacksHeld(Stats, RateScale, Rules) * Stats.BurnDamagePerSecond * PoisonAmp;
    const float Combust = Spec.GetCombustDamage(Stats, RateScale, PoisonAmp, Rules);
    const bool bPoisonCombusts =
        Traits.bPoison && Traits.bCombust && PoisonStacks >= static_cast<float>(Stats.PoisonMaxStacks);
    const float PoisonCombust =
        bPoisonCombusts ? Rate * Stats.PoisonDamagePerSecond * Stats.PoisonDuration * 0.2f : 0.0f;
    const float PoisonDot = Stats.PoisonDamagePerSecond * PoisonStacks;
    const float Spread =
        Stats.PoisonSpreadRadius <= 0.0f ? static_cast<float>(Reached) : static_cast<float>(TargetCount);

    FBwTowerDps Result;
    // Combust is per clash and needs the rate, while PoisonCombust includes it already and stays
    // outside the bracket.
    Result.Single =
        (NovaPerHit + Hit + Combust) * Rate + (BurnPerTarget + PoisonDot) * Target.StatusShare + PoisonCombust;
    Result.Group = (static_cast<float>(TargetCount) * NovaPerHit + Further + Hit) * Rate +
                   (Combust * Rate + BurnPerTarget * Target.StatusShare) * static_cast<float>(Reached) +
                   (PoisonCombust + PoisonDot * Target.StatusShare) * Spread;
    return Result;
}

FBwTowerDps Evaluate(const FBwTowerSpec& Spec, const FTowerTraits& Traits, const FBwTowerStats& Stats,
                     const FBwDpsTarget& Target, const float RateScale, const UBwGameRules* const Rules,
                     const int32 TargetCount, const bool bWarm, const FBwStatusCurve& Curve)
{
    // A summon deals its health once: 100 health every 4 seconds is 25 a second. The lower limit
    // on the interval keeps the division finite.
    const float Summons =
        Traits.bSummon ? RateScale * Stats.SummonHealth / std::max(Stats.SummonInterval, 0.05f) : 0.0f;
    const bool bRopes = bWarm && Traits.bRamp && Rules && Rules->Merge.bEaterRopes;
    const float Eating =
        Traits.bEat ? RateScale * Stats.EatDamagePerSecond * (1.0f + (bRopes ? Stats.RampMaxBonus : 0.0f)) : 0.0f;
    const float EatingGroup = static_cast<float>(std::max(1, std::min(TargetCount, Stats.EatCount))) * Eating;

    FBwTowerDps Result;
    // The order of these branches matters. Eating summons come first because their damage isn't
    // simply added, and the no-delivery case comes last because it would also catch the summoners.
    if (Spec.HasEatingSummons(Rules))
    {
        const float Mouths = static_cast<float>(std::max(1, std::min(TargetCount, Stats.SummonMaxCount)));
        // What the summons eat can't exceed the health that is sent out per second. In a group up
        // to SummonMaxCount of them eat at once, under the same limit.
        Result.Single = Eating + std::min(Eating, Summons);
        Result.Group = EatingGroup + std::min(Mouths * Eating, Summons);
        return Result;
    }
    // A tower with summoning as its only trait has nothing to spread or amplify, so it goes on to
    // the plain sum below.
    if (Traits.bSummoner && Spec.Traits.size() > 1)
    {
        const FBwTowerDps Summoner =
            EvaluateSummoner(Spec, Traits, Stats, Target, RateScale, Rules, TargetCount, bWarm, Curve);
        Result.Single = Eating + Summoner.Single;
        Result.Group = EatingGroup + Summoner.Group;
        return Result;
    }
    if (Traits.bNoDelivery)
    {
        Result.Single = Eating + Summons;
        Result.Group = EatingGroup + Summons;
        return Result;
    }
    return EvaluateAttacks(Spec, Traits, Stats, Target, RateScale, Rules, TargetCount, bWarm, Curve, Summons);
}
} // namespace BwEffectiveDamagePrivate

bool BwIsCritAttack(const int32 AttackIndex, const float Period)
{
    if (!(Period > 0.0f) || AttackIndex <= 0)
    {
        return false;
    }
    // A period below 1 makes every attack critical. Otherwise an attack is critical when it
    // completes another whole period: with 2.5 those are attacks 3, 5, 8 and 10.
    const float Divisor = std::max(Period, 1.0f);
    // A quotient a hair below a whole number counts as that number.
    const auto CritsUpTo = [Divisor](const int32 Attack)
    {
        const float Quotient = static_cast<float>(Attack) / Divisor;
        const float Whole = std::floor(Quotient);
        return Whole + 1.0f - Quotient < 0.000001f ? Whole + 1.0f : Whole;
    };
    return CritsUpTo(AttackIndex) > CritsUpTo(AttackIndex - 1);
}

TArray<float> BwTargetDamageShares(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const int32 TargetCount,
                                   const int32 ExtraJumps, const bool bArcStrike)
{
    using namespace BwEffectiveDamagePrivate;
    // No rules are needed, because the list depends only on traits and delivery, and the caller
    // states the Arc Strike itself. Unlike SumShares this writes out each entry, so memory grows
    // with the target count.
    const FShareList List = MakeShareList(ReadTraits(Spec, nullptr), Stats, TargetCount, ExtraJumps, bArcStrike);
    TArray<float> Shares;
    Shares.reserve(static_cast<size_t>(List.Count));
    float Share = 1.0f;
    for (int32 Entry = 0; Entry < List.Count; ++Entry)
    {
        Shares.push_back(Share);
        Share *= List.Step;
    }
    return Shares;
}

FBwTowerDps BwEvaluateTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                               const float RateScale, const UBwGameRules* const Rules, const int32 TargetCount,
                               const bool bWarm)
{
    using namespace BwEffectiveDamagePrivate;
    return Evaluate(Spec, ReadTraits(Spec, Rules), Stats, Target, RateScale, Rules, TargetCount, bWarm,
                    BwGetStatusCurveTrial());
}

FBwTowerDps BwEvaluateSummonerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                                  const float RateScale, const UBwGameRules* const Rules, const int32 TargetCount,
                                  const bool bWarm)
{
    using namespace BwEffectiveDamagePrivate;
    // Goes straight to the summoner model without checking that the tower is one, and leaves out
    // any eating damage.
    return EvaluateSummoner(Spec, ReadTraits(Spec, Rules), Stats, Target, RateScale, Rules, TargetCount, bWarm,
                            BwGetStatusCurveTrial());
}

FBwTowerDps BwEstimateTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                               const float RateScale, const UBwGameRules* const Rules)
{
    using namespace BwEffectiveDamagePrivate;
    // The tower's traits and fusions are read once for all three evaluations.
    const FTowerTraits Traits = ReadTraits(Spec, Rules);
    const FBwStatusCurve Curve = BwGetStatusCurveTrial();
    // The main figures assume a warmed-up tower against five enemies.
    const FBwTowerDps Warm = Evaluate(Spec, Traits, Stats, Target, RateScale, Rules, 5, true, Curve);
    FBwTowerDps Result;
    Result.Single = Warm.Single;
    Result.Group = Warm.Group;
    // The start figure needs a separate cold evaluation only for ramping towers that shoot or are
    // summoners; the rest reuse the warm one.
    const bool bRamps = Traits.bRamp && (Traits.bSummoner || !Traits.bNoDelivery);
    Result.Start =
        bRamps ? Evaluate(Spec, Traits, Stats, Target, RateScale, Rules, 5, false, Curve).Single : Warm.Single;
    const int32 Crowd = Spec.GetCrowdSize(Stats);
    // A crowd of five or fewer is reported as 5 and reuses the warm group figure; a crowd of 12
    // costs one more evaluation with 12 targets.
    Result.CrowdSize = Crowd <= 5 ? 5 : Crowd;
    Result.Crowd =
        Crowd >= 6 ? Evaluate(Spec, Traits, Stats, Target, RateScale, Rules, Crowd, true, Curve).Group : Warm.Group;
    return Result;
}
