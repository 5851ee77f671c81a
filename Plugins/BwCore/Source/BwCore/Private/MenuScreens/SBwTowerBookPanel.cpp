/*
 * Shows a full-screen panel where a player chooses which towers sit on the bar and reads their
 * numbers. Show builds the widget into a handle and Close takes it out again; the panel itself
 * reaches the match only through the hooks it was given. The benched set in the player settings is
 * the shared state: a card click changes and saves it, then the cards, the count and the detail
 * card are redrawn from it. Tick polls the settings and the hooks, and its refreshes return early
 * when nothing has changed. With a gate hook bound, the same panel also offers ready and start
 * buttons, the mutators and the seats' skills.
 */
#include "MenuScreens/SBwTowerBookPanel.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Hud/BwTowerTexts.h"
#include "Match/BwMatchSave.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Players/BwMutatorList.h"
#include "Players/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Styling/CoreStyle.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMasteryTexts.h"
#include "TowerNumbers/BwMergedName.h"
#include "TowerNumbers/BwSkillTexts.h"
#include "TowerNumbers/BwStatChangeRows.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerNames.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Casts.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwTowerBook"

namespace BwTowerBookPanelPrivate
{
// Colour of the Message line at the bottom, which tells why a tower could not be put on or taken
// off the bar.
const FLinearColor RefusalColour(1.0f, 0.55f, 0.45f, 1.0f);
// Near black, for the single letter drawn on a tinted tile when a tower has no picture.
const FLinearColor LetterColour(0.05f, 0.05f, 0.05f, 1.0f);

// Formats by the player's locale, so 1500 reads as 1,500 in English. It takes 64 bits so that a
// price is not narrowed on the way.
FText NumberText(const int64 Value)
{
    return FText::AsNumber(Value);
}

// Whether two lists of seats show the same: names, flags and every rank in order.
bool SameSeats(const TArray<FBwTowerBookPlayer>& A, const TArray<FBwTowerBookPlayer>& B)
{
    // The form of std::equal with both ends given returns false when the lengths differ, so a seat
    // that joins or leaves counts as a change and neither list is read past its end.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const FBwTowerBookPlayer& X, const FBwTowerBookPlayer& Y)
                      {
                          // A field that gets shown for a seat has to be compared here too, or
                          // RebuildMySkills would take the seats as unchanged and leave the old
                          // text up.
                          return X.Name == Y.Name && X.bIsMe == Y.bIsMe && X.bPure == Y.bPure &&
                                 std::equal(X.SkillRanks.begin(), X.SkillRanks.end(), Y.SkillRanks.begin(),
                                            Y.SkillRanks.end(),
                                            [](const FBwSkillRank& P, const FBwSkillRank& Q)
                                            { return P.Node == Q.Node && P.Rank == Q.Rank; });
                      });
}
} // namespace BwTowerBookPanelPrivate

// One instance for the whole process, made on the first call and returned by reference so that
// callers can fill in its functions. RebuildMutators checks Tip and ScoreNote before calling them
// and shows empty text where one is not set.
FBwTowerBookMutatorTexts& BwTowerBookMutatorTexts()
{
    static FBwTowerBookMutatorTexts Texts;
    return Texts;
}

// Turns a seat's skill ranks into one row per spoke, with the points spent and the skills listed.
// It walks the rules' nodes rather than the ranks, so skills appear in the rules' order and a rank
// whose node the rules don't know is left out.
TArray<FBwSkillsViewRow> BwBuildSkillsViewRows(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks)
{
    TArray<FBwSkillsViewRow> Rows;
    // Runs parallel to Rows: Items[i] holds the skill names of Rows[i]. The two must grow
    // together, and Rows must not be reordered before the names are joined.
    TArray<TArray<FString>> Items;
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        // If a node is listed twice in Ranks, the first entry counts and later ones are ignored.
        const auto Entry = std::find_if(Ranks.begin(), Ranks.end(),
                                        [&Node](const FBwSkillRank& Rank) { return Rank.Node == Node.Id; });
        if (Entry == Ranks.end())
        {
            continue;
        }
        // A rank above what the rules allow is cut to the maximum, so both the points and the
        // shown number stay within the rules. With a maximum of 4, a stored 7 counts as 4.
        const int32 Rank = std::min(Entry->Rank, Rules.GetSkillMaxRank(Node.Id));
        // Rank 1 is treated as nothing bought, so such a node adds neither points nor a row.
        if (Rank < 2)
        {
            continue;
        }
        // Looks for a row of the same spoke, so nodes of one spoke share a row even when they are
        // not next to each other in the rules.
        auto Row = std::find_if(Rows.begin(), Rows.end(),
                                [&Node](const FBwSkillsViewRow& Each) { return Each.Spoke == Node.Spoke; });
        if (Row == Rows.end())
        {
            FBwSkillsViewRow Added;
            Added.Spoke = Node.Spoke;
            // A node without a spoke belongs to no single tower and goes to the shared row for all
            // towers.
            Added.Label = Node.Spoke.IsNone() ? FString("All towers") : BwSpokeDisplayName(Rules, Node.Spoke);
            Rows.push_back(std::move(Added));
            Items.emplace_back();
            // Adding to Rows may move its storage, which would leave the earlier iterator
            // dangling, so it is taken again from the end.
            Row = Rows.end() - 1;
        }
        // The cost is asked for the capped rank itself, while the text below shows one less.
        Row->Points += Rules.GetNodeRankCost(Node.Id, Rank);
        const FString Name = Node.DisplayName.IsEmpty() ? Node.Id.ToString() : Node.DisplayName.ToString();
        // The number shown counts steps above rank 1, so rank 3 gives "Name 2". A node with a
        // fixed price is listed by name alone.
        Items[static_cast<size_t>(Row - Rows.begin())].push_back(
            Node.FixedPrice > 0 ? Name : FString::Printf("%s %d", *Name, Rank - 1));
    }
    for (size_t Index = 0; Index < Rows.size(); ++Index)
    {
        // The names have to be joined before the sort below, since sorting moves Rows but not
        // Items.
        Rows[Index].SkillsText = FString::Join(Items[Index], ", ");
    }
    // Most points first; on a tie, a tower's row goes before the shared one. With tower A at 5,
    // all towers at 5 and tower B at 8, the order is B, A, all towers. Rows that still tie keep
    // the order in which the rules named them, because the sort is stable.
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const FBwSkillsViewRow& A, const FBwSkillsViewRow& B)
                     {
                         if (A.Points != B.Points)
                         {
                             return A.Points > B.Points;
                         }
                         return !A.Spoke.IsNone() && B.Spoke.IsNone();
                     });
    return Rows;
}

