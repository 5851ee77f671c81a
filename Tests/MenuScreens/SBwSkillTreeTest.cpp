#include "MenuScreens/SBwSkillTree.h"

#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Layout/SBox.h"

#include <gtest/gtest.h>

namespace
{
FBwSkillNode MakeNode(const char* const Id, const float X, const float Y, const char* const Spoke = nullptr)
{
    FBwSkillNode Node;
    Node.Id = FName(Id);
    Node.TreeX = X;
    Node.TreeY = Y;
    Node.RankScales = {1.0f, 1.1f, 1.2f};
    if (Spoke)
    {
        Node.Spoke = FName(Spoke);
    }
    return Node;
}

// A tree on its own, filling a viewport of the given size, over the shipped rules or a small fixture tree.
class SBwSkillTreeTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        SetViewportSize(900, 700);
    }
    SBwSkillTree& Make(UBwGameRules* const InRules)
    {
        Rules.Reset(InRules);
        Tree = SNew(SBwSkillTree).Rules(InRules).Profile(UBwPlayerProfile::Get());
        Show(SNew(SBox)[TSharedRef<SWidget>(Tree)]);
        Paint();
        return *Tree;
    }
    static UBwGameRules* Shipped()
    {
        return LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    }
    FVector2D Size() const { return Tree->GetCachedGeometry().GetLocalSize(); }
    // In the tree's own units, and on the screen (the interface is scaled to the window).
    FVector2D PlaceOf(const FBwSkillNode& Node) const
    {
        return Tree->TreeToScreen(FVector2D(Node.TreeX, Node.TreeY), Size());
    }
    FVector2D ScreenOf(const FVector2D& Local) const { return Tree->GetCachedGeometry().LocalToAbsolute(Local); }

    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<SBwSkillTree> Tree;
};

bool Overlap(const FVector2D& AMin, const FVector2D& AMax, const FVector2D& BMin, const FVector2D& BMax)
{
    return AMin.X < BMax.X && BMin.X < AMax.X && AMin.Y < BMax.Y && BMin.Y < AMax.Y;
}

// Over both shipped trees at zooms 1, 2 and 4: no two drawn labels overlap, nor a label and a node disc, except
// the selected and hovered labels, which are drawn on a plate wherever they fall.
TEST_F(SBwSkillTreeTest, ShippedTreesDrawNoLabelOverAnotherOrOverANode)
{
    SBwSkillTree& View = Make(Shipped());
    ASSERT_TRUE(Rules);
    View.SetSelectedNode("Mastery.Marksman");
    for (const bool bEnemies : {false, true})
    {
        View.SetTree(bEnemies);
        for (const float Notches : {0.0f, 3.8018f, 3.8018f})
        {
            // 1.2^3.8018 is 2: zoom 1, then 2, then 4.
            Wheel(FVector2D(450.0, 350.0), Notches);
            Paint();
            const TArray<FBwTreeLabelBox>& Labels = View.GetDrawnLabels();
            SCOPED_TRACE(testing::Message() << (bEnemies ? "enemies" : "towers") << " zoom " << View.GetZoom());
            EXPECT_GE(Labels.size(), 2u);
            const double Half = View.GetNodeSize(Size()) * 0.5;
            for (size_t A = 0; A < Labels.size(); ++A)
            {
                if (Labels[A].bPlated)
                {
                    continue;
                }
                for (size_t B = 0; B < A; ++B)
                {
                    EXPECT_FALSE(!Labels[B].bPlated &&
                                 Overlap(Labels[A].Min, Labels[A].Max, Labels[B].Min, Labels[B].Max))
                        << *Labels[A].Node.ToString() << " over " << *Labels[B].Node.ToString();
                }
                for (const FBwSkillNode& Node : View.GetNodes())
                {
                    const FVector2D At = PlaceOf(Node);
                    EXPECT_FALSE(
                        Overlap(Labels[A].Min, Labels[A].Max, At - FVector2D(Half, Half), At + FVector2D(Half, Half)))
                        << *Labels[A].Node.ToString() << " over the node " << *Node.Id.ToString();
                }
            }
        }
        EXPECT_FLOAT_EQ(View.GetZoom(), 4.0f);
    }
}

