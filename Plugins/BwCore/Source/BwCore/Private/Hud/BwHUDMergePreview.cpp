// The details card's merge preview while a merge is set up: the tower the merge makes, against the source, what it
// is worth, whose approval it needs and how to finish it, with a graph of what the merge makes beside it.

#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"

#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerCardTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwHitEffectTexts.h"
#include "TowerNumbers/BwRoleWeights.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>
#include <cmath>

namespace BwHUDMergePreviewPrivate
{
// Gathers the source and its live partners, works out the merged tower's stats with the viewing
// player's training, and words the result into MergePreviewLines and MergePreviewFooter. With
// details on, DrawCardPanel draws both lists and the graph stands beside the card; with details
// off, the lists are still filled but the graph alone is drawn. The free functions turn plain
// values into the parts list, sale value and footer. IsGraphView and SetGraphView store the choice
// between the two views and must stay each other's inverse.
const FLinearColor WarningOrange(1.0f, 0.55f, 0.35f, 1.0f);
} // namespace BwHUDMergePreviewPrivate

// Up to three partners are named after the source; from four on they become a number that leaves
// the source out, so a source A with four partners reads "A + 4 towers".
FString BwMergePartsText(const FString& Source, const TArray<FString>& Members)
{
    if (Members.size() > 3)
    {
        return FString::Printf("%s + %d towers", *Source, static_cast<int32>(Members.size()));
    }
    FString Text = Source;
    for (const FString& Member : Members)
    {
        Text += " + " + Member;
    }
    return Text;
}

int64 BwMergeSaleValue(const TArray<int64>& Spent, const float SellRefund)
{
    int64 Sum = 0;
    for (const int64 Gold : Spent)
    {
        Sum = BwSaturatingAdd(Sum, Gold);
    }
    return BwRoundToInt64(static_cast<double>(Sum) * static_cast<double>(SellRefund));
}

// List mode wins over a queue when both are set. Members leaves out the source, so the list
// wording adds it back: two partners read "Merge 3 now".
FString BwMergeFooterText(const bool bList, const bool bQueued, const int32 Members)
{
    if (bList)
    {
        return FString::Printf("Merge %d now  |  click a tower to add or remove  |  Esc or right-click cancels",
                               Members + 1);
    }
    if (bQueued)
    {
        return FString::Printf(
            "Release Shift (or Merge all) to merge all %d  |  Shift-click a queued tower to remove it", Members);
    }
    return "Click to merge  |  Shift-click queues more  |  Esc or right-click cancels";
}

bool ABwHUD::IsGraphView(const FName Section) const
{
    if (Section == FName("MergePreview"))
    {
        // The stored flag is a departure from the player's setting, not the view itself. With
        // bChangeDetails on and no flip, true == false gives the details; with it off and no flip,
        // false == false gives the graph.
        return FBwPlayerSettings::Get().bChangeDetails == bMergePreviewFlipped;
    }
    // Sections other than the two named ones share a single flag, so switching one of those
    // switches the others too.
    return Section == FName("Towers") ? bGraphView : bCardGraphView;
}

void ABwHUD::SetGraphView(const FName Section, const bool bGraph)
{
    if (Section == FName("MergePreview"))
    {
        // Solves the comparison in IsGraphView for the flag: asking for the graph while
        // bChangeDetails is on stores true, and reading back true == true gives the graph again.
        bMergePreviewFlipped = FBwPlayerSettings::Get().bChangeDetails == bGraph;
    }
    else if (Section == FName("Towers"))
    {
        bGraphView = bGraph;
    }
    else
    {
        bCardGraphView = bGraph;
    }
}

