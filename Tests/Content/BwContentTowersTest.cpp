// The shipped tower kinds, enemy kinds, waves and endless rules, loaded the way the game loads them, against the
// figures the game's own checks and self tests read from them.

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwWaveContext.h"
#include "TowerNumbers/BwAttackOverride.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "Waves/BwWaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace BwContentTowersTest
{
constexpr const char* RulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";

class BwContentTowers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules = LoadObject<UBwGameRules>(nullptr, RulesPath);
        ASSERT_NE(Rules, nullptr) << "the shipped rules didn't load";
    }

    // The first tower kind of that display name, as the game's lookups find it.
    const UBwTowerDefinition* FindTower(const char* Name) const
    {
        for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules->Towers)
        {
            if (Definition && Definition->Spec.DisplayName.ToString() == Name)
            {
                return Definition.Get();
            }
        }
        return nullptr;
    }

    // The spec of a kind, or an empty one (which fails every figure) when the kind is missing.
    FBwTowerSpec SpecOf(const char* Name) const
    {
        const UBwTowerDefinition* const Definition = FindTower(Name);
        return Definition ? Definition->Spec : FBwTowerSpec();
    }

    // A tower's numbers as a new tower has them at a tier: mastery rank 1, bought the way given (-1: none).
    FBwTowerStats StatsAt(const FBwTowerSpec& Spec, const int32 Tier, const int32 Way = -1) const
    {
        return BwGetTowerStats(Way < 0 ? Spec : Spec.AtTier(Tier, Way), Tier, 1, Rules);
    }

    UBwGameRules* Rules = nullptr;
};

bool NameIs(const UBwEnemyDefinition* const Enemy, const FString& Name)
{
    return Enemy && Enemy->DisplayName.ToString() == Name;
}

const UBwEnemyDefinition* FindIn(const TArray<TObjectPtr<UBwEnemyDefinition>>& List, const FString& Name)
{
    for (const TObjectPtr<UBwEnemyDefinition>& Enemy : List)
    {
        if (NameIs(Enemy.Get(), Name))
        {
            return Enemy.Get();
        }
    }
    return nullptr;
}

const FBwEndlessEnemy* FindEntry(const FBwEndlessRules& Endless, const FString& Name)
{
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        if (NameIs(Entry.Enemy.Get(), Name))
        {
            return &Entry;
        }
    }
    return nullptr;
}

int32 CountSegments(const FBwEnemySegments& Segments)
{
    return (Segments.Body ? Segments.BodyCount : 0) + (Segments.Tail ? 1 : 0);
}

// Every enemy kind the rules name: the authored waves', the endless lists' and their segments, each once.
TArray<const UBwEnemyDefinition*> CollectEnemyKinds(const UBwGameRules& Rules)
{
    TArray<const UBwEnemyDefinition*> Kinds;
    const auto Add = [&Kinds](const UBwEnemyDefinition* const Kind)
    {
        if (Kind && std::find(Kinds.begin(), Kinds.end(), Kind) == Kinds.end())
        {
            Kinds.push_back(Kind);
        }
    };
    for (const FBwWave& Wave : Rules.Waves)
    {
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            Add(Group.Enemy.Get());
        }
    }
    for (const FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
    {
        Add(Entry.Enemy.Get());
    }
    for (const FBwEndlessEscort& Entry : Rules.Endless.Escorts)
    {
        Add(Entry.Enemy.Get());
    }
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Rules.Endless.Bosses)
    {
        Add(Boss.Get());
    }
    const size_t Named = Kinds.size();
    for (size_t Index = 0; Index < Named; ++Index)
    {
        Add(Kinds[Index]->Segments.Body.Get());
        Add(Kinds[Index]->Segments.Tail.Get());
    }
    return Kinds;
}

// The share of a hit a guard takes at a share of the path: squared up from its start share to full.
float GuardShareAt(const FBwGuard& Guard, const float Progress)
{
    if (Guard.FullDamageAtProgress <= 0.0f || Progress >= Guard.FullDamageAtProgress)
    {
        return 1.0f;
    }
    const float Start = std::clamp(Guard.DamageTakenAtStart, 0.0f, 1.0f);
    const float T = std::clamp(Progress / Guard.FullDamageAtProgress, 0.0f, 1.0f);
    return T * T * (1.0f - Start) + Start;
}

// The endless health multiplier of a wave for a preset's growth, as the wave builder makes it.
float EndlessHealth(const UBwGameRules& Rules, const float PresetGrowth, const int32 Wave)
{
    FBwWaveContext Context;
    Context.Rules = &Rules;
    Context.bEndless = true;
    Context.Difficulty.HealthGrowth = PresetGrowth;
    return MakeEndlessWave(Context, Wave).HealthMultiplier;
}

// The cap of the endless growth, as the multiplier holds it.
constexpr float EndlessHealthCap = 1e12f;
} // namespace BwContentTowersTest

using BwContentTowersTest::BwContentTowers;

