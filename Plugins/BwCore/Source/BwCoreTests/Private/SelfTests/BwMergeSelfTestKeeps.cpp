// The merge self test's beams, merged masteries, the crit knee and what a merge keeps.

#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwMergedName.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestKeepsPrivate
{
// The fallback text lets a Check message read sensibly when its list of failures is empty, as in
// "none" or "none did".
FString JoinOr(const TArray<FString>& List, const FString& Separator, const FString& WhenEmpty)
{
    return List.empty() ? WhenEmpty : FString::Join(List, Separator);
}

// Gives the messages a readable primary even for a spec that has none, since GetPrimaryTrait is
// optional.
FString PrimaryName(const FBwTowerSpec& Spec)
{
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    return Primary ? BwTraitEnumName(*Primary) : FString("none");
}

// A spec with no primary trait matches nothing, so a merge that lost its primary fails the checks
// built on this.
bool IsPrimary(const FBwTowerSpec& Spec, const EBwTrait Trait)
{
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    return Primary && *Primary == Trait;
}

// The merged masteries a tower still owes, by kind: "Marksman, Tempest".
FString OwedMasteries(const ABwTowerBase* Tower)
{
    // A merge that didn't happen reads as an empty list, which matches none of the expected
    // strings and so fails the check instead of crashing it.
    if (!Tower)
    {
        return FString();
    }
    TArray<FString> Names;
    for (const FBwMergedMastery& Merged : Tower->Spec.MergedMasteries)
    {
        FString Name = Merged.Mastery.SkillNode.ToString();
        if (Name.StartsWith("Mastery.", ESearchCase::IgnoreCase))
        {
            // Eight is the length of "Mastery.", so "Mastery.Marksman" becomes "Marksman". A node
            // without that prefix keeps its full name.
            Name = Name.RightChop(8);
        }
        Names.push_back(Name);
    }
    return FString::Join(Names, ", ");
}

// A value keeps when it is at least the better parent's, less a thousandth (of at least 0.001).
bool Keeps(const double Merged, const double A, const double B)
{
    // Bigger counts as better here, so callers negate a value where smaller is better. With
    // parents at 50 and 40 the slack is 0.05 and 49.95 still passes; with a better parent at 0.2
    // the floor of 0.001 takes over and 0.199 passes.
    const double Better = std::max(A, B);
    return Merged >= Better - std::max(std::abs(Better) * 0.001, 0.001);
}

double HitsASecond(const FBwTowerStats& Stats)
{
    return Stats.Damage / std::max(static_cast<double>(Stats.FireInterval), 0.0001);
}
} // namespace BwMergeSelfTestKeepsPrivate

// Merges two specs without spawning a tower, with both parents taken through LevelAtTop. The merge
// rules are read from LoadedRules on each call, so a check that switches a rule has to do it
// before calling this.
FBwTowerSpec FBwMergeSelfTest::SpecMerge(const FBwTowerSpec& Leader, const FBwTowerSpec& Feeder) const
{
    return BwMergeTowerSpecs(LevelAtTop(Leader), LevelAtTop(Feeder), LoadedRules->Merge, nullptr, nullptr);
}

