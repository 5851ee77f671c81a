// The merge self test's merges by value: a same-kind merge is the kind levelled to what both parents' gold buys.

#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

FBwLevelledTower FBwMergeSelfTest::LevelAt(const FBwTowerSpec& Spec, const int32 Tier, const int64 Worth) const
{
    FBwLevelledTower Levelled;
    Levelled.Spec = Spec;
    Levelled.Stats = BwGetTowerStats(Spec, Tier, 1, LoadedRules.Get());
    Levelled.Cost = Worth;
    Levelled.Level = Tier;
    return Levelled;
}

FBwLevelledTower FBwMergeSelfTest::LevelOne(const FBwTowerSpec& Spec, const int64 Worth) const
{
    return LevelAt(Spec, 1, Worth);
}

int64 FBwMergeSelfTest::BaseValue(const FBwTowerSpec& Spec)
{
    return Spec.LevelCostBase >= 1 ? Spec.LevelCostBase : Spec.GetTotalCost();
}

TArray<const FBwTowerSpec*> FBwMergeSelfTest::ByValueKinds() const
{
    TArray<const FBwTowerSpec*> Kinds;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        if (Kind && Kind->Spec.IsFighter() && !Kind->Spec.HasTrait(EBwTrait::Income) &&
            !Kind->Spec.HasTrait(EBwTrait::Aura) && Kind->Spec.HasSamePrimaryTrait(Kind->Spec))
        {
            Kinds.push_back(&Kind->Spec);
        }
    }
    return Kinds;
}

void FBwMergeSelfTest::CheckShippedMerges()
{
    const UBwGameRules& Rules = *LoadedRules;
    TArray<std::pair<FString, FString>> Flaws;
    int32 Merges = 0;
    for (const UBwTowerDefinition* const A : Rules.Towers)
    {
        for (const UBwTowerDefinition* const B : Rules.Towers)
        {
            if (!A || !B || A == B)
            {
                continue;
            }
            const FBwLevelledTower LeadA = LevelOne(A->Spec, A->Spec.Cost);
            const FBwLevelledTower FeedB = LevelOne(B->Spec, B->Spec.Cost);
            const FBwTowerSpec AB = BwMergeTowerSpecs(LeadA, FeedB, Rules.Merge, nullptr, nullptr);
            const FString NameAB = A->Spec.DisplayName.ToString() + " + " + B->Spec.DisplayName.ToString();
            CollectMergeFlaws(NameAB, LeadA, FeedB, LevelOne(AB, A->Spec.Cost + B->Spec.Cost), Flaws, Merges);
            const FBwLevelledTower LeadAB = LevelOne(AB, A->Spec.Cost + B->Spec.Cost);
            for (const UBwTowerDefinition* const C : Rules.Towers)
            {
                if (!C)
                {
                    continue;
                }
                const FBwLevelledTower FeedC = LevelOne(C->Spec, C->Spec.Cost);
                const FBwTowerSpec ABC = BwMergeTowerSpecs(LeadAB, FeedC, Rules.Merge, nullptr, nullptr);
                CollectMergeFlaws(NameAB + " + " + C->Spec.DisplayName.ToString(), LeadAB, FeedC,
                                  LevelOne(ABC, LeadAB.Cost + C->Spec.Cost), Flaws, Merges);
            }
        }
    }
    FString First;
    for (size_t Index = 0; Index < Flaws.size() && Index < 5; ++Index)
    {
        First += FString::Printf("%s%s: %s", Index == 0 ? "" : "; ", *Flaws[Index].first, *Flaws[Index].second);
    }
    Check(Merges > 0 && Flaws.empty(),
          FString::Printf("%d merges of the shipped towers (every pair, and each pair with a third) keep the base's "
                          "attack, their traits and one shot: %d flaws%s%s",
                          Merges, static_cast<int32>(Flaws.size()), Flaws.empty() ? "" : ", first: ", *First));

    const int32 ByValue = static_cast<int32>(ByValueKinds().size());
    Check(Rules.Merge.bMegaByValue && FBwMergeRules().bMegaByValue && Rules.Merge.MegaValueBonus >= 0.0f &&
              ByValue >= 5,
          FString::Printf("same-kind merges are by value, the base game, unless the Classic merging mutator is on (the "
                          "rules default to it too); the weaker's gold counts x%.2f; %d kinds merge so",
                          Rules.Merge.MegaValueBonus + 1.0f, ByValue));
}

