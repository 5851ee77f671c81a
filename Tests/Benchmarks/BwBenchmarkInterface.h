// The interface benchmarks' timed loops: unchanged frames of a game viewport's widgets, laid out and painted alone
// (headless) or drawn on the benchmark window through the toolkit's canvas back end, with the counters they
// report: heap allocations and elements a frame, and the window's draw calls and triangles.
#pragma once

#include "Application/SlateApplication.h"
#include "BwAllocationCount.h"
#include "BwBenchmarkScreen.h"
#include "Canvas/RenderCanvas.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/SlateCanvasRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

// Frames of the viewport's widgets, each laid out and painted into the list.
inline void BwBenchmarkInterfaceHeadless(benchmark::State& Bench, UGameViewportClient& Viewport)
{
    FSlateWindowElementList Elements;
    for (int32 Warm = 0; Warm < 3; ++Warm)
    {
        FSlateApplication::Get().PaintViewport(Viewport, Elements);
    }
    const int64 Before = BwAllocationCount();
    int64 Frames = 0;
    for (auto _ : Bench)
    {
        FSlateApplication::Get().PaintViewport(Viewport, Elements);
        ++Frames;
    }
    Bench.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(BwAllocationCount() - Before) / std::max<int64>(Frames, 1));
    Bench.counters["elements/frame"] = benchmark::Counter(static_cast<double>(Elements.Num()));
}

// Whole frames of the viewport's widgets drawn on the window, after 20 frames in which the driver settles its
// own caches.
inline void BwBenchmarkInterfaceDrawn(benchmark::State& Bench, FBwBenchmarkScreen& Window,
                                      UGameViewportClient& Viewport)
{
    FSlateWindowElementList Elements;
    FSlateCanvasRenderer Back;
    auto Frame = [&]
    {
        URenderCanvas& Canvas = Window.Renderer.BeginView(Window.Size, FSceneView());
        FSlateApplication::Get().PaintViewport(Viewport, Elements);
        Back.DrawElements(Elements, Canvas);
        Window.EndFrame();
    };
    for (int32 Warm = 0; Warm < 20; ++Warm)
    {
        Frame();
    }
    const int64 Before = BwAllocationCount();
    int64 Frames = 0;
    for (auto _ : Bench)
    {
        Frame();
        ++Frames;
    }
    Bench.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(BwAllocationCount() - Before) / std::max<int64>(Frames, 1));
    Bench.counters["draws/frame"] = benchmark::Counter(static_cast<double>(Window.Renderer.GetFrameCounts().DrawCalls));
    Bench.counters["triangles/frame"] =
        benchmark::Counter(static_cast<double>(Window.Renderer.GetFrameCounts().Triangles));
}
