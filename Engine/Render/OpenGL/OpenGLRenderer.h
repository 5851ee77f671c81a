#pragma once

#include "Containers/Containers.h"
#include "Engine/SceneView.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "OpenGL/GLPrograms.h"
#include "OpenGL/GLResources.h"
#include "OpenGL/GLStillLayer.h"
#include "Platform/GameWindow.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "Scene/SceneDrawList.h"
#include "Scene/SceneGatherer.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class UGameViewportClient;
class URenderCanvas;
class UWorld;

// The engine's renderer: a window with an OpenGL 3.3 core context, which draws the player's view of the world
// (the meshes of FSceneGatherer's draw list: opaque first, then translucent farthest first, one sun and an
// ambient light), then the frame's canvas with the HUD and the viewport's layers over it. It takes the pending
// screenshot at the end of the frame it is asked in: after the HUD, and after the layers too when the request
// shows the interface. Game thread only.
class FOpenGLRenderer final : public IRenderer
{
public:
    // The colour behind everything, linear.
    static constexpr FLinearColor ClearColor = FLinearColor(0.05f, 0.06f, 0.08f, 1.0f);

    FOpenGLRenderer();
    ~FOpenGLRenderer() override;

    // Opens the window and readies the programs. False, with the reason, when anything is missing.
    bool Init(const FWindowSettings& Settings, FString& OutError);
    void Shutdown();
    // The viewport the frames draw and the events go to.
    void SetViewportClient(UGameViewportClient* InViewportClient);

    void PumpEvents() override;
    void DrawFrame() override;
    bool IsNullRenderer() const override { return false; }

    // The steps of a frame, for the frame above and for tests that draw a world through a view of their own.
    // The canvas BeginView hands out is the frame's (its size and view set), to draw on before EndView.
    URenderCanvas& BeginView(const FIntPoint& Size, const FSceneView& View);
    // A part of a larger view: the frame is PartSize pixels of a view FullSize pixels large, from Origin (its
    // top-left pixel), drawn at one pixel for one, for pictures of part of a large screen on a small window. The
    // canvas is the full view's size.
    URenderCanvas& BeginViewPart(const FIntPoint& FullSize, const FIntPoint& Origin, const FIntPoint& PartSize,
                                 const FSceneView& View);
    void DrawWorld(const UWorld& World, const FSceneView& View);
    // Draws the world's scene captures that want a picture this frame into their targets, then puts the frame's
    // own surface and viewport back. The frame runs it after the HUD, so the HUD's drawing of a target shows
    // this frame's picture.
    void DrawCaptures(const UWorld& World);
    // Submits what the canvas holds and empties it.
    void FlushCanvas();
    // The frame so far as RGBA bytes, rows from the top, alpha 255.
    bool ReadPixels(TArray<uint8>& OutRgba, FIntPoint& OutSize) const;
    // Shows the frame and hands it to the GPU to draw while the game ticks the next one.
    void Present();
    // Waits until the GPU has done everything asked of it (for measurements).
    void Finish() const;

    FGameWindow& GetWindow() { return Window; }
    const FSceneDrawList& GetLastDrawList() const { return DrawList; }
    const FRenderFrameCounts& GetFrameCounts() const { return Counts; }
    // The GPU's vendor and renderer strings ("Mesa llvmpipe (LLVM 15.0.6, 256 bits)").
    const FString& GetAdapterName() const { return AdapterName; }

private:
    void SetUpFrameState(const FIntPoint& Size);
    // The meshes of a draw list through a view onto the bound surface of that size.
    void DrawScene(const FSceneDrawList& List, const FSceneView& View, const FIntPoint& Size);
    // The opaque draws, the still layer's (the surfaces) first.
    void DrawOpaque(const FSceneDrawList& List, const FSceneView& View);
    // In the player's whole view, the still layer from the picture kept of it while nothing it is drawn from
    // changed, else drawn into the layer and kept; false when the frame is to draw it itself.
    bool DrawKeptStillLayer(const FSceneDrawList& List, const FSceneView& View);
    // Everything the still layer's picture is drawn from, as the layer's key.
    void MakeStillKey(const FSceneDrawList& List, const FSceneView& View);
    bool AddsToKeptStillLayer() const;
    void DrawMeshes(const TArray<FMeshDraw>& Draws, bool bTranslucent);
    // The mesh's vertices (or its copies') and the instances from FirstInstance on.
    void BindMeshSource(const FGLMeshBuffers& Buffers, uint32 FirstInstance, bool bCopies) const;
    // Draws a run of instances as the mesh's copies, a copy per instance: few instances of a long draw.
    void DrawCopies(const FGLMeshBuffers& Buffers, const FMeshProgram& Program, const FMeshDraw& Draw);
    const FGLMeshBuffers* FindBuffers(const FMeshSource& Source, bool bWithCopies);
    // The scene's eye, lights, haze and grade, on one variant of the mesh program.
    void SetSceneUniforms(const FMeshProgram& Program, const FSceneView& View) const;
    // Binds the variant of the mesh program that shades the draw.
    const FMeshProgram& UseMeshProgram(const FMeshDraw& Draw);
    // The parameters of a draw's surface or water from its material.
    void SetShaderUniforms(const FMeshDraw& Draw, const FMeshProgram& Program);
    void ApplyBlendMode(EBlendMode BlendMode) const;
    void TakePendingScreenshot();
    void BeginGpuTimer();
    void EndGpuTimer();
    // Two frames in flight at most: BeginView waits for the frame two Presents back, so one frame draws while the
    // next is built. A software rasterizer would otherwise queue frame after frame and pay for them all at once,
    // at the next call that has to wait for them (a glyph page or texture upload, a read of the pixels).
    void WaitForFrameSlot();
    void FenceFrame();

