#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The engine's last frame times, in cycles of FPlatformTime::GetSecondsPerCycle(): the game thread's part of the
// frame (input, ticks, HUD), the renderer's part (gathering and submitting the scene and the canvas), and the
// GPU's (measured with timer queries, a frame or two behind). Zero in a run that draws nothing, except the game
// thread's. Game thread only.
extern uint32 GGameThreadTime;
extern uint32 GRenderThreadTime;
extern uint32 GGPUFrameTime;

// The GPU's time of the last measured frame.
uint32 RHIGetGPUFrameCycles();

// The graphics adapter drawing the game ("Mesa/X.org llvmpipe (LLVM 15.0.6, 256 bits)") and its driver's
// version text ("4.5 (Core Profile) Mesa 22.3.6"); empty in a run that draws nothing.
extern FString GRHIAdapterName;
extern FString GRHIAdapterUserDriverVersion;
// The rendering interface drawing the game ("OpenGL"); empty in a run that draws nothing.
extern FString GRHIName;

// What the renderer drew in its last frame.
struct FRenderFrameCounts
{
    int32 DrawCalls = 0;
    int32 Triangles = 0;
    int32 MeshInstances = 0;
    int32 CulledPrimitives = 0;
    // The canvas's part: its draws (counted in DrawCalls too), the vertices of its one stream and the indices
    // into it (three a triangle).
    int32 CanvasDrawCalls = 0;
    int32 CanvasVertices = 0;
    int32 CanvasIndices = 0;
    // Why a canvas draw didn't join the one before it within a flush of the canvas: another blend mode, another
    // clip rectangle, or every texture unit of the draw taken.
    int32 CanvasBlendBreaks = 0;
    int32 CanvasClipBreaks = 0;
    int32 CanvasTextureBreaks = 0;
    // Draws of the view's still layer (its surfaces) whose picture was kept from an earlier frame, not drawn.
    int32 StillDrawsKept = 0;
    // Scene captures drawn into their targets, and their draws (counted in DrawCalls too).
    int32 Captures = 0;
    int32 CaptureDrawCalls = 0;
};
extern FRenderFrameCounts GRenderFrameCounts;
