/*
 * Scores every tower kind alone, in ordered pairs and in ordered triples, then logs a ranking by
 * damage for gold. MergeSweep applies the command line's trial switches to the context's rules,
 * builds an FBwMergeSweep from them, and lets ScoreEveryMerge fill its entries. Those must be
 * sorted best first before LogRanking reads them. The merge and fusion rules are shared with the
 * context's other reports, so they are saved before the switches are read and restored at the
 * single exit.
 */
#include "BwLog.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwBalanceMeasures.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwTrialOverrides.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

namespace BwMergeSweepPrivate
{
// The seed the sweep's endless waves are composed under, whatever the match plays.
constexpr int32 SweepSeed = 12345;
// Upper limit on the ranked entries that are logged and whose traits are tallied.
constexpr int32 Ranked = 10;
// A trait in this many of the top entries is flagged.
constexpr int32 CommonTrait = 5;

// -BwSweepCritStep=: what a mega merge adds to the crit multiplier, on the first crit multiplier value of step 0.
void ReadCritStep(FBwMergeRules& Merge)
{
    FString Text;
    if (!FParse::Value(FCommandLine::Get(), "BwSweepCritStep=", Text))
    {
        return;
    }
    // The step can only change an existing entry. When the rules hold no such crit value, the
    // switch has no effect and nothing is logged.
    const auto Entry = std::find_if(Merge.MultiplierValues.begin(), Merge.MultiplierValues.end(),
                                    [](const FBwMultiplierValue& Value)
                                    { return Value.Trait == EBwTrait::Crit && Value.ValueIndex == 0; });
    if (Entry == Merge.MultiplierValues.end())
    {
        return;
    }
    // Text that doesn't parse leaves MegaAdd as the rules have it, and the warning prints that
    // kept value.
    const TOptional<double> Step = BwParseSwitchDecimal(Text);
    if (!Step)
    {
        UE_LOG(LogBwCore, Warning, "MergeSweep: -BwSweepCritStep=%s is no number; the crit step stays %g.", *Text,
               Entry->MegaAdd);
        return;
    }
    Entry->MegaAdd = static_cast<float>(*Step);
}

// One base tower ready to be merged, with the label and the Marksman mark that its merges inherit.
struct FBwSweepKind
{
    FBwLevelledTower Tower;
    FString Name;
    bool bMarksman = false;
};

// Prepares the kinds at level 1 and mastery rank 1. Null entries and kinds with the Income trait
// are dropped here, so they appear neither alone nor as part of a merge.
TArray<FBwSweepKind> SweepKinds(const UBwGameRules& Rules)
{
    TArray<FBwSweepKind> Kinds;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (!Definition || Definition->Spec.HasTrait(EBwTrait::Income))
        {
            continue;
        }
        FBwSweepKind Kind;
        Kind.Tower.Spec = Definition->Spec;
        Kind.Tower.Stats = BwGetTowerStats(Kind.Tower.Spec, 1, 1, &Rules);
        Kind.Tower.Cost = Kind.Tower.Spec.Cost;
        Kind.Tower.Level = 1;
        Kind.Name = Definition->Spec.DisplayName.ToString();
        // The mark rests on the display name, ignoring case, so renaming that tower in the rules
        // would change which entries count as having no Marksman.
        Kind.bMarksman = Kind.Name.Equals("Marksman", ESearchCase::IgnoreCase);
        Kinds.push_back(std::move(Kind));
    }
    return Kinds;
}

// Gives the same result as FBwReportContext::MergeTwo at rank 1 without level rules. The stats and
// cost are filled in as well as the spec, because a merged pair becomes the leader of the next
// merge.
FBwLevelledTower MergeAtTierOne(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                                const UBwGameRules& Rules)
{
    FBwLevelledTower Merged;
    Merged.Spec = BwMergeTowerSpecs(Leader, Feeder, Rules.Merge, nullptr, nullptr);
    Merged.Stats = BwGetTowerStats(Merged.Spec, 1, 1, &Rules);
    Merged.Cost = Leader.Cost + Feeder.Cost;
    Merged.Level = 1;
    return Merged;
}

// Every kind alone, then right after it each pair it leads, each such pair followed by its merges with a third.
void ScoreEveryMerge(FBwMergeSweep& Sweep, const TArray<FBwSweepKind>& Kinds)
{
    // All three loops run over the full list, so same-kind merges are included and A + B is
    // measured apart from B + A, where the other tower leads. Ten kinds make 10 + 100 + 1,000 =
    // 1,110 measurements, so the work grows with the cube of the number of kinds.
    for (const FBwSweepKind& A : Kinds)
    {
        Sweep.MeasureVariant(A.Name, A.Tower.Spec, A.bMarksman);
        for (const FBwSweepKind& B : Kinds)
        {
            const FBwLevelledTower AB = MergeAtTierOne(A.Tower, B.Tower, Sweep.Rules);
            const FString PairLabel = A.Name + " + " + B.Name;
            // A merge counts as having a Marksman if any of its parts is one.
            Sweep.MeasureVariant(PairLabel, AB.Spec, A.bMarksman || B.bMarksman);
            for (const FBwSweepKind& C : Kinds)
            {
                const FBwLevelledTower ABC = MergeAtTierOne(AB, C.Tower, Sweep.Rules);
                Sweep.MeasureVariant(PairLabel + " + " + C.Name, ABC.Spec, A.bMarksman || B.bMarksman || C.bMarksman);
            }
        }
    }
}