// Sums the rows into one heading. The shared row adds its points but is not counted as a tower: a
// tower row of 5 and a shared row of 2 give "Name: 7 skill points in 1 tower."
FText BwSkillsViewBreakdownText(const FText& Name, const TArray<FBwSkillsViewRow>& Rows)
{
    int32 Total = 0;
    int32 Towers = 0;
    for (const FBwSkillsViewRow& Row : Rows)
    {
        Total += Row.Points;
        Towers += Row.Spoke.IsNone() ? 0 : 1;
    }
    // Also covers an empty list of rows, which leaves the total at 0.
    if (Total <= 0)
    {
        return FText::Format(NSLOCTEXT("BwSkillsView", "BreakdownNone", "{0}: no skills."), Name);
    }
    return FText::Format(NSLOCTEXT("BwSkillsView", "BreakdownHeading",
                                   "{0}: {1} skill {1}|plural(one=point,other=points) in {2} "
                                   "{2}|plural(one=tower,other=towers)."),
                         Name, Total, Towers);
}

// The hover text of a card: the attack on the first line, then a line for each trait in sorted
// order. It uses the same level 1 stats as the detail card, so the two agree on the attack.
FString BwTowerCardTooltipText(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    const FBwTowerStats Stats = BwGetTowerStats(Spec, 1, 1, Rules);
    TArray<FString> Lines = {BwDescribeTowerAttack(Spec, Stats, Rules)};
    for (const FBwTowerTrait& Trait : Spec.GetSortedTraits())
    {
        Lines.push_back(FString::Printf("%s (%s): %s", *BwTraitDisplayName(Trait.Trait),
                                        *BwTraitTierName(Trait.Tier).ToLower(),
                                        *BwDescribeTraitShort(Trait.Trait, Stats, Rules)));
    }
    return FString::Join(Lines, "\n");
}

// Opens the book in the given handle. It does nothing without a handle or a viewport, or while the
// handle is already open, so a second call leaves the open book and its gate mode as they were.
void SBwTowerBookPanel::Show(const TSharedPtr<FBwTowerBookHandle>& Handle, UGameViewportClient* const Viewport,
                             const FLinearColor& AccentColor, UBwThemeDataAsset* const Theme, UBwGameRules* const Rules,
                             TArray<int32> TowerIndices, FBwTowerBookHooks Hooks)
{
    if (!Handle || Handle->IsOpen() || !Viewport)
    {
        return;
    }
    // A bound gate hook is what makes this a gate book. It has to be read here, before Hooks is
    // moved into the widget's arguments below.
    Handle->bGateMode = static_cast<bool>(Hooks.IsGateHolding);
    // The book's own Done and Escape close it through the handle, without keeping the handle alive.
    const FSimpleDelegate CloseBook = FSimpleDelegate::CreateLambda(
        [Weak = TWeakPtr<FBwTowerBookHandle>(Handle)]
        {
            // The book that runs this may be dropped by it: the handler's own copy keeps it alive.
            Close(Weak.lock());
        });
    // Voice is a pointer into the theme asset, not a copy, so it is good only as long as the theme
    // lives. Without a theme both are null, and pictures then fall back to a letter on the accent
    // colour.
    Handle->Open(Viewport, BwMakeWidget<SBwTowerBookPanel>() <<= FArguments()
                                                                     .AccentColor(AccentColor)
                                                                     .Voice(Theme ? &Theme->Voice : nullptr)
                                                                     .Theme(Theme)
                                                                     .Rules(Rules)
                                                                     .TowerIndices(std::move(TowerIndices))
                                                                     .Hooks(std::move(Hooks))
                                                                     .OnClose(CloseBook));
}

// Accepts a null handle, which is what the book's own close delegate passes when its weak pointer
// finds the handle gone. The gate flag is reset first, so a handle that is used again doesn't
// start out in gate mode.
void SBwTowerBookPanel::Close(const TSharedPtr<FBwTowerBookHandle>& Handle)
{
    if (!Handle)
    {
        return;
    }
    Handle->bGateMode = false;
    FBwViewportWidget::RemoveAndFocusGame(Handle);
}

