/*
 * Shows the settings screen as one frame with three pages, where the number in Page decides what
 * is seen. SetPage stores a new number and has RebuildSliders empty the row box and fill it for
 * that page. The title and the two page buttons are made once and work out their texts from Page,
 * so they follow a change without being rebuilt. Escape goes back from the other pages to Settings
 * first, and closes the screen from there.
 */
#include "MenuScreens/SBwSettingsPanel.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#define LOCTEXT_NAMESPACE "BwSettings"

// StartPage lets the caller open the screen straight on one of its pages.
void SBwSettingsPanel::Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const Viewport,
                            const FLinearColor& InAccent, const uint8 StartPage)
{
    if (!Holder || Holder->IsOpen() || !Viewport)
    {
        return;
    }
    Holder->Open(Viewport, SNew(SBwSettingsPanel)
                               .Accent(InAccent)
                               .StartPage(StartPage)
                               .OnClose(FBwViewportWidget::MakeCloseAction(Holder)));
}

void SBwSettingsPanel::Close(const TSharedPtr<FBwViewportWidget>& Holder)
{
    FBwViewportWidget::RemoveAndFocusGame(Holder);
}

void SBwSettingsPanel::Construct(const FArguments& InArgs)
{
    OnClose = InArgs._OnClose;
    Page = InArgs._StartPage;
    Accent = InArgs._Accent;
    Rows = BuildRows();
    // Both styles are filled before the first button is made, and they are members because the
    // buttons keep pointers to them.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    SelectedButtonStyle = FBwMenuStyle::GetSelectedButtonStyle();
    const TSharedRef<SWidget> Done = MakeLabelButton(LOCTEXT("Done", "Done"), 18.0f, FMargin(18.0f, 8.0f, 18.0f, 8.0f),
                                                     false, [this] { OnCloseClicked(); });
    // The list may grow to 600 high and scrolls beyond that, so the buttons under it stay in
    // place.
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(
        520.0f)[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(FMargin(40.0f, 36.0f, 40.0f, 36.0f))
                        [SNew(SVerticalBox) +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 24)[SNew(STextBlock)
                                              .Text_Lambda(
                                                  // Made again only when the page changes: an unchanged frame formats
                                                  // nothing.
                                                  [this, Cache = TBwCachedText<uint8>()]() mutable {
                                                      return Cache.Get(Page, [](const uint8 Shown)
                                                                       { return GetPageTitle(Shown); });
                                                  })
                                              .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                              .ColorAndOpacity(Accent)] +
                         SVerticalBox::Slot().AutoHeight()[SNew(SBox).MaxDesiredHeight(
                             600.0f)[SAssignNew(ScrollBox, SScrollBox) +
                                     SScrollBox::Slot()[SAssignNew(RowsBox, SVerticalBox)]]] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 16, 0, 0)
                             [SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[Done] +
                              SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[MakePageButton(0)] +
                              SHorizontalBox::Slot().AutoWidth()[MakePageButton(1)]] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 10, 0, 0)[SNew(STextBlock)
                                              .Text(LOCTEXT("SavedHere", "Saved on this PC; only you see them."))
                                              .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                              .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]]])];
    // Comes after the tree, which creates RowsBox; before that the call would return without
    // drawing a row.
    RebuildSliders();
}

// N is a place among the pages not shown, 0 or 1, and not a page number. The label and the click
// both put it through GetOtherPage with the current Page, so the button opens the page it names.
TSharedRef<SWidget> SBwSettingsPanel::MakePageButton(const int32 N)
{
    return MakeLabelButton(
        TAttribute<FText>::CreateLambda(
            [this, N, Cache = TBwCachedText<uint8>()]() mutable
            { return Cache.Get(Page, [N](const uint8 Shown) { return GetPageTitle(GetOtherPage(Shown, N)); }); }),
        18.0f, FMargin(18.0f, 8.0f, 18.0f, 8.0f), false, [this, N] { OnPageClicked(N); });
}

// Wraps a plain callback as a click that is always handled. It plays no sound, so the callback
// sees to that itself, and OnClicked must hold a function, as it is called without a test.
TSharedRef<SWidget> SBwSettingsPanel::MakeLabelButton(const TAttribute<FText>& Label, const float FontSize,
                                                      const FMargin& Padding, const bool bSelected,
                                                      TFunction<void()> OnClicked, const bool bEnabled)
{
    return SNew(SButton)
        .ButtonStyle(bSelected ? &SelectedButtonStyle : &ButtonStyle)
        .IsEnabled(bEnabled)
        .ContentPadding(Padding)
        .OnClicked_Lambda(
            [Clicked = std::move(OnClicked)]
            {
                Clicked();
                return FReply::Handled();
            })[SNew(STextBlock).Text(Label).Font(FBwMenuStyle::FontAttribute(FontSize, true))];
}

