// What an upgrade button would buy, while the pointer is over it: the tooltip of one tower's upgrade or way, the
// upgrade cost card (levels, cost or the Max plan, the way's words and the comparison before and after) and, for
// several towers, the upgrade-all card with their damage together. Both cards draw through the card panel.

#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"
#include "Hud/BwUpgradeTexts.h"

#include "Hash/TypeHash.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberRows.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerPlanKey.h"
#include "Players/BwGameState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwBranchTexts.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerNumberRows.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDUpgradeCardsPrivate
{
// Both sides of a comparison and both cards pass this one target to BwTowerDps, so two figures
// differ only by the tower's spec, stats or multiplier. Give one side another target and the arrow
// between them means nothing.
const FBwDpsTarget Estimate{0.0f, 0.2f, 0.0f, 1.0f};
const FLinearColor Better(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor Worse(1.0f, 0.55f, 0.35f, 1.0f);
// Printed only, as the 5 in "vs 5". It is not an argument of BwTowerDps, so a new value here
// changes the words and leaves the group figures as they were.
constexpr int32 Bunched = 5;

// Only exactly one goes without the s, so a count of 0 reads "0 levels".
const char* Plural(const int32 Count)
{
    return Count == 1 ? "" : "s";
}

// A tower with no delivery of its own still counts when it summons or eats. AddComparisonLines
// asks this of the spec before and after, so a way that gives or takes away fighting still gets
// its DPS line.
bool Fights(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
}
} // namespace BwHUDUpgradeCardsPrivate

// Way is an index into the spec's branches, or -1 for a plain upgrade. Queued is the number of
// levels already waiting for this tower, and both sides of the comparison start after them.
// DrawUpgradeCostCard comes here in place of its card when there is no Max plan and the player has
// change details off.
void ABwHUD::ShowUpgradeTooltip(const ABwGameState& GameState, ABwTowerBase& Tower, const int32 Way, const int32 Queued)
{
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || !Tower.HasNextLevel() || !Tower.HasSpec())
    {
        return;
    }
    const FBwTowerSpec& Spec = Tower.Spec;
    const FBwTowerSpec After = Way == -1 ? Spec : Spec.WithBranch(Way);
    // With Tier 2 and one level queued, Target is 4 and the old side below is level 3: the tooltip
    // tells what this one click adds, not what the queue adds.
    const int32 Target = Tower.Tier + Queued + 1;
    const FBwTowerStats NewStats = BwGetTrainedTowerStats(After, Target, Tower.MasteryRank, Rules, &Tower.Training);
    // The tower's own stats hold only for its present level. With a queue, the old side is worked
    // out for the level the queue ends on, with the spec still without the new way.
    const FBwTowerStats OldStats =
        Queued == 0 ? Tower.GetStats()
                    : BwGetTrainedTowerStats(Spec, Tower.Tier + Queued, Tower.MasteryRank, Rules, &Tower.Training);
    TArray<FString> Lines = Way == -1 ? TArray<FString>() : DescribeBranch(Spec, Way);
    // Remembers how many lines are the way's own words, so that the test after the loop can tell
    // whether a change was added.
    const size_t Words = Lines.size();
    for (const FString& Change : BwDescribeBranchChanges(Spec, OldStats, After, NewStats, Rules))
    {
        // Lines grows inside the loop, so this drops a change that repeats the way's words and
        // also one that repeats an earlier change. Letter case does not count.
        if (std::none_of(Lines.begin(), Lines.end(),
                         [&Change](const FString& Line) { return Line.Equals(Change, ESearchCase::IgnoreCase); }))
        {
            Lines.push_back(Change);
        }
    }
    if (Lines.size() == Words)
    {
        Lines.push_back("No numbers change.");
    }
    SetTooltip(FString::Printf("%s%s: %s", *BwGetTowerDisplayName(Spec, this), *After.BranchSuffix(),
                               *After.LevelLabel(Target)),
               FString::Join(Lines, "\n"));
}

