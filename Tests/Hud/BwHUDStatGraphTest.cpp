/*
 * Draws the HUD's stat graph and speaker icon straight onto a recording canvas and checks the
 * lines, triangles, boxes and texts that come out. A test calls `Begin` first to set the scales,
 * then draws, and each drawing starts a new canvas frame, so what is read back belongs to the
 * latest one. `Shape` builds the graph's corners from plain numbers, and expected positions are
 * worked out by hand from the graph's corner at (100, 50).
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHudColours.h"
#include "TowerNumbers/BwRoleWeights.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDStatGraphTest
{
const char* const Axes[] = {"Damage", "Crowd", "Range", "Speed", "Control", "Support"};

// A shape of as many corners as values, each value its weight too.
TArray<FBwRoleWeight> Shape(std::initializer_list<float> Values)
{
    TArray<FBwRoleWeight> Points;
    for (const float Value : Values)
    {
        FBwRoleWeight Point;
        // Read before the point is added, so the first one is "Damage". A seventh would start the
        // names over.
        Point.Name = Axes[Points.size() % 6];
        Point.Value = Value;
        Point.Weight = Value;
        Points.push_back(Point);
    }
    return Points;
}

// The stat graph and the speaker icon drawn alone on the recording canvas at interface scale 1, text scale 1.
class HudStatGraphTest : public FBwHudRecordingMatch
{
protected:
    // At scale 1 the pixel sizes the tests expect can be written as plain numbers. The text scale
    // stays 1 even when the interface scale changes.
    void Begin(const float Scale = 1.0f)
    {
        BeginPrimitives();
        Hud->UIScale = Scale;
        Hud->TextScale = 1.0f;
    }
    // A negative width asks for the default one. The ghost may be null, which draws the graph
    // without a comparison.
    void Graph(const TArray<FBwRoleWeight>& Now, const TArray<FBwRoleWeight>* Ghost, const FString& Hint = FString(),
               const float Width = -1.0f)
    {
        Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
        Hud->DrawStatGraph(100.0f, 50.0f, "At a glance", Now, Ghost, "next level", Hint, Width);
    }
    // The lines drawn in that colour and thickness.
    int32 CountLines(const FLinearColor& Colour, const float Thickness) const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Line))
        {
            // For a line the canvas keeps the thickness in `Value`. Both checks allow a small
            // float error.
            Count += Item->Color.Equals(Colour, 1e-4f) && std::abs(Item->Value - Thickness) < 1e-4f ? 1 : 0;
        }
        return Count;
    }
};

TEST_F(HudStatGraphTest, TooFewPointsOrAGhostOfAnotherCountDrawNothing)
{
    Begin();
    const TArray<FBwRoleWeight> Two = Shape({0.5f, 0.5f});
    const TArray<FBwRoleWeight> Three = Shape({0.5f, 0.5f, 0.5f});
    const TArray<FBwRoleWeight> Four = Shape({0.5f, 0.5f, 0.5f, 0.5f});
    struct FCase
    {
        const TArray<FBwRoleWeight>* Now;
        const TArray<FBwRoleWeight>* Ghost;
        bool bDrawn;
    };
    // Two points stay undrawn even with a matching ghost, and three with a ghost of four draw
    // nothing at all rather than the shape without its ghost.
    const FCase Cases[] = {
        {&Two, nullptr, false},  {&Two, &Two, false},    {&Three, &Four, false},
        {&Three, nullptr, true}, {&Three, &Three, true},
    };
    for (const FCase& Case : Cases)
    {
        Graph(*Case.Now, Case.Ghost);
        EXPECT_EQ(!Items().empty(), Case.bDrawn) << Case.Now->size() << " points";
    }
}

TEST_F(HudStatGraphTest, AWidthOfMinusOneIsThreeHundredAndACornerAtZeroStaysOffTheCentre)
{
    Begin();
    // 300 wide: the graph's side is 276, its radius 0.29 of that, its centre under the title line.
    const float L85 = Hud->LineHeight(0.85f);
    EXPECT_FLOAT_EQ(Hud->GetStatGraphHeight(false, -1.0f), 300.0f + L85);
    // A width of 0 falls back to 300 like a negative one. The ghost adds one small line for the
    // caption.
    EXPECT_FLOAT_EQ(Hud->GetStatGraphHeight(true, 0.0f), 300.0f + L85 + Hud->LineHeight(0.75f));
    Graph(Shape({0.0f, 1.0f, 0.5f, 0.25f}), nullptr);
    // Across, 100 plus half of 300. Down, the top at 50, a margin of 12, the title line, then half
    // of the side of 276, which is 300 less a margin at both ends.
    const FVector2D Centre(100.0 + 150.0, 50.0 + 12.0 + L85 + 138.0);
    const double Radius = 0.29 * 276.0;
    // The spokes end on the outer ring.
    const FLinearColor Grid = WithAlpha(Hud->MutedTextColor, 0.3f);
    int32 Spokes = 0;
    for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Line))
    {
        // A line's `Position` is its start and its `Size` its end. Starting at the centre tells
        // the spokes from other lines in the grid's colour.
        if (Item->Color.Equals(Grid, 1e-4f) && (Item->Position - Centre).Size() < 0.01)
        {
            ++Spokes;
            EXPECT_NEAR((Item->Size - Centre).Size(), Radius, 0.01);
        }
    }
    EXPECT_EQ(Spokes, 4);
    // The now shape's first corner, straight up at 0.03 of the radius though its weight is 0.
    const auto Triangles = ItemsOf(ECanvasDrawKind::Triangles);
    ASSERT_EQ(Triangles.size(), 4u) << "one triangle a corner";
    // The drawn item holds an index into the canvas's triangle list. The corners go clockwise from
    // the top, so the triangle's second and third points are the shape's first two corners.
    const FCanvasUVTri& First = Canvas->GetTriangles()[static_cast<size_t>(Triangles[0]->First)];
    EXPECT_NEAR(First.V1_Pos.X, Centre.X, 0.01);
    // 0.03 of a radius of 80.04 is about 2.4 pixels, taken away because Y grows downwards.
    EXPECT_NEAR(First.V1_Pos.Y, Centre.Y - 0.03 * Radius, 0.01);
    EXPECT_NEAR(First.V2_Pos.X, Centre.X + Radius, 0.01) << "the second corner, to the right at full weight";
    EXPECT_TRUE(First.V0_Color.Equals(WithAlpha(Hud->TextColor, 0.3f), 1e-4f));
    EXPECT_EQ(CountLines(WithAlpha(Hud->TextColor, 0.9f), 2.0f), 4) << "the now shape's outline";
}

TEST_F(HudStatGraphTest, EachCornerOfAGhostReadsItsChangeNewOrNothing)
{
    Begin();
    struct FCase
    {
        float Now;
        float Ghost;
        // The change is measured against the value now: 10 to 12 is +20%, 4 to 4.05 is 1.25% and
        // reads +1%, and 10 to 10.05 is half a percent and shows nothing. From 0 there is no
        // percentage, so a rise reads "new". Null means no text.
        const char* Change;
        bool bFall;
    };
    // Values stay apart so that no two corners show the same change.
    const FCase Cases[] = {
        {10.0f, 12.0f, "+20%", false}, {10.0f, 10.05f, nullptr, false}, {10.0f, 7.0f, "-30%", true},
        {0.0f, 5.0f, "new", false},    {0.0f, 0.0f, nullptr, false},    {4.0f, 4.05f, "+1%", false},
    };
    TArray<FBwRoleWeight> Now;
    TArray<FBwRoleWeight> Ghost;
    for (const FCase& Case : Cases)
    {
        Now.push_back(Shape({Case.Now}).front());
        Ghost.push_back(Shape({Case.Ghost}).front());
        // A shape of one value is always named "Damage", so the name is set again from the count
        // so far. Without it the corners would share one label.
        Now.back().Name = Axes[Now.size() - 1];
        Ghost.back().Name = Now.back().Name;
    }
    Graph(Now, &Ghost);
    int32 Changes = 0;
    for (const FCase& Case : Cases)
    {
        if (!Case.Change)
        {
            continue;
        }
        ++Changes;
        const FCanvasDrawItem* const Item = TextItem(Case.Change);
        ASSERT_NE(Item, nullptr) << Case.Change;
        // A fall has a colour of its own, while rises and "new" share the accent colour.
        const FLinearColor Expected = Case.bFall ? FLinearColor(1.0f, 0.45f, 0.35f, 1.0f) : Hud->AccentColor;
        EXPECT_TRUE(Item->Color.Equals(Expected, 1e-4f)) << Case.Change;
    }
    // Labels and changes besides the title and the caption: six labels, four changes.
    int32 Texts = 0;
    for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Text))
    {
        Texts += Item->Text.EndsWith("%") || Item->Text == "new" ? 1 : 0;
    }
    // Counts the change texts of the whole graph, so one drawn for a corner that should stay
    // silent is caught too.
    EXPECT_EQ(Texts, Changes);
    EXPECT_NE(TextItem("Solid: now  |  ghost: next level"), nullptr);
    // A change sits a line below its label.
    const FCanvasDrawItem* const Label = TextItem("Damage");
    const FCanvasDrawItem* const Change = TextItem("+20%");
    ASSERT_NE(Label, nullptr);
    ASSERT_NE(Change, nullptr);
    EXPECT_GT(Change->Position.Y, Label->Position.Y);

    // Without a ghost: no change texts and no caption.
    Graph(Now, nullptr);
    EXPECT_EQ(TextItem("+20%"), nullptr);
    EXPECT_EQ(TextItem("new"), nullptr);
    EXPECT_EQ(TextItem("Solid: now  |  ghost: next level"), nullptr);
}

TEST_F(HudStatGraphTest, AHintStandsBesideItsKeyAndAnEmptyHintShowsNeither)
{
    Begin();
    const TArray<FBwRoleWeight> Points = Shape({0.5f, 0.5f, 0.5f});
    Graph(Points, nullptr, "Flip");
    const FCanvasDrawItem* const Hint = TextItem("Flip");
    ASSERT_NE(Hint, nullptr);
    const FCanvasDrawItem* const Title = TextItem("At a glance");
    ASSERT_NE(Title, nullptr);
    EXPECT_GT(Hint->Position.X, Title->Position.X + Title->Size.X) << "at the top right, clear of the title";
    // The right margin is at 388. Ending before it leaves the hint inside the panel.
    EXPECT_LT(Hint->Position.X + Hint->Size.X, 100.0 + 300.0 - 12.0);
    const size_t WithHint = ItemsOf(ECanvasDrawKind::Text).size();
    Graph(Points, nullptr, FString());
    EXPECT_EQ(TextItem("Flip"), nullptr);
    EXPECT_EQ(ItemsOf(ECanvasDrawKind::Text).size(), WithHint - 2) << "neither the hint nor its key";
}

TEST_F(HudStatGraphTest, TheSpeakersWavesFollowTheVolumeAndItsLinesKeepAPixelAtTinyScales)
{
    const FLinearColor Colour(0.8f, 0.8f, 0.8f, 1.0f);
    const FLinearColor Slash(1.0f, 0.55f, 0.35f, 1.0f);
    struct FCase
    {
        float Volume;
        int32 Waves;
    };
    // The values stand on both sides of the steps: silent below 0.001, one wave up to 0.4, two up
    // to 0.75, three above.
    const FCase Cases[] = {{0.0f, 0}, {0.0009f, 0}, {0.001f, 1}, {0.4f, 1}, {0.41f, 2}, {0.75f, 2}, {0.76f, 3}};
    for (const float Scale : {1.0f, 0.2f})
    {
        Begin(Scale);
        for (const FCase& Case : Cases)
        {
            Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
            Hud->DrawSpeakerIcon(10.0f, 10.0f, 20.0f, Colour, Case.Volume);
            EXPECT_EQ(ItemsOf(ECanvasDrawKind::Box).size(), 1u) << "the body";
            EXPECT_EQ(ItemsOf(ECanvasDrawKind::Triangles).size(), 2u) << "the cone";
            // A wave is four line pieces. At scale 0.2 the thickness would be 0.3, so the floor of
            // 1 holds, and the slash's 0.4 becomes 1.5.
            EXPECT_EQ(CountLines(Colour, std::max(1.5f * Scale, 1.0f)), 4 * Case.Waves) << Case.Volume;
            EXPECT_EQ(CountLines(Slash, std::max(2.0f * Scale, 1.5f)), Case.Waves == 0 ? 1 : 0) << Case.Volume;
            // The total shows that no line is left over in another colour or thickness.
            EXPECT_EQ(ItemsOf(ECanvasDrawKind::Line).size(), static_cast<size_t>(Case.Waves == 0 ? 1 : 4 * Case.Waves));
        }
    }
}
} // namespace BwHUDStatGraphTest
