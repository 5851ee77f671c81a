// The merge self test's merges adding up: a merge is never worth less than its parts apart, the lift lands on the
// damage numbers, follows the places, prices feeders and reaches a summoner's summons.

#include "Players/BwMergeTowerList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

// Merges real towers with the loaded rules' merge switches set one way and then the other, and
// judges each result by its worth to one enemy and to a bunch. CheckMergesAddUp turns adding up
// on, tries pairs of kinds, then runs CheckLiftFollowsPlace and CheckPricedFeeders, which both
// count on that switch still being on. The checks share the one set of loaded merge rules, so a
// switch turned off for a comparison has to be on again before the next step.
// CheckSameKindIntoMerged is not called from here and sets no switch itself. Where many cases are
// tried, the failures are gathered as text and reported by a single Check.
void FBwMergeSelfTest::CheckMergesAddUp()
{
    using namespace BwMergeSelfTest;
    // A reference into the loaded rules, not a copy: what is set here is what every later merge
    // that reads these rules will see.
    FBwMergeRules& Merge = LoadedRules->Merge;
    const FBwLevelRules& Levels = LoadedRules->Levels;
    Merge.bMergesAddUp = true;

    const char* const Kinds[] = {"Marksman", "Mortar",   "Frost",    "Tempest",   "Blaze",    "Poison",
                                 "Railgun",  "Summoner", "Gourmand", "Detonator", "Boomerang"};
    // Levels of the first and second tower: two even pairs, a strong tower given a fresh one, and
    // a weak tower given a strong one.
    const std::pair<int32, int32> Tiers[] = {{6, 6}, {10, 10}, {10, 1}, {3, 10}};
    TArray<FString> Less;
    int32 Pairings = 0;
    // Below zero means the Boomerang pairing never came up, and its own check further down is then
    // left out.
    float BoomerangAlone = -1.0f;
    float BoomerangRatio = -1.0f;
    for (const char* const First : Kinds)
    {
        // Both orders of a pair are tried, since the first tower leads the merge. After the skips
        // below, 89 ordered pairs are left, so at most 356 merges over the four level pairs.
        for (const char* const Second : Kinds)
        {
            const FString A(First);
            const FString B(Second);
            // Frost with Gourmand is left out in this order only; Gourmand with Frost is still
            // tried.
            if (A.Equals(B) || A.Equals("Summoner") || B.Equals("Summoner") ||
                (A.Equals("Frost") && B.Equals("Gourmand")))
            {
                continue;
            }
            for (const std::pair<int32, int32>& Pair : Tiers)
            {
                ABwTowerBase* const X = SpawnTower(A, Pair.first);
                ABwTowerBase* const Z = SpawnTower(B, Pair.second);
                ABwTowerBase* const M = MergeInto(X, Z);
                if (!X || !Z || !M)
                {
                    continue;
                }
                ++Pairings;
                // The two parts are measured after the merge, so MergeInto has to leave them
                // standing with their specs unchanged.
                const FBwMergeWorth Wx = Worth(*X);
                const FBwMergeWorth Wz = Worth(*Z);
                const FBwMergeWorth Wm = Worth(*M);
                // A merge may fall 3% short before it counts as worth less: parts worth 100 and 50
                // need at least 145.5. Pairs that do next to nothing to one enemy are passed over,
                // as there is nothing to compare.
                if (Wx.ToOne + Wz.ToOne > 0.001f && Wm.ToOne < 0.97f * (Wx.ToOne + Wz.ToOne))
                {
                    Less.push_back(FString::Printf("%s %d + %s %d is worth %.1f to %s (%.1f apart)", First, Pair.first,
                                                   Second, Pair.second, Wm.ToOne, "one", Wx.ToOne + Wz.ToOne));
                }
                // The bunch is judged on its own, because a merge can hold its worth against one
                // enemy and still lose it against several.
                if (Wx.ToBunch + Wz.ToBunch > 0.001f && Wm.ToBunch < 0.97f * (Wx.ToBunch + Wz.ToBunch))
                {
                    Less.push_back(FString::Printf("%s %d + %s %d is worth %.1f to %s (%.1f apart)", First, Pair.first,
                                                   Second, Pair.second, Wm.ToBunch, "a bunch",
                                                   Wx.ToBunch + Wz.ToBunch));
                }
                if (A.Equals("Boomerang") && B.Equals("Mortar") && Pair.first == 10 && Pair.second == 1)
                {
                    // This ratio is taken against the Boomerang alone and gets no slack. With a
                    // Boomerang worth 200 and a Mortar worth 4 the general test would accept
                    // 197.9, while this one wants the full 200.
                    BoomerangAlone = Wx.ToOne;
                    BoomerangRatio = Wm.ToOne / std::max(Wx.ToOne, 0.001f);
                }
            }
        }
    }
    Check(Less.empty(),
          FString::Printf("merges add up: no merge is worth less than its two towers apart, to one enemy or "
                          "a bunch (%d pairings of 11 kinds checked): %s",
                          Pairings, Less.empty() ? "none was" : *FString::Join(Less, "; ")));
    if (BoomerangRatio >= 0.0f)
    {
        Check(BoomerangRatio >= 1.0f,
              FString::Printf("merges add up: a level 10 Boomerang (%.0f a second to one enemy) with a fresh Mortar "
                              "merged in is worth %.0f%% of it, not less",
                              BoomerangAlone, BoomerangRatio * 100.0f));
    }

    ABwTowerBase* const Marksman6 = SpawnTower("Marksman", 6);
    ABwTowerBase* const Blaze6 = SpawnTower("Blaze", 6);
    if (Marksman6 && Blaze6)
    {
        // The same two towers are merged with adding up off and then on, so any difference between
        // the specs comes from the lift alone. The switch is on again before the second merge and
        // stays on for the checks called below.
        Merge.bMergesAddUp = false;
        const FBwTowerSpec A = BwMergeTowers(Marksman6, Blaze6, Merge, Levels).Spec;
        Merge.bMergesAddUp = true;
        const FBwTowerSpec B = BwMergeTowers(Marksman6, Blaze6, Merge, Levels).Spec;
        // The comparison is exact on purpose: the lift must not touch these numbers at all, not
        // even by rounding. Of the traits only the count is compared.
        Check(B.Stats.FireInterval == A.Stats.FireInterval && B.Stats.Range == A.Stats.Range &&
                  B.Stats.ChainJumps == A.Stats.ChainJumps && B.Traits.size() == A.Traits.size(),
              FString::Printf("merges add up scale only the damage numbers (hit %.1f -> %.1f): the interval, range, "
                              "jumps and traits stay as merged",
                              A.Stats.Damage, B.Stats.Damage));
    }

    CheckLiftFollowsPlace();
    CheckPricedFeeders();
}