// Appends to Lines and never clears them; the caller owns the list and puts its heading in first.
// The DPS line comes only if either spec fights. The rows follow in the order of the new tower,
// then those it has lost, then the count of unchanged ones.
void ABwHUD::AddComparisonLines(TArray<FBwCardLine>& Lines, const UBwGameRules* const Rules,
                                const FBwTowerSpec& SpecBefore, const FBwTowerStats& StatsBefore,
                                const FBwTowerSpec& SpecAfter, const FBwTowerStats& StatsAfter,
                                const FBwComparisonOptions& Options)
{
    using namespace BwHUDUpgradeCardsPrivate;
    const float E = UIScale;
    if (Fights(SpecBefore) || Fights(SpecAfter))
    {
        const FBwTowerDps Before = BwTowerDps(SpecBefore, StatsBefore, Estimate, 1.0f, Rules);
        const FBwTowerDps After = BwTowerDps(SpecAfter, StatsAfter, Estimate, 1.0f, Rules);
        const FString Text =
            FString::Printf("Effective DPS %s -> %s%s alone  |  %s -> %s%s vs %d", *BwStatNumberText(Before.Single),
                            *BwStatNumberText(After.Single), *BwChangeText(Before.Single, After.Single),
                            *BwStatNumberText(Before.Group), *BwStatNumberText(After.Group),
                            *BwChangeText(Before.Group, After.Group), Bunched);
        // One colour covers both pairs, judged by their sums, and a tie is green. Going from 100
        // to 90 alone and from 300 to 320 against the group gives 410 against 400, so the line is
        // green though one part fell.
        DrawParagraph(Lines, Text, 1.1f, After.Single + After.Group >= Before.Single + Before.Group ? Better : Worse,
                      6.0f * E);
    }
    if (!Options.bRows)
    {
        return;
    }
    // Both sides take the same rate, so a row can differ only through the spec or the stats.
    const TArray<FBwTowerNumberRow> RowsBefore = BwTowerNumberRows(SpecBefore, StatsBefore, Options.RowsRate, Rules);
    const TArray<FBwTowerNumberRow> RowsAfter = BwTowerNumberRows(SpecAfter, StatsAfter, Options.RowsRate, Rules);
    // Rows are matched by label, not by position, because a way can add or remove rows and shift
    // the rest. The result points into the array passed in and is valid only while that array
    // lives unchanged; null means there is no such row.
    const auto Find = [](const TArray<FBwTowerNumberRow>& Rows, const FString& Label)
    {
        const auto Found = std::find_if(Rows.begin(), Rows.end(),
                                        [&Label](const FBwTowerNumberRow& Row)
                                        { return Row.Label.Equals(Label, ESearchCase::IgnoreCase); });
        return Found != Rows.end() ? &*Found : nullptr;
    };
    int32 Same = 0;
    for (const FBwTowerNumberRow& Row : RowsAfter)
    {
        const FBwTowerNumberRow* const Old = Find(RowsBefore, Row.Label);
        if (!Old)
        {
            DrawParagraph(Lines, FString::Printf("%s: %s (new)", *Row.Label, *Row.ValueText()), 0.95f, Better, 0.0f);
        }
        else if (!Old->ValueText().Equals(Row.ValueText(), ESearchCase::IgnoreCase))
        {
            // For a row where lower is better, going from 2.0 to 1.5 makes the first test false,
            // which equals bHigherIsBetter, so the change counts as good.
            const bool bGood = (Row.Value > Old->Value) == Row.bHigherIsBetter;
            DrawParagraph(Lines, FString::Printf("%s: %s -> %s", *Row.Label, *Old->ValueText(), *Row.ValueText()),
                          0.95f, bGood ? Better : Worse, 0.0f);
        }
        else
        {
            // Rows are compared by their printed text, so a change too small to show in it counts
            // as the same and never appears as "10 -> 10".
            ++Same;
        }
    }
    // The loop above walks only the new rows and cannot see one that vanished, hence this second
    // pass. A lost row is coloured as worse whichever direction is better for it.
    for (const FBwTowerNumberRow& Row : RowsBefore)
    {
        if (!Find(RowsAfter, Row.Label))
        {
            DrawParagraph(Lines, FString::Printf("%s: %s -> gone", *Row.Label, *Row.ValueText()), 0.95f, Worse, 0.0f);
        }
    }
    if (Same > 0)
    {
        DrawParagraph(Lines, FString::Printf("(%d other number%s the same)", Same, Plural(Same)), 0.85f, MutedTextColor,
                      0.0f);
    }
}

