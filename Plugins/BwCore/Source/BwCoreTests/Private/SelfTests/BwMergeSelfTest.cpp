/*
 * Holds the frame of the merge suite: the helpers that spawn, level, merge, measure and compare
 * towers, and Run, which calls the checks in order. Towers are real actors in the match's world,
 * placed along a line by a moving Cursor and remembered in Towers until DestroyTower or the end of
 * Run removes them. The checks also write to the match's loaded rules, so Run keeps the settings,
 * gold, report and log path first and puts them back last. Helpers that get no tower pass the null
 * on, which lets calls be nested without a test at each step.
 */
#include "SelfTests/BwMergeSelfTest.h"

#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwKeptGold.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Object.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTest
{
// Far from any map; each test tower stands 1000 further along X than the one before.
const FVector FirstSpot(100000.0, 100000.0, 0.0);
constexpr double SpotStep = 1000.0;

// Rounds halves upwards: 12.4 gives 12, 12.5 gives 13 and -2.5 gives -2.
int64 RoundGold(const float Gold)
{
    return static_cast<int64>(std::floor(Gold + 0.5f));
}

// The MegaAdd of the first Crit entry with value index 0, or 0 when the rules hold no such entry.
float CritStep(const FBwMergeRules& Merge)
{
    for (const FBwMultiplierValue& Value : Merge.MultiplierValues)
    {
        if (Value.Trait == EBwTrait::Crit && Value.ValueIndex == 0)
        {
            return Value.MegaAdd;
        }
    }
    return 0.0f;
}

// Allows one per cent of Expected but never less than 0.01, so 200 may be off by 2 and 0.3 by
// 0.01. The margin comes from Expected alone, so the order of the arguments matters.
bool NearlyEqual(const double Measured, const double Expected)
{
    return std::abs(Measured - Expected) <= 0.01 * std::max(std::abs(Expected), 1.0);
}

// A fixed margin whatever the size of the number: 1.5015 passes for 1.5, 1.503 doesn't.
bool WithinTwoThousandths(const double Measured, const double Expected)
{
    return std::abs(Measured - Expected) <= 0.002;
}

// Tight enough to hold a value to three decimals: 1.2344 passes for 1.234, 1.235 doesn't.
bool WithinHalfThousandth(const double Measured, const double Expected)
{
    return std::abs(Measured - Expected) <= 0.0005;
}
} // namespace BwMergeSelfTest

FBwMergeSelfTest::FBwMergeSelfTest(ABwGameMode& InGameMode)
    : FBwSelfTestWorld(InGameMode), Tally("MergeSelfTest"), Cursor(BwMergeSelfTest::FirstSpot)
{
}

void FBwMergeSelfTest::Check(const bool bPassed, const FString& Text)
{
    Tally.Check(bPassed, Text);
}

