/*
 * Builds the skills screen and carries out what the player does on it: picking nodes, moving
 * ranks, resetting, prestige and closing. Construct lays the widgets out once; many of their
 * texts, visibilities and enabled states are lambdas that read the panel's fields, so a handler
 * changes fields rather than widgets. Selections end in SelectNode, which tells the tree and calls
 * RebuildHeader, while rank changes, resets and prestige edit the profile, save it and then call
 * RebuildHeader themselves. The flag bEnemyTree decides which node list and which ranks these
 * steps touch, so it has to be flipped before the list is read.
 */
#include "MenuScreens/SBwSkillsPanel.h"

#include "BwLog.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSkillTree.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "TextLayout/SlateFontMeasure.h"
#include "TowerNumbers/BwSkillTexts.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwSkills"

void SBwSkillsPanel::Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const Viewport,
                          const FLinearColor& Accent, UBwGameRules* const InRules, FSimpleDelegate OnClosed,
                          TOptional<FBwSkillsView> InView)
{
    // The holder is tested for null before it is asked whether it is open, so the order of these
    // conditions matters.
    if (!Holder || Holder->IsOpen() || !Viewport)
    {
        return;
    }
    // Set only after the guard, so a refused call leaves the closing action of a panel that is
    // already open untouched.
    Holder->OnClosed = std::move(OnClosed);
    Holder->Open(Viewport, SNew(SBwSkillsPanel)
                               .AccentColor(Accent)
                               .Rules(InRules)
                               .View(std::move(InView))
                               .OnClose(FBwViewportWidget::MakeCloseAction(Holder)));
}

void SBwSkillsPanel::Close(const TSharedPtr<FBwViewportWidget>& Holder)
{
    FBwViewportWidget::RemoveAndFocusGame(Holder);
}