// Lays three Beacons in a row, counts the beams between them, swaps the middle one for its merge
// with a Marksman and counts again. The second half asks for preview beams at a bare spot, at the
// link range and just past it.
void FBwMergeSelfTest::CheckBeams()
{
    const FBwMergeRules& Merge = LoadedRules->Merge;
    // Counts a beam only when both its ends are in the list, so Beacons left standing by the other
    // spacing or by another check don't change the result. The towers passed in must not be null.
    const auto CountAmong = [this, &Merge](const std::initializer_list<const ABwTowerBase*> Ends)
    {
        const auto IsEnd = [&Ends](const int32 Id)
        { return std::any_of(Ends.begin(), Ends.end(), [Id](const ABwTowerBase* End) { return End->SimId == Id; }); };
        int32 Count = 0;
        for (const FBwBeaconBeam& Beam : BwGetBeaconBeams(GameMode, Merge))
        {
            Count += IsEnd(Beam.TowerA) && IsEnd(Beam.TowerB) ? 1 : 0;
        }
        return Count;
    };
    for (const double Spacing : {1000.0, 700.0})
    {
        ABwTowerBase* const First = SpawnTower("Beacon", 1);
        ABwTowerBase* const Middle = SpawnTower("Beacon", 1);
        ABwTowerBase* const Last = SpawnTower("Beacon", 1);
        if (!First || !Middle || !Last)
        {
            Check(false, FString::Printf("Beacons %.0f apart can't be checked: the rules have no Beacon", Spacing));
            continue;
        }
        // Each spacing gets its own row, at 160000 for 1000 and 157000 for 700, which puts 3000
        // units between the two trios.
        const double Row = 150000.0 + 10.0 * Spacing;
        First->SetActorLocation(FVector(100000.0, Row, 0.0));
        Middle->SetActorLocation(FVector(100000.0 + Spacing, Row, 0.0));
        Last->SetActorLocation(FVector(100000.0 + 2.0 * Spacing, Row, 0.0));
        // Taken before the merge, so the same three spots can be compared with a plain and with a
        // merged Beacon in the middle.
        const int32 Before = CountAmong({First, Middle, Last});
        ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
        ABwTowerBase* const Merged = MergeInto(Middle, Marksman);
        if (!Merged)
        {
            Check(false,
                  FString::Printf("Beacons %.0f apart: the middle one can't be merged with a Marksman", Spacing));
            continue;
        }
        // The merged tower has to take over the middle spot while Middle still exists to give its
        // location; only then are the two parents removed.
        Merged->SetActorLocation(Middle->GetActorLocation());
        DestroyTower(Middle);
        DestroyTower(Marksman);
        const int32 After = CountAmong({First, Merged, Last});
        // Neighbours are expected to link at either spacing, which makes two beams; the outer pair
        // adds a third when it is within range. With a link range of 1500, for example, spacing
        // 1000 puts the outer pair 2000 apart for 2 beams, and spacing 700 puts it 1400 apart for
        // 3.
        const int32 Expected = 2.0 * Spacing > Merge.BeamLinkRange ? 2 : 3;
        Check(Before == Expected && After == Expected,
              FString::Printf("Beacons %.0f apart: %d beams, %d once the middle one is merged into a %s (expected %d, "
                              "then %d)",
                              Spacing, Before, After, *Merged->Spec.DisplayName.ToString(), Expected, Expected));
    }

    ABwTowerBase* const G = SpawnTower("Beacon", 1);
    ABwTowerBase* const H = MergeInto(SpawnTower("Beacon", 1), SpawnTower("Marksman", 1));
    // The Marksman is the base here, to show that a Beacon fed into a shooter still makes it a
    // support tower. K isn't in the guard below: if it is null, bKBeams is false and the check
    // fails.
    ABwTowerBase* const K = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Beacon", 1));
    if (!G || !H)
    {
        Check(false, "preview beams can't be checked: the rules have no Beacon or no Marksman");
        return;
    }
    G->SetActorLocation(FVector(100000.0, 190000.0, 0.0));
    H->SetActorLocation(FVector(100000.0, 193000.0, 0.0));
    // The previewed spot has no tower of its own, so a beam counts when either end is the tower
    // asked about. Beams from the spot to other towers are left out.
    const auto PreviewsTo = [this, &Merge](const FVector& Spot, const ABwTowerBase* End)
    {
        const TArray<FBwBeaconBeam> Beams = BwGetAuraBonusesAt(GameMode, Merge, Spot, nullptr);
        return static_cast<int32>(std::count_if(Beams.begin(), Beams.end(),
                                                [End](const FBwBeaconBeam& Beam)
                                                { return Beam.TowerB == End->SimId || Beam.TowerA == End->SimId; }));
    };
    // The link range is inclusive: a spot at exactly that distance from G gets its beam, and one
    // unit further gets none.
    const int32 AtRange = PreviewsTo(FVector(100000.0 + Merge.BeamLinkRange, 190000.0, 0.0), G);
    const int32 Past = PreviewsTo(FVector(100000.0 + Merge.BeamLinkRange + 1.0, 190000.0, 0.0), G);
    // A spot 100 units from the merged Beacon should preview the same single beam as a plain one
    // does.
    const int32 ToMerged = PreviewsTo(H->GetActorLocation() + FVector(100.0, 0.0, 0.0), H);
    const bool bKBeams = K && K->Spec.IsSupport();
    Check(
        AtRange == 1 && Past == 0 && ToMerged == AtRange && G->Spec.IsSupport() && H->Spec.IsSupport() && bKBeams,
        FString::Printf("preview beams: %d at the %.0f link range, %d one past it, %d to a merged Beacon (expected 1, "
                        "0, 1); a Marksman merged with a Beacon forms %s",
                        AtRange, Merge.BeamLinkRange, Past, ToMerged, bKBeams ? "beams" : "NONE (expected beams)"));
}

// A merged tower owes a mastery for each kind whose parent hadn't reached it yet. The check reads
// that list for three merges, then measures what the owed Marksman mastery does to the crit
// multiplier.
void FBwMergeSelfTest::CheckMergedMasteries()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const A = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Tempest", 1));
    // The Marksman at level 3 has its mastery already, so just the Tempest's is left to owe.
    ABwTowerBase* const B = MergeInto(SpawnTower("Marksman", 3), SpawnTower("Tempest", 1));
    // Two parents of one kind owe its mastery once, not twice.
    ABwTowerBase* const C = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Marksman", 1));
    const FString OwedA = OwedMasteries(A);
    const FString OwedB = OwedMasteries(B);
    const FString OwedC = OwedMasteries(C);
    // The whole joined string is compared, so the order matters too: the base's mastery comes
    // before the fed tower's.
    Check(OwedA.Equals("Marksman, Tempest", ESearchCase::IgnoreCase) &&
              OwedB.Equals("Tempest", ESearchCase::IgnoreCase) && OwedC.Equals("Marksman", ESearchCase::IgnoreCase),
          FString::Printf("merged masteries owed: [%s] from fresh parents, [%s] with a Marksman III, [%s] from two "
                          "Marksmen (expected [Marksman, Tempest], [Tempest], [Marksman])",
                          *OwedA, *OwedB, *OwedC));
    if (!A)
    {
        Check(false, "a merged Marksman mastery can't be checked: the rules have no Marksman or no Tempest");
        return;
    }
    // A copy with the owed masteries removed serves as the baseline. The rest of the spec is the
    // same, so any difference in crit comes from the merged masteries alone.
    FBwTowerSpec Bare = A->Spec;
    Bare.MergedMasteries.clear();
    const auto Gain = [&](const int32 Tier)
    {
        return BwGetTowerStats(A->Spec, Tier, 1, Rules).CritMultiplier -
               BwGetTowerStats(Bare, Tier, 1, Rules).CritMultiplier;
    };
    const float AtTwo = Gain(2);
    const float AtThree = Gain(3);
    // The mastery must do nothing at level 2 and add a full point of crit multiplier at level 3.
    // The hundredth either way allows for float rounding.
    Check(std::abs(AtTwo) <= 0.01f && AtThree >= 0.99f,
          FString::Printf("its merged Marksman mastery adds x%.2f crit at level 2 (expected none) and x%.2f at level 3 "
                          "(expected 1 or more)",
                          AtTwo, AtThree));
}

