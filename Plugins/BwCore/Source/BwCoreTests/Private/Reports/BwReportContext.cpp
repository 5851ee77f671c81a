/*
 * Supplies what the balance reports share: a private copy of the rules, waves, tower building and
 * merging, and damage measured against a standard enemy mix. The constructor duplicates the loaded
 * rules, and the methods work through GetRules, so a report can bend the copy without touching the
 * original. Waves feed both MakeMix, whose result MixDps keeps for later calls, and WalkWaves,
 * which adds up gold and health. MakeLevelled and MergeTwo produce towers in the same form, so the
 * result of one merge can go straight into the next.
 */
#include "Reports/BwReportContext.h"

#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwWaveContext.h"
#include "SelfTests/BwTrialOverrides.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "Waves/BwWaves.h"
#include "WorldActors/BwTowerTrial.h"

#include <algorithm>
#include <cmath>

namespace BwReportContextPrivate
{
// BwCascadeKindTraits exposes this list, and MapKindTowers looks for one tower for each trait in
// it.
constexpr EBwTrait KindTraits[] = {EBwTrait::Crit,     EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Chain,
                                   EBwTrait::Burn,     EBwTrait::Poison, EBwTrait::Pierce,    EBwTrait::Summon,
                                   EBwTrait::Sunder,   EBwTrait::Income, EBwTrait::Eat,       EBwTrait::Detonate,
                                   EBwTrait::Boomerang};
// The walk's waves and seed: the same waves whatever seed the match plays.
constexpr int32 WalkedWaves = 100;
constexpr int32 WalkSeed = 12345;
// The waves the standard mix is drawn from.
constexpr int32 MixFirstWave = 11;
// Inclusive, so the mix covers ten waves.
constexpr int32 MixLastWave = 20;
// Where a signature's web parts stand, from the signature tower, in turn.
constexpr double WebOffsets[] = {-240.0, -120.0, 120.0, 240.0};
// The number of enemies passed to both trials of a signature's web.
constexpr int32 WebBunch = 5;
} // namespace BwReportContextPrivate

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const EBwTrait> BwCascadeKindTraits()
{
    return BwReportContextPrivate::KindTraits;
}

// The fourth trait is read only when the row says it has one, so the result holds three or four
// traits, in the row's order.
TArray<EBwTrait> BwSignatureTraits(const FBwFusionRow& Row)
{
    TArray<EBwTrait> Traits = {Row.TraitA, Row.TraitB, Row.TraitC};
    if (Row.bHasTraitD)
    {
        Traits.push_back(Row.TraitD);
    }
    return Traits;
}

// All or nothing: one trait without a tower in Kinds empties the whole result, so a caller never
// gets a signature with a part left out. Otherwise the parts follow the order of Traits.
TArray<const UBwTowerDefinition*> BwSignatureParts(const TMap<EBwTrait, const UBwTowerDefinition*>& Kinds,
                                                   const TArray<EBwTrait>& Traits)
{
    TArray<const UBwTowerDefinition*> Parts;
    for (const EBwTrait Trait : Traits)
    {
        const auto Found = Kinds.find(Trait);
        if (Found == Kinds.end())
        {
            return {};
        }
        Parts.push_back(Found->second);
    }
    return Parts;
}

FString BwReportName(const FBwTowerSpec& Spec)
{
    return Spec.DisplayName.ToString();
}

// Falls back to rank 1 when the switch is absent, and also, with a warning that names the report,
// when its value isn't a whole number from 1 to MaxStandardRank.
int32 BwReadStandardRank(const char* const Report)
{
    // Far past any tree's ranks; it keeps the number a whole int32.
    constexpr int32 MaxStandardRank = 1000000;
    FString Text;
    if (!FParse::Value(FCommandLine::Get(), "BwStandardRank=", Text))
    {
        return 1;
    }
    const TOptional<double> Number = BwParseSwitchDecimal(Text);
    // The empty case is tested first, since the later tests read the number. 3 passes, while 2.5
    // fails because trunc gives 2. The range test comes before the cast below, so the value fits
    // an int32.
    if (!Number || *Number < 1.0 || *Number > static_cast<double>(MaxStandardRank) || *Number != std::trunc(*Number))
    {
        UE_LOG(LogBwCore, Warning, "%s: -BwStandardRank=%s is no mastery rank; rank 1 is measured.", Report, *Text);
        return 1;
    }
    return static_cast<int32>(*Number);
}

