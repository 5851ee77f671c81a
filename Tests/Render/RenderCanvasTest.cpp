#include "Canvas/RenderCanvas.h"

#include "Fonts/EngineFonts.h"
#include "Textures/Texture2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <span>

namespace BwRenderCanvasTest
{
class RenderCanvasTest : public testing::Test
{
protected:
    void SetUp() override { Canvas->BeginFrame(640, 360, FSceneView()); }
    void TearDown() override
    {
        Canvas.Reset();
        CollectGarbage();
    }

    TStrongObjectPtr<URenderCanvas> Canvas{NewObject<URenderCanvas>(GetTransientPackage())};
};

TEST_F(RenderCanvasTest, DrawsOfOneStateShareABatchAndAChangeStartsAnother)
{
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(10.0, 10.0), FLinearColor::Red);
    Canvas->K2_DrawLine(FVector2D(0.0, 0.0), FVector2D(10.0, 0.0), 0.0f, FLinearColor::Green);
    UTexture2D* const Texture = UTexture2D::CreateTransient(4, 4);
    Canvas->K2_DrawTexture(Texture, FVector2D(5.0, 5.0), FVector2D(8.0, 8.0), FVector2D::ZeroVector);
    Canvas->K2_DrawTexture(Texture, FVector2D(5.0, 5.0), FVector2D(8.0, 8.0), FVector2D::ZeroVector,
                           FVector2D(1.0, 1.0), FLinearColor::White, BLEND_Additive);
    Canvas->K2_DrawPolygon(nullptr, FVector2D(50.0, 50.0), FVector2D(5.0, 5.0), 3, FLinearColor::Blue);

    // Untextured draws join the texture's batch; the blend mode's change starts one, and the polygon (translucent
    // again) another.
    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    ASSERT_EQ(Batches.size(), 3u);
    EXPECT_EQ(Batches[0].Kind, ECanvasTextureKind::Texture);
    EXPECT_EQ(Batches[0].Texture, Texture);
    EXPECT_EQ(Batches[0].NumIndices, 18u);
    EXPECT_EQ(Batches[1].BlendMode, BLEND_Additive);
    EXPECT_EQ(Batches[2].NumIndices, 9u);
    EXPECT_EQ(Batches[2].Kind, ECanvasTextureKind::White);
    // Quads are four vertices, a polygon its centre and a corner a side and one more.
    EXPECT_EQ(Batches[0].NumVertices, 12u);
    EXPECT_EQ(Batches[2].NumVertices, 5u);
    // Each vertex says what it samples: the box and the line nothing, the tile its texture.
    const std::span<const FCanvasVertex> Vertices = Canvas->GetVertices();
    EXPECT_EQ(Vertices[0].Sampling, 0.0f);
    EXPECT_EQ(Vertices[7].Sampling, 0.0f);
    EXPECT_EQ(Vertices[8].Sampling, 1.0f);
    // A line of no thickness is a pixel wide.
    const FCanvasVertex& LineCorner = Vertices[4];
    EXPECT_FLOAT_EQ(LineCorner.Y, -0.5f);
    // The box's two triangles share its diagonal; the polygon's fan its centre, each triangle two neighbouring
    // corners, the last ending on the corner at a full turn.
    const std::span<const uint32> Indices = Canvas->GetIndices();
    ASSERT_EQ(Indices.size(), 33u);
    EXPECT_EQ(TArray<uint32>(Indices.begin(), Indices.begin() + 6), (TArray<uint32>{0, 1, 2, 0, 2, 3}));
    const uint32 Centre = Batches[2].FirstVertex;
    EXPECT_EQ(Batches[2].FirstIndex, 24u);
    EXPECT_EQ(TArray<uint32>(Indices.begin() + 24, Indices.end()),
              (TArray<uint32>{Centre, Centre + 1, Centre + 2, Centre, Centre + 2, Centre + 3, Centre, Centre + 3,
                              Centre + 4}));
    EXPECT_FLOAT_EQ(Vertices[Centre].X, 50.0f);
    EXPECT_FLOAT_EQ(Vertices[Centre + 1].X, 55.0f);
    EXPECT_NEAR(Vertices[Centre + 4].X, 55.0f, 1e-4f);
}