// Compares a Marksman's crit at the knee and ten levels later, with the loaded CritBoostShare and
// with a share of 1, which means no cut. Up to the knee the two must agree; after it the crit must
// still grow, but more slowly than without the cut.
void FBwMergeSelfTest::CheckCritKnee()
{
    using namespace BwMergeSelfTest;
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
    if (!Marksman)
    {
        Check(false, "a Marksman's crit knee can't be checked: the rules have no Marksman");
        return;
    }
    // A reference into the loaded rules, not a copy: a change made here shows in the next
    // BwGetTowerStats call, and would stay for later checks if it weren't put back.
    FBwLevelRules& Levels = LoadedRules->Levels;
    const FBwTowerSpec Spec = Marksman->Spec;
    // The knee counts boosts after the upgrades run out, rounded to a whole level. With 2 upgrades
    // and a CritBoostKnee of 7 this gives 9, and as level 1 has no upgrade yet, the knee is at
    // level 10 and the later reading at level 20.
    const int32 Knee =
        static_cast<int32>(Spec.Upgrades.size()) + static_cast<int32>(std::floor(Levels.CritBoostKnee + 0.5f));
    const auto CritAt = [&](const int32 Tier)
    { return BwGetTowerStats(Spec, Tier, 1, LoadedRules.Get()).CritMultiplier; };
    const float AtKnee = CritAt(Knee + 1);
    const float Later = CritAt(Knee + 11);
    const float Share = Levels.CritBoostShare;
    // Both readings with the real share must be taken before this line, and the share restored
    // before the Check, which also requires the loaded value to be below 1.
    Levels.CritBoostShare = 1.0f;
    const float AtKneeUncut = CritAt(Knee + 1);
    const float LaterUncut = CritAt(Knee + 11);
    Levels.CritBoostShare = Share;
    Check(NearlyEqual(AtKnee, AtKneeUncut) && AtKnee < Later && Later < LaterUncut && Levels.CritBoostShare < 1.0f,
          FString::Printf("a Marksman's crit: x%.2f at the knee (level %d) either way; ten levels on x%.2f (x%.2f with "
                          "no cut, and more than at the knee)",
                          AtKnee, Knee + 1, Later, LaterUncut));
}

// Whichever of the two is the base, the merged tower must have the Summon trait and no delivery of
// its own. A merge that gives no tower fails as well.
void FBwMergeSelfTest::CheckSummonerBlaze()
{
    ABwTowerBase* const S = MergeInto(SpawnTower("Summoner", 1), SpawnTower("Blaze", 1));
    ABwTowerBase* const U = MergeInto(SpawnTower("Blaze", 1), SpawnTower("Summoner", 1));
    const auto JustSummons = [](const ABwTowerBase* Tower)
    { return Tower && Tower->Spec.HasTrait(EBwTrait::Summon) && Tower->Spec.Delivery == EBwDelivery::None; };
    Check(JustSummons(S) && JustSummons(U),
          FString::Printf("a Summoner merged with a Blaze %s; a Blaze merged with a Summoner %s",
                          JustSummons(S) ? "just summons, carrying the burn" : "STILL SHOOTS",
                          JustSummons(U) ? "just summons too" : "STILL SHOOTS"));
}

// Merges two towers of the same kind at several level pairs and compares the result with both
// parents stat by stat. Shortfalls collect in Lost, so one run names each stat that dropped
// instead of stopping at the first.
void FBwMergeSelfTest::CheckSameKindMerges()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    const char* const Kinds[] = {"Marksman", "Mortar", "Frost",    "Beacon",  "Tempest",
                                 "Blaze",    "Poison", "Summoner", "Railgun", "Gourmand"};
    // Leader level first, then feeder. The uneven pair is run both ways round, because the
    // stronger parent's stats have to survive even when it is the one fed in.
    const std::pair<int32, int32> Pairs[] = {{3, 10}, {10, 3}, {10, 10}, {1, 10}, {6, 6}};
    TArray<FString> Lost;
    for (const char* const Kind : Kinds)
    {
        // Gourmand is the one kind the rules may leave out. Another missing kind goes on to the
        // pairs, where it is reported as not merging.
        if (!SpawnTower(Kind, 1) && FString(Kind).Equals("Gourmand"))
        {
            continue;
        }
        for (const std::pair<int32, int32>& Pair : Pairs)
        {
            const int32 LeaderTier = Pair.first;
            const int32 FeederTier = Pair.second;
            ABwTowerBase* const Leader = SpawnTower(Kind, LeaderTier);
            ABwTowerBase* const Feeder = SpawnTower(Kind, FeederTier);
            ABwTowerBase* const Merged = MergeInto(Leader, Feeder);
            if (!Merged)
            {
                Lost.push_back(FString::Printf("%s %d+%d didn't merge", Kind, LeaderTier, FeederTier));
                continue;
            }
            // The parents are still there after the merge, so the three towers' stats can be read
            // side by side.
            const FBwTowerStats M = Merged->GetStats();
            const FBwTowerStats A = Leader->GetStats();
            const FBwTowerStats B = Feeder->GetStats();
            const auto Compare =
                [&](const FString& Label, const double ValueM, const double ValueA, const double ValueB)
            {
                if (!Keeps(ValueM, ValueA, ValueB))
                {
                    Lost.push_back(FString::Printf("%s %d+%d %s %.2f (parents %.2f, %.2f)", Kind, LeaderTier,
                                                   FeederTier, *Label, ValueM, ValueA, ValueB));
                }
            };
            const FBwTowerSpec& Spec = Merged->Spec;
            // A tower that doesn't shoot has no hit or rate to compare, and skipping it also
            // avoids dividing by its fire interval.
            if (Spec.Delivery != EBwDelivery::None)
            {
                Compare("damage", M.Damage, A.Damage, B.Damage);
                // Turned into shots a second so that bigger is better, as Keeps expects: an
                // interval of 0.5 s against a parent's 0.8 s compares as 2 against 1.25.
                Compare("attack rate", 1.0 / M.FireInterval, 1.0 / A.FireInterval, 1.0 / B.FireInterval);
            }
            Compare("range", M.Range, A.Range, B.Range);
            for (const FBwTowerTrait& Entry : Spec.Traits)
            {
                const TArray<float> NumbersM = BwTraitKeyNumbers(Entry.Trait, M);
                const TArray<float> NumbersA = BwTraitKeyNumbers(Entry.Trait, A);
                const TArray<float> NumbersB = BwTraitKeyNumbers(Entry.Trait, B);
                // The lists are matched by position and stop at the shortest, so an index is valid
                // in all three.
                for (size_t Index = 0; Index < NumbersM.size() && Index < NumbersA.size() && Index < NumbersB.size();
                     ++Index)
                {
                    Compare(FString::Printf("%s[%d]", *BwTraitEnumName(Entry.Trait), static_cast<int32>(Index)),
                            NumbersM[Index], NumbersA[Index], NumbersB[Index]);
                }
            }
            Compare("burn cap", M.BurnMaxStacks, A.BurnMaxStacks, B.BurnMaxStacks);
            Compare("poison cap", M.PoisonMaxStacks, A.PoisonMaxStacks, B.PoisonMaxStacks);
            Compare("summons at a time", M.SummonMaxCount, A.SummonMaxCount, B.SummonMaxCount);
            Compare("pierce count", M.PierceCount, A.PierceCount, B.PierceCount);
            Compare("eaten at a time", M.EatCount, A.EatCount, B.EatCount);
            Compare("chain jumps", M.ChainJumps, A.ChainJumps, B.ChainJumps);
            if (Spec.HasTrait(EBwTrait::FrostNova))
            {
                // Shorter is better here, hence the minus signs. With parents at 4 s and 5 s, the
                // better is -4 with a slack of 0.004: a merged 3.9 s passes and 4.5 s fails. The
                // crit and summon intervals below work the same way.
                Compare("seconds a nova", -M.NovaSeconds, -A.NovaSeconds, -B.NovaSeconds);
            }
            if (Spec.HasTrait(EBwTrait::Crit))
            {
                Compare("shots a crit", -M.CritInterval, -A.CritInterval, -B.CritInterval);
            }
            if (Spec.HasTrait(EBwTrait::Summon))
            {
                Compare("summon interval", -M.SummonInterval, -A.SummonInterval, -B.SummonInterval);
            }
        }
    }
    ABwTowerBase* const R10 = SpawnTower("Railgun", 10);
    ABwTowerBase* const R3 = SpawnTower("Railgun", 3);
    if (R10 && R3)
    {
        // Repeats the 3+10 Railgun pair with mastery rank 10 on both parents, a rank the pairs
        // above don't set. The training is left at its default.
        R10->SetMasteryAndTraining(10, FBwTraining());
        R3->SetMasteryAndTraining(10, FBwTraining());
        ABwTowerBase* const M = MergeInto(R3, R10);
        if (M)
        {
            // The merged tower is given the same rank as its parents, so that the three damages
            // are measured on equal terms.
            M->SetMasteryAndTraining(10, FBwTraining());
            const float Better = std::max(R10->GetStats().Damage, R3->GetStats().Damage);
            if (M->GetStats().Damage < Better * 0.999f)
            {
                Lost.push_back(FString::Printf("Railgun 3+10 at mastery rank 10 damage %.1f (parents %.1f, %.1f)",
                                               M->GetStats().Damage, R3->GetStats().Damage, R10->GetStats().Damage));
            }
        }
    }
    Check(Lost.empty(), FString::Printf("same-kind merges keep every stat at least the stronger parent's: %s",
                                        *JoinOr(Lost, "; ", "all 9 kinds at levels 3+10, 10+3, 10+10, 1+10, 6+6")));
}

