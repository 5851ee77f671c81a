/*
 * Compares a tower before and after a merge and puts the differences into short gain and loss
 * lines. CollectMergeReasons does the comparing: traits by which side has them, role figures by
 * pairing two lists from BwDescribeTowerRoles. BwDescribeMergeReasons attaches a reason to the
 * losses and appends the skills and owner lines; BwExplainMerge keeps just the texts of that.
 * BwDescribeMergeWeight stands apart and words the effect of a weight from the merge rules.
 */
#include "TowerNumbers/BwMergeReasons.h"

#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwRoleWeights.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwMergeReasonsPrivate
{
// A figure at or below this counts as none.
constexpr float Nothing = 0.0001f;
// A lost or new figure weighs more than any change of one.
constexpr float WholeFigure = 10.0f;

// A change line with its sorting weight, which is dropped once AppendByWeight has put the lines in
// order.
struct FWeightedChange
{
    FBwMergeChange Change;
    float Weight = 0.0f;
};

FBwMergeChange TraitLine(const char* const Sign, const EBwTrait Trait)
{
    FBwMergeChange Change;
    Change.Text = FString(Sign) + BwTraitDisplayName(Trait);
    Change.bTrait = true;
    Change.Trait = Trait;
    return Change;
}

// Rounds halves up, so a share of 0.125 gives 13.
int32 Percent(const float Share)
{
    return static_cast<int32>(std::floor(Share * 100.0f + 0.5f));
}

// The line of one role figure going from A to B, with its sorting weight; false when it moves too little.
bool FigureLine(const char* const Label, const float A, const float B, FWeightedChange& Out, bool& bOutGain)
{
    Out.Change.Stat = FName(Label);
    // Both figures must be above Nothing before the division, or a tiny A would give a huge ratio.
    if (A > Nothing && B > Nothing)
    {
        const float Ratio = B / A;
        // From a doubling on, the line shows a factor instead of a percentage: 20 to 50 reads
        // "x2.5" with weight 1.5, while 20 to 25 reads "+25%" with weight 0.25.
        if (Ratio >= 2.0f)
        {
            Out.Change.Text = FString::Printf("%s x%.1f", Label, Ratio);
            Out.Weight = Ratio - 1.0f;
            bOutGain = true;
            return true;
        }
        if (Ratio >= 1.1f)
        {
            Out.Change.Text = FString::Printf("%s +%d%%", Label, Percent(Ratio - 1.0f));
            Out.Weight = Ratio - 1.0f;
            bOutGain = true;
            return true;
        }
        // Small moves give no line: 100 to 95 is left out, 100 to 80 reads "-20%". The caller
        // drops Out on false, though its stat is already set.
        if (Ratio > 0.9f)
        {
            return false;
        }
        Out.Change.Text = FString::Printf("%s -%d%%", Label, Percent(1.0f - Ratio));
        Out.Weight = 1.0f - Ratio;
        bOutGain = false;
        return true;
    }
    if (A > Nothing)
    {
        Out.Change.Text = FString(Label) + ": gone";
        Out.Weight = WholeFigure;
        bOutGain = false;
        return true;
    }
    if (B > Nothing)
    {
        Out.Change.Text = FString(Label) + ": new";
        Out.Weight = WholeFigure;
        bOutGain = true;
        return true;
    }
    return false;
}

void AppendByWeight(TArray<FWeightedChange>& Lines, TArray<FBwMergeChange>& Out)
{
    // Stable, so figures that move by the same amount keep the order of the roles.
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const FWeightedChange& A, const FWeightedChange& B) { return A.Weight > B.Weight; });
    for (FWeightedChange& Line : Lines)
    {
        Out.push_back(std::move(Line.Change));
    }
}
} // namespace BwMergeReasonsPrivate

void CollectMergeReasons(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                         const FBwTowerStats& NewStats, const UBwGameRules* const Rules,
                         TArray<FBwMergeChange>& OutGains, TArray<FBwMergeChange>& OutLosses)
{
    using namespace BwMergeReasonsPrivate;
    OutGains.clear();
    OutLosses.clear();
    for (const FBwTowerTrait& Entry : NewSpec.GetSortedTraits())
    {
        // Only having or lacking a trait counts; one that just changes its tier or numbers gives
        // no line here.
        if (!OldSpec.HasTrait(Entry.Trait))
        {
            OutGains.push_back(TraitLine("+ ", Entry.Trait));
        }
    }
    for (const FBwTowerTrait& Entry : OldSpec.GetSortedTraits())
    {
        if (!NewSpec.HasTrait(Entry.Trait))
        {
            OutLosses.push_back(TraitLine("- ", Entry.Trait));
        }
    }

    // Both sides are described with the same rules and the same last argument, so that their
    // values can be compared.
    const TArray<FBwRoleWeight> Old = BwDescribeTowerRoles(OldSpec, OldStats, Rules, 1.0f);
    const TArray<FBwRoleWeight> New = BwDescribeTowerRoles(NewSpec, NewStats, Rules, 1.0f);
    TArray<FWeightedChange> Gains;
    TArray<FWeightedChange> Losses;
    // Pairing by index needs the same role at the same place in both lists; the label is taken
    // from the old one. The shorter list sets the end.
    for (size_t Index = 0; Index < std::min(Old.size(), New.size()); ++Index)
    {
        FWeightedChange Line;
        bool bGain = false;
        if (FigureLine(Old[Index].Name, Old[Index].Value, New[Index].Value, Line, bGain))
        {
            (bGain ? Gains : Losses).push_back(std::move(Line));
        }
    }
    // Appended after the trait lines, so the sorting never moves a figure ahead of a trait.
    AppendByWeight(Gains, OutGains);
    AppendByWeight(Losses, OutLosses);
}

