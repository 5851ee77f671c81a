#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

#include <initializer_list>

struct FBwSelfTestTally;

// The simulation cases, one routine per row of the case table (BwSimTests.cpp), grouped by the file that holds
// them. Each builds its own boards and records its expectations in the tally.

// BwSimWalkingCases.cpp: walking, segments, lanes and packs.
void Walking(FBwSelfTestTally& Tally);
void Segmented(FBwSelfTestTally& Tally);
void Lanes(FBwSelfTestTally& Tally);
void Pack(FBwSelfTestTally& Tally);

// BwSimCreditCases.cpp: walk order, kills and damage credit.
void Order(FBwSelfTestTally& Tally);
void TowerKills(FBwSelfTestTally& Tally);
void PierceChain(FBwSelfTestTally& Tally);
void ChainCredit(FBwSelfTestTally& Tally);

// BwSimCritCases.cpp: what a critical hit carries.
void MeasureArcStrike(bool bArcStrike, TArray<float>& OutHealths);
void ArcStrike(FBwSelfTestTally& Tally);
void CritKill(FBwSelfTestTally& Tally);

// BwSimGridCases.cpp: the enemy grid against a walk over every enemy.
void EnemyGridMatchesScan(FBwSelfTestTally& Tally);

// BwSimArmourCases.cpp: armour and the goo coat.
bool MeasureGluttonSwallow(bool bCoated, bool& bOutSwallowed);
void Armour(FBwSelfTestTally& Tally);
void GooCoat(FBwSelfTestTally& Tally);

// BwSimEatingCases.cpp: a Gourmand taking, chewing, eating and spitting out.
void Eaten(FBwSelfTestTally& Tally);
void EatsAtATime(FBwSelfTestTally& Tally);
void SpatOut(FBwSelfTestTally& Tally);

// BwSimStatusCases.cpp: slows and chills, Blightfall, detonation and the cascade share of a card.
void Chilled(FBwSelfTestTally& Tally);
void Blightfall(FBwSelfTestTally& Tally);
void Detonated(FBwSelfTestTally& Tally);
void CascadeCard(FBwSelfTestTally& Tally);

// BwSimFireCases.cpp: burn and poison meeting other traits, and cascades that must end.
struct FBwSimTestBoard;
void MeasurePlaguefire(FBwSimTestBoard& Board, bool bWithPoison, int32& OutNear, int32& OutFar);
void MeasureCombustion(FBwSimTestBoard& Board, int32 SourceTowerId, float OutHealths[3]);
void Plaguefire(FBwSelfTestTally& Tally);
void Firestorm(FBwSelfTestTally& Tally);
void Combusted(FBwSelfTestTally& Tally);
void CascadeEnds(FBwSelfTestTally& Tally);
void LinksSettle(FBwSelfTestTally& Tally);

// BwSimSummonCases.cpp: a summoner's summons, where they are placed, and controls that never hold for good.
void Summoned(FBwSelfTestTally& Tally);
void SummonsNearest(FBwSelfTestTally& Tally);
void ControlHunt(FBwSelfTestTally& Tally);

// BwSimDeterminismCases.cpp: the same small match played twice, and the wave both determinism cases send.
void BwSendTestWave(FBwSimTestBoard& Board);
TArray<float> BwDeterminismFingerprint();
void Deterministic(FBwSelfTestTally& Tally);
// Writes (or reads) the board's tower records in id order and the simulation's snapshot; the board's own clock
// and spawn count are not in the bytes.
class FArchive;
void BwSerializeTestBoard(FBwSimTestBoard& Board, FArchive& Ar);
void ResumePoint(FBwSelfTestTally& Tally);