void FBwMergeSelfTest::CheckGoldBuysLevels()
{
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    // The level-cost curve alone: with the weaker half's gold counted 1 + MegaValueBonus times, two halves of G
    // always buy more than G does, and the shipped bonus stays above 0 for the weight rule.
    Mv.MegaValueBonus = 0.0f;
    int32 Merges = 0;
    FString Notes;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        if (Kind->Look == EBwTowerRole::Slow)
        {
            continue;
        }
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        for (const int32 Past : {2, 7, 25})
        {
            const int64 Gold = Kind->GetCostToTier(Last + Past, &Rules);
            const FBwTowerSpec M = BwMergeTowerSpecs(LevelAt(*Kind, Last, Gold - Gold / 2),
                                                     LevelAt(*Kind, Last, Gold / 2), Mv, nullptr, &Rules.Levels);
            ++Merges;
            const FBwTowerStats Merged = BwGetTowerStats(M, 1, 1, &Rules);
            const FBwTowerStats Levelled = BwGetTowerStats(*Kind, Last + Past, 1, &Rules);
            FString Disagreement;
            const bool bAgree = TraitNumbersAgree(M, Merged, Levelled, &Disagreement);
            if (!BwMergeSelfTest::NearlyEqual(Merged.Damage, Levelled.Damage) ||
                !BwMergeSelfTest::NearlyEqual(Merged.FireInterval, Levelled.FireInterval) || !bAgree ||
                std::abs(M.ValueLevels - Past) > 0.01f)
            {
                Notes += FString::Printf(" %s %d past: %.1f / %.3f s / %+.3f levels against %.1f / %.3f s (%s);",
                                         *Kind->DisplayName.ToString(), Past, Merged.Damage, Merged.FireInterval,
                                         M.ValueLevels, Levelled.Damage, Levelled.FireInterval, *Disagreement);
            }
        }
    }
    Check(Merges > 0 && Notes.IsEmpty(),
          FString::Printf("a merge of gold G is the kind levelled to what G buys (%d merges at 2, 7 and 25 levels past "
                          "the tiers):%s",
                          Merges, Notes.IsEmpty() ? " all the same" : *Notes));
}

void FBwMergeSelfTest::CheckTwoMarksmenByValue()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    ABwTowerBase* const A = SpawnTower("Marksman", 4);
    ABwTowerBase* const B = SpawnTower("Marksman", 4);
    if (!A || !B)
    {
        return;
    }
    const FBwTowerSpec M = BwMergeTowers(A, B, Mv, Rules.Levels).Spec;
    const double Counted = (Mv.MegaValueBonus + 1.0) * B->TotalSpent + A->TotalSpent;
    const double Worth = M.GetWorthAt(M.ValueLevels, Rules.Levels);
    Check(std::abs(Worth - Counted) <= Counted * 0.001,
          FString::Printf("two level-4 Marksmen (%lld gold each) merge to %.0f gold counted, x%.2f the weaker's: the "
                          "child's levels (%+.2f) stand for %.0f",
                          static_cast<long long>(A->TotalSpent), Counted, Mv.MegaValueBonus + 1.0f, M.ValueLevels,
                          Worth));
    const FBwTowerStats Merged = BwGetTowerStats(M, 1, 1, &Rules);
    const FBwTowerStats Alone = A->GetStats();
    Check(Merged.Damage > Alone.Damage && NearlyEqual(Merged.FireInterval, Alone.FireInterval),
          FString::Printf("the merged Marksman hits for %.1f (a level 4's %.1f) and fires every %.3f s as before (%.3f "
                          "s): no rate from a merge",
                          Merged.Damage, Alone.Damage, Merged.FireInterval, Alone.FireInterval));
    const FString Name = M.DisplayName.ToString();
    Check(M.Generation == 1 && Name.Equals("Mega Marksman", ESearchCase::IgnoreCase),
          FString::Printf("it is still a \"%s\", generation %d", *Name, M.Generation));
    const FString One = M.LevelLabel(1);
    const FString Two = M.LevelLabel(2);
    Check(One.Equals("Lv 6") && Two.Equals("Lv 7"),
          FString::Printf("its level reads \"%s\" and \"%s\" a level on (%+.2f levels past 3 tiers)", *One, *Two,
                          M.ValueLevels));
    const int64 Next = M.GetLevelCost(1, &Rules);
    const double Curve = static_cast<double>(BaseValue(M)) * Rules.Levels.FirstLevelCostFraction *
                         std::pow(static_cast<double>(Rules.Levels.CostGrowth), static_cast<double>(M.ValueLevels));
    Check(std::abs(static_cast<double>(Next) - Curve) <= 1.0,
          FString::Printf("its next level costs %lld, the curve's %.1f at %+.2f levels past (base %lld)",
                          static_cast<long long>(Next), Curve, M.ValueLevels, static_cast<long long>(BaseValue(M))));
    const FBwTowerSpec Swapped = BwMergeTowers(B, A, Mv, Rules.Levels).Spec;
    Check(std::abs(M.ValueLevels - Swapped.ValueLevels) <= 0.0001f,
          FString::Printf("the order of the parents makes no difference: %+.4f and %+.4f levels", M.ValueLevels,
                          Swapped.ValueLevels));
}

