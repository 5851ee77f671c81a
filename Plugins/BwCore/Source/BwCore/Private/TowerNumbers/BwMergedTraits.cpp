/*
 * Ranks the traits of two merging towers, gives each a place in the merged spec and works out its
 * numbers there. BwPlaceMergedTraits lists and sorts the candidates, writes each trait's numbers
 * into the working stats Work.W and its full-strength numbers into Work.Spec.Traits, then takes a
 * snapshot per place. BwFollowTraitChanges must run after it: it compares the spec's stats with
 * those snapshots and scales the stored full numbers by the change. Both parts' stats, the working
 * stats and the snapshots travel in the one FBwMergeWork.
 */
#include "TowerNumbers/BwMergedTraits.h"

#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeWork.h"
#include "TowerNumbers/BwTraitTable.h"

#include <algorithm>
#include <cmath>

namespace BwMergedTraitsPrivate
{
// Below this a number counts as 0 when it would divide.
constexpr float Tiny = 0.00000001f;

float TierPoints(const EBwTraitTier Tier)
{
    switch (Tier)
    {
    case EBwTraitTier::Primary:
        return 3.0f;
    case EBwTraitTier::Secondary:
        return 2.0f;
    default:
        return 1.0f;
    }
}

// The smaller count unless one is unset (below Floor), then the other; at least Floor.
template <class T>
T SmallerSetCount(const T A, const T B, const T Floor)
{
    // With Floor 1, counts 3 and 5 give 3, 0 and 4 give 4, and 0 and 0 give 1.
    const T First = A < Floor ? B : A;
    const T Second = B < Floor ? A : B;
    return std::max(std::min(First, Second), Floor);
}

// The smaller of two positive values, else the larger.
template <class T>
T SmallerWhenBothSet(const T A, const T B)
{
    // Zero means unset here: 0 and 2.5 give 2.5, while 2 and 2.5 give 2.
    return A > T(0) && B > T(0) ? std::min(A, B) : std::max(A, B);
}

// A companion value of both parts, combined as its trait's row says.
template <class T>
T CombineCompanion(const EBwCompanionMerge Merge, const T Leader, const T Feeder)
{
    switch (Merge)
    {
    case EBwCompanionMerge::Larger:
    case EBwCompanionMerge::Gained:
        return std::max(Leader, Feeder);
    case EBwCompanionMerge::Smaller:
        return std::min(Leader, Feeder);
    case EBwCompanionMerge::SmallerWhenBothSet:
        return SmallerWhenBothSet(Leader, Feeder);
    case EBwCompanionMerge::SmallerSetCount:
        return SmallerSetCount(Leader, Feeder, T(1));
    }
    return std::max(Leader, Feeder);
}

// The part whose traits take their places first when mega merges hold places; null when they don't apply.
const FBwLevelledTower* PlaceHolder(const FBwMergeWork& Work)
{
    // Holding places needs a shared primary, the rule switched on and equal weights; otherwise
    // ListCandidates scores both parts by weight.
    if (!Work.bSharedPrimary || !Work.Rules.bMegaHoldsPlaces || Work.Leader.Weight != Work.Feeder.Weight)
    {
        return nullptr;
    }
    // An explicit base comes before cost. Without one the dearer part holds the places, and equal
    // costs go to the leader.
    if (Work.Base)
    {
        return Work.Base;
    }
    return Work.Feeder.Cost > Work.Leader.Cost ? &Work.Feeder : &Work.Leader;
}

// The bonus outweighs ordinary tier points and the holder's 100. Bonuses add up, so a trait that
// is both the shared primary and the leader's kept primary gains 2000. A trait that neither part
// listed is not added.
void AddBonus(FBwTraitCandidates& List, const EBwTrait Trait)
{
    if (FBwTraitCandidate* const Candidate = List.Find(Trait))
    {
        Candidate->Score += 1000.0f;
    }
}

FBwTraitCandidates ListCandidates(const FBwMergeWork& Work)
{
    FBwTraitCandidates List;
    const FBwTowerSpec& Leader = Work.Leader.Spec;
    const FBwTowerSpec& Feeder = Work.Feeder.Spec;
    if (const FBwLevelledTower* const Holder = PlaceHolder(Work))
    {
        // The holder is recognised by its address, so a Base pointing to anything but Work.Leader
        // is treated as the feeder's side.
        const bool bLeaderHolds = Holder == &Work.Leader;
        const FBwLevelledTower& Other = bLeaderHolds ? Work.Feeder : Work.Leader;
        // The holder must be listed first, because the second call skips traits already listed.
        // Its bonus of 100 puts even its tertiary trait (101) ahead of the other part's primary
        // (3).
        BwAddBaseTraitCandidates(List, 100.0f, Holder->Spec, bLeaderHolds ? 0 : BwFeederOrderBase, true);
        BwAddBaseTraitCandidates(List, 0.0f, Other.Spec, bLeaderHolds ? BwFeederOrderBase : 0, false);
    }
    else
    {
        // Here a trait of both parts collects points from each: primary on one and secondary on
        // the other gives 3 + 2 = 5 at weight 0.
        BwAddWeightedTraitCandidates(List, Work.Rules, Leader, 0, Work.Leader.Weight);
        BwAddWeightedTraitCandidates(List, Work.Rules, Feeder, BwFeederOrderBase, Work.Feeder.Weight);
    }

    if (Work.bSharedPrimary)
    {
        AddBonus(List, Work.SharedPrimary);
    }
    const bool bGourmand = Leader.Look == EBwTowerRole::Gourmand;
    if (bGourmand)
    {
        AddBonus(List, EBwTrait::Eat);
    }
    const bool bSummoner = Leader.HasTrait(EBwTrait::Summon) || Feeder.HasTrait(EBwTrait::Summon);
    // A leading summon trait replaces the base-keeps-primary bonus rather than joining it. A
    // leader with the Gourmand look skips this branch, so its own primary can still get the bonus
    // beside Eat.
    if (Work.Rules.bSummonerLeads && !bGourmand && bSummoner)
    {
        AddBonus(List, EBwTrait::Summon);
    }
    else if (Work.Rules.bBaseKeepsPrimary)
    {
        if (const TOptional<EBwTrait> Primary = Leader.GetPrimaryTrait())
        {
            AddBonus(List, *Primary);
        }
    }
    List.Sort();
    return List;
}

// Every place from the third on is tertiary; BwTraitPlaceFactorAt weakens the places after the
// third further.
EBwTraitTier TierOfPlace(const int32 Place)
{
    return Place == 0 ? EBwTraitTier::Primary : Place == 1 ? EBwTraitTier::Secondary : EBwTraitTier::Tertiary;
}

// What a mega merge's shared primary adds to value k: the rules' listed addition, else the multiplier's share.
float SharedPrimaryAddition(const FBwMergeRules& Rules, const EBwTrait Trait, const int32 Index, const float Low)
{
    for (const FBwMultiplierValue& Value : Rules.MultiplierValues)
    {
        if (Value.Trait == Trait && Value.ValueIndex == Index)
        {
            return Value.MegaAdd;
        }
    }
    // With a multiplier of 1.5 and values 10 and 8, the addition is 0.5 × 8 = 4, and the caller,
    // which adds it to the higher value, ends at 14.
    return (Rules.MegaPrimaryMultiplier - 1.0f) * Low;
}

// The numbers of one trait at its place, written into the working stats.
void SetTraitNumbers(FBwMergeWork& Work, const EBwTrait Trait, const int32 Place)
{
    const FBwMergeRules& Rules = Work.Rules;
    const bool bLeaderHas = Work.Leader.Spec.HasTrait(Trait) != nullptr;
    const bool bFeederHas = Work.Feeder.Spec.HasTrait(Trait) != nullptr;
    if (bLeaderHas && bFeederHas)
    {
        BwCombineTraitCompanions(Trait, Work.W, Work.L, Work.F);
    }
    else
    {
        BwCopyTraitCompanions(Trait, Work.W, bLeaderHas ? Work.L : Work.F);
    }

    // Both sides are brought to full strength before they are combined, so a trait that sat on a
    // weak place in an earlier merge isn't weakened a second time.
    const FBwTraitKeyNumbers FullL =
        bLeaderHas ? BwTraitFullNumbers(Trait, Work.Leader, Work.L, Rules) : FBwTraitKeyNumbers();
    const FBwTraitKeyNumbers FullF =
        bFeederHas ? BwTraitFullNumbers(Trait, Work.Feeder, Work.F, Rules) : FBwTraitKeyNumbers();
    FBwTraitKeyNumbers Values = bLeaderHas ? FullL : FullF;
    const bool bShared = Work.bSharedPrimary && Trait == Work.SharedPrimary;
    if (bLeaderHas && bFeederHas)
    {
        for (int32 Index = 0; Index < Values.Num; ++Index)
        {
            const float Low = std::min(FullL.Values[Index], FullF.Values[Index]);
            const float High = std::max(FullL.Values[Index], FullF.Values[Index]);
            const float Addition =
                bShared ? SharedPrimaryAddition(Rules, Trait, Index, Low) : Rules.DuplicateFalloff * Low;
            // A duplicate that isn't the shared primary gains a share of the lower value: 10 and 8
            // with a DuplicateFalloff of 0.25 give 10 + 2 = 12.
            Values.Values[Index] = High + Addition;
        }
    }

    const EBwTraitTier Tier = TierOfPlace(Place);
    FBwTowerTrait Entry;
    Entry.Trait = Trait;
    Entry.Tier = Tier;
    // Full is stored before the place factor is applied, since BwTraitFullNumbers reads it back
    // when this tower is itself merged.
    Entry.Full.assign(Values.Values, Values.Values + Values.Num);
    Work.Spec.Traits.push_back(std::move(Entry));

    // The shared primary keeps its full numbers whatever place it lands on.
    if (!bShared)
    {
        const float Factor = BwTraitPlaceFactorAt(Place, Tier, Rules);
        for (int32 Index = 0; Index < Values.Num; ++Index)
        {
            Values.Values[Index] *= Factor;
        }
    }
    if (Work.bSharedPrimary && !bShared)
    {
        // A merge of towers that lead alike never leaves a side trait below what either part had.
        const FBwTraitKeyNumbers OwnL = bLeaderHas ? BwReadTraitKeyNumbers(Trait, Work.L) : FBwTraitKeyNumbers();
        const FBwTraitKeyNumbers OwnF = bFeederHas ? BwReadTraitKeyNumbers(Trait, Work.F) : FBwTraitKeyNumbers();
        for (int32 Index = 0; Index < Values.Num; ++Index)
        {
            // These are the parts' own numbers as they stood, not their full ones. A full 10
            // weakened to 5 is lifted to 7 if a part already had 7, while the stored Full stays
            // 10. A part without the trait counts as 0.
            const float FromL = Index < OwnL.Num ? OwnL.Values[Index] : 0.0f;
            const float FromF = Index < OwnF.Num ? OwnF.Values[Index] : 0.0f;
            Values.Values[Index] = std::max({Values.Values[Index], FromL, FromF});
        }
    }
    BwSetTraitKeyNumbers(Trait, Work.W, Values.AsSpan());
}
} // namespace BwMergedTraitsPrivate