// Runs in a fixed order: rules and profile first, then the style and the tree, then the widgets,
// and the first selection last. Rules may be null; the screen then has no nodes to offer and
// starts with nothing selected.
void SBwSkillsPanel::Construct(const FArguments& InArgs)
{
    OnClose = InArgs._OnClose;
    Rules.Reset(InArgs._Rules);
    if (Rules)
    {
        // Points are settled before the profile is fetched and before the first RebuildHeader, so
        // the screen opens on the settled state.
        UBwPlayerProfile::SettleSkillPoints(*Rules);
    }
    Profile.Reset(UBwPlayerProfile::Get());
    AccentColor = InArgs._AccentColor;
    View = InArgs._View;
    // Filled before any button is built, because the buttons are handed this member's address, not
    // a copy of their own.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    // Whether this is a view is fixed here for the panel's life, so the lambdas below capture it
    // by value. The tree shown can change, so they read bEnemyTree through the panel each time.
    const bool bView = View.has_value();
    const auto Muted = FBwMenuStyle::MutedTextColorAttribute();
    const auto Font = [](const float Size, const bool bBold) { return FBwMenuStyle::FontAttribute(Size, bBold); };
    const TAttribute<EVisibility> EditingOnly(bView ? EVisibility::Collapsed : EVisibility::Visible);
    // Three cases: editing has its own title, a view without a title gets the in-game one, and a
    // view that brings a title shows that.
    const FText Title = !bView                  ? LOCTEXT("Title", "Skills")
                        : View->Title.IsEmpty() ? LOCTEXT("TitleInGame", "Your skills in this game")
                                                : View->Title;
    FText Help = LOCTEXT(
        "HowItWorks",
        "A game's score becomes skill points when it ends: short games pay little, waves 100 to 150 the most, and "
        "score past that a tenth as much or less. Achievements pay too. Each tower type has a tab: its mastery and "
        "effects, then its unique skills, an attack modifier and Weight, which open after points spent on the tab's "
        "skills (the bar). Click a skill to see it and spend points on it. Overview shows the whole tree. Resetting "
        "is free.");
    if (bView)
    {
        Help = !View->Help.IsEmpty() ? View->Help : BwSkillsViewPlayerHelpText(View->bPure);
    }
    // The panel owns the tree, so the tree's click handler holds the panel only weakly. A strong
    // reference here would make the two keep each other alive, and a click that comes after the
    // panel is gone does nothing.
    TWeakPtr<SWidget> Weak = AsShared();
    // Outside a view the rank getter is left unbound, which makes the tree take its ranks from the
    // profile.
    SkillTree = SNew(SBwSkillTree)
                    .AccentColor(AccentColor)
                    .Rules(Rules.Get())
                    .Profile(Profile.Get())
                    .GetRank(bView ? View->GetRank : FBwSkillRankGetter())
                    .OnNodeClicked_Lambda(
                        [Weak, this](const FName Node)
                        {
                            if (Weak.lock())
                            {
                                SelectNode(Node);
                            }
                        });

    const TSharedRef<SHorizontalBox> Header = SNew(SHorizontalBox);
    // The header row holds only the prestige text and button, which concern the towers' tree, so
    // it gives up its room in a view and on the enemies' tree.
    Header->SetVisibility(TAttribute<EVisibility>::CreateLambda(
        [this, bView] { return bView || bEnemyTree ? EVisibility::Collapsed : EVisibility::Visible; }));
    // Room for two lines of the prestige text, so the row keeps its height as the line wraps or doesn't.
    const float TwoLines = 2.0f * FSlateFontMeasure::GetLineHeight(FBwMenuStyle::Get().Font(13.0f, false));
    Header->AddSlot().FillWidth(1.0f).VAlign(VAlign_Center)[SNew(SBox).MinDesiredHeight(TwoLines).VAlign(
        VAlign_Center)[SNew(STextBlock)
                           .Text_Lambda([this] { return PrestigeText; })
                           .Font(Font(13.0f, false))
                           .ColorAndOpacity(Muted)
                           .AutoWrapText(true)]];
    // The label swaps between "Prestige" and the longer confirmation. The box of fixed width, with
    // scaling down only, keeps the button from changing size under the pointer between the two
    // clicks.
    Header->AddSlot().AutoWidth().Padding(
        14, 0, 0, 0)[SNew(SButton)
                         .ButtonStyle(&ButtonStyle)
                         .HAlign(HAlign_Center)
                         .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
                         .IsEnabled_Lambda([this] { return CanPrestige(); })
                         .OnClicked_Lambda([this] { return OnPrestigeClicked(); })[SNew(SBox).WidthOverride(
                             260.0f)[SNew(SScaleBox).StretchDirection(
                             EStretchDirection::DownOnly)[SNew(STextBlock)
                                                              .Text_Lambda(
                                                                  [this] {
                                                                      return bPrestigeArmed
                                                                                 ? LOCTEXT("PrestigeSure",
                                                                                           "Click again to prestige")
                                                                                 : LOCTEXT("PrestigeButton",
                                                                                           "Prestige");
                                                                  })
                                                              .Font(Font(15.0f, true))
                                                              .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]]]];

    const TSharedRef<SHorizontalBox> RankRow = SNew(SHorizontalBox);
    RankRow->SetVisibility(TAttribute<EVisibility>::CreateLambda([this] { return GetRankButtonsVisibility(); }));
    // The step is what a click adds to the selected node's rank: -1 takes one back here, and the
    // button beside it passes 1.
    RankRow->AddSlot().FillWidth(1.0f).Padding(0, 0, 4, 0)[MakeRankButton(LOCTEXT("Lower", "- Take a rank back"), -1)];
    RankRow->AddSlot().FillWidth(1.0f).Padding(
        4, 0, 0, 0)[MakeRankButton(TAttribute<FText>::CreateLambda([this] { return GetRaiseLabel(); }), 1)];

    const TSharedRef<SHorizontalBox> Bottom = SNew(SHorizontalBox);
    Bottom->AddSlot().AutoWidth().Padding(0, 0, 10, 0)[MakeButton(
        bView ? LOCTEXT("CloseView", "Close") : LOCTEXT("Done", "Done"),
        [this]
        {
            // The delegate is copied to the stack first, since closing can release the panel, and
            // the member OnClose with it, while the call is still running.
            const FSimpleDelegate Close = OnClose;
            Close.ExecuteIfBound();
        },
        EVisibility::Visible)];
    Bottom->AddSlot().AutoWidth()[MakeButton(
        TAttribute<FText>::CreateLambda(
            [this] {
                return bResetArmed ? LOCTEXT("ResetSure", "Click again to reset all")
                                   : LOCTEXT("Reset", "Reset all (free)");
            }),
        [this] { OnResetClicked(); }, EditingOnly, 330.0f)];
    // The button only flips the flag; the switcher below reads it to choose its page, so nothing
    // has to be rebuilt.
    Bottom->AddSlot().AutoWidth().Padding(10, 0, 0, 0)[MakeButton(
        TAttribute<FText>::CreateLambda(
            [this]
            {
                return bShowOverview ? LOCTEXT("ShowBranches", "Back to tower tabs")
                                     : LOCTEXT("ShowOverview", "Overview of all skills");
            }),
        [this] { bShowOverview = !bShowOverview; },
        TAttribute<EVisibility>::CreateLambda([this]
                                              { return bEnemyTree ? EVisibility::Collapsed : EVisibility::Visible; }))];
    Bottom->AddSlot().AutoWidth().Padding(10, 0, 0, 0)[MakeButton(
        TAttribute<FText>::CreateLambda(
            [this] {
                return bEnemyTree ? LOCTEXT("TowersTree", "Your towers' tree")
                                  : LOCTEXT("EnemiesTree", "The enemies' tree");
            }),
        [this] { OnTreeTabClicked(); }, EditingOnly)];

    // The switcher's page 0 is the tower tabs with their list and page 1 is the drawn tree. The
    // enemies' tree has no tabs, so it uses page 1 whatever bShowOverview says. The tabs, list and
    // details boxes are created empty in this statement, so anything that fills them has to come
    // after it.
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(1560.0f).HeightOverride(
        980.0f)[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(FMargin(40.0f, 32.0f, 40.0f, 32.0f))
                        [SNew(SVerticalBox) +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 6)
                             [SNew(STextBlock).Text(Title).Font(Font(30.0f, true)).ColorAndOpacity(AccentColor)] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 4)[SNew(STextBlock)
                                             .Text_Lambda([this] { return PointsText; })
                                             .Font(Font(16.0f, true))
                                             .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)[Header] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
                             [SNew(STextBlock)
                                  .Text(Help)
                                  .Font(Font(12.0f, false))
                                  .ColorAndOpacity(Muted)
                                  .AutoWrapText(true)
                                  .Visibility_Lambda(
                                      [this] { return bEnemyTree ? EVisibility::Collapsed : EVisibility::Visible; })] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
                             [SNew(STextBlock)
                                  .Text(LOCTEXT(
                                      "EnemyHow",
                                      "Games with a mutator also earn enemy skill points. Spend them here to "
                                      "toughen the enemies in a game you host with Use enemy skill tree on. Each "
                                      "node opens after 3 ranks of the one before. A node's first rank costs its "
                                      "tier in points (1, 2 or 3), then a fifth more a rank. Resetting is free."))
                                  .Font(Font(12.0f, false))
                                  .ColorAndOpacity(Muted)
                                  .AutoWrapText(true)
                                  .Visibility_Lambda(
                                      [this] { return bEnemyTree ? EVisibility::Visible : EVisibility::Collapsed; })] +
                         SVerticalBox::Slot().FillHeight(1.0f)
                             [SNew(SHorizontalBox) +
                              SHorizontalBox::Slot().FillWidth(1.0f)
                                  [SNew(SWidgetSwitcher)
                                       .WidgetIndex_Lambda([this] { return bEnemyTree || bShowOverview ? 1 : 0; }) +
                                   SWidgetSwitcher::Slot()
                                       [SNew(SVerticalBox) +
                                        SVerticalBox::Slot().AutoHeight().Padding(
                                            0, 0, 0, 10)[SAssignNew(TabsBox, SWrapBox).UseAllottedSize(true)] +
                                        SVerticalBox::Slot().FillHeight(1.0f)[SAssignNew(ListBox, SBox)]] +
                                   SWidgetSwitcher::Slot()[TSharedRef<SWidget>(SkillTree)]] +
                              SHorizontalBox::Slot().AutoWidth().Padding(24, 0, 0, 0)[SNew(SBox).WidthOverride(
                                  360.0f)[SNew(SVerticalBox) +
                                          SVerticalBox::Slot().FillHeight(
                                              1.0f)[SAssignNew(DetailsScroll, SScrollBox) +
                                                    SScrollBox::Slot().Padding(
                                                        0, 0, 10, 0)[SAssignNew(DetailsBox, SVerticalBox)]] +
                                          SVerticalBox::Slot().AutoHeight().Padding(0, 12, 0, 0)[RankRow]]]] +
                         SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left).Padding(0, 16, 0, 0)[Bottom]]])];

    // Without a usable name on the command line the screen opens on the first tower node, or on
    // none if there are no rules or no nodes.
    FName First = Rules && !Rules->SkillNodes.empty() ? Rules->SkillNodes.front().Id : NAME_None;
    FString Wanted;
    // A node named after "BwMenuSkills=" opens the screen on that node. A name FindSkillNode
    // doesn't know is ignored, and the default above stands.
    if (Rules && FParse::Value(FCommandLine::Get(), "BwMenuSkills=", Wanted) && Rules->FindSkillNode(FName(Wanted)))
    {
        // For an enemy node the flag and the drawn tree are switched before the selection below,
        // because SelectNode reads bEnemyTree to decide whether the tower tab should follow the
        // node.
        if (FindRowByName(Rules->EnemySkillNodes, FText::FromString(Wanted)))
        {
            bEnemyTree = true;
            SkillTree->SetTree(true);
        }
        First = FName(Wanted);
    }
    if (FParse::Param(FCommandLine::Get(), "BwSkillsOverview"))
    {
        bShowOverview = true;
    }
    // Last on purpose: SelectNode uses SkillTree without a null check and calls RebuildHeader, so
    // the tree and the boxes must exist by now.
    SelectNode(First);
}