// Merges each kind with each different kind and holds the result against the base alone: its
// damage a second and its range must not fall. The fed tower's own numbers don't matter here,
// unlike in CheckSameKindMerges.
void FBwMergeSelfTest::CheckNeverSofter()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    const char* const Kinds[] = {"Marksman", "Mortar",  "Frost",    "Beacon",    "Tempest",  "Blaze",
                                 "Poison",   "Railgun", "Gourmand", "Detonator", "Boomerang"};
    // The leader is never the lower of the two, so most pairs ask whether a weaker or equal tower
    // can drag down a levelled one.
    const std::pair<int32, int32> Pairs[] = {{10, 1}, {10, 3}, {10, 10}, {6, 6}};
    TArray<FString> Softer;
    int32 Pairings = 0;
    // Stays negative when the Boomerang and Blaze pairing never ran, which later skips its check.
    double BoomerangRatio = -1.0;
    for (const char* const LeaderKind : Kinds)
    {
        for (const char* const FeederKind : Kinds)
        {
            // Two of a kind are left to CheckSameKindMerges, which compares more stats.
            if (FString(LeaderKind).Equals(FeederKind))
            {
                continue;
            }
            for (const auto& [LeaderTier, FeederTier] : Pairs)
            {
                ABwTowerBase* const Leader = SpawnTower(LeaderKind, LeaderTier);
                ABwTowerBase* const Feeder = SpawnTower(FeederKind, FeederTier);
                ABwTowerBase* const Merged = MergeInto(Leader, Feeder);
                // A base without a hit has nothing to soften, and a merge that ends up with no
                // delivery has no hit to compare. Such pairings are skipped before the count, so
                // the number in the message is what was really compared.
                if (!Leader || !Feeder || !Merged || Leader->Spec.Delivery == EBwDelivery::None ||
                    Merged->Spec.Delivery == EBwDelivery::None || Leader->GetStats().Damage <= 0.0f)
                {
                    continue;
                }
                ++Pairings;
                const FBwTowerStats M = Merged->GetStats();
                const FBwTowerStats L = Leader->GetStats();
                // Damage and rate are judged together, so a merge may hit harder and slower as
                // long as the product holds. A base at 20 a second needs at least 19.98.
                if (HitsASecond(M) < 0.999 * HitsASecond(L) || M.Range < 0.999f * L.Range)
                {
                    Softer.push_back(
                        FString::Printf("%s %d + %s %d hits %.1f every %.2f s, range %.0f (alone %.1f every "
                                        "%.2f s, range %.0f)",
                                        LeaderKind, LeaderTier, FeederKind, FeederTier, M.Damage, M.FireInterval,
                                        M.Range, L.Damage, L.FireInterval, L.Range));
                }
                if (FString(LeaderKind).Equals("Boomerang") && LeaderTier == 10 && FeederTier == 1 &&
                    FString(FeederKind).Equals("Blaze"))
                {
                    BoomerangRatio = HitsASecond(M) / std::max(HitsASecond(L), 0.0001);
                }
            }
        }
    }
    Check(Softer.empty(),
          FString::Printf("a merge never hits the tower merged into softer a second or shortens its range (%d pairings "
                          "of 11 kinds checked): %s",
                          Pairings, *JoinOr(Softer, "; ", "none did")));
    // Applies only while the rule that the base keeps its hit is on and the pairing was measured.
    // Unlike the loop above, this check allows no thousandth of slack.
    if (LoadedRules->Merge.bBaseKeepsHit && BoomerangRatio >= 0.0)
    {
        Check(BoomerangRatio >= 1.0,
              FString::Printf("a level 10 Boomerang with a fresh Blaze merged in hits %.0f%% of what it hit alone a "
                              "second (a Blaze's few-point hit used to pull it down)",
                              BoomerangRatio * 100.0));
    }
}

