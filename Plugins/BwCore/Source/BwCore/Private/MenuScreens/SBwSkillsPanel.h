#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Styling/ButtonStyle.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "Types/Attribute.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SBwSkillTree;
class SScrollBox;
class SVerticalBox;
class SWrapBox;
class SBox;
class UBwGameRules;
class UBwPlayerProfile;
class UGameViewportClient;
struct FBwSkillNode;
struct FBwViewportWidget;

// A read-only look at ranks that are fixed (a game's, an AI seat's, an AI kind's preview), in place of editing.
struct FBwSkillsView
{
    TFunction<int32(FName)> GetRank;
    // The viewed game is pure: trees off, every tower at rank 1.
    bool bPure = false;
    // Each empty means the panel's own default.
    FText Title;
    FText Summary;
    FText Help;
};

// The skills screen: the towers' tree and the enemies' tree, as tower tabs with cards or as the whole graph,
// the selected node's details, its rank buttons, reset and prestige. Editing changes only the local profile,
// saved at every change; ranks reach a match when the player joins one. In a view nothing can change. Escape
// and the "Skills" key close it; nothing behind it takes a click or the wheel. Texts "BwSkills".
class SBwSkillsPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwSkillsPanel)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(TOptional<FBwSkillsView>, View)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    // Opens the panel on the viewport unless the holder shows one already or there is no viewport (then the
    // closing action and the view are dropped). The closing action runs once the panel has come off.
    static void Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport,
                     const FLinearColor& Accent, UBwGameRules* Rules, FSimpleDelegate OnClosed = {},
                     TOptional<FBwSkillsView> View = {});
    static void Close(const TSharedPtr<FBwViewportWidget>& Holder);

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    // ---- What the player does (SBwSkillsPanel.cpp)
    void SelectNode(FName Node);
    void SelectSpoke(FName Spoke);
    // A spoke button: the click, then the spoke's first node ("All": the skills for every tower).
    FReply OnSpokeClicked(FName Spoke);
    // A card of the list: a left press selects its node; other buttons are left to what lies behind.
    FReply OnNodeRowClicked(const FPointerEvent& Event, FName Node);
    // The rank buttons show while a node of the shown tree is picked, never in a view.
    EVisibility GetRankButtonsVisibility() const;
    FReply OnTreeTabClicked();
    void ChangeRank(FName Node, int32 Step);
    FReply OnResetClicked();
    FReply OnPrestigeClicked();
    const TArray<FBwSkillNode>& GetShownNodes() const;

    // ---- Rules of the screen (SBwSkillsPanelRules.cpp)
    int32 GetNodeRank(FName Node) const;
    int32 GetNextRankCost(FName Node) const;
    int32 GetPointsToSpend() const;
    bool CanChangeRank(FName Node, int32 Step) const;
    FText GetLockText(const FBwSkillNode* Node) const;
    FText GetTakeBackRefusal(FName Node) const;
    FText GetRaiseLabel() const;
    FText GetNodeCardText(const FBwSkillNode& Node) const;
    bool CanPrestige() const;
    // The first row whose id is the name the text makes, or none (a node named on the command line, say).
    static const FBwSkillNode* FindRowByName(const TArray<FBwSkillNode>& Rows, const FText& Text);

    // ---- The header, details and list (SBwSkillsPanelList.cpp)
    void RebuildHeader();
    void FillNodeDetails(const FBwSkillNode& Node);
    void RebuildList();

    FName GetSelectedNode() const { return SelectedNode; }
    FName GetSelectedSpoke() const { return SelectedSpoke; }
    bool IsEnemyTree() const { return bEnemyTree; }
    bool IsShowingOverview() const { return bShowOverview; }
    bool IsResetArmed() const { return bResetArmed; }
    bool IsPrestigeArmed() const { return bPrestigeArmed; }
    const FText& GetPointsText() const { return PointsText; }
    const FText& GetPrestigeText() const { return PrestigeText; }
    const TSharedPtr<SBwSkillTree>& GetSkillTree() const { return SkillTree; }

private:
    // A label width above 0 holds the label in a box that wide, shrunk to fit: a label whose text changes
    // keeps the button's size.
    TSharedRef<SWidget> MakeButton(const TAttribute<FText>& Label, TFunction<void()> Action,
                                   const TAttribute<EVisibility>& Visibility, float LabelWidth = 0.0f);
    TSharedRef<SWidget> MakeRankButton(const TAttribute<FText>& Label, int32 Step);
    void AddTabButton(FName Spoke, const FString& Title, const FString& Subtitle);
    // A node's card; a width of 0 or less leaves it free.
    TSharedRef<SWidget> MakeNodeCard(const FBwSkillNode& Node, float Width);
    void SaveProfile() const;
    TFunction<int32(FName)> RankSource() const;

    FSimpleDelegate OnClose;
    TOptional<FBwSkillsView> View;
    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwPlayerProfile> Profile;
    TSharedPtr<SBwSkillTree> SkillTree;
    FName SelectedSpoke;
    bool bShowOverview = false;
    TSharedPtr<SWrapBox> TabsBox;
    TSharedPtr<SBox> ListBox;
    TSharedPtr<SVerticalBox> DetailsBox;
    TSharedPtr<SScrollBox> DetailsScroll;
    FName SelectedNode;
    FText PointsText;
    bool bEnemyTree = false;
    FText PrestigeText;
    bool bPrestigeArmed = false;
    bool bResetArmed = false;
    FLinearColor AccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    FButtonStyle ButtonStyle;
};