// The pointer leads into Items, so it names the same trait only until Sort moves the entries.
FBwTraitCandidate* FBwTraitCandidates::Find(const EBwTrait Trait)
{
    for (int32 Index = 0; Index < Num; ++Index)
    {
        if (Items[Index].Trait == Trait)
        {
            return &Items[Index];
        }
    }
    return nullptr;
}

// Doesn't look for duplicates itself: callers must try Find first, as both listing functions do. A
// full list drops the entry.
void FBwTraitCandidates::Add(const EBwTrait Trait, const float Score, const int32 Order)
{
    // Every trait is listed once, so a byte's 256 values always fit.
    if (Num < static_cast<int32>(Items.size()))
    {
        Items[Num++] = FBwTraitCandidate{Trait, Score, Order};
    }
}

void FBwTraitCandidates::Sort()
{
    // Only the first Num items are in use; sorting the whole array would mix default entries in.
    // std::sort doesn't keep equal elements in order, so Order has to settle ties, which puts the
    // leader's traits before the feeder's.
    std::sort(Items.begin(), Items.begin() + Num,
              [](const FBwTraitCandidate& A, const FBwTraitCandidate& B)
              { return A.Score != B.Score ? A.Score > B.Score : A.Order < B.Order; });
}

void BwAddWeightedTraitCandidates(FBwTraitCandidates& List, const FBwMergeRules& Rules, const FBwTowerSpec& Tower,
                                  const int32 OrderBase, const int32 Weight)
{
    // A negative weight counts as 0. With Weight 2 and a step of 0.5 the factor is 2, so a primary
    // trait scores 6.
    const float Factor = 1.0f + static_cast<float>(std::max(0, Weight)) * Rules.WeightPlaceStep;
    for (size_t Index = 0; Index < Tower.Traits.size(); ++Index)
    {
        const FBwTowerTrait& Entry = Tower.Traits[Index];
        const float Points = BwMergedTraitsPrivate::TierPoints(Entry.Tier) * Factor;
        if (FBwTraitCandidate* const Listed = List.Find(Entry.Trait))
        {
            // The entry keeps the Order of the part that listed it first.
            Listed->Score += Points;
            continue;
        }
        List.Add(Entry.Trait, Points, OrderBase + static_cast<int32>(Index));
    }
}

