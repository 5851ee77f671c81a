/*
 * Checks that a tower's stat block can be read and written through a stat's enum value, and that
 * each stat reaches the right field. The first test walks the block by reflection: it fills the
 * fields with telling values, then compares the block before and after one write, so a stat wired
 * to the wrong field or to two fields fails. The others use tables and single writes to cover
 * rounding, limits and traits, and feed in NaN, infinity and numbers that name no stat. Adding a
 * stat means changing the written-out counts as well as the tables.
 */
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerStats.h"

#include "UObject/Enum.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One write: Written goes in through SetStat, and GetStat must then give back Read. A fresh block
// takes each case, so the rows don't depend on their order.
struct FBwStatWriteCase
{
    EBwStat Stat;
    float Written;
    float Read;
};

// Each stat's rounding and limits: written into a default block, read back by name.
const FBwStatWriteCase BwStatWriteCases[] = {
    {EBwStat::Damage, -5.0f, 0.0f},
    {EBwStat::Damage, 12.5f, 12.5f},
    {EBwStat::Range, -1.0f, 0.0f},
    {EBwStat::FireInterval, 0.01f, 0.05f},
    {EBwStat::FireInterval, 2.0f, 2.0f},
    {EBwStat::SplashRadius, -1.0f, 0.0f},
    {EBwStat::ChainJumps, 0.4f, 0.0f},
    {EBwStat::ChainJumps, 2.5f, 3.0f},
    {EBwStat::ChainJumps, -3.0f, 0.0f},
    {EBwStat::BurnDamagePerSecond, -1.0f, 0.0f},
    {EBwStat::BurnMaxStacks, 0.2f, 1.0f},
    {EBwStat::BurnMaxStacks, 4.5f, 5.0f},
    {EBwStat::BurnDamageAmpPerStack, -1.0f, 0.0f},
    {EBwStat::SlowMultiplier, 0.1f, 0.35f},
    {EBwStat::SlowMultiplier, 1.5f, 1.0f},
    {EBwStat::SlowMultiplier, 0.6f, 0.6f},
    {EBwStat::CritInterval, 0.0f, 1.0f},
    {EBwStat::CritInterval, 2.49f, 2.0f},
    {EBwStat::CritMultiplier, 0.5f, 1.0f},
    {EBwStat::NovaSeconds, 0.0f, 0.1f},
    {EBwStat::NovaFreezeDuration, 2.0f, 0.96f},
    {EBwStat::NovaFreezeDuration, -1.0f, 0.0f},
    {EBwStat::NovaDamage, -1.0f, 0.0f},
    {EBwStat::RampPerShot, -1.0f, 0.0f},
    {EBwStat::RampMaxBonus, -1.0f, 0.0f},
    {EBwStat::ArmorPierce, -1.0f, 0.0f},
    {EBwStat::FireRateBonus, -1.0f, 0.0f},
    {EBwStat::AuraGlobal, 0.49f, 0.0f},
    {EBwStat::AuraGlobal, 0.5f, 1.0f},
    {EBwStat::IncomePerWave, -3.0f, 0.0f},
    {EBwStat::IncomePerWave, 2.5f, 3.0f},
    {EBwStat::RangeBonus, -1.0f, 0.0f},
    {EBwStat::SunderArmor, -1.0f, 0.0f},
    {EBwStat::SunderDuration, -1.0f, 0.0f},
    {EBwStat::ChainRange, -1.0f, 0.0f},
    {EBwStat::PoisonDamagePerSecond, -1.0f, 0.0f},
    {EBwStat::PoisonMaxStacks, 0.0f, 1.0f},
    {EBwStat::PoisonEffectAmpPerStack, -1.0f, 0.0f},
    {EBwStat::SummonHealth, 0.5f, 1.0f},
    {EBwStat::SummonMaxCount, 0.0f, 1.0f},
    {EBwStat::SummonInterval, 0.0f, 0.05f},
    {EBwStat::PierceCount, 0.4f, 1.0f},
    {EBwStat::PierceWidth, -1.0f, 0.0f},
    {EBwStat::PoisonContagion, -1.0f, 0.0f},
    {EBwStat::EatDamagePerSecond, -1.0f, 0.0f},
    {EBwStat::EatCount, 9.0f, 6.0f},
    {EBwStat::EatCount, 0.0f, 1.0f},
    {EBwStat::DetonateBonus, 7.0f, 6.0f},
    {EBwStat::DetonateBonus, -1.0f, 0.0f},
    {EBwStat::GooSeconds, 20.0f, 16.0f},
    {EBwStat::BleedPerMetre, 0.1f, 0.05f},
    {EBwStat::BleedSeconds, 13.0f, 12.0f},
    {EBwStat::ThrowHits, 50.0f, 40.0f},
    {EBwStat::ThrowHits, 0.0f, 1.0f},
    {EBwStat::ThrowWidth, -1.0f, 0.0f},
    {EBwStat::ChainDamageKept, 1.5f, 1.0f},
    {EBwStat::ChainDamageKept, -1.0f, 0.0f},
    {EBwStat::BurnSeconds, 0.0f, 0.1f},
    {EBwStat::CritRate, 0.0f, 0.1f},
    {EBwStat::SlowDepth, 0.8f, 0.65f},
    {EBwStat::SlowDepth, -1.0f, 0.0f},
    {EBwStat::HealthBite, -1.0f, 0.0f},
    {EBwStat::IncomeLeech, 0.5f, 0.4f},
    {EBwStat::IncomeDelayWaves, 0.0f, 1.0f},
    {EBwStat::EatSeconds, 0.0f, 0.1f},
    {EBwStat::EatsPerLife, -1.0f, 0.0f},
    {EBwStat::ShotCount, 0.0f, 1.0f},
    {EBwStat::PoisonSpreadRadius, -1.0f, 0.0f},
    {EBwStat::PoisonStacksPerHit, 0.0f, 1.0f},
    {EBwStat::BrittleHit, -1.0f, 0.0f},
    {EBwStat::SunderInRange, 0.7f, 1.0f},
    {EBwStat::IncomeGoldShare, -1.0f, 0.0f},
    {EBwStat::IncomeShareFromWave, 0.0f, 1.0f},
};
// The field a stat names: its own name, except for the stats that name a field under another meaning.
FString BwFieldOfStat(const EBwStat Stat)
{
    // The default case relies on the enumerator and the field being spelled alike. The two flags
    // need a case because their fields carry a b prefix, and the other four because their fields
    // have another name. Renaming a field without its stat makes the lookup in the first test
    // fail.
    switch (Stat)
    {
    case EBwStat::AuraGlobal:
        return "bAuraGlobal";
    case EBwStat::SunderInRange:
        return "bSunderInRange";
    case EBwStat::ChainDamageKept:
        return "ChainDamageFalloff";
    case EBwStat::BurnSeconds:
        return "BurnDuration";
    case EBwStat::SlowDepth:
        return "SlowMultiplier";
    case EBwStat::HealthBite:
        return "MaxHealthDamage";
    default:
        return StaticEnum<EBwStat>()->GetNameStringByValue(static_cast<int64>(Stat));
    }
}