// Covers who leads the attack when a Boomerang is involved, at three levels: fed into a shooter,
// used as the base, and fed into a Beacon. BoomerangLeads on the merged spec is what decides that
// it throws.
void FBwMergeSelfTest::CheckWhoThrows()
{
    const char* const Shooters[] = {"Marksman", "Mortar", "Frost",   "Tempest",
                                    "Blaze",    "Poison", "Railgun", "Detonator"};
    // Beacon is in this list but not in Shooters: as the fed tower it changes nothing about the
    // throw, while as the base it needs the opposite result and is tested on its own below.
    const char* const Fed[] = {"Marksman", "Mortar", "Frost",   "Beacon",   "Tempest",
                               "Blaze",    "Poison", "Railgun", "Detonator"};
    TArray<FString> Wrong;
    int32 Merges = 0;
    for (const int32 Tier : {1, 6, 10})
    {
        for (const char* const Kind : Shooters)
        {
            ABwTowerBase* const Merged = MergeInto(SpawnTower(Kind, Tier), SpawnTower("Boomerang", Tier));
            if (!Merged)
            {
                continue;
            }
            ++Merges;
            const bool bLeads = Merged->Spec.BoomerangLeads();
            // Two ways to fail: the Boomerang took over the attack, or its trait vanished in the
            // merge. Fed into a shooter, it should stay as a rider.
            if (bLeads || !Merged->Spec.HasTrait(EBwTrait::Boomerang))
            {
                Wrong.push_back(FString::Printf("%s %d with a Boomerang merged in %s", Kind, Tier,
                                                bLeads ? "throws" : "lost its bleed"));
            }
        }
        for (const char* const Kind : Fed)
        {
            ABwTowerBase* const Merged = MergeInto(SpawnTower("Boomerang", Tier), SpawnTower(Kind, Tier));
            if (!Merged)
            {
                continue;
            }
            ++Merges;
            if (!Merged->Spec.BoomerangLeads())
            {
                Wrong.push_back(FString::Printf("Boomerang %d with a %s merged in does not throw", Tier, Kind));
            }
        }
        // A Beacon base has no attack to keep, so here the fed Boomerang has to lead.
        if (ABwTowerBase* const Merged = MergeInto(SpawnTower("Beacon", Tier), SpawnTower("Boomerang", Tier)))
        {
            ++Merges;
            if (!Merged->Spec.BoomerangLeads())
            {
                Wrong.push_back(FString::Printf(
                    "Beacon %d with a Boomerang merged in does not throw (a Beacon has no shot to keep)", Tier));
            }
        }
    }
    Check(Wrong.empty(),
          FString::Printf("the tower merged into leads its attack: a Boomerang merged into a shooter only bleeds, and "
                          "throws where it leads or the base has no shot (%d merges checked): %s",
                          Merges, Wrong.empty() ? "all as expected" : *FString::Join(Wrong, "; ")));
}

