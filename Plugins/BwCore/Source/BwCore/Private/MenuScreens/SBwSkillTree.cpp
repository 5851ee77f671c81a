/*
 * Draws a skill tree round a central hub and lets the player pan, zoom, hover and click its nodes.
 * MeasureTree turns the node positions into bounds, spacing and spoke directions; GetViewScale and
 * TreeToScreen combine those with Zoom and Pan, and both painting and hit testing go through them,
 * so what is drawn and what is clicked agree. Mouse handlers change only the view and the hovered
 * node, and report a click through OnNodeClicked. OnPaint draws links, hub, nodes and labels
 * afresh from that state, reading ranks through GetNodeRank. Ranks start at 1, which means nothing
 * bought, so the first purchase is rank 2.
 */
#include "MenuScreens/SBwSkillTree.h"

#include "Events/InputEvents.h"
#include "Layout/Geometry.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Profile/BwPlayerProfile.h"
#include "Rendering/DrawElements.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Styling/CoreStyle.h"
#include "TextLayout/SlateFontMeasure.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwSkillBonusText.h"
#include "TowerNumbers/BwSkillNodeTexts.h"
#include "TowerNumbers/BwSkillTexts.h"
#include "Widgets/IToolTip.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwSkillTreePrivate
{
// Room kept around the fitted tree, and the fit's floor in pixels per tree unit.
constexpr double FitMargin = 88.0;
constexpr double MinFit = 4.0;
// The factor is raised to the wheel delta, so two notches in one event zoom by 1.44 and a notch
// back undoes a notch forward, short of the zoom limits.
constexpr double ZoomPerNotch = 1.2;

// A node's label waiting for a place. Labels are queued while the nodes are drawn and placed
// afterwards, because a place can only be tested once the boxes of all nodes are known.
struct FQueuedLabel
{
    FName Node;
    FString Text;
    FVector2D At;
    FLinearColor Colour;
    // Lower goes first and so gets the better choice of free space; 0 and 1 are also drawn on a
    // plate without looking for free space.
    int32 Priority = 6;
    // The node's own place in the taken list: its label sits on the edge of it, so it doesn't block it.
    size_t OwnBox = 0;
};

struct FBox2
{
    FVector2D Min;
    FVector2D Max;
};

// Half is the distance from the centre to each side, so a box of size S is passed S * 0.5.
FBox2 BoxAround(const FVector2D& Centre, const FVector2D& Half)
{
    return {Centre - Half, Centre + Half};
}

// Touching edges count as overlap, so two labels never share a border.
bool Overlaps(const FBox2& A, const FBox2& B)
{
    return A.Min.X <= B.Max.X && B.Min.X <= A.Max.X && A.Min.Y <= B.Max.Y && B.Min.Y <= A.Max.Y;
}

// The comparison is strict: a box lying exactly on the inset line counts as outside.
bool InsideBy(const FBox2& Box, const FVector2D& Size, const double Inset)
{
    return Box.Min.X > Inset && Box.Min.Y > Inset && Box.Max.X < Size.X - Inset && Box.Max.Y < Size.Y - Inset;
}

FBox2 Grown(const FBox2& Box, const double By)
{
    return {Box.Min - FVector2D(By, By), Box.Max + FVector2D(By, By)};
}

void DrawCentredBox(FSlateWindowElementList& Out, const int32 Layer, const FGeometry& Geometry, const FVector2D& At,
                    const double Size, const FSlateBrush* Brush, const FLinearColor& Tint)
{
    FSlateDrawElement::MakeBox(Out, Layer,
                               Geometry.ToPaintGeometry(At - FVector2D(Size, Size) * 0.5, FVector2D(Size, Size)), Brush,
                               ESlateDrawEffect::None, Tint);
}

// Measures with the same font it draws with; callers that need the text's box must measure with
// that font too, or the box they reserve won't match the drawn text.
void DrawCentredText(FSlateWindowElementList& Out, const int32 Layer, const FGeometry& Geometry, const FVector2D& At,
                     const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Colour)
{
    const FVector2D Size = FSlateFontMeasure::Measure(Text, Font);
    FSlateDrawElement::MakeText(Out, Layer, Geometry.ToPaintGeometry(At - Size * 0.5, Size), Text, Font,
                                ESlateDrawEffect::None, Colour);
}
} // namespace BwSkillTreePrivate

