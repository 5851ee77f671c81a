/*
 * Shows the combos screen: a filtered list of tower combos beside a card, with the locker laid
 * over both on request. Construct copies its arguments, has BuildRows fill AllRows from the rules
 * and the profile, and then makes the widgets, whose bound lambdas read the panel's members while
 * it is shown. Each filter control changes its member first and then calls RebuildFilteredList,
 * and the list view draws from ShownRows. FBwCombosOverlay at the end creates the panel and gives
 * it the action that closes it.
 */
#include "MenuScreens/SBwCombosPanel.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Events/InputEvents.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/SBwLockerPanel.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Styling/CoreStyle.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SOverlay.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SListView.h"
#include "Widgets/Views/STableRow.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>
#include <utility>

#define LOCTEXT_NAMESPACE "BwCombos"

void SBwCombosPanel::Construct(const FArguments& InArgs)
{
    AccentColor = InArgs._AccentColor;
    Theme.Reset(InArgs._Theme);
    Rules.Reset(InArgs._Rules);
    bInGame = InArgs._bInGame;
    bEndless = InArgs._bEndless;
    OnPlaceCombo = InArgs._OnPlaceCombo;
    OnClose = InArgs._OnClose;
    GetHudWindows = InArgs._GetHudWindows;
    WorldContext = InArgs._WorldContext;
    // Copied into members because MakeButton hands out the address of ButtonStyle, which has to
    // stay valid as long as the buttons do.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    SelectedButtonStyle = FBwMenuStyle::GetSelectedButtonStyle();
    // Has to come before the widgets: the header formats MadeCount and the number of rows once, as
    // it is made.
    BuildRows(InArgs._NamingRules);

    // The width is asked from the dock layout again at layout time, while the height stays at 980
    // and relies on the backdrop to shrink it on a small viewport.
    const TSharedRef<SWidget> Main =
        SNew(SBox)
            .WidthOverride(TAttribute<FOptionalSize>::CreateLambda([this] { return GetDockLayout().PanelWidth; }))
            .HeightOverride(980.0f)
                [SNew(SBorder)
                     .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                     .Padding(FMargin(36.0f, 28.0f, 36.0f, 28.0f))
                         [SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[MakeHeader()] +
                          SVerticalBox::Slot().AutoHeight().Padding(0, 6, 0, 10)
                              [SNew(STextBlock)
                                   .Text(
                                       bInGame
                                           ? LOCTEXT(
                                                 "HowInGame",
                                                 "Every tower one, two or three kinds of tower make: how many of each "
                                                 "and in what order doesn't matter, so a Poison with a Marksman, two "
                                                 "Marksmen or another Poison is one combo. The card shows it made once "
                                                 "of each, in this order: the first tower sets the look, how it "
                                                 "attacks and the name. A combo unlocks the first time you make it. "
                                                 "Click one you've made to place it, for what its towers cost, where a "
                                                 "Beacon beam runs; right-click for its level 1 card.")
                                           : LOCTEXT("HowInMenu",
                                                     "Every tower one, two or three kinds of tower make: how many of "
                                                     "each and in what order doesn't matter, so a Poison with a "
                                                     "Marksman, two Marksmen or another Poison is one combo. The card "
                                                     "shows it made once of each, in this order: the first tower sets "
                                                     "the look, how it attacks and the name. A combo unlocks the first "
                                                     "time you make it, in any game. Click one for its level 1 card; "
                                                     "in a game, you can place the ones you've made from here."))
                                   .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                   .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                   .AutoWrapText(true)] +
                          SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 10)[MakeSearchRow()] +
                          SVerticalBox::Slot().FillHeight(1.0f)[MakeLists()] +
                          SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left).Padding(0, 14, 0, 0)[MakeButtons()]]];

    // Later slots draw over earlier ones, so the locker covers the hint bubble and the bubble
    // covers the screen. The bubble lies outside the backdrop so that the backdrop's shrinking
    // doesn't move or scale it. The locker's host lets the mouse through, or it would block the
    // screen while empty.
    ChildSlot[SNew(SOverlay) +
              SOverlay::Slot()[BwMakeScreenBackdrop(
                  Main, TAttribute<FMargin>::CreateLambda([this] { return GetDockLayout().Margin; }))] +
              SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[MakeHintBubble()] +
              SOverlay::Slot()[SAssignNew(LockerHost, SBox).Visibility(EVisibility::SelfHitTestInvisible)]];

    RebuildFilteredList();
    OpenCard(nullptr);
    // Comes last because OpenLocker does nothing until LockerHost exists.
    if (FParse::Param(FCommandLine::Get(), "BwOpenLocker"))
    {
        OpenLocker();
    }
}