// First merges level 3 Blazes one by one and checks that the burn cap matches that of a single
// Blaze bought for the same gold. Then it checks plain Blaze and Poison caps at three fixed
// levels.
void FBwMergeSelfTest::CheckStackCaps()
{
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const Reference = SpawnTower("Blaze", 1);
    ABwTowerBase* Running = SpawnTower("Blaze", 3);
    if (!Reference || !Running)
    {
        Check(false, "merged Blazes' burn caps can't be checked: the rules have no Blaze");
    }
    else
    {
        const FBwTowerSpec& Spec = Reference->Spec;
        TArray<FString> Notes;
        TArray<int32> Caps;
        bool bEachAsReference = true;
        // Held is the number of level 3 Blazes in the tower so far, starting at 2 as the first
        // merge joins two. A failed merge ends the loop, which leaves Caps short and fails the
        // comparison with three values.
        for (int32 Held = 2; Running && Held <= 10; ++Held)
        {
            Running = MergeInto(Running, SpawnTower("Blaze", 3));
            // The merges between these counts still have to run, since each result is the base for
            // the next; they just aren't measured.
            if (!Running || (Held != 2 && Held != 5 && Held != 10))
            {
                continue;
            }
            // Finds the level a plain Blaze reaches for the same gold. It starts at the level
            // after the last upgrade with their total cost and buys on while the next level fits.
            // If that start costs 300, the next levels 100, 120 and 140, and 550 was spent, the
            // totals go 400, 520, then 660 is too much, so it stops two levels up. The limit of
            // 500 bounds the loop.
            int32 Level = static_cast<int32>(Spec.Upgrades.size()) + 1;
            int64 Total = Spec.GetTotalCost();
            while (Level < 500 && Total + Spec.GetLevelCost(Level, Rules) <= Running->TotalSpent)
            {
                Total += Spec.GetLevelCost(Level, Rules);
                ++Level;
            }
            const int32 ReferenceCap = BwGetTowerStats(Spec, Level, 1, Rules).BurnMaxStacks;
            const int32 Cap = Running->GetStats().BurnMaxStacks;
            bEachAsReference = bEachAsReference && Cap == ReferenceCap;
            Caps.push_back(Cap);
            Notes.push_back(FString::Printf("%d (%lld gold): %d, a level %d Blaze %d", Held,
                                            static_cast<long long>(Running->TotalSpent), Cap, Level, ReferenceCap));
        }
        // The match with the reference alone would still hold if both caps moved together, so the
        // exact values are pinned as well.
        Check(bEachAsReference && Caps == TArray<int32>{6, 7, 9},
              FString::Printf("merged level 3 Blazes' burn caps go by their gold: %s (expected 6, 7, 9)",
                              *FString::Join(Notes, "; ")));
    }

    // Runs even when the merged part above couldn't, because it needs a plain spec of each kind
    // and no merge.
    ABwTowerBase* const Blaze = SpawnTower("Blaze", 1);
    ABwTowerBase* const Poison = SpawnTower("Poison", 1);
    if (!Blaze || !Poison)
    {
        Check(false, "stack caps by level can't be checked: the rules have no Blaze or no Poison");
        return;
    }
    int32 Burn[3] = {};
    int32 Venom[3] = {};
    const int32 Tiers[3] = {3, 6, 15};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // The level is an argument to BwGetTowerStats, so the level 1 tower's spec gives the cap
        // at level 15 without being upgraded.
        Burn[Index] = BwGetTowerStats(Blaze->Spec, Tiers[Index], 1, Rules).BurnMaxStacks;
        Venom[Index] = BwGetTowerStats(Poison->Spec, Tiers[Index], 1, Rules).PoisonMaxStacks;
    }
    const bool bBurn = Burn[0] == 6 && Burn[1] == 7 && Burn[2] == 10;
    const bool bVenom = Venom[0] == 6 && Venom[1] == 7 && Venom[2] == 10;
    Check(bBurn && bVenom,
          FString::Printf("stack caps at levels 3, 6 and 15: burn %d, %d, %d and poison %d, %d, %d (expected 6, 7, 10 "
                          "both)",
                          Burn[0], Burn[1], Burn[2], Venom[0], Venom[1], Venom[2]));
}

// Pins a Frost's slow exactly for levels 1 to 3, then checks the shape of its growth up to level
// 30 instead of exact numbers.
void FBwMergeSelfTest::CheckFrostSlow()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const Frost = SpawnTower("Frost", 1);
    if (!Frost)
    {
        Check(false, "a Frost's slow can't be checked: the rules have no Frost");
        return;
    }
    const FBwTowerSpec Spec = Frost->Spec;
    // The stat is what is left of the speed, so the strength is its complement: a multiplier of
    // 0.9 is a slow of 10%.
    const auto Strength = [&](const int32 Tier) { return 1.0 - BwGetTowerStats(Spec, Tier, 1, Rules).SlowMultiplier; };
    const auto Seconds = [&](const int32 Tier)
    { return static_cast<double>(BwGetTowerStats(Spec, Tier, 1, Rules).SlowDuration); };
    const double Strengths[] = {0.10, 0.12, 0.14};
    const double Durations[] = {0.10, 0.15, 0.20};
    bool bPassed = true;
    TArray<FString> Notes;
    for (int32 Tier = 1; Tier <= 3; ++Tier)
    {
        bPassed = bPassed && WithinHalfThousandth(Strength(Tier), Strengths[Tier - 1]) &&
                  WithinHalfThousandth(Seconds(Tier), Durations[Tier - 1]);
        Notes.push_back(FString::Printf("level %d %.1f%% for %.2f s", Tier, Strength(Tier) * 100.0, Seconds(Tier)));
    }
    for (int32 Tier = 4; Tier <= 30; ++Tier)
    {
        const double Growth = Strength(Tier) - Strength(Tier - 1);
        // The strength must rise at every level by no more than about two points and stay under
        // 65%. A full two points each time would give 14 + 27 * 2 = 68% at level 30, so the growth
        // has to taper off. The duration has no such bend and gains 0.05 s a level.
        bPassed = bPassed && Growth > 0.0 && Growth <= 0.0201 &&
                  WithinHalfThousandth(Seconds(Tier) - Seconds(Tier - 1), 0.05) && Strength(Tier) < 0.65;
    }
    // The loop sets just an upper limit on a step; this adds a lower one where the tapering
    // starts, so that the first step is close to two points.
    bPassed = bPassed && Strength(4) - Strength(3) >= 0.018;
    Notes.push_back(FString::Printf("level 10 %.1f%% for %.2f s", Strength(10) * 100.0, Seconds(10)));
    Check(bPassed, FString::Printf("a Frost's slow: %s (expected 10, 12, 14%% for 0.1, 0.15, 0.2 s, then about 2%% and "
                                   "0.05 s more a level, short of 65%%)",
                                   *FString::Join(Notes, ", ")));
}