void ABwHUD::AddMergePreviewSection(ABwGameState& GameState, ABwPlayerController& Controller,
                                    const FBwTowerSpec& Result, const bool bDetails)
{
    using namespace BwHUDMergePreviewPrivate;
    ABwTowerBase* const Source = Controller.MergeSourceTower.Get();
    TArray<ABwTowerBase*> Members;
    for (const TWeakObjectPtr<ABwTowerBase>& Entry : Controller.MergePartnersShown)
    {
        // Partners are held weakly, so one that was destroyed since it was picked drops out here
        // and counts in none of the texts below.
        if (ABwTowerBase* const Tower = Entry.Get())
        {
            Members.push_back(Tower);
        }
    }
    if (!Source || Members.empty())
    {
        return;
    }
    // Comes after the early return, so a merge without a source or a live partner adds no section
    // to flip.
    FlipSections.push_back(FName("MergePreview"));
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    // The result is judged as the viewing player's tower, with their training and skill rank.
    // Without a player state, the source's own stored values stand in.
    const FBwTraining Training = Player ? Player->GetTraining() : Source->Training;
    const int32 Rank = Player ? Player->GetSkillRank(Result.Mastery.SkillNode) : Source->MasteryRank;
    // Stats are for level 1, which the level label and the level 2 cost further down rely on as
    // well.
    const FBwTowerStats Stats = BwGetTrainedTowerStats(Result, 1, Rank, Rules, &Training);
    const float S = UIScale;
    const auto Name = [this](const ABwTowerBase& Tower) { return BwGetTowerDisplayName(Tower.Spec, this); };

    TArray<FBwCardLine>& Lines = MergePreviewLines;
    // The list is a member that outlives the call, so without the clear the old lines would stay
    // and the new ones pile up after them.
    Lines.clear();
    FBwCardBuilder Card{*this, Lines, false};
    Card.Paragraph("Merge preview", 0.9f, MutedTextColor, 0.0f);
    Card.Paragraph(Result.DisplayName.ToString(), 1.5f, AccentColor, 0.0f);
    if (Controller.IsNewCombo(BwComboKey(Result)))
    {
        Card.Paragraph("New combo! It joins your combo list.", 1.1f, AccentColor, 0.0f);
    }
    TArray<FString> MemberNames;
    // Starts with the source's own gold, so the sale value covers the source as well as its
    // partners.
    TArray<int64> Spent{Source->TotalSpent};
    for (const ABwTowerBase* const Member : Members)
    {
        MemberNames.push_back(Name(*Member));
        Spent.push_back(Member->TotalSpent);
    }
    // The mega merge note compares the result with the source alone: a source that already has the
    // result's MegaRank gets no note, whatever its partners have.
    Card.Paragraph(FString::Printf("%s  |  generation %d%s", *BwMergePartsText(Name(*Source), MemberNames),
                                   Result.Generation, Source->Spec.MegaRank < Result.MegaRank ? "  |  mega merge" : ""),
                   1.0f, MutedTextColor, 0.0f);
    if (Result.ValueLevels > 0.0f)
    {
        Card.Paragraph("Worth all the gold in it: plays as " + Result.LevelLabel(1), 1.0f, MutedTextColor, 0.0f);
    }
    AddComparisonLines(Lines, Rules, Source->Spec, Source->GetStats(), Result, Stats, {true, 1.0f});
    Card.Paragraph(FString::Printf("Changes are against %s.", *Name(*Source)), 0.85f, MutedTextColor, 0.0f);
    Card.Paragraph(BwDescribeTowerAttack(Result, Stats, Rules), 1.0f, TextColor, 8.0f * S);
    for (const FBwTowerTrait& Trait : Result.GetSortedTraits())
    {
        Card.Paragraph(FString::Printf("%s (%s): %s", *BwTraitDisplayName(Trait.Trait), *BwTraitTierName(Trait.Tier),
                                       *BwDescribeTraitShort(Trait.Trait, Stats, Rules)),
                       1.0f, BwTraitColour(Trait.Trait), 4.0f * S);
    }
    if (const FString Effects = BwDescribeHitEffects(Result); !Effects.IsEmpty())
    {
        Card.Paragraph(Effects, 1.0f, TextColor, 4.0f * S);
    }
    // Names only: the preview is no place for the card's folding parts.
    AddVariantSummary(Card, "Crit fusions", BwDescribeCritVariants(Result, Stats, Rules),
                      BwTraitColour(EBwTrait::Crit));
    AddVariantSummary(Card, "Frost nova fusions", BwDescribeNovaFusions(Result, Stats, Rules),
                      BwTraitColour(EBwTrait::FrostNova));
    for (const FString& Line : BwDescribeSignatureSources(Result, Stats, Rules))
    {
        Card.Paragraph(Line, 1.0f, AccentColor, 4.0f * S);
    }
    // Without rules the refund is 0, so the sale value is 0 instead of a read through a null
    // pointer.
    const int64 Sale = BwMergeSaleValue(Spent, Rules ? Rules->SellRefund : 0.0f);
    Card.Paragraph(FString::Printf("Sells for %s gold. Merging is free.", *BwCountText(static_cast<double>(Sale))),
                   1.0f, MutedTextColor, 10.0f * S);
    Card.Paragraph(
        FString::Printf("Level %d costs %s gold.", 2, *BwCountText(static_cast<double>(Result.GetLevelCost(1, Rules)))),
        1.0f, MutedTextColor, 0.0f);
    const int32 Layers = static_cast<int32>(Result.Hats.size());
    // A crowned layer counts as a layer and as a crown, so three layers with one crowned read "3
    // layers, 1 crown".
    const int32 Crowns = static_cast<int32>(std::count_if(Result.Hats.begin(), Result.Hats.end(),
                                                          [](const FBwHatLayer& Hat) { return Hat.CrownRank > 0; }));
    // The inner Printf makes a temporary string that lives until this whole statement ends, which
    // keeps the pointer passed for the last %s valid. Kept in a separate const char* first, it
    // would dangle.
    Card.Paragraph(FString::Printf("Hat stack: %d layer%s%s", Layers, Layers == 1 ? "" : "s",
                                   Crowns > 0 ? *FString::Printf(", %d crown%s", Crowns, Crowns == 1 ? "" : "s") : ""),
                   1.0f, MutedTextColor, 0.0f);
    TArray<FString> Owners;
    TArray<ABwTowerBase*> All{Source};
    All.insert(All.end(), Members.begin(), Members.end());
    for (const ABwTowerBase* const Tower : All)
    {
        const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        // The viewer's own towers and ownerless ones need no approval. The name check lists a
        // player once even when several of their towers take part.
        if (Owner && Owner != Player && std::find(Owners.begin(), Owners.end(), Owner->GetPlayerName()) == Owners.end())
        {
            Owners.push_back(Owner->GetPlayerName());
        }
    }
    if (!Owners.empty())
    {
        Card.Paragraph(FString::Printf("Needs %s's approval.", *FString::Join(Owners, " and ")), 1.0f, WarningOrange,
                       6.0f * S);
    }
    FString Better;
    // Gain is a fraction that is multiplied by 100 for the text, so 0.12 reads 12%. Better is
    // filled in by the call and has a use only when the gain is above zero.
    if (const float Gain = BwGetBetterTrainerGain(Result, All, Player, Rules, Better); Gain > 0.0f)
    {
        Card.Paragraph(FString::Printf("Your skills are weaker than %s's: %.0f%% less damage by level 3.", *Better,
                                       static_cast<double>(Gain) * 100.0),
                       1.0f, WarningOrange, 6.0f * S);
    }
    TArray<FBwCardLine>& Footer = MergePreviewFooter;
    Footer.clear();
    FBwCardBuilder FooterCard{*this, Footer, false};
    // Whether the merge counts as queued comes from MergePartners, while the number comes from the
    // live towers gathered above out of MergePartnersShown.
    FooterCard.Paragraph(
        BwMergeFooterText(Controller.bMergeList, !Controller.MergePartners.empty(), static_cast<int32>(Members.size())),
        1.0f, AccentColor, 6.0f * S);

    float GraphX = 24.0f * S;
    float GraphY = 134.0f * S;
    if (bDetails)
    {
        DrawCardPanel(Lines, true, true, false, &Footer, 0.0f);
        // Read after DrawCardPanel has run, so the graph goes by the card's place as that call
        // leaves it.
        GraphX = static_cast<float>(CardX) + 600.0f * S + 10.0f * S;
        GraphY = static_cast<float>(CardY);
    }
    else
    {
        AddCoveredArea(FBox2D(FVector2D(0.0, 0.0), ScreenSize), false, true);
        const float H = S * BwApplyTextScale(0.85f, TextScale) * LineUnitHeight +
                        S * (BwApplyTextScale(0.75f, TextScale) * LineUnitHeight + 24.0f) + 276.0f * S;
        // Puts 45% of the free height above the graph, but at least 134 units. At scale 1, a
        // canvas 1080 high and a graph of 400 give 0.45 * 680 = 306.
        GraphY = std::max(0.45f * (Canvas->ClipY - H), 134.0f * S);
        const float Reserve = GetBottomReserve(&GameState);
        if (GraphY + H > Canvas->ClipY - Reserve)
        {
            // Lifts a graph that would reach into the bottom reserve. At scale 1, with a height of
            // 600, a graph of 400 and a reserve of 100, it moves from 134 up to 100. The 24 unit
            // floor wins over the reserve, so on a very short canvas the top edge stays in view.
            GraphY = std::max(Canvas->ClipY - Reserve - H, 24.0f * S);
        }
    }
    // The source's aura bonus goes into both sides, so the graph's differences come from the merge
    // and not from a change of aura.
    const float Aura = 1.0f + Source->GetAuraBonus();
    const TArray<FBwRoleWeight> Before = BwDescribeTowerRoles(Source->Spec, Source->GetStats(), Rules, Aura);
    const TArray<FBwRoleWeight> After = BwDescribeTowerRoles(Result, Stats, Rules, Aura);
    DrawStatGraph(GraphX, GraphY, "What the merge makes", Before, &After, "merged",
                  bDetails ? "Hide details" : "Show details", -1.0f);
}