// A null MaxPlan means the button buys one level; otherwise the plan says how many levels and for
// how much. The change details setting matters only without a plan: a Max plan gets the full card
// either way.
void ABwHUD::DrawUpgradeCostCard(const ABwGameState& GameState, ABwTowerBase& Tower, const int32 Way,
                                 const FBwAffordableLevels* const MaxPlan, const int32 Queued)
{
    using namespace BwHUDUpgradeCardsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || !Tower.HasNextLevel())
    {
        return;
    }
    if (!MaxPlan && !FBwPlayerSettings::Get().bChangeDetails)
    {
        ShowUpgradeTooltip(GameState, Tower, Way, Queued);
        return;
    }
    const float S = UIScale;
    const FBwTowerSpec& Spec = Tower.Spec;
    const FBwTowerSpec After = Way == -1 ? Spec : Spec.WithBranch(Way);
    // A plan of 0 levels is raised to 1 so that the heading can still name the next level. With
    // Tier 2, nothing queued and an empty plan, Base is 2 and Target 3, while the text below says
    // that not even one level can be had.
    const int32 Levels = MaxPlan ? std::max(MaxPlan->Levels, 1) : 1;
    const int32 Base = Tower.Tier + Queued;
    const int32 Target = Base + Levels;
    const FBwTowerStats StatsAfter = BwGetTrainedTowerStats(After, Target, Tower.MasteryRank, Rules, &Tower.Training);
    const FBwTowerStats StatsBefore =
        Queued > 0 ? BwGetTrainedTowerStats(Spec, Base, Tower.MasteryRank, Rules, &Tower.Training) : Tower.GetStats();
    // GetNextLevelCost asks the tower as it stands and is told nothing of the queue, so with
    // levels queued the price is read from the spec at Base instead.
    const int64 Next = Queued > 0 ? Spec.GetLevelCost(Base, Rules) : Tower.GetNextLevelCost(Way);
    const FString Resource = BwResourceName(GetActiveTheme());
    const FString Name = BwGetTowerDisplayName(Spec, this);
    // This list is a member that is cleared and filled again on each call, so it needs no key to
    // stay current, unlike the one in DrawUpgradeAllCard.
    TArray<FBwCardLine>& Lines = UpgradeCostLines;
    Lines.clear();
    DrawParagraph(Lines,
                  FString::Printf("%s%s: %s to %s", *Name, *After.BranchSuffix(), *Spec.LevelLabel(Base),
                                  *After.LevelLabel(Target)),
                  1.2f, AccentColor, 0.0f);
    // A double holds whole numbers exactly up to 2^53, so costs below that lose nothing in the
    // cast.
    const auto Count = [](const int64 Gold) { return BwCountText(static_cast<double>(Gold)); };
    if (!MaxPlan)
    {
        DrawParagraph(Lines, FString::Printf("Costs %s %s", *Count(Next), *Resource), 1.0f, MutedTextColor, 0.0f);
        if (Queued >= 1)
        {
            DrawParagraph(Lines,
                          FString::Printf("Saving for it: %d level%s already on your list for this tower come first",
                                          Queued, Plural(Queued)),
                          1.0f, MutedTextColor, 0.0f);
        }
    }
    else if (MaxPlan->Levels < 1)
    {
        DrawParagraph(Lines,
                      FString::Printf("Max: not even one level yet: the next costs %s %s", *Count(Next), *Resource),
                      1.0f, MutedTextColor, 0.0f);
    }
    else
    {
        DrawParagraph(Lines,
                      FString::Printf("Max: %d level%s for %s %s", MaxPlan->Levels, Plural(MaxPlan->Levels),
                                      *Count(MaxPlan->Cost), *Resource),
                      1.0f, TextColor, 0.0f);
        // Tells why the plan ends where it does even if more could be paid for: at BranchTier the
        // player has to choose a way first.
        if (MaxPlan->bNeedsBranch)
        {
            DrawParagraph(
                Lines,
                FString::Printf("Stops there: %s chooses its way at %s.", *Name, *Spec.LevelLabel(Spec.BranchTier)),
                1.0f, MutedTextColor, 0.0f);
        }
    }
    // The check keeps the index below within Branches; -1, the plain upgrade, fails it and adds no
    // words about a way.
    if (Way >= 0 && Way < static_cast<int32>(Spec.Branches.size()))
    {
        DrawParagraph(Lines, Spec.Branches[Way].Summary.ToString(), 1.0f, TextColor, 4.0f * S);
        if (const FString Override = BwAttackOverrideLine(Spec, After); !Override.IsEmpty())
        {
            DrawParagraph(Lines, Override, 1.0f, TextColor, 0.0f);
        }
    }
    // With an empty Max plan, StatsAfter belongs to the level that was raised to 1 for the
    // heading. Comparing with it would show gains that the button cannot buy.
    if (!MaxPlan || MaxPlan->Levels >= 1)
    {
        // The rate is one plus the aura bonus: a bonus of 0.2 gives 1.2 for the rows of both
        // sides.
        AddComparisonLines(Lines, Rules, Spec, StatsBefore, After, StatsAfter, {true, 1.0f + Tower.GetAuraBonus()});
    }
    DrawCardPanel(Lines, false, true, false, nullptr, 0.0f);
}

