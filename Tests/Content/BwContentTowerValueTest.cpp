// What the shipped tower kinds give for their gold at tiers I, III and V, by the effective damage model: damage
// a second per 100 gold against one enemy, a group of five and the reference armoured enemy, and what the
// support and economy kinds give instead. The table is printed for tuning (Content/Data/README.md keeps a copy)
// and checked for the shape the game needs: every kind is worth building somewhere.

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace BwContentTowerValueTest
{
constexpr const char* RulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";
constexpr int32 Tiers[] = {1, 3, 5};
constexpr int32 TierCount = static_cast<int32>(std::size(Tiers));
// A mid-game enemy, for the figures that scale with the target's health (bleeds, bites, eating).
constexpr float TargetHealth = 1000.0f;

enum class EScenario : uint8
{
    Single,
    Group,
    Armour,
};
constexpr int32 ScenarioCount = 3;
constexpr const char* ScenarioNames[ScenarioCount] = {"single", "group", "armour"};

// One kind at one tier: the gold to build it there and what it gives.
struct FTierValue
{
    int64 Gold = 0;
    float PerHundred[ScenarioCount] = {};
    // Support and economy: the aura's fire-rate bonus, or gold a wave.
    float FireRateBonus = 0.0f;
    float IncomePerWave = 0.0f;
};

struct FKindValue
{
    FString Name;
    // Its worth is its own damage: not a support or income kind, nor the Frost (slows and freezes) or the
    // Detonator (sets off the burns and poisons of others).
    bool bDamageDealer = false;
    FTierValue Tier[TierCount];
};

// A tower bought to a tier past its branch goes the way given.
FTierValue MeasureTier(const FBwTowerSpec& Kind, const int32 Tier, const UBwGameRules& Rules, const int32 Way = 0)
{
    const FBwTowerSpec Spec = Kind.AtTier(Tier, Way);
    const FBwTowerStats Stats = BwGetTowerStats(Spec, Tier, 1, &Rules);
    FTierValue Value;
    Value.Gold = Spec.GetCostToTier(Tier, &Rules);
    const float Hundreds = static_cast<float>(std::max<int64>(Value.Gold, 1)) / 100.0f;
    const FBwDpsTarget Plain{0.0f, 0.2f, TargetHealth, 1.0f};
    FBwDpsTarget Armoured = BwReferenceArmouredEnemy(&Rules);
    Armoured.Health = TargetHealth;
    const FBwTowerDps Open = BwTowerDps(Spec, Stats, Plain, 1.0f, &Rules);
    const FBwTowerDps Plated = BwTowerDps(Spec, Stats, Armoured, 1.0f, &Rules);
    Value.PerHundred[static_cast<int32>(EScenario::Single)] = Open.Single / Hundreds;
    // The model leaves a shooter's pierce out of its group figure; a slug fired across the path goes through
    // about three of a group.
    const bool bPiercingShot = Spec.GetPrimaryTrait() == EBwTrait::Pierce && Spec.Delivery != EBwDelivery::None;
    const float Line = bPiercingShot ? Open.Single * static_cast<float>(std::min(Stats.PierceCount, 3)) : 0.0f;
    Value.PerHundred[static_cast<int32>(EScenario::Group)] = std::max(Open.Group, Line) / Hundreds;
    Value.PerHundred[static_cast<int32>(EScenario::Armour)] = Plated.Single / Hundreds;
    if (Spec.HasTrait(EBwTrait::Aura))
    {
        Value.FireRateBonus = Stats.FireRateBonus;
    }
    if (Spec.HasTrait(EBwTrait::Income))
    {
        Value.IncomePerWave = static_cast<float>(Stats.IncomePerWave);
    }
    return Value;
}

TArray<FKindValue> MeasureKinds(const UBwGameRules& Rules)
{
    TArray<FKindValue> Kinds;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (!Definition)
        {
            continue;
        }
        const FBwTowerSpec& Spec = Definition->Spec;
        FKindValue& Kind = Kinds.emplace_back();
        Kind.Name = Spec.DisplayName.ToString();
        const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
        Kind.bDamageDealer = Spec.IsFighter() && Primary && *Primary != EBwTrait::Income &&
                             *Primary != EBwTrait::FrostNova && *Primary != EBwTrait::Detonate;
        for (int32 Index = 0; Index < TierCount; ++Index)
        {
            Kind.Tier[Index] = MeasureTier(Spec, Tiers[Index], Rules);
        }
    }
    return Kinds;
}