// Stores the arguments, builds the fixed frame with its empty boxes, then fills the boxes. The
// members are set first because the builders called further down read the rules, hooks and styles
// from them.
void SBwTowerBookPanel::Construct(const FArguments& InArgs)
{
    using namespace BwTowerBookPanelPrivate;
    AccentColor = InArgs._AccentColor;
    Voice = InArgs._Voice;
    Theme.Reset(InArgs._Theme);
    Rules.Reset(InArgs._Rules);
    TowerIndices = InArgs._TowerIndices;
    Hooks = InArgs._Hooks;
    OnClose = InArgs._OnClose;
    // Kept as members because the buttons are given the address of a style, not a copy. The two
    // must stay in place for as long as the buttons exist.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    SelectedButtonStyle = FBwMenuStyle::GetSelectedButtonStyle();
    // Read once: the title and the label of the last button are chosen from it here and do not
    // change while the panel is up. What may change during the gate is asked again through
    // lambdas.
    const bool bGate = IsGateMode();
    const auto Font = [](const float Size, const bool bBold) { return FBwMenuStyle::FontAttribute(Size, bBold); };
    // The visibility lambdas below capture this helper by value, since they run long after
    // Construct has returned.
    const auto SectionVisibility = [](const bool bShown)
    { return bShown ? EVisibility::Visible : EVisibility::Collapsed; };
    const TSharedRef<SWidget> Top =
        SNew(SHorizontalBox) +
        SHorizontalBox::Slot()
            .AutoWidth()[SNew(STextBlock)
                             .Text(bGate ? LOCTEXT("GateTitle", "Pick your towers") : LOCTEXT("Title", "Tower book"))
                             .Font(Font(30.0f, true))
                             .ColorAndOpacity(AccentColor)] +
        SHorizontalBox::Slot()
            .FillWidth(1.0f)
            .VAlign(VAlign_Bottom)
            .Padding(18, 0, 0, 4)[SNew(STextBlock)
                                      .Text_Lambda([this] { return BarCountText; })
                                      .Font(Font(16.0f, true))
                                      .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
    // Cards on the left take the width that is left over. The right column is 420 wide: mutators
    // and skills take the height they need, and the detail card scrolls in what remains.
    const TSharedRef<SWidget> Columns =
        SNew(SHorizontalBox) +
        SHorizontalBox::Slot().FillWidth(
            1.0f)[SNew(SBorder)
                      .BorderImage(&FBwMenuStyle::GetPanelBrush())
                      .Padding(
                          FMargin(10.0f))[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) +
                                          SScrollBox::Slot()[SAssignNew(CardsBox, SWrapBox).UseAllottedSize(true)]]] +
        SHorizontalBox::Slot().AutoWidth().Padding(20, 0, 0, 0)[SNew(SBox).WidthOverride(
            420.0f)[SNew(SVerticalBox) +
                    SVerticalBox::Slot().AutoHeight().Padding(
                        0, 0, 0,
                        12)[SNew(SBorder)
                                .BorderImage(&FBwMenuStyle::GetPanelBrush())
                                .Padding(FMargin(12.0f))
                                .Visibility_Lambda(
                                    [this, SectionVisibility] {
                                        // The whole border is hidden with its content, so outside
                                        // the gate, or without mutators, no empty frame is left
                                        // standing.
                                        return SectionVisibility(!ShownMutators.empty());
                                    })[SAssignNew(MutatorsBox, SVerticalBox)]] +
                    SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0,
                                                              12)[SNew(SBorder)
                                                                      .BorderImage(&FBwMenuStyle::GetPanelBrush())
                                                                      .Padding(FMargin(12.0f))
                                                                      .Visibility_Lambda(
                                                                          [this, SectionVisibility] {
                                                                              // Follows the list last built, not the fresh one, so
                                                                              // the frame appears together with its content.
                                                                              return SectionVisibility(
                                                                                  !ShownSeats.empty());
                                                                          })[SAssignNew(SkillsBox, SVerticalBox)]] +
                    SVerticalBox::Slot().FillHeight(1.0f)[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) +
                                                          SScrollBox::Slot()[SAssignNew(DetailBox, SVerticalBox)]]]];
    // Both ready buttons are built here, and their visibility lets at most one of them show at a
    // time. When the gate is not holding, both collapse along with the start button, and the close
    // button moves to the left.
    const TSharedRef<SWidget> Buttons =
        SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[MakeReadyButton(false)] +
        SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[MakeReadyButton(true)] +
        SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[SNew(SBox).Visibility_Lambda(
            [this]
            { return GetInGameVisibility(); })[SNew(SButton)
                                                   .ButtonStyle(&ButtonStyle)
                                                   .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
                                                   .OnClicked_Lambda([this] { return OnStartNowClicked(); })
                                                       [SNew(STextBlock)
                                                            .Text(LOCTEXT("StartNow", "Start now"))
                                                            .Font(Font(15.0f, true))
                                                            .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]]] +
        SHorizontalBox::Slot()
            .AutoWidth()[SNew(SButton)
                             .ButtonStyle(&ButtonStyle)
                             .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
                             .OnClicked_Lambda([this] { return OnCloseClicked(); })
                                 [SNew(STextBlock)
                                      .Text(bGate ? LOCTEXT("LookAround", "Look at the map") : LOCTEXT("Done", "Done"))
                                      .Font(Font(15.0f, true))
                                      .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]] +
        SHorizontalBox::Slot()
            .FillWidth(1.0f)
            .VAlign(VAlign_Center)
            .Padding(18, 0, 0,
                     0)[SNew(SVerticalBox) +
                        SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                                              .Text_Lambda([this] { return Message; })
                                                              .Font(Font(14.0f, true))
                                                              .ColorAndOpacity(RefusalColour)
                                                              .AutoWrapText(true)] +
                        SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                                              .Text_Lambda([this] { return GetGateText(); })
                                                              .Font(Font(13.0f, false))
                                                              .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                                              .AutoWrapText(true)]];
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(1320.0f).HeightOverride(
        820.0f)[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(FMargin(36.0f, 28.0f, 36.0f, 28.0f))
                        [SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Top] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 6, 0, 14)
                             [SNew(STextBlock)
                                  .Text(LOCTEXT("How", "Click a tower to put it on your bar or take it off (3 to 9). "
                                                       "Right-click for its numbers. A tower in play stays on your "
                                                       "bar until you sell it or take it out of its merge."))
                                  .Font(Font(12.0f, false))
                                  .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                  .AutoWrapText(true)] +
                         SVerticalBox::Slot().FillHeight(1.0f)[Columns] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 14, 0, 0)[Buttons]]])];
    // The first fill. It has to come after the tree above, whose SAssignNew calls set the boxes
    // these methods write to; before that they would return without building anything.
    RebuildCards();
    // No tower has the index -1, so the detail box starts with the hint to right-click a tower.
    ShowTowerCard(-1);
    // The same three calls Tick makes, done here so that the count, mutators and skills are there
    // without waiting for it.
    RefreshBarCount();
    RebuildMutators();
    RebuildMySkills();
}

// A button's style is fixed when it is made, so there is one button for each ready state, and the
// visibility picks the one that fits. The one shown while not ready has the selected style, which
// makes it stand out until it is pressed.
TSharedRef<SWidget> SBwTowerBookPanel::MakeReadyButton(const bool bReadyState)
{
    return SNew(SBox).Visibility_Lambda(
        [this, bReadyState] {
            return GetReadyButtonVisibility(bReadyState);
        })[SNew(SButton)
               .ButtonStyle(bReadyState ? &ButtonStyle : &SelectedButtonStyle)
               .ContentPadding(FMargin(22.0f, 6.0f, 22.0f, 6.0f))
               .OnClicked_Lambda(
                   [this] { return OnButtonClicked(); })[SNew(STextBlock)
                                                             .Text_Lambda([this] { return GetReadyButtonText(); })
                                                             .Font(FBwMenuStyle::FontAttribute(15.0f, true))]];
}

EVisibility SBwTowerBookPanel::GetReadyButtonVisibility(const bool bReadyState) const
{
    // Without the hook the player counts as not ready. While the gate holds and bReady is false,
    // the button made with false is visible and the one made with true is collapsed.
    const bool bReady = Hooks.IsReady && Hooks.IsReady();
    return IsGateHoldingNow() && bReady == bReadyState ? EVisibility::Visible : EVisibility::Collapsed;
}

FText SBwTowerBookPanel::GetReadyButtonText() const
{
    // Asked again whenever the text is read, so the hook can change the label without a rebuild.
    return Hooks.GetReadyLabel ? FText::FromString(Hooks.GetReadyLabel()) : FText::GetEmpty();
}

// Click handler of both ready buttons. It keeps no ready state of its own: after the hook has run,
// the visibility lambdas ask IsReady again and swap the buttons if the answer has changed.
FReply SBwTowerBookPanel::OnButtonClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    if (Hooks.ToggleReady)
    {
        Hooks.ToggleReady();
    }
    return FReply::Handled();
}

