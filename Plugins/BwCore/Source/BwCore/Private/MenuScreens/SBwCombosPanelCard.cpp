/*
 * Builds the widgets of one combo in the list, fills the card column for a chosen combo, and
 * decides whether a click on a combo places it or opens its card. A right click on a row goes
 * straight to OpenCard, while the card's own button goes through OnCardClicked, which tests again
 * whether the combo may be placed. The card is written from top to bottom by appending to CardBox,
 * so the order of the calls is the order on screen. Handlers that outlive the call that made them
 * hold the row by shared pointer and the panel only weakly.
 */
#include "Events/InputEvents.h"
#include "GameFramework/MouseCursor.h"
#include "Hud/BwTowerTexts.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "Players/BwBuildCosts.h"
#include "Profile/BwComboKeys.h"
#include "Rules/BwGameRules.h"
#include "Styling/CoreStyle.h"
#include "TowerNumbers/BwHitEffectTexts.h"
#include "TowerNumbers/BwMasteryTexts.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/STableRow.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#define LOCTEXT_NAMESPACE "BwCombos"

namespace BwCombosPanelCardPrivate
{
// The heart's texture is white, so these tints are its whole colour: pink for a favourite, white
// at a fifth of full opacity otherwise.
const FLinearColor FavouriteTint(1.0f, 0.35f, 0.5f, 1.0f);
const FLinearColor NotFavouriteTint(1.0f, 1.0f, 1.0f, 0.2f);
// The bunch the card's group damage is figured on, and the enemy it is figured against.
constexpr int32 CardBunch = 5;
constexpr FBwDpsTarget CardTarget{0.0f, 0.2f, 0.0f, 1.0f};
} // namespace BwCombosPanelCardPrivate