SBwSkillTree::~SBwSkillTree() = default;

void SBwSkillTree::Construct(const FArguments& InArgs)
{
    Rules.Reset(InArgs._Rules);
    Profile.Reset(InArgs._Profile);
    AccentColor = InArgs._AccentColor;
    GetRank = InArgs._GetRank;
    OnNodeClicked = InArgs._OnNodeClicked;
    // Zoomed in, the tree runs past the widget: nothing of it may cover the details or the buttons.
    SetClipping(EWidgetClipping::ClipToBounds);
    ResetView();
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    // Full opacity matters here: the links run from centre to centre beneath the hub and the
    // nodes, and a translucent fill would let them show through.
    const FLinearColor Panel(Style.Panel.R, Style.Panel.G, Style.Panel.B, 1.0f);
    HubBrush = FSlateRoundedBoxBrush::Pill(Panel, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), 2.0f);
    UnboughtBrush = FSlateRoundedBoxBrush::Pill(Panel, FLinearColor(1.0f, 1.0f, 1.0f, 0.35f), 2.0f);
    BoughtBrush = FSlateRoundedBoxBrush::Pill(
        FLinearColor(AccentColor.R * 0.25f, AccentColor.G * 0.25f, AccentColor.B * 0.25f, 1.0f), AccentColor, 3.0f);
    FixedBrush = FSlateRoundedBoxBrush::Pill(Panel, FLinearColor(1.0f, 1.0f, 1.0f, 0.2f), 1.0f);
    SelectionBrush = FSlateRoundedBoxBrush::Pill(FLinearColor::Transparent, FLinearColor::White, 2.0f);
}

void SBwSkillTree::SetTree(const bool bEnemies)
{
    bEnemyTree = bEnemies;
    // The hover is cleared along with the switch because an id may occur in both trees:
    // SetHoveredNode would then see no change and keep the tooltip made for the other tree.
    SetHoveredNode(NAME_None);
    ResetView();
    Zoom = 1.0f;
    Pan = FVector2D::ZeroVector;
}

// Does nothing while the pointer stays on the same node, so the tooltip is built once per change
// of node and not on each mouse move.
void SBwSkillTree::SetHoveredNode(const FName Node)
{
    if (Node == HoveredNode)
    {
        return;
    }
    HoveredNode = Node;
    SetToolTip(Node.IsNone() ? nullptr : MakeNodeTooltip(Node));
}

// Works out what the view needs from the node positions, in tree units. The hub is the origin of
// those units. The pairwise distance check is quadratic in the number of nodes, so this belongs
// with a change of tree and not in painting.
void SBwSkillTree::MeasureTree()
{
    // The bounds start at the origin and only grow, so the hub is inside them even when all nodes
    // lie to one side.
    TreeMin = FVector2D::ZeroVector;
    TreeMax = FVector2D::ZeroVector;
    bExtentValid = true;
    // Starting at 1 caps the gap: nodes further apart than one unit don't make the drawn nodes
    // larger. Together with the floor below, the gap stays within 0.2 to 1.
    NodeGap = 1.0f;
    HubRadius = 1.5f;
    SpokeLabels.clear();
    if (!Rules)
    {
        return;
    }
    const TArray<FBwSkillNode>& Nodes = GetNodes();
    for (size_t Index = 0; Index < Nodes.size(); ++Index)
    {
        const FVector2D P(Nodes[Index].TreeX, Nodes[Index].TreeY);
        TreeMin = FVector2D(std::min(TreeMin.X, P.X), std::min(TreeMin.Y, P.Y));
        TreeMax = FVector2D(std::max(TreeMax.X, P.X), std::max(TreeMax.Y, P.Y));
        const float Radius = static_cast<float>(P.Size());
        // The distance from the hub to its nearest node. The first node replaces the default of
        // 1.5, which is kept only when there are no nodes.
        HubRadius = Index == 0 ? Radius : std::min(HubRadius, Radius);
        for (size_t Earlier = 0; Earlier < Index; ++Earlier)
        {
            const FVector2D Q(Nodes[Earlier].TreeX, Nodes[Earlier].TreeY);
            NodeGap = std::min(NodeGap, static_cast<float>(FVector2D::Distance(P, Q)));
        }
    }
    // Two nodes at the same place would give a gap of 0, and the node size is a multiple of the
    // gap.
    NodeGap = std::max(NodeGap, 0.2f);
    for (const FBwSkillNode& Node : Nodes)
    {
        const bool bKnown = std::any_of(SpokeLabels.begin(), SpokeLabels.end(),
                                        [&Node](const FBwSpokeLabel& Label) { return Label.Spoke == Node.Spoke; });
        if (Node.Spoke.IsNone() || bKnown)
        {
            continue;
        }
        FVector2D Sum = FVector2D::ZeroVector;
        float Outer = 0.0f;
        for (const FBwSkillNode& Other : Nodes)
        {
            const FVector2D P(Other.TreeX, Other.TreeY);
            // A node on the hub itself has no direction, and dividing by its length would divide
            // by zero.
            if (Other.Spoke != Node.Spoke || P.Size() <= 1e-8)
            {
                continue;
            }
            // Unit vectors are added so that each node counts equally, however far out it is.
            // Nodes at (2, 0) and (0, 2) sum to (1, 1), which gives the direction (0.71, 0.71) and
            // an outer radius of 2.
            Sum = Sum + P / P.Size();
            Outer = std::max(Outer, static_cast<float>(P.Size()));
        }
        // A spoke whose nodes point every way has no one direction to be named in.
        if (Sum.Size() > 1e-8)
        {
            SpokeLabels.push_back({Node.Spoke, Sum / Sum.Size(), Outer});
        }
    }
}