TEST_F(BwContentTowers, TheThirteenKindsWearTheirLooksAndTraits)
{
    using R = EBwTowerRole;
    using D = EBwDelivery;
    using T = EBwTrait;
    // In bar order: look, delivery, leading trait and the secondary one.
    const struct
    {
        const char* Name;
        EBwTowerRole Look;
        EBwDelivery Delivery;
        EBwTrait Primary;
        TOptional<EBwTrait> Secondary;
    } Kinds[] = {
        {"Marksman", R::SingleTarget, D::Projectile, T::Crit, T::ArmorPierce},
        {"Mortar", R::Splash, D::Projectile, T::Splash, {}},
        {"Frost", R::Slow, D::Projectile, T::FrostNova, T::Slow},
        {"Beacon", R::Support, D::None, T::Aura, T::Sunder},
        {"Tempest", R::Chain, D::Projectile, T::Chain, T::Ramp},
        {"Blaze", R::Burn, D::Projectile, T::Burn, {}},
        {"Poison", R::Poison, D::Projectile, T::Poison, {}},
        {"Summoner", R::Summoner, D::None, T::Summon, {}},
        {"Railgun", R::Railgun, D::Projectile, T::Pierce, {}},
        {"Bank", R::Economy, D::Projectile, T::Income, {}},
        {"Gourmand", R::Gourmand, D::None, T::Eat, {}},
        {"Detonator", R::Detonator, D::Projectile, T::Detonate, {}},
        {"Boomerang", R::Boomerang, D::Projectile, T::Boomerang, {}},
    };
    ASSERT_EQ(Rules->Towers.size(), std::size(Kinds)) << "the rules offer the thirteen kinds, in bar order";
    std::set<EBwTowerRole> Looks;
    std::set<EBwTrait> Traits;
    int32 ByValue = 0;
    bool bKindPricedPastTwoOfItself = false;
    for (size_t Index = 0; Index < std::size(Kinds); ++Index)
    {
        const auto& Kind = Kinds[Index];
        SCOPED_TRACE(Kind.Name);
        const UBwTowerDefinition* const Definition = Rules->Towers[Index].Get();
        ASSERT_NE(Definition, nullptr);
        EXPECT_EQ(Definition->GetPathName(),
                  FString::Printf("/Game/Data/Towers/DA_Tower_%s.DA_Tower_%s", Kind.Name, Kind.Name));
        const FBwTowerSpec& Spec = Definition->Spec;
        EXPECT_EQ(Spec.DisplayName.ToString(), Kind.Name);
        EXPECT_EQ(Spec.Look, Kind.Look);
        EXPECT_EQ(Spec.Delivery, Kind.Delivery);
        // The Bank alone waits for endless games; the Frost aims at enemies nothing has touched yet.
        EXPECT_EQ(Definition->bEndlessOnly, Kind.Look == R::Economy);
        if (Kind.Look == R::Slow)
        {
            EXPECT_EQ(Spec.DefaultTargeting, EBwTargetingMode::Unafflicted);
        }
        ASSERT_FALSE(Spec.Traits.empty());
        EXPECT_EQ(Spec.Traits[0].Trait, Kind.Primary);
        EXPECT_EQ(Spec.Traits[0].Tier, EBwTraitTier::Primary);
        EXPECT_EQ(Spec.Traits.size(), Kind.Secondary ? 2u : 1u);
        if (Kind.Secondary && Spec.Traits.size() > 1)
        {
            EXPECT_EQ(Spec.Traits[1].Trait, *Kind.Secondary);
            EXPECT_EQ(Spec.Traits[1].Tier, EBwTraitTier::Secondary);
        }
        // Every kind but the support kind fights, so the curves bench measures it.
        EXPECT_EQ(Spec.IsFighter(), Kind.Look != R::Support);
        EXPECT_EQ(Spec.Upgrades.size(), 2u) << "tiers I to III are listed, the level curve goes on from there";
        EXPECT_GT(Spec.Cost, 0);
        Looks.insert(Spec.Look);
        for (const FBwTowerTrait& Trait : Spec.Traits)
        {
            Traits.insert(Trait.Trait);
        }
        const bool bByValue = Spec.IsFighter() && !Spec.HasTrait(T::Income) && !Spec.HasTrait(T::Aura) &&
                              Spec.GetPrimaryTrait().has_value();
        ByValue += bByValue ? 1 : 0;
        // Two level-1 towers under the base merge by the additive rule: some kind must cost that much to top out.
        bKindPricedPastTwoOfItself |=
            bByValue && static_cast<double>(Rules->Merge.MegaValueBonus + 2.0f) * static_cast<double>(Spec.Cost) <
                            static_cast<double>(Spec.GetTotalCost());

        // The mastery is the kind's own spoke node, from level 3, and every rank of it changes what it adds.
        const FName Node(*FString::Printf("Mastery.%s", Kind.Name));
        EXPECT_EQ(Spec.Mastery.SkillNode, Node);
        EXPECT_EQ(Spec.Mastery.Level, 3);
        ASSERT_FALSE(Spec.Mastery.Modifiers.empty());
        ASSERT_NE(Rules->FindSkillNode(Node), nullptr);
        EXPECT_GE(Rules->GetSkillMaxRank(Node), 2);
        for (const FBwStatModifier& Modifier : Spec.Mastery.Modifiers)
        {
            EXPECT_TRUE(Modifier.bScalesWithRank);
            for (const int32 Rank : {1, 2, 3, 20})
            {
                const float Below = BwGetTowerStats(Spec, Spec.Mastery.Level, Rank, Rules).GetStat(Modifier.Stat);
                const float Above = BwGetTowerStats(Spec, Spec.Mastery.Level, Rank + 1, Rules).GetStat(Modifier.Stat);
                EXPECT_GT(std::fabs(Above - Below), 1e-8f) << "mastery rank " << Rank;
            }
        }
    }
    EXPECT_EQ(Looks.size(), std::size(Kinds)) << "one look a kind";
    EXPECT_EQ(Looks.count(R::Trapper), 0u);
    for (const EBwTrait Signature : {T::Crit, T::Splash, T::FrostNova, T::Chain, T::Burn, T::Poison, T::Pierce,
                                     T::Summon, T::Sunder, T::Income, T::Eat, T::Detonate, T::Boomerang})
    {
        EXPECT_TRUE(Traits.count(Signature)) << "a kind carries signature trait " << static_cast<int32>(Signature);
    }
    EXPECT_GE(ByValue, 5) << "kinds that merge by value";
    EXPECT_TRUE(bKindPricedPastTwoOfItself);
}

