#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Math/Vector2D.h"
#include "Styling/SlateBrush.h"
#include "Text/Name.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class IToolTip;
class UBwGameRules;
class UBwPlayerProfile;
struct FBwSkillNode;

DECLARE_DELEGATE_OneParam(FBwOnSkillNodeClicked, FName);
using FBwSkillRankGetter = TFunction<int32(FName)>;

// Where a spoke's name is written: along the spoke's direction, just past its farthest node.
struct FBwSpokeLabel
{
    FName Spoke;
    FVector2D Direction = FVector2D::ZeroVector;
    float Radius = 0.0f;
};

// A drawn label of the tree: its box in widget space.
struct FBwTreeLabelBox
{
    FName Node;
    FVector2D Min = FVector2D::ZeroVector;
    FVector2D Max = FVector2D::ZeroVector;
    // Selected and hovered labels are drawn over a plate wherever they land.
    bool bPlated = false;
};

// The skills screen's drawing of one skill tree: every node at its place around the hub, linked to the node it
// hangs from, coloured by rank and by whether it is open, named where a label fits. The wheel zooms around the
// pointer, a drag pans, a double click away from the nodes fits the tree again, a click on a node selects it.
class SBwSkillTree : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SBwSkillTree)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(UBwPlayerProfile*, Profile, nullptr)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(FBwSkillRankGetter, GetRank)
    BW_EVENT(FBwOnSkillNodeClicked, OnNodeClicked)
    BW_END_ARGS()

    ~SBwSkillTree() override;
    void Construct(const FArguments& InArgs);

    // Shows the enemies' tree (or the towers'), measured afresh, at zoom 1 and no pan.
    void SetTree(bool bEnemies);
    void SetSelectedNode(FName Node) { SelectedNode = Node; }
    void SetHoveredNode(FName Node);
    // The extent, smallest node spacing, innermost radius and spoke labels of the shown tree.
    void MeasureTree();
    // Measures the shown tree again: on building and whenever the screen switches trees (which then also puts the
    // zoom, pan and hover back). The one measuring there is, under the name the skills screen calls.
    void ResetView() { MeasureTree(); }

    const TArray<FBwSkillNode>& GetNodes() const;
    // A tree point's place in widget space: the extent fitted into the widget less 88 units (never below 4 units
    // a tree unit), times the zoom, centred, plus the pan.
    FVector2D TreeToScreen(const FVector2D& TreePoint, const FVector2D& WidgetSize) const;
    // Pixels per tree unit.
    double GetViewScale(const FVector2D& WidgetSize) const;
    double GetNodeSize(const FVector2D& WidgetSize) const;
    // The nearest node within reach of the point (the later one in the list on a tie), or none.
    FName FindNodeAt(const FVector2D& WidgetSize, const FVector2D& Point) const;
    // The rank the tree shows: the bound getter's on the towers' tree, else the profile's.
    int32 GetNodeRank(FName Node) const;
    // Keeps the pan within half the overhang of the zoomed tree plus 40 pixels; none at zoom 1.
    void ClampPan(const FVector2D& ViewSize);
    // The hover card of a node: its description, what it does, its gate and its ranks; none outside the tree.
    TSharedPtr<IToolTip> MakeNodeTooltip(FName Node) const;
    // The body of that card.
    FText DescribeNodeRanks(FName Node) const;

    // The labels the last paint drew, for the tests of their placement.
    const TArray<FBwTreeLabelBox>& GetDrawnLabels() const { return DrawnLabels; }
    float GetZoom() const { return Zoom; }
    float GetNodeGap() const { return NodeGap; }
    float GetHubRadius() const { return HubRadius; }
    const FVector2D& GetTreeMin() const { return TreeMin; }
    const FVector2D& GetTreeMax() const { return TreeMax; }
    const TArray<FBwSpokeLabel>& GetSpokeLabels() const { return SpokeLabels; }
    const FVector2D& GetPan() const { return Pan; }
    FName GetHoveredNode() const { return HoveredNode; }
    FName GetSelectedNode() const { return SelectedNode; }
    bool IsEnemyTree() const { return bEnemyTree; }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

    // The zoom runs from the whole tree (1) to four times closer.
    static constexpr float MinZoom = 1.0f;
    static constexpr float MaxZoom = 4.0f;

protected:
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(640.0, 600.0); }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    FVector2D LocalPointer(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) const;
    // A node's rank shown, within 1 and its highest.
    int32 GetShownRank(const FBwSkillNode& Node) const;
    FString GetRankText(const FBwSkillNode& Node, bool bOpen) const;

    bool bEnemyTree = false;
    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwPlayerProfile> Profile;
    FLinearColor AccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    FBwSkillRankGetter GetRank;
    FBwOnSkillNodeClicked OnNodeClicked;
    FName SelectedNode;
    FName HoveredNode;
    FVector2D TreeMin = FVector2D::ZeroVector;
    FVector2D TreeMax = FVector2D::ZeroVector;
    bool bExtentValid = false;
    float NodeGap = 1.0f;
    float HubRadius = 1.5f;
    TArray<FBwSpokeLabel> SpokeLabels;
    float Zoom = 1.0f;
    FVector2D Pan = FVector2D::ZeroVector;
    bool bDragging = false;
    FVector2D DragLast = FVector2D::ZeroVector;
    FSlateRoundedBoxBrush HubBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Black);
    FSlateRoundedBoxBrush UnboughtBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Black);
    FSlateRoundedBoxBrush BoughtBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Black);
    FSlateRoundedBoxBrush FixedBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Black);
    FSlateRoundedBoxBrush SelectionBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Transparent);
    mutable TArray<FBwTreeLabelBox> DrawnLabels;
};