// Merges each pair three ways: lifted with every number alike, lifted with the places kept, and
// not lifted at all. The differences show where the lift went. Adding up must already be on when
// this is called, since the first two merges rely on it, and both switches are on again at the end
// of each pair.
void FBwMergeSelfTest::CheckLiftFollowsPlace()
{
    FBwMergeRules& Merge = LoadedRules->Merge;
    const FBwLevelRules& Levels = LoadedRules->Levels;
    struct FBwLiftPair
    {
        const char* First;
        int32 FirstTier;
        const char* Second;
        int32 SecondTier;
    };
    const FBwLiftPair Pairs[] = {{"Tempest", 6, "Blaze", 6},
                                 {"Railgun", 6, "Poison", 6},
                                 {"Railgun", 10, "Blaze", 3},
                                 {"Marksman", 6, "Blaze", 6}};
    TArray<FString> Notes;
    int32 Lifted = 0;
    for (const FBwLiftPair& Pair : Pairs)
    {
        ABwTowerBase* const First = SpawnTower(Pair.First, Pair.FirstTier);
        ABwTowerBase* const Second = SpawnTower(Pair.Second, Pair.SecondTier);
        if (!First || !Second)
        {
            continue;
        }
        Merge.bAddUpFollowsPlace = false;
        const FBwTowerSpec Alike = BwMergeTowers(First, Second, Merge, Levels).Spec;
        Merge.bAddUpFollowsPlace = true;
        const FBwTowerSpec Kept = BwMergeTowers(First, Second, Merge, Levels).Spec;
        Merge.bMergesAddUp = false;
        const FBwTowerSpec Plain = BwMergeTowers(First, Second, Merge, Levels).Spec;
        Merge.bMergesAddUp = true;
        // The pair counts as lifted only when the hit rose by more than 0.1%, so a hit of 100 has
        // to pass 100.1. Rounding alone can't make a lift.
        const bool bLifted = Alike.Stats.Damage > Plain.Stats.Damage * 1.001f;
        bool bLower = false;
        bool bNeverHigher = true;
        // Starts at 1 because place 0 is the primary, and only the traits behind it are meant to
        // get a smaller share.
        for (size_t Place = 1; Place < Kept.Traits.size(); ++Place)
        {
            const EBwTrait Trait = Kept.Traits[Place].Trait;
            if (Trait != EBwTrait::Burn && Trait != EBwTrait::Poison && Trait != EBwTrait::FrostNova)
            {
                continue;
            }
            // The number compared is the second key number for a nova and the first for a burn or
            // a poison. A change in the order BwTraitKeyNumbers returns them has to be followed
            // here.
            const size_t Index = Trait == EBwTrait::FrostNova ? 1 : 0;
            const TArray<float> InAlike = BwTraitKeyNumbers(Trait, Alike.Stats);
            const TArray<float> InKept = BwTraitKeyNumbers(Trait, Kept.Stats);
            if (Index >= InAlike.size() || Index >= InKept.size())
            {
                continue;
            }
            // One number clearly lower is enough for bLower, but a single one that is higher
            // clears bNeverHigher for good. The added 0.0001 keeps numbers at or near zero from
            // failing on rounding.
            bLower = bLower || InKept[Index] < InAlike[Index] * 0.999f;
            bNeverHigher = bNeverHigher && InKept[Index] <= InAlike[Index] * 1.001f + 0.0001f;
        }
        // Worth measures a standing tower, so the merged spec is spawned as one, with the gold of
        // both parts as its cost.
        ABwTowerBase* const K = SpawnSpec(Kept, First->TotalSpent + Second->TotalSpent, 1, 0);
        const FBwMergeWorth WorthK = K ? Worth(*K) : FBwMergeWorth();
        const FBwMergeWorth WorthFirst = Worth(*First);
        const FBwMergeWorth WorthSecond = Worth(*Second);
        const float ApartOne = WorthFirst.ToOne + WorthSecond.ToOne;
        const float ApartBunch = WorthFirst.ToBunch + WorthSecond.ToBunch;
        // A lifted pair must have a hit at least as high as with every number alike, paid for by
        // something lower behind the primary. A pair without a lift must come out the same both
        // ways. A lifted pair with no burn, poison or nova behind its primary can't set bLower and
        // would fail, which limits what can be added to the list of pairs.
        const bool bDamageRight =
            bLifted ? bLower && Alike.Stats.Damage <= Kept.Stats.Damage
                    : std::abs(Kept.Stats.Damage - Alike.Stats.Damage) <= 0.001f * std::max(Alike.Stats.Damage, 1.0f);
        Lifted += bLifted ? 1 : 0;
        // Written as the opposite of what is wanted, so a worth that isn't a number fails too:
        // every comparison with it is false.
        if (!(WorthK.ToOne >= 0.97f * ApartOne && WorthK.ToBunch >= 0.97f * ApartBunch && bNeverHigher && bDamageRight))
        {
            Notes.push_back(FString::Printf(
                "%s %d + %s %d (%s): hit %.1f with the places kept, %.1f alike; worth %.0f / "
                "%.0f apart to one, %.0f / %.0f to a bunch",
                Pair.First, Pair.FirstTier, Pair.Second, Pair.SecondTier, bLifted ? "lifted" : "not lifted",
                Kept.Stats.Damage, Alike.Stats.Damage, WorthK.ToOne, ApartOne, WorthK.ToBunch, ApartBunch));
        }
    }
    // At least one pair has to be lifted, or the check would pass without having seen a lift, for
    // instance when no tower spawned.
    Check(Notes.empty() && Lifted > 0,
          FString::Printf("a lifted merge takes its lift in the hit and lifts a burn, a poison or a nova behind the "
                          "primary only by its place's share, and still adds up (%d lifted): %s",
                          Lifted, Notes.empty() ? "all right" : *FString::Join(Notes, "; ")));
}