TEST_F(BwContentTowers, EveryKindBranchesAtTierTwoIntoItsWays)
{
    // The ways of each kind, with the names the game's checks look for (empty: any name).
    const struct
    {
        const char* Kind;
        TArray<const char*> Ways;
    } Kinds[] = {
        {"Marksman", {"", "Sniper"}},
        {"Mortar", {"", ""}},
        {"Frost", {"", ""}},
        {"Beacon", {"", "Reach", ""}},
        {"Tempest", {"", ""}},
        {"Blaze", {"", ""}},
        {"Poison", {"", "Neurotoxin"}},
        {"Summoner", {"", ""}},
        {"Railgun", {"", ""}},
        {"Bank", {"", ""}},
        {"Gourmand", {"", ""}},
        {"Detonator", {"", ""}},
        {"Boomerang", {"", "Glaive"}},
    };
    for (const auto& Kind : Kinds)
    {
        SCOPED_TRACE(Kind.Kind);
        const FBwTowerSpec Spec = SpecOf(Kind.Kind);
        EXPECT_EQ(Spec.BranchTier, 2);
        EXPECT_EQ(Spec.ChosenBranch, -1);
        ASSERT_EQ(Spec.Branches.size(), Kind.Ways.size());
        std::set<FString> Names;
        for (size_t Index = 0; Index < Spec.Branches.size(); ++Index)
        {
            const FBwTowerBranch& Way = Spec.Branches[Index];
            const FString Name = Way.Name.ToString();
            SCOPED_TRACE(*Name);
            EXPECT_FALSE(Name.IsEmpty());
            EXPECT_FALSE(Way.Summary.IsEmpty());
            EXPECT_TRUE(Names.insert(Name).second) << "ways are named once";
            if (Kind.Ways[Index][0] != '\0')
            {
                EXPECT_EQ(Name, Kind.Ways[Index]);
            }
            const FBwTowerSpec Gone = Spec.WithBranch(static_cast<int32>(Index));
            EXPECT_EQ(Gone.Upgrades.size() + 1, 3u) << "a way keeps three tiers";
            EXPECT_EQ(Gone.ChosenBranch, static_cast<int32>(Index));
            if (Index > 0)
            {
                EXPECT_TRUE(!Way.Upgrades.empty() || !Way.Changes.empty()) << "a later way changes something";
            }
            const bool bReach = Kind.Kind == FString("Beacon") && Name == "Reach";
            for (const FBwTowerTrait& Trait : Gone.Traits)
            {
                EXPECT_TRUE(bReach || Spec.HasTrait(Trait.Trait)) << "adds trait " << static_cast<int32>(Trait.Trait);
            }
            const bool bOverride = BwFindAttackOverride(Way.Changes) != nullptr;
            if (Kind.Kind == FString("Boomerang"))
            {
                EXPECT_FALSE(bOverride);
            }
            if (Kind.Kind == FString("Poison") && Index == 1)
            {
                EXPECT_TRUE(bOverride);
                EXPECT_EQ(Gone.GetStatsAtTier(3).ShotCount, 1);
                EXPECT_EQ(Gone.GetStatsAtTier(3).PoisonSpreadRadius, 0.0f);
            }
        }
        // A second way that changes the fire interval keeps the damage a second within 15%.
        const FBwTowerBranch& Second = Spec.Branches[1];
        const bool bSpeed =
            std::any_of(Second.Changes.begin(), Second.Changes.end(),
                        [](const FBwWayChange& Change) { return Change.Stat == EBwStat::FireInterval; });
        if (bSpeed)
        {
            const FBwTowerSpec Gone = Spec.WithBranch(1);
            for (const int32 Tier : {2, 3})
            {
                const FBwTowerStats& Way = Gone.GetStatsAtTier(Tier);
                const FBwTowerStats& Own = Spec.GetStatsAtTier(Tier);
                const float Ratio = (Way.Damage / std::max(Way.FireInterval, 0.01f)) /
                                    std::max(Own.Damage / std::max(Own.FireInterval, 0.01f), 0.01f);
                EXPECT_GE(Ratio, 0.85f) << "tier " << Tier;
                EXPECT_LE(Ratio, 1.15f) << "tier " << Tier;
            }
        }
    }

    // The Sniper at the branch tier: slower, harder and farther than the plain Marksman.
    const FBwTowerSpec Marksman = SpecOf("Marksman");
    const FBwTowerStats Plain = StatsAt(Marksman, 2);
    const FBwTowerStats Sniper = BwGetTowerStats(Marksman.WithBranch(1), 2, 1, Rules);
    EXPECT_GT(Sniper.FireInterval, 1.9f * Plain.FireInterval);
    EXPECT_GT(Sniper.Damage, 1.9f * Plain.Damage);
    EXPECT_GT(Sniper.Range, Plain.Range + 399.0f);
    const FBwTowerStats WayFree = BwGetTowerStats(Marksman.WithBranch(1, true), 2, 1, Rules);
    EXPECT_NEAR(WayFree.FireInterval, Plain.FireInterval, 0.001f);
    EXPECT_NEAR(WayFree.Damage, Plain.Damage, 0.001f);
    EXPECT_NEAR(WayFree.Range, Plain.Range, 0.001f);

    // The Glaive throws at one enemy at tiers II and III.
    const FBwTowerSpec Glaive = SpecOf("Boomerang").WithBranch(1);
    EXPECT_EQ(Glaive.GetStatsAtTier(2).ThrowHits, 1);
    EXPECT_EQ(Glaive.GetStatsAtTier(3).ThrowHits, 1);

    // The Beacon's Reach: a reach tower at II that stretches a Haste Beacon past 1.1 of its range and a beam link
    // past the link range and 100 more; at III it is global.
    const FBwTowerSpec Beacon = SpecOf("Beacon");
    const FBwTowerSpec Reach = Beacon.WithBranch(1);
    const FBwTowerStats ReachTwo = BwGetTowerStats(Reach, 2, 1, Rules);
    EXPECT_TRUE(Reach.HasTrait(EBwTrait::Reach));
    EXPECT_FALSE(Reach.HasTrait(EBwTrait::Aura));
    EXPECT_GT(ReachTwo.RangeBonus, 0.1f);
    EXPECT_GT(ReachTwo.Range, 300.0f);
    EXPECT_GT(Rules->Merge.BeamLinkRange * (1.0f + ReachTwo.RangeBonus), Rules->Merge.BeamLinkRange + 100.0f);
    EXPECT_TRUE(BwGetTowerStats(Reach, 3, 1, Rules).bAuraGlobal);
}

