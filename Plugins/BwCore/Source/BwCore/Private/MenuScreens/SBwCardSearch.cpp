/*
 * Lays a text field over a rectangle given in canvas pixels and holds keys back from the game
 * while that field has the focus. SetPlacement stores the rectangle, the canvas size, the active
 * flag and the time; the bound getters read them during layout, and Tick ends the search once
 * placements stop coming. The functions after the widget's own work on a holder that keeps the
 * widget between calls, and the last one enters them in the HUD's hook table.
 */
#include "MenuScreens/SBwCardSearch.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Hud/BwCardSearchHooks.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwCardSearch"

namespace BwCardSearchWidgetPrivate
{
SBwCardSearch* GetSearch(const TSharedPtr<FBwViewportWidget>& Holder)
{
    // The cast is unchecked: a holder passed to these functions must hold an SBwCardSearch and no
    // other widget.
    return Holder && Holder->Widget ? static_cast<SBwCardSearch*>(Holder->Widget.get()) : nullptr;
}

double SlateNow()
{
    // Tick compares this value with its own InCurrentTime, so both must come from the same clock.
    return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCurrentTime() : 0.0;
}

// Differs from the holder's Remove in that the focus goes back only if the field has it, so a
// screen opened meanwhile keeps its keys. Viewport is left as it is; Show sets it again before
// adding a new widget.
void TakeOff(FBwViewportWidget& Holder)
{
    if (!Holder.Widget)
    {
        return;
    }
    // Asked first, while the widget is still on the viewport and can tell whether its field has
    // the focus.
    static_cast<SBwCardSearch*>(Holder.Widget.get())->ReleaseFocus();
    if (UGameViewportClient* const Client = Holder.Viewport.Get())
    {
        Client->RemoveViewportWidgetContent(Holder.Widget);
    }
    Holder.Widget.reset();
}
} // namespace BwCardSearchWidgetPrivate

void SBwCardSearch::Construct(const FArguments&)
{
    // The widget and its padding box let the mouse through to the HUD; just the field and its
    // button can be hit. The text box is told not to drop the focus on a commit, because
    // OnSearchCommitted decides that by the kind of commit.
    SetVisibility(EVisibility::SelfHitTestInvisible);
    ChildSlot.HAlign(HAlign_Left)
        .VAlign(VAlign_Top)
            [SNew(SBox)
                 .Visibility(EVisibility::SelfHitTestInvisible)
                 .Padding(this, &SBwCardSearch::GetFieldPadding)
                     [SNew(SBox)
                          .Visibility(this, &SBwCardSearch::GetFieldVisibility)
                          .WidthOverride(this, &SBwCardSearch::GetFieldWidth)
                          .HeightOverride(this, &SBwCardSearch::GetFieldHeight)
                              [SNew(SHorizontalBox) +
                               SHorizontalBox::Slot().FillWidth(
                                   1.0f)[SAssignNew(SearchBox, SEditableTextBox)
                                             .HintText(LOCTEXT("Hint", "Search: aura, speed, range..."))
                                             .Font(this, &SBwCardSearch::GetFieldFont)
                                             .ClearKeyboardFocusOnCommit(false)
                                             .OnTextCommitted(this, &SBwCardSearch::OnSearchCommitted)] +
                               SHorizontalBox::Slot().AutoWidth().Padding(
                                   4, 0, 0, 0)[SNew(SButton)
                                                   .ButtonStyle(&FBwMenuStyle::GetButtonStyle())
                                                   .ContentPadding(FMargin(10.0f, 0.0f, 10.0f, 0.0f))
                                                   .HAlign(HAlign_Center)
                                                   .VAlign(VAlign_Center)
                                                   .Visibility(this, &SBwCardSearch::GetClearVisibility)
                                                   .OnClicked(this, &SBwCardSearch::OnClearClicked)
                                                       [SNew(STextBlock)
                                                            .Text(LOCTEXT("Clear", "X"))
                                                            .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                                            .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]]]]];
}

void SBwCardSearch::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
    SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
    // With the last placement at 10.0 s, a tick at 11.5 s does nothing yet and one at 11.6 s
    // resets. Reset clears bActive, so this runs once per lost card.
    if (bActive && InCurrentTime - LastShowTime > StaleSeconds)
    {
        Reset();
    }
}