// Visibility of the start button. The gate must be holding, the hook must be bound and it must say
// yes; the order matters, as an unbound hook must not be called.
EVisibility SBwTowerBookPanel::GetInGameVisibility() const
{
    return IsGateHoldingNow() && Hooks.CanStartNow && Hooks.CanStartNow() ? EVisibility::Visible
                                                                          : EVisibility::Collapsed;
}

// Leaves closing to others: the hook is told, and the panel stays up until something closes it.
FReply SBwTowerBookPanel::OnStartNowClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    if (Hooks.StartNow)
    {
        Hooks.StartNow();
    }
    return FReply::Handled();
}

FReply SBwTowerBookPanel::OnCloseClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    // The close action may drop the panel: run a copy.
    const FSimpleDelegate Close = OnClose;
    Close.ExecuteIfBound();
    return FReply::Handled();
}

// Empty text when the gate is not holding, so the line under the message goes blank by itself once
// the game is under way.
FText SBwTowerBookPanel::GetGateText() const
{
    return IsGateHoldingNow() && Hooks.GetGateLine ? FText::FromString(Hooks.GetGateLine()) : FText::GetEmpty();
}

// Handles the right button alone. A left press is left unhandled so that it stays the card
// button's own click, which puts the tower on or off the bar; a right press is not taken by
// SButton and bubbles up to the card's frame.
FReply SBwTowerBookPanel::OnTowerClicked(const FPointerEvent& Event, const int32 TowerIndex)
{
    if (Event.GetEffectingButton() != EKeys::RightMouseButton)
    {
        return FReply::Unhandled();
    }
    BwPlayInterfaceSound("Interface.Click");
    ShowTowerCard(TowerIndex);
    return FReply::Handled();
}

// Polls instead of being told of changes, so a bench changed elsewhere, a new mutator or a joining
// seat shows up by itself. The three calls run on every tick and depend on their early returns to
// stay cheap.
void SBwTowerBookPanel::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
    SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
    RefreshBarCount();
    RebuildMutators();
    RebuildMySkills();
}

// Rebuilds the count text when the benched set differs from the one last counted. The set is the
// whole key, which works because the rules and tower list are set in Construct and not changed
// afterwards.
void SBwTowerBookPanel::RefreshBarCount()
{
    const TSet<FName>& Bench = FBwPlayerSettings::Get().BenchedTowers;
    // bCountKnown covers the first call: an empty bench equals the still empty CountedBench, and
    // without the flag the text would never be made.
    if (bCountKnown && Bench == CountedBench)
    {
        return;
    }
    CountedBench = Bench;
    bCountKnown = true;
    BarCountText = GetBarCountText();
}

FText SBwTowerBookPanel::GetBarCountText() const
{
    return FText::Format(LOCTEXT("Count", "{0} on your bar ({1} to {2})"), CountBarTowers(), FewestOnBar, MostOnBar);
}

// Asks the same helper as CountBarTowers instead of looking in the benched set directly, so that a
// card's state and the count can't disagree. Without rules no tower is on the bar.
bool SBwTowerBookPanel::IsOnBar(const int32 TowerIndex) const
{
    if (!Rules)
    {
        return false;
    }
    const TArray<int32> Bar = BwTowersOnBar(TowerIndices, Rules.Get(), FBwPlayerSettings::Get().BenchedTowers);
    return std::find(Bar.begin(), Bar.end(), TowerIndex) != Bar.end();
}

int32 SBwTowerBookPanel::CountBarTowers() const
{
    return Rules ? static_cast<int32>(
                       BwTowersOnBar(TowerIndices, Rules.Get(), FBwPlayerSettings::Get().BenchedTowers).size())
                 : 0;
}

// Puts a tower on the bar or takes it off. Refusals come first and return with a message before
// any setting is touched; after that the order is change, save, tell the hook, redraw.
void SBwTowerBookPanel::ToggleOnBar(const int32 TowerIndex)
{
    if (!Rules)
    {
        return;
    }
    // State and count are both taken before the change, as the checks below are about the bar as
    // it stands now.
    const bool bOn = IsOnBar(TowerIndex);
    const int32 Count = CountBarTowers();
    // Asked only when taking a tower off. A text that isn't empty is the reason it must stay, and
    // it is shown as it comes; an empty one lets the tower go.
    if (bOn && Hooks.GetStandingText)
    {
        const FString Standing = Hooks.GetStandingText(TowerIndex);
        if (!Standing.IsEmpty())
        {
            Message = FText::FromString(Standing);
            BwPlayInterfaceSound("Interface.Denied");
            return;
        }
    }
    // Checks the limits before the step. With limits of 3 and 9, taking one off at 3 is refused (3
    // < 4) and allowed at 4; putting one on at 9 is refused (9 > 8) and allowed at 8.
    if ((bOn && Count < FewestOnBar + 1) || (!bOn && Count > MostOnBar - 1))
    {
        Message = bOn ? FText::Format(LOCTEXT("TooFew", "At least {0} towers stay on your bar."), FewestOnBar)
                      : FText::Format(LOCTEXT("TooMany", "At most {0} towers fit on your bar: take one off first."),
                                      MostOnBar);
        BwPlayInterfaceSound("Interface.Denied");
        return;
    }
    // Clears an earlier refusal, which would otherwise stay on screen after a change that worked.
    Message = FText::GetEmpty();
    // The bench is kept by the tower's kind name, not by its index, so the saved set does not hang
    // on the order of the tower list.
    const FName Name = BwTowerKindNameAt(*Rules, TowerIndex);
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    if (bOn)
    {
        // The set holds the towers that are off the bar, so taking one off inserts its name and
        // putting one on erases it.
        Settings.BenchedTowers.insert(Name);
    }
    else
    {
        Settings.BenchedTowers.erase(Name);
    }
    Settings.Save();
    RefreshBarCount();
    if (Hooks.SendBench)
    {
        // The hook gets no list with the call, so it must run after the set has been changed and
        // saved.
        Hooks.SendBench();
    }
    BwPlayInterfaceSound("Interface.Click");
    // Frame colour, picture opacity and the state line are fixed when a card is made, so the cards
    // are made anew. The detail card follows because it also says whether its tower is on the bar.
    RebuildCards();
    ShowTowerCard(TowerIndex);
}