double BwGoldDivisor(const int64 Gold)
{
    // Zero or negative gold counts as 1, so callers can divide by the result without a check of
    // their own.
    return static_cast<double>(std::max<int64>(Gold, 1));
}

FBwReportContext::FBwReportContext(ABwGameMode& InGameMode) : FBwSelfTestWorld(InGameMode)
{
    if (LoadedRules)
    {
        // Reports may write to their rules, as MergeSweep does, so they get a duplicate. Without
        // loaded rules nothing is duplicated, which is why many methods here test GetRules for
        // null.
        OwnRules.Reset(DuplicateObject<UBwGameRules>(LoadedRules.Get(), nullptr));
    }
}

FBwReportContext::~FBwReportContext() = default;

UBwGameRules* FBwReportContext::GetRules() const
{
    return OwnRules.Get();
}

// Wave numbers start at 1, so wave 1 is Waves[0]. With 15 authored waves, wave 15 comes from index
// 14 and wave 16 is composed as an endless one. WaveSeed has no effect on an authored wave.
FBwWave FBwReportContext::GetReportWave(const int32 Wave, const int32 WaveSeed) const
{
    const UBwGameRules* const Rules = GetRules();
    if (!Rules || Wave < 1)
    {
        return FBwWave();
    }
    if (Wave <= static_cast<int32>(Rules->Waves.size()))
    {
        return Rules->Waves[Wave - 1];
    }
    return GetEndlessWave(Wave, WaveSeed);
}

// Doesn't look at how many waves are authored, so it can compose an endless wave for a number that
// also has an authored one.
FBwWave FBwReportContext::GetEndlessWave(const int32 Wave, const int32 WaveSeed) const
{
    if (!GetRules() || Wave < 1)
    {
        return FBwWave();
    }
    // The match's context is only a starting point: its rules and seed are replaced, so that the
    // wave follows this report's copy of the rules and the caller's seed.
    FBwWaveContext Context = GameMode->GetWaveContext();
    Context.Rules = GetRules();
    Context.Seed = WaveSeed;
    return MakeEndlessWave(Context, Wave);
}

// Gives each enemy kind a share by the health it brings, so that tough enemies weigh more than
// their head count. Ten enemies of 100 health and five of 200 bring 1,000 each and get 0.5 each.
// An empty result means that none of these waves has an enemy.
TArray<FBwMixEnemy> FBwReportContext::MakeMix(const bool bAuthored, const int32 WaveSeed) const
{
    using namespace BwReportContextPrivate;
    TArray<std::pair<const UBwEnemyDefinition*, double>> Weights;
    double Total = 0.0;
    for (int32 Wave = MixFirstWave; Wave <= MixLastWave; ++Wave)
    {
        const FBwWave Groups = bAuthored ? GetReportWave(Wave, WaveSeed) : GetEndlessWave(Wave, WaveSeed);
        for (const FBwWaveGroup& Group : Groups.Groups)
        {
            const UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
            if (!Enemy)
            {
                continue;
            }
            // Uses the enemy's base health only; the group's HealthScale and the wave's
            // HealthMultiplier aren't part of the weight.
            const double Weight = static_cast<double>(static_cast<float>(Group.Count) * Enemy->MaxHealth);
            auto Found = std::find_if(Weights.begin(), Weights.end(),
                                      [Enemy](const auto& Entry) { return Entry.first == Enemy; });
            if (Found == Weights.end())
            {
                Weights.push_back({Enemy, 0.0});
                // Adding an entry may move the array, so the iterator is taken again before the
                // weight is added.
                Found = Weights.end() - 1;
            }
            Found->second += Weight;
            Total += Weight;
        }
    }
    TArray<FBwMixEnemy> Made;
    for (const auto& [Enemy, Weight] : Weights)
    {
        // Weights are divided by their total so the shares add up to 1. The floor of 1 avoids
        // dividing by zero when the enemies have no health.
        Made.push_back({Enemy->Armor, Enemy->MinDamageFraction, static_cast<float>(Weight / std::max(Total, 1.0))});
    }
    return Made;
}