// The line of a kind as the data note keeps it: gold, then each scenario at the three tiers, then the extra.
FString FormatKind(const FKindValue& Kind)
{
    FString Line = FString::Printf("%-10s gold %4lld/%4lld/%4lld", *Kind.Name, Kind.Tier[0].Gold, Kind.Tier[1].Gold,
                                   Kind.Tier[2].Gold);
    for (int32 Scenario = 0; Scenario < ScenarioCount; ++Scenario)
    {
        Line += FString::Printf("  %s %5.1f/%5.1f/%5.1f", ScenarioNames[Scenario], Kind.Tier[0].PerHundred[Scenario],
                                Kind.Tier[1].PerHundred[Scenario], Kind.Tier[2].PerHundred[Scenario]);
    }
    if (Kind.Tier[0].FireRateBonus > 0.0f)
    {
        Line += FString::Printf("  haste +%.0f%%/+%.0f%%/+%.0f%%", Kind.Tier[0].FireRateBonus * 100.0f,
                                Kind.Tier[1].FireRateBonus * 100.0f, Kind.Tier[2].FireRateBonus * 100.0f);
    }
    if (Kind.Tier[0].IncomePerWave > 0.0f)
    {
        Line += FString::Printf("  gold a wave %.0f/%.0f/%.0f", Kind.Tier[0].IncomePerWave, Kind.Tier[1].IncomePerWave,
                                Kind.Tier[2].IncomePerWave);
    }
    return Line;
}
} // namespace BwContentTowerValueTest

TEST(BwContentTowerValue, EveryKindEarnsItsCostSomewhere)
{
    using namespace BwContentTowerValueTest;
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, RulesPath);
    ASSERT_NE(Rules, nullptr) << "the shipped rules didn't load";
    const TArray<FKindValue> Kinds = MeasureKinds(*Rules);
    std::printf("Damage a second per 100 gold at tiers I/III/V (single, a group of five, armour %.0f):\n",
                BwReferenceArmouredEnemy(Rules).Armor);
    for (const FKindValue& Kind : Kinds)
    {
        std::printf("%s\n", *FormatKind(Kind));
    }

    // Each damage dealer comes within 60% of the best for its gold in some situation at tier I or III, and
    // none is the best in every one.
    for (const FKindValue& Kind : Kinds)
    {
        if (!Kind.bDamageDealer)
        {
            continue;
        }
        float BestShare = 0.0f;
        int32 Led = 0;
        for (const int32 Tier : {0, 1})
        {
            for (int32 Scenario = 0; Scenario < ScenarioCount; ++Scenario)
            {
                float Best = 0.0f;
                for (const FKindValue& Other : Kinds)
                {
                    Best = std::max(Best, Other.Tier[Tier].PerHundred[Scenario]);
                }
                const float Own = Kind.Tier[Tier].PerHundred[Scenario];
                BestShare = std::max(BestShare, Best > 0.0f ? Own / Best : 0.0f);
                Led += Own >= Best ? 1 : 0;
            }
        }
        EXPECT_GE(BestShare, 0.6f) << *Kind.Name;
        EXPECT_LT(Led, 2 * ScenarioCount) << *Kind.Name << " leads everywhere";
    }

    std::printf("The other ways at tier III:\n");
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules->Towers)
    {
        const FBwTowerSpec& Spec = Definition->Spec;
        for (int32 Way = 1; Way < static_cast<int32>(Spec.Branches.size()); ++Way)
        {
            const FTierValue Value = MeasureTier(Spec, 3, *Rules, Way);
            std::printf("%-10s %-13s gold %4lld  single %5.1f  group %5.1f  armour %5.1f\n",
                        *Spec.DisplayName.ToString(), *Spec.Branches[static_cast<size_t>(Way)].Name.ToString(),
                        Value.Gold, Value.PerHundred[0], Value.PerHundred[1], Value.PerHundred[2]);
        }
    }
}
