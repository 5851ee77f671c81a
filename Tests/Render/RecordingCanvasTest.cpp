/*
 * Draws the same small panel on a canvas that keeps draw calls as items, then checks the items,
 * the texts and the comparison of two such canvases. The fixture opens a 1280 by 720 frame before
 * each test, and DrawPanel gives two of the tests an identical sequence, so their results differ
 * only by the title or texture passed in. Text widths are held against the canvas that really
 * renders, which must agree for layout worked out on either one. One test stands apart: it needs
 * no canvas and measures the HUD fonts directly.
 */
#include "Canvas/RecordingCanvas.h"

#include "BwAllocationCount.h"
#include "Canvas/RenderCanvas.h"
#include "Fonts/EngineFonts.h"
#include "Fonts/FontMeasure.h"
#include "Textures/Texture2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwRecordingCanvasTest
{
class RecordingCanvasTest : public testing::Test
{
protected:
    void SetUp() override { Canvas->BeginFrame(1280, 720, FSceneView()); }
    void TearDown() override
    {
        // The strong pointer has to go first, or the collection below would find the canvas still
        // referenced and keep it.
        Canvas.Reset();
        // No test body here asks for a collection, so textures they keep only in raw pointers last
        // until this call.
        CollectGarbage();
    }

    // A frame of a panel: a box, a tile of a texture mirrored, a disc, a line and two texts in a clip.
    void DrawPanel(URecordingCanvas& Target, const FString& Title, UTexture2D* Texture) const
    {
        Target.K2_DrawBox(FVector2D(10.0, 20.0), FVector2D(200.0, 80.0), FLinearColor(0.1f, 0.1f, 0.1f, 0.9f));
        Target.K2_DrawTexture(Texture, FVector2D(10.0, 20.0), FVector2D(8.0, 8.0), FVector2D(1.0, 0.0),
                              FVector2D(-1.0, 1.0), FLinearColor::Red);
        Target.K2_DrawPolygon(nullptr, FVector2D(50.0, 50.0), FVector2D(6.0, 6.0), 24, FLinearColor::White);
        Target.K2_DrawLine(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), 2.0f, FLinearColor::Green);
        Target.PushClipRect(10.0f, 20.0f, 200.0f, 80.0f);
        // Leaves no item of its own; the colour shows up in the text items recorded after it.
        Target.SetDrawColor(FLinearColor::Yellow);
        Target.DrawText(nullptr, Title, 14.0f, 24.0f, 1.3f, 1.3f);
        Target.DrawText(FEngineFonts::GetHudBoldFont(), "Lives 20", 14.0f, 50.0f);
        Target.PopClipRect();
    }

    TStrongObjectPtr<URecordingCanvas> Canvas{NewObject<URecordingCanvas>(GetTransientPackage())};
};

TEST_F(RecordingCanvasTest, KeepsEveryCallInOrderWithWhatItDrew)
{
    UTexture2D* const Texture = UTexture2D::CreateTransient(4, 4);
    DrawPanel(*Canvas, "Gold 1,250", Texture);

    const auto Items = Canvas->GetItems();
    ASSERT_EQ(Items.size(), 8u);
    EXPECT_EQ(Items[0].Kind, ECanvasDrawKind::Box);
    EXPECT_EQ(Items[0].Size, FVector2D(200.0, 80.0));
    EXPECT_EQ(Items[1].Kind, ECanvasDrawKind::Tile);
    EXPECT_EQ(Items[1].Texture, Texture);
    // The texture's part runs backwards: the tile is mirrored.
    EXPECT_EQ(Items[1].UV, FVector2D(1.0, 0.0));
    EXPECT_EQ(Items[1].UVSize, FVector2D(-1.0, 1.0));
    EXPECT_EQ(Items[2].Count, 24);
    EXPECT_EQ(Items[4].Kind, ECanvasDrawKind::PushClip);
    EXPECT_EQ(Items[5].Text, FString("Gold 1,250"));
    EXPECT_EQ(Items[5].Color, FLinearColor::Yellow);
    EXPECT_EQ(Items[7].Kind, ECanvasDrawKind::PopClip);
    TArray<FString> Texts;
    Canvas->GetTexts(Texts);
    EXPECT_EQ(Texts, (TArray<FString>{"Gold 1,250", "Lives 20"}));
}