TEST_F(BwContentTowers, ThePinnedFiguresHoldAtTheirTiers)
{
    using FRead = std::function<float(const FBwTowerStats&)>;
    const FRead CritMultiplier = [](const FBwTowerStats& S) { return S.CritMultiplier; };
    const FRead CritRate = [](const FBwTowerStats& S) { return S.CritRate; };
    const FRead NovaSeconds = [](const FBwTowerStats& S) { return S.NovaSeconds; };
    const FRead Slow = [](const FBwTowerStats& S) { return 1.0f - S.SlowMultiplier; };
    const FRead SlowSeconds = [](const FBwTowerStats& S) { return S.SlowDuration; };
    const FRead BurnCap = [](const FBwTowerStats& S) { return static_cast<float>(S.BurnMaxStacks); };
    const FRead PoisonCap = [](const FBwTowerStats& S) { return static_cast<float>(S.PoisonMaxStacks); };
    const FRead Haste = [](const FBwTowerStats& S) { return S.FireRateBonus; };
    const FRead Sunder = [](const FBwTowerStats& S) { return S.SunderArmor; };
    const FRead Global = [](const FBwTowerStats& S) { return S.bAuraGlobal ? 1.0f : 0.0f; };
    // Way -1 reads the kind's own tiers, way 0 a tower bought to the tier, which goes the first way.
    const struct
    {
        const char* Kind;
        int32 Tier;
        int32 Way;
        const char* What;
        FRead Read;
        float Expected;
        float Tolerance;
    } Figures[] = {
        {"Marksman", 3, 0, "crit multiplier with its mastery", CritMultiplier, 3.5f, 0.035f},
        {"Marksman", 1, 0, "untrained crit rate", CritRate, 1.0f, 0.0f},
        // Three levels past tier III shorten the interval by 1 / sqrt(1 + 0.15 x 3).
        {"Frost", 6, 0, "nova seconds", NovaSeconds, 7.8062744f, 0.078f},
        {"Frost", 3, -1, "nova seconds", NovaSeconds, 9.4f, 0.01f},
        {"Frost", 1, -1, "slow", Slow, 0.10f, 0.0005f},
        {"Frost", 2, -1, "slow", Slow, 0.12f, 0.0005f},
        {"Frost", 3, -1, "slow", Slow, 0.14f, 0.0005f},
        {"Frost", 1, -1, "slow seconds", SlowSeconds, 0.10f, 0.0005f},
        {"Frost", 2, -1, "slow seconds", SlowSeconds, 0.15f, 0.0005f},
        {"Frost", 3, -1, "slow seconds", SlowSeconds, 0.20f, 0.0005f},
        {"Blaze", 3, -1, "burn cap", BurnCap, 6.0f, 0.0f},
        {"Blaze", 6, -1, "burn cap", BurnCap, 7.0f, 0.0f},
        {"Blaze", 15, -1, "burn cap", BurnCap, 10.0f, 0.0f},
        {"Poison", 3, -1, "poison cap", PoisonCap, 6.0f, 0.0f},
        {"Poison", 6, -1, "poison cap", PoisonCap, 7.0f, 0.0f},
        {"Poison", 15, -1, "poison cap", PoisonCap, 10.0f, 0.0f},
        {"Beacon", 1, -1, "haste", Haste, 0.15f, 0.0005f},
        {"Beacon", 2, -1, "haste", Haste, 0.20f, 0.0005f},
        {"Beacon", 3, -1, "haste", Haste, 0.30f, 0.0005f},
        {"Beacon", 1, -1, "sunder", Sunder, 1.5f, 0.0005f},
        {"Beacon", 2, -1, "sunder", Sunder, 2.0f, 0.0005f},
        {"Beacon", 3, -1, "sunder", Sunder, 2.5f, 0.0005f},
        {"Beacon", 1, 0, "global aura", Global, 0.0f, 0.0f},
        {"Beacon", 3, 0, "global aura", Global, 1.0f, 0.0f},
        {"Beacon", 5, 0, "global aura", Global, 1.0f, 0.0f},
    };
    for (const auto& Figure : Figures)
    {
        const FBwTowerSpec Spec = SpecOf(Figure.Kind);
        EXPECT_NEAR(Figure.Read(StatsAt(Spec, Figure.Tier, Figure.Way)), Figure.Expected, Figure.Tolerance)
            << Figure.Kind << " tier " << Figure.Tier << " " << Figure.What;
    }

    // Attacks that must show at tier I.
    EXPECT_GT(SpecOf("Tempest").Stats.ChainJumps, 0);
    EXPECT_GT(SpecOf("Mortar").Stats.SplashRadius, 0.0f);
    EXPECT_GT(SpecOf("Poison").Stats.ShotCount, 1);
    EXPECT_GT(SpecOf("Railgun").Stats.PierceCount, 1);

    // The Marksman's mastery comes at level 3 with a whole crit or more, and tier VII outdoes tier III.
    const FBwTowerSpec Marksman = SpecOf("Marksman");
    FBwTowerSpec Unmastered = Marksman;
    Unmastered.Mastery.Modifiers.clear();
    EXPECT_NEAR(StatsAt(Marksman, 2).CritMultiplier - StatsAt(Unmastered, 2).CritMultiplier, 0.0f, 0.01f);
    EXPECT_GE(StatsAt(Marksman, 3).CritMultiplier - StatsAt(Unmastered, 3).CritMultiplier, 0.99f);
    EXPECT_GT(StatsAt(Marksman, 7, 0).Damage, StatsAt(Marksman, 3, 0).Damage);
    EXPECT_GT(StatsAt(Marksman, 7, 0).CritMultiplier, StatsAt(Marksman, 3, 0).CritMultiplier);

    // The Frost's slow grows about 2% and 0.05 s a level past tier III, short of 65%.
    const FBwTowerSpec Frost = SpecOf("Frost");
    EXPECT_GE(Slow(StatsAt(Frost, 4)) - Slow(StatsAt(Frost, 3)), 0.018f);
    for (int32 Tier = 4; Tier <= 30; ++Tier)
    {
        const FBwTowerStats Before = StatsAt(Frost, Tier - 1);
        const FBwTowerStats Now = StatsAt(Frost, Tier);
        EXPECT_GT(Slow(Now) - Slow(Before), 0.0f) << "tier " << Tier;
        EXPECT_LE(Slow(Now) - Slow(Before), 0.0201f) << "tier " << Tier;
        EXPECT_NEAR(Now.SlowDuration - Before.SlowDuration, 0.05f, 0.0005f) << "tier " << Tier;
        EXPECT_LT(Slow(Now), 0.65f) << "tier " << Tier;
    }

    // A Mega Blaze reaches a Blaze's burn cap in about half the hits.
    const FBwTowerStats BlazeThree = StatsAt(SpecOf("Blaze"), 3, 0);
    const int32 Cap = BlazeThree.BurnMaxStacks;
    const int32 Hit = std::max(BlazeThree.BurnStacksPerHit, 1);
    const int32 MegaHit = Hit + Rules->Merge.BurnStacksPerMega;
    const auto HitsToCap = [Cap](const int32 PerHit) { return (Cap + PerHit - 1) / PerHit; };
    EXPECT_LE(2 * HitsToCap(MegaHit), HitsToCap(Hit) + 1);

    // The Bank's leech grows with its tiers, under the ceiling.
    const FBwTowerSpec Bank = SpecOf("Bank");
    const float LeechOne = StatsAt(Bank, 1).IncomeLeech;
    const float LeechThree = StatsAt(Bank, 3).IncomeLeech;
    EXPECT_GT(LeechOne, 0.0f);
    EXPECT_LT(LeechOne, LeechThree);
    EXPECT_LE(LeechThree, 0.4f);
    // A short wait before its first pay, so a Bank built before wave 1 has paid its way by wave 14.
    EXPECT_GE((14 - Bank.Stats.IncomeDelayWaves) * StatsAt(Bank, 1).IncomePerWave, Bank.Cost);
}

