// The merge self test's level costs, mega merges and mega generations.

#include "BwLog.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestMegasPrivate
{
// The expected values here are fixed literals, not computed from the loaded rules, so retuning a
// Marksman's crit at tier III or a Frost's nova at level 6 fails CheckLevelCosts until these are
// updated too.
constexpr float MarksmanTierThreeCrit = 3.5f;
constexpr float FrostLevelSixNova = 7.8062744f;

// Counts the traits that a spec holds at one tier. CheckDifferentPrimaries uses it to prove how a
// merged spec ranks its traits.
int32 CountTier(const FBwTowerSpec& Spec, const EBwTraitTier Tier)
{
    return static_cast<int32>(std::count_if(Spec.Traits.begin(), Spec.Traits.end(),
                                            [Tier](const FBwTowerTrait& Entry) { return Entry.Tier == Tier; }));
}

// Number of hits needed to fill a burn cap, rounded up because a partly used last hit still has to
// land: a cap of 10 at 3 stacks a hit takes 4 hits.
int32 HitsToCap(const int32 Cap, const FBwTowerStats& Stats)
{
    // The cast to double keeps the fraction that integer division would drop before the ceil. The
    // floor of 1 avoids dividing by zero for a tower that adds no burn stacks, which then counts
    // as one stack a hit.
    return static_cast<int32>(std::ceil(static_cast<double>(Cap) / std::max(Stats.BurnStacksPerHit, 1)));
}
} // namespace BwMergeSelfTestMegasPrivate

// Each block spawns its own towers, and a null spawn is reported as a failed check instead of
// being skipped, so a kind missing from the rules can't pass unnoticed. The later blocks still run
// after such a failure.
void FBwMergeSelfTest::CheckLevelCosts()
{
    using namespace BwMergeSelfTest;
    using namespace BwMergeSelfTestMegasPrivate;
    const UBwGameRules& Rules = *LoadedRules;
    if (ABwTowerBase* const Marksman = SpawnTower("Marksman", 3))
    {
        const float Crit = Marksman->GetStats().CritMultiplier;
        Check(NearlyEqual(Crit, MarksmanTierThreeCrit),
              FString::Printf("Marksman III crits x%.2f (mastery), expected x3.5", Crit));
        const int64 Next = Marksman->GetNextLevelCost(-1);
        const int64 Total = Marksman->Spec.GetTotalCost();
        // The expected price is rebuilt from the spec's total cost and the rules' fraction, then
        // rounded with RoundGold. Changing the fraction therefore moves both sides together, while
        // a change in how the game rounds gold would show up here.
        Check(Next == RoundGold(static_cast<float>(Total) * Rules.Levels.FirstLevelCostFraction),
              FString::Printf("Marksman level 4 costs %lld (half its value %lld)", static_cast<long long>(Next),
                              static_cast<long long>(Total)));
    }
    else
    {
        Check(false, "a Marksman III's crit and level cost can't be checked: the rules have no Marksman");
    }
    if (ABwTowerBase* const Beacon = SpawnTower("Beacon", 5))
    {
        Check(Beacon->GetStats().bAuraGlobal, "Beacon at level 5 is still global");
    }
    else
    {
        Check(false, "a Beacon at level 5 can't be checked: the rules have no Beacon");
    }
    if (ABwTowerBase* const Frost = SpawnTower("Frost", 6))
    {
        const float Nova = Frost->GetStats().NovaSeconds;
        Check(NearlyEqual(Nova, FrostLevelSixNova),
              FString::Printf("Frost at level 6 novas every %.2f s, expected %.2f", Nova, FrostLevelSixNova));
    }
    else
    {
        Check(false, "a Frost at level 6 can't be checked: the rules have no Frost");
    }
    ABwTowerBase* const Three = SpawnTower("Marksman", 3);
    ABwTowerBase* const Seven = SpawnTower("Marksman", 7);
    if (Three && Seven)
    {
        const FBwTowerStats Low = Three->GetStats();
        const FBwTowerStats High = Seven->GetStats();
        // Both comparisons are strict, so a level that leaves either damage or the crit multiplier
        // unchanged fails, even if the other one grows.
        Check(High.Damage > Low.Damage && High.CritMultiplier > Low.CritMultiplier,
              FString::Printf("Marksman level 7 (%.1f damage, crit x%.2f) beats tier III (%.1f, x%.2f)", High.Damage,
                              High.CritMultiplier, Low.Damage, Low.CritMultiplier));
    }
    else
    {
        Check(false, "a Marksman level 7 against tier III can't be checked: the rules have no Marksman");
    }
}