// Averages the damage against one enemy and against a group, then weighs it by each enemy's share.
// A Single of 100 and a Group of 300 at a share of 0.5 add (100 + 300) * 0.5 * 0.5 = 100. An empty
// mix gives 0.
double BwMixWorth(const TArray<FBwMixEnemy>& Mix, const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                  const UBwGameRules* const Rules)
{
    double Sum = 0.0;
    for (const FBwMixEnemy& Enemy : Mix)
    {
        const FBwTowerDps Dps =
            BwTowerDps(Spec, Stats, FBwDpsTarget{Enemy.Armor, Enemy.MinDamageFraction, 0.0f, 1.0f}, 1.0f, Rules);
        Sum += static_cast<double>(Dps.Single + Dps.Group) * Enemy.Share * 0.5;
    }
    return Sum;
}

float FBwReportContext::MixDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    // The mix is built on first use and then kept, so towers measured later face the same enemies.
    // Changes made to the waves or enemies in the rules after that don't reach it.
    if (Mix.empty())
    {
        Mix = MakeMix(true, Seed);
    }
    return static_cast<float>(BwMixWorth(Mix, Spec, Stats, GetRules()));
}

// Traits that no tower carries are left out rather than mapped to null, so a lookup must allow for
// a missing key, as BwSignatureParts does.
TMap<EBwTrait, const UBwTowerDefinition*> FBwReportContext::MapKindTowers() const
{
    TMap<EBwTrait, const UBwTowerDefinition*> Kinds;
    for (const EBwTrait Trait : BwCascadeKindTraits())
    {
        if (const UBwTowerDefinition* const Tower = GetRules() ? GetRules()->FindTowerWithTrait(Trait) : nullptr)
        {
            Kinds.emplace(Trait, Tower);
        }
    }
    return Kinds;
}

// The stats and the cost are both taken for the same Level, so damage for gold compares what the
// tower does with the gold it took to raise it that far.
FBwLevelledTower FBwReportContext::MakeLevelled(const UBwTowerDefinition& Definition, const int32 Level,
                                                const int32 MasteryRank) const
{
    FBwLevelledTower Tower;
    Tower.Spec = Definition.Spec;
    Tower.Stats = BwGetTowerStats(Tower.Spec, Level, MasteryRank, GetRules());
    Tower.Cost = Tower.Spec.GetCostToTier(Level, GetRules());
    Tower.Level = Level;
    return Tower;
}

// The merged tower starts over at level 1 but keeps the gold of both parents: 300 and 100 make
// 400. bWithLevels decides whether the merge is given the level rules.
FBwLevelledTower FBwReportContext::MergeTwo(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                                            const int32 MasteryRank, const bool bWithLevels) const
{
    const UBwGameRules* const Rules = GetRules();
    FBwLevelledTower Merged;
    if (!Rules)
    {
        // Without rules there is nothing to merge by, so the leader comes back unchanged and the
        // feeder's cost isn't added.
        return Leader;
    }
    Merged.Spec = BwMergeTowerSpecs(Leader, Feeder, Rules->Merge, nullptr, bWithLevels ? &Rules->Levels : nullptr);
    Merged.Stats = BwGetTowerStats(Merged.Spec, 1, MasteryRank, Rules);
    Merged.Cost = Leader.Cost + Feeder.Cost;
    Merged.Level = 1;
    return Merged;
}

// Merges from left to right, so three parts become (first + second) + third and the first part
// leads throughout. A null first part gives an empty tower, while later nulls are skipped.
// Everything is at mastery rank 1 and merged without the level rules.
FBwLevelledTower FBwReportContext::MergeInTurn(const TArray<const UBwTowerDefinition*>& Parts, const int32 Level) const
{
    if (Parts.empty() || !Parts.front())
    {
        return FBwLevelledTower();
    }
    FBwLevelledTower Result = MakeLevelled(*Parts.front(), Level, 1);
    for (size_t Index = 1; Index < Parts.size(); ++Index)
    {
        if (Parts[Index])
        {
            Result = MergeTwo(Result, MakeLevelled(*Parts[Index], Level, 1), 1, false);
        }
    }
    return Result;
}