TEST_F(RecordingCanvasTest, TextMeasuresAsTheRenderersCanvasDrawsIt)
{
    TStrongObjectPtr<URenderCanvas> Render{NewObject<URenderCanvas>(GetTransientPackage())};
    Render->BeginFrame(1280, 720, FSceneView());
    for (const float Scale : {0.65f, 1.0f, 1.37f, 2.6f})
    {
        const float Recorded = Canvas->DrawText(nullptr, "Wave 7 of 10", 0.0f, 0.0f, Scale, Scale);
        const float Drawn = Render->DrawText(nullptr, "Wave 7 of 10", 0.0f, 0.0f, Scale, Scale);
        EXPECT_FLOAT_EQ(Recorded, Drawn) << "at scale " << Scale;
        float Width = 0.0f;
        float Height = 0.0f;
        Canvas->TextSize(nullptr, "Wave 7 of 10", Width, Height, Scale, Scale);
        // The width measured without drawing has to match what both DrawText calls returned, so
        // all three paths agree at each scale.
        EXPECT_FLOAT_EQ(Width, Recorded);
        // Without this, three widths of zero would pass the equalities above.
        EXPECT_GT(Width, 0.0f);
    }
}

TEST(HudFontTest, AHudLineIsTwentyPixelsAtScaleOneAndScalesExactly)
{
    for (const UFont* const Font : {FEngineFonts::GetHudFont(), FEngineFonts::GetHudBoldFont()})
    {
        ASSERT_NE(Font, nullptr);
        EXPECT_NEAR(FFontMeasure::GetLineHeight(*Font, 1.0f), 20.0f, 1e-4f);
        EXPECT_NEAR(FFontMeasure::GetLineHeight(*Font, 1.3f), 26.0f, 1e-4f);
    }
    // The same faces as the default font, a shade smaller.
    float HudWidth = 0.0f;
    float DefaultWidth = 0.0f;
    float Height = 0.0f;
    FFontMeasure::MeasureLine(*FEngineFonts::GetHudFont(), "Hg", 1.0f, HudWidth, Height);
    FFontMeasure::MeasureLine(*FEngineFonts::GetDefaultFont(), "Hg", 1.0f, DefaultWidth, Height);
    // For one face at two sizes, widths relate as line heights do, so the quotient must be 20 over
    // the default font's line height. Height is only an output the call demands and isn't read.
    EXPECT_NEAR(HudWidth / DefaultWidth, 20.0f / FFontMeasure::GetLineHeight(*FEngineFonts::GetDefaultFont(), 1.0f),
                1e-4f);
}

TEST_F(RecordingCanvasTest, TheSameDrawingTwiceComparesEqualAndAReusedFrameAllocatesNothing)
{
    UTexture2D* const Texture = UTexture2D::CreateTransient(4, 4);
    TStrongObjectPtr<URecordingCanvas> Other{NewObject<URecordingCanvas>(GetTransientPackage())};
    Other->BeginFrame(1280, 720, FSceneView());
    // A short title could sit inside the string object and never allocate, and the count at the
    // end would then say nothing about reusing the text's memory.
    const FString Long = "A title long enough to live on the heap, not inside the string";
    DrawPanel(*Canvas, Long, Texture);
    DrawPanel(*Other, Long, Texture);
    EXPECT_TRUE(Canvas->SameAs(*Other));
    EXPECT_EQ(Canvas->Describe(), Other->Describe());

    Other->BeginFrame(1280, 720, FSceneView());
    // Same calls in the same order with only the title changed, so a difference in text alone must
    // make the canvases unequal.
    DrawPanel(*Other, "Another title", Texture);
    EXPECT_FALSE(Canvas->SameAs(*Other));

    // Warm: the items, their texts and the font's lists exist.
    Canvas->BeginFrame(1280, 720, FSceneView());
    DrawPanel(*Canvas, Long, Texture);
    // The counter is a running total, so only the difference matters. It covers BeginFrame as well
    // as the whole panel, and the title is the same as in the warm frame, so no text needs more
    // room than before.
    const int64 Before = BwAllocationCount();
    Canvas->BeginFrame(1280, 720, FSceneView());
    DrawPanel(*Canvas, Long, Texture);
    EXPECT_EQ(BwAllocationCount() - Before, 0);
}
} // namespace BwRecordingCanvasTest