// Looks kinds up by display name, ignoring case, and skips empty entries. A kind that is renamed
// in the rules is no longer found, and the null then travels through SpawnTower to the caller.
const UBwTowerDefinition* FBwMergeSelfTest::FindKind(const FString& KindName) const
{
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        if (Kind && Kind->Spec.DisplayName.ToString().Equals(KindName, ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return nullptr;
}

// Spawns a tower at the Cursor, then levels it step by step to Tier. The result can be null, or
// stand at a lower tier than asked for, so a check that depends on the exact tier has to read it
// from the tower.
ABwTowerBase* FBwMergeSelfTest::SpawnSpec(const FBwTowerSpec& Spec, const int64 Spent, const int32 Tier,
                                          const int32 Branch, ABwPlayerState* const Owner)
{
    const FTransform Transform(FRotator::ZeroRotator, Cursor, FVector::OneVector);
    ABwTowerBase* const Tower = GameMode->GetWorld()->SpawnActorDeferred<ABwTowerBase>(
        ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    // Moved on even when the spawn failed, so no two calls share a spot.
    Cursor.X += BwMergeSelfTest::SpotStep;
    if (!Tower)
    {
        return nullptr;
    }
    Tower->Setup(Spec, Owner, Spent);
    Tower->FinishSpawning(Transform);
    while (Tower->Tier < Tier)
    {
        const int32 Before = Tower->Tier;
        Tower->LevelUp(Tower->GetNextLevelCost(Branch), Branch);
        // A level-up that leaves the tier unchanged would be repeated for ever; stopping here
        // keeps the tower at the highest tier it reached.
        if (Tower->Tier == Before)
        {
            break;
        }
    }
    // Only towers in this list are cleared away at the end of Run.
    Towers.push_back(Tower);
    return Tower;
}

ABwTowerBase* FBwMergeSelfTest::SpawnTower(const FString& KindName, const int32 Tier, const int32 Branch)
{
    const UBwTowerDefinition* const Kind = FindKind(KindName);
    return Kind ? SpawnSpec(Kind->Spec, -1, Tier, Branch) : nullptr;
}

// On the curve the two towers themselves are merged under the merge and level rules; otherwise
// their effective specs are combined without the level rules. The leader is the first argument
// both ways, so swapping the two towers asks for a different merge.
FBwTowerSpec FBwMergeSelfTest::MergeSpecs(const ABwTowerBase& Leader, const ABwTowerBase& Feeder,
                                          const bool bOnCurve) const
{
    if (bOnCurve)
    {
        return BwMergeTowers(&Leader, &Feeder, LoadedRules->Merge, LoadedRules->Levels).Spec;
    }
    return BwMergeTowerSpecs(Leader.GetEffectiveSpec(), Feeder.GetEffectiveSpec(), LoadedRules->Merge,
                             BwGetActiveThemeNamingRules(&Leader), nullptr);
}

// Builds the merged tower as a new actor at tier 1 whose spent gold is the sum of both, so 300 and
// 100 give 400. The leader and the feeder are left standing and stay in Towers.
ABwTowerBase* FBwMergeSelfTest::MergeInto(ABwTowerBase* const Leader, ABwTowerBase* const Feeder)
{
    if (!Leader || !Feeder)
    {
        return nullptr;
    }
    return SpawnSpec(MergeSpecs(*Leader, *Feeder, false), Leader->TotalSpent + Feeder->TotalSpent, 1, 0);
}

ABwTowerBase* FBwMergeSelfTest::MergeOnCurve(ABwTowerBase* const Leader, ABwTowerBase* const Feeder)
{
    if (!Leader || !Feeder)
    {
        return nullptr;
    }
    return SpawnSpec(MergeSpecs(*Leader, *Feeder, true), Leader->TotalSpent + Feeder->TotalSpent, 1, 0);
}

// Works out the tower at its last level without spawning an actor. The first level needs no
// upgrade, so a spec with three upgrades tops out at level 4.
FBwLevelledTower FBwMergeSelfTest::LevelAtTop(const FBwTowerSpec& Spec) const
{
    const int32 Top = static_cast<int32>(Spec.Upgrades.size()) + 1;
    FBwLevelledTower Levelled;
    Levelled.Spec = Spec;
    Levelled.Stats = BwGetTowerStats(Spec, Top, 1, LoadedRules.Get());
    Levelled.Cost = Spec.GetCostToTier(Top, LoadedRules.Get());
    Levelled.Level = Top;
    return Levelled;
}

// Takes the tower out of the list before destroying it, so the list keeps no pointer to it. Null
// is ignored, and a tower already being destroyed is only removed from the list.
void FBwMergeSelfTest::DestroyTower(ABwTowerBase* const Tower)
{
    if (!Tower)
    {
        return;
    }
    Towers.erase(std::remove(Towers.begin(), Towers.end(), Tower), Towers.end());
    if (IsValid(Tower))
    {
        Tower->Destroy();
    }
}

// Notes what went wrong in one merge as pairs of merge name and flaw, without failing a check
// itself. The merge is counted even when it has no flaw, so the caller can set the flaws against
// the number of merges looked at.
void FBwMergeSelfTest::CollectMergeFlaws(const FString& MergeName, const FBwLevelledTower& Leader,
                                         const FBwLevelledTower& Partner, const FBwLevelledTower& Result,
                                         TArray<std::pair<FString, FString>>& OutFlaws, int32& InOutMerges)
{
    ++InOutMerges;
    const FBwTowerSpec& Merged = Result.Spec;
    const FBwTowerStats& Stats = Merged.Stats;
    const auto Note = [&](const FString& Flaw) { OutFlaws.emplace_back(MergeName, Flaw); };
    // A base without an attack has none to lose, and a result with Summon may deliver its damage
    // in another way.
    if (Leader.Spec.Delivery != EBwDelivery::None && !Merged.HasTrait(EBwTrait::Summon) &&
        Merged.Delivery != Leader.Spec.Delivery)
    {
        Note("the base's attack is lost");
    }
    if (Stats.ShotCount > 1 && !Merged.HasTrait(EBwTrait::Poison))
    {
        Note(FString::Printf("%d shots without a Poison", Stats.ShotCount));
    }
    for (const FBwTowerTrait& Entry : Leader.Spec.Traits)
    {
        if (!Merged.HasTrait(Entry.Trait))
        {
            Note(FString("a trait of the base is lost: ") + BwTraitDisplayName(Entry.Trait));
        }
    }
    for (const FBwTowerTrait& Entry : Partner.Spec.Traits)
    {
        if (!Merged.HasTrait(Entry.Trait))
        {
            Note(FString("a trait of the partner is lost: ") + BwTraitDisplayName(Entry.Trait));
        }
    }
    // Tells whether a trait's number has no effect: a multiplier of 1 changes nothing, a bonus or
    // duration of 0 adds nothing, and a pierce count of 1 is no more than a plain hit. Detonate
    // and Boomerang need each of their numbers, so one at zero is enough. Traits not listed are
    // never reported.
    const auto Empty = [&Stats](const EBwTrait Trait)
    {
        switch (Trait)
        {
        case EBwTrait::Pierce:
            return Stats.PierceCount <= 1;
        case EBwTrait::Splash:
            return Stats.SplashRadius <= 0.0f;
        case EBwTrait::Slow:
            return Stats.SlowMultiplier >= 1.0f;
        case EBwTrait::Crit:
            return Stats.CritMultiplier <= 1.0f;
        case EBwTrait::Income:
            return Stats.IncomePerWave <= 0;
        case EBwTrait::Poison:
            return Stats.PoisonDamagePerSecond <= 0.0f;
        case EBwTrait::Detonate:
            return Stats.DetonateBonus <= 0.0f || Stats.GooSeconds <= 0.0f;
        case EBwTrait::Boomerang:
            return Stats.BleedPerMetre <= 0.0f || Stats.BleedSeconds <= 0.0f || Stats.ThrowHits <= 0;
        default:
            return false;
        }
    };
    // Noted once per merge however many traits are empty, whereas each lost trait above gets a
    // note of its own.
    if (std::any_of(Merged.Traits.begin(), Merged.Traits.end(),
                    [&Empty](const FBwTowerTrait& Entry) { return Empty(Entry.Trait); }))
    {
        Note("a trait's number does nothing");
    }
}

// Compares the key numbers of the traits in Spec and stops at the first that differ. B is the
// expected side, since the margin is taken from it. OutNote may be null, and it stays untouched
// when the two lists differ in length, so a false result can come without a text.
bool FBwMergeSelfTest::TraitNumbersAgree(const FBwTowerSpec& Spec, const FBwTowerStats& A, const FBwTowerStats& B,
                                         FString* const OutNote)
{
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        const TArray<float> NumbersA = BwTraitKeyNumbers(Entry.Trait, A);
        const TArray<float> NumbersB = BwTraitKeyNumbers(Entry.Trait, B);
        if (NumbersA.size() != NumbersB.size())
        {
            return false;
        }
        for (size_t Index = 0; Index < NumbersA.size(); ++Index)
        {
            if (BwMergeSelfTest::NearlyEqual(NumbersA[Index], NumbersB[Index]))
            {
                continue;
            }
            if (OutNote)
            {
                *OutNote = FString::Printf("%s strength %d is %.3f, not %.3f", *BwTraitDisplayName(Entry.Trait),
                                           static_cast<int32>(Index), NumbersA[Index], NumbersB[Index]);
            }
            return false;
        }
    }
    return true;
}

// Evaluates the tower twice against the same target profile, with only the count of 1 or 5
// differing, and takes the single figure from the first and the group figure from the second.
// Nothing is shot, so the tower and the world stay as they are.
FBwMergeWorth FBwMergeSelfTest::Worth(ABwTowerBase& Tower)
{
    const FBwDpsTarget Standard{0.0f, 0.2f, 0.0f, 1.0f};
    const FBwTowerDps Single = BwEvaluateTowerDps(Tower.Spec, Tower.GetStats(), Standard, 1.0f, nullptr, 1, true);
    const FBwTowerDps Bunch = BwEvaluateTowerDps(Tower.Spec, Tower.GetStats(), Standard, 1.0f, nullptr, 5, true);
    return {Single.Single, Bunch.Group};
}

// Feeds twenty tier 1 Marksmen one after another into a Tempest, with feeder pricing on or off,
// and returns the worth of the last result. If a kind is missing or a spawn fails, the worth is
// empty and OutCrit is 0. A full run leaves 41 towers in the list: the Tempest, 20 feeders and 20
// merged ones.
FBwMergeWorth FBwMergeSelfTest::FeedTempest(const bool bPriced, float& OutCrit)
{
    OutCrit = 0.0f;
    FBwMergeRules& Merge = LoadedRules->Merge;
    Merge.bAddUpPricesFeeders = bPriced;
    ABwTowerBase* Running = FindKind("Marksman") ? SpawnTower("Tempest", 10) : nullptr;
    for (int32 Fed = 0; Running && Fed < 20; ++Fed)
    {
        Running = MergeInto(Running, SpawnTower("Marksman", 1));
    }
    // Set to true and not to its earlier value, so the checks that follow start with pricing on;
    // the match's own setting comes back at the end of Run.
    Merge.bAddUpPricesFeeders = true;
    if (!Running)
    {
        return {};
    }
    OutCrit = Running->GetStats().CritMultiplier;
    return Worth(*Running);
}

// Merges each kind into one running tower, then goes through the list again, and adds up in
// OutApart what the same parts are worth unmerged. With 3 kinds that makes 6 parts and 5 merges. A
// part that can't be spawned is missing from both sides, so the comparison stays even.
FBwMergeWorth FBwMergeSelfTest::MergeEveryKindTwice(const bool bFull, FBwMergeWorth& OutApart)
{
    OutApart = {};
    FBwMergeRules& Merge = LoadedRules->Merge;
    Merge.bTraitsKeepFull = bFull;
    ABwTowerBase* Running = nullptr;
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
        {
            ABwTowerBase* const Part = Kind ? SpawnTower(Kind->Spec.DisplayName.ToString(), 10) : nullptr;
            if (!Part)
            {
                continue;
            }
            // Only the fresh part is measured, never the running tower, or the gold already merged
            // would count again.
            const FBwMergeWorth PartWorth = Worth(*Part);
            OutApart.ToOne += PartWorth.ToOne;
            OutApart.ToBunch += PartWorth.ToBunch;
            Running = Running ? MergeOnCurve(Running, Part) : Part;
        }
    }
    Merge.bTraitsKeepFull = true;
    return Running ? Worth(*Running) : FBwMergeWorth();
}

bool FBwMergeSelfTest::Run()
{
    // A reference into the loaded rules: what a check writes here applies to the match at once.
    FBwMergeRules& Merge = LoadedRules->Merge;
    // The checks bend these merge rules one at a time; the match gets its own settings back.
    const FBwMergeRules MergeBefore = Merge;
    // The bench's nova checks switch cascades on; the match gets its own setting back.
    const bool bCascaded = LoadedRules->SignatureFusions.bCascades;
    // Switched off before the first check, so the suite starts from the same rule whichever way
    // the match has it set.
    Merge.bMergesAddUp = false;
    // The upgrade and placing checks spend through the match flow, which books every coin.
    const FBwKeptGold Gold = BwKeepGold(*GameMode);
    // The suite's own builds and merges are no part of the match's record: its balance log hears of none of them.
    UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(GameMode);
    // Nor does the match's run report or its moments: the end panel names no merge of the suite's.
    ABwGameState* const State = BwGetGameState(GameMode->GetWorld());
    const FBwRunReport RunReportBefore = State ? State->RunReport : FBwRunReport();
    const TArray<FBwMoment> MomentsBefore = State ? State->RecentMoments : TArray<FBwMoment>();
    // The path has to be copied before it is emptied below, as this copy is the only way back to
    // it.
    const FString BalanceLogPath = BalanceLog ? BalanceLog->LogPath : FString();
    if (BalanceLog)
    {
        BalanceLog->LogPath.Empty();
    }

    // The checks share the rules, the Cursor and the tower list, and helpers such as FeedTempest
    // leave their switch on true, so moving a check can change what it starts from.
    CheckLevelCosts();
    CheckMegaMerges();
    CheckMegaBurn();
    CheckBeams();
    CheckMergedMasteries();
    CheckCritKnee();
    CheckSummonerBlaze();
    CheckSameKindMerges();
    CheckNeverSofter();
    CheckWhoThrows();
    CheckStackCaps();
    CheckFrostSlow();
    CheckFrostMergedIn();
    CheckFrostPartners();
    CheckTempestThroughMarksmen();
    CheckSummonerIntoTempest();
    CheckBeaconTiers();
    CheckNamesAndHats();
    CheckBankBreakEven();
    CheckAuraStacking();
    CheckUpgrades();
    CheckBatchOfFour();
    CheckMergeAll();
    CheckMergeSlices();
    CheckPlayersMergeAll();
    CheckMegaGenerations();
    CheckFreshIntoMega();
    CheckDifferentPrimaries();
    CheckPlacingAtALevel();
    CheckReachWay();
    CheckBeaconWays();
    CheckCritBench();
    CheckBankMerges();
    CheckTraining();
    CheckSkillPoints();
    CheckDifficultiesAndPayback();
    CheckPermissions();
    CheckPlacementOrder();
    CheckCombos();
    CheckTraitPlaces();
    CheckComboRecords();
    CheckComboBuilding();
    CheckMatchCountsOnce();
    CheckShippedMerges();
    CheckGoldCurve();
    CheckGoldBuysLevels();
    CheckTwoMarksmenByValue();
    CheckThousandFeeds();
    CheckUnderTheBase();
    CheckSixtyFourTowers();
    CheckEqualWorth();
    CheckCurveBelowTheBase();
    CheckMergeAfterMerge();
    CheckLevelShort();
    CheckUnderTheBaseWithoutEqualWorth();
    CheckClassicMerging();
    CheckMergeRecords();
    CheckFourInOneGo();
    CheckExtractor();
    CheckMergesAddUp();
    CheckSameKindIntoMerged();

    // Five merge flags and the cascade switch are restored, not the whole of MergeBefore. A check
    // that bends another rule must put it back itself or have it added here.
    Merge.bMergesAddUp = MergeBefore.bMergesAddUp;
    Merge.bAddUpPricesFeeders = MergeBefore.bAddUpPricesFeeders;
    Merge.bTraitsKeepFull = MergeBefore.bTraitsKeepFull;
    Merge.bAddUpFollowsPlace = MergeBefore.bAddUpFollowsPlace;
    Merge.bAddUpScalesWhatCounts = MergeBefore.bAddUpScalesWhatCounts;
    LoadedRules->SignatureFusions.bCascades = bCascaded;
    if (State)
    {
        State->RunReport = RunReportBefore;
        State->RecentMoments = MomentsBefore;
    }
    // Calls Destroy directly because DestroyTower erases from the list this loop is walking
    // through. IsValid passes over towers that are already gone.
    for (ABwTowerBase* const Tower : Towers)
    {
        if (IsValid(Tower))
        {
            Tower->Destroy();
        }
    }
    Towers.clear();
    // Done after the towers are gone, so gold or score that moved while clearing up is overwritten
    // too.
    BwPutBackGold(*GameMode, Gold);
    if (BalanceLog)
    {
        // Given back last, so the log has no path while the towers, gold and report are being
        // restored.
        BalanceLog->LogPath = BalanceLogPath;
    }
    return Tally.Finish("checks passed");
}

bool BwRunMergeSelfTest(ABwGameMode& GameMode)
{
    FBwMergeSelfTest Suite(GameMode);
    return Suite.Run();
}