// Makes one row for each combo the rules list, then for combos the profile has that the list
// lacks. Fills RoleTowers and MadeCount on the way and picks the starting state of the "Made only"
// filter.
void SBwCombosPanel::BuildRows(const FBwNamingRules* const NamingRules)
{
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // Without rules there are no rows and no towers to filter by; the screen still opens, with "0
    // of 0 made" if the count starts at 0.
    if (!Rules)
    {
        return;
    }
    RoleTowers = BwFirstTowerOfEachRole(*Rules);
    TArray<TArray<int32>> Combos = BwListAllCombos(*Rules);
    // FString's equality ignores case, so a set of them does too.
    TSet<FString> Known;
    for (const TArray<int32>& Combo : Combos)
    {
        // Keys are lowered both here and at the lookup, so a profile key written in another case
        // still finds its listed combo and makes no second row.
        Known.insert(BwComboKeyOfTowers(Combo, *Rules).ToLower());
    }
    if (Profile)
    {
        for (const FString& Key : Profile->Combos)
        {
            if (Known.contains(Key.ToLower()))
            {
                continue;
            }
            // A key that can't be read under these rules gets no row, so a profile with combos
            // from other rules does no harm to the list.
            if (TOptional<TArray<int32>> Parsed = BwParseComboKey(Key, *Rules))
            {
                Combos.push_back(std::move(*Parsed));
            }
        }
    }
    AllRows.reserve(Combos.size());
    for (TArray<int32>& Towers : Combos)
    {
        // A combo of one kind is that tower merged with another of its kind.
        if (Towers.size() == 1)
        {
            // A list holding just tower 4 becomes 4, 4. This is done before the key, spec, names
            // and cost are worked out, so they all describe the same two towers. Longer lists stay
            // as they are.
            Towers.push_back(Towers.front());
        }
        const FRowPtr Row = MakeShared<FRow>();
        Row->Key = BwComboKeyOfTowers(Towers, *Rules);
        Row->Spec = BwComboSpec(Towers, *Rules, NamingRules).Spec;
        Row->bMade = Profile && Profile->HasCombo(Row->Key);
        Row->bSignature = BwFindFusion(Row->Spec) != nullptr;
        // bMade can be true only with a profile, so the pointer needs no check of its own here.
        Row->bFavourite = Row->bMade && Profile->IsFavouriteCombo(Row->Key);
        Row->TowerNames = MakeTowerNames(Towers);
        Row->Cost = BwSumTowerCosts(Towers, Rules.Get());
        // Moved last, since the lines above still read Towers.
        Row->Towers = std::move(Towers);
        // Counted over the rows, so the header's first number can't exceed its second.
        MadeCount += Row->bMade ? 1 : 0;
        AllRows.push_back(Row);
    }
    // A player who has made a combo first sees the ones made.
    bMadeOnly = MadeCount > 0;
}

FString SBwCombosPanel::MakeTowerNames(const TArray<int32>& Towers) const
{
    // Kept as a list, not a set, so the names come out in the order the towers first appear. The
    // first tower gives a combo its look and name, so that order means something to the player.
    TArray<int32> Distinct;
    for (const int32 Index : Towers)
    {
        if (std::find(Distinct.begin(), Distinct.end(), Index) == Distinct.end())
        {
            Distinct.push_back(Index);
        }
    }
    // Two Poisons read "Poison only", while Poison, Marksman, Poison reads "Poison + Marksman". An
    // empty list falls through and gives an empty text.
    if (Distinct.size() == 1)
    {
        return BwRulesTowerName(Rules.Get(), Distinct.front()) + " only";
    }
    FString Names;
    for (const int32 Index : Distinct)
    {
        if (!Names.IsEmpty())
        {
            Names += " + ";
        }
        Names += BwRulesTowerName(Rules.Get(), Index);
    }
    return Names;
}