TEST_F(RenderCanvasTest, PanelsWithTheirTextAreOneDrawUntilAnotherTextureComes)
{
    UTexture2D* const Texture = UTexture2D::CreateTransient(4, 4);
    // Box, text, box, text: one batch on the glyph page.
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(100.0, 30.0), FLinearColor::Black);
    Canvas->DrawText(nullptr, "Gold", 4.0f, 4.0f);
    Canvas->K2_DrawBox(FVector2D(0.0, 40.0), FVector2D(100.0, 30.0), FLinearColor::Black);
    Canvas->DrawText(nullptr, "Lives", 4.0f, 44.0f);
    // An icon's texture ends it; the box after the icon joins the icon's batch.
    Canvas->K2_DrawTexture(Texture, FVector2D(5.0, 5.0), FVector2D(8.0, 8.0), FVector2D::ZeroVector);
    Canvas->K2_DrawBox(FVector2D(0.0, 80.0), FVector2D(100.0, 30.0), FLinearColor::Black);

    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    ASSERT_EQ(Batches.size(), 2u);
    EXPECT_EQ(Batches[0].Kind, ECanvasTextureKind::GlyphPage);
    EXPECT_EQ(Batches[0].NumIndices, 12u + 9u * 6u);
    EXPECT_EQ(Batches[1].Kind, ECanvasTextureKind::Texture);
    EXPECT_EQ(Batches[1].NumIndices, 12u);
    EXPECT_EQ(Canvas->GetVertices()[4].Sampling, 2.0f);
}

TEST_F(RenderCanvasTest, BatchesOfOtherTexturesJoinOneDrawOnUnitsOfTheirOwn)
{
    constexpr int32 Units = URenderCanvas::MaxDrawTextures;
    static_assert(Units >= 2, "the cases below take a glyph page beside a texture");
    // One texture more than a draw's units.
    TArray<UTexture2D*> Textures;
    for (int32 Index = 0; Index <= Units; ++Index)
    {
        Textures.push_back(UTexture2D::CreateTransient(4, 4));
    }
    const auto Tile = [this](UTexture2D* Texture, const EBlendMode Blend = BLEND_Translucent)
    {
        Canvas->K2_DrawTexture(Texture, FVector2D(0.0, 0.0), FVector2D(8.0, 8.0), FVector2D::ZeroVector,
                               FVector2D(1.0, 1.0), FLinearColor::White, Blend);
    };
    struct FExpected
    {
        const UTexture2D* Texture;
        int32 Unit;
        bool bStarts;
    };
    TArray<FExpected> Expected;
    // Every unit of the first draw takes a texture of its own.
    for (int32 Unit = 0; Unit < Units; ++Unit)
    {
        Tile(Textures[Unit]);
        Expected.push_back({Textures[Unit], Unit, Unit == 0});
    }
    Tile(Textures[0]); // its texture is on unit 0 already
    Expected.push_back({Textures[0], 0, false});
    UTexture2D* const Last = Textures[Units];
    Tile(Last); // every unit taken: a new draw
    Expected.push_back({Last, 0, true});
    Canvas->DrawText(nullptr, "Gold", 4.0f, 40.0f); // the glyph page joins it on unit 1
    const size_t Text = Expected.size();
    Expected.push_back({nullptr, 1, false});
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(10.0, 10.0), FLinearColor::Red); // joins the text's batch
    Tile(Last);                                                                        // unit 0 of this draw
    const size_t Again = Expected.size();
    Expected.push_back({Last, 0, false});
    Tile(Last, BLEND_Additive); // another blend mode starts a draw
    Expected.push_back({Last, 0, true});

    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    ASSERT_EQ(Batches.size(), Expected.size());
    for (size_t Index = 0; Index < Expected.size(); ++Index)
    {
        EXPECT_EQ(Batches[Index].Texture, Expected[Index].Texture) << "batch " << Index;
        EXPECT_EQ(Batches[Index].TextureUnit, Expected[Index].Unit) << "batch " << Index;
        EXPECT_EQ(Batches[Index].bStartsDraw, Expected[Index].bStarts) << "batch " << Index;
    }
    EXPECT_EQ(Batches[Text].Kind, ECanvasTextureKind::GlyphPage);
    // The vertices say the kind and the unit (three codes a unit); the box samples nothing.
    const std::span<const FCanvasVertex> Vertices = Canvas->GetVertices();
    EXPECT_EQ(Vertices[Batches[1].FirstVertex].Sampling, 1.0f + 3.0f);
    EXPECT_EQ(Vertices[Batches[Units - 1].FirstVertex].Sampling, 1.0f + 3.0f * static_cast<float>(Units - 1));
    EXPECT_EQ(Vertices[Batches[Text].FirstVertex].Sampling, 2.0f + 3.0f);
    EXPECT_EQ(Vertices[Batches[Again].FirstVertex - 1].Sampling, 0.0f);
    EXPECT_EQ(Vertices[Batches[Again].FirstVertex].Sampling, 1.0f);
}

