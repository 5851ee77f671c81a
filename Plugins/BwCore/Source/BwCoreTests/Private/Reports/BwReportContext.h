#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/StrongObjectPtr.h"

#include <initializer_list>
#include <span>

class ABwGameMode;
class UBwGameRules;
class UBwTowerDefinition;
struct FBwFusionRow;
struct FBwTowerSpec;
struct FBwTowerStats;

// One kind of the standard enemy mix: its armour, the share of a hit that always gets through and its part of the
// mix's health (the parts of a mix add up to 1).
struct FBwMixEnemy
{
    float Armor = 0.0f;
    float MinDamageFraction = 0.0f;
    float Share = 0.0f;
};

// One wave of the reports' 100-wave walk: its enemies, its health multiplier and the health it sends, and the gold
// earned from the start of the match to its end.
struct FBwWaveTally
{
    int32 Wave = 0;
    int32 Enemies = 0;
    float HealthMultiplier = 1.0f;
    double Health = 0.0;
    double Gold = 0.0;
};

// The balance reports' view of a match: the self-test world with the standard enemy mix, built on first use and
// kept for the report's length. The reports read and bend a copy of the match's rules made for them alone, never
// the rules the match plays (which are the asset the process keeps loaded), so nothing a report bends can reach
// the match or the next one. Game thread only; one report body a context.
class FBwReportContext : public FBwSelfTestWorld
{
public:
    explicit FBwReportContext(ABwGameMode& InGameMode);
    ~FBwReportContext() override;

    // The report's own copy of the match's rules; null when the match has none.
    UBwGameRules* GetRules() const;

    // The standard measure: a tower's damage a second against the mix of endless waves 11 to 20, the mean of one
    // enemy and a bunch weighted by each kind's share of the health. 0 while the mix is empty.
    float MixDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats);
    // For each of the 13 cascade kinds' lead traits, the first tower of the rules that has it.
    TMap<EBwTrait, const UBwTowerDefinition*> MapKindTowers() const;
    // The parts each levelled to Level (mastery rank 1) and merged one after another, the first leading.
    FBwLevelledTower MergeInTurn(const TArray<const UBwTowerDefinition*>& Parts, int32 Level) const;
    // Waves 1 to 100 under seed 12345, whatever the match's seed: their enemies, health and the gold earned.
    TArray<FBwWaveTally> WalkWaves() const;

    // Wave N as a report sees it: the authored wave while the rules have one, else the endless wave composed
    // under the seed.
    FBwWave GetReportWave(int32 Wave, int32 WaveSeed) const;
    // The endless wave N composed under the seed, whether or not the rules author one.
    FBwWave GetEndlessWave(int32 Wave, int32 WaveSeed) const;
    // The mix of endless waves 11 to 20 under the seed: each kind weighted by its count times its health, in the
    // order first met. bAuthored: the rules' own waves stand where they have them.
    TArray<FBwMixEnemy> MakeMix(bool bAuthored, int32 WaveSeed) const;
    // A kind at a level with a mastery rank: its spec, its stats there and its cost to that level.
    FBwLevelledTower MakeLevelled(const UBwTowerDefinition& Definition, int32 Level, int32 MasteryRank) const;
    // Leader merged with Feeder by the rules' merge rules (no naming rules); the result stands at level 1 with
    // the parts' gold. bWithLevels: the level rules apply (the by-value merge rule).
    FBwLevelledTower MergeTwo(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder, int32 MasteryRank,
                              bool bWithLevels) const;
    // The rules' tower kinds in list order, empty slots skipped, that fight and have none of the traits named.
    TArray<const UBwTowerDefinition*> FightingKinds(std::initializer_list<EBwTrait> Without) const;

    // The reports, each a body run once by its switch. True when it measured something.
    bool MergeStandard();
    bool LevelStandard();
    bool MergeGain();
    bool MergeValueReport();
    bool SignatureReport();
    bool BankReport();
    bool CascadeExplorer();
    bool FrostReport();
    bool ChillReport();
    bool GourmandWeb();
    bool UpgradeVsMerge();
    // False also when the file could not be written.
    bool CurveDump();
    // False when endless waves 11 to 20 send no enemies.
    bool MergeSweep();
    bool StackStandard();
    // Needs the road; false without a Beacon kind or a road.
    bool BeaconBoard();

    // Filled by the first MixDps call and kept.
    TArray<FBwMixEnemy> Mix;

private:
    TStrongObjectPtr<UBwGameRules> OwnRules;
};

// What a signature tower's cascade web adds against a bunch of five with its web parts standing round it (at most
// four, 240 and 120 to either side), and how many of them stood there. WebAdds is never below 0.
struct FBwSignatureWeb
{
    double WebAdds = 0.0;
    int32 WebTowers = 0;
};
FBwSignatureWeb BwMeasureSignatureWeb(const UBwGameRules* Rules, const FBwLevelledTower& Signature,
                                      const TArray<const UBwTowerDefinition*>& WebParts, int32 Level);

// A signature's traits in order: its first three, and its fourth when it has one.
TArray<EBwTrait> BwSignatureTraits(const FBwFusionRow& Row);
// The kinds map's tower for each trait, in order; empty when one of them has none.
TArray<const UBwTowerDefinition*> BwSignatureParts(const TMap<EBwTrait, const UBwTowerDefinition*>& Kinds,
                                                   const TArray<EBwTrait>& Traits);

// The 13 cascade kinds' lead traits, in kind order (Marksman, Mortar, Frost, ...).
std::span<const EBwTrait> BwCascadeKindTraits();
// The standard measure over a mix: the mean of one enemy and a bunch against each kind, weighted by its share.
double BwMixWorth(const TArray<FBwMixEnemy>& Mix, const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                  const UBwGameRules* Rules);

// A tower spec's name as the reports write it.
FString BwReportName(const FBwTowerSpec& Spec);
// -BwStandardRank=: the mastery rank a report builds its towers with, 1 or more; 1 when the switch is absent or
// no such number (a warning under the report's name says so).
int32 BwReadStandardRank(const char* Report);
// Gold as a divisor: never below 1.
double BwGoldDivisor(int64 Gold);