void BwAddBaseTraitCandidates(FBwTraitCandidates& List, const float Bonus, const FBwTowerSpec& Tower,
                              const int32 OrderBase, const bool bWithBonus)
{
    for (size_t Index = 0; Index < Tower.Traits.size(); ++Index)
    {
        const FBwTowerTrait& Entry = Tower.Traits[Index];
        // The first listing wins, and the later part adds neither points nor bonus.
        if (List.Find(Entry.Trait))
        {
            continue;
        }
        const float Points = BwMergedTraitsPrivate::TierPoints(Entry.Tier) + (bWithBonus ? Bonus : 0.0f);
        List.Add(Entry.Trait, Points, OrderBase + static_cast<int32>(Index));
    }
}

float BwTraitPlaceFactorAt(const int32 Place, const EBwTraitTier Tier, const FBwMergeRules& Rules)
{
    const float TierStrength = Tier == EBwTraitTier::Primary     ? 1.0f
                               : Tier == EBwTraitTier::Secondary ? Rules.SecondaryStrength
                                                                 : Rules.TertiaryStrength;
    // The third place (index 2) has no falloff yet. At index 4, with a tertiary strength of 0.4
    // and a falloff of 0.5, the result is 0.4 × 0.5² = 0.1.
    const float Falloff = Place >= 3 ? std::pow(Rules.ExtraTraitFalloff, static_cast<float>(Place - 2)) : 1.0f;
    return TierStrength * Falloff;
}