// Throws away the cards and makes them again in the order of TowerIndices. It does nothing until
// the box exists and there are rules.
void SBwTowerBookPanel::RebuildCards()
{
    if (!CardsBox || !Rules)
    {
        return;
    }
    // A card pressed from the keyboard keeps the focus through the rebuild, so the next key goes on from it.
    int32 Focused = INDEX_NONE;
    for (const auto& [Index, Button] : CardButtons)
    {
        const TSharedPtr<SWidget> Still = Button.lock();
        if (Still && Still->HasKeyboardFocus())
        {
            Focused = Index;
        }
    }
    // The old entries point to buttons that are about to go; MakeCard fills the map again for the
    // cards it makes.
    CardButtons.clear();
    CardsBox->ClearChildren();
    for (const int32 Index : TowerIndices)
    {
        // Skips an index outside the rules' list and an empty entry. MakeCard relies on this, as
        // it reads the tower without a check.
        if (Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) && Rules->Towers[Index])
        {
            CardsBox->AddSlot().Padding(FMargin(8.0f))[MakeCard(Index)];
        }
    }
    // If no card had the focus, Focused is INDEX_NONE, which is never a key here, so nothing is
    // found and the focus stays where it is.
    const auto Refocus = CardButtons.find(Focused);
    if (Refocus != CardButtons.end() && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Refocus->second.lock(), EFocusCause::Navigation);
    }
}

// Builds one card for an index that RebuildCards has already checked. The tower's state is read
// once and built into the widgets, so a change shows only after the cards are made again.
TSharedRef<SWidget> SBwTowerBookPanel::MakeCard(const int32 TowerIndex)
{
    const bool bOn = IsOnBar(TowerIndex);
    const FBwTowerSpec& Spec = Rules->Towers[TowerIndex]->Spec;
    const FString Name = BwGetThemedTowerName(Voice, Spec);
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    // The click lambdas hold a plain this, so they first ask this weak pointer whether the panel
    // still exists and do nothing if it is gone.
    TWeakPtr<SWidget> Weak = AsShared();
    // The button sits on the solid panel inside the frame, so its label reads on the panel's colour, never on the
    // frame's.
    TSharedPtr<SButton> Button;
    // Three layers: a solid panel, a frame 3 wide and a solid panel on top of it. Off the bar the
    // frame is fully transparent instead of missing, so a card keeps its size when its state
    // changes.
    TSharedRef<SWidget> Card =
        SNew(SBorder)
            .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
            .Padding(FMargin(0.0f))
                [SNew(SBorder)
                     .BorderImage(&FCoreStyle::Get().GetWhiteBrush())
                     .BorderBackgroundColor(bOn ? AccentColor : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f))
                     .Padding(FMargin(3.0f))
                     .OnMouseButtonDown_Lambda(
                         [this, Weak, TowerIndex](const FGeometry&, const FPointerEvent& Event)
                         { return Weak.lock() ? OnTowerClicked(Event, TowerIndex) : FReply::Unhandled(); })
                         [SNew(SBorder)
                              .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                              .Padding(FMargin(0.0f))[SNew(SBox).WidthOverride(170.0f).HeightOverride(
                                  196.0f)[SAssignNew(Button, SButton)
                                              .ButtonStyle(&ButtonStyle)
                                              .ContentPadding(FMargin(8.0f))
                                              .ToolTip(BwMakeMenuTooltip(
                                                  FText::FromString(Name),
                                                  FText::FromString(BwTowerCardTooltipText(Spec, Rules.Get())), false))
                                              .OnClicked_Lambda(
                                                  [this, Weak, TowerIndex]
                                                  {
                                                      // Guards the raw this, as in the frame's handler
                                                      // above; the click is reported as handled either
                                                      // way.
                                                      if (Weak.lock())
                                                      {
                                                          ToggleOnBar(TowerIndex);
                                                      }
                                                      return FReply::Handled();
                                                  })[SNew(SVerticalBox) +
                                                     SVerticalBox::Slot().AutoHeight().HAlign(
                                                         HAlign_Center)[SNew(SBox).RenderOpacity(
                                                         bOn ? 1.0f : 0.4f)[MakeTowerPicture(Spec.Look, Name, 76.0f)]] +
                                                     SVerticalBox::Slot()
                                                         .AutoHeight()
                                                         .HAlign(HAlign_Center)
                                                         .Padding(0, 6, 0,
                                                                  0)[SNew(STextBlock)
                                                                         .Text(FText::FromString(Name))
                                                                         .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                                                         .ColorAndOpacity(
                                                                             bOn ? FBwMenuStyle::TextColorAttribute()
                                                                                 : Muted)] +
                                                     SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)
                                                         [SNew(STextBlock)
                                                              .Text(FText::Format(
                                                                  LOCTEXT("Price", "{0} gold  |  {1}"),
                                                                  BwTowerBookPanelPrivate::NumberText(Spec.Cost),
                                                                  FText::FromString(Primary
                                                                                        ? BwTraitDisplayName(*Primary)
                                                                                        : FString())))
                                                              .Font(FBwMenuStyle::FontAttribute(13.0f, false))
                                                              .ColorAndOpacity(Muted)] +
                                                     SVerticalBox::Slot()
                                                         .AutoHeight()
                                                         .HAlign(HAlign_Center)
                                                         .Padding(0, 4, 0, 0)
                                                             [SNew(STextBlock)
                                                                  .Text(bOn ? LOCTEXT("On", "On your bar")
                                                                            : LOCTEXT("Off", "Off your bar"))
                                                                  .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                                  .ColorAndOpacity(bOn ? TAttribute<FSlateColor>(
                                                                                             FSlateColor(AccentColor))
                                                                                       : Muted)]]]]]];
    // The map is there to find the focused button later. It refers to the button weakly, so the
    // card tree stays the owner and a removed card can go.
    CardButtons[TowerIndex] = Button;
    return Card;
}

// Returns the tower's icon at the given size or, if there is none, a tinted tile with the first
// character of its name. Both the cards and the detail card use it, and they share one cached
// brush per role.
TSharedRef<SWidget> SBwTowerBookPanel::MakeTowerPicture(const EBwTowerRole Role, const FString& Name, const float Size)
{
    using namespace BwTowerBookPanelPrivate;
    const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Role) : nullptr;
    auto Found = PictureCache.find(Role);
    if (Found == PictureCache.end())
    {
        // Stays null when no icon is found, and the null is cached as well: a role without an icon
        // is not looked up again by this panel and keeps its letter tile.
        TSharedPtr<FSlateBrush> Brush;
        // Only an icon already in memory: the book loads nothing for its pictures.
        UTexture2D* const Texture = Visuals ? Cast<UTexture2D>(Visuals->Icon.Get()) : nullptr;
        if (Texture && IsValid(Texture))
        {
            Brush = MakeShared<FSlateBrush>();
            Brush->SetResourceObject(Texture);
            // Takes the brush size from the texture itself; the box at the end sets the size on
            // screen.
            Brush->ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
            Brush->DrawAs = ESlateBrushDrawType::Image;
            PictureTextures.emplace_back(Texture);
        }
        Found = PictureCache.emplace(Role, Brush).first;
    }
    TSharedRef<SWidget> Picture = SNullWidget::Get();
    if (const TSharedPtr<FSlateBrush>& Brush = Found->second)
    {
        // The image gets a bare pointer to the brush, so the cache has to keep owning it while any
        // picture is up. Entries are added here and not removed.
        Picture = SNew(SImage).Image(Brush.get());
    }
    else
    {
        // The tile takes the theme's colour for this tower or, when the theme has none, the
        // panel's accent colour.
        const FLinearColor Tint = (Visuals ? Visuals->UIPrimaryColor : AccentColor) * 0.85f;
        Picture = SNew(SBorder)
                      .BorderImage(&FCoreStyle::Get().GetWhiteBrush())
                      .BorderBackgroundColor(Tint)
                      .HAlign(HAlign_Center)
                      .VAlign(VAlign_Center)[SNew(STextBlock)
                                                 .Text(FText::FromString(BwFirstCharacter(Name)))
                                                 .Font(FBwMenuStyle::FontAttribute(Size * 0.5f, true))
                                                 .ColorAndOpacity(LetterColour)];
    }
    return SNew(SBox).WidthOverride(Size).HeightOverride(Size)[Picture];
}