void BwDescribeMergeReasons(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                            const FBwTowerStats& NewStats, const UBwGameRules* const Rules, const float SkillsCut,
                            const FString& NewOwner, TArray<FString>& OutAdds, TArray<FBwMergeReasonLine>& OutLosses)
{
    OutAdds.clear();
    OutLosses.clear();
    TArray<FBwMergeChange> Gains;
    TArray<FBwMergeChange> Losses;
    CollectMergeReasons(OldSpec, OldStats, NewSpec, NewStats, Rules, Gains, Losses);
    for (FBwMergeChange& Change : Gains)
    {
        OutAdds.push_back(std::move(Change.Text));
    }
    for (FBwMergeChange& Change : Losses)
    {
        FBwMergeReason Reason;
        Reason.Kind = Change.bTrait ? EBwMergeReasonKind::Trait : EBwMergeReasonKind::Stat;
        // For a role line this is just the default trait, which the comparison of reasons ignores
        // for the Stat kind.
        Reason.Trait = Change.Trait;
        Reason.Stat = Change.bTrait ? FName() : Change.Stat;
        OutLosses.push_back({std::move(Change.Text), Reason});
    }
    // The cut is a share of the damage: 0.25 reads "-25%".
    if (SkillsCut > 0.0f)
    {
        FBwMergeReason Reason;
        Reason.Kind = EBwMergeReasonKind::Skills;
        OutLosses.push_back(
            {FString::Printf("Weaker skills: -%.0f%% damage", static_cast<double>(SkillsCut) * 100.0), Reason});
    }
    if (!NewOwner.IsEmpty())
    {
        FBwMergeReason Reason;
        Reason.Kind = EBwMergeReasonKind::Owner;
        OutLosses.push_back({FString::Printf("Becomes %s's (you can still upgrade it)", *NewOwner), Reason});
    }
}

void BwExplainMerge(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                    const FBwTowerStats& NewStats, const UBwGameRules* const Rules, TArray<FString>& OutGains,
                    TArray<FString>& OutLosses)
{
    TArray<FBwMergeReasonLine> Losses;
    // A cut of 0 and an empty owner keep the skills and owner lines out.
    BwDescribeMergeReasons(OldSpec, OldStats, NewSpec, NewStats, Rules, 0.0f, FString(), OutGains, Losses);
    OutLosses.clear();
    for (FBwMergeReasonLine& Line : Losses)
    {
        OutLosses.push_back(std::move(Line.Text));
    }
}

FString BwDescribeMergeWeight(const int32 Weight, const FBwMergeRules& Merge)
{
    if (Weight <= 0)
    {
        return FString();
    }
    const float Bonus = Merge.bEqualWorth ? Merge.EqualWorthBonus : Merge.MegaValueBonus;
    // The cap never falls below the bonus itself, so a low WeightMaxBonus can't cut the plain
    // bonus.
    const float Most = std::max(Merge.WeightMaxBonus, Bonus);
    const float Step = static_cast<float>(Weight) * Merge.WeightGoldStep;
    // The same sum as BwMergeWeightBonus against a partner of weight 0, plus 1 for the worth
    // itself, so the two have to change together. With a bonus of 0.5, a gold step of 0.1, weight
    // 2 and a cap of 1, this gives 1.70 when fed and 1.30 when leading.
    const float Fed = std::max(std::min(Bonus + Step, Most), 0.0f) + 1.0f;
    const float Leads = std::max(std::min(Bonus - Step, Most), 0.0f) + 1.0f;
    // Weight 3 with a place step of 0.1 reads "30%".
    const FString Places = BwNumberText(static_cast<float>(Weight) * Merge.WeightPlaceStep * 100.0f) + "%";
    return FString::Printf("Weight %d: counts %.2f when fed into another tower, %.2f when it leads; its traits rank %s "
                           "higher for their places",
                           Weight, Fed, Leads, *Places);
}