TSharedRef<SWidget> SBwCombosPanel::MakeHeader()
{
    // Formatted once, from all rows and not the filtered ones. Neither a filter nor a combo made
    // while the screen is open changes it.
    const FText Made = FText::Format(LOCTEXT("Made", "{0} of {1} made"), FText::AsNumber(MadeCount),
                                     FText::AsNumber(static_cast<int64>(AllRows.size())));
    return SNew(SHorizontalBox) +
           SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock)
                                                  .Text(LOCTEXT("Title", "Combos"))
                                                  .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                                  .ColorAndOpacity(AccentColor)] +
           SHorizontalBox::Slot()
               .FillWidth(1.0f)
               .VAlign(VAlign_Bottom)
               .Padding(18, 0, 0, 4)[SNew(STextBlock)
                                         .Text(Made)
                                         .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                         .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
}

TSharedRef<SWidget> SBwCombosPanel::MakeSearchRow()
{
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    // Takes a pointer to one of the panel's flags, not its value, so a button's colour follows the
    // flag with no further call. The flag must therefore be a member, as the attribute outlives
    // this method.
    const auto Lit = [this, Muted](const bool* Flag)
    {
        return TAttribute<FSlateColor>::CreateLambda([this, Flag, Muted]
                                                     { return *Flag ? FSlateColor(AccentColor) : Muted.Get(); });
    };
    return SNew(SHorizontalBox) +
           SHorizontalBox::Slot()
               .FillWidth(1.0f)
               .VAlign(VAlign_Center)
               .Padding(0, 0, 10,
                        0)[SAssignNew(SearchBox, SEditableTextBox)
                               .HintText(LOCTEXT("SearchHint", "Search the ones you've made (a name or a tower)"))
                               .Font(FBwMenuStyle::FontAttribute(15.0f, false))
                               .MaxTextLength(MaxSearchLength)
                               .OnTextChanged_Lambda(
                                   [this](const FText& Text)
                                   {
                                       // Stored before the rebuild, so that the filter works with
                                       // the new text. It runs on every change, without waiting
                                       // for Enter.
                                       SearchText = Text.ToString();
                                       RebuildFilteredList();
                                   })] +
           SHorizontalBox::Slot()
               .AutoWidth()
               .VAlign(VAlign_Center)
               .Padding(0, 0, 8,
                        0)[MakeButton(TAttribute<FText>::CreateLambda(
                                          [this, Label = TBwCachedText<int32>()]() mutable
                                          {
                                              // Made again only when the filter moves, so a frame formats nothing.
                                              return Label.Get(
                                                  TowerFilter,
                                                  [this](const int32 Filter)
                                                  {
                                                      // TowerFilter is a position in RoleTowers, with -1
                                                      // for any tower, and the entry there is the tower's
                                                      // index in the rules. With RoleTowers 0, 3, 5, a
                                                      // filter of 1 names tower 3. The upper check also
                                                      // covers an empty RoleTowers.
                                                      return Filter < 0 ||
                                                                     Filter >= static_cast<int32>(RoleTowers.size())
                                                                 ? LOCTEXT("AnyTower", "Tower: any")
                                                                 : FText::Format(LOCTEXT("OneTower", "Tower: {0}"),
                                                                                 FText::FromString(BwRulesTowerName(
                                                                                     Rules.Get(), RoleTowers[Filter])));
                                                  });
                                          }),
                                      FBwMenuStyle::TextColorAttribute(), [this] { StepTowerFilter(); })] +
           SHorizontalBox::Slot()
               .AutoWidth()
               .VAlign(VAlign_Center)
               .Padding(0, 0, 8, 0)[MakeButton(LOCTEXT("SignatureOnly", "Signature"), Lit(&bSignatureOnly),
                                               [this] { FlipSignatureOnly(); })] +
           SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[MakeButton(
               LOCTEXT("MadeOnly", "Made only"), Lit(&bMadeOnly), [this] { FlipMadeOnly(); })];
}