// BwSimModifierCases.cpp: the attack modifiers a training gives, each measured plain and with it.
float MeasureFocusFire(bool bOn, int32& OutShots);
float MeasureOverload(bool bOn, float& OutSecond);
float MeasureClusterShell(bool bOn, float& OutBehind);
float MeasureRicochet(bool bOn);
float MeasureOrbit(bool bOn, int32& OutThrows);
float MeasureColdStacks(bool bOn);
void MeasureOvercharge(bool bOn, TArray<float>& OutBonuses);
void MeasureWildfire(bool bOn, int32& OutNeighbour, int32& OutFar);
float MeasureFestering(bool bOn);
void MeasureTimeFuse(bool bOn, float& OutFirst, float& OutSecond);
float MeasureMartyrs(bool bOn);
int32 MeasureFeast(bool bOn);
void AttackModifiers(FBwSelfTestTally& Tally);

// BwSimBleedCases.cpp: bleeding, its armour bonus and credit, the Gangrene cut and a line's share of health.
float MeasureBleedOnArmour(bool bBoss, float Armor, float BleedArmorBonus, float Sunder);
float MeasureWalkingBleed(bool bBoss, float Armor, float Speed, float BleedPerMetre, float BleedSeconds,
                          float RunSeconds);
float MeasureGangreneCut(float CutStrength, bool& bOutBleeding, TArray<uint8>& OutCascadeKinds,
                         float& OutBoomerangShare);
float MeasurePierceMaxHealthHit(bool bBoss, float DamageFirst);
void Bleeding(FBwSelfTestTally& Tally);
void BleedArmor(FBwSelfTestTally& Tally);
void BleedCredit(FBwSelfTestTally& Tally);
void Gangrene(FBwSelfTestTally& Tally);
void MaxHealthDamaged(FBwSelfTestTally& Tally);

// BwSimPoisonCases.cpp: poison spreading, passing on by contagion, amplifying other statuses, and darts.
void MeasureContagion(float PoisonContagion, float Seconds, int32& OutFarStacks, int32& OutTotalStacks);
void MeasurePoisonDarts(EBwTraitTier PoisonTier, TArray<float>& OutHealths);
void PoisonSpread(FBwSelfTestTally& Tally);
void PoisonContagion(FBwSelfTestTally& Tally);
void Poisoned(FBwSelfTestTally& Tally);
void PoisonDarts(FBwSelfTestTally& Tally);

// BwSimChillCases.cpp: slows and freezes, the thermal shock, and the status curve.
void AddThermalShockTower(FBwSimTestBoard& Board, float BurnDuration, std::initializer_list<EBwTrait> Traits);
void Slowed(FBwSelfTestTally& Tally);
void ThermalShock(FBwSelfTestTally& Tally);
void StatusAmps(FBwSelfTestTally& Tally);

// BwSimTargetingCases.cpp: status-aware targeting, the Focus Mark and what tower ways switch on.
int32 AddTargetingTestEnemy(FBwSimTestBoard& Board, float MaxHealth, float Speed, float Distance, bool bBoss);
void Targeting(FBwSelfTestTally& Tally);
void FocusMark(FBwSelfTestTally& Tally);
void WaysBehaviours(FBwSelfTestTally& Tally);

// BwSimLineCases.cpp: pierce lines, volleys of darts, rail strain and a Paladin's ward.
class FBwSimTestEvents;
void MeasurePierceLine(EBwTraitTier PierceTier, bool bMerged, TArray<float>& OutHealths, FBwSimTestEvents& OutEvents);
void Pierced(FBwSelfTestTally& Tally);
void DartsSpread(FBwSelfTestTally& Tally);
void RailStrain(FBwSelfTestTally& Tally);
void PaladinWard(FBwSelfTestTally& Tally);

// BwSimBoomerangCases.cpp: the loop a throw flies, what a throw hits, Boomerangs merged into other towers, and
// their levels.
void BoomerangLoop(FBwSelfTestTally& Tally);
void BoomerangThrow(FBwSelfTestTally& Tally);
void BoomerangMerged(FBwSelfTestTally& Tally);
void BoomerangUnderAShot(FBwSelfTestTally& Tally);
void BoomerangLevels(FBwSelfTestTally& Tally);

// BwSimTallyCases.cpp: what the simulation counts for a tower: its kills and whether it has acted.
void KillsCounted(FBwSelfTestTally& Tally);
void Acted(FBwSelfTestTally& Tally);