// Without rules this returns a static empty list, so the reference stays valid and callers may
// search it before they check Rules.
const TArray<FBwSkillNode>& SBwSkillTree::GetNodes() const
{
    static const TArray<FBwSkillNode> None;
    if (!Rules)
    {
        return None;
    }
    return bEnemyTree ? Rules->EnemySkillNodes : Rules->SkillNodes;
}

double SBwSkillTree::GetViewScale(const FVector2D& WidgetSize) const
{
    using namespace BwSkillTreePrivate;
    // The tighter of the two directions decides. A tree of 20 by 16 units in a widget of 800 by
    // 600 gives min(512 / 16, 712 / 20) = 32 pixels per unit. Extents under one unit count as one,
    // which avoids dividing by zero, and a widget smaller than the margin gives a negative fit
    // that MinFit replaces.
    const double Fit = std::min((WidgetSize.Y - FitMargin) / std::max(TreeMax.Y - TreeMin.Y, 1.0),
                                (WidgetSize.X - FitMargin) / std::max(TreeMax.X - TreeMin.X, 1.0));
    return std::max(Fit, MinFit) * Zoom;
}

// Puts the middle of the tree's bounds, not the hub, at the middle of the widget, then adds Pan,
// which is in widget pixels and so doesn't scale with the zoom.
FVector2D SBwSkillTree::TreeToScreen(const FVector2D& TreePoint, const FVector2D& WidgetSize) const
{
    const double Scale = GetViewScale(WidgetSize);
    return FVector2D((TreePoint.X - (TreeMin.X + TreeMax.X) * 0.5) * Scale + WidgetSize.X * 0.5 + Pan.X,
                     (TreePoint.Y - (TreeMin.Y + TreeMax.Y) * 0.5) * Scale + WidgetSize.Y * 0.5 + Pan.Y);
}

double SBwSkillTree::GetNodeSize(const FVector2D& WidgetSize) const
{
    // A node takes 84% of the smallest gap, so neighbours don't touch until the lower limit of 14
    // pixels applies. At 32 pixels per unit and a gap of 1 that is about 27 pixels.
    return std::clamp(GetViewScale(WidgetSize) * NodeGap * 0.84, 14.0, 64.0);
}