float BwTraitPlaceFactor(const FBwTowerSpec& Spec, const FBwTowerTrait& Entry, const FBwMergeRules& Rules)
{
    int32 Place = 0;
    for (; Place < static_cast<int32>(Spec.Traits.size()); ++Place)
    {
        // Matching by trait as well as by address lets a copy of an entry find its place. An entry
        // the spec doesn't have ends up one place past the last.
        if (&Spec.Traits[Place] == &Entry || Spec.Traits[Place].Trait == Entry.Trait)
        {
            break;
        }
    }
    return BwTraitPlaceFactorAt(Place, Entry.Tier, Rules);
}

FBwTraitKeyNumbers BwTraitFullNumbers(const EBwTrait Trait, const FBwLevelledTower& Tower, const FBwTowerStats& Stats,
                                      const FBwMergeRules& Rules)
{
    using namespace BwMergedTraitsPrivate;
    FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Trait, Stats);
    const FBwTowerTrait* const Entry = Tower.Spec.HasTrait(Trait);
    const bool bMerged = Tower.Spec.Generation > 0 && Entry;
    const float Place = bMerged ? BwTraitPlaceFactor(Tower.Spec, *Entry, Rules) : 1.0f;
    // Keeps the divisions below from dividing by 0 when a rule sets a place's strength to 0. An
    // unmerged tower has a place factor of 1, so its numbers come out unchanged.
    const float Unweakened = std::max(Place, 0.0001f);
    if (Rules.bTraitsKeepFull && bMerged && static_cast<size_t>(Numbers.Num) == Entry->Full.size())
    {
        const FBwTraitKeyNumbers Own = BwReadTraitKeyNumbers(Trait, Tower.Spec.Stats);
        for (int32 Index = 0; Index < Numbers.Num; ++Index)
        {
            const float Base = Own.Values[Index];
            // The ratio of the given stats to the spec's own is the growth to carry over to Full:
            // own 5, given 8 and Full 10 make 16. An own value of about 0 has no ratio, so the
            // place's weakening is divided out instead.
            Numbers.Values[Index] = std::fabs(Base) > Tiny ? Numbers.Values[Index] / Base * Entry->Full[Index]
                                                           : Numbers.Values[Index] / Unweakened;
        }
        return Numbers;
    }
    for (int32 Index = 0; Index < Numbers.Num; ++Index)
    {
        Numbers.Values[Index] /= Unweakened;
    }
    return Numbers;
}

