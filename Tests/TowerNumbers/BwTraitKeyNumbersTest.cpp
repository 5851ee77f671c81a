/*
 * Checks the functions that read a trait's main numbers out of tower stats and write them back.
 * Some numbers are views of a field, such as a slow's depth for its multiplier, so reading and
 * writing must convert in opposite directions. Writing also rounds counts and keeps limits, and
 * the caps used for training have to agree with those limits. The tests cover reading, writing,
 * the round trip and the caps in that order.
 */
#include "TowerNumbers/BwTraitKeyNumbers.h"

#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BwTraitKeyNumbers, ReadsTheNumbersOfEveryTrait)
{
    // The default stats, so that each expected value is a default of its field.
    const FBwTowerStats Stats;
    struct FCase
    {
        EBwTrait Trait;
        TArray<float> Expected;
    };
    const FCase Cases[] = {
        {EBwTrait::Splash, {250.0f}},
        {EBwTrait::Chain, {4.0f}},
        {EBwTrait::Burn, {8.0f, 0.0f}},
        {EBwTrait::Slow, {0.5f}},
        {EBwTrait::FrostNova, {1.0f, 20.0f}},
        {EBwTrait::Crit, {1.5f}},
        {EBwTrait::Ramp, {0.08f, 1.0f}},
        {EBwTrait::ArmorPierce, {10.0f}},
        {EBwTrait::Aura, {0.25f}},
        {EBwTrait::Income, {25.0f, 0.0f}},
        {EBwTrait::Reach, {0.2f}},
        {EBwTrait::Sunder, {3.0f}},
        {EBwTrait::Poison, {5.0f, 0.0f}},
        {EBwTrait::Summon, {60.0f}},
        {EBwTrait::Pierce, {2.0f}},
        {EBwTrait::Eat, {30.0f, 1.0f}},
        {EBwTrait::Detonate, {0.2f}},
        {EBwTrait::Boomerang, {0.005f, 0.0f}},
    };
    // Raising BwTraitCount stops the build until the table gets another row.
    static_assert(sizeof(Cases) / sizeof(Cases[0]) == BwTraitCount, "one case per trait");
    for (const FCase& Case : Cases)
    {
        const TArray<float> Numbers = BwTraitKeyNumbers(Case.Trait, Stats);
        // An assertion rather than an expectation, because the loop below indexes Expected by the
        // size of Numbers and would run past its end if they differed.
        ASSERT_EQ(Numbers.size(), Case.Expected.size()) << static_cast<int>(Case.Trait);
        for (size_t Index = 0; Index < Numbers.size(); ++Index)
        {
            EXPECT_FLOAT_EQ(Numbers[Index], Case.Expected[Index]) << static_cast<int>(Case.Trait) << " #" << Index;
        }
    }
    // The value just past the last trait yields an empty list.
    EXPECT_TRUE(BwTraitKeyNumbers(static_cast<EBwTrait>(BwTraitCount), Stats).empty());
}