TSharedRef<SWidget> SBwCombosPanel::MakeLists()
{
    // The list view is given the address of ShownRows, so that array has to stay the same member
    // while its contents change. Scrolling hides the hint because the bubble stays at a fixed
    // point while the rows move away beneath it. The card's width, like the panel's, is asked from
    // the dock layout.
    return SNew(SHorizontalBox) +
           SHorizontalBox::Slot().FillWidth(
               1.0f)[SNew(SBorder)
                         .BorderImage(&FBwMenuStyle::GetPanelBrush())
                         .Padding(
                             FMargin(6.0f))[SAssignNew(ListView, SListView<FRowPtr>)
                                                .ListItemsSource(&ShownRows)
                                                .OnGenerateRow(this, &SBwCombosPanel::OnGenerateComboRow)
                                                .SelectionMode(ESelectionMode::Single)
                                                .OnMouseButtonClick_Lambda([this](FRowPtr Row) { OnCardClicked(Row); })
                                                .OnListViewScrolled_Lambda([this](double) { bHintShown = false; })]] +
           SHorizontalBox::Slot().AutoWidth().Padding(
               20, 0, 0, 0)[SNew(SBox).WidthOverride(TAttribute<FOptionalSize>::CreateLambda(
               [this] { return GetDockLayout().CardWidth; }))[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) +
                                                              SScrollBox::Slot()[SAssignNew(CardBox, SVerticalBox)]]];
}

TSharedRef<SWidget> SBwCombosPanel::MakeButtons()
{
    // Done takes the same way out as Escape and the bound key, through RunClose.
    return SNew(SHorizontalBox) +
           SHorizontalBox::Slot().AutoWidth().Padding(
               0, 0, 8,
               0)[MakeButton(LOCTEXT("Done", "Done"), FBwMenuStyle::TextColorAttribute(), [this] { RunClose(); })] +
           SHorizontalBox::Slot().AutoWidth()[MakeButton(
               LOCTEXT("Locker", "Locker"), FBwMenuStyle::AccentColorAttribute(), [this] { OpenLocker(); })];
}

TSharedRef<SWidget> SBwCombosPanel::MakeButton(TAttribute<FText> Label, TAttribute<FSlateColor> Colour,
                                               TFunction<void()> Action)
{
    // The handler holds the panel weakly: the panel owns the button and the button owns the
    // handler, so a strong pointer would form a ring that is never freed. AsShared already works
    // during Construct, as the shared pointer is made before it runs.
    return SNew(SButton)
        .ButtonStyle(&ButtonStyle)
        .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
        .OnClicked_Lambda(
            [Weak = TWeakPtr<SWidget>(AsShared()), Action = std::move(Action)]
            {
                BwPlayInterfaceSound("Interface.Click");
                // The action may close the screen: the panel stays alive until it returns.
                if (const TSharedPtr<SWidget> Alive = Weak.lock())
                {
                    Action();
                }
                // The panel may have gone by now, and this button with it, so nothing captured is
                // touched after the action.
                return FReply::Handled();
            })[SNew(STextBlock)
                   .Text(std::move(Label))
                   .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                   .ColorAndOpacity(std::move(Colour))];
}