// Gives a field's value as a float to compare with GetStat, flags as 1 or 0. A field has to be a
// bool or a number, since whatever isn't a flag is cast to a numeric property.
float BwReadFieldAsFloat(const FProperty& Field, const FBwTowerStats& Stats)
{
    const void* const Value = Field.ContainerPtrToValuePtr(&Stats);
    if (const FBoolProperty* const Flag = CastField<FBoolProperty>(&Field))
    {
        return Flag->GetPropertyValue(Value) ? 1.0f : 0.0f;
    }
    return static_cast<float>(CastFieldChecked<FNumericProperty>(&Field)->GetFloatingPointPropertyValue(Value));
}

// A block whose every field holds a value of its own, so that a stat reading the wrong field shows.
FBwTowerStats MakeDistinctStats()
{
    FBwTowerStats Stats;
    int32 Index = 0;
    // Values go straight into the fields, past SetStat and its limits. SlowMultiplier, for one,
    // ends up at 2 or more though its upper limit is 1, so the first test also shows that GetStat
    // doesn't clamp what it reads.
    for (const FProperty* const Field : StaticStruct<FBwTowerStats>()->GetProperties())
    {
        void* const Value = Field->ContainerPtrToValuePtr(&Stats);
        if (const FBoolProperty* const Flag = CastField<FBoolProperty>(Field))
        {
            Flag->SetPropertyValue(Value, Index % 2 == 0);
        }
        else
        {
            // Counting from 2 keeps numbers apart from the 1 and 0 that flags read as, so a stat
            // that reads a flag in place of its number shows. Index rises for flags too, and no
            // two number fields get the same value.
            CastFieldChecked<FNumericProperty>(Field)->SetIntPropertyValue(Value, int64(Index + 2));
        }
        ++Index;
    }
    return Stats;
}