// Wraps an action in a button that plays the click sound first, so an action passed in, such as
// OnResetClicked or OnTreeTabClicked, plays none itself. The action is copied into the click
// handler and may outlive the caller's own. The label and visibility are attributes, so they can
// change after the button is built.
TSharedRef<SWidget> SBwSkillsPanel::MakeButton(const TAttribute<FText>& Label, TFunction<void()> Action,
                                               const TAttribute<EVisibility>& Visibility, const float LabelWidth)
{
    const TSharedRef<SWidget> Text = SNew(STextBlock)
                                         .Text(Label)
                                         .Font(FBwMenuStyle::FontAttribute(18.0f, true))
                                         .ColorAndOpacity(FBwMenuStyle::TextColorAttribute());
    return SNew(SButton)
        .ButtonStyle(&ButtonStyle)
        .Visibility(Visibility)
        .ContentPadding(FMargin(18.0f, 8.0f, 18.0f, 8.0f))
        .OnClicked_Lambda(
            [Action]
            {
                BwPlayInterfaceSound("Interface.Click");
                Action();
                return FReply::Handled();
            })[LabelWidth > 0.0f
                   ? TSharedRef<SWidget>(SNew(SBox).WidthOverride(
                         LabelWidth)[SNew(SScaleBox).StretchDirection(EStretchDirection::DownOnly)[Text]])
                   : Text];
}