// Lays out star, recipe, name, cost and heart, then attaches the hover hints. Name, cost and star
// are fixed when the row is built, as those fields of FRow don't change afterwards; bFavourite
// does, so the heart reads it live.
TSharedRef<ITableRow> SBwCombosPanel::OnGenerateComboRow(FRowPtr Row, const TSharedRef<STableViewBase>& OwnerTable)
{
    using namespace BwCombosPanelCardPrivate;
    // The handlers below capture a raw this, and this weak pointer tells them whether the panel
    // still exists. A shared pointer would make a cycle: the panel owns the list, the list its
    // rows, and the rows would own the panel.
    const TWeakPtr<SWidget> Weak = AsShared();
    // Star and Heart stay null until SAssignNew fills them while Content is built, so the hints
    // can only be attached after that.
    TSharedPtr<SBwCombosHintBox> Star;
    TSharedPtr<SBwCombosHintBox> Heart;
    const bool bMade = Row->bMade;
    const TSharedRef<SWidget> Content =
        SNew(SBorder)
            .BorderImage(FCoreStyle::Get().GetBrush("NoBorder"))
            .OnMouseButtonDown_Lambda(
                [this, Weak, Row](const FGeometry&, const FPointerEvent& Event)
                {
                    // Only the right button is taken here. A left press is passed on unhandled, so
                    // the table row around this content can still treat it as a click on the
                    // combo.
                    if (!Weak.lock() || Event.GetEffectingButton() != EKeys::RightMouseButton)
                    {
                        return FReply::Unhandled();
                    }
                    OpenCard(Row);
                    return FReply::Handled();
                })[SNew(SHorizontalBox) +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .VAlign(VAlign_Center)
                       .Padding(0, 0, 8, 0)[SAssignNew(Star, SBwCombosHintBox)
                                                .WidthOverride(22.0f)
                                                .HeightOverride(22.0f)[SNew(SImage)
                                                                           .Image(GetShapeBrush(true).get())
                                                                           .ColorAndOpacity(AccentColor)
                                                                           .Visibility(bMade && Row->bSignature
                                                                                           ? EVisibility::Visible
                                                                                           : EVisibility::Hidden)]] +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .VAlign(VAlign_Center)
                       .Padding(0, 0, 18, 0)[SNew(SBox).MinDesiredWidth(350.0f)[MakeRecipePicture(*Row, 40.0f, true)]] +
                   SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
                       VAlign_Center)[SNew(STextBlock)
                                          .Text(bMade ? Row->Spec.DisplayName : LOCTEXT("Locked", "???"))
                                          .Font(FBwMenuStyle::FontAttribute(17.0f, bMade))
                                          .ColorAndOpacity(bMade ? FBwMenuStyle::TextColorAttribute()
                                                                 : FBwMenuStyle::MutedTextColorAttribute())
                                          .AutoWrapText(true)] +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .VAlign(VAlign_Center)
                       .Padding(12, 0, 4, 0)[SNew(STextBlock)
                                                 .Text(bMade ? FText::Format(LOCTEXT("Cost", "{0} gold"),
                                                                             FText::AsNumber(Row->Cost))
                                                             : FText::GetEmpty())
                                                 .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                 .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .VAlign(VAlign_Center)
                       .Padding(4, 0, 0,
                                0)[SNew(SBorder)
                                       .BorderImage(FCoreStyle::Get().GetBrush("NoBorder"))
                                       .Padding(FMargin(4.0f))
                                       .Cursor(EMouseCursor::Hand)
                                       .Visibility(bMade ? EVisibility::Visible : EVisibility::Collapsed)
                                       .OnMouseButtonDown_Lambda(
                                           [this, Weak, Row](const FGeometry&, const FPointerEvent& Event)
                                           {
                                               // Taking the left press stops it from also counting
                                               // as a click on the combo. Any other button bubbles
                                               // up to the row's outer border, so a right click on
                                               // the heart still opens the card.
                                               if (!Weak.lock() || Event.GetEffectingButton() != EKeys::LeftMouseButton)
                                               {
                                                   return FReply::Unhandled();
                                               }
                                               ToggleFavourite(Row);
                                               return FReply::Handled();
                                           })[SAssignNew(Heart, SBwCombosHintBox)
                                                  .WidthOverride(22.0f)
                                                  .HeightOverride(22.0f)[SNew(SImage)
                                                                             .Image(GetShapeBrush(false).get())
                                                                             .ColorAndOpacity_Lambda(
                                                                                 [Row] {
                                                                                     // Read whenever the image is painted, so a flipped
                                                                                     // favourite changes colour without the row being
                                                                                     // built again.
                                                                                     return FSlateColor(
                                                                                         Row->bFavourite
                                                                                             ? FavouriteTint
                                                                                             : NotFavouriteTint);
                                                                                 })]]]];
    // The empty star's box keeps its room but takes no mouse, so it shows no hint.
    if (bMade && Row->bSignature)
    {
        AttachHint(*Star, "A signature tower");
    }
    else
    {
        Star->SetVisibility(EVisibility::SelfHitTestInvisible);
    }
    // No test for a made combo is needed: the border around the heart is collapsed for one not
    // made, so the mouse can't reach this box.
    AttachHint(*Heart, "Favourite: keeps it at the top of the list");
    return SNew(STableRow<FRowPtr>, OwnerTable).Padding(FMargin(8.0f, 4.0f, 8.0f, 4.0f))[Content];
}

// Appends one wrapping text line to the end of the card, with Bottom as the gap beneath it.
// CardBox must already exist, which OpenCard checks before its first line. The colour is passed on
// as an attribute, so a bound colour stays bound.
void SBwCombosPanel::AddCardLine(const FText& Text, TAttribute<FSlateColor> Colour, const float Size, const bool bBold,
                                 const float Bottom)
{
    CardBox->AddSlot().AutoHeight().Padding(0, 0, 0, Bottom)[SNew(STextBlock)
                                                                 .Text(Text)
                                                                 .Font(FBwMenuStyle::FontAttribute(Size, bBold))
                                                                 .ColorAndOpacity(std::move(Colour))
                                                                 .AutoWrapText(true)];
}