// Runs separate scenes on how feeders are priced and how long merge chains behave, all with adding
// up on. Several scenes turn a switch off for a moment and on again, so their order of merges
// matters.
void FBwMergeSelfTest::CheckPricedFeeders()
{
    using namespace BwMergeSelfTest;
    FBwMergeRules& Merge = LoadedRules->Merge;

    ABwTowerBase* const Tempest = SpawnTower("Tempest", 10);
    ABwTowerBase* const OneMarksman = SpawnTower("Marksman", 1);
    // One Marksman is measured and counted 20 times. If either tower is missing this is 0, and the
    // check below fails on it.
    const float Apart = Tempest && OneMarksman ? Worth(*Tempest).ToOne + 20.0f * Worth(*OneMarksman).ToOne : 0.0f;
    float PricedCrit = 0.0f;
    float UnpricedCrit = 0.0f;
    const FBwMergeWorth Priced = FeedTempest(true, PricedCrit);
    const FBwMergeWorth Unpriced = FeedTempest(false, UnpricedCrit);
    const float Ratio = Priced.ToOne / std::max(Apart, 0.001f);
    // Priced feeding must keep the parts' worth without running far past it: with parts worth 1000
    // it has to land between 970 and 1300. Unpriced feeding must be worth over 5% more, which
    // proves that the price does something, while the crit must grow alike both ways, so the price
    // falls on the lift and not on the crit.
    Check(Apart > 0.0f && Ratio >= 0.97f && Ratio <= 1.3f && Unpriced.ToOne > Priced.ToOne * 1.05f &&
              NearlyEqual(PricedCrit, UnpricedCrit) && PricedCrit > 2.0f,
          FString::Printf("a level 10 Tempest fed 20 level 1 Marksmen is worth %.0f to one enemy, %.2f of its parts "
                          "apart (%.0f), against %.0f unpriced; its crit grows to x%.2f priced, x%.2f unpriced",
                          Priced.ToOne, Ratio, Apart, Unpriced.ToOne, PricedCrit, UnpricedCrit));

    ABwTowerBase* const Marksman10 = SpawnTower("Marksman", 10);
    ABwTowerBase* const Frost10 = SpawnTower("Frost", 10);
    if (Marksman10 && Frost10)
    {
        // Only the pricing differs between the two merges. It is left on for everything below.
        Merge.bAddUpPricesFeeders = false;
        const FBwTowerSpec A = MergeSpecs(*Marksman10, *Frost10, false);
        Merge.bAddUpPricesFeeders = true;
        const FBwTowerSpec B = MergeSpecs(*Marksman10, *Frost10, false);
        Check(
            NearlyEqual(B.Stats.Damage, A.Stats.Damage),
            FString::Printf("a Frost is still next to nothing for its gold: a level 10 Marksman with a level 10 Frost "
                            "hits %.1f priced, %.1f unpriced",
                            B.Stats.Damage, A.Stats.Damage));
    }

    ABwTowerBase* const Summoner = SpawnTower("Summoner", 1);
    if (Marksman10 && Summoner)
    {
        // Three merges of the same two towers: no lift, the lift on every number, and the lift
        // only on the numbers that count. Each switch is back on as soon as its merge is made, so
        // the three differ in one thing at a time.
        Merge.bMergesAddUp = false;
        const FBwTowerSpec Plain = MergeSpecs(*Marksman10, *Summoner, false);
        Merge.bMergesAddUp = true;
        Merge.bAddUpScalesWhatCounts = false;
        const FBwTowerSpec Every = MergeSpecs(*Marksman10, *Summoner, false);
        Merge.bAddUpScalesWhatCounts = true;
        const FBwTowerSpec Counts = MergeSpecs(*Marksman10, *Summoner, false);
        // Works from the spec alone, so none of the three needs a tower. One target reads the
        // single figure, more than one the group figure.
        const auto Dps = [](const FBwTowerSpec& Spec, const int32 Targets)
        {
            const FBwTowerDps Figures =
                BwEvaluateTowerDps(Spec, Spec.Stats, FBwDpsTarget(), 1.0f, nullptr, Targets, true);
            return Targets == 1 ? Figures.Single : Figures.Group;
        };
        const float CountsOne = Dps(Counts, 1);
        const float EveryOne = Dps(Every, 1);
        // With a merged hit of 40, the spec scaled throughout must hit for more than 60 and the
        // other must stay near 40. That both have the same summon health and the same damage
        // against one and five targets shows that the larger hit was never used.
        Check(NearlyEqual(Counts.Stats.Damage, Plain.Stats.Damage) && Every.Stats.Damage > Plain.Stats.Damage * 1.5f &&
                  NearlyEqual(Counts.Stats.SummonHealth, Every.Stats.SummonHealth) &&
                  NearlyEqual(CountsOne, EveryOne) && NearlyEqual(Dps(Counts, 5), Dps(Every, 5)),
              FString::Printf("a merge that only summons keeps its unused hit as merged (%.1f; %.1f as made, %.1f when "
                              "every number was scaled), its summons take the lift (%.0f health, %.0f) and it is worth "
                              "the same (%.0f, %.0f)",
                              Counts.Stats.Damage, Plain.Stats.Damage, Every.Stats.Damage, Counts.Stats.SummonHealth,
                              Every.Stats.SummonHealth, CountsOne, EveryOne));
    }

    // MergeEveryKindTwice fills these with the worth of the parts apart, so they may only be read
    // after the calls.
    FBwMergeWorth FullApart;
    FBwMergeWorth BareApart;
    const FBwMergeWorth Full = MergeEveryKindTwice(true, FullApart);
    const FBwMergeWorth Bare = MergeEveryKindTwice(false, BareApart);
    const float R1 = Full.ToOne / std::max(FullApart.ToOne, 0.001f);
    const float R2 = Full.ToBunch / std::max(FullApart.ToBunch, 0.001f);
    const float R3 = Bare.ToOne / std::max(BareApart.ToOne, 0.001f);
    // With each trait's full kept the worth may at most double. The run without it must pass ten
    // times its parts, or the scene would no longer show that the limit is needed.
    Check(
        FullApart.ToOne > 0.0f && std::isfinite(Full.ToOne) && std::isfinite(Full.ToBunch) && R1 <= 2.0f &&
            R2 <= 2.0f && R3 > 10.0f,
        FString::Printf("one of every kind at level 10 merged in turn twice over is worth %.2fx its parts apart to one "
                        "enemy and %.2fx to a bunch with each trait's full kept, %.0fx without",
                        R1, R2, R3));

    ABwTowerBase* Running = nullptr;
    int32 Merged = 0;
    for (const char* const Kind :
         {"Marksman", "Mortar", "Frost", "Tempest", "Blaze", "Poison", "Railgun", "Detonator", "Boomerang"})
    {
        ABwTowerBase* const Part = SpawnTower(Kind, 10);
        // The first part has nothing to merge into and becomes the running tower itself; each
        // later one is merged into it. Marksman makes the count 1, Mortar 2, and so on to
        // Boomerang at 9.
        ABwTowerBase* const Next = Part && Running ? MergeOnCurve(Running, Part) : Part;
        if (!Next)
        {
            break;
        }
        Running = Next;
        ++Merged;
    }
    // Any failed spawn or merge breaks off the loop, so a count of 9 means the whole chain was
    // built. A shorter one is not checked.
    if (Running && Merged == 9)
    {
        const float Pierce = Running->GetStats().ArmorPierce;
        ABwTowerBase* const Y1 = MergeOnCurve(Running, SpawnTower("Marksman", 10));
        ABwTowerBase* const Y2 = Y1 ? MergeOnCurve(Y1, SpawnTower("Mortar", 10)) : nullptr;
        const float Kept = Y2 ? Y2->GetStats().ArmorPierce : 0.0f;
        // Value levels above zero prove that the first of the two merges went by value, which is
        // the case in question. Half the pierce has to outlast both: 0.02 may drop to 0.01 but no
        // lower.
        Check(Pierce > 0.0f && Y1 && Y1->Spec.ValueLevels > 0.0f && Y2 && Kept >= Pierce * 0.5f,
              FString::Printf("a nine-kind tower's deep armour pierce (%.4g) is kept through a merge by value and the "
                              "merge after it: %.4g",
                              Pierce, Kept));
    }

    // Two Frosts come first so that their nova time is set by a merge of one kind. The two merges
    // after it bring other kinds and must leave that time alone.
    ABwTowerBase* const F2 = MergeOnCurve(SpawnTower("Frost", 10), SpawnTower("Frost", 10));
    ABwTowerBase* const FM = F2 ? MergeOnCurve(F2, SpawnTower("Marksman", 10)) : nullptr;
    ABwTowerBase* const FMM = FM ? MergeOnCurve(FM, SpawnTower("Mortar", 10)) : nullptr;
    if (F2 && FM && FMM)
    {
        const float Two = F2->GetStats().NovaSeconds;
        const float WithMarksman = FM->GetStats().NovaSeconds;
        const float WithMortar = FMM->GetStats().NovaSeconds;
        // The trait is looked for as well as the time, since a number left in the stats would say
        // nothing about a nova that was dropped.
        Check(WithMarksman > 0.0f && FMM->Spec.HasTrait(EBwTrait::FrostNova) && NearlyEqual(WithMortar, WithMarksman) &&
                  NearlyEqual(WithMarksman, Two),
              FString::Printf("two Frosts' novas every %.2fs keep it through a Marksman merged in (%.2fs) and a Mortar "
                              "after (%.2fs)",
                              Two, WithMarksman, WithMortar));
    }
}