FName SBwSkillTree::FindNodeAt(const FVector2D& WidgetSize, const FVector2D& Point) const
{
    FName Found;
    if (!Rules)
    {
        return Found;
    }
    // Accepts a point up to 4 pixels outside the node's circle. Reach then shrinks to the distance
    // of each hit, so where the circles overlap the nearest node wins, and on an exact tie the
    // later one in the list.
    double Reach = GetNodeSize(WidgetSize) * 0.5 + 4.0;
    for (const FBwSkillNode& Node : GetNodes())
    {
        const double Distance = FVector2D::Distance(Point, TreeToScreen(FVector2D(Node.TreeX, Node.TreeY), WidgetSize));
        if (Distance <= Reach)
        {
            Found = Node.Id;
            Reach = Distance;
        }
    }
    return Found;
}

// The GetRank callback takes precedence over the profile, but only for the player's own tree;
// enemy ranks come from the profile. With neither source a node reads as rank 1, not bought.
int32 SBwSkillTree::GetNodeRank(const FName Node) const
{
    if (GetRank && !bEnemyTree)
    {
        return GetRank(Node);
    }
    if (!Profile)
    {
        return 1;
    }
    return bEnemyTree ? Profile->GetEnemySkillRank(Node) : Profile->GetSkillRank(Node);
}

int32 SBwSkillTree::GetShownRank(const FBwSkillNode& Node) const
{
    // The lower bound is applied last, so the result is at least 1 even if the maximum is 0: a
    // stored rank of 7 with a maximum of 5 shows as 5. Rules is used unchecked, so callers must
    // have tested it.
    return std::max(std::min(GetNodeRank(Node.Id), Rules->GetSkillMaxRank(Node.Id)), 1);
}

// Keeps the tree from being dragged out of sight. It reads Zoom through GetViewScale, so Zoom must
// be up to date before the call.
void SBwSkillTree::ClampPan(const FVector2D& ViewSize)
{
    // At the fitted zoom the tree stays centred. The small tolerance absorbs float rounding after
    // zooming in and back out.
    if (Zoom <= 1.001f)
    {
        Pan = FVector2D::ZeroVector;
        return;
    }
    const double Scale = GetViewScale(ViewSize);
    // Half of what sticks out of the view, plus 40 pixels of slack. A tree 1280 pixels wide in a
    // view of 800 may move 280 pixels either way; one that fits may still move 40.
    const double LimitX = std::max(0.0, (TreeMax.X - TreeMin.X) * Scale - ViewSize.X) * 0.5 + 40.0;
    const double LimitY = std::max(0.0, (TreeMax.Y - TreeMin.Y) * Scale - ViewSize.Y) * 0.5 + 40.0;
    Pan = FVector2D(std::clamp(Pan.X, -LimitX, LimitX), std::clamp(Pan.Y, -LimitY, LimitY));
}

FText SBwSkillTree::DescribeNodeRanks(const FName NodeId) const
{
    // The shown tree's own node: an id both trees use reads as the one drawn.
    const TArray<FBwSkillNode>& Nodes = GetNodes();
    const auto Found =
        std::find_if(Nodes.begin(), Nodes.end(), [NodeId](const FBwSkillNode& Each) { return Each.Id == NodeId; });
    if (!Rules || Found == Nodes.end())
    {
        return FText::GetEmpty();
    }
    const FBwSkillNode* const Node = &*Found;
    const int32 MaxRank = Rules->GetSkillMaxRank(NodeId);
    const int32 Rank = GetShownRank(*Node);
    // One line each, in this order: description, effect, what still gates the node, rank. Empty
    // parts are left out so that the joined text has no blank lines.
    TArray<FString> Lines;
    if (!Node->Description.IsEmpty())
    {
        Lines.push_back(Node->Description.ToString());
    }
    const FString Effect = bEnemyTree
                               ? BwDescribeNodeRankEffect(*Rules, *Node, Rank, MaxRank)
                               : BwDescribeSkillNode(*Rules, *Node, Rank, MaxRank, BwGetActiveThemeVoiceOnly(nullptr));
    if (!Effect.IsEmpty())
    {
        Lines.push_back(Effect);
    }
    if (!bEnemyTree)
    {
        const FText Gate = BwSkillsViewSpokeGateText(*Rules, *Node, [this](const FName Id) { return GetNodeRank(Id); });
        if (!Gate.IsEmpty())
        {
            Lines.push_back(Gate.ToString());
        }
    }
    Lines.push_back(BwSkillNodeRankLine(*Node, Rank, MaxRank));
    FString Body;
    for (const FString& Line : Lines)
    {
        Body += Body.IsEmpty() ? Line : "\n" + Line;
    }
    return FText::FromString(Body);
}

