/*
 * Checks what a merge does with a trait's companion values, the settings that go along with its
 * key numbers. BwCombineTraitCompanions is used when both parts have the trait and
 * BwCopyTraitCompanions when one part brings it alone; both write into a stats object the caller
 * supplies. A table drives both calls with one field at a time, and the later tests cover the
 * shared global flag and make sure that key numbers and unrelated traits stay as they were.
 */
#include "TowerNumbers/BwMergedTraits.h"

#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwMergedTraitsTestPrivate
{
using T = EBwTrait;
using FSet = std::function<void(FBwTowerStats&, float)>;
using FGet = std::function<float(const FBwTowerStats&)>;

// One companion value: how to set it and read it back.
struct FCompanion
{
    // Both functions speak float, so float and int32 fields can share one table and one loop.
    FSet Set;
    FGet Get;
};

// Wraps a float field in a setter and a getter. The lambdas capture nothing; the field's name is
// pasted in by the macro, so a misspelt field fails to compile.
#define BW_FLOAT(Field)                                                                                                \
    FCompanion                                                                                                         \
    {                                                                                                                  \
        [](FBwTowerStats& S, const float V) { S.Field = V; }, [](const FBwTowerStats& S) { return S.Field; }           \
    }
// The same for int32 fields, with a cast each way. The cast drops fractions, so rows using it need
// whole values to compare equal.
#define BW_WHOLE(Field)                                                                                                \
    FCompanion                                                                                                         \
    {                                                                                                                  \
        [](FBwTowerStats& S, const float V) { S.Field = static_cast<int32>(V); },                                      \
            [](const FBwTowerStats& S) { return static_cast<float>(S.Field); }                                         \
    }

// What both parts' values make, trait by trait, as the merge's table of companion values has it.
TEST(BwMergedTraits, BothPartsCompanionValuesCombinePerTrait)
{
    struct FCase
    {
        EBwTrait Trait;
        FCompanion Value;
        float Leader;
        float Feeder;
        float Expected;
    };
    // Most rows keep the larger value, whichever part has it. Waits, intervals and EatsPerLife
    // keep the smaller one, and there a 0 in the nova, crit and eats rows means unset: Crit with 0
    // and 5 gives 5, not 0. With 0 and -2 neither crit interval is usable and the result is 1.
    const FCase Cases[] = {
        {T::Chain, BW_FLOAT(ChainRange), 400.0f, 500.0f, 500.0f},
        {T::Chain, BW_FLOAT(ChainDamageFalloff), 0.9f, 0.7f, 0.9f},
        {T::Burn, BW_FLOAT(BurnDuration), 3.0f, 5.0f, 5.0f},
        {T::Burn, BW_WHOLE(BurnMaxStacks), 6.0f, 4.0f, 6.0f},
        {T::Slow, BW_FLOAT(SlowDuration), 1.5f, 2.5f, 2.5f},
        {T::FrostNova, BW_FLOAT(NovaSeconds), 12.0f, 8.0f, 8.0f},
        // An unset nova interval gives way to the other.
        {T::FrostNova, BW_FLOAT(NovaSeconds), 0.0f, 8.0f, 8.0f},
        {T::FrostNova, BW_FLOAT(NovaRadius), 1400.0f, 1000.0f, 1400.0f},
        {T::Crit, BW_WHOLE(CritInterval), 3.0f, 5.0f, 3.0f},
        {T::Crit, BW_WHOLE(CritInterval), 0.0f, 5.0f, 5.0f},
        {T::Crit, BW_WHOLE(CritInterval), 0.0f, -2.0f, 1.0f},
        {T::Ramp, BW_FLOAT(RampResetDelay), 2.0f, 3.0f, 3.0f},
        {T::Income, BW_WHOLE(IncomeDelayWaves), 10.0f, 4.0f, 4.0f},
        {T::Sunder, BW_FLOAT(SunderDuration), 0.5f, 1.5f, 1.5f},
        {T::Poison, BW_FLOAT(PoisonDuration), 4.0f, 6.0f, 6.0f},
        {T::Poison, BW_WHOLE(PoisonMaxStacks), 4.0f, 7.0f, 7.0f},
        {T::Poison, BW_FLOAT(PoisonSpreadRadius), 0.0f, 200.0f, 200.0f},
        {T::Poison, BW_FLOAT(PoisonContagion), 0.3f, 0.1f, 0.3f},
        {T::Poison, BW_WHOLE(ShotCount), 1.0f, 3.0f, 3.0f},
        {T::Summon, BW_WHOLE(SummonMaxCount), 3.0f, 5.0f, 5.0f},
        {T::Summon, BW_FLOAT(SummonInterval), 2.0f, 1.5f, 1.5f},
        {T::Summon, BW_FLOAT(SummonSpeed), 400.0f, 300.0f, 400.0f},
        {T::Pierce, BW_FLOAT(PierceWidth), 90.0f, 120.0f, 120.0f},
        {T::Pierce, BW_FLOAT(MaxHealthDamage), 0.05f, 0.0f, 0.05f},
        {T::Eat, BW_FLOAT(EatSeconds), 4.0f, 3.0f, 3.0f},
        {T::Eat, BW_WHOLE(EatsPerLife), 12.0f, 8.0f, 8.0f},
        {T::Eat, BW_WHOLE(EatsPerLife), 0.0f, 8.0f, 8.0f},
        {T::Detonate, BW_FLOAT(GooSeconds), 4.0f, 6.0f, 6.0f},
        {T::Boomerang, BW_FLOAT(BleedSeconds), 4.0f, 5.0f, 5.0f},
        {T::Boomerang, BW_FLOAT(ThrowWidth), 500.0f, 450.0f, 500.0f},
    };
    // Names the failing row, since a trait and even a field can appear in several.
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        // Both parts differ from the defaults only in the field under test, so the result can't
        // come from another setting.
        FBwTowerStats Leader;
        FBwTowerStats Feeder;
        Case.Value.Set(Leader, Case.Leader);
        Case.Value.Set(Feeder, Case.Feeder);
        FBwTowerStats Into;
        BwCombineTraitCompanions(Case.Trait, Into, Leader, Feeder);
        EXPECT_FLOAT_EQ(Case.Value.Get(Into), Case.Expected) << "row " << Row;

        // A part alone brings its own value.
        FBwTowerStats Copied;
        // Copying takes the value as it is, without the choice or the lower bound that combining
        // applies: the Crit row with -2 comes back as -2 here, where combining gave 1.
        BwCopyTraitCompanions(Case.Trait, Copied, Feeder);
        EXPECT_FLOAT_EQ(Case.Value.Get(Copied), Case.Feeder) << "row " << Row;
        ++Row;
    }
}