// Adds a wrapped line to the detail box and the same text to CardLines. The box must exist;
// ShowTowerCard checks that and clears both together, so the list matches the lines on screen.
void SBwTowerBookPanel::AddCardLine(const FText& Text, const FSlateColor& Colour, const float Size, const bool bBold,
                                    const float SpaceBelow)
{
    CardLines.push_back(Text.ToString());
    DetailBox->AddSlot().AutoHeight().Padding(0, 0, 0, SpaceBelow)[SNew(STextBlock)
                                                                       .Text(Text)
                                                                       .Font(FBwMenuStyle::FontAttribute(Size, bBold))
                                                                       .ColorAndOpacity(Colour)
                                                                       .AutoWrapText(true)];
}

void SBwTowerBookPanel::AddCardStringLine(const FString& Text, const FSlateColor& Colour)
{
    AddCardLine(FText::FromString(Text), Colour, 14.0f, false, 6.0f);
}

// Lists the fusions that share at least one trait with this tower, naming for each trait it lacks
// a tower that brings it. A fusion of traits A and B gives a tower with A "Name (with X)", where X
// brings B. The rules must be set, since the lookup walks their towers.
TArray<FString> SBwTowerBookPanel::SignatureEntries(const FBwTowerSpec& Spec) const
{
    // A tower that brings the trait: the first whose leading trait it is, else the first that has it at all.
    const auto BringerName = [this](const EBwTrait Trait)
    {
        const UBwTowerDefinition* Bringer = nullptr;
        for (const UBwTowerDefinition* const Tower : Rules->Towers)
        {
            if (Tower && Tower->Spec.GetPrimaryTrait() == Trait)
            {
                Bringer = Tower;
                break;
            }
        }
        for (const UBwTowerDefinition* const Tower : Rules->Towers)
        {
            if (!Bringer && Tower && Tower->Spec.HasTrait(Trait))
            {
                Bringer = Tower;
            }
        }
        // If no tower in the rules has the trait, the trait's own name takes the place of a
        // tower's.
        return Bringer ? BwGetThemedTowerName(Voice, Bringer->Spec) : BwTraitDisplayName(Trait);
    };
    TArray<FString> Entries;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        const TArray<EBwTrait> Traits = BwFusionTraits(Row);
        TArray<FString> Missing;
        bool bShares = false;
        for (const EBwTrait Trait : Traits)
        {
            if (Spec.HasTrait(Trait))
            {
                bShares = true;
            }
            else
            {
                Missing.push_back(BringerName(Trait));
            }
        }
        // A fusion with no trait in common is left out, even though its missing list has been
        // filled by then.
        if (!bShares)
        {
            continue;
        }
        const FString Name = Theme ? BwGetThemedFusionName(Row, Theme->GetNamingRules()) : Row.DisplayName.ToString();
        // Nothing missing means the tower has all of the fusion's traits itself, so the name
        // stands alone. Two missing ones are joined as "(with X and Y)".
        Entries.push_back(Missing.empty() ? Name
                                          : FString::Printf("%s (with %s)", *Name, *FString::Join(Missing, " and ")));
    }
    return Entries;
}