TSharedPtr<IToolTip> SBwSkillTree::MakeNodeTooltip(const FName NodeId) const
{
    const TArray<FBwSkillNode>& Nodes = GetNodes();
    const auto Found =
        std::find_if(Nodes.begin(), Nodes.end(), [NodeId](const FBwSkillNode& Node) { return Node.Id == NodeId; });
    if (!Rules || Found == Nodes.end())
    {
        return nullptr;
    }
    return BwMakeMenuTooltip(BwSkillNodeTitle(*Found), DescribeNodeRanks(NodeId), static_cast<bool>(GetRank));
}

// The short text inside the node's circle. A closed node shows the points its spoke requires in
// total, not how many are still missing, or "x" when something else keeps it closed. An open one
// shows "-" if it can't be ranked up, off or ON for a fixed price, or else the ranks bought, so
// rank 4 reads "3".
FString SBwSkillTree::GetRankText(const FBwSkillNode& Node, const bool bOpen) const
{
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    const int32 Rank = GetShownRank(Node);
    if (!bOpen)
    {
        const auto RankOf = [this](const FName Id) { return GetNodeRank(Id); };
        if (!bEnemyTree && Node.SpokePointsToOpen >= 1 &&
            Rules->GetSpokePointsSpent(Node.Spoke, RankOf) < Node.SpokePointsToOpen)
        {
            return FString::Printf("%d", Node.SpokePointsToOpen);
        }
        return "x";
    }
    if (MaxRank <= 1)
    {
        return "-";
    }
    if (Node.FixedPrice >= 1)
    {
        return Rank < 2 ? FString("off") : FString("ON");
    }
    return FString::Printf("%d", Rank - 1);
}