FString TraitWords(const FBwTowerSpec& Spec)
{
    TArray<FString> Words;
    for (const FBwTowerTrait& Trait : Spec.Traits)
    {
        Words.push_back(BwTraitDisplayName(Trait.Trait));
    }
    return FString::Join(Words, ", ");
}

// Expects Entries sorted by falling score: the ranks, the best score and the best entry without a
// Marksman are all read off by position.
void LogRanking(const TArray<FBwSweepEntry>& Entries)
{
    TArray<std::pair<EBwTrait, int32>> Tally;
    // With fewer than ten entries the loop stops at the last one.
    const int32 Top = std::min<int32>(Ranked, static_cast<int32>(Entries.size()));
    for (int32 Rank = 0; Rank < Top; ++Rank)
    {
        const FBwSweepEntry& Entry = Entries[Rank];
        UE_LOG(LogBwCore, Log, "MergeSweep: #%d %.0f  %s  (%s)  [%s]", Rank + 1, Entry.Score, *Entry.Name, *Entry.Label,
               *TraitWords(Entry.Spec));
        for (const FBwTowerTrait& Trait : Entry.Spec.Traits)
        {
            auto Found = std::find_if(Tally.begin(), Tally.end(),
                                      [&Trait](const auto& Counted) { return Counted.first == Trait.Trait; });
            if (Found == Tally.end())
            {
                Tally.push_back({Trait.Trait, 0});
                // push_back may move the array's storage, so the iterator is taken afresh before
                // it is used.
                Found = Tally.end() - 1;
            }
            ++Found->second;
        }
    }
    for (const auto& [Trait, Count] : Tally)
    {
        // With ten entries, a count of 4 is exactly 40% and 5 is the first one above it, which is
        // why CommonTrait fits the wording of the flag.
        UE_LOG(LogBwCore, Log, "MergeSweep: %s is in %d of the top 10%s.", *BwTraitDisplayName(Trait), Count,
               Count >= CommonTrait ? " (over 40%)" : "");
    }
    // Since the entries are sorted, the first one without the mark is also the best of them.
    const auto Without = std::find_if(Entries.begin(), Entries.end(),
                                      [](const FBwSweepEntry& Entry) { return Entry.bHasMarksman == 0; });
    if (Without != Entries.end())
    {
        const float Best = Entries.front().Score;
        // A score of 80 against a best of 100 prints 80%. A best of zero prints 0% instead of
        // dividing by it.
        UE_LOG(LogBwCore, Log, "MergeSweep: best without a Marksman: %s (%s) at %.0f, %.0f%% of the best (%.0f).",
               *Without->Name, *Without->Label, Without->Score, Best > 0.0f ? Without->Score * 100.0f / Best : 0.0f,
               Best);
    }
}
} // namespace BwMergeSweepPrivate

bool FBwReportContext::MergeSweep()
{
    using namespace BwMergeSweepPrivate;
    // Taken as a changeable reference to the context's own copy of the rules, so the switches
    // below never reach the loaded rules.
    UBwGameRules& Rules = *GetRules();
    // Bent for this report alone, and put back before it returns.
    const FBwSignatureFusions FusionsBefore = Rules.SignatureFusions;
    // Both saved values are full copies and must be taken before the three switch readers below,
    // which are handed the live rules.
    const FBwMergeRules MergeBefore = Rules.Merge;
    const FString Cascades = BwReadCascadeStrengths(Rules.SignatureFusions);
    ReadCritStep(Rules.Merge);
    const FString Mega = BwReadTryMergeSwitches(Rules.Merge);
    // Built after the switches are read, so that the sweep starts from the changed rules. The seed
    // matters only for those of waves 11-20 that the rules don't author.
    FBwMergeSweep Sweep(Rules, MakeMix(true, SweepSeed));
    // An empty mix would score every tower at zero. The failure is kept in a flag rather than
    // returned at once, so that the restore at the end runs either way.
    const bool bMeasured = !Sweep.Mix.empty();
    if (!bMeasured)
    {
        UE_LOG(LogBwCore, Error,
               "MergeSweep: endless waves 11-20 send no enemies, so there's nothing to score against.");
    }
    else
    {
        ScoreEveryMerge(Sweep, SweepKinds(Rules));
        // The stable sort keeps equal scores in the order they were measured, so a tower alone
        // stays ahead of a merge it leads that only ties with it.
        std::stable_sort(Sweep.Entries.begin(), Sweep.Entries.end(),
                         [](const FBwSweepEntry& A, const FBwSweepEntry& B) { return A.Score > B.Score; });
        UE_LOG(LogBwCore, Log,
               "MergeSweep: %d towers and merges scored (damage per second per 1000 gold, endless waves 11-20 of "
               "seed %d; a mega merge: %s; cascade payloads: %s).",
               static_cast<int32>(Sweep.Entries.size()), SweepSeed, *Mega, *Cascades);
        LogRanking(Sweep.Entries);
    }
    Rules.Merge = MergeBefore;
    Rules.SignatureFusions = FusionsBefore;
    return bMeasured;
}