// Builds two merged towers, each from a pair of tier III Marksmen, then merges their specs once
// more and checks the result against the parents' live stats and the merge rules.
void FBwMergeSelfTest::CheckMegaMerges()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules& Rules = *LoadedRules;
    const FBwMergeRules& Merge = Rules.Merge;
    ABwTowerBase* const FirstFeeder = SpawnTower("Marksman", 3);
    ABwTowerBase* const FirstLeader = SpawnTower("Marksman", 3);
    ABwTowerBase* const A = MergeInto(FirstLeader, FirstFeeder);
    ABwTowerBase* const SecondLeader = SpawnTower("Marksman", 3);
    ABwTowerBase* const B = MergeInto(SecondLeader, SpawnTower("Marksman", 3));
    if (!A || !B)
    {
        Check(false, "a mega of two merged Marksmen can't be built: the rules have no Marksman");
        return;
    }
    // Only the specs are merged and no tower is spawned for the result, so the checks below read
    // M's own stats and cost, while the parents' numbers come from their towers.
    const FBwTowerSpec M = MergeSpecs(*A, *B, false);
    const FBwTowerStats StatsA = A->GetStats();
    const FBwTowerStats StatsB = B->GetStats();
    const float Step = CritStep(Merge);

    Check(M.Generation == 2, FString::Printf("mega merged+merged is generation %d, expected 2", M.Generation));
    const TOptional<EBwTrait> Primary = M.GetPrimaryTrait();
    // The optional is tested before it is dereferenced; keep that order, since a spec may have no
    // primary trait.
    Check(A->Spec.HasSamePrimaryTrait(B->Spec) && Primary && *Primary == EBwTrait::Crit,
          "two Crit-primary merged towers make a mega Crit tower");
    // A and B are built the same way, so A's crit stands for both parents. With a parent at x5 and
    // a step of 0.5 the mega must show x5.5.
    const float ExpectedCrit = StatsA.CritMultiplier + Step;
    Check(NearlyEqual(M.Stats.CritMultiplier, ExpectedCrit),
          FString::Printf("mega crit x%.2f, expected x%.2f (the parents' x%.2f plus %.1f: it adds, not multiplies)",
                          M.Stats.CritMultiplier, ExpectedCrit, StatsA.CritMultiplier, Step));
    // The share speeds up the rate, so the interval is divided by it: with a share of 0.25, a
    // parent firing every 1.0 s gives a mega firing every 0.8 s.
    Check(NearlyEqual(M.Stats.FireInterval, StatsA.FireInterval / (1.0f + Merge.MegaBaseShare)),
          FString::Printf("mega fires every %.3f s, %.0f%% faster than %.3f s (the stronger's rate plus a share of "
                          "the other's)",
                          M.Stats.FireInterval, Merge.MegaBaseShare * 100.0f, StatsA.FireInterval));
    Check(M.Stats.Damage >= StatsA.Damage && M.Stats.Range >= StatsA.Range,
          FString::Printf("mega damage %.1f and range %.0f never below a parent's (%.1f, %.0f)", M.Stats.Damage,
                          M.Stats.Range, StatsA.Damage, StatsA.Range));

    // A trait can have its own hit share; one without an entry falls back to the base share. The
    // lookup uses find, so the rules aren't changed by asking.
    const auto Share = Merge.MegaHitShares.find(EBwTrait::Crit);
    const float HitShare = Share != Merge.MegaHitShares.end() ? Share->second : Merge.MegaBaseShare;
    // The stronger hit counts in full and the weaker one by its share: parents of 40 and 30 with a
    // share of 1.0 give 70.
    const float ExpectedHit =
        HitShare * std::min(StatsA.Damage, StatsB.Damage) + std::max(StatsA.Damage, StatsB.Damage);
    // Points into the loaded rules' own list, so it is good only while that list stays unchanged.
    // It stays null when no Crit entry with value index 0 exists, which fails the check below and
    // prints -1 as the step.
    const FBwMultiplierValue* CritValue = nullptr;
    for (const FBwMultiplierValue& Value : Merge.MultiplierValues)
    {
        if (Value.Trait == EBwTrait::Crit && Value.ValueIndex == 0)
        {
            CritValue = &Value;
            break;
        }
    }
    // Besides the merged damage this also pins the rule data: the Crit hit share must be at least
    // 1 and the crit step below 1. Tuning either past its bound fails here even when the merge
    // itself follows the rules.
    Check(NearlyEqual(M.Stats.Damage, ExpectedHit) && HitShare >= 1.0f && CritValue && CritValue->MegaAdd < 1.0f,
          FString::Printf("mega Marksman hits for %.1f, expected %.1f (the stronger's %.1f plus %.0f%% of the "
                          "other's); its crit's step a merge is +%.2f (its hit grows, not its multiplier)",
                          M.Stats.Damage, ExpectedHit, StatsA.Damage, HitShare * 100.0f,
                          CritValue ? CritValue->MegaAdd : -1.0f));

    const FString NameA = A->Spec.DisplayName.ToString();
    const FString NameM = M.DisplayName.ToString();
    Check(NameA.Equals("Mega Marksman", ESearchCase::IgnoreCase) &&
              NameM.Equals("Giga Marksman", ESearchCase::IgnoreCase),
          FString::Printf("a mega is \"%s\", a mega of megas \"%s\"", *NameA, *NameM));
    // The merged spec's cost must equal what was spent on both parents, so no gold value is lost
    // or gained by merging. The level cost below is derived from this same figure.
    Check(M.Cost == A->TotalSpent + B->TotalSpent,
          FString::Printf("worth %lld = %lld + %lld", static_cast<long long>(M.Cost),
                          static_cast<long long>(A->TotalSpent), static_cast<long long>(B->TotalSpent)));
    const int64 LevelTwo = M.GetLevelCost(1, &Rules);
    Check(LevelTwo == RoundGold(static_cast<float>(M.Cost) * Rules.Levels.FirstLevelCostFraction),
          FString::Printf("levels on: level 2 costs %lld", static_cast<long long>(LevelTwo)));
}