// Writes one of three cards, each ending in its own return: the prompt, the short locked card, or
// the full card, which gets a button at its end only over a match.
void SBwCombosPanel::OpenCard(const FRowPtr& Row)
{
    using namespace BwCombosPanelCardPrivate;
    // Until the card column has been built there is nothing to fill.
    if (!CardBox)
    {
        return;
    }
    // Lines are only ever appended, so without this the new card would appear below the previous
    // one.
    CardBox->ClearChildren();
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    const TAttribute<FSlateColor> Text = FBwMenuStyle::TextColorAttribute();
    const TAttribute<FSlateColor> Accent = FSlateColor(AccentColor);
    // The card's ordinary body line; titles and notes call AddCardLine themselves for other sizes
    // and gaps.
    const auto Line = [this](const FString& String, const TAttribute<FSlateColor>& Colour)
    { AddCardLine(FText::FromString(String), Colour, 14.0f, false, 6.0f); };
    // This has to come before the role count below, which dereferences both Row and Rules.
    if (!Row || !Rules)
    {
        AddCardLine(LOCTEXT("PickOne", "Right-click a combo for its level 1 card."), Muted, 15.0f, false, 6.0f);
        return;
    }
    // The length of Towers can't serve here: a combo of one kind lists its tower twice, so it has
    // two entries just like a combo of two kinds.
    const int32 Kinds = BwComboRoleCount(Row->Towers, *Rules);
    // A combo not made gives away only how many kinds it takes. Returning here keeps its name,
    // numbers and cost off the card, and the placing button too.
    if (!Row->bMade)
    {
        AddCardLine(LOCTEXT("LockedTitle", "Locked"), Muted, 24.0f, true, 6.0f);
        Line(Kinds == 1 ? FString("One kind of tower, merged with more of itself. Make it once and its card and name "
                                  "are here for good.")
                        : FString::Printf("%d kinds of tower, any number of each in any order. Make it once and its "
                                          "card and name are here for good.",
                                          Kinds),
             Muted);
        return;
    }
    const FBwTowerSpec& Spec = Row->Spec;
    // These level 1 stats feed the trait, attack, damage, signature, crit and nova lines below, so
    // all of them describe the same tower.
    const FBwTowerStats Stats = BwGetTowerStats(Spec, 1, 1, Rules.Get());
    AddCardLine(Spec.DisplayName, Accent, 24.0f, true, 2.0f);
    AddCardLine(LOCTEXT("LevelOne", "Level 1, as made (before your skills)"), Muted, 12.0f, false, 6.0f);
    CardBox->AddSlot().AutoHeight().HAlign(HAlign_Left).Padding(0, 4, 0, 10)[MakeRecipePicture(*Row, 52.0f, false)];
    Line(Row->TowerNames + (Kinds == 1 ? FString(": merged with more of itself, made here of two.")
                                       : FString(": any number of each, in any order. Made here of one each, merged "
                                                 "in this order.")),
         Text);
    // The cost is an int64 passed as a double, which holds whole numbers exactly up to 2^53, about
    // 9 million billion.
    Line(FString::Printf("Placing it costs %s gold (what its towers cost to build), where a Beacon beam runs.",
                         *BwWholeNumberString(static_cast<double>(Row->Cost))),
         Muted);
    for (const FBwTowerTrait& Trait : Spec.GetSortedTraits())
    {
        Line(FString::Printf("%s: %s", *BwTraitTierName(Trait.Tier), *BwDescribeTrait(Trait.Trait, Stats, Rules.Get())),
             Text);
    }
    Line(BwDescribeTowerAttack(Spec, Stats, Rules.Get()), Text);
    // A tower with no delivery gets a damage line only if it summons or eats; otherwise the line
    // is left out instead of showing figures for an attack it doesn't have.
    if (Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat))
    {
        const FBwTowerDps Dps = BwTowerDps(Spec, Stats, CardTarget, 1.0f, Rules.Get());
        // Both figures are rounded to whole numbers: 12.6 reads as 13, and 0.4 as 0.
        Line(FString::Printf("Damage a second: %.0f on one enemy, %.0f on a bunch of %d.", Dps.Single, Dps.Group,
                             CardBunch),
             Text);
    }
    // An empty description adds no line, as even an empty text block would leave its gap on the
    // card. The loops below likewise add nothing for an empty list.
    if (const FString Effects = BwDescribeHitEffects(Spec); !Effects.IsEmpty())
    {
        Line(Effects, Text);
    }
    for (const FString& Source : BwDescribeSignatureSources(Spec, Stats, Rules.Get()))
    {
        Line(Source, Accent);
    }
    for (const FString& Variant : BwDescribeCritVariants(Spec, Stats, Rules.Get()))
    {
        Line(Variant, Text);
    }
    for (const FString& Nova : BwDescribeNovaFusions(Spec, Stats, Rules.Get()))
    {
        Line(Nova, Text);
    }
    for (const FBwMergedMastery& Merged : Spec.MergedMasteries)
    {
        Line(FString::Printf("Mastery (Lv %d), %s's: %s", Merged.Mastery.Level, *BwMasteryKey(Merged.Mastery.SkillNode),
                             *BwDescribeMasteryForSpec(Spec, Merged, Rules.Get(), 1.0f)),
             Muted);
    }
    // Outside a match there is nowhere to place a tower, so the card ends without a button.
    if (!bInGame)
    {
        return;
    }
    // A combo that can't be placed still gets the button, disabled and labelled with the reason.
    // Size is tested first: 41 parts including an endless-only tower reads "Over 40 towers". With
    // 40 parts or fewer, CanPlace can only have failed on the endless rule, so the last label
    // needs no test of its own.
    const bool bCanPlace = CanPlace(*Row);
    const FText Label =
        bCanPlace ? FText::Format(LOCTEXT("PlaceIt", "Place it ({0} gold)"), FText::AsNumber(Row->Cost))
        : static_cast<int32>(Row->Towers.size()) > MostPlacedParts
            ? FText::Format(LOCTEXT("TooBig", "Over {0} towers: make it by merging"), FText::AsNumber(MostPlacedParts))
            : LOCTEXT("EndlessOnly", "Endless games only (the Bank)");
    const TWeakPtr<SWidget> Weak = AsShared();
    CardBox->AddSlot()
        .AutoHeight()
        .HAlign(HAlign_Left)
        .Padding(0, 10, 0, 0)[SNew(SButton)
                                  .ButtonStyle(&SelectedButtonStyle)
                                  .ContentPadding(FMargin(16.0f, 7.0f, 16.0f, 7.0f))
                                  .IsEnabled(bCanPlace)
                                  .OnClicked_Lambda(
                                      [this, Weak, Row]
                                      {
                                          BwPlayInterfaceSound("Interface.Click");
                                          // The strong reference is held until the handler's block
                                          // ends, because placing closes the screen and could
                                          // otherwise destroy the panel while OnCardClicked is
                                          // still running.
                                          if (const TSharedPtr<SWidget> Alive = Weak.lock())
                                          {
                                              OnCardClicked(Row);
                                          }
                                          return FReply::Handled();
                                      })[SNew(STextBlock)
                                             .Text(Label)
                                             .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                             .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]];
}

// Judges only the game mode and the size; whether the combo is made and a match is running is left
// to the callers. The limit is inclusive: 40 parts pass, 41 don't. In an endless game the towers
// aren't looked at, only their number.
bool SBwCombosPanel::CanPlace(const FRow& Row) const
{
    return (bEndless || !BwHasEndlessOnlyTower(Row.Towers, Rules.Get())) &&
           static_cast<int32>(Row.Towers.size()) <= MostPlacedParts;
}

void SBwCombosPanel::OnCardClicked(const FRowPtr& Row)
{
    // A null row is ignored here, whereas OpenCard would replace the current card with the prompt.
    if (!Row)
    {
        return;
    }
    // If any of these fails, the click falls through to the card, which shows the locked text or a
    // disabled button with the reason. An unbound delegate ends there too, so the click still does
    // something.
    if (bInGame && Row->bMade && CanPlace(*Row) && OnPlaceCombo.IsBound())
    {
        // Placing closes the screen: the delegate runs from a copy.
        const FOnPlaceCombo Place = OnPlaceCombo;
        // No member is touched after this call, since the panel may be on its way out by the time
        // it returns.
        Place.Execute(Row);
        return;
    }
    OpenCard(Row);
}

#undef LOCTEXT_NAMESPACE