TEST_F(BwContentTowers, TheEnemyKindsHoldTheirPlacesAndAbilities)
{
    const FBwEndlessRules& Endless = Rules->Endless;
    for (const char* Name : {"Grunt", "Glutton", "Warlord", "Brute", "Paladin", "Centipede", "Knight"})
    {
        EXPECT_NE(BwContentTowersTest::FindIn(Endless.Bosses, Name), nullptr) << Name << " among the bosses";
    }
    for (const char* Name : {"Paladin", "Berserker", "Plague Doctor", "Centipede", "Splitter"})
    {
        EXPECT_NE(BwContentTowersTest::FindEntry(Endless, Name), nullptr) << Name << " among the endless enemies";
    }
    // Early kinds come before wave 10 and are no bosses; the later ones are introduced with a card.
    const struct
    {
        const char* Name;
        const char* VisualId;
        bool bEarly;
    } Entries[] = {
        {"Grunt", "Grunt", true},        {"Runner", "Runner", true},        {"Brute", "Brute", true},
        {"Knight", "Knight", true},      {"Glutton", "Glutton", false},     {"Plague Doctor", "PlagueDoctor", false},
        {"Paladin", "Paladin", false},   {"Berserker", "Berserker", false}, {"Centipede", "Centipede", false},
        {"Splitter", "Splitter", false},
    };
    for (const auto& Entry : Entries)
    {
        const FBwEndlessEnemy* const Found = BwContentTowersTest::FindEntry(Endless, Entry.Name);
        ASSERT_NE(Found, nullptr) << Entry.Name;
        EXPECT_EQ(Found->Enemy->VisualId, FName(Entry.VisualId)) << Entry.Name;
        EXPECT_GT(Found->Weight, 0.0f) << Entry.Name;
        if (Entry.bEarly)
        {
            EXPECT_LT(Found->FirstWave, 10) << Entry.Name;
            EXPECT_FALSE(Found->Enemy->bIsBoss) << Entry.Name;
        }
        else
        {
            EXPECT_TRUE(Found->FirstWave >= 10 || Found->Enemy->bIsBoss) << Entry.Name;
        }
    }
    ASSERT_FALSE(Endless.Escorts.empty());
    for (const FBwEndlessEscort& Escort : Endless.Escorts)
    {
        EXPECT_TRUE(BwContentTowersTest::NameIs(Escort.Enemy.Get(), "Paladin")) << "only Paladins escort";
    }

    const auto Boss = [&Endless](const char* Name) { return BwContentTowersTest::FindIn(Endless.Bosses, Name); };
    const auto Entry = [&Endless](const char* Name)
    {
        const FBwEndlessEnemy* const Found = BwContentTowersTest::FindEntry(Endless, Name);
        return Found ? Found->Enemy.Get() : nullptr;
    };
    const UBwEnemyDefinition* const Grunt = Boss("Grunt");
    const UBwEnemyDefinition* const Glutton = Boss("Glutton");
    const UBwEnemyDefinition* const Warlord = Boss("Warlord");
    const UBwEnemyDefinition* const Brute = Boss("Brute");
    const UBwEnemyDefinition* const Knight = Boss("Knight");
    const UBwEnemyDefinition* const Centipede = Boss("Centipede");
    const UBwEnemyDefinition* const Paladin = Entry("Paladin");
    const UBwEnemyDefinition* const Berserker = Entry("Berserker");
    const UBwEnemyDefinition* const Doctor = Entry("Plague Doctor");
    const FBwEndlessEnemy* const SplitterEntry = BwContentTowersTest::FindEntry(Endless, "Splitter");
    ASSERT_TRUE(Grunt && Glutton && Warlord && Brute && Knight && Centipede && Paladin && Berserker && Doctor &&
                SplitterEntry);
    const UBwEnemyDefinition* const Splitter = SplitterEntry->Enemy.Get();
    const int32 Links = 1 + BwContentTowersTest::CountSegments(Centipede->Segments);
    const struct
    {
        const char* What;
        bool bHolds;
    } Abilities[] = {
        {"a leak costs 1, 3 and 10 lives",
         Rules->LifeCosts.Enemy == 1 && Rules->LifeCosts.Miniboss == 3 && Rules->LifeCosts.Boss == 10},
        {"the Grunt has no armour", Grunt->Armor == 0.0f},
        {"a Knight's armour leaves a 30 hit more than its floor", Knight->Armor > 0.0f && Knight->Armor <= 24.0f},
        {"the Warlord is a boss of its own", Warlord->bIsBoss},
        // A boss of its own spawns with its own numbers, so its size is the one it is drawn and bumped at.
        {"the Warlord is drawn at size 1", Warlord->Size == 1.0f},
        {"the Paladin is a miniboss, the Grunt and the Brute are not",
         Paladin->bMiniboss && !Grunt->bMiniboss && !Brute->bMiniboss},
        {"the Glutton swallows and spits out copies", Glutton->Swallow.bSwallows && Glutton->Swallow.Copies >= 1},
        {"the Plague Doctor cures and heals", Doctor->Cure.bCures && Doctor->Cure.HealFraction > 0.0f},
        {"the Berserker throws", Berserker->Throw.bThrows && Berserker->Throw.MaxThrown >= 1},
        {"the Paladin guards, warded near its start",
         Paladin->Guard.bGuards && Paladin->Guard.FullDamageAtProgress > 0.0f &&
             BwContentTowersTest::GuardShareAt(Paladin->Guard, 0.02f) < Paladin->Guard.DamageTakenAtStart + 0.05f},
        // The guard check hits the Paladin's ward at 55% of the path with 50 and expects it full and past armour.
        {"the Paladin takes full hits by 55% of the path", Paladin->Guard.FullDamageAtProgress < 0.55f},
        {"a 50 hit gets through the Paladin's armour", 50.0f - Paladin->Armor > 50.0f * Paladin->MinDamageFraction},
        // The line-ups put one ally more just inside the reach, beyond the ones the ability takes.
        {"a Paladin's reach holds more than it guards",
         Paladin->Guard.Radius - 30.0f > 40.0f * static_cast<float>(Paladin->Guard.MaxGuarded)},
        {"a Berserker's reach holds more than it throws",
         Berserker->Throw.Radius - 30.0f > 40.0f * static_cast<float>(Berserker->Throw.MaxThrown)},
        {"a Plague Doctor's reach holds more than it cures",
         Doctor->Cure.Radius - 30.0f > 40.0f * static_cast<float>(Doctor->Cure.MaxCured)},
        {"a Centipede is a life a link, more than one", Links > 1},
        {"the Splitter bursts into three from wave 24",
         Splitter->SplitsInto && Splitter->SplitCount == 3 && SplitterEntry->FirstWave == 24},
    };
    for (const auto& Ability : Abilities)
    {
        EXPECT_TRUE(Ability.bHolds) << Ability.What;
    }

    // Every kind a boss list names that isn't a boss of its own has a boss version.
    for (const TObjectPtr<UBwEnemyDefinition>& Kind : Endless.Bosses)
    {
        ASSERT_NE(Kind.Get(), nullptr);
        if (!Kind->bIsBoss)
        {
            EXPECT_GT(Kind->Boss.HealthMultiplier, 1.0f) << *Kind->DisplayName.ToString();
            EXPECT_GE(Kind->Boss.SizeMultiplier, 1.0f) << *Kind->DisplayName.ToString();
        }
    }

    // Names and looks are each a kind's own, and the early kinds die as their size and speed say: measured
    // against the kinds with no death of their own (no armour, miniboss, body, swallow, split or boss).
    const TArray<const UBwEnemyDefinition*> Kinds = BwContentTowersTest::CollectEnemyKinds(*Rules);
    EXPECT_GT(Kinds.size(), 7u);
    std::set<FName> VisualIds;
    std::set<FString> Names;
    std::set<const UBwEnemyDefinition*> SegmentKinds;
    for (const UBwEnemyDefinition* const Kind : Kinds)
    {
        EXPECT_FALSE(Kind->VisualId.IsNone()) << *Kind->DisplayName.ToString();
        EXPECT_TRUE(VisualIds.insert(Kind->VisualId).second) << *Kind->VisualId.ToString();
        EXPECT_TRUE(Names.insert(Kind->DisplayName.ToString()).second) << *Kind->DisplayName.ToString();
        SegmentKinds.insert(Kind->Segments.Body.Get());
        SegmentKinds.insert(Kind->Segments.Tail.Get());
    }
    double Health = 0.0;
    double Speed = 0.0;
    int32 Ordinary = 0;
    for (const UBwEnemyDefinition* const Kind : Kinds)
    {
        const bool bOwnDeath = Kind->bIsBoss || Kind->bMiniboss || Kind->Armor > 0.0f || Kind->Swallow.bSwallows ||
                               BwContentTowersTest::CountSegments(Kind->Segments) > 0 || SegmentKinds.count(Kind) ||
                               Kind->VisualId == FName("Splitter");
        if (!bOwnDeath)
        {
            Health += Kind->MaxHealth;
            Speed += Kind->Speed;
            ++Ordinary;
        }
    }
    ASSERT_GT(Ordinary, 0);
    Health /= Ordinary;
    Speed /= Ordinary;
    const UBwEnemyDefinition* const Runner = Entry("Runner");
    ASSERT_NE(Runner, nullptr);
    EXPECT_GT(Brute->MaxHealth, 1.5 * Health) << "the Brute dies as a big heavy brute";
    EXPECT_GT(Runner->Speed, 1.25 * Speed) << "the Runner dies as a small fast creature";
    EXPECT_LE(Runner->MaxHealth, 1.5 * Health);
    EXPECT_LE(Grunt->MaxHealth, 1.5 * Health) << "the Grunt dies as a small creature";
    EXPECT_LE(Grunt->Speed, 1.25 * Speed);
}