// The handlers capture the step but read SelectedNode when they run, so one pair of buttons serves
// whichever node is selected. The button is enabled by the same CanChangeRank test that ChangeRank
// repeats on the click.
TSharedRef<SWidget> SBwSkillsPanel::MakeRankButton(const TAttribute<FText>& Label, const int32 Step)
{
    return SNew(SButton)
        .ButtonStyle(&ButtonStyle)
        .HAlign(HAlign_Center)
        .ContentPadding(FMargin(8.0f, 6.0f, 8.0f, 6.0f))
        .IsEnabled_Lambda([this, Step] { return CanChangeRank(SelectedNode, Step); })
        .OnClicked_Lambda(
            [this, Step]
            {
                BwPlayInterfaceSound("Interface.Click");
                ChangeRank(SelectedNode, Step);
                return FReply::Handled();
            })[SNew(SScaleBox)
                   .StretchDirection(
                       EStretchDirection::DownOnly)[SNew(STextBlock)
                                                        .Text(Label)
                                                        .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                                                        .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]];
}

const TArray<FBwSkillNode>& SBwSkillsPanel::GetShownNodes() const
{
    // The function returns a reference, so the empty answer needs a list that outlives the call.
    // With rules, the reference points into their own arrays and no nodes are copied.
    static const TArray<FBwSkillNode> None;
    if (!Rules)
    {
        return None;
    }
    return bEnemyTree ? Rules->EnemySkillNodes : Rules->SkillNodes;
}

