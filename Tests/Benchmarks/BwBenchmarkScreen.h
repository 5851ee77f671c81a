// What the frame benchmarks draw on: a hidden window under SDL's offscreen video (Mesa's llvmpipe where there is no
// GPU), and the eye above the late-game board they all look from.
#pragma once

#include "Engine/SceneView.h"
#include "OpenGL/OpenGLRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

struct FBwBenchmarkScreen
{
    FOpenGLRenderer Renderer;

    // False, with the benchmark skipped and the reason given, when no window can be had.
    bool Open(benchmark::State& Bench, const FIntPoint FrameSize)
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FWindowSettings Settings;
        Settings.Width = FrameSize.X;
        Settings.Height = FrameSize.Y;
        Settings.bHidden = true;
        FString Error;
        if (!Renderer.Init(Settings, Error))
        {
            Bench.SkipWithError(*Error);
            return false;
        }
        FMinimalViewInfo Eye;
        Eye.Location = FVector(-2600.0, -2600.0, 3300.0);
        Eye.Rotation = FRotator(-50.0, 45.0, 0.0);
        Eye.FOV = 90.0f;
        View = FSceneView(Eye, FrameSize);
        Size = Renderer.GetWindow().GetDrawableSize();
        return true;
    }

    // The frame shown, and the GPU's work on it finished, so that a timed frame holds all of it.
    void EndFrame()
    {
        Renderer.FlushCanvas();
        Renderer.Present();
        Renderer.Finish();
    }

    FSceneView View;
    FIntPoint Size;
};