TEST(BwTraitKeyNumbers, CountsAndViewsReadAsTheirMeaning)
{
    FBwTowerStats Stats;
    // With the default of 0.5, depth and multiplier would look the same; 0.6 tells them apart, as
    // the depth is 1 - 0.6 = 0.4.
    Stats.SlowMultiplier = 0.6f;
    Stats.CritMultiplier = 2.0f;
    Stats.PierceCount = 1;
    EXPECT_NEAR(BwTraitKeyNumbers(EBwTrait::Slow, Stats)[0], 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(BwTraitKeyNumbers(EBwTrait::Crit, Stats)[0], 1.0f);
    // Pierce reads as the count beyond the first, so a count of 1 gives 0. Crit likewise reads as
    // the part of its multiplier above 1.
    EXPECT_FLOAT_EQ(BwTraitKeyNumbers(EBwTrait::Pierce, Stats)[0], 0.0f);
}

TEST(BwTraitKeyNumbers, WritesWithEachTraitsRoundingAndLimits)
{
    using FRead = float (*)(const FBwTowerStats&);
    // Lambdas without captures convert to plain function pointers, so each row can name the field
    // it checks. Counts are read as floats to share one type.
    const FRead ChainJumps = [](const FBwTowerStats& Stats) { return static_cast<float>(Stats.ChainJumps); };
    const FRead SlowMultiplier = [](const FBwTowerStats& Stats) { return Stats.SlowMultiplier; };
    const FRead Freeze = [](const FBwTowerStats& Stats) { return Stats.NovaFreezeDuration; };
    const FRead NovaDamage = [](const FBwTowerStats& Stats) { return Stats.NovaDamage; };
    const FRead CritMultiplier = [](const FBwTowerStats& Stats) { return Stats.CritMultiplier; };
    const FRead Income = [](const FBwTowerStats& Stats) { return static_cast<float>(Stats.IncomePerWave); };
    const FRead Leech = [](const FBwTowerStats& Stats) { return Stats.IncomeLeech; };
    const FRead SummonHealth = [](const FBwTowerStats& Stats) { return Stats.SummonHealth; };
    const FRead PierceCount = [](const FBwTowerStats& Stats) { return static_cast<float>(Stats.PierceCount); };
    const FRead Chewing = [](const FBwTowerStats& Stats) { return Stats.EatDamagePerSecond; };
    const FRead EatCount = [](const FBwTowerStats& Stats) { return static_cast<float>(Stats.EatCount); };
    const FRead Detonate = [](const FBwTowerStats& Stats) { return Stats.DetonateBonus; };
    const FRead Bleed = [](const FBwTowerStats& Stats) { return Stats.BleedPerMetre; };
    const FRead ThrowHits = [](const FBwTowerStats& Stats) { return static_cast<float>(Stats.ThrowHits); };
    const FRead BurnAmp = [](const FBwTowerStats& Stats) { return Stats.BurnDamageAmpPerStack; };
    struct FCase
    {
        EBwTrait Trait;
        TArray<float> Numbers;
        FRead Read;
        float Expected;
    };
    // A row checks one field, so the same numbers may appear twice. Chain 0.4 rounds to 0 and is
    // raised to 1, while 2.5 rounds up to 3. Slow 0.8 is held at depth 0.65, which leaves the
    // multiplier 0.35, and -0.5 is raised to depth 0, which leaves 1. Pierce 1.5 ends as 3, the
    // first hit included.
    const FCase Cases[] = {
        {EBwTrait::Chain, {0.4f}, ChainJumps, 1.0f},
        {EBwTrait::Chain, {2.5f}, ChainJumps, 3.0f},
        {EBwTrait::Slow, {0.8f}, SlowMultiplier, 0.35f},
        {EBwTrait::Slow, {-0.5f}, SlowMultiplier, 1.0f},
        {EBwTrait::FrostNova, {1.5f, 7.0f}, Freeze, 0.96f},
        {EBwTrait::FrostNova, {1.5f, 7.0f}, NovaDamage, 7.0f},
        {EBwTrait::Crit, {0.75f}, CritMultiplier, 1.75f},
        {EBwTrait::Income, {2.5f, 0.9f}, Income, 3.0f},
        {EBwTrait::Income, {-4.0f, 0.9f}, Income, 0.0f},
        {EBwTrait::Income, {2.5f, 0.9f}, Leech, 0.4f},
        {EBwTrait::Summon, {0.2f}, SummonHealth, 1.0f},
        {EBwTrait::Pierce, {-3.0f}, PierceCount, 1.0f},
        {EBwTrait::Pierce, {1.5f}, PierceCount, 3.0f},
        {EBwTrait::Eat, {-5.0f, 9.0f}, Chewing, 0.0f},
        {EBwTrait::Eat, {-5.0f, 9.0f}, EatCount, 6.0f},
        {EBwTrait::Eat, {5.0f, 0.0f}, EatCount, 1.0f},
        {EBwTrait::Detonate, {7.0f}, Detonate, 6.0f},
        {EBwTrait::Boomerang, {0.2f, 50.0f}, Bleed, 0.05f},
        {EBwTrait::Boomerang, {0.2f, 50.0f}, ThrowHits, 40.0f},
        {EBwTrait::Boomerang, {0.0f, -2.0f}, ThrowHits, 1.0f},
        // A missing second number reads as 0.
        {EBwTrait::Burn, {3.0f}, BurnAmp, 0.0f},
    };
    // Several rows share a trait, so the row number is what identifies a failing one.
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        FBwTowerStats Stats;
        // The default is 0, so a start of 0.5 shows that the missing second number of the Burn row
        // is written as 0 and not skipped.
        Stats.BurnDamageAmpPerStack = 0.5f;
        BwSetTraitKeyNumbers(Case.Trait, Stats, Case.Numbers);
        EXPECT_FLOAT_EQ(Case.Read(Stats), Case.Expected) << "row " << Row;
        ++Row;
    }
}