// Compares a plain tier III Blaze with one merged from two of them, both by stacks a hit and by
// how many hits fill the same cap.
void FBwMergeSelfTest::CheckMegaBurn()
{
    using namespace BwMergeSelfTestMegasPrivate;
    ABwTowerBase* const X = SpawnTower("Blaze", 3);
    ABwTowerBase* const Leader = SpawnTower("Blaze", 3);
    ABwTowerBase* const Y = MergeInto(Leader, SpawnTower("Blaze", 3));
    if (!X || !Y)
    {
        Check(false, "a Mega Blaze can't be built: the rules have no Blaze");
        return;
    }
    const FBwTowerStats StatsX = X->GetStats();
    const FBwTowerStats StatsY = Y->GetStats();
    // The plain Blaze's cap is used for both towers, so the two hit counts measure the same goal
    // even if the merged tower's own cap differs.
    const int32 Cap = StatsX.BurnMaxStacks;
    const int32 HitsX = HitsToCap(Cap, StatsX);
    const int32 HitsY = HitsToCap(Cap, StatsY);
    // The mega must need about half the hits; the extra 1 allows for rounding up. With a cap of 5,
    // one stack a hit takes 5 hits and two take 3, and 2 * 3 <= 5 + 1 still passes.
    Check(StatsY.BurnStacksPerHit == StatsX.BurnStacksPerHit + LoadedRules->Merge.BurnStacksPerMega &&
              2 * HitsY <= HitsX + 1,
          FString::Printf("a Mega Blaze adds %d burn stacks a hit (a Blaze %d): %d hits to a Blaze's cap of %d, "
                          "against %d",
                          StatsY.BurnStacksPerHit, StatsX.BurnStacksPerHit, HitsY, Cap, HitsX));
}