int32 SBwSkillTree::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                            FSlateWindowElementList& OutDrawElements, const int32 LayerId,
                            const FWidgetStyle& InWidgetStyle, bool) const
{
    using namespace BwSkillTreePrivate;
    // Refilled on each paint with the labels that found a place, so it describes the latest frame
    // only.
    DrawnLabels.clear();
    if (!Rules)
    {
        return LayerId;
    }
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const double Scale = GetViewScale(Size);
    const double NodeSize = GetNodeSize(Size);
    // 0.42 is half of the 0.84 used for node size, so this takes the nearest node's radius and a
    // small gap off the hub's reach. With a hub radius of 1.5 and a gap of 1 the radius is 0.96
    // units, or about 61 pixels across at 32 pixels per unit.
    const double HubSize = std::clamp(HubRadius - NodeGap * 0.42 - 0.12, 0.35, 1.0) * 2.0 * Scale;
    const FVector2D Hub = TreeToScreen(FVector2D::ZeroVector, Size);
    const FSlateFontInfo LabelFont = BwMenuFont(Scale >= 70.0 ? 12.0f : 10.0f, "Bold");
    const FSlateFontInfo SpokeFont = BwMenuFont(12.0f, "Bold");
    const FSlateFontInfo HubFont = BwMenuFont(HubSize >= 90.0 ? 12.0f : 10.0f, "Bold");
    const FSlateFontInfo RankFont = BwMenuFont(NodeSize >= 40.0 ? 14.0f : NodeSize >= 30.0 ? 12.0f : 10.0f, "Bold");
    const TArray<FBwSkillNode>& Nodes = GetNodes();
    const auto RankOf = [this](const FName Id) { return GetNodeRank(Id); };
    const auto PlaceOf = [&](const FBwSkillNode& Node)
    { return TreeToScreen(FVector2D(Node.TreeX, Node.TreeY), Size); };

    // Links under everything, from the parent in the same tree or from the hub.
    for (const FBwSkillNode& Node : Nodes)
    {
        const auto Parent = std::find_if(Nodes.begin(), Nodes.end(),
                                         [&Node](const FBwSkillNode& Other)
                                         { return !Node.LinkedFrom.IsNone() && Other.Id == Node.LinkedFrom; });
        const FVector2D From = Parent != Nodes.end() ? PlaceOf(*Parent) : Hub;
        const bool bBought = GetShownRank(Node) >= 2;
        // Links use the base layer, circles the next, label plates the one after and text the top
        // one, whatever the order of the calls below.
        FSlateDrawElement::MakeLines(
            OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), {From, PlaceOf(Node)}, ESlateDrawEffect::None,
            (bBought ? AccentColor : FLinearColor(1.0f, 1.0f, 1.0f, 0.16f)) * Tint, true, bBought ? 4.0f : 2.0f);
    }

    DrawCentredBox(OutDrawElements, LayerId + 1, AllottedGeometry, Hub, HubSize, &HubBrush, Tint);
    if (HubSize >= 56.0)
    {
        const double Offset = HubFont.Size * 0.6;
        DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, Hub - FVector2D(0.0, Offset),
                        bEnemyTree ? "THE" : "YOUR", HubFont, Style.MutedText * Tint);
        DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, Hub + FVector2D(0.0, Offset),
                        bEnemyTree ? "ENEMIES" : "TOWERS", HubFont, Style.MutedText * Tint);
    }
    // The areas labels must keep clear of. The hub comes first, then one box per node in list
    // order, then each label as it is drawn.
    TArray<FBox2> Taken{BoxAround(Hub, FVector2D(HubSize, HubSize) * 0.5)};
    TArray<FQueuedLabel> Queue;
    const FBox2 View{FVector2D::ZeroVector, Size};
    for (const FBwSkillNode& Node : Nodes)
    {
        const FVector2D At = PlaceOf(Node);
        const size_t OwnBox = Taken.size();
        // Added before the visibility test, so the list holds a node's box even if the node isn't
        // drawn, and OwnBox is the index of this entry.
        Taken.push_back(BoxAround(At, FVector2D(NodeSize * 0.5 + 2.0, NodeSize * 0.5 + 2.0)));
        // Tests a box twice the node's size, so a node just past the edge is still drawn while its
        // selection ring could reach into view: the ring adds 7 pixels a side, and half a node is
        // never less than that.
        if (!Overlaps(BoxAround(At, FVector2D(NodeSize, NodeSize)), View))
        {
            continue;
        }
        const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
        const int32 Rank = GetShownRank(Node);
        const bool bOpen = Rules->IsSkillNodeOpen(Node.Id, RankOf);
        const FSlateBrush* const Brush = MaxRank <= 1 ? &FixedBrush : Rank < 2 ? &UnboughtBrush : &BoughtBrush;
        FLinearColor Colour = FLinearColor::White;
        if (!bOpen)
        {
            Colour.A = 0.3f;
        }
        if (Node.Id == HoveredNode)
        {
            Colour = FLinearColor::LerpUsingHSV(Colour, FLinearColor::White, 0.2f);
        }
        DrawCentredBox(OutDrawElements, LayerId + 1, AllottedGeometry, At, NodeSize, Brush, Colour * Tint);
        if (Node.Id == SelectedNode)
        {
            DrawCentredBox(OutDrawElements, LayerId + 1, AllottedGeometry, At, NodeSize + 14.0, &SelectionBrush, Tint);
        }
        if (NodeSize >= 20.0)
        {
            DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, At, GetRankText(Node, bOpen), RankFont,
                            (Rank < 2 ? Style.MutedText : FLinearColor::White) * Tint);
        }
        const bool bTowerNode = !bEnemyTree && !Node.bTraitNode && !Node.bStatNode && !Node.bUnique;
        // The first match wins, so a selected node that is also hovered gets 0. Tower nodes come
        // before bought ones, so their names survive when the tree is crowded.
        const int32 Priority = Node.Id == SelectedNode  ? 0
                               : Node.Id == HoveredNode ? 1
                               : bTowerNode             ? 2
                               : Rank >= 2              ? 3
                               : Node.bUnique           ? 4
                               : bOpen                  ? 5
                                                        : 6;
        const FLinearColor LabelColour = Rank >= 2 ? AccentColor
                                         : bOpen   ? FLinearColor(0.85f, 0.85f, 0.85f, 1.0f)
                                                   : FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
        Queue.push_back({Node.Id, BwSkillNodeTitle(Node).ToString(), At, LabelColour, Priority, OwnBox});
    }

    // Spoke names are drawn before the queued node labels and join Taken, so node labels give way
    // to them. A name that doesn't fit wholly inside the widget is skipped.
    for (const FBwSpokeLabel& Label : SpokeLabels)
    {
        const FString Text = BwSpokeDisplayName(*Rules, Label.Spoke);
        const FVector2D At = Hub + Label.Direction * ((Label.Radius + 0.95) * Scale);
        const FVector2D TextSize = FSlateFontMeasure::Measure(Text, SpokeFont);
        const FBox2 Box = BoxAround(At, TextSize * 0.5);
        if (!InsideBy(Box, Size, 2.0))
        {
            continue;
        }
        const bool bSpent = Rules->GetSpokePointsSpent(Label.Spoke, RankOf) > 0;
        DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, At, Text, SpokeFont,
                        (bSpent ? AccentColor : Style.MutedText) * Tint);
        Taken.push_back(Grown(Box, 2.0));
    }

    // Stable, so labels of equal priority keep the order of the node list and don't trade places
    // from one frame to the next.
    std::stable_sort(Queue.begin(), Queue.end(),
                     [](const FQueuedLabel& A, const FQueuedLabel& B) { return A.Priority < B.Priority; });
    for (const FQueuedLabel& Label : Queue)
    {
        const FVector2D TextSize = FSlateFontMeasure::Measure(Label.Text, LabelFont);
        const double X = std::max(std::min(Label.At.X, Size.X - 2.0 - TextSize.X * 0.5), TextSize.X * 0.5 + 2.0);
        // Puts the label's near edge exactly on the edge of the node's padded box. With a node of
        // 30 and text 12 high the drop is 23, so the text starts 17 below the centre, where the
        // box ends. Touching counts as overlap, which is why the node's own box is passed over
        // below.
        const double Drop = (NodeSize + TextSize.Y) * 0.5 + 2.0;
        const FVector2D Below(X, Label.At.Y + Drop);
        const bool bPlated = Label.Priority <= 1;
        TOptional<FVector2D> Place;
        // The selected and hovered nodes show their names even in a crowd. Sorting put them first,
        // so the other labels then avoid them, and the plate covers any node or link beneath.
        if (bPlated)
        {
            Place = Below;
        }
        else
        {
            // Below the node is preferred, above is the fallback; if neither is free the label is
            // dropped for this frame.
            for (const FVector2D Try : {Below, FVector2D(X, Label.At.Y - Drop)})
            {
                const FBox2 Box = BoxAround(Try, TextSize * 0.5);
                bool bFree = true;
                for (size_t Index = 0; Index < Taken.size() && bFree; ++Index)
                {
                    bFree = Index == Label.OwnBox || !Overlaps(Box, Taken[Index]);
                }
                if (InsideBy(Box, Size, 2.0) && bFree)
                {
                    Place = Try;
                    break;
                }
            }
        }
        if (!Place)
        {
            continue;
        }
        const FBox2 Box = BoxAround(*Place, TextSize * 0.5);
        if (bPlated)
        {
            const FVector2D PlateSize = TextSize + FVector2D(8.0, 2.0);
            FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2,
                                       AllottedGeometry.ToPaintGeometry(*Place - PlateSize * 0.5, PlateSize),
                                       &FCoreStyle::Get().GetWhiteBrush(), ESlateDrawEffect::None,
                                       FLinearColor(Style.Panel.R, Style.Panel.G, Style.Panel.B, 0.92f) * Tint);
        }
        DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, *Place, Label.Text, LabelFont,
                        (bPlated ? FLinearColor::White : Label.Colour) * Tint);
        Taken.push_back(Grown(Box, 2.0));
        DrawnLabels.push_back({Label.Node, Box.Min, Box.Max, bPlated});
    }

    const FString Hint = "Scroll to zoom, drag to move, double-click to fit.";
    const FSlateFontInfo HintFont = BwMenuFont(10.0f, "Regular");
    const FVector2D HintSize = FSlateFontMeasure::Measure(Hint, HintFont);
    // The text is placed by its centre, so half its width plus 8 starts it 8 pixels from the left
    // edge.
    DrawCentredText(OutDrawElements, LayerId + 3, AllottedGeometry, FVector2D(HintSize.X * 0.5 + 8.0, Size.Y - 12.0),
                    Hint, HintFont, Style.MutedText * Tint);
    return LayerId + 3;
}