// Rebuilds the detail card from top to bottom, each part adding its own lines. The numbers are
// those of a level 1 tower before the player's skills, as the card itself says.
void SBwTowerBookPanel::ShowTowerCard(const int32 TowerIndex)
{
    if (!DetailBox)
    {
        return;
    }
    // Box and line list are emptied together, before the index check, so the hint also replaces an
    // earlier card.
    DetailBox->ClearChildren();
    CardLines.clear();
    // Get takes the colours as they are now. The lines do not follow a later style change until
    // the card is shown again.
    const FSlateColor Text = FBwMenuStyle::TextColorAttribute().Get();
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    if (!Rules || TowerIndex < 0 || TowerIndex >= static_cast<int32>(Rules->Towers.size()) ||
        !Rules->Towers[TowerIndex])
    {
        AddCardLine(LOCTEXT("PickOne", "Right-click a tower for its numbers."), Muted, 15.0f, false, 6.0f);
        return;
    }
    const FBwTowerSpec& Spec = Rules->Towers[TowerIndex]->Spec;
    const FString Name = BwGetThemedTowerName(Voice, Spec);
    const FBwTowerStats Stats = BwGetTowerStats(Spec, 1, 1, Rules.Get());
    DetailBox->AddSlot()
        .AutoHeight()
        .HAlign(HAlign_Left)
        .VAlign(VAlign_Top)
        .Padding(0, 0, 0, 8)[MakeTowerPicture(Spec.Look, Name, 64.0f)];
    AddCardLine(FText::FromString(Name), FSlateColor(AccentColor), 24.0f, true, 2.0f);
    const FString Lore = BwGetThemedTowerLore(Voice, Spec);
    if (!Lore.IsEmpty())
    {
        AddCardLine(FText::FromString(Lore), Muted, 13.0f, false, 4.0f);
    }
    AddCardLine(
        FText::Format(LOCTEXT("LevelOne", "{0} gold  |  level 1, before your skills  |  {1}"),
                      BwTowerBookPanelPrivate::NumberText(Spec.Cost),
                      IsOnBar(TowerIndex) ? LOCTEXT("OnBar", "on your bar") : LOCTEXT("OffBar", "off your bar")),
        Muted, 12.0f, false, 10.0f);
    AddCardLine(FText::FromString(BwDescribeTowerAttack(Spec, Stats, Rules.Get())), Text, 14.0f, false, 6.0f);
    // The damage line is skipped for a tower that delivers no attack, unless it has the Summon or
    // Eat trait.
    if (Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat))
    {
        // The damage figures are worked out against this made-up target, which has no armour, and
        // not against an enemy from the match.
        FBwDpsTarget Scenario;
        Scenario.Armor = 0.0f;
        Scenario.MinDamageShare = 0.2f;
        Scenario.Health = 0.0f;
        Scenario.StatusShare = 1.0f;
        const FBwTowerDps Dps = BwTowerDps(Spec, Stats, Scenario, 1.0f, Rules.Get());
        AddCardStringLine(
            FString::Printf("Damage a second: %.0f on one enemy, %.0f on a bunch of %d.", Dps.Single, Dps.Group, 5),
            Text);
    }
    for (const FBwTowerTrait& Trait : Spec.GetSortedTraits())
    {
        AddCardLine(FText::FromString(FString::Printf("%s: %s", *BwTraitTierName(Trait.Tier),
                                                      *BwDescribeTrait(Trait.Trait, Stats, Rules.Get()))),
                    Text, 14.0f, false, 6.0f);
    }
    // Needs both a skill node and at least one modifier; with either missing there is no mastery
    // to describe.
    if (!Spec.Mastery.SkillNode.IsNone() && !Spec.Mastery.Modifiers.empty())
    {
        AddCardLine(FText::FromString(
                        FString::Printf("Mastery (Lv %d): %s", Spec.Mastery.Level, *BwDescribeMastery(Spec, 1.0f))),
                    Muted, 14.0f, false, 6.0f);
    }
    const TArray<FString> Signatures = SignatureEntries(Spec);
    if (!Signatures.empty())
    {
        AddCardLine(
            FText::FromString(FString::Printf("Signature towers with it (%d): %s.",
                                              static_cast<int32>(Signatures.size()), *FString::Join(Signatures, ", "))),
            Muted, 14.0f, false, 6.0f);
    }
    // Each tier is compared with the one before it, not with level 1, so a line shows what that
    // single upgrade adds.
    FBwTowerStats Previous = Stats;
    // Tier 1 is the tower as bought, so the upgrades start at 2. With 3 upgrades the loop runs for
    // tiers 2, 3 and 4, and GetLevelCost is asked with 1, 2 and 3.
    for (int32 Tier = 2; Tier <= static_cast<int32>(Spec.Upgrades.size()) + 1; ++Tier)
    {
        const FBwTowerStats Next = BwGetTowerStats(Spec, Tier, 1, Rules.Get());
        TArray<FString> Rows;
        BwTowerStatRows(Rows, Spec, Previous, Next, false, Rules.Get());
        AddCardLine(FText::FromString(FString::Printf(
                        "Tier %s (%s gold): %s", *Spec.LevelLabel(Tier),
                        *BwWholeNumberText(static_cast<double>(Spec.GetLevelCost(Tier - 1, Rules.Get()))),
                        Rows.empty() ? "no change" : *FString::Join(Rows, ", "))),
                    Muted, 14.0f, false, 6.0f);
        // Must come after the rows are made, or the next tier would be compared with the wrong
        // stats.
        Previous = Next;
    }
}

// Shows a tower's card by name. A name that isn't found gives a negative index, and the card on
// screen is then left as it is rather than replaced by the hint.
void SBwTowerBookPanel::ShowTowerCardByName(const FString& Name)
{
    const int32 Index = BwFindTowerNamed(Rules.Get(), Name, {}, &TowerIndices);
    if (Index >= 0)
    {
        ShowTowerCard(Index);
    }
}

// Gets the current mutators and rebuilds their box if the list differs from the one shown. Called
// on every tick, so the comparison is what keeps the widgets and an open tooltip from being remade
// each time.
void SBwTowerBookPanel::RebuildMutators()
{
    // Emptied first, so that outside gate mode or without the hook the fresh list is empty and a
    // box filled earlier is cleared.
    FreshMutators.clear();
    if (IsGateMode() && Hooks.GetMutators)
    {
        Hooks.GetMutators(FreshMutators);
    }
    if (!MutatorsBox || FreshMutators == ShownMutators)
    {
        return;
    }
    // The new list becomes the shown one, and the old storage is used for the next poll. From here
    // on ShownMutators is the list to read; FreshMutators holds the old one.
    std::swap(ShownMutators, FreshMutators);
    const TArray<FName>& List = ShownMutators;
    MutatorsBox->ClearChildren();
    if (List.empty())
    {
        return;
    }
    const FBwTowerBookMutatorTexts& Texts = BwTowerBookMutatorTexts();
    MutatorsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)[SNew(STextBlock)
                                                                .Text(LOCTEXT("MutatorsOn", "Mutators in this game"))
                                                                .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                                                .ColorAndOpacity(AccentColor)];
    for (const FName Id : List)
    {
        // An id that isn't known still gets a line, with the raw id as its text and no tooltip.
        const FBwMutatorInfo* const Info = BwFindMutator(Id);
        const TSharedRef<STextBlock> Line = SNew(STextBlock)
                                                .Text(Info ? Info->Name : FText::FromString(Id.ToString()))
                                                .Font(FBwMenuStyle::FontAttribute(15.0f, false))
                                                .ColorAndOpacity(FBwMenuStyle::TextColorAttribute());
        if (Info)
        {
            Line->SetToolTip(BwMakeMenuTooltip(Info->Name, Texts.Tip ? Texts.Tip(Id) : FText::GetEmpty(), false));
        }
        MutatorsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 2)[Line];
    }
    // The note is made from the whole list at once, so it stands once below the lines.
    MutatorsBox->AddSlot().AutoHeight().Padding(
        0, 6, 0, 0)[SNew(STextBlock)
                        .Text(Texts.ScoreNote ? Texts.ScoreNote(List) : FText::GetEmpty())
                        .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                        .AutoWrapText(true)];
}