#undef BW_FLOAT
#undef BW_WHOLE

// The flag behaves like a logical or: one global side is enough, and nothing sets it back.
TEST(BwMergedTraits, AGlobalReachIsOnlyEverGained)
{
    // Both traits carry the same flag, so each has to keep to the rule by itself.
    for (const EBwTrait Trait : {T::Aura, T::Reach})
    {
        FBwTowerStats Global;
        Global.bAuraGlobal = true;
        const FBwTowerStats Local;

        // The target is global already and the source is not; a plain assignment in the copy would
        // clear the flag here.
        FBwTowerStats Into = Global;
        BwCopyTraitCompanions(Trait, Into, Local);
        EXPECT_TRUE(Into.bAuraGlobal);
        Into = Local;
        BwCopyTraitCompanions(Trait, Into, Global);
        EXPECT_TRUE(Into.bAuraGlobal);
        Into = Local;
        BwCombineTraitCompanions(Trait, Into, Local, Global);
        EXPECT_TRUE(Into.bAuraGlobal);
        Into = Local;
        // The counterpart to the checks above: two local parts must not make a global one.
        BwCombineTraitCompanions(Trait, Into, Local, Local);
        EXPECT_FALSE(Into.bAuraGlobal);
    }
}

// Companion values are the numbers that are not key numbers: carrying them over never touches what the merge
// strengthens, and the traits without companions carry nothing.
TEST(BwMergedTraits, CompanionsLeaveTheKeyNumbersAndOtherTraitsAlone)
{
    // A leak shows only where Other differs from default stats. A new key number therefore needs a
    // value of its own here, or the loop below would pass without testing it.
    FBwTowerStats Other;
    Other.SplashRadius = 1.0f;
    Other.ChainJumps = 9;
    Other.ChainRange = 1.0f;
    Other.BurnDamagePerSecond = 1.0f;
    Other.BurnDamageAmpPerStack = 1.0f;
    Other.SlowMultiplier = 0.9f;
    Other.NovaFreezeDuration = 0.1f;
    Other.NovaDamage = 1.0f;
    Other.CritMultiplier = 9.0f;
    Other.RampPerShot = 1.0f;
    Other.RampMaxBonus = 9.0f;
    Other.ArmorPierce = 1.0f;
    Other.FireRateBonus = 1.0f;
    Other.IncomePerWave = 9;
    Other.IncomeLeech = 0.3f;
    Other.RangeBonus = 1.0f;
    Other.SunderArmor = 9.0f;
    Other.PoisonDamagePerSecond = 1.0f;
    Other.PoisonEffectAmpPerStack = 1.0f;
    Other.SummonHealth = 9.0f;
    Other.PierceCount = 9;
    Other.EatDamagePerSecond = 1.0f;
    Other.EatCount = 5;
    Other.DetonateBonus = 1.0f;
    Other.BleedPerMetre = 0.01f;
    Other.ThrowHits = 9;
    // Walks the traits by number, which needs them to run from 0 to BwTraitCount - 1 without gaps.
    // A trait added within that range is tested without a change here.
    for (int32 Index = 0; Index < BwTraitCount; ++Index)
    {
        const EBwTrait Trait = static_cast<EBwTrait>(Index);
        const FBwTowerStats Before;
        FBwTowerStats Copied = Before;
        BwCopyTraitCompanions(Trait, Copied, Other);
        FBwTowerStats Combined = Before;
        // Other stands on both sides, so whichever part's value is picked, a key number taken over
        // by mistake would show.
        BwCombineTraitCompanions(Trait, Combined, Other, Other);
        EXPECT_EQ(BwTraitKeyNumbers(Trait, Copied), BwTraitKeyNumbers(Trait, Before)) << Index;
        EXPECT_EQ(BwTraitKeyNumbers(Trait, Combined), BwTraitKeyNumbers(Trait, Before)) << Index;
    }
    // These two have no companions, so a change to another trait's values must not come through:
    // both fields have to match fresh default stats.
    for (const EBwTrait Trait : {T::Splash, T::ArmorPierce})
    {
        FBwTowerStats Changed;
        Changed.ChainRange = 1.0f;
        Changed.BurnDuration = 1.0f;
        FBwTowerStats Copied;
        BwCopyTraitCompanions(Trait, Copied, Changed);
        EXPECT_FLOAT_EQ(Copied.ChainRange, FBwTowerStats().ChainRange);
        EXPECT_FLOAT_EQ(Copied.BurnDuration, FBwTowerStats().BurnDuration);
    }
}
} // namespace BwMergedTraitsTestPrivate