// Plan holds one index into Towers for each level bought, so a tower that gains two levels is in
// it twice. The text is rebuilt only when the key changes, but the panel is drawn on every call
// that passes the first check.
void ABwHUD::DrawUpgradeAllCard(const ABwGameState& GameState, const TArray<ABwTowerBase*>& Towers,
                                const TArray<int32>& Plan, const int64 Cost, const bool bMax, const int32 Way)
{
    using namespace BwHUDUpgradeCardsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || Plan.empty() || (!bMax && !FBwPlayerSettings::Get().bChangeDetails))
    {
        return;
    }
    const int32 Count = static_cast<int32>(Towers.size());
    TArray<int32>& Levels = UpgradeAllLevelsScratch;
    // Sets every count back to 0 and sizes the list to Towers, reusing the member's memory between
    // calls. Plan {0, 2, 0} with three towers then gives {2, 0, 1}.
    Levels.assign(static_cast<size_t>(Count), 0);
    for (const int32 Index : Plan)
    {
        // An index outside Towers is skipped and adds no level to any tower; Cost is printed as
        // passed in and not worked out again from these counts.
        if (Index >= 0 && Index < Count)
        {
            ++Levels[Index];
        }
    }
    // The lines go stale with the plan, the towers (ids, levels, ways, specs), the rules, and how the card is drawn:
    // the interface and text scales and the palette.
    uint32 Key = HashCombine(GetTypeHash(Cost), GetTypeHash(bMax ? 1 : 0));
    Key = HashCombine(HashCombine(Key, GetTypeHash(UIScale)), GetTypeHash(Way));
    Key = HashCombine(HashCombine(Key, GetTypeHash(TextScale)), GetTypeHash(bHighContrast ? 1 : 0));
    // Better and Worse are constants, so they need no place in the key; these colours can change
    // while the card is up.
    for (const FLinearColor& Colour : {TextColor, MutedTextColor, AccentColor, Palette.Panel})
    {
        Key = BwMixColour(Key, Colour);
    }
    Key = BwTowerPlanKey(Towers, Rules, Key);
    // Two plans can cost the same and spread their levels differently, so each tower's count goes
    // in. The aura bonus does too, because it feeds the DPS below. Any new input to the text has
    // to join the key, or old lines stay up. Towers must hold no null here.
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Key = HashCombine(Key, GetTypeHash(Levels[Index]));
        Key = HashCombine(Key, GetTypeHash(Towers[Index]->GetAuraBonus()));
    }
    if (Key != UpgradeAllKey || UpgradeAllLines.empty())
    {
        UpgradeAllKey = Key;
        UpgradeAllLines.clear();
        int32 Shown = 0;
        int32 Bought = 0;
        float AloneNow = 0.0f;
        float AloneAfter = 0.0f;
        float GroupNow = 0.0f;
        float GroupAfter = 0.0f;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ABwTowerBase& Tower = *Towers[Index];
            // Only towers that gain a level and have a spec enter the counts and sums. Counts of
            // {2, 0, 1} give 3 levels across 2 towers, and the DPS of the middle one is left out
            // of both sides.
            if (Levels[Index] <= 0 || !Tower.HasSpec())
            {
                continue;
            }
            ++Shown;
            Bought += Levels[Index];
            const FBwTowerSpec After = Way >= 0 ? Tower.Spec.WithBranch(Way) : Tower.Spec;
            // The same factor goes into the figures now and later, so an aura scales both sides
            // and the difference is the upgrade's own.
            const float Aura = 1.0f + Tower.GetAuraBonus();
            const FBwTowerDps Now = BwTowerDps(Tower.Spec, Tower.GetStats(), Estimate, Aura, Rules);
            const FBwTowerDps Later = BwTowerDps(
                After,
                BwGetTrainedTowerStats(After, Tower.Tier + Levels[Index], Tower.MasteryRank, Rules, &Tower.Training),
                Estimate, Aura, Rules);
            AloneNow += Now.Single;
            AloneAfter += Later.Single;
            GroupNow += Now.Group;
            GroupAfter += Later.Group;
        }
        // The way's name is read from the first tower. With no towers, or a Way outside that
        // tower's branches, the heading keeps "Max" or "Upgrade all".
        const ABwTowerBase* const First = Towers.empty() ? nullptr : Towers.front();
        FString Label = bMax ? FString("Max") : FString("Upgrade all");
        if (First && Way >= 0 && Way < static_cast<int32>(First->Spec.Branches.size()))
        {
            Label = FString::Printf("%s way%s", *First->Spec.Branches[Way].Name.ToString(), bMax ? ", Max" : "");
        }
        DrawParagraph(UpgradeAllLines,
                      FString::Printf("%s: %d level%s across %d tower%s for %s %s", *Label, Bought, Plural(Bought),
                                      Shown, Plural(Shown), *BwCountText(static_cast<double>(Cost)),
                                      *BwResourceName(GetActiveTheme())),
                      1.2f, AccentColor, 0.0f);
        if (Shown > 0)
        {
            // As on the single card, the two sums decide the colour and a tie is green.
            DrawParagraph(UpgradeAllLines,
                          FString::Printf("Their effective DPS together %s -> %s%s alone  |  %s -> %s%s vs %d each",
                                          *BwStatNumberText(AloneNow), *BwStatNumberText(AloneAfter),
                                          *BwUpgradeAllChange(AloneNow, AloneAfter), *BwStatNumberText(GroupNow),
                                          *BwStatNumberText(GroupAfter), *BwUpgradeAllChange(GroupNow, GroupAfter),
                                          Bunched),
                          1.1f, GroupNow + AloneNow > GroupAfter + AloneAfter ? Worse : Better, 6.0f * UIScale);
        }
    }
    DrawCardPanel(UpgradeAllLines, false, true, false, nullptr, 0.0f);
}