TArray<FString> BwFieldsThatDiffer(const FBwTowerStats& A, const FBwTowerStats& B)
{
    TArray<FString> Names;
    for (const FProperty* const Field : StaticStruct<FBwTowerStats>()->GetProperties())
    {
        if (!Field->Identical(Field->ContainerPtrToValuePtr(&A), Field->ContainerPtrToValuePtr(&B)))
        {
            Names.push_back(Field->GetName());
        }
    }
    return Names;
}
} // namespace

TEST(BwStatsByName, EachStatReadsAndWritesExactlyItsField)
{
    const UScriptStruct& Type = *StaticStruct<FBwTowerStats>();
    const FBwTowerStats Distinct = MakeDistinctStats();
    TSet<FString> Reached;
    // Stats are numbered 0 to 56 without gaps. The test of unknown stats starts at 57, so both
    // places change when a stat is added.
    for (int32 Number = 0; Number < 57; ++Number)
    {
        const EBwStat Stat = static_cast<EBwStat>(Number);
        const FString FieldName = BwFieldOfStat(Stat);
        const FProperty* const Field = Type.FindPropertyByName(FName(*FieldName));
        ASSERT_NE(Field, nullptr) << *FieldName;
        // A set, since SlowMultiplier and SlowDepth land on the same field: 57 stats reach 56
        // fields.
        Reached.insert(FieldName);

        const float FieldValue = BwReadFieldAsFloat(*Field, Distinct);
        // SlowDepth is the one stat that isn't its field's plain value: it reads as 1 minus the
        // multiplier.
        const float Expected = Stat == EBwStat::SlowDepth ? 1.0f - FieldValue : FieldValue;
        EXPECT_EQ(Distinct.GetStat(Stat), Expected) << *FieldName;

        // Some value within the stat's limits that differs from what the field holds.
        bool bChanged = false;
        // A flag that holds true is changed by 0.37, which counts as false, and one that holds
        // false by 1.0. Number fields hold 2 or more, so a small value moves them.
        for (const float Written : {0.37f, 1.0f, 3.0f, 0.8f, 0.0f})
        {
            // Each try starts from a new copy, so a difference can only come from this one write.
            FBwTowerStats Changed = Distinct;
            Changed.SetStat(Stat, Written);
            const TArray<FString> Differ = BwFieldsThatDiffer(Distinct, Changed);
            if (!Differ.empty())
            {
                EXPECT_EQ(Differ, TArray<FString>{FieldName}) << "stat " << Number;
                bChanged = true;
                break;
            }
        }
        EXPECT_TRUE(bChanged) << "stat " << Number << " never changes " << *FieldName;
    }
    // The fields that no stat names, so that skills, modifiers and branch changes can't reach them.
    TArray<FString> Unreached;
    for (const FProperty* const Field : Type.GetProperties())
    {
        if (!Reached.contains(Field->GetName()))
        {
            Unreached.push_back(Field->GetName());
        }
    }
    // Listed in the order GetProperties gives them, since array equality counts order. A new field
    // that no stat names has to be added here.
    const TArray<FString> Expected = {"SlowDuration", "BurnStacksPerHit", "PoisonDuration",
                                      "SummonSpeed",  "NovaRadius",       "RampResetDelay"};
    EXPECT_EQ(Unreached, Expected);
}