TSharedRef<SWidget> SBwCombosPanel::MakeHintBubble()
{
    // Invisible to hit tests even while shown, so a bubble under the cursor doesn't take the mouse
    // from the row below it.
    return SNew(SBox)
        .Visibility(TAttribute<EVisibility>::CreateLambda(
            [this] { return bHintShown ? EVisibility::HitTestInvisible : EVisibility::Collapsed; }))
        .Padding(TAttribute<FMargin>::CreateLambda(
            [this]
            {
                // HintPosition is in absolute coordinates, and the padding needs the panel's own.
                // With the panel's corner at 100, 50 and a scale of 2, a hint at 300, 250 becomes
                // 100, 100, and the bubble starts 6 units lower, at 100, 106. It is converted at
                // each read, so it stays right when the panel's geometry changes.
                const FVector2D At = GetCachedGeometry().AbsoluteToLocal(HintPosition);
                return FMargin(static_cast<float>(At.X), static_cast<float>(At.Y) + 6.0f, 0.0f, 0.0f);
            }))[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(
                        FMargin(10.0f, 5.0f, 10.0f, 5.0f))[SNew(STextBlock)
                                                               .Text_Lambda([this] { return HintText; })
                                                               .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                                               .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]];
}

void SBwCombosPanel::StepTowerFilter()
{
    // With three towers the filter runs -1, 0, 1, 2 and back to -1. With none it stays at -1, as 0
    // already reaches the size.
    TowerFilter = TowerFilter + 1 >= static_cast<int32>(RoleTowers.size()) ? -1 : TowerFilter + 1;
    RebuildFilteredList();
}

void SBwCombosPanel::FlipSignatureOnly()
{
    // The button's colour needs no update here, as it reads the flag itself; the list does, so it
    // is rebuilt.
    bSignatureOnly = !bSignatureOnly;
    RebuildFilteredList();
}

void SBwCombosPanel::FlipMadeOnly()
{
    bMadeOnly = !bMadeOnly;
    RebuildFilteredList();
}

void SBwCombosPanel::RunClose() const
{
    // Closing drops the panel: the delegate runs from a copy.
    const FSimpleDelegate Close = OnClose;
    Close.ExecuteIfBound();
}

// The order of the checks decides what a key closes: first the locker, then the screen, and the
// bound key only when nobody is typing.
FReply SBwCombosPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    // Comes before the screen's own Escape, so one press closes just the upper layer and the next
    // one the screen.
    if (Locker && Key == EKeys::Escape)
    {
        CloseLocker();
        return FReply::Handled();
    }
    if (Key == EKeys::Escape)
    {
        RunClose();
        return FReply::Handled();
    }
    // The bound key may be a letter the player wants to type, so it must not close the screen
    // while the search box has the focus. Escape has been dealt with above and closes even then.
    if (SearchBox && SearchBox->HasKeyboardFocus())
    {
        return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
    }
    // Looked up at each press, so a changed binding counts at once, and any of the bound keys will
    // do.
    const TArray<FKey> Bound = BwGetKeyBinding(FName("Combos"));
    if (std::find(Bound.begin(), Bound.end(), Key) != Bound.end())
    {
        RunClose();
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

void SBwCombosPanel::OpenLocker()
{
    // One locker at a time: a second call leaves the open one, and what the player is doing in it,
    // alone.
    if (Locker || !LockerHost)
    {
        return;
    }
    bHintShown = false;
    // The panel holds the locker, so the locker's close action holds the panel weakly. The bare
    // this in that action is used only after the lock has succeeded.
    TWeakPtr<SWidget> Weak = AsShared();
    Locker = SNew(SBwLockerPanel)
                 .Accent(AccentColor)
                 .Rules(Rules.Get())
                 .World(TWeakObjectPtr<UWorld>(Cast<UWorld>(WorldContext.Get())))
                 .OnClose_Lambda(
                     [this, Weak]
                     {
                         if (const TSharedPtr<SWidget> Alive = Weak.lock())
                         {
                             CloseLocker();
                         }
                     });
    // Placed in the host before the focus is set, because Slate finds a widget to focus through
    // the tree it sits in.
    LockerHost->SetContent(Locker);
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Locker, EFocusCause::SetDirectly);
    }
}