    FGameWindow Window;
    FGLResources Resources;
    // The mesh program's variants, by FMeshProgram::GetVariant, and the one bound while a scene draws.
    FMeshProgram MeshPrograms[FMeshProgram::NumVariants];
    GLuint BoundMeshProgram = 0;
    // The canvas's programs by the units they sample (1, 2, 4): each draw takes the smallest that holds its
    // textures, as a software rasterizer pays for every unit at every pixel.
    static constexpr int32 NumCanvasPrograms = 3;
    FCanvasProgram CanvasPrograms[NumCanvasPrograms];
    FSceneGatherer Gatherer;
    FGLStillLayer StillLayer;
    // The frame's opaque draws parted into the still layer's and the rest, reused from frame to frame.
    TArray<FMeshDraw> StillDraws;
    // Where the key of the still layer holds its last draw's instance count, and that count, as made this frame
    // and as kept: a draw that only gained instances at its end (a tower's pad going down) is drawn on.
    size_t StillLastCountAt = 0;
    size_t KeptLastCountAt = 0;
    uint32 KeptLastInstances = 0;
    TArray<FMeshDraw> MovingDraws;
    // The colour the frame was cleared to, sRGB from 0 to 1.
    float FrameClear[3] = {};
    FSceneDrawList DrawList;
    FSceneDrawList CaptureList;
    TArray<class USceneCaptureComponent2D*> CaptureScratch;
    // The list being drawn and its surface's size, which the uniforms read.
    const FSceneDrawList* SceneList = &DrawList;
    FIntPoint SceneSize = FIntPoint::ZeroValue;
    FRenderFrameCounts Counts;
    TStrongObjectPtr<URenderCanvas> Canvas;
    TWeakObjectPtr<UGameViewportClient> ViewportClient;
    FString AdapterName;
    FIntPoint FrameSize = FIntPoint::ZeroValue;
    // The view the frame shows a part of, and where that part starts (the frame's own size and 0, 0 but for
    // BeginViewPart).
    FIntPoint ViewSize = FIntPoint::ZeroValue;
    FIntPoint ViewOrigin = FIntPoint::ZeroValue;
    GLuint VertexArray = 0;
    GLuint InstanceBuffer = 0;
    // The instance buffer as a buffer texture, which a draw of a mesh's copies reads, and the most texels one may
    // hold.
    GLuint InstanceTexture = 0;
    GLint MaxInstanceTexels = 0;
    GLuint CanvasBuffer = 0;
    GLuint CanvasIndexBuffer = 0;
    static constexpr int32 NumGpuTimers = 4;
    GLuint GpuTimers[NumGpuTimers] = {};
    bool bGpuTimerPending[NumGpuTimers] = {};
    int32 NextGpuTimer = 0;
    bool bGpuTimerRunning = false;
    int32 FramesSincePurge = 0;
    static constexpr int32 MaxFramesInFlight = 2;
    // Each signalled once the GPU has done a presented frame's commands; the next to wait for is NextFrameFence.
    GLsync FrameFences[MaxFramesInFlight] = {};
    int32 NextFrameFence = 0;
    bool bInitialized = false;
};