TArray<FBwWaveTally> FBwReportContext::WalkWaves() const
{
    using namespace BwReportContextPrivate;
    TArray<FBwWaveTally> Rows;
    const UBwGameRules* const Rules = GetRules();
    if (!Rules)
    {
        return Rows;
    }
    // A running total from the starting gold on. Nothing is ever taken off it for towers bought.
    double Gold = static_cast<double>(Rules->StartingGold);
    for (int32 Number = 1; Number <= WalkedWaves; ++Number)
    {
        const FBwWave Wave = GetReportWave(Number, WalkSeed);
        FBwWaveTally Row;
        Row.Wave = Number;
        Row.HealthMultiplier = Wave.HealthMultiplier;
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            const UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
            if (!Enemy)
            {
                continue;
            }
            Row.Enemies += Group.Count;
            // Ten enemies of 50 health with a HealthScale of 1.5 in a wave with a HealthMultiplier
            // of 2 add 50 * 10 * 1.5 * 2 = 1,500.
            Row.Health += static_cast<double>(Enemy->MaxHealth) * Group.Count *
                          (static_cast<double>(Group.HealthScale) * Wave.HealthMultiplier);
            // The count is widened to 64 bits before it is multiplied by the bounty, so that a big
            // wave can't overflow a 32-bit product.
            Gold += static_cast<double>(static_cast<int64>(Group.Count) * Enemy->Bounty) * Wave.BountyMultiplier;
        }
        // Added before the row is written, so a row's gold includes the bonus for clearing that
        // same wave.
        Gold += Wave.ClearBonus;
        Row.Gold = Gold;
        Rows.push_back(Row);
    }
    return Rows;
}

// A kind is dropped if it carries any trait in Without, whether or not that is its primary one.
// The result keeps the order of the rules' Towers.
TArray<const UBwTowerDefinition*> FBwReportContext::FightingKinds(const std::initializer_list<EBwTrait> Without) const
{
    TArray<const UBwTowerDefinition*> Kinds;
    if (!GetRules())
    {
        return Kinds;
    }
    for (const TObjectPtr<UBwTowerDefinition>& Definition : GetRules()->Towers)
    {
        if (!Definition || !Definition->Spec.IsFighter())
        {
            continue;
        }
        if (std::none_of(Without.begin(), Without.end(),
                         [&Definition](const EBwTrait Trait) { return Definition->Spec.HasTrait(Trait); }))
        {
            Kinds.push_back(Definition.Get());
        }
    }
    return Kinds;
}

// Runs the same group of towers twice and reports the difference, so the damage that the towers do
// in both trials cancels out. The signature stands at 0 with the parts around it, built at the
// given Level and rank 1.
FBwSignatureWeb BwMeasureSignatureWeb(const UBwGameRules* const Rules, const FBwLevelledTower& Signature,
                                      const TArray<const UBwTowerDefinition*>& WebParts, const int32 Level)
{
    using namespace BwReportContextPrivate;
    TArray<FBwTrialTower> Towers = {FBwTrialTower{Signature.Spec, Signature.Stats, 0.0, 0.0, 1.0f}};
    FBwSignatureWeb Web;
    for (const UBwTowerDefinition* const Part : WebParts)
    {
        // WebTowers is both the count of placed parts and the index of the next offset. Null parts
        // use up no place: A, null, B puts A at -240 and B at -120. Parts beyond the four offsets
        // are ignored.
        if (!Part || Web.WebTowers >= static_cast<int32>(std::size(WebOffsets)))
        {
            continue;
        }
        Towers.push_back(FBwTrialTower{Part->Spec, BwGetTowerStats(Part->Spec, Level, 1, Rules),
                                       WebOffsets[Web.WebTowers], 0.0, 1.0f});
        ++Web.WebTowers;
    }
    // The two trials must stay alike in everything but the last argument, or WebAdds would measure
    // something besides that flag.
    const double With =
        BwRunTowerTrial(Towers, BwBunchProfile.Armor, BwBunchProfile.MinDamageShare, Rules, WebBunch, true);
    const double Without =
        BwRunTowerTrial(Towers, BwBunchProfile.Armor, BwBunchProfile.MinDamageShare, Rules, WebBunch, false);
    // A web that comes out lower than the trial without it is reported as adding 0, never as a
    // negative amount.
    Web.WebAdds = std::max(With - Without, 0.0);
    return Web;
}