TEST(BwStatsByName, WritesWithEachStatsRoundingAndLimits)
{
    // Whole-number stats round halves up, so 2.5 ChainJumps become 3 while a CritInterval of 2.49
    // becomes 2. Their limits hold as well: a PierceCount of 0.4 ends at 1, not 0.
    for (const FBwStatWriteCase& Case : BwStatWriteCases)
    {
        FBwTowerStats Stats;
        Stats.SetStat(Case.Stat, Case.Written);
        // SlowDepth comes back from a subtraction, so the comparison allows for float rounding.
        EXPECT_FLOAT_EQ(Stats.GetStat(Case.Stat), Case.Read)
            << "stat " << static_cast<int>(Case.Stat) << " written as " << Case.Written;
    }
}

TEST(BwStatsByName, StatsUnderAnotherNameReachTheirFields)
{
    FBwTowerStats Stats;
    Stats.SetStat(EBwStat::ChainDamageKept, 0.5f);
    Stats.SetStat(EBwStat::BurnSeconds, 7.0f);
    Stats.SetStat(EBwStat::HealthBite, 0.02f);
    Stats.SetStat(EBwStat::AuraGlobal, 1.0f);
    Stats.SetStat(EBwStat::SunderInRange, 1.0f);
    EXPECT_FLOAT_EQ(Stats.ChainDamageFalloff, 0.5f);
    EXPECT_FLOAT_EQ(Stats.BurnDuration, 7.0f);
    EXPECT_FLOAT_EQ(Stats.MaxHealthDamage, 0.02f);
    EXPECT_TRUE(Stats.bAuraGlobal);
    EXPECT_TRUE(Stats.bSunderInRange);

    // The slow's depth is the other side of its multiplier.
    Stats.SetStat(EBwStat::SlowDepth, 0.8f);
    // A depth of 0.8 asks for a multiplier of 0.2, which the lower limit raises to 0.35, so the
    // depth reads back as 1 - 0.35 = 0.65.
    EXPECT_FLOAT_EQ(Stats.SlowMultiplier, 0.35f);
    EXPECT_FLOAT_EQ(Stats.GetStat(EBwStat::SlowDepth), 0.65f);
    EXPECT_FLOAT_EQ(FBwTowerStats().GetStat(EBwStat::SlowDepth), 0.5f);

    Stats.SetStat(EBwStat::IncomePerWave, 2.5f);
    EXPECT_EQ(Stats.IncomePerWave, 3);
}

TEST(BwStatsByName, FlagsReadAsExactlyOneOrZero)
{
    FBwTowerStats Stats;
    EXPECT_EQ(Stats.GetStat(EBwStat::AuraGlobal), 0.0f);
    EXPECT_EQ(Stats.GetStat(EBwStat::SunderInRange), 0.0f);
    Stats.bAuraGlobal = true;
    Stats.bSunderInRange = true;
    EXPECT_EQ(Stats.GetStat(EBwStat::AuraGlobal), 1.0f);
    EXPECT_EQ(Stats.GetStat(EBwStat::SunderInRange), 1.0f);
    // The flag is true at this point, so a value below 0.5 has to clear it and not merely leave it
    // alone.
    Stats.SetStat(EBwStat::AuraGlobal, 0.49f);
    EXPECT_FALSE(Stats.bAuraGlobal);
}