FReply SBwCardSearch::OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // The preview pass runs from the outer widgets inwards, so Escape is caught here before the
    // text box can act on it.
    if (!HasSearchFocus() || InKeyEvent.GetKey() != EKeys::Escape)
    {
        return SCompoundWidget::OnPreviewKeyDown(MyGeometry, InKeyEvent);
    }
    if (GetText().IsEmpty())
    {
        ReleaseFocus();
    }
    else
    {
        ClearText();
    }
    return FReply::Handled();
}

FReply SBwCardSearch::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // What the box passes on (function keys, arrows) stops here while it has the keys: a key typed into the search
    // never builds, sells or opens anything. Tab still moves the focus.
    if (HasSearchFocus() && InKeyEvent.GetKey() != EKeys::Tab)
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

FReply SBwCardSearch::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // Releases are held back along with the presses. Tab is no exception here, unlike in
    // OnKeyDown.
    if (HasSearchFocus())
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyUp(MyGeometry, InKeyEvent);
}

FString SBwCardSearch::GetText() const
{
    // The box holds the sole copy of the search text; nothing is stored on a change, so callers
    // read it when they need it.
    return SearchBox ? SearchBox->GetText().ToString() : FString();
}

void SBwCardSearch::ClearText()
{
    if (SearchBox)
    {
        SearchBox->SetText(FText::GetEmpty());
    }
}

void SBwCardSearch::Reset()
{
    // Text can remain after a placement has turned the field inactive, since that gives up just
    // the focus. Such a box still goes on to be emptied.
    if (!bActive && GetText().IsEmpty())
    {
        return;
    }
    bActive = false;
    ReleaseFocus();
    ClearText();
}

void SBwCardSearch::SetPlacement(const FBox2D& InCardRect, const FVector2D& InCanvasSize, const bool bInActive)
{
    CardRect = InCardRect;
    CanvasSize = InCanvasSize;
    bActive = bInActive;
    // Inactive placements move the time on too, though Tick looks at it only while the field is
    // active.
    LastShowTime = BwCardSearchWidgetPrivate::SlateNow();
}

void SBwCardSearch::ReleaseFocus()
{
    // The check keeps this from pulling the focus away from another widget that has it by now.
    if (HasSearchFocus() && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    }
}

float SBwCardSearch::GetScale() const
{
    // A widget 1280 units wide over a canvas of 1920 pixels gives 2/3, so a card at x 300 puts the
    // field at 200. Before the first layout, or without a canvas size, the scale is 1, which
    // avoids a division by zero. The width's factor serves both axes.
    const double Width = GetCachedGeometry().GetLocalSize().X;
    return CanvasSize.X > 1.0 && Width > 1.0 ? static_cast<float>(Width / CanvasSize.X) : 1.0f;
}

bool SBwCardSearch::HasSearchFocus() const
{
    return SearchBox && SearchBox->HasKeyboardFocus();
}

FMargin SBwCardSearch::GetFieldPadding() const
{
    const float Scale = GetScale();
    // The slot is aligned left and top, so left and top padding act as the field's position.
    return FMargin(static_cast<float>(CardRect.Min.X) * Scale, static_cast<float>(CardRect.Min.Y) * Scale, 0.0f, 0.0f);
}

EVisibility SBwCardSearch::GetFieldVisibility() const
{
    // Collapsing hides the field but not the widget around it, which still ticks.
    return bActive ? EVisibility::Visible : EVisibility::Collapsed;
}

FOptionalSize SBwCardSearch::GetFieldWidth() const
{
    return static_cast<float>(CardRect.Max.X - CardRect.Min.X) * GetScale();
}

FOptionalSize SBwCardSearch::GetFieldHeight() const
{
    return static_cast<float>(CardRect.Max.Y - CardRect.Min.Y) * GetScale();
}

FSlateFontInfo SBwCardSearch::GetFieldFont() const
{
    // The text follows the field's height within 10 to 40: a height of 60 gives 25.2, one of 20
    // would give 8.4 and is raised to 10, one of 100 would give 42 and is cut to 40.
    const float Size = std::max(std::min(GetFieldHeight().Get() * 0.42f, 40.0f), 10.0f);
    return FBwMenuStyle::Instance().Font(Size, false);
}