// BwSimIndicatorCases.cpp: the card's damage figures and the AI's damage measure against what attacks deal.
void DamageIndicator(FBwSelfTestTally& Tally);

// BwSimSignatureCases.cpp: what one cascade of a signature tower carries beyond its first target.
void Cinderlance(FBwSelfTestTally& Tally);
void Rotswarm(FBwSelfTestTally& Tally);
void Tollstorm(FBwSelfTestTally& Tally);
void BountyBarrage(FBwSelfTestTally& Tally);
void Flashpoint(FBwSelfTestTally& Tally);

// BwSimBeaconCases.cpp: a Detonator's shot on burns and bleeds, which towers anchor Beacon beams, the beams'
// sunder and a beam link carrying a bleed.
struct FBwBleedCashIn
{
    float DamageDealt = 0.0f;
    bool bBleeding = false;
    bool bGooed = false;
};
FBwBleedCashIn MeasureDetonatedBleed(bool bDetonator, float Range, float BleedPerMetre, EBwTraitTier DetonateTier,
                                     bool bMerged, float Armor);
struct FBwTowerSpec;
// A pulsing "Test fusion" Beacon, Aura then Sunder, whose beams sunder by the armour for the seconds.
FBwTowerSpec BwMakeSunderBeacon(float SunderArmor, float SunderDuration);
void DetonatorMerged(FBwSelfTestTally& Tally);
void DetonatedBleed(FBwSelfTestTally& Tally);
void MergedBeaconBeams(FBwSelfTestTally& Tally);
void BeamsSunder(FBwSelfTestTally& Tally);
void BeaconLinkBleeds(FBwSelfTestTally& Tally);

// BwSimGourmandCases.cpp: which enemies a Gourmand takes into its mouth, bosses among them.
int32 MeasureEatTarget(EBwTargetingMode Mode, int32& OutAheadId, int32& OutBehindId, bool& bOutPicksTargets);
void EatsByTargeting(FBwSelfTestTally& Tally);
void EatsNotBosses(FBwSelfTestTally& Tally);
void EatsBigOnes(FBwSelfTestTally& Tally);
void EatsBossesLikeBulky(FBwSelfTestTally& Tally);

// BwSimWebCases.cpp: how signature webs are put together, the Rotgut web, a Pyreblight's Detonator, and Chain
// Nova.
FBwTowerSpec BwMakePyreblightBeacon();
float MeasurePyreblightDetonation(bool bWithBeacon, TArray<uint8>& OutCascadeKinds);
void SignatureWebs(FBwSelfTestTally& Tally);
void Rotgut(FBwSelfTestTally& Tally);
void Pyreblight(FBwSelfTestTally& Tally);
void PyreblightDetonates(FBwSelfTestTally& Tally);
void ChainNova(FBwSelfTestTally& Tally);

// BwSimHeldCases.cpp: enemies hit while a Gourmand holds them, Gluttons in a Gourmand's mouth, and the mouth
// list a Gourmand shows.
void HitWhileHeld(FBwSelfTestTally& Tally);
void EatsGluttons(FBwSelfTestTally& Tally);
void EatsShown(FBwSelfTestTally& Tally);

// BwSimMutatorCases.cpp: what the harder mutators do to enemies, towers and waves.
void HarderMutators(FBwSelfTestTally& Tally);

// BwSimSurgeCases.cpp: a Beacon Surge on auras and beams, and the global Reach bonus.
void Surge(FBwSelfTestTally& Tally);
void GlobalReach(FBwSelfTestTally& Tally);

// BwSimEatTimeCases.cpp: how long a Gourmand takes to eat, the lives it earns and how full it is drawn.
void EatsForLives(FBwSelfTestTally& Tally);
void EatsInProportion(FBwSelfTestTally& Tally);
void EatsHasted(FBwSelfTestTally& Tally);
void EatsFill(FBwSelfTestTally& Tally);

