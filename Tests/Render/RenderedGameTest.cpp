#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/ScreenshotRequest.h"
#include "Files/Paths.h"
#include "GameFramework/PlayerController.h"
#include "LaunchEngineLoop.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "RenderStats.h"
#include "RenderTestSupport.h"
#include "Renderer.h"
#include "TestFolder.h"
#include "Textures/ImageCodecs.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwCameraPawn.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace BwRenderedGameTest
{
// The game's own loop and renderer, as the launcher makes them, on the fixed step; put back afterwards.
class RenderedGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SavedCommandLine = FCommandLine::Get();
        FCommandLine::Set(SavedCommandLine + " -ResX=320 -ResY=180");
        FApp::SetUseFixedTimeStep(true);
        FApp::SetFixedDeltaTime(1.0 / 30.0);
        EngineLoop.Init();
    }
    void TearDown() override
    {
        EngineLoop.SetRenderer(nullptr);
        Renderer.reset();
        EngineLoop.Exit();
        FApp::SetUseFixedTimeStep(false);
        FApp::SetCanEverRender(true);
        FScreenshotRequest::Reset();
        ClearEngineExitRequest();
        FCommandLine::Set(SavedCommandLine);
    }

    FEngineLoop EngineLoop;
    TUniquePtr<IRenderer> Renderer;
    FString SavedCommandLine;
};

TEST_F(RenderedGameTest, TheTestMapIsSeenFromTheCameraPawnAndTheScreenshotIsWritten)
{
    FString Error;
    Renderer = BwCreateRenderer(Error);
    ASSERT_NE(Renderer, nullptr) << *Error;
    ASSERT_FALSE(Renderer->IsNullRenderer());
    EngineLoop.SetRenderer(Renderer.get());
    ASSERT_TRUE(EngineLoop.OpenStartMap("/Game/Tests/Maps/L_RenderTest", Error)) << *Error;
    ASSERT_NE(GEngine->GameViewport, nullptr);
    EXPECT_EQ(GEngine->GameViewport->GetViewportSize(), FIntPoint(320, 180));
    const APlayerController* const Controller = GEngine->GameViewport->GetPlayerController();
    ASSERT_NE(Controller, nullptr);
    // The map's camera pawn is taken over by the player and is what the player looks through.
    EXPECT_NE(Cast<ABwCameraPawn>(Controller->GetPawn()), nullptr);
    EXPECT_EQ(Controller->GetViewTarget(), Controller->GetPawn());

    // The game's default theme dresses the map once its assets have streamed in, which takes a varying number of
    // frames; the picture is of the dressed map.
    for (int32 Frame = 0; Frame < 300 && !BwGetActiveTheme(nullptr); ++Frame)
    {
        EngineLoop.Tick();
    }
    EngineLoop.Run(3);
    EXPECT_GT(GRenderFrameCounts.DrawCalls, 0);
    EXPECT_GT(GGameThreadTime, 0u);
    EXPECT_GT(GRenderThreadTime, 0u);

    const FTestFolder Folder("Screenshots");
    const FString Shot = Folder / "View.png";
    FScreenshotRequest::RequestScreenshot(Shot, false, false);
    EngineLoop.Tick();
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    FDecodedImage Image;
    ASSERT_TRUE(FImageCodecs::LoadImageFile(Shot, Image, Error)) << *Error;
    TArray<uint8> Rgba;
    for (const FColor& Pixel : Image.Pixels)
    {
        Rgba.insert(Rgba.end(), {Pixel.R, Pixel.G, Pixel.B, Pixel.A});
    }
    EXPECT_TRUE(BwRenderTest::MatchesGolden("GameViewOfTheTestMap", Rgba, FIntPoint(Image.Width, Image.Height)));
}

TEST_F(RenderedGameTest, ANullRenderingRunOpensNothing)
{
    FApp::SetCanEverRender(false);
    FString Error;
    Renderer = BwCreateRenderer(Error);
    ASSERT_NE(Renderer, nullptr);
    EXPECT_TRUE(Renderer->IsNullRenderer());
    EngineLoop.SetRenderer(Renderer.get());
    ASSERT_TRUE(EngineLoop.OpenStartMap("/Game/Tests/Maps/L_RenderTest", Error)) << *Error;
    EXPECT_EQ(GEngine->GameViewport, nullptr);
    EXPECT_EQ(GEngine->GetFirstGamePlayer()->GetViewportClient(), nullptr);
    FScreenshotRequest::RequestScreenshot(false);
    EngineLoop.Run(2);
    // Nothing ever draws, so the picture is never taken.
    EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
}
} // namespace BwRenderedGameTest