TEST(BwTraitKeyNumbers, NaNNeverReachesALimitedField)
{
    FBwTowerStats Stats;
    const float NaN = std::nanf("");
    // Comparisons with NaN are false, so the order of a clamp's tests decides where it ends. Slow
    // lands on its depth cap of 0.65, and Chain on its lowest count of 1.
    BwSetTraitKeyNumbers(EBwTrait::Slow, Stats, TArray<float>{NaN});
    BwSetTraitKeyNumbers(EBwTrait::Chain, Stats, TArray<float>{NaN});
    EXPECT_FLOAT_EQ(Stats.SlowMultiplier, 0.35f);
    EXPECT_EQ(Stats.ChainJumps, 1);
}

TEST(BwTraitKeyNumbers, ReadThenWriteKeepsTheStats)
{
    FBwTowerStats Stats;
    // Values within every limit the writer keeps (the default freeze of 1 is past its cap).
    Stats.SlowMultiplier = 0.625f;
    // 0.625 and 0.5 are exact in binary, so turning the multiplier into the depth 0.375 and back
    // loses nothing, and the results can be compared without a tolerance.
    Stats.NovaFreezeDuration = 0.5f;
    Stats.PierceCount = 5;
    Stats.ThrowHits = 7;
    for (int32 Trait = 0; Trait < BwTraitCount; ++Trait)
    {
        FBwTowerStats Written = Stats;
        const FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(static_cast<EBwTrait>(Trait), Written);
        BwSetTraitKeyNumbers(static_cast<EBwTrait>(Trait), Written, Numbers.AsSpan());
        // Both sides go through the reader, so this compares the numbers of the trait in hand and
        // not the whole struct.
        EXPECT_EQ(BwTraitKeyNumbers(static_cast<EBwTrait>(Trait), Written),
                  BwTraitKeyNumbers(static_cast<EBwTrait>(Trait), Stats))
            << Trait;
    }
}

TEST(BwTraitKeyNumbers, TrainingCapsAreTheWritersLimits)
{
    struct FCase
    {
        EBwTrait Trait;
        int32 Index;
        float Cap;
    };
    // These values mirror the writer's upper limits, so a change to one side needs the other. A
    // number without an upper limit, such as nova damage, gives 0. The throw count gives 0 as
    // well, although the writer stops it at 40. Slow gives 0.65 for index 1 too, though it has a
    // single number.
    const FCase Cases[] = {
        {EBwTrait::Slow, 0, 0.65f},     {EBwTrait::Slow, 1, 0.65f},      {EBwTrait::FrostNova, 0, 0.96f},
        {EBwTrait::FrostNova, 1, 0.0f}, {EBwTrait::Income, 0, 0.0f},     {EBwTrait::Income, 1, 0.4f},
        {EBwTrait::Detonate, 0, 6.0f},  {EBwTrait::Boomerang, 0, 0.05f}, {EBwTrait::Boomerang, 1, 0.0f},
        {EBwTrait::Crit, 0, 0.0f},      {EBwTrait::Burn, 1, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(BwTrainingCap(Case.Trait, Case.Index), Case.Cap)
            << static_cast<int>(Case.Trait) << " #" << Case.Index;
    }
}