void SBwCombosPanel::CloseLocker()
{
    if (!Locker || !LockerHost)
    {
        return;
    }
    // The locker may run this from its own handler: it stays alive until the handler returns.
    const TSharedPtr<SBwLockerPanel> Closing = Locker;
    // Just the content is swapped for the null widget; the host stays in the overlay for the next
    // OpenLocker.
    LockerHost->SetContent(SNullWidget::Get());
    // OnKeyDown goes by this pointer, so after the reset Escape closes the screen again.
    Locker.reset();
    if (FSlateApplication::IsInitialized())
    {
        // The focus goes to the panel and not to the game, since the screen is still open and
        // needs its keys in OnKeyDown.
        FSlateApplication::Get().SetKeyboardFocus(AsShared(), EFocusCause::SetDirectly);
    }
}

FBwComboDockLayout SBwCombosPanel::GetDockLayout() const
{
    // This is the size from the latest layout, so it is zero before the first one. Nothing is
    // cached here: the bound width, margin and card width each work the layout out again, which
    // lets the panel follow HUD windows that move or open.
    const FVector2D Size = GetCachedGeometry().GetLocalSize();
    if (!GetHudWindows)
    {
        // A null list says that there is no HUD to ask, which is kept apart from a HUD that
        // reports no windows.
        return BwComboDockLayout(Size.X, Size.Y, nullptr);
    }
    const TArray<FBox2D> Windows = GetHudWindows();
    // Windows is a local array, so the pointer is good for this call alone.
    return BwComboDockLayout(Size.X, Size.Y, &Windows);
}

TArray<UObject*> SBwCombosPanel::GetKeptTextures() const
{
    // Plain pointers are handed out; KeptTextures goes on holding the strong references, so a
    // caller may rely on them only as long as the panel keeps its own.
    TArray<UObject*> Textures;
    for (const TStrongObjectPtr<UObject>& Kept : KeptTextures)
    {
        Textures.push_back(Kept.Get());
    }
    return Textures;
}

void FBwCombosOverlay::Open(const TSharedPtr<FBwCombosOverlay>& Holder, UGameViewportClient* const InViewport,
                            const FLinearColor& Accent, UBwThemeDataAsset* const InTheme, UBwGameRules* const InRules,
                            const bool bInGame, const bool bEndless, const FBwNamingRules* const NamingRules,
                            SBwCombosPanel::FOnPlaceCombo PlaceCombo, TFunction<TArray<FBox2D>()> HudWindows)
{
    // The base Open also refuses a second screen, but by then the panel and its rows would have
    // been built for nothing.
    if (!Holder || Holder->IsOpen() || !InViewport)
    {
        return;
    }
    // Named with its class because this class's own Open hides the base one. The close action
    // holds the holder weakly and ends in Remove, which takes the panel off and gives the focus
    // back. The base Open sets that focus on the panel, so its keys work from the start.
    Holder->FBwViewportWidget::Open(InViewport, SNew(SBwCombosPanel)
                                                    .AccentColor(Accent)
                                                    .Theme(InTheme)
                                                    .Rules(InRules)
                                                    .bInGame(bInGame)
                                                    .bEndless(bEndless)
                                                    .NamingRules(NamingRules)
                                                    .WorldContext(TWeakObjectPtr<UObject>(InViewport->GetWorld()))
                                                    .OnPlaceCombo(std::move(PlaceCombo))
                                                    .OnClose(FBwViewportWidget::MakeCloseAction(Holder))
                                                    .GetHudWindows(std::move(HudWindows)));
}

SBwCombosPanel* FBwCombosOverlay::GetPanel() const
{
    // The cast rests on the holder having been filled by the Open above. A closed overlay gives
    // null, so callers must check.
    return static_cast<SBwCombosPanel*>(Widget.get());
}

FBwCombosOverlay& BwGetCombosOverlay(TSharedPtr<FBwCombosOverlay>& Member)
{
    if (!Member)
    {
        // Made as the derived type, which is why BwGetHolder, working on pointers to the base,
        // can't serve here. The overlay is kept in the owner's member and used again for later
        // openings, and the returned reference is good while that member holds it.
        Member = MakeShared<FBwCombosOverlay>();
    }
    return *Member;
}

#undef LOCTEXT_NAMESPACE