// The slow's duration grows by SlowSecondsPerLevel times the trait's strength raised to
// SlowGrowthTierPower. The check compares ten levels of growth with that product for a Frost as
// the base (P) and as the fed tower (Q), then with the power at 0.
void FBwMergeSelfTest::CheckFrostMergedIn()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const Frost = SpawnTower("Frost", 1);
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
    if (!Frost || !Marksman)
    {
        Check(false, "a Frost merged in can't be checked: the rules have no Frost or no Marksman");
        return;
    }
    FBwLevelRules& Levels = LoadedRules->Levels;
    const FBwTowerSpec P = SpecMerge(Frost->Spec, Marksman->Spec);
    const FBwTowerSpec Q = SpecMerge(Marksman->Spec, Frost->Spec);
    // From level 1 to level 11 is ten steps, and the difference drops the starting duration, which
    // isn't under test.
    const auto Gain = [Rules](const FBwTowerSpec& Spec)
    { return BwGetTowerStats(Spec, 11, 1, Rules).SlowDuration - BwGetTowerStats(Spec, 1, 1, Rules).SlowDuration; };
    const double Step = Levels.SlowSecondsPerLevel;
    const double PowerQ = std::pow(Q.GetTraitStrength(EBwTrait::Slow, Rules), Levels.SlowGrowthTierPower);
    const double PowerP = std::pow(P.GetTraitStrength(EBwTrait::Slow, Rules), Levels.SlowGrowthTierPower);
    const double GainQ = Gain(Q);
    // With a step of 0.05 s and a PowerQ of 0.5, for example, ten levels must add 0.25 s instead
    // of 0.5 s. PowerQ has to be below 1, or the fed slow wouldn't be growing any slower than a
    // whole one.
    const bool bWithPower = WithinTwoThousandths(GainQ, Step * PowerQ * 10.0) && PowerQ < 1.0 &&
                            WithinTwoThousandths(Gain(P), Step * PowerP * 10.0);
    const float Power = Levels.SlowGrowthTierPower;
    // Anything to the power of 0 is 1, so both merges must now grow by the whole step. P and Q
    // needn't be merged again, as the power counts when the stats are worked out. The loaded value
    // goes back before the Check.
    Levels.SlowGrowthTierPower = 0.0f;
    const bool bWhole = WithinTwoThousandths(Gain(Q), 10.0 * Step) && WithinTwoThousandths(Gain(P), 10.0 * Step);
    Levels.SlowGrowthTierPower = Power;
    Check(
        bWithPower && bWhole,
        FString::Printf("a Frost merged in grows its slow at its tier's strength: %.2f s over ten levels at %.0f%% of "
                        "a Frost's (%.2f s whole) in one merge and %.0f%% in the other, whole when the power is 0",
                        GainQ, PowerQ * 100.0, 10.0 * Step, PowerP * 100.0));
}

// Three things about a Frost in a merge: a partner's attack and the slow both survive in either
// order, the base decides the default targeting, and that targeting lasts through a second merge.
// Partner kinds the rules lack are skipped in the two loops.
void FBwMergeSelfTest::CheckFrostPartners()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    ABwTowerBase* const Frost = SpawnTower("Frost", 1);
    if (!Frost)
    {
        Check(false, "Frost partners can't be checked: the rules have no Frost");
        return;
    }
    const UBwGameRules* const Rules = LoadedRules.Get();
    const std::pair<const char*, EBwTrait> Partners[] = {{"Tempest", EBwTrait::Chain},
                                                         {"Mortar", EBwTrait::Splash},
                                                         {"Poison", EBwTrait::Poison},
                                                         {"Railgun", EBwTrait::Pierce}};
    TArray<FString> Lost;
    for (const auto& [Kind, Trait] : Partners)
    {
        ABwTowerBase* const Partner = SpawnTower(Kind, 1);
        if (!Partner)
        {
            continue;
        }
        // A plain copy for the lambda to capture, because a structured binding can't be captured
        // before C++20.
        const EBwTrait PartnerTrait = Trait;
        const auto KeepsAttack = [Rules, PartnerTrait](const FBwTowerSpec& Spec)
        {
            const FBwTowerStats Stats = BwGetTowerStats(Spec, 1, 1, Rules);
            // Having the trait isn't enough; its effect has to show in the stats. Shots and pierce
            // must exceed 1, since a plain shot already counts as one, while jumps and blast
            // radius need only be above zero.
            const bool bShows = PartnerTrait == EBwTrait::Chain    ? Stats.ChainJumps > 0
                                : PartnerTrait == EBwTrait::Splash ? Stats.SplashRadius > 0.0f
                                : PartnerTrait == EBwTrait::Poison ? Stats.ShotCount > 1
                                                                   : Stats.PierceCount > 1;
            return Spec.HasTrait(PartnerTrait) && Spec.HasTrait(EBwTrait::Slow) &&
                   Spec.Delivery == EBwDelivery::Projectile && bShows;
        };
        if (!KeepsAttack(SpecMerge(Partner->Spec, Frost->Spec)))
        {
            Lost.push_back(FString::Printf("%s + Frost", Kind));
        }
        if (!KeepsAttack(SpecMerge(Frost->Spec, Partner->Spec)))
        {
            Lost.push_back(FString::Printf("Frost + %s", Kind));
        }
    }
    TArray<FString> Off;
    for (const char* const Kind : {"Marksman", "Beacon", "Tempest", "Blaze", "Poison", "Mortar", "Railgun", "Summoner"})
    {
        ABwTowerBase* const Other = SpawnTower(Kind, 1);
        if (!Other)
        {
            continue;
        }
        // Both orders are tested, so the aim has to change sides with the base: the Frost's when
        // it leads, the other tower's when the Frost is fed in.
        if (SpecMerge(Frost->Spec, Other->Spec).DefaultTargeting != Frost->Spec.DefaultTargeting ||
            SpecMerge(Other->Spec, Frost->Spec).DefaultTargeting != Other->Spec.DefaultTargeting)
        {
            Off.push_back(Kind);
        }
    }
    ABwTowerBase* const Tempest = SpawnTower("Tempest", 1);
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
    bool bChainAims = false;
    if (Tempest && Marksman)
    {
        const FBwTowerSpec T = SpecMerge(Frost->Spec, Tempest->Spec);
        // A Frost with a Tempest merged in becomes the base of a second merge and must still aim
        // as a Frost does. If Tempest or Marksman is missing, bChainAims stays false and the check
        // fails.
        const FBwTowerSpec U = SpecMerge(T, Marksman->Spec);
        bChainAims = U.DefaultTargeting == EBwTargetingMode::Unafflicted;
    }
    Check(Lost.empty() && Off.empty() && Frost->Spec.DefaultTargeting == EBwTargetingMode::Unafflicted && bChainAims,
          FString::Printf("a Frost merged with Tempest, Mortar, Poison and Railgun, either way round, keeps the "
                          "partner's bounce, blast, darts or line and its slow (lost: %s), and the base sets whom it "
                          "aims at (off: %s)",
                          *JoinOr(Lost, ", ", "none"), *JoinOr(Off, ", ", "none")));
}