// The common end of selections, whether from a card, a tab, the drawn tree or a tree switch. It
// also cancels a half-confirmed reset or prestige, so the two confirming clicks can't be split by
// picking another node.
void SBwSkillsPanel::SelectNode(const FName Node)
{
    SelectedNode = Node;
    bPrestigeArmed = false;
    bResetArmed = false;
    // The tower tab follows the node, with no spoke standing for the skills of every tower. On the
    // enemies' tree, or for a node that isn't found, the tab stays as it was; that is how
    // SelectSpoke can leave an empty tab selected while passing no node.
    if (const FBwSkillNode* const Found = !bEnemyTree && Rules ? Rules->FindSkillNode(Node) : nullptr)
    {
        SelectedSpoke = Found->bAllTowers ? NAME_None : Found->Spoke;
    }
    SkillTree->SetSelectedNode(Node);
    RebuildHeader();
    // A newly picked node is read from the top. ChangeRank doesn't come through here, so spending
    // a rank doesn't ask the details to scroll.
    if (DetailsScroll)
    {
        DetailsScroll->ScrollToStart();
    }
}

// Collapsed in a view, where the row never returns and its room can go to the details above it.
EVisibility SBwSkillsPanel::GetRankButtonsVisibility() const
{
    if (View)
    {
        return EVisibility::Collapsed;
    }
    const TArray<FBwSkillNode>& Shown = GetShownNodes();
    // The selection is looked up in the list of the shown tree, so no name, or a name from the
    // other tree, doesn't count as picked.
    const bool bShown =
        Rules && Profile &&
        std::any_of(Shown.begin(), Shown.end(), [this](const FBwSkillNode& Node) { return Node.Id == SelectedNode; });
    // Hidden, not collapsed: the row keeps its room while no node of this tree is picked.
    return bShown ? EVisibility::Visible : EVisibility::Hidden;
}

FReply SBwSkillsPanel::OnSpokeClicked(const FName Spoke)
{
    BwPlayInterfaceSound("Interface.Click");
    // "All" names the tab of the skills for every tower, which the panel keeps as no spoke.
    SelectSpoke(Spoke == FName("All") ? NAME_None : Spoke);
    return FReply::Handled();
}