// The wheel zooms around the pointer: the node under it stays under it, from 1 up to 4 and no further. (A node
// at the tree's very edge can't: the pan limits hold first.)
TEST_F(SBwSkillTreeTest, ZoomingKeepsTheNodeUnderThePointer)
{
    SBwSkillTree& View = Make(Shipped());
    const FBwSkillNode* const Node = Rules->FindSkillNode("Mastery.Blaze");
    ASSERT_NE(Node, nullptr);
    const FVector2D At = PlaceOf(*Node);
    for (int32 Turn = 0; Turn < 12; ++Turn)
    {
        Wheel(ScreenOf(At), 1.0f);
        Paint();
        EXPECT_LT(FVector2D::Distance(PlaceOf(*Node), At), 0.5) << "turn " << Turn;
        EXPECT_EQ(View.GetHoveredNode(), Node->Id);
    }
    EXPECT_FLOAT_EQ(View.GetZoom(), 4.0f);
    Wheel(ScreenOf(At), -30.0f);
    EXPECT_FLOAT_EQ(View.GetZoom(), 1.0f);
    EXPECT_EQ(View.GetPan(), FVector2D::ZeroVector);
}

// The right button drags the view within its limits; at zoom 1 the tree stays put; a double click fits it.
TEST_F(SBwSkillTreeTest, DraggingStaysWithinThePanLimitsAndADoubleClickFits)
{
    SBwSkillTree& View = Make(Shipped());
    const FVector2D Empty(20.0, 20.0);
    PressButton(Empty, EKeys::RightMouseButton);
    MoveMouse(Empty + FVector2D(200.0, 0.0));
    ReleaseButton(Empty + FVector2D(200.0, 0.0), EKeys::RightMouseButton);
    EXPECT_EQ(View.GetPan(), FVector2D::ZeroVector);

    Wheel(FVector2D(450.0, 350.0), 7.6036f);
    ASSERT_NEAR(View.GetZoom(), 4.0f, 1e-4f);
    PressButton(Empty, EKeys::RightMouseButton);
    MoveMouse(Empty + FVector2D(5000.0, -5000.0));
    ReleaseButton(Empty + FVector2D(5000.0, -5000.0), EKeys::RightMouseButton);
    const double Scale = View.GetViewScale(Size());
    // The shipped towers' tree is 17.26 by 17.14 units; the limit is half its overhang plus 40 pixels.
    EXPECT_NEAR(View.GetPan().X, (17.26 * Scale - Size().X) * 0.5 + 40.0, 0.02 * Scale);
    EXPECT_NEAR(View.GetPan().Y, -((17.14 * Scale - Size().Y) * 0.5 + 40.0), 0.02 * Scale);
    // Only the left button fits; a right double click is a press, which starts a drag.
    const FVector2D Panned = View.GetPan();
    DoubleClick(Empty, EKeys::RightMouseButton);
    EXPECT_NEAR(View.GetZoom(), 4.0f, 1e-4f);
    EXPECT_EQ(View.GetPan(), Panned);
    DoubleClick(Empty);
    EXPECT_FLOAT_EQ(View.GetZoom(), 1.0f);
    EXPECT_EQ(View.GetPan(), FVector2D::ZeroVector);
}

// A left click on a node selects it through the delegate; the nearest node within reach wins, the later one on
// a tie; the rim of a disc still hits.
TEST_F(SBwSkillTreeTest, AClickFindsTheNearestNodeWithinReach)
{
    UBwGameRules* const Fixture = NewObject<UBwGameRules>();
    Fixture->SkillNodes = {MakeNode("A", 2.0f, 0.0f), MakeNode("B", 2.0f, 0.0f), MakeNode("C", -2.0f, 0.0f)};
    SBwSkillTree& View = Make(Fixture);
    FName Clicked;
    Tree = SNew(SBwSkillTree).Rules(Fixture).OnNodeClicked_Lambda([&Clicked](const FName Node) { Clicked = Node; });
    Viewport->RemoveAllViewportWidgets();
    Show(SNew(SBox)[TSharedRef<SWidget>(Tree)]);
    Paint();
    const FVector2D AtB = PlaceOf(Fixture->SkillNodes[1]);
    EXPECT_EQ(Tree->FindNodeAt(Size(), AtB), FName("B"));
    const double Reach = Tree->GetNodeSize(Size()) * 0.5 + 4.0;
    EXPECT_EQ(Tree->FindNodeAt(Size(), AtB + FVector2D(0.0, Reach)), FName("B"));
    EXPECT_TRUE(Tree->FindNodeAt(Size(), AtB + FVector2D(0.0, Reach + 0.01)).IsNone());
    EXPECT_TRUE(Click(ScreenOf(PlaceOf(Fixture->SkillNodes[2]))));
    EXPECT_EQ(Clicked, FName("C"));
    (void)View;
}