// Feeds two Marksmen into a Tempest in turn, with the rule that the base keeps its primary on and
// then off. On, the chain must stay primary with at least its own jumps; off, the crit must take
// over and cost jumps, which proves that the rule makes the difference.
void FBwMergeSelfTest::CheckTempestThroughMarksmen()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    ABwTowerBase* const Tempest = SpawnTower("Tempest", 1);
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
    if (!Tempest || !Marksman)
    {
        Check(false, "a Tempest through two Marksmen can't be checked: the rules have no Tempest or no Marksman");
        return;
    }
    FBwMergeRules& Merge = LoadedRules->Merge;
    const UBwGameRules* const Rules = LoadedRules.Get();
    const auto DoubleMerge = [&]()
    {
        // The first result is wrapped by hand as a level 1 tower at its spec's cost, so it enters
        // the second merge as fresh. The lambda holds the rules by reference and therefore sees
        // each switch made between its calls.
        FBwLevelledTower Once;
        Once.Spec = SpecMerge(Tempest->Spec, Marksman->Spec);
        Once.Stats = BwGetTowerStats(Once.Spec, 1, 1, Rules);
        Once.Cost = Once.Spec.Cost;
        Once.Level = 1;
        return BwMergeTowerSpecs(Once, LevelAtTop(Marksman->Spec), Merge, nullptr, nullptr);
    };
    const bool bKeepsPrimary = Merge.bBaseKeepsPrimary;
    Merge.bBaseKeepsPrimary = true;
    const FBwTowerSpec X = DoubleMerge();
    Merge.bBaseKeepsPrimary = false;
    const FBwTowerSpec Y = DoubleMerge();
    // Z below is merged under the rule as loaded, so the old value has to be back first. One
    // Marksman must leave the chain primary there too.
    Merge.bBaseKeepsPrimary = bKeepsPrimary;
    const FBwTowerSpec Z = SpecMerge(Tempest->Spec, Marksman->Spec);
    const int32 Own = LevelAtTop(Tempest->Spec).Stats.ChainJumps;
    Check(IsPrimary(Z, EBwTrait::Chain) && IsPrimary(X, EBwTrait::Chain) && X.Stats.ChainJumps >= Own &&
              X.Delivery == Tempest->Spec.Delivery && X.HasTrait(EBwTrait::Crit) && IsPrimary(Y, EBwTrait::Crit) &&
              Y.Stats.ChainJumps < X.Stats.ChainJumps,
          FString::Printf("a Tempest keeps its attack through two Marksmen: primary %s with %d jumps (its own %d) and "
                          "the crit riding; with the rule off %s with %d jumps",
                          *PrimaryName(X), X.Stats.ChainJumps, Own, *PrimaryName(Y), Y.Stats.ChainJumps));
}

// Merges a Summoner into a Tempest with bSummonerLeads on and off. On, the result is a Summoner
// that no longer shoots and carries the chain; off, it stays a Tempest and its summons may be no
// stronger or more numerous than with the rule on.
void FBwMergeSelfTest::CheckSummonerIntoTempest()
{
    using namespace BwMergeSelfTestKeepsPrivate;
    ABwTowerBase* const Tempest = SpawnTower("Tempest", 1);
    ABwTowerBase* const Summoner = SpawnTower("Summoner", 1);
    ABwTowerBase* const Gourmand = SpawnTower("Gourmand", 1);
    if (!Tempest || !Summoner || !Gourmand)
    {
        Check(false, "a Summoner merged into a Tempest can't be checked: the rules lack a Tempest, Summoner or "
                     "Gourmand");
        return;
    }
    FBwMergeRules& Merge = LoadedRules->Merge;
    const bool bLeads = Merge.bSummonerLeads;
    Merge.bSummonerLeads = true;
    const FBwTowerSpec P = SpecMerge(Tempest->Spec, Summoner->Spec);
    const FBwTowerSpec Q = SpecMerge(Summoner->Spec, Tempest->Spec);
    // A Gourmand base is the exception: even with the rule on, eating stays its primary.
    const FBwTowerSpec R = SpecMerge(Gourmand->Spec, Summoner->Spec);
    Merge.bSummonerLeads = false;
    const FBwTowerSpec S = SpecMerge(Tempest->Spec, Summoner->Spec);
    // The four specs already hold their merged stats, so the loaded value can go back before they
    // are compared.
    Merge.bSummonerLeads = bLeads;
    const auto SummonIsPrimary = [](const FBwTowerSpec& Spec)
    {
        // HasTrait gives a pointer to the trait's entry, or null without one. Its tier is checked
        // here separately from GetPrimaryTrait, so the entry itself has to be marked primary too.
        const FBwTowerTrait* const Summon = Spec.HasTrait(EBwTrait::Summon);
        return Summon && Summon->Tier == EBwTraitTier::Primary;
    };
    const bool bSummonsOnly =
        P.Delivery == EBwDelivery::None && P.HasTrait(EBwTrait::Chain) && P.HasTrait(EBwTrait::Summon);
    Check(
        IsPrimary(P, EBwTrait::Summon) && IsPrimary(Q, EBwTrait::Summon) && IsPrimary(R, EBwTrait::Eat) &&
            IsPrimary(S, EBwTrait::Chain) && bSummonsOnly && P.Stats.SummonHealth >= S.Stats.SummonHealth &&
            P.Stats.SummonMaxCount >= S.Stats.SummonMaxCount && SummonIsPrimary(P) && !SummonIsPrimary(S),
        FString::Printf("a Summoner merged into a Tempest is a Summoner: primary %s (Summoner first %s, Gourmand base "
                        "%s, rule off %s), summons only with the chain riding: %s; summons %d at a time of %.0f "
                        "health (rule off %d of %.0f)",
                        *PrimaryName(P), *PrimaryName(Q), *PrimaryName(R), *PrimaryName(S), bSummonsOnly ? "yes" : "NO",
                        P.Stats.SummonMaxCount, P.Stats.SummonHealth, S.Stats.SummonMaxCount, S.Stats.SummonHealth));
}