FText SBwSettingsPanel::GetPageTitle(const uint8 InPage)
{
    switch (InPage)
    {
    case ControlsPage:
        return LOCTEXT("ControlsTitle", "Controls");
    case AdvancedPage:
        return LOCTEXT("AdvancedTitle", "Advanced");
    // An unknown number is titled as Settings, which matches the rows RebuildSliders draws for it.
    default:
        return LOCTEXT("Title", "Settings");
    }
}

// Finds the page in place N, counted from 0, among those other than the one shown. On Controls, 0
// gives Settings and 1 gives Advanced.
uint8 SBwSettingsPanel::GetOtherPage(const uint8 Shown, const int32 N)
{
    int32 Seen = 0;
    for (uint8 Candidate = SettingsPage; Candidate <= AdvancedPage; ++Candidate)
    {
        // The page shown fails the first test, so Seen isn't raised for it. With Controls shown
        // and N 1, Settings compares 0 and raises Seen to 1, Controls is passed over, and Advanced
        // compares 1 and is returned.
        if (Candidate != Shown && Seen++ == N)
        {
            return Candidate;
        }
    }
    // Past the pages (a page number above 2 shows the Settings page): Settings, then Controls.
    return static_cast<uint8>(N == 0 ? SettingsPage : ControlsPage);
}

FText SBwSettingsPanel::GetTitle() const
{
    return GetPageTitle(Page);
}

FText SBwSettingsPanel::GetOtherPageTitle(const int32 N) const
{
    return GetPageTitle(GetOtherPage(Page, N));
}

FReply SBwSettingsPanel::OnPageClicked(const int32 N)
{
    BwPlayInterfaceSound("Interface.Click");
    SetPage(GetOtherPage(Page, N));
    return FReply::Handled();
}

void SBwSettingsPanel::SetPage(const uint8 InPage)
{
    Page = InPage;
    // A wait for a key ends with the page it began on. It is cleared before the rebuild, so the
    // new rows are made with no action waiting.
    WaitingAction = NAME_None;
    RebuildSliders();
    if (ScrollBox)
    {
        // A new page starts at its top and not at the old page's scroll position. RebuildSliders
        // doesn't scroll by itself.
        ScrollBox->ScrollToStart();
    }
}

void SBwSettingsPanel::RebuildSliders()
{
    if (!RowsBox)
    {
        return;
    }
    // The button that was clicked goes with the old list: the screen keeps the keyboard (a key button's wait
    // takes the next key through it).
    const bool bFocusInList = RowsBox->HasFocusedDescendants();
    // The focus had to be looked up before this line: once the children are gone, none of them can
    // be found to have it.
    RowsBox->ClearChildren();
    // The focus is moved just when it was in the list, so a page button below keeps it. The second
    // test lets the rebuild run where no Slate application exists.
    if (bFocusInList && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(shared_from_this(), EFocusCause::SetDirectly);
    }
    // The Advanced page gets its rows from BuildSoundsPage. Settings and unknown numbers both take
    // the default.
    switch (Page)
    {
    case ControlsPage:
        BuildControlsPage();
        break;
    case AdvancedPage:
        BuildSoundsPage();
        break;
    default:
        DrawRows();
        break;
    }
}

void SBwSettingsPanel::OnCloseClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    // A copy runs: closing drops this widget.
    const FSimpleDelegate Close = OnClose;
    // No member may be used after this call.
    Close.ExecuteIfBound();
}

FReply SBwSettingsPanel::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::Escape)
    {
        // This holds for a screen opened straight on Controls as well: the first Escape shows
        // Settings, the second closes. An unknown page number counts as Settings and closes at
        // once.
        if (Page == ControlsPage || Page == AdvancedPage)
        {
            SetPage(SettingsPage);
        }
        else
        {
            const FSimpleDelegate Close = OnClose;
            Close.ExecuteIfBound();
        }
    }
    // No key goes on to the menu or the match behind the screen.
    return FReply::Handled();
}

FReply SBwSettingsPanel::OnMouseWheel(const FGeometry&, const FPointerEvent&)
{
    // The list's scroll box had the turn first; what it left reaches nothing behind.
    return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