EVisibility SBwCardSearch::GetClearVisibility() const
{
    // Collapsed, not hidden, so an empty search leaves the button's room to the text box.
    return SearchBox && !GetText().IsEmpty() ? EVisibility::Visible : EVisibility::Collapsed;
}

FReply SBwCardSearch::OnClearClicked()
{
    ClearText();
    ReleaseFocus();
    return FReply::Handled();
}

void SBwCardSearch::OnSearchCommitted(const FText&, const ETextCommit::Type CommitType)
{
    // A commit also comes when the focus moves elsewhere. Sending the focus to the game then would
    // take it from the widget the player has just chosen, so only Enter does it.
    if (CommitType == ETextCommit::OnEnter && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    }
}

void FBwViewportWidget::Show(TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const InViewport,
                             const FBox2D& CardRect, const FVector2D& CanvasSize, const bool bActive)
{
    if (!InViewport)
    {
        return;
    }
    FBwViewportWidget& Kept = BwGetHolder(Holder);
    // A viewport that has gone reads as null and counts as another one. The new widget starts with
    // an empty search; what was typed in the old one goes with it.
    if (!Kept.Widget || Kept.Viewport.Get() != InViewport)
    {
        // Must run before Viewport is overwritten, as it takes the old widget off the viewport
        // remembered there.
        BwCardSearchWidgetPrivate::TakeOff(Kept);
        Kept.Viewport = InViewport;
        Kept.Widget = SNew(SBwCardSearch);
        InViewport->AddViewportWidgetContent(Kept.Widget, SBwCardSearch::ZOrder);
    }
    SBwCardSearch& Search = *static_cast<SBwCardSearch*>(Kept.Widget.get());
    Search.SetPlacement(CardRect, CanvasSize, bActive);
    // A collapsed field that kept the focus would go on holding keys back from the game. The text
    // stays until the search is reset.
    if (!bActive)
    {
        Search.ReleaseFocus();
    }
}

void FBwViewportWidget::RemoveAfterNotify(TSharedPtr<FBwViewportWidget>& Holder)
{
    if (Holder)
    {
        // The holder itself remains, empty, and the next Show fills it again.
        BwCardSearchWidgetPrivate::TakeOff(*Holder);
    }
}

FString BwGetCardSearchText(const TSharedPtr<FBwViewportWidget>& Holder)
{
    const SBwCardSearch* const Search = BwCardSearchWidgetPrivate::GetSearch(Holder);
    // No widget and an empty search give the same answer, so a caller need not tell them apart.
    return Search ? Search->GetText() : FString();
}

void BwClearCardSearch(const TSharedPtr<FBwViewportWidget>& Holder)
{
    if (SBwCardSearch* const Search = BwCardSearchWidgetPrivate::GetSearch(Holder))
    {
        // Ends the search, not just its text: the field stays collapsed until a placement makes it
        // active again.
        Search->Reset();
    }
}

bool BwCardSearchHasFocus(const TSharedPtr<FBwViewportWidget>& Holder)
{
    const SBwCardSearch* const Search = BwCardSearchWidgetPrivate::GetSearch(Holder);
    return Search && Search->HasSearchFocus();
}

void BwReleaseCardSearchFocus(const TSharedPtr<FBwViewportWidget>& Holder)
{
    if (SBwCardSearch* const Search = BwCardSearchWidgetPrivate::GetSearch(Holder))
    {
        Search->ReleaseFocus();
    }
}

void BwInstallCardSearchHooks()
{
    // Plain assignments to one shared table, so running this again just writes the same entries.
    FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    Hooks.Show = &FBwViewportWidget::Show;
    Hooks.GetText = &BwGetCardSearchText;
    Hooks.Clear = &BwClearCardSearch;
    Hooks.HasFocus = &BwCardSearchHasFocus;
    Hooks.ReleaseFocus = &BwReleaseCardSearchFocus;
    Hooks.Remove = &FBwViewportWidget::RemoveAfterNotify;
}

#undef LOCTEXT_NAMESPACE
