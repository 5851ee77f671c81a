#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/DataAsset.h"
#include "Math/LinearColor.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwModifierRules.h"
#include "Rules/BwMutatorRules.h"
#include "Rules/BwSkillPoints.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwGameRules.generated.h"

class UBwTowerDefinition;
struct FBwTraining;

// How a gold mode with purses of their own pays out.
USTRUCT()
struct FBwPurseRules
{
    GENERATED_BODY()

    // Who gets a tower's income.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwIncomeRouting TowerIncome = EBwIncomeRouting::Owner;
    // Each purse's share of the starting gold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartingGoldShare = 1.0f;
};

// The players' powers, each earned by kills.
USTRUCT()
struct FBwPlayerPowers
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FocusDamageBonus = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FocusSeconds = 6.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FocusKills = 20;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SurgeMultiplier = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SurgeSeconds = 8.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SurgeKills = 80;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ExtractKills = 30;
};

// Foliage scattered on the map at the start.
USTRUCT()
struct FBwFoliageRules
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Count = 18;
    // Gold to clear one.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ClearCost = 25;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Spacing = 450.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxDistanceFromPath = 1300.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FootprintRadius = 110.0f;
};

// The rules of a match. Every value has its default here, so an asset that sets nothing is a playable rule
// set. Loaded once per match and read-only after a rules patch, but for the mutator switches the match sets.
// Distances are in centimetres, times in seconds, shares are fractions.
UCLASS()
class UBwGameRules : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    // The first of the rules' presets of that name (ignoring case), else the first built-in higher preset of
    // that name; null when neither has it.
    const FBwDifficultyPreset* FindDifficultyPreset(const FString& Name) const;
    // The built-in higher preset (Brutal, Nightmare, Inferno) of that name, ignoring case, unless a preset of the
    // rules' own has the name; null otherwise.
    const FBwDifficultyPreset* FindHighPresetByValues(const FString& Name) const;
    // The AI kind of that id among AIPlayers (ids compare ignoring case); null when none.
    const FBwAIPersonality* FindAIPersonality(FName Id) const;
    // The colour of a player slot from PlayerColors, by the colour rule the player's settings install (the
    // colour-blind colours when they ask for them); before one is installed, PlayerColors at the slot's absolute
    // value modulo their count, white when there are none.
    FLinearColor GetPlayerColour(int32 Slot) const;
    // The size share of a status effect with that many stacks: from StatusFxStartShare, growing towards
    // StatusFxMaxShare with every stack past the first.
    float GetStatusFxShare(int32 Stacks) const;
    // The skill points a difficulty stands for: a preset's own; for "Custom" those of the rules' first preset
    // with the same values, else the skill level (at most 10000) when above 0; otherwise Medium's, or 0.
    int32 ResolveDifficultySkillPoints(const FString& Name, const FBwDifficulty& CustomValues, int32 SkillLevel) const;
    // The difficulty values a number of skill points stands for, between the rules' own presets.
    FBwDifficulty GetDifficultyForSkillPoints(int32 Points) const;

    // ---- The order of the difficulties: the rules' presets in their order, then the higher built-in ones
    // A name's place in that order (ignoring case); -1 when neither list has it.
    int32 GetPresetOrder(const FString& Name) const;
    // Both names are presets and A stands at or after B; false when either is unknown.
    bool ComparePresets(const FString& A, const FString& B) const;
    // Whether a difficulty (its name and values) is at least the preset Other: by place when the name is a
    // preset, else by score multiplier. False when Other is no preset.
    bool IsDifficultyAtLeast(const FString& Name, const FBwDifficulty& Values, const FString& Other) const;
    // The retired built-in preset of that name, only while the rules' own presets have none of that name.
    const FBwDifficultyPreset* FindRetiredPreset(const FString& Name) const;
    // The skill points a difficulty stands for: a preset's own; for "Custom" those of the rules' preset with the
    // same values, else the skill level within 0..10000; 0 for any other name.
    int32 GetDifficultySkillPoints(const FString& Name, const FBwDifficulty& Values, int32 SkillLevel) const;

    // The skill points a lifetime score earns, by SkillPointRates.
    int64 GetSkillPointsForScore(int64 Score) const;
    // The lowest lifetime score that earns the points.
    int64 GetScoreForSkillPoints(int64 Points) const;
    // Flat-rate points of a score: one per ScorePerSkillPoint (at least 1), within 0..2147483647.
    int32 GetFlatSkillPointsForScore(int64 Score) const;
    // The points the ranks below Rank cost on a node of that base price, by SkillRankCostGrowth.
    int32 GetSkillRankCost(int32 BasePrice, int32 Rank) const;
    // The skill node of that id in the towers' tree, then in the enemies'; null when neither has it.
    const FBwSkillNode* FindSkillNode(FName NodeId) const;
    // A node's scale at a rank; 1 for an unknown node.
    float GetSkillRankScale(FName NodeId, int32 Rank) const;
    // A node's highest rank; 1 for an unknown node.
    int32 GetSkillMaxRank(FName NodeId) const;
    // A node's base price: its PriceTier when above 0, else its depth in the tree (1 for a node linked from
    // nothing, one more for each node it hangs from); 1 for an unknown node.
    int32 GetSkillPriceTier(FName NodeId) const;
    // The points that reaching the rank from rank 1 costs on the node: a fixed price once from rank 2, else the
    // ranks' cost at the node's base price.
    int32 GetNodeRankCost(FName NodeId, int32 Rank) const;
    // What a player's ranks in the towers' tree (RankOf gives the rank of a node id) give their towers.
    FBwTraining MakeTraining(const TFunction<int32(FName)>& RankOf) const;

    // ---- Opening nodes and planning ranks (RankOf gives the rank held on a node id, 1 when none)
    // The rank the node it hangs from must hold before it opens: 1 when it asks for none.
    int32 GetLinkRankToOpen(const FBwSkillNode& Node) const;
    // The points spent on the towers' nodes of a spoke (unique nodes left out); 0 for no spoke.
    int32 GetSpokePointsSpent(FName Spoke, const TFunction<int32(FName)>& RankOf) const;
    // What a rank list spent on the nodes of a spoke (either tree, unique nodes too), each rank within its node's
    // highest, within 0..2147483647.
    int32 GetPointsSpentOnSpoke(const TArray<FBwSkillRank>& Ranks, FName Spoke) const;
    // Whether the node can take ranks: every node up its chain of links meets its spoke's gate and every linked
    // node holds the rank its child needs. An unknown node is closed.
    bool IsSkillNodeOpen(FName NodeId, const TFunction<int32(FName)>& RankOf) const;
    // Whether the points buy some rank of the towers' tree now: an open node below its highest rank whose next rank
    // costs no more.
    bool CanAffordAnyRank(int32 Points, const TFunction<int32(FName)>& RankOf) const;
    // The price of going from the rank to the next.
    int32 GetSkillRankPrice(FName NodeId, int32 Rank) const;
    // The entries of a rank list (as a player sends it) that stand: open nodes of either tree, the unique ones
    // only when the entries kept before them open them; each rank within 1 and its node's highest, one entry per
    // node. A list with more entries than both trees have nodes keeps nothing.
    TArray<FBwSkillRank> FilterOpenRanks(const TArray<FBwSkillRank>& Ranks) const;
    // What the list's ranks on the towers' tree cost (entries of the enemies' tree and unknown ids cost
    // nothing), within 0..2147483647.
    int32 GetPointsSpent(const TArray<FBwSkillRank>& Ranks) const;
    // Spends a budget of points on ranks of one tree (0 the towers', 1 the enemies'): the plan's steps first,
    // then the wanted ranks, then the rest of the plan, then spread over the whole tree. On the towers' tree
    // only, Plan and Wanted may be null. The nodes above rank 1, in node order.
    TArray<FBwSkillRank> PlanSkillRanks(int32 Points, int32 Tree, const TArray<FBwAISkillStep>* Plan = nullptr,
                                        const TArray<FBwSkillRank>* Wanted = nullptr) const;
    // The scale of every enemy skill of the enemies' tree at the ranks held; the flag rises when a node is above
    // rank 1.
    FBwEnemySkillScales MakeEnemySkillScales(const TFunction<int32(FName)>& RankOf) const;
    // The first tower kind of Towers that is set, has at least one trait and wears that look; null when none.
    const UBwTowerDefinition* FindTowerByLook(EBwTowerRole Look) const;
    // The first tower kind of Towers that is set and has the trait, at any tier; null when none.
    const UBwTowerDefinition* FindTowerWithTrait(EBwTrait Trait) const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 StartingGold = 300;
    // A player who joins gets an equal share of everyone's gold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bJoinerSplitsGold = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 JoinerMinimumGold = 100;
    // Shared purse: gold share for each player beyond the first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SharedGoldPerExtraPlayer = 0.75f;
    // Cost of moving a tower, as a share.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MoveCostFraction = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwPurseRules SplitGold;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwPurseRules SharedIncomeGold = {EBwIncomeRouting::Everyone, 1.0f};
    // Share of the gold spent on a tower that selling it gives back.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SellRefund = 0.7f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 StartingLives = 20;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ScorePerWaveCleared = 100;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ScorePerLifeLeft = 50;
    // The tower kinds on offer, in order.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<TObjectPtr<UBwTowerDefinition>> Towers;
    // How much less each further aura on a tower adds.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AuraStackFalloff = 0.25f;
    // The least distance between a tower and the path.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PathClearance = 260.0f;
    // The steepest ground a tower can stand on.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxBuildSlope = 16.0f;
    // The scripted waves of a quick game.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwWave> Waves;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TimeBeforeFirstWave = 20.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TimeBetweenWaves = 10.0f;
    // Seconds of the automatic start of a wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AutoStartSeconds = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwEndlessRules Endless;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBwDifficultyPreset> DifficultyPresets = BwDefaultDifficultyPresets();
    // How much each difficulty value weighs on the score.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwDifficulty DifficultyScoreWeights = BwDefaultDifficultyScoreWeights();
    // Lives lost by rank of the enemy that gets through.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwLifeCosts LifeCosts;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossMinFreezeResistance = 0.5f;
    // Extra enemy health for each player beyond the first, as a share.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthPerExtraPlayer = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TempoGoldPerSecond = 3.0f;
    // Strength of a frost nova's deep chill.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaChillStrength = 0.6f;
    // Eating towers may take bosses.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bEatBosses = true;
    // Summons hold what they clash with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSummonsHold = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bBurnPoisonCombust = false;
    // How much shorter a thrower's throw lands for an enemy in goo.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GooThrowCut = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GooSealShare = 0.5f;
    // Hit radius of a boomerang along its arc.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BoomerangHitRadius = 80.0f;
    // How much harder a bleed bites an armoured enemy, at most.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BleedArmorBonus = 2.0f;
    // Armour at which a bleed has half of that bonus.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BleedArmorHalf = 20.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatHitSeconds = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatRendBonus = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatRendSeconds = 6.0f;
    // The share of a boss's health an eating tower may take.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatBossHealthShare = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EnemyDisplayScale = 3.0f;
    // Size of a status effect's visual at one stack, as a share of full.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusFxStartShare = 0.35f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusFxMaxShare = 1.1f;
    // Stacks to grow from the start size to the largest.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusFxStacksToGrow = 8.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FireFxScale = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ImpactFxScale = 0.6f;
    // Death effect scale per unit of enemy size.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DeathFxPerSize = 0.3f;
    // Scale of a summon's clash effect.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClashFxShare = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwMergeRules Merge;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwModifierRules Modifiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwCritVariants CritVariants;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwNovaFusions NovaFusions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwSignatureFusions SignatureFusions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwPlayerPowers Powers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwFoliageRules Foliage;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SimulationStepsPerSecond = 60;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MinGameSpeed = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxGameSpeed = 10.0f;
    // The speeds offered, in order.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> GameSpeedSteps = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 10.0f};
    // Levelling towers past their listed tiers.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwLevelRules Levels;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwTamedScalingRules Tamed;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwMutatorRules MutatorRules;
    // By seat.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FLinearColor> PlayerColors = {FLinearColor(1.0f, 0.8f, 0.25f, 1.0f), FLinearColor(0.35f, 0.7f, 1.0f, 1.0f),
                                         FLinearColor(0.45f, 0.95f, 0.45f, 1.0f),
                                         FLinearColor(1.0f, 0.45f, 0.75f, 1.0f)};
    // How long a drawing on the map lasts.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DrawingSeconds = 4.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PingSeconds = 2.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 DrawingMaxPointsPerLine = 200;
    // Lines a player may have at once.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 DrawingMaxLinesPerPlayer = 6;
    // The towers' skill tree.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwSkillNode> SkillNodes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwSkillNode> EnemySkillNodes;
    // Version of the trees, for carrying old ranks over.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SkillTreeVersion = 0;
    // Old nodes and what replaced them.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwSkillLegacy> SkillLegacy;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwAchievement> Achievements;
    // The kinds of AI teammate.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwAIPersonality> AIPlayers;
    // Seconds between an AI player's turns of thought.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AIThinkSeconds = 1.5f;
    // Gain an AI player's project needs.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AIProjectGain = 0.35f;
    // AI seats may give each other gold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAISeatsFundEachOther = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ScorePerSkillPoint = 50000;
    // Skill points earned by lifetime score.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwSkillPointRate> SkillPointRates = BwDefaultSkillPointRates();
    // Growth of a skill node's price from rank to rank.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SkillRankCostGrowth = 1.2f;
};

// The rules a reader takes its numbers from: the given rules, or the class defaults when it is handed none, so
// that a missing rules object reads the defaults written once above. A reader that turns a rule-driven feature off
// without rules tests the pointer itself.
const UBwGameRules& BwGetRulesOrDefaults(const UBwGameRules* Rules);

// A slot's colour among Colours: the slot's absolute value modulo their count; white when there are none.
FLinearColor BwPlainPlayerColour(const TArray<FLinearColor>& Colours, int32 Slot);
// Installs the rule GetPlayerColour applies to PlayerColors: the settings live above the rules, so the layer
// that holds them installs it once, at load.
void BwSetPlayerColourRule(FLinearColor (*Rule)(const TArray<FLinearColor>& Colours, int32 Slot));