// BwSimEaterTraitCases.cpp: Gourmands with a status, a crit, a Frost nova or a signature web beside Eat.
struct FBwWebHold
{
    int32 Cascades = 0;
    bool bHeld = false;
};
FBwWebHold MeasureWebHold(float EatHitSeconds);
void EatsPoisoned(FBwSelfTestTally& Tally);
void EatsBurnedAndSlowed(FBwSelfTestTally& Tally);
void EatsCrit(FBwSelfTestTally& Tally);
void EaterReleasesNova(FBwSelfTestTally& Tally);
void GourmandWebHolds(FBwSelfTestTally& Tally);

// BwSimStackCases.cpp: a crit shooter's aura pulse, and status stacks as held and as described.
void ShooterCritPulsesAura(FBwSelfTestTally& Tally);
void StacksAsHeld(FBwSelfTestTally& Tally);

// BwSimSummonFieldCases.cpp: summons waiting for an eaten enemy, holding their ground, and going for a mark.
void SummonsWaitForEaten(FBwSelfTestTally& Tally);
void SummonsHold(FBwSelfTestTally& Tally);
void SummonsMarked(FBwSelfTestTally& Tally);
// The tether cosmetic's timeline of reach, hold and pull.
void TetherTimeline(FBwSelfTestTally& Tally);

// BwSimSummonerMergeCases.cpp: what a Summoner keeps and gains from the towers merged into it.
void SummonerKeepsPartnerHit(FBwSelfTestTally& Tally);
void SummonsCarry(FBwSelfTestTally& Tally);
void SummonerTraitsRide(FBwSelfTestTally& Tally);
void SummonNovaFusions(FBwSelfTestTally& Tally);

// BwSimAffixCases.cpp: boss affixes and the invaders' resistances.
void BossAffixes(FBwSelfTestTally& Tally);
void AdvancedInvaders(FBwSelfTestTally& Tally);

// BwSimPatchCases.cpp: rules patches read, applied and refused.
class UBwGameRules;
void ExpectPatchRefused(UBwGameRules* Rules, FBwSelfTestTally& Tally, const FString& Label, const FString& Path,
                        const FString& Value);
void RulesPatch(FBwSelfTestTally& Tally);

// BwSimWaveCases.cpp: endless waves, their bosses and what a spawn's terms put on an enemy.
void Waves(FBwSelfTestTally& Tally);

// BwSimTamedCases.cpp: the rules' tamed scaling.
struct FBwTowerStats;
int32 MeasureTamedFireFloor(bool bTamedOn, float& OutDamage);
void MeasureTamedStats(FBwSimTestBoard& Board, FBwTowerStats& OutStats, EBwTrait Trait, int32 Tier, bool bTamedOn,
                       const TFunction<void(FBwTowerStats&)>& SetStats);
void TamedScaling(FBwSelfTestTally& Tally);

// BwSimChewHitCases.cpp: the hits a Gourmand's chew lands while it holds an enemy, and a spat-out boss's rend.
void AddChewingPoisonGourmand(FBwSimTestBoard& Board);
float MeasureRopeChewHits(float EatHitSeconds, float& OutRailShare);
float MeasureCritChews(float EatHitSeconds);
void EatsChewHits(FBwSelfTestTally& Tally);
// Merges with a Gourmand at their base or fed into another tower.
void EatMerges(FBwSelfTestTally& Tally);
// A merge part: a spec of that look and delivery with the one primary trait and the case's stats.
struct FBwLevelledTower;
FBwTowerSpec BwMakeMergePart(EBwTowerRole Look, EBwDelivery Delivery, EBwTrait Trait,
                             const TFunction<void(FBwTowerStats&)>& Set);
// The spec as a levelled tower fighting with its own stats, at cost 0 and tier 1.
FBwLevelledTower BwAsLevelled(const FBwTowerSpec& Spec);

// BwSimRopeCases.cpp: a Gourmand's other traits as ropes: what one take grabs, how it chews, the slots merges add.
void EatsRopes(FBwSelfTestTally& Tally);
void EatsMoreRopes(FBwSelfTestTally& Tally);

// BwSimEatingSummonCases.cpp: summons of a tower that eats, taking enemies into their own mouths.
void SummonsEat(FBwSelfTestTally& Tally);