// Merges a Marksman with a copy of itself five times in a row, once starting at level 1 and once
// at level 3, to show that the crit multiplier grows by a constant step and doesn't compound.
void FBwMergeSelfTest::CheckMegaGenerations()
{
    using namespace BwMergeSelfTest;
    const FBwMergeRules& Merge = LoadedRules->Merge;
    const float Step = CritStep(Merge);
    for (const int32 Tier : {1, 3})
    {
        ABwTowerBase* Current = SpawnTower("Marksman", Tier);
        if (!Current)
        {
            Check(false,
                  FString::Printf("level %d: five mega generations can't be built: the rules have no Marksman", Tier));
            continue;
        }
        const float Base = Current->GetStats().CritMultiplier;
        float FirstCrit = 0.0f;
        TArray<FString> Notes;
        for (int32 Generation = 1; Current && Generation <= 5; ++Generation)
        {
            // The copy takes the current spec, spending and tier, so both parents of each
            // generation match and the crit gained comes from the merge alone.
            ABwTowerBase* const Copy = SpawnSpec(Current->Spec, Current->TotalSpent, Current->Tier, 0);
            if (!Copy)
            {
                // Clearing the pointer marks the chain as broken, so the final check reads a crit
                // of 0 and fails instead of judging a tower from an earlier generation.
                Current = nullptr;
                break;
            }
            // The arguments read the old tower before the assignment replaces it. The result
            // starts at tier 1 and carries the spending of both parents.
            Current = SpawnSpec(MergeSpecs(*Current, *Copy, false), Copy->TotalSpent + Current->TotalSpent, 1, 0);
            if (!Current)
            {
                break;
            }
            const float Crit = Current->GetStats().CritMultiplier;
            FirstCrit = Generation == 1 ? Crit : FirstCrit;
            // Used only for the log line, as a comparison. With a multiplier of 2 and a base of
            // x2, generation 3 would have reached 2^3 * 1 + 1 = x9.
            const double OldRule = std::pow(Merge.MegaPrimaryMultiplier, Generation) * (Base - 1.0) + 1.0;
            Notes.push_back(FString::Printf("gen %d: x%.2f now, x%.2f under the old rule", Generation, Crit, OldRule));
        }
        UE_LOG(LogBwCore, Log, "MergeSelfTest: a level-%d Marksman mega-merged five times over crits %s.", Tier,
               *FString::Join(Notes, "; "));
        // A chain that stopped early gives 0 here, so the check fails and its message shows x0.00.
        const float Fifth = Current && Notes.size() == 5 ? Current->GetStats().CritMultiplier : 0.0f;
        const float Expected = Base + 5.0f * Step;
        Check(NearlyEqual(Fifth, Expected),
              FString::Printf("level %d: five mega generations keep the crit multiplier linear: x%.2f, expected x%.2f "
                              "(x%.2f plus 5 steps of %.2f)",
                              Tier, Fifth, Expected, Base, Step));
        // Checks the first step on its own, since the five-step total can't show which generation
        // went wrong. FirstCrit is still 0 if no merge succeeded.
        if (Tier == 1)
        {
            Check(NearlyEqual(FirstCrit, Base + Step),
                  FString::Printf("a first mega Marksman from built ones crits x%.2f, its parents' x%.2f plus the step "
                                  "(x%.2f)",
                                  FirstCrit, Base, Base + Step));
        }
    }
}