FVector2D SBwSkillTree::LocalPointer(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) const
{
    return MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
}

// A left press on a node is a click and starts no drag. A left press elsewhere, or a right or
// middle press anywhere, starts a drag. Other buttons are left to other widgets.
FReply SBwSkillTree::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const FKey Button = MouseEvent.GetEffectingButton();
    if (Button == EKeys::LeftMouseButton)
    {
        const FName Node = FindNodeAt(MyGeometry.GetLocalSize(), LocalPointer(MyGeometry, MouseEvent));
        if (!Node.IsNone())
        {
            BwPlayInterfaceSound("Interface.Click");
            OnNodeClicked.ExecuteIfBound(Node);
            return FReply::Handled();
        }
    }
    else if (Button != EKeys::RightMouseButton && Button != EKeys::MiddleMouseButton)
    {
        return FReply::Unhandled();
    }
    bDragging = true;
    DragLast = LocalPointer(MyGeometry, MouseEvent);
    // With the mouse captured, moves and the release still arrive here when the pointer leaves the
    // widget, so a drag can't be left hanging.
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SBwSkillTree::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
    // A click on a node never set bDragging, so its release has nothing to end and no capture to
    // give back.
    if (!bDragging)
    {
        return FReply::Unhandled();
    }
    bDragging = false;
    return FReply::Handled().ReleaseMouseCapture();
}