void FBwMergeSelfTest::CheckClassicMerging()
{
    using namespace BwMergeSelfTest;
    UBwGameRules& Rules = *LoadedRules;
    if (ABwGameState* const State = GameMode->GetBwGameState())
    {
        const TArray<FName> Kept = State->Mutators;
        const bool bKeptFlag = Rules.Merge.bMegaByValue;
        State->SetMutators({});
        const bool bBefore = Rules.Merge.bMegaByValue;
        State->SetMutators({FName("ClassicMerging")});
        const bool bClassic = Rules.Merge.bMegaByValue;
        State->SetMutators({});
        const bool bAfter = Rules.Merge.bMegaByValue;
        State->SetMutators(Kept);
        Rules.Merge.bMegaByValue = bKeptFlag;
        const FBwMutatorInfo* const Classic = BwFindMutator("ClassicMerging");
        Check(bBefore && !bClassic && bAfter && Classic && Classic->ScoreMultiplier == 1.0f &&
                  BwParseMutators("ClassicMerging").size() == 1 && BwParseMutators("MergeByValue").empty(),
              FString::Printf(
                  "a match plays the merge by value (%d), Classic merging puts the additive rule back for its "
                  "match (by value %d), the next match has it again (%d); it is listed for the Host window "
                  "and scores as any game, and the retired MergeByValue id reads as no mutator",
                  bBefore ? 1 : 0, bClassic ? 1 : 0, bAfter ? 1 : 0));
    }

    ABwTowerBase* const Marksman = SpawnTower("Marksman", 3);
    ABwTowerBase* const Blaze = SpawnTower("Blaze", 3);
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 3);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 3);
    if (!Marksman || !Blaze || !BeaconA || !BeaconB)
    {
        Check(false, "merging by value can't be checked: the rules lack a Marksman, Blaze or Beacon");
        return;
    }
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    const auto Additive = [this](ABwTowerBase* Leader, ABwTowerBase* Feeder)
    { return MergeSpecs(*Leader, *Feeder, false); };
    const FBwTowerSpec A = Additive(Marksman, Blaze);
    const FBwTowerSpec B = BwMergeTowers(Marksman, Blaze, Mv, Rules.Levels).Spec;
    Check(B.ValueLevels == 0.0f && NearlyEqual(B.Stats.Damage, A.Stats.Damage) &&
              NearlyEqual(B.Stats.FireInterval, A.Stats.FireInterval),
          FString::Printf("a Marksman and a Blaze merge as ever with the curve passed: %.1f hit, %.3f s (%.1f, %.3f s)",
                          B.Stats.Damage, B.Stats.FireInterval, A.Stats.Damage, A.Stats.FireInterval));
    const FBwTowerSpec AB = Additive(BeaconA, BeaconB);
    const FBwTowerSpec BB = BwMergeTowers(BeaconA, BeaconB, Mv, Rules.Levels).Spec;
    Check(BB.ValueLevels == 0.0f && NearlyEqual(BB.Stats.FireRateBonus, AB.Stats.FireRateBonus),
          FString::Printf("two Beacons keep the additive rule with the curve passed: +%.2f fire rate (+%.2f)",
                          BB.Stats.FireRateBonus, AB.Stats.FireRateBonus));
    if (ABwTowerBase* const M2 = SpawnTower("Marksman", 3))
    {
        FBwMergeRules Off = Rules.Merge;
        Off.bMegaByValue = false;
        const FBwTowerSpec OffSpec = BwMergeTowers(Marksman, M2, Off, Rules.Levels).Spec;
        const FBwTowerSpec Plain = Additive(Marksman, M2);
        Check(OffSpec.ValueLevels == 0.0f && NearlyEqual(OffSpec.Stats.Damage, Plain.Stats.Damage) &&
                  NearlyEqual(OffSpec.Stats.FireInterval, Plain.Stats.FireInterval),
              FString::Printf(
                  "with the switch off two Marksmen merge as the additive rule did: %.1f hit, %.3f s (%.1f, "
                  "%.3f s)",
                  OffSpec.Stats.Damage, OffSpec.Stats.FireInterval, Plain.Stats.Damage, Plain.Stats.FireInterval));
    }
}