// Feeds four fresh level 1 towers one after another into the same running tower and checks that
// each adds the same fixed amount, for a Bank's income and a Blaze's burn damage.
void FBwMergeSelfTest::CheckFreshIntoMega()
{
    const FBwMergeRules& Merge = LoadedRules->Merge;
    struct FBwFreshRound
    {
        const char* Kind;
        float Tolerance;
        bool bIncome;
    };
    // The tolerances differ by kind: a Bank's income may be off by one whole unit plus a little
    // float slack, a Blaze's burn by only 0.01.
    for (const FBwFreshRound& Round : {FBwFreshRound{"Bank", 1.01f, true}, FBwFreshRound{"Blaze", 0.01f, false}})
    {
        const auto Value = [&Round](ABwTowerBase& Tower)
        {
            const FBwTowerStats& Stats = Tower.GetStats();
            return Round.bIncome ? static_cast<float>(Stats.IncomePerWave) : Stats.BurnDamagePerSecond;
        };
        ABwTowerBase* Running = SpawnTower(Round.Kind, 1);
        if (!Running)
        {
            Check(false, FString::Printf("fresh %ss merged into a mega can't be built: the rules have no %s",
                                         Round.Kind, Round.Kind));
            continue;
        }
        const float Base = Value(*Running);
        TArray<float> Values;
        for (int32 Merged = 0; Running && Merged < 4; ++Merged)
        {
            // The running tower leads each merge and is replaced by the result. A null result ends
            // the loop with fewer than four values, which fails the size test below.
            Running = MergeInto(Running, SpawnTower(Round.Kind, 1));
            if (Running)
            {
                Values.push_back(Value(*Running));
            }
        }
        // The step comes from the base value, not the running one: a base of 10 with a multiplier
        // of 1.5 must give 15, 20, 25 and 30, where compounding would give 22.5 at the second
        // merge.
        const float Step = (Merge.MegaPrimaryMultiplier - 1.0f) * Base;
        // The size is tested first so that Values[0] is never read from an empty list.
        bool bPassed =
            Values.size() == 4 && std::abs(Values[0] - Base * Merge.MegaPrimaryMultiplier) <= Round.Tolerance;
        TArray<FString> Texts;
        for (size_t Index = 0; Index < Values.size(); ++Index)
        {
            Texts.push_back(FString::Printf("%.1f", Values[Index]));
            // Each value is compared with the one before it, so the tolerance applies to each step
            // and not to the running total. The first value has no predecessor and was checked
            // against the base above.
            if (Index > 0 && std::abs(Values[Index] - Values[Index - 1] - Step) > Round.Tolerance)
            {
                bPassed = false;
            }
        }
        Check(bPassed, FString::Printf("fresh %ss merged into a mega add %.1f each (%.1f, then %s)", Round.Kind, Step,
                                       Base, *FString::Join(Texts, ", ")));
    }
}

// Merges a Blaze led tower with a Mortar led one, so the parents' primary traits differ, and
// checks that the result still counts as a generation, ranks its traits anew and loses none.
void FBwMergeSelfTest::CheckDifferentPrimaries()
{
    using namespace BwMergeSelfTestMegasPrivate;
    ABwTowerBase* const P = SpawnTower("Marksman", 3);
    ABwTowerBase* const L = MergeInto(SpawnTower("Blaze", 3), P);
    ABwTowerBase* const R = MergeInto(SpawnTower("Mortar", 3), SpawnTower("Frost", 3));
    if (!L || !R)
    {
        Check(false, "a merge of different primaries can't be built: the rules lack a Marksman, Blaze, Mortar or "
                     "Frost");
        return;
    }
    const FBwTowerSpec S = MergeSpecs(*L, *R, false);
    Check(S.Generation == 2 && !L->Spec.HasSamePrimaryTrait(R->Spec), "different primaries: generation 2, not mega");
    const int32 Traits = static_cast<int32>(S.Traits.size());
    // The last condition rules out traits in any other tier: with five traits, one primary and one
    // secondary, exactly three must be tertiary.
    Check(
        CountTier(S, EBwTraitTier::Primary) == 1 && CountTier(S, EBwTraitTier::Secondary) == 1 &&
            Traits == CountTier(S, EBwTraitTier::Tertiary) + 2,
        FString::Printf("%s re-ranks into 1 primary, 1 secondary, %d tertiary", *S.DisplayName.ToString(), Traits - 2));
    const bool bKeepsAll = S.HasTrait(EBwTrait::Burn) && S.HasTrait(EBwTrait::Crit) && S.HasTrait(EBwTrait::Splash) &&
                           S.HasTrait(EBwTrait::FrostNova) && S.HasTrait(EBwTrait::Slow);
    Check(bKeepsAll, "keeps every parent trait (burn, crit, splash, frost nova, slow)");
    Check(L->TotalSpent + R->TotalSpent == S.Cost,
          FString::Printf("worth %lld, both parents' total", static_cast<long long>(S.Cost)));
}