TEST(BwStatsByName, UnknownStatsReadZeroAndChangeNothing)
{
    // 57 is the first number past the last stat. BwTraitOfStat gives an empty optional for these,
    // as it does for the stats that all towers share.
    for (const int Number : {57, 58, 200, 255})
    {
        const EBwStat Unknown = static_cast<EBwStat>(Number);
        FBwTowerStats Stats;
        EXPECT_EQ(Stats.GetStat(Unknown), 0.0f) << Number;
        Stats.SetStat(Unknown, 99.0f);
        // Spot checks against the block's defaults: a write of 99 that fell through to one of
        // these fields would show.
        EXPECT_EQ(Stats.GetStat(EBwStat::Damage), 10.0f);
        EXPECT_EQ(Stats.GetStat(EBwStat::Range), 800.0f);
        EXPECT_EQ(Stats.IncomeShareFromWave, 15);
        EXPECT_FALSE(BwTraitOfStat(Unknown).has_value()) << Number;
    }
}

TEST(BwStatsByName, ValuesOutOfReachNeverLandInAField)
{
    FBwTowerStats Stats;
    // Not a number takes the lower limit: a stat is never stored as NaN.
    Stats.SetStat(EBwStat::Damage, std::nanf(""));
    // The lower limit that counts is the field's, not the depth's: the multiplier goes to 0.35,
    // which reads as the greatest depth, 0.65.
    Stats.SetStat(EBwStat::SlowDepth, std::nanf(""));
    Stats.SetStat(EBwStat::ChainJumps, std::nanf(""));
    EXPECT_EQ(Stats.Damage, 0.0f);
    EXPECT_EQ(Stats.SlowMultiplier, 0.35f);
    EXPECT_EQ(Stats.ChainJumps, 0);
    // Whole numbers past the int32 range stop at its limit instead of wrapping.
    Stats.SetStat(EBwStat::ChainJumps, 1e30f);
    // Read from the field and not through GetStat, because a float can't hold 2147483647 exactly.
    EXPECT_EQ(Stats.ChainJumps, std::numeric_limits<int32>::max());
    Stats.SetStat(EBwStat::IncomePerWave, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Stats.IncomePerWave, std::numeric_limits<int64>::max());
}

TEST(BwStatsByName, TheLimitsReadAsTheStatReadsAndClampLikeTheWriter)
{
    using S = EBwStat;
    const float NoMax = std::numeric_limits<float>::infinity();
    const struct
    {
        S Stat;
        float Min;
        float Max;
    } Cases[] = {
        {S::NovaFreezeDuration, 0.0f, 0.96f}, {S::IncomeLeech, 0.0f, 0.4f},    {S::BleedPerMetre, 0.0f, 0.05f},
        {S::DetonateBonus, 0.0f, 6.0f},       {S::EatCount, 1.0f, 6.0f},       {S::SlowMultiplier, 0.35f, 1.0f},
        {S::SlowDepth, 0.0f, 0.65f},          {S::FireInterval, 0.05f, NoMax}, {S::Damage, 0.0f, NoMax}};
    for (const auto& Case : Cases)
    {
        // SlowDepth's limits are the multiplier's turned round: 1 - 1 = 0 is the least and 1 -
        // 0.35 = 0.65 the most.
        EXPECT_EQ(BwGetStatMin(Case.Stat), Case.Min) << static_cast<int32>(Case.Stat);
        EXPECT_EQ(BwGetStatMax(Case.Stat), Case.Max) << static_cast<int32>(Case.Stat);
    }
    // A number that names no stat gets 0 as its upper limit, not infinity.
    EXPECT_EQ(BwGetStatMax(static_cast<S>(200)), 0.0f);
    EXPECT_EQ(BwClampToStatLimits(S::IncomeLeech, 0.7f), 0.4f);
    EXPECT_EQ(BwClampToStatLimits(S::IncomeLeech, -1.0f), 0.0f);
    EXPECT_EQ(BwClampToStatLimits(S::NovaFreezeDuration, std::nanf("")), 0.0f);
    EXPECT_EQ(BwClampToStatLimits(S::FireInterval, 3.0f), 3.0f);
}

