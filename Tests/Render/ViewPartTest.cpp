/*
 * Draws a window onto a larger view and checks that canvas coordinates stay those of the whole
 * view while the pixels read back start at the part's origin. Boxes are drawn, flushed and read
 * back before the frame is presented, then single pixels on both sides of each edge are compared.
 * A last whole frame shows that the part's settings don't linger in the renderer.
 */
#include "Canvas/RenderCanvas.h"
#include "Engine/SceneView.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace BwViewPartTest
{
using namespace BwRenderTest;

// The colour of a pixel of a frame read back as RGBA rows.
FColor PixelAt(const TArray<uint8>& Rgba, const FIntPoint Size, const int32 X, const int32 Y)
{
    // There is no bounds check: X and Y must lie inside Size. With rows of 320 pixels, column 2 of
    // row 1 starts at byte (320 + 2) * 4 = 1288.
    const uint8* const Pixel = Rgba.data() + (static_cast<size_t>(Y) * Size.X + X) * 4;
    return FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
}

TEST(ViewPartTest, APartOfALargeViewShowsItsPixelsOneForOneAndClipsWhereTheViewDoes)
{
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const FIntPoint Full(1280, 720);
    const FIntPoint Origin(640, 360);
    URenderCanvas& Canvas = Renderer->BeginViewPart(Full, Origin, GoldenSize, FSceneView());
    EXPECT_EQ(Canvas.ClipX, 1280.0f);
    EXPECT_EQ(Canvas.ClipY, 720.0f);
    // One box inside the part, one outside it, and a large box clipped to a square inside the part.
    Canvas.K2_DrawBox(FVector2D(650.0, 370.0), FVector2D(10.0, 10.0), FLinearColor::Red);
    Canvas.K2_DrawBox(FVector2D(100.0, 100.0), FVector2D(500.0, 200.0), FLinearColor::Green);
    Canvas.PushClipRect(700.0f, 400.0f, 20.0f, 20.0f);
    Canvas.K2_DrawBox(FVector2D(640.0, 360.0), FVector2D(320.0, 180.0), FLinearColor::Blue);
    Canvas.PopClipRect();
    Renderer->FlushCanvas();
    TArray<uint8> Pixels;
    FIntPoint Size;
    // Read before Present, since a back buffer's contents can't be relied on after the swap.
    ASSERT_TRUE(Renderer->ReadPixels(Pixels, Size));
    Renderer->Present();
    ASSERT_EQ(Size, GoldenSize);

    const FColor Clear = FOpenGLRenderer::ClearColor.ToFColorSRGB();
    struct FCase
    {
        int32 X;
        int32 Y;
        FColor Expected;
    };
    // Positions are relative to the origin: the red box at 650, 370 lands on 10 to 19, and the
    // clip square at 700, 400 on 60 to 79 across and 40 to 59 down. The last pixel would turn blue
    // without the clip, or green if the origin were ignored.
    const FCase Cases[] = {
        {10, 10, FColor(255, 0, 0, 255)},
        {19, 19, FColor(255, 0, 0, 255)},
        {9, 10, Clear},
        {20, 20, Clear},
        {60, 40, FColor(0, 0, 255, 255)},
        {79, 59, FColor(0, 0, 255, 255)},
        {59, 40, Clear},
        {80, 59, Clear},
        {319, 179, Clear},
    };
    for (const FCase& Case : Cases)
    {
        const FColor Got = PixelAt(Pixels, Size, Case.X, Case.Y);
        EXPECT_EQ(Got.R, Case.Expected.R) << Case.X << ", " << Case.Y;
        EXPECT_EQ(Got.G, Case.Expected.G) << Case.X << ", " << Case.Y;
        EXPECT_EQ(Got.B, Case.Expected.B) << Case.X << ", " << Case.Y;
    }

    // The next whole frame is its own size again.
    URenderCanvas& Whole = Renderer->BeginView(GoldenSize, FSceneView());
    EXPECT_EQ(Whole.ClipX, static_cast<float>(GoldenSize.X));
    Renderer->FlushCanvas();
    Renderer->Present();
}
} // namespace BwViewPartTest