TEST_F(BwContentTowers, TheTenWavesLeadIntoEndlessWithItsTwists)
{
    const FBwEndlessRules& Endless = Rules->Endless;
    ASSERT_EQ(Rules->Waves.size(), 10u);
    ASSERT_FALSE(Rules->Waves[0].Groups.empty());
    EXPECT_NE(Rules->Waves[0].Groups[0].Enemy.Get(), nullptr) << "the first wave sends an enemy first";
    // Wave number, whether it brings a boss, its twist.
    const struct
    {
        int32 Wave;
        bool bBoss;
        const char* Twist;
    } Waves[] = {{4, false, ""}, {5, false, "Twist.Stampede"}, {6, false, ""}, {10, true, ""}};
    for (const auto& Expected : Waves)
    {
        const FBwWave& Wave = Rules->Waves[static_cast<size_t>(Expected.Wave - 1)];
        EXPECT_EQ(Wave.HasBoss(), Expected.bBoss) << "wave " << Expected.Wave;
        EXPECT_EQ(Wave.Twist, Expected.Twist[0] ? FName(Expected.Twist) : FName()) << "wave " << Expected.Wave;
    }
    for (size_t Index = 0; Index < Rules->Waves.size(); ++Index)
    {
        const FBwWave& Wave = Rules->Waves[Index];
        EXPECT_TRUE(Wave.Twist.IsNone() || Endless.FindTwist(Wave.Twist)) << "wave " << Index + 1;
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            if (Group.bBoss)
            {
                EXPECT_EQ(Group.Enemy.Get(), nullptr) << "wave " << Index + 1 << ": the seed picks the boss";
                continue;
            }
            const UBwEnemyDefinition* const Kind = Group.Enemy.Get();
            ASSERT_NE(Kind, nullptr) << "wave " << Index + 1;
            EXPECT_NE(BwContentTowersTest::FindEntry(Endless, Kind->DisplayName.ToString()), nullptr)
                << *Kind->DisplayName.ToString() << " of wave " << Index + 1 << " is in the endless pool";
            EXPECT_GE(Group.Count, 1);
        }
    }
    // Wave 3 grows under the smallest Horde a few ranks give.
    int32 Grown = 0;
    for (const FBwWaveGroup& Group : Rules->Waves[2].Groups)
    {
        if (!Group.IsBossGroup())
        {
            Grown += static_cast<int32>(std::floor(static_cast<float>(Group.Count) * 1.125f + 0.5f)) - Group.Count;
        }
    }
    EXPECT_GT(Grown, 0);

    EXPECT_EQ(Endless.BossEvery, 10);
    EXPECT_EQ(Endless.TwistEvery, 5);
    ASSERT_EQ(Endless.Twists.size(), 3u);
    std::set<FName> Ids;
    for (const FBwWaveTwist& Twist : Endless.Twists)
    {
        EXPECT_TRUE(Ids.insert(Twist.Id).second) << *Twist.Id.ToString();
        EXPECT_FALSE(Twist.DisplayName.IsEmpty()) << *Twist.Id.ToString();
        EXPECT_FALSE(Twist.Description.IsEmpty()) << *Twist.Id.ToString();
    }
    EXPECT_EQ(Ids.count(FName("Twist.Stampede")), 1u);
}