TEST_F(RenderCanvasTest, ClipRectanglesNestAndSnapToPixels)
{
    Canvas->PushClipRect(10.4f, 20.6f, 100.0f, 50.0f);
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), FLinearColor::White);
    Canvas->PushClipRect(50.0f, 0.0f, 500.0f, 40.0f);
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), FLinearColor::White);
    Canvas->PopClipRect();
    Canvas->PopClipRect();
    Canvas->K2_DrawBox(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), FLinearColor::White);
    Canvas->PopClipRect();

    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    ASSERT_EQ(Batches.size(), 3u);
    EXPECT_TRUE(Batches[0].bClipped);
    EXPECT_EQ(Batches[0].ClipLeft, 10);
    EXPECT_EQ(Batches[0].ClipTop, 21);
    EXPECT_EQ(Batches[0].ClipRight, 110);
    EXPECT_EQ(Batches[0].ClipBottom, 71);
    EXPECT_EQ(Batches[1].ClipLeft, 50);
    EXPECT_EQ(Batches[1].ClipTop, 21);
    EXPECT_EQ(Batches[1].ClipRight, 110);
    EXPECT_EQ(Batches[1].ClipBottom, 40);
    EXPECT_FALSE(Batches[2].bClipped);
}

TEST_F(RenderCanvasTest, DrawnTextIsAsWideAsMeasuredAndSitsOnItsBaseline)
{
    float Width = 0.0f;
    float Height = 0.0f;
    Canvas->TextSize(nullptr, "Wave 12: 3 Brutes", Width, Height, 1.5f, 1.5f);
    Canvas->SetDrawColor(FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(Canvas->DrawText(nullptr, "Wave 12: 3 Brutes", 100.0f, 40.0f, 1.5f, 1.5f), Width);
    EXPECT_NEAR(Height, 1.5f * 17.3333f * 2384.0f / 2048.0f, 0.01f);

    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_EQ(Batches[0].Kind, ECanvasTextureKind::GlyphPage);
    // Fourteen glyphs with ink, a quad each; the spaces have none.
    EXPECT_EQ(Batches[0].NumVertices, 14u * 4u);
    EXPECT_EQ(Batches[0].NumIndices, 14u * 6u);
    const float Baseline = 40.0f + Canvas->GetBaseline(nullptr, 1.5f);
    float Lowest = 0.0f;
    for (const FCanvasVertex& Vertex : Canvas->GetVertices())
    {
        EXPECT_EQ(Vertex.Color.B, 0.6f);
        EXPECT_GE(Vertex.X, 100.0f);
        EXPECT_LE(Vertex.X, 100.0f + Width + 1.0f);
        Lowest = std::max(Lowest, Vertex.Y);
    }
    // Nothing of "Wave 12: 3 Brutes" hangs below the baseline.
    EXPECT_NEAR(Lowest, std::floor(Baseline + 0.5f), 1.0f);
    Canvas->BeginFrame(640, 360, FSceneView());
    EXPECT_TRUE(Canvas->GetBatches().empty());
}
} // namespace BwRenderCanvasTest