// Builds the skills box: a button that folds it open or shut, a choice of seats and the breakdown
// of the chosen seat. Tick calls it to pick up new data, and its own buttons call it after
// changing bShowMySkills or SkillsSeat.
void SBwTowerBookPanel::RebuildMySkills()
{
    using namespace BwTowerBookPanelPrivate;
    if (IsGateMode() && Hooks.GetSkillSeats)
    {
        // The list is passed on with whatever an earlier poll left in it, so the hook has to set
        // the whole content, not add to it.
        Hooks.GetSkillSeats(FreshSeats);
    }
    else
    {
        FreshSeats.clear();
    }
    if (!SkillsBox || !Rules)
    {
        return;
    }
    // Keeps the chosen seat inside the list when players leave: with seat 3 chosen and 2 seats
    // left it becomes 1. An empty list gives 0, as clamp needs an upper bound that is not below
    // the lower one.
    SkillsSeat = FreshSeats.empty() ? 0 : std::clamp(SkillsSeat, 0, static_cast<int32>(FreshSeats.size()) - 1);
    // Skips the rebuild only if the folding, the chosen seat and the seats' data all match what is
    // on screen. bSkillsBuilt makes the first call go through, even with no seats.
    if (bSkillsBuilt && bShownExpanded == bShowMySkills && ShownSeat == SkillsSeat && SameSeats(FreshSeats, ShownSeats))
    {
        return;
    }
    // The swap and the copies below record what is about to be shown, for the next comparison.
    // They come before the early returns, so an empty or folded box counts as built too.
    std::swap(ShownSeats, FreshSeats);
    bSkillsBuilt = true;
    bShownExpanded = bShowMySkills;
    ShownSeat = SkillsSeat;
    const TArray<FBwTowerBookPlayer>& Seats = ShownSeats;
    SkillsBox->ClearChildren();
    if (Seats.empty())
    {
        return;
    }
    // The index is valid here: it was clamped against this same list, and an empty list has
    // already returned.
    const FBwTowerBookPlayer& Shown = Seats[static_cast<size_t>(SkillsSeat)];
    const TArray<FBwSkillsViewRow> Rows = BwBuildSkillsViewRows(*Rules, Shown.SkillRanks);
    // Summed even when the box is folded, because the button's label then shows the total.
    int32 Total = 0;
    for (const FBwSkillsViewRow& Row : Rows)
    {
        Total += Row.Points;
    }
    const TAttribute<FSlateColor> TextColour = FBwMenuStyle::TextColorAttribute();
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    TWeakPtr<SWidget> Weak = AsShared();
    // The buttons' labels take their style's foreground, so a selected button's reads on its accent fill.
    SkillsBox->AddSlot().AutoHeight().HAlign(HAlign_Left)
        [SNew(SButton)
             .ButtonStyle(bShowMySkills ? &SelectedButtonStyle : &ButtonStyle)
             .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
             .ToolTip(BwMakeMenuTooltip(LOCTEXT("MySkillsTipTitle", "My skills"),
                                        LOCTEXT("MySkillsTip", "The skills your towers are built with in this game: "
                                                               "the towers they are in, and the skills bought."),
                                        false))
             .OnClicked_Lambda(
                 [this, Weak]
                 {
                     BwPlayInterfaceSound("Interface.Click");
                     if (Weak.lock())
                     {
                         // Changing the flag is enough to get past the early return in the call
                         // that follows, since it no longer equals bShownExpanded.
                         bShowMySkills = !bShowMySkills;
                         RebuildMySkills();
                     }
                     return FReply::Handled();
                 })[SNew(STextBlock)
                        .Text(bShowMySkills ? LOCTEXT("HideSkills", "Hide my skills")
                                            : FText::Format(LOCTEXT("ShowSkills", "My skills ({0} points)"), Total))
                        .Font(FBwMenuStyle::FontAttribute(15.0f, true))]];
    // Folded, the box holds just the button.
    if (!bShowMySkills)
    {
        return;
    }
    // With a single seat there is nothing to choose, so the row of seat buttons is left out.
    if (Seats.size() >= 2)
    {
        const TSharedRef<SWrapBox> SeatButtons =
            SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(6.0, 6.0));
        for (int32 Index = 0; Index < static_cast<int32>(Seats.size()); ++Index)
        {
            const FBwTowerBookPlayer& Seat = Seats[static_cast<size_t>(Index)];
            SeatButtons->AddSlot()[SNew(SButton)
                                       .ButtonStyle(Index == SkillsSeat ? &SelectedButtonStyle : &ButtonStyle)
                                       .ContentPadding(FMargin(10.0f, 3.0f, 10.0f, 3.0f))
                                       .OnClicked_Lambda(
                                           [this, Weak, Index]
                                           {
                                               BwPlayInterfaceSound("Interface.Click");
                                               if (Weak.lock())
                                               {
                                                   // Index is a copy made when the button was built.
                                                   // Should the list have shrunk since, the clamp at
                                                   // the next rebuild brings it back into range.
                                                   SkillsSeat = Index;
                                                   RebuildMySkills();
                                               }
                                               return FReply::Handled();
                                           })[SNew(STextBlock)
                                                  .Text(Seat.bIsMe ? LOCTEXT("Me", "Me") : FText::FromString(Seat.Name))
                                                  .Font(FBwMenuStyle::FontAttribute(13.0f, false))]];
        }
        SkillsBox->AddSlot().AutoHeight().Padding(0, 8, 0, 0)[SeatButtons];
    }
    SkillsBox->AddSlot().AutoHeight().Padding(
        0, 8, 0, 6)[SNew(STextBlock)
                        .Text(BwSkillsViewBreakdownText(
                            Shown.bIsMe ? NSLOCTEXT("BwTowerBook", "You", "You") : FText::FromString(Shown.Name), Rows))
                        .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                        .ColorAndOpacity(AccentColor)
                        .AutoWrapText(true)];
    if (Shown.bPure)
    {
        SkillsBox->AddSlot().AutoHeight()[SNew(STextBlock)
                                              .Text(BwSkillsViewPlayerHelpText(true))
                                              .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                              .ColorAndOpacity(Muted)
                                              .AutoWrapText(true)];
    }
    const TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
    for (const FBwSkillsViewRow& Row : Rows)
    {
        List->AddSlot().AutoHeight().Padding(
            0, 0, 0,
            6)[SNew(SVerticalBox) +
               SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                                     .Text(FText::Format(LOCTEXT("SkillsLineTitle", "{0}: {1}"),
                                                                         FText::FromString(Row.Label), Row.Points))
                                                     .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                                                     .ColorAndOpacity(TextColour)] +
               SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                                     .Text(FText::FromString(Row.SkillsText))
                                                     .Font(FBwMenuStyle::FontAttribute(13.0f, false))
                                                     .ColorAndOpacity(Muted)
                                                     .AutoWrapText(true)]];
    }
    // The list scrolls by itself above a height of 260, so a seat with many skills can't push the
    // detail card below out of the column.
    SkillsBox->AddSlot().AutoHeight()[SNew(SBox).MaxDesiredHeight(
        260.0f)[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) + SScrollBox::Slot()[List]]];
}

FReply SBwTowerBookPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // Escape runs the close delegate, which may drop the panel, so this path returns at once
    // without touching a member. Other keys go on to the base class.
    if (BwCloseOnEscape(InKeyEvent, OnClose))
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