FReply SBwSkillTree::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const FVector2D Local = LocalPointer(MyGeometry, MouseEvent);
    if (!bDragging)
    {
        SetHoveredNode(FindNodeAt(MyGeometry.GetLocalSize(), Local));
        return FReply::Unhandled();
    }
    // Adds only the movement since the last event. DragLast follows the pointer even when the pan
    // is held at its limit, so the tree moves again as soon as the pointer turns back.
    Pan = Pan + (Local - DragLast);
    DragLast = Local;
    ClampPan(MyGeometry.GetLocalSize());
    return FReply::Handled();
}

void SBwSkillTree::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    SetHoveredNode(NAME_None);
    SLeafWidget::OnMouseLeave(MouseEvent);
}

FReply SBwSkillTree::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    using namespace BwSkillTreePrivate;
    const FVector2D Local = LocalPointer(MyGeometry, MouseEvent);
    const FVector2D FromCentre = Local - MyGeometry.GetLocalSize() * 0.5;
    const float OldZoom = Zoom;
    const float NewZoom = std::clamp(
        static_cast<float>(OldZoom * std::pow(ZoomPerNotch, static_cast<double>(MouseEvent.GetWheelDelta()))), MinZoom,
        MaxZoom);
    // Keeps the tree point under the pointer in place. With the pointer 100 pixels from the
    // centre, no pan and a ratio of 1.2, that point would move to 120, so Pan becomes -20. The
    // ratio uses the clamped zoom, so at a zoom limit it is 1 and the pan doesn't drift. ClampPan
    // may still shift the result.
    Pan = FromCentre - (FromCentre - Pan) * (NewZoom / OldZoom);
    Zoom = NewZoom;
    ClampPan(MyGeometry.GetLocalSize());
    // The nodes moved under a pointer that stayed still, so the hover is looked up again with the
    // new zoom and pan.
    SetHoveredNode(FindNodeAt(MyGeometry.GetLocalSize(), Local));
    return FReply::Handled();
}

FCursorReply SBwSkillTree::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
    if (!HoveredNode.IsNone())
    {
        return FCursorReply::Cursor(EMouseCursor::Hand);
    }
    if (bDragging)
    {
        return FCursorReply::Cursor(EMouseCursor::GrabHandClosed);
    }
    return FCursorReply::Unhandled();
}

FReply SBwSkillTree::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Only the left button fits the view, and only away from the nodes; anything else counts as a press.
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton ||
        !FindNodeAt(MyGeometry.GetLocalSize(), LocalPointer(MyGeometry, MouseEvent)).IsNone())
    {
        // Slate sends the second of two quick presses here instead of as a button down, so without
        // this a fast second click on a node would be lost.
        return OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    Zoom = 1.0f;
    Pan = FVector2D::ZeroVector;
    return FReply::Handled();
}