// Gives the first place that holds the trait, 0 being the primary, or -1 when the spec doesn't
// have it.
int32 FBwMergeSelfTest::TraitPlace(const FBwTowerSpec& Spec, const EBwTrait Trait)
{
    for (size_t Index = 0; Index < Spec.Traits.size(); ++Index)
    {
        if (Spec.Traits[Index].Trait == Trait)
        {
            return static_cast<int32>(Index);
        }
    }
    return -1;
}

// Merges two kinds, then merges another tower of the first kind into the result, and compares that
// with the merged tower as it was. At most 144 such merges are made: 8 pairs, 3 level pairs and 3
// levels of the third tower, without the level curve and with it.
void FBwMergeSelfTest::CheckSameKindIntoMerged()
{
    const std::pair<const char*, const char*> Pairs[] = {
        {"Marksman", "Poison"},  {"Marksman", "Blaze"}, {"Tempest", "Poison"}, {"Tempest", "Blaze"},
        {"Boomerang", "Poison"}, {"Mortar", "Poison"},  {"Railgun", "Poison"}, {"Detonator", "Poison"}};
    const std::pair<int32, int32> Tiers[] = {{10, 1}, {10, 10}, {6, 6}};
    TArray<FString> Moved;
    TArray<FString> Lowered;
    int32 Merges = 0;
    float Ratio = -1.0f;
    for (const bool bOnCurve : {false, true})
    {
        for (const std::pair<const char*, const char*>& Pair : Pairs)
        {
            for (const std::pair<int32, int32>& Tier : Tiers)
            {
                ABwTowerBase* const First = SpawnTower(Pair.first, Tier.first);
                ABwTowerBase* const Second = SpawnTower(Pair.second, Tier.second);
                if (!First || !Second)
                {
                    continue;
                }
                // Spawned as a tower because it is itself merged and measured below, with the gold
                // of both parts as its cost.
                ABwTowerBase* const Q =
                    SpawnSpec(MergeSpecs(*First, *Second, bOnCurve), First->TotalSpent + Second->TotalSpent, 1, 0);
                if (!Q)
                {
                    continue;
                }
                for (const int32 Third : {1, 3, 6})
                {
                    ABwTowerBase* const F = SpawnTower(Pair.first, Third);
                    if (!F)
                    {
                        continue;
                    }
                    const FBwTowerSpec V = MergeSpecs(*Q, *F, bOnCurve);
                    ++Merges;
                    for (size_t Place = 0; Place < Q->Spec.Traits.size(); ++Place)
                    {
                        const int32 Now = TraitPlace(V, Q->Spec.Traits[Place].Trait);
                        // A trait may move up but not down: the limit is 0 for place 0, 1 for
                        // place 1 and 2 for all places after that. A lost trait needs its own
                        // test, since -1 is below every limit.
                        if (Now == -1 || Now > std::min<int32>(static_cast<int32>(Place), 2))
                        {
                            Moved.push_back(FString::Printf(
                                "%s %d + %s %d, then a %s %d: trait %d went from place %d "
                                "to %d",
                                Pair.first, Tier.first, Pair.second, Tier.second, Pair.first, Third,
                                static_cast<int32>(Q->Spec.Traits[Place].Trait), static_cast<int32>(Place), Now));
                        }
                    }
                    // The places are checked both ways, the worth only with the level curve.
                    if (!bOnCurve)
                    {
                        continue;
                    }
                    ABwTowerBase* const VTower = SpawnSpec(V, Q->TotalSpent + F->TotalSpent, 1, 0);
                    if (!VTower)
                    {
                        continue;
                    }
                    const FBwMergeWorth WorthQ = Worth(*Q);
                    const FBwMergeWorth WorthV = Worth(*VTower);
                    // Measured against the merged tower alone, without the third tower's own
                    // worth, and with 1% of slack: 500 may come out as 495.
                    if (WorthV.ToOne < 0.99f * WorthQ.ToOne || WorthV.ToBunch < 0.99f * WorthQ.ToBunch)
                    {
                        Lowered.push_back(
                            FString::Printf("%s %d + %s %d, then a %s %d: %.1f -> %.1f to one, %.1f -> %.1f "
                                            "to a bunch",
                                            Pair.first, Tier.first, Pair.second, Tier.second, Pair.first, Third,
                                            WorthQ.ToOne, WorthV.ToOne, WorthQ.ToBunch, WorthV.ToBunch));
                    }
                    // One case is kept for a check of its own. It can only be met with the level
                    // curve on, because the loop has moved on before this otherwise.
                    if (FString(Pair.first).Equals("Marksman") && FString(Pair.second).Equals("Poison") &&
                        Tier.first == 10 && Tier.second == 10 && Third == 1)
                    {
                        Ratio = WorthV.ToOne / std::max(WorthQ.ToOne, 0.001f);
                    }
                }
            }
        }
    }
    Check(Moved.empty(), FString::Printf("a merge of the same kind keeps the places the traits had (%d merges of tower "
                                         "into merged tower, with and without the level curve): %s",
                                         Merges, Moved.empty() ? "none moved down" : *FString::Join(Moved, "; ")));
    Check(Lowered.empty(), FString::Printf("a tower of its own kind merged into a merged tower never lowers what it is "
                                           "worth: %s",
                                           Lowered.empty() ? "none did" : *FString::Join(Lowered, "; ")));
    if (Ratio >= 0.0f)
    {
        // No slack here, unlike the 1% allowed above: this merge has to be worth at least as much
        // as before.
        Check(Ratio >= 1.0f,
              FString::Printf("a fresh Marksman merged into a level 10 Marksman with a level 10 Poison in "
                              "it is worth %.1f%% of it to one enemy, not less (it was 86%%)",
                              Ratio * 100.0f));
    }
}