TEST(BwStatsByName, EveryStatBelongsToItsTrait)
{
    using S = EBwStat;
    using T = EBwTrait;
    // A stat's name doesn't always show its trait: HealthBite belongs to Pierce, ShotCount to
    // Poison, GooSeconds to Detonate and BrittleHit to FrostNova.
    const struct
    {
        S Stat;
        T Trait;
    } Cases[] = {
        {S::SplashRadius, T::Splash},
        {S::ChainJumps, T::Chain},
        {S::BurnDamagePerSecond, T::Burn},
        {S::BurnMaxStacks, T::Burn},
        {S::BurnDamageAmpPerStack, T::Burn},
        {S::SlowMultiplier, T::Slow},
        {S::CritInterval, T::Crit},
        {S::CritMultiplier, T::Crit},
        {S::NovaSeconds, T::FrostNova},
        {S::NovaFreezeDuration, T::FrostNova},
        {S::NovaDamage, T::FrostNova},
        {S::RampPerShot, T::Ramp},
        {S::RampMaxBonus, T::Ramp},
        {S::ArmorPierce, T::ArmorPierce},
        {S::FireRateBonus, T::Aura},
        {S::AuraGlobal, T::Aura},
        {S::IncomePerWave, T::Income},
        {S::RangeBonus, T::Reach},
        {S::SunderArmor, T::Sunder},
        {S::SunderDuration, T::Sunder},
        {S::ChainRange, T::Chain},
        {S::PoisonDamagePerSecond, T::Poison},
        {S::PoisonMaxStacks, T::Poison},
        {S::PoisonEffectAmpPerStack, T::Poison},
        {S::SummonHealth, T::Summon},
        {S::SummonMaxCount, T::Summon},
        {S::SummonInterval, T::Summon},
        {S::PierceCount, T::Pierce},
        {S::PierceWidth, T::Pierce},
        {S::PoisonContagion, T::Poison},
        {S::EatDamagePerSecond, T::Eat},
        {S::EatCount, T::Eat},
        {S::DetonateBonus, T::Detonate},
        {S::GooSeconds, T::Detonate},
        {S::BleedPerMetre, T::Boomerang},
        {S::BleedSeconds, T::Boomerang},
        {S::ThrowHits, T::Boomerang},
        {S::ThrowWidth, T::Boomerang},
        {S::ChainDamageKept, T::Chain},
        {S::BurnSeconds, T::Burn},
        {S::CritRate, T::Crit},
        {S::SlowDepth, T::Slow},
        {S::HealthBite, T::Pierce},
        {S::IncomeLeech, T::Income},
        {S::IncomeDelayWaves, T::Income},
        {S::EatSeconds, T::Eat},
        {S::EatsPerLife, T::Eat},
        {S::ShotCount, T::Poison},
        {S::PoisonSpreadRadius, T::Poison},
        {S::PoisonStacksPerHit, T::Poison},
        {S::BrittleHit, T::FrostNova},
        {S::SunderInRange, T::Sunder},
        {S::IncomeGoldShare, T::Income},
        {S::IncomeShareFromWave, T::Income},
    };
    // Every stat but the three shared by all towers.
    EXPECT_EQ(std::size(Cases), 54u);
    for (const auto& Case : Cases)
    {
        // Compared as an optional, so a stat that comes back without a trait fails the check
        // instead of being unwrapped.
        EXPECT_EQ(BwTraitOfStat(Case.Stat), TOptional<EBwTrait>(Case.Trait)) << static_cast<int>(Case.Stat);
    }
    // Together with the 54 rows above, these make up the 57 stats that the first test walks. They
    // belong to no single trait, so the optional must be empty.
    for (const S Stat : {S::Damage, S::Range, S::FireInterval})
    {
        EXPECT_FALSE(BwTraitOfStat(Stat).has_value()) << static_cast<int>(Stat);
    }
}