struct FMeasureCase
{
    const char* Name;
    TArray<FBwSkillNode> Nodes;
    float NodeGap;
    float HubRadius;
    FVector2D Min;
    FVector2D Max;
    int32 SpokeLabels;
};

// Measuring: the extent reaches the centre, the spacing is at least 0.2 and at most 1, the innermost radius is
// the nearest node's, and a spoke pointing every way has no label.
TEST(SBwSkillTreeMeasureTest, MeasuringATree)
{
    const TArray<FMeasureCase> Cases = {
        {"empty", {}, 1.0f, 1.5f, {0.0, 0.0}, {0.0, 0.0}, 0},
        {"one node", {MakeNode("A", 3.0f, 4.0f, "S")}, 1.0f, 5.0f, {0.0, 0.0}, {3.0, 4.0}, 1},
        {"same place",
         {MakeNode("A", 3.0f, 1.0f), MakeNode("B", 3.0f, 1.0f)},
         0.2f,
         3.1623f,
         {0.0, 0.0},
         {3.0, 1.0},
         0},
        {"close pair",
         {MakeNode("A", -3.0f, 0.0f, "S"), MakeNode("B", -3.5f, 0.0f, "S")},
         0.5f,
         3.0f,
         {-3.5, 0.0},
         {0.0, 0.0},
         1},
        {"opposite spoke",
         {MakeNode("A", 3.0f, 0.0f, "S"), MakeNode("B", -3.0f, 0.0f, "S")},
         1.0f,
         3.0f,
         {-3.0, 0.0},
         {3.0, 0.0},
         0},
    };
    for (const FMeasureCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UBwGameRules* const Fixture = NewObject<UBwGameRules>();
        Fixture->SkillNodes = Case.Nodes;
        const TSharedRef<SBwSkillTree> View = SNew(SBwSkillTree).Rules(Fixture);
        EXPECT_NEAR(View->GetNodeGap(), Case.NodeGap, 1e-4f);
        EXPECT_NEAR(View->GetHubRadius(), Case.HubRadius, 1e-4f);
        EXPECT_EQ(View->GetTreeMin(), Case.Min);
        EXPECT_EQ(View->GetTreeMax(), Case.Max);
        EXPECT_EQ(View->GetSpokeLabels().size(), static_cast<size_t>(Case.SpokeLabels));
    }
    // Two nodes one unit apart in a 688 x 588 widget: the fit is 500 pixels a unit, the nodes 64 (the cap).
    UBwGameRules* const Pair = NewObject<UBwGameRules>();
    Pair->SkillNodes = {MakeNode("A", 0.0f, 0.0f), MakeNode("B", 1.0f, 1.0f)};
    const TSharedRef<SBwSkillTree> View = SNew(SBwSkillTree).Rules(Pair);
    EXPECT_DOUBLE_EQ(View->GetViewScale(FVector2D(688.0, 588.0)), 500.0);
    EXPECT_DOUBLE_EQ(View->GetNodeSize(FVector2D(688.0, 588.0)), 64.0);
    // Smaller than the margin: the fit's floor of 4 and the smallest node.
    EXPECT_DOUBLE_EQ(View->GetViewScale(FVector2D(60.0, 60.0)), 4.0);
    EXPECT_DOUBLE_EQ(View->GetNodeSize(FVector2D(60.0, 60.0)), 14.0);
}
} // namespace