TEST_F(BwContentTowers, EndlessHealthReachesItsCapLateButNotByWaveHundred)
{
    using BwContentTowersTest::EndlessHealth;
    using BwContentTowersTest::EndlessHealthCap;
    const FBwEndlessRules& Endless = Rules->Endless;
    const int32 Authored = static_cast<int32>(Rules->Waves.size());
    EXPECT_EQ(Endless.StartHealthMultiplier, 4.5f);
    EXPECT_EQ(Endless.HealthGrowth, 0.16f);
    // Worked by hand for the presets' growths g of 0.85, 1 and 1.05: wave 100 is 4.5 × (1 + 0.16 g)^89, and the
    // cap of 1e12 first holds at wave 11 + ceil(ln(1e12 / 4.5) / ln(1 + 0.16 g)).
    const struct
    {
        const char* Preset;
        double WaveHundred;
        int32 CapWave;
    } Cases[] = {
        {"Easy", 381842.27, 216},
        {"Medium", 2454559.4, 188},
        {"Hard", 4525072.3, 180},
    };
    for (const auto& Case : Cases)
    {
        const FBwDifficultyPreset* const Found = Rules->FindDifficultyPreset(Case.Preset);
        ASSERT_NE(Found, nullptr) << Case.Preset;
        const float Growth = Found->Difficulty.HealthGrowth;
        int32 CapWave = 0;
        for (int32 Wave = Authored + 1; Wave <= 100000 && CapWave == 0; ++Wave)
        {
            CapWave = EndlessHealth(*Rules, Growth, Wave) >= EndlessHealthCap ? Wave : 0;
        }
        EXPECT_GE(CapWave, 101) << Case.Preset;
        EXPECT_LE(CapWave, 249) << Case.Preset;
        EXPECT_EQ(CapWave, Case.CapWave) << Case.Preset;
        // The rules' floats move the seventh digit.
        EXPECT_NEAR(EndlessHealth(*Rules, Growth, 100), Case.WaveHundred, Case.WaveHundred * 2e-6) << Case.Preset;
        EXPECT_LT(EndlessHealth(*Rules, Growth, 100), EndlessHealthCap) << Case.Preset;
    }
    // The difficulty slider's top keeps wave 100 under the cap too.
    const float Top = Rules->GetDifficultyForSkillPoints(10000).HealthGrowth;
    EXPECT_LT(EndlessHealth(*Rules, Top, 100), EndlessHealthCap);
}