FReply SBwSkillsPanel::OnNodeRowClicked(const FPointerEvent& Event, const FName Node)
{
    // Tested before the sound, so another button passes on without a click being heard.
    if (Event.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    BwPlayInterfaceSound("Interface.Click");
    SelectNode(Node);
    return FReply::Handled();
}

// Opens a tab and picks a node in it. It searches the towers' nodes whichever tree is shown, since
// the tabs exist only for those.
void SBwSkillsPanel::SelectSpoke(const FName Spoke)
{
    SelectedSpoke = Spoke;
    const FBwSkillNode* Picked = nullptr;
    if (Rules)
    {
        for (const FBwSkillNode& Node : Rules->SkillNodes)
        {
            // A node for every tower belongs to the tab without a spoke alone, even if it carries
            // a spoke's name.
            const bool bOfTab = Spoke.IsNone() ? Node.bAllTowers : Node.Spoke == Spoke && !Node.bAllTowers;
            // Takes the tab's first node that isn't unique, or its first unique one if there is no
            // other. With a unique A followed by plain B and C, A is taken first, B replaces it,
            // and C doesn't replace B because B isn't unique.
            if (bOfTab && (!Picked || (Picked->bUnique && !Node.bUnique)))
            {
                Picked = &Node;
            }
        }
    }
    SelectNode(Picked ? Picked->Id : NAME_None);
}

FReply SBwSkillsPanel::OnTreeTabClicked()
{
    // Flipped first, because GetShownNodes and SelectNode below both go by it. The old selection
    // belongs to the other tree, so the first node of the new list replaces it.
    bEnemyTree = !bEnemyTree;
    bPrestigeArmed = false;
    bResetArmed = false;
    SkillTree->SetTree(bEnemyTree);
    const TArray<FBwSkillNode>& Shown = GetShownNodes();
    SelectNode(Shown.empty() ? NAME_None : Shown.front().Id);
    return FReply::Handled();
}

// A failed save is only logged: the change stays in the profile in memory, and the next change
// tries to save again.
void SBwSkillsPanel::SaveProfile() const
{
    if (!UBwPlayerProfile::Save(Profile.Get()))
    {
        UE_LOG(LogBwCore, Warning, "Skills: couldn't save the profile.");
    }
}

void SBwSkillsPanel::ChangeRank(const FName Node, const int32 Step)
{
    // The lines below use Rules and Profile without a null check and rely on this guard to have
    // turned away a change that can't be made.
    if (!CanChangeRank(Node, Step))
    {
        return;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node);
    // A stored rank outside the range counts as the nearest end before the step is added. With a
    // highest rank of 10, a stored 0 counts as 1, so a step of 1 gives 2 rather than 1. The clamp
    // needs a highest rank of at least 1, as its bounds may not cross.
    const int32 Current = std::clamp(GetNodeRank(Node), 1, MaxRank);
    const int32 NewRank = std::clamp(Current + Step, 1, MaxRank);
    if (bEnemyTree)
    {
        Profile->SetEnemySkillRank(Node, NewRank);
    }
    else
    {
        Profile->SetSkillRank(Node, NewRank);
    }
    // A rank change between the two clicks cancels the reset, so the next click on that button
    // arms it again instead of clearing the ranks.
    bResetArmed = false;
    SaveProfile();
    UE_LOG(LogBwCore, Log, "Skills: %s rank %d of %d (%d %spoints left).", *Node.ToString(), NewRank, MaxRank,
           GetPointsToSpend(), bEnemyTree ? "enemy " : "");
    RebuildHeader();
}

// Takes two clicks. The first arms the reset and disarms prestige, so only one of the two waits
// for its confirmation; the second clears the ranks of the shown tree and leaves the other tree's
// alone.
FReply SBwSkillsPanel::OnResetClicked()
{
    if (!bResetArmed)
    {
        bResetArmed = true;
        bPrestigeArmed = false;
    }
    else
    {
        bResetArmed = false;
        if (Profile)
        {
            (bEnemyTree ? Profile->EnemySkillRanks : Profile->SkillRanks).clear();
            SaveProfile();
        }
    }
    RebuildHeader();
    return FReply::Handled();
}

// Confirmed by a second click like the reset, but its button isn't made by MakeButton, so the
// sound is played here.
FReply SBwSkillsPanel::OnPrestigeClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    if (!bPrestigeArmed)
    {
        bPrestigeArmed = true;
        bResetArmed = false;
    }
    else if (Rules && Profile)
    {
        // Disarmed before the attempt, so a refused prestige also needs two fresh clicks.
        bPrestigeArmed = false;
        // Both figures are read before TryPrestige, so the log reports the points as they stood
        // before it.
        const int32 ToSpend = Profile->GetSkillPointsToSpend(*Rules);
        const int32 Spent = Profile->GetSkillPointsSpent(*Rules);
        if (Profile->TryPrestige(*Rules))
        {
            // Points spent and unspent are added, but a negative remainder is left out: 40 spent
            // with 5 left logs 45, and 40 spent with -3 left logs 40.
            UE_LOG(LogBwCore, Log, "Skills: prestige %d, giving up %d points.", Profile->PrestigeLevel,
                   ToSpend < 0 ? Spent : Spent + ToSpend);
            SaveProfile();
        }
    }
    RebuildHeader();
    return FReply::Handled();
}

// Escape is tried first, then the keys bound to "Skills"; anything else goes to the base class.
FReply SBwSkillsPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (BwCloseOnEscape(InKeyEvent, OnClose))
    {
        return FReply::Handled();
    }
    // The binding is looked up at each press rather than kept, and it may hold several keys, any
    // of which closes the screen.
    const TArray<FKey> SkillsKeys = BwGetKeyBinding("Skills");
    if (std::find(SkillsKeys.begin(), SkillsKeys.end(), InKeyEvent.GetKey()) != SkillsKeys.end())
    {
        const FSimpleDelegate Close = OnClose;
        Close.ExecuteIfBound();
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
