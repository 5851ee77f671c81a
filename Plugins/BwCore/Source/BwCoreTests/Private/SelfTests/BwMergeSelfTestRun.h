#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "Text/String.h"

#include <initializer_list>
#include <utility>

class ABwPlayerController;
class ABwPlayerState;
class ABwTowerBase;
class UBwGameRules;
class UBwTowerDefinition;
struct FBwLevelledTower;
struct FBwPermission;
struct FBwSkillRank;
struct FBwTakeApartPlan;
struct FBwMergeRules;
struct FBwTowerMastery;
struct FBwTowerSpec;
struct FBwTraining;
struct FBwTowerStats;
struct FBwUnderBaseMerge;

namespace BwMergeSelfTest
{
// Gold rounded as the checks round it: floor(x + 0.5) in single precision.
int64 RoundGold(float Gold);
// The rules' mega step of the crit multiplier: the MegaAdd of the (Crit, 0) multiplier value, 0 without one.
float CritStep(const FBwMergeRules& Merge);
// Within 1% of the expected value (of at least 1).
bool NearlyEqual(double Measured, double Expected);
bool WithinTwoThousandths(double Measured, double Expected);
bool WithinHalfThousandth(double Measured, double Expected);
} // namespace BwMergeSelfTest

// What a tower is worth against the standard enemy: to one enemy and to a bunch of five.
struct FBwMergeWorth
{
    float ToOne = 0.0f;
    float ToBunch = 0.0f;
};

// One run of the merge self test on the running match: its fixtures, then its checks in groups, in the order
// they run.
class FBwMergeSelfTest : public FBwSelfTestWorld
{
public:
    explicit FBwMergeSelfTest(ABwGameMode& InGameMode);

    bool Run();

    // ---- Recording
    void Check(bool bPassed, const FString& Text);

    // ---- Fixtures: every tower they make is the suite's and goes at the end of the run
    // A tower of the spec at the cursor, raised to the tier on the branch; Spent -1 leaves its price to the set-up.
    ABwTowerBase* SpawnSpec(const FBwTowerSpec& Spec, int64 Spent, int32 Tier, int32 Branch,
                            ABwPlayerState* Owner = nullptr);
    // The first kind of that display name (case ignored) at the tier; null when the rules have none.
    ABwTowerBase* SpawnTower(const FString& KindName, int32 Tier, int32 Branch = 0);
    // What merging Feeder into Leader makes, at tier 1, worth both; the parents stay.
    ABwTowerBase* MergeInto(ABwTowerBase* Leader, ABwTowerBase* Feeder);
    // The same with the rules' level pricing: the merge the game makes.
    ABwTowerBase* MergeOnCurve(ABwTowerBase* Leader, ABwTowerBase* Feeder);
    // The spec of Feeder merged into Leader under the rules' merge rules; on the curve with their level rules too.
    FBwTowerSpec MergeSpecs(const ABwTowerBase& Leader, const ABwTowerBase& Feeder, bool bOnCurve) const;
    // The spec of Feeder merged into Leader, both at the tier after their listed upgrades: a merge of specs alone.
    FBwTowerSpec SpecMerge(const FBwTowerSpec& Leader, const FBwTowerSpec& Feeder) const;
    // The spec at the tier after its listed upgrades, in levelled form.
    FBwLevelledTower LevelAtTop(const FBwTowerSpec& Spec) const;
    const UBwTowerDefinition* FindKind(const FString& KindName) const;
    // The kind at the tier, moved to the spot.
    ABwTowerBase* SpawnAt(const FString& KindName, int32 Tier, const FVector& Where, int32 Branch = 0);
    // Destroys the suite's towers that have either trait.
    void DestroySuiteTowersWith(EBwTrait First, EBwTrait Second);
    // Takes a tower off the suite's list and destroys it.
    void DestroyTower(ABwTowerBase* Tower);