void BwCopyTraitCompanions(const EBwTrait Trait, FBwTowerStats& Into, const FBwTowerStats& From)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info)
    {
        return;
    }
    for (const FBwTraitCompanion& Companion : Info->Companions)
    {
        // Each companion is a pointer to one member of the stats, and the first kind that is set
        // decides how it is copied.
        if (Companion.Float)
        {
            Into.*Companion.Float = From.*Companion.Float;
        }
        else if (Companion.Whole)
        {
            Into.*Companion.Whole = From.*Companion.Whole;
        }
        else if (Companion.Flag)
        {
            // A switch that is only ever gained is never cleared by a copy.
            Into.*Companion.Flag = Into.*Companion.Flag || From.*Companion.Flag;
        }
    }
}

// Numbers follow the companion's Merge rule and overwrite what Into held. Flags ignore that rule:
// one set in Into or in either part stays set.
void BwCombineTraitCompanions(const EBwTrait Trait, FBwTowerStats& Into, const FBwTowerStats& L, const FBwTowerStats& F)
{
    using namespace BwMergedTraitsPrivate;
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info)
    {
        return;
    }
    for (const FBwTraitCompanion& Companion : Info->Companions)
    {
        if (Companion.Float)
        {
            Into.*Companion.Float = CombineCompanion(Companion.Merge, L.*Companion.Float, F.*Companion.Float);
        }
        else if (Companion.Whole)
        {
            Into.*Companion.Whole = CombineCompanion(Companion.Merge, L.*Companion.Whole, F.*Companion.Whole);
        }
        else if (Companion.Flag)
        {
            Into.*Companion.Flag = Into.*Companion.Flag || L.*Companion.Flag || F.*Companion.Flag;
        }
    }
}

// Work.Spec.Traits has to be empty on entry: entries are appended in place order, and
// Traits[Place] must match Snapshots[Place] for BwFollowTraitChanges.
void BwPlaceMergedTraits(FBwMergeWork& Work)
{
    using namespace BwMergedTraitsPrivate;
    const FBwTraitCandidates Candidates = ListCandidates(Work);
    Work.Spec.Traits.reserve(static_cast<size_t>(Candidates.Num));
    for (int32 Place = 0; Place < Candidates.Num; ++Place)
    {
        SetTraitNumbers(Work, Candidates.Items[Place].Trait, Place);
    }
    // A separate loop, so that each snapshot shows the working stats after the last trait was
    // written, including whatever a later trait may have changed.
    for (int32 Place = 0; Place < Candidates.Num; ++Place)
    {
        Work.Snapshots[Place] = BwReadTraitKeyNumbers(Candidates.Items[Place].Trait, Work.W);
    }
}

// Call this once per placing: the snapshots aren't renewed, so a second call would apply the same
// change again.
void BwFollowTraitChanges(FBwMergeWork& Work)
{
    using namespace BwMergedTraitsPrivate;
    const int32 Count =
        std::min(static_cast<int32>(Work.Spec.Traits.size()), static_cast<int32>(Work.Snapshots.size()));
    for (int32 Place = 0; Place < Count; ++Place)
    {
        FBwTowerTrait& Entry = Work.Spec.Traits[Place];
        const FBwTraitKeyNumbers Current = BwReadTraitKeyNumbers(Entry.Trait, Work.Spec.Stats);
        const FBwTraitKeyNumbers& Snapshot = Work.Snapshots[Place];
        const int32 Numbers = std::min({Current.Num, Snapshot.Num, static_cast<int32>(Entry.Full.size())});
        for (int32 Index = 0; Index < Numbers; ++Index)
        {
            // A snapshot of 4 that now reads 6 turns a Full of 10 into 15. Where the snapshot was
            // about 0 there is no ratio to apply, and Full stays as it is.
            if (std::fabs(Snapshot.Values[Index]) > Tiny)
            {
                Entry.Full[Index] = Current.Values[Index] / Snapshot.Values[Index] * Entry.Full[Index];
            }
        }
    }
}