    // ---- Helpers that later groups share
    // Notes each flaw of one merge under its name, and counts the merge.
    static void CollectMergeFlaws(const FString& MergeName, const FBwLevelledTower& Leader,
                                  const FBwLevelledTower& Partner, const FBwLevelledTower& Result,
                                  TArray<std::pair<FString, FString>>& OutFlaws, int32& InOutMerges);
    // Every key number of every trait of the spec is within 1% in A and B; the first that isn't is noted.
    static bool TraitNumbersAgree(const FBwTowerSpec& Spec, const FBwTowerStats& A, const FBwTowerStats& B,
                                  FString* OutNote);
    // A level-10 Tempest fed 20 level-1 Marksmen with feeders priced or not: its worth and crit multiplier.
    FBwMergeWorth FeedTempest(bool bPriced, float& OutCrit);
    // One of every kind at level 10 merged in turn, twice over, with traits' full values kept or not: the
    // result's worth and the parts' worth apart.
    FBwMergeWorth MergeEveryKindTwice(bool bFull, FBwMergeWorth& OutApart);
    static FBwMergeWorth Worth(ABwTowerBase& Tower);

private:
    // ---- Level costs and mega merges
    void CheckLevelCosts();
    void CheckMegaMerges();
    void CheckMegaBurn();
    // ---- Beams, merged masteries, the crit knee and what a merge keeps
    void CheckBeams();
    void CheckMergedMasteries();
    void CheckCritKnee();
    void CheckSummonerBlaze();
    void CheckSameKindMerges();
    void CheckNeverSofter();
    void CheckWhoThrows();
    void CheckStackCaps();
    void CheckFrostSlow();
    void CheckFrostMergedIn();
    void CheckFrostPartners();
    void CheckTempestThroughMarksmen();
    void CheckSummonerIntoTempest();
    // ---- Auras, names, hats and a Bank's break-even; the Beacon's Reach way
    void CheckBeaconTiers();
    void CheckNamesAndHats();
    void CheckBankBreakEven();
    void CheckAuraStacking();
    void CheckReachWay();
    // ---- Upgrades, batch merges and placing, through the match flow's handlers
    FString TowerLine(ABwTowerBase& Tower) const;
    int32 ClickUntilRefused(ABwTowerBase& Tower);
    FString ShiftUpgrade(ABwTowerBase& Tower, int32 Branch, int32& OutLevels);
    // Count feeders of the batch kinds in turn, each at tier (i mod 3) + 1; with bEarned each has earned 10 gold.
    TArray<ABwTowerBase*> SpawnFeeders(int32 Count, bool bEarned);
    // Builds the kind at a level through the match flow at a free spot; the tower is the suite's.
    ABwTowerBase* PlaceAt(const FString& KindName, int32 Level, int32 Branch, int64& OutSpent);
    void CheckUpgrades();
    void CheckShiftUpgrades(ABwTowerBase& U1, ABwTowerBase& U2, ABwTowerBase& Two, ABwTowerBase& Three,
                            ABwTowerBase& Exact, ABwTowerBase& Short);
    void CheckBatchOfFour();
    void CheckMergeAll();
    void CheckMergeSlices();
    void CheckPlayersMergeAll();
    void CheckPlacingAtALevel();
    void CheckBeaconWays();
    void CheckWayForASelection();
    // ---- Attacks on the test bench: what a critical hit does to each kind of attack
    void CheckCritBench();
    // ---- Bank merges, skill training, masteries, pure mode and the locker's looks
    static float AttacksPerCrit(const FBwTowerStats& Stats);
    // The tower's stats at its tier with mastery rank 1 and no training: what a merge starts from.
    FBwTowerStats UntrainedStats(const ABwTowerBase& Tower) const;
    // The trained stats of the spec at tier 1 when every skill node has the rank.
    FBwTowerStats StatsWithEveryRank(const FBwTowerSpec& Spec, int32 Rank) const;
    static bool HasRankedMastery(const FBwTowerMastery& Mastery);
    static float TrainingStatScale(const FBwTraining& Training, EBwStat Stat);
    static bool ShowsCone(const ABwTowerBase& Tower);
    static bool ShowsThemedModel(const ABwTowerBase& Tower);
    void CheckBankMerges();
    void CheckTraining();
    void CheckLooks(ABwPlayerState& Player, const FBwTowerSpec& Spec);
    // ---- Skill points, difficulties, a Bank's payback, permissions and placement order
    // A player state of the suite's own in the world, named when a name is given.
    ABwPlayerState* SpawnTestPlayer(const FString& Name);
    static int32 PlanRank(const TArray<FBwSkillRank>& Plan, FName Node);
    int64 IncomeAtTier(const FBwTowerSpec& Spec, int32 Tier) const;
    int64 ExpectedIncomeAtTier(const FBwTowerSpec& Spec, int32 LastTier, int32 Tier) const;
    // One letter for each of upgrade, way, targeting, sell and merge: "y", "n", or "?" for one that asks the owner.
    static FString PermissionLetters(const ABwTowerBase& Tower, const ABwPlayerState* Player, bool bOwnPurses);
    static bool IsAllowed(const FBwPermission& Verdict);
    static bool IsQuietKindTwo(const FBwPermission& Verdict);
    void CheckSkillPoints();
    void CheckDifficultiesAndPayback();
    void CheckPermissions();
    void CheckPlacementOrder();
    // ---- Combos, trait places and signature triggers, combo records and a match's best score
    // The first kind of that display name's index in the rules' towers; -1 for none.
    int32 KindIndex(const FString& KindName) const;
    TArray<int32> KindIndices(std::initializer_list<const char*> Names) const;
    // The sum of the absolute key numbers of the trait at that place.
    static float TraitStrength(const FBwTowerSpec& Spec, int32 Place);
    // Number 0 of Burn, Poison, Summon or Eat, and number 1 of FrostNova: the damage a trait deals.
    static bool IsDamageNumber(EBwTrait Trait, int32 Index);
    // A transient copy of the rules, for measurements under other merge rules.
    UBwGameRules* CopyRules(const UBwGameRules& Rules) const;
    void CheckCombos();
    void CheckTraitPlaces();
    void CheckComboRecords();
    void CheckComboBuilding();
    void CheckMatchCountsOnce();
    // ---- Merges by value
    FBwLevelledTower LevelAt(const FBwTowerSpec& Spec, int32 Tier, int64 Worth) const;
    FBwLevelledTower LevelOne(const FBwTowerSpec& Spec, int64 Worth) const;
    // Where the kind's level curve starts: its level cost base, else its total cost.
    static int64 BaseValue(const FBwTowerSpec& Spec);
    // The fighters without Income or Aura that have a primary trait, in the rules' order.
    TArray<const FBwTowerSpec*> ByValueKinds() const;
    // For each by-value kind whose two level-1 towers, the weaker's gold counted by the rules' bonus, are worth
    // less than its base: the two merged by value on the curve, and by the additive rule.
    TArray<FBwUnderBaseMerge> MergeTwoUnderTheBase() const;
    // The rules' merge rules with the merge by value on, whatever the rules say.
    FBwMergeRules ByValueRules() const;
    void CheckShippedMerges();
    void CheckGoldCurve();
    void CheckGoldBuysLevels();
    void CheckTwoMarksmenByValue();
    void CheckThousandFeeds();
    void CheckUnderTheBase();
    void CheckSixtyFourTowers();
    void CheckEqualWorth();
    void CheckCurveBelowTheBase();
    void CheckMergeAfterMerge();
    void CheckLevelShort();
    void CheckUnderTheBaseWithoutEqualWorth();
    void CheckClassicMerging();
    // ---- Merge records and taking merged towers apart
    TOptional<EBwTowerRole> FindKindLook(const FString& KindName) const;
    static ABwPlayerController* ControllerOf(const ABwPlayerState* Player);
    // The plan of taking the parts of a look out of a merged spec worth that much; the player's ranks when given.
    FBwTakeApartPlan TakeApart(const FBwTowerSpec& Spec, int64 Worth, EBwTowerRole Look,
                               const ABwPlayerState* Player) const;
    void CheckMergeRecords();
    void CheckFourInOneGo();
    void CheckExtractor();
    // ---- Merges adding up
    void CheckMergesAddUp();
    void CheckLiftFollowsPlace();
    void CheckPricedFeeders();
    static int32 TraitPlace(const FBwTowerSpec& Spec, EBwTrait Trait);
    void CheckSameKindIntoMerged();
    // ---- Mega generations, fresh towers fed to a mega, merges of different primaries
    void CheckMegaGenerations();
    void CheckFreshIntoMega();
    void CheckDifferentPrimaries();

    FBwSelfTestTally Tally;
    TArray<ABwTowerBase*> Towers;
    FVector Cursor;
    // The Beacon's way named "Reach"; -1 until found, or when it has none.
    int32 ReachWay = -1;
    // The skill tree group found its nodes, the Marksman and a player.
    bool bSkillTreeReady = false;
};
