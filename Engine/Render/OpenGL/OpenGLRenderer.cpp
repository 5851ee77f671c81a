/*
 * Draws the game's frame through OpenGL: DrawFrame clears the window, draws the world's gathered
 * meshes, then the due captures into their textures, then the canvas the HUD and viewport layers
 * filled, and presents. Init has to succeed first, as it makes the programs and buffers the rest
 * uses. DrawScene serves both world and captures, leaving its list, size and bound program in
 * members the per-draw methods read. Opaque ground surfaces may be copied from StillLayer instead
 * of shaded again. Fences limit the frames queued, and timer queries report GPU time from earlier
 * frames.
 */
#include "OpenGL/OpenGLRenderer.h"

#include "Canvas/RenderCanvas.h"
#include "Components/ProceduralMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "Fonts/FontCache.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "OpenGL/GLFunctions.h"
#include "RenderLog.h"
#include "Scene/SceneCaptureComponent2D.h"
#include "ShaderCompilingManager.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureRenderTarget2D.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <span>

namespace BwOpenGLRendererPrivate
{
// Resources of objects that are gone are let go this often.
constexpr int32 PurgeEveryFrames = 120;
// A wait for the last frame is given this long at a time, and waits again for as long as the frame is not done.
constexpr GLuint64 FenceWaitNanoseconds = 1'000'000'000;
// New textures are uploaded ahead of their first draw for about this long a frame, so that the frame that first
// shows a theme's pictures doesn't upload them all.
constexpr double NewTextureSecondsPerFrame = 0.004;

void UploadMatrix(const GLint Location, const FMatrix& Matrix)
{
    float Values[16];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Values[Row * 4 + Column] = static_cast<float>(Matrix.M[Row][Column]);
        }
    }
    // The row-vector matrix read as column-major is its transpose, which multiplies column vectors.
    FGL::UniformMatrix4fv(Location, 1, GL_FALSE, Values);
}

// Sizes a stream buffer for the frame's data and fills it.
void StreamBuffer(const GLuint Buffer, const void* Data, const size_t Bytes, const GLenum Target = GL_ARRAY_BUFFER)
{
    // The buffer stays bound to Target on return. FlushCanvas depends on this: its attribute
    // pointers are taken from the canvas buffer bound here.
    FGL::BindBuffer(Target, Buffer);
    // Fresh storage each time lets the driver keep the old contents for draws still reading them,
    // rather than wait for those draws before the new data is written.
    FGL::BufferData(Target, static_cast<GLsizeiptr>(Bytes), nullptr, GL_STREAM_DRAW);
    if (Bytes > 0)
    {
        FGL::BufferSubData(Target, 0, static_cast<GLsizeiptr>(Bytes), Data);
    }
}

// Makes the mips of a small picture and lets it go. Mesa's llvmpipe builds its mip-making code the first time a
// texture asks for mips, a tenth of a second and more; asked here at start-up, the first frame to show a
// theme's ground doesn't pay for it. The lookalike texture is sRGB, as the pictures with mips are.
void WarmMipGeneration()
{
    constexpr GLsizei Side = 4;
    const FColor Pixels[Side * Side] = {};
    GLuint Texture = 0;
    FGL::GenTextures(1, &Texture);
    FGL::BindTexture(GL_TEXTURE_2D, Texture);
    FGL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    FGL::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, Side, Side, 0, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
    FGL::GenerateMipmap(GL_TEXTURE_2D);
    FGL::BindTexture(GL_TEXTURE_2D, 0);
    FGL::DeleteTextures(1, &Texture);
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, so the
// number is passed dressed as a pointer and is not dereferenced here.
const void* Offset(const size_t Bytes)
{
    return reinterpret_cast<const void*>(Bytes);
}

void Uniform(const GLint Location, const float (&Value)[4])
{
    FGL::Uniform4f(Location, Value[0], Value[1], Value[2], Value[3]);
}

void Uniform(const GLint Location, const float (&Value)[3])
{
    FGL::Uniform3f(Location, Value[0], Value[1], Value[2]);
}

// What the surface shading reads of a surface material: its uniforms' values and its pictures, the relief's being
// the height picture, or without one the colour picture, whose brightness it reads.
struct FSurfaceLook
{
    // Packed in the order the uniforms take: A is tile size, bump, roughness and whether there is
    // a height picture; B is turn, patched, patch size and detail amount. GroundA and GroundB hold
    // the same for the ground.
    float A[4] = {};
    float B[4] = {};
    // Detail size, edge softness, then 1 when a ground picture was found and 0 when not. The last
    // number stays 0.
    float C[4] = {};
    float Tint[3] = {};
    float GroundA[4] = {};
    float GroundB[4] = {};
    // Only the first number, the ground's detail size, is filled in.
    float GroundC[4] = {};
    float GroundTint[3] = {};
    const UTexture2D* Relief = nullptr;
    const UTexture2D* Ground = nullptr;
    const UTexture2D* GroundRelief = nullptr;
};

// Both MakeStillKey and SetShaderUniforms read the material through here, so the still layer's key
// holds the same values that are uploaded. A value added to the look has to go into both of them,
// or a change of it would leave an old picture on the screen.
FSurfaceLook ReadSurfaceLook(const UMaterialInterface& Material)
{
    const auto Scalar = [&Material](const FString& Name, const float Default)
    {
        // The call's result is not looked at: Default stands unless the material writes a value
        // over it.
        float Value = Default;
        Material.GetScalarParameterValue(FName(*Name), Value);
        return Value;
    };
    const auto Picture = [&Material](const char* const Name)
    {
        UTexture* Texture = nullptr;
        return Material.GetTextureParameterValue(FName(Name), Texture) ? Cast<UTexture2D>(Texture) : nullptr;
    };
    FSurfaceLook Look;
    // One pass reads the surface's own parameters; the pass with the Ground prefix reads names
    // such as GroundTileSize and GroundTint into the Ground arrays.
    for (const char* const Prefix : {"", "Ground"})
    {
        const FString P(Prefix);
        const bool bGround = !P.IsEmpty();
        FLinearColor Tint(1.0f, 1.0f, 1.0f, 1.0f);
        Material.GetVectorParameterValue(FName(*(P + "Tint")), Tint);
        float* const A = bGround ? Look.GroundA : Look.A;
        float* const B = bGround ? Look.GroundB : Look.B;
        float* const Tinted = bGround ? Look.GroundTint : Look.Tint;
        A[0] = Scalar(P + "TileSize", 400.0f);
        A[1] = Scalar(P + "Bump", 1.0f);
        A[2] = Scalar(P + "Roughness", 0.85f);
        A[3] = Scalar(P + "HasHeight", 0.0f);
        B[0] = Scalar(P + "Turn", 1.0f);
        B[1] = Scalar(P + "Patched", 1.0f);
        B[2] = Scalar(P + "PatchSize", 0.3f);
        B[3] = Scalar(P + "DetailAmount", 0.0f);
        Tinted[0] = Tint.R;
        Tinted[1] = Tint.G;
        Tinted[2] = Tint.B;
    }
    // Ground is read before GroundRelief, which falls back on it. The height flags in A[3] and
    // GroundA[3] are scalars, so above 0.5 counts as set. A flag set without a picture to match
    // gives a null relief, for which SetShaderUniforms binds white.
    Look.Ground = Picture("GroundTexture");
    Look.Relief = Picture(Look.A[3] > 0.5f ? "HeightTexture" : "Texture");
    Look.GroundRelief = Look.GroundA[3] > 0.5f ? Picture("GroundHeightTexture") : Look.Ground;
    Look.C[0] = Scalar("DetailSize", 40.0f);
    Look.C[1] = Scalar("EdgeSoftness", 0.0f);
    Look.C[2] = Look.Ground ? 1.0f : 0.0f;
    Look.GroundC[0] = Scalar("GroundDetailSize", 40.0f);
    return Look;
}

// A draw of the still layer: a surface (ground, path, pad) among the opaque draws, which only a change of its own
// or of the view redraws.
bool IsStillDraw(const FMeshDraw& Draw)
{
    // The material test is also what lets MakeStillKey dereference Draw.Material without a check
    // of its own.
    return Draw.Material && Draw.Shader == EMaterialShader::Surface;
}

// Why Next starts a draw of its own after Previous's.
void CountCanvasBreak(FRenderFrameCounts& Counts, const FCanvasBatch& Previous, const FCanvasBatch& Next)
{
    // One break adds to one counter, the first that fits: a batch that differs in both blend mode
    // and clip counts as a blend break. Texture is what remains when neither differs.
    if (Previous.BlendMode != Next.BlendMode)
    {
        ++Counts.CanvasBlendBreaks;
    }
    else if (Previous.bClipped != Next.bClipped || Previous.ClipLeft != Next.ClipLeft ||
             Previous.ClipTop != Next.ClipTop || Previous.ClipRight != Next.ClipRight ||
             Previous.ClipBottom != Next.ClipBottom)
    {
        ++Counts.CanvasClipBreaks;
    }
    else
    {
        ++Counts.CanvasTextureBreaks;
    }
}
} // namespace BwOpenGLRendererPrivate

FOpenGLRenderer::FOpenGLRenderer() = default;

FOpenGLRenderer::~FOpenGLRenderer()
{
    Shutdown();
}

bool FOpenGLRenderer::Init(const FWindowSettings& Settings, FString& OutError)
{
    // Lets go of whatever an earlier Init made, so Init can be called again on the same renderer.
    Shutdown();
    if (!Window.Open(Settings, OutError))
    {
        return false;
    }
    const char* Missing = nullptr;
    if (!FGL::Load(Missing))
    {
        OutError = FString::Printf("the OpenGL driver lacks %s, which OpenGL 3.3 has", Missing);
        Window.Close();
        return false;
    }
    // Every program is compiled here, before the first frame, so nothing waits on shaders later.
    constexpr int32 ProgramCount = FMeshProgram::NumVariants + NumCanvasPrograms;
    static_assert(FCanvasProgram::MaxTextureUnits == URenderCanvas::MaxDrawTextures,
                  "a unit for every texture of a draw");
    static_assert(1 << (NumCanvasPrograms - 1) == FCanvasProgram::MaxTextureUnits, "the last program takes them all");
    GShaderCompilingManager->AddJobs(ProgramCount);
    bool bBuilt = true;
    for (int32 Shading = 0; Shading < FMeshProgram::NumShadings && bBuilt; ++Shading)
    {
        // The two low bits choose the variant: 0 is plain, 1 has the grade, 2 the fog and 3 both.
        // The bBuilt tests in the loops stop at the first failure, so a later build can't write
        // over its message in OutError.
        for (int32 Extras = 0; Extras < 4 && bBuilt; ++Extras)
        {
            const bool bFog = (Extras & 2) != 0;
            const bool bGrade = (Extras & 1) != 0;
            const auto Each = static_cast<FMeshProgram::EShading>(Shading);
            bBuilt = FGLPrograms::BuildMeshProgram(
                Each, bFog, bGrade, MeshPrograms[FMeshProgram::GetVariant(Each, bFog, bGrade)], OutError);
        }
    }
    for (int32 Index = 0; Index < NumCanvasPrograms && bBuilt; ++Index)
    {
        // Program Index takes 1 << Index textures, so 1, 2, 4 and on up to MaxTextureUnits.
        // FlushCanvas relies on this rising order to find the smallest program that holds a draw's
        // textures.
        bBuilt = FGLPrograms::BuildCanvasProgram(1 << Index, CanvasPrograms[Index], OutError);
    }
    // The full count is finished even if a build failed and the loops stopped early, so the jobs
    // added above are balanced on both paths.
    GShaderCompilingManager->FinishJobs(ProgramCount);
    if (!bBuilt)
    {
        Window.Close();
        return false;
    }
    BwOpenGLRendererPrivate::WarmMipGeneration();
    AdapterName = FString::Printf("%s %s", reinterpret_cast<const char*>(FGL::GetString(GL_VENDOR)),
                                  reinterpret_cast<const char*>(FGL::GetString(GL_RENDERER)));
    GRHIAdapterName = AdapterName;
    GRHIName = "OpenGL";
    GRHIAdapterUserDriverVersion = reinterpret_cast<const char*>(FGL::GetString(GL_VERSION));
    UE_LOG(LogRender, Display, "OpenGL %s on %s.", *GRHIAdapterUserDriverVersion, *AdapterName);
    FGL::GenVertexArrays(1, &VertexArray);
    FGL::GenBuffers(1, &InstanceBuffer);
    // A buffer's name is an object once bound.
    FGL::BindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    FGL::BindBuffer(GL_ARRAY_BUFFER, 0);
    FGL::GenTextures(1, &InstanceTexture);
    FGL::BindTexture(GL_TEXTURE_BUFFER, InstanceTexture);
    // The texture is a view of InstanceBuffer, not a copy: what DrawScene later streams into the
    // buffer is what the programs fetch through it. Drawing repeated copies needs this, and
    // MaxInstanceTexels below is the limit on how far into the buffer such a fetch may reach.
    FGL::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, InstanceBuffer);
    FGL::BindTexture(GL_TEXTURE_BUFFER, 0);
    FGL::GetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &MaxInstanceTexels);
    FGL::GenBuffers(1, &CanvasBuffer);
    FGL::GenBuffers(1, &CanvasIndexBuffer);
    FGL::GenQueries(NumGpuTimers, GpuTimers);
    Canvas.Reset(NewObject<URenderCanvas>(GetTransientPackage()));
    // Set last, because Shutdown takes it to mean that the GL objects above exist and have to be
    // deleted.
    bInitialized = true;
    return true;
}

// May be called repeatedly, and is by Init and the destructor: without bInitialized it touches no
// GL object and just drops the canvas and closes the window.
void FOpenGLRenderer::Shutdown()
{
    if (bInitialized)
    {
        // Deletes act on the current context, so it is made current before the first of them, and
        // the window closes after the last.
        Window.MakeCurrent();
        // Released here and not left to the member's destructor, which runs after the window is
        // closed. The names are zero by then, so that later Release has nothing to delete.
        StillLayer.Release();
        Resources.ReleaseAll();
        for (GLsync& Fence : FrameFences)
        {
            if (Fence)
            {
                FGL::DeleteSync(Fence);
                Fence = nullptr;
            }
        }
        FGL::DeleteQueries(NumGpuTimers, GpuTimers);
        FGL::DeleteTextures(1, &InstanceTexture);
        FGL::DeleteBuffers(1, &InstanceBuffer);
        FGL::DeleteBuffers(1, &CanvasBuffer);
        FGL::DeleteBuffers(1, &CanvasIndexBuffer);
        FGL::DeleteVertexArrays(1, &VertexArray);
        for (FMeshProgram& Each : MeshPrograms)
        {
            FGL::DeleteProgram(Each.Program);
            // Back to the defaults, so that no stale program name or uniform location outlives its
            // program.
            Each = FMeshProgram();
        }
        for (FCanvasProgram& Each : CanvasPrograms)
        {
            FGL::DeleteProgram(Each.Program);
            Each = FCanvasProgram();
        }
        bInitialized = false;
    }
    Canvas.Reset();
    Window.Close();
}

void FOpenGLRenderer::SetViewportClient(UGameViewportClient* InViewportClient)
{
    ViewportClient = InViewportClient;
    if (InViewportClient)
    {
        // The new client learns the size at once instead of at the next DrawFrame. A null client
        // is accepted too, and DrawFrame then returns without drawing.
        InViewportClient->SetViewportSize(Window.GetDrawableSize());
    }
}

void FOpenGLRenderer::PumpEvents()
{
    Window.PumpEvents(ViewportClient.Get());
}

void FOpenGLRenderer::SetUpFrameState(const FIntPoint& Size)
{
    // Starts as a view of the whole frame; BeginViewPart changes ViewSize and ViewOrigin
    // afterwards, while FrameSize stays the size of what is really drawn to.
    FrameSize = Size;
    ViewSize = Size;
    ViewOrigin = FIntPoint::ZeroValue;
    FGL::BindVertexArray(VertexArray);
    FGL::Viewport(0, 0, Size.X, Size.Y);
    // A clear obeys the scissor box and the depth mask, so both are opened up first. Left as an
    // earlier draw had them, part of the frame or its whole depth would keep the last frame's
    // contents.
    FGL::Disable(GL_SCISSOR_TEST);
    FGL::DepthMask(GL_TRUE);
    // The clear colour is linear; the frame buffer holds sRGB.
    const FColor Clear = ClearColor.ToFColorSRGB();
    // Kept in a member as well as given to GL, because the still layer clears its own surface to
    // the same colour and has it in its key.
    FrameClear[0] = Clear.R / 255.0f;
    FrameClear[1] = Clear.G / 255.0f;
    FrameClear[2] = Clear.B / 255.0f;
    FGL::ClearColor(FrameClear[0], FrameClear[1], FrameClear[2], 1.0f);
    FGL::ClearDepth(1.0);
    FGL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

URenderCanvas& FOpenGLRenderer::BeginView(const FIntPoint& Size, const FSceneView& View)
{
    Window.MakeCurrent();
    // Waits before anything of the new frame is sent, which is what holds the number of queued
    // frames down to MaxFramesInFlight.
    WaitForFrameSlot();
    // The counts start over with each view, so what DrawFrame publishes at its end is this frame's
    // alone.
    Counts = FRenderFrameCounts();
    FFontGlyphCache::Get().BeginFrame();
    SetUpFrameState(Size);
    Canvas->BeginFrame(Size.X, Size.Y, View);
    return *Canvas;
}

URenderCanvas& FOpenGLRenderer::BeginViewPart(const FIntPoint& FullSize, const FIntPoint& Origin,
                                              const FIntPoint& PartSize, const FSceneView& View)
{
    URenderCanvas& PartCanvas = BeginView(PartSize, View);
    ViewSize = FullSize;
    ViewOrigin = Origin;
    // GL counts rows from the bottom: the full view's top row Origin.Y lands on the frame's top row.
    FGL::Viewport(-Origin.X, PartSize.Y - FullSize.Y + Origin.Y, FullSize.X, FullSize.Y);
    // BeginView began the canvas at the part's size; it is begun again at the full size so that
    // canvas positions are those of the full view. FlushCanvas takes ViewOrigin off the clip
    // rectangles to match.
    PartCanvas.BeginFrame(FullSize.X, FullSize.Y, View);
    return PartCanvas;
}

void FOpenGLRenderer::DrawFrame()
{
    UGameViewportClient* const Viewport = ViewportClient.Get();
    if (!bInitialized || !Viewport)
    {
        return;
    }
    const uint32 StartCycles = FPlatformTime::Cycles();
    const FIntPoint Size = Window.GetDrawableSize();
    Viewport->SetViewportSize(Size);
    // A window without area has nothing to draw into. The return comes before BeginGpuTimer, so a
    // timer is not begun without its EndGpuTimer.
    if (Size.X <= 0 || Size.Y <= 0)
    {
        GRenderThreadTime = FPlatformTime::Cycles() - StartCycles;
        return;
    }
    BeginGpuTimer();
    Resources.UploadNewTextures(BwOpenGLRendererPrivate::NewTextureSecondsPerFrame);
    APlayerController* const Controller = Viewport->GetPlayerController();
    FSceneView View;
    // Without a controller or a view the world is left out, but the canvas is still begun with the
    // default View, so the viewport's layers are drawn all the same.
    const bool bHasView = Controller && Controller->GetSceneView(View);
    URenderCanvas& FrameCanvas = BeginView(Size, View);
    if (const UWorld* const World = Viewport->GetWorld(); World && bHasView)
    {
        DrawWorld(*World, View);
    }
    if (AHUD* const HUD = Controller ? Controller->GetHUD() : nullptr)
    {
        // The HUD holds the canvas just for the length of PostRender. Its calls only gather
        // vertices; nothing of them reaches GL until FlushCanvas.
        HUD->SetCanvas(&FrameCanvas);
        HUD->PostRender();
        HUD->SetCanvas(nullptr);
    }
    if (const UWorld* const World = Viewport->GetWorld())
    {
        // Captures come after the world and before the canvas is flushed. A capture's texture
        // shown by the HUD or a layer is therefore this frame's, while one on a mesh in the world
        // shows what was there before.
        DrawCaptures(*World);
    }
    // The HUD and the interface layers share one vertex stream, unless a picture without the interface is due
    // between them.
    if (FScreenshotRequest::IsScreenshotRequested() && !FScreenshotRequest::ShouldShowUI())
    {
        FlushCanvas();
        // TakePendingScreenshot ends by resetting the request, so that the check after the layers
        // doesn't save the same one again with the interface in it.
        TakePendingScreenshot();
    }
    // Goes over a copy of the list, so a layer that adds or removes layers while drawing doesn't
    // upset the loop.
    for (IViewportLayer* const Layer : TArray<IViewportLayer*>(Viewport->GetLayers()))
    {
        Layer->DrawLayer(FrameCanvas);
    }
    FlushCanvas();
    // Has to come before Present: the pixels are read from the back buffer, whose contents are
    // undefined after a swap.
    if (FScreenshotRequest::IsScreenshotRequested())
    {
        TakePendingScreenshot();
    }
    EndGpuTimer();
    GRenderFrameCounts = Counts;
    // Taken before Present, so time spent waiting in the swap is not counted, though the wait for
    // a frame slot in BeginView is.
    GRenderThreadTime = FPlatformTime::Cycles() - StartCycles;
    Present();
    if (++FramesSincePurge >= BwOpenGLRendererPrivate::PurgeEveryFrames)
    {
        FramesSincePurge = 0;
        Resources.PurgeStale();
    }
}

void FOpenGLRenderer::DrawWorld(const UWorld& World, const FSceneView& View)
{
    Gatherer.Gather(World, View, DrawList);
    Counts.CulledPrimitives = DrawList.CulledPrimitives;
    // Under a haze the distance behind everything is the haze's colour, also in a view of nothing.
    if (DrawList.Lighting.Fog.bOn)
    {
        const FColor Haze = DrawList.Lighting.Fog.Color.ToFColorSRGB();
        // FrameClear is changed too, not just GL's clear colour, since the still layer's surface
        // has to get the same background as the frame it is copied onto. Depth was already cleared
        // by SetUpFrameState, so colour alone is cleared again.
        FrameClear[0] = Haze.R / 255.0f;
        FrameClear[1] = Haze.G / 255.0f;
        FrameClear[2] = Haze.B / 255.0f;
        FGL::ClearColor(FrameClear[0], FrameClear[1], FrameClear[2], 1.0f);
        FGL::Clear(GL_COLOR_BUFFER_BIT);
    }
    DrawScene(DrawList, View, FrameSize);
}

void FOpenGLRenderer::DrawCaptures(const UWorld& World)
{
    USceneCaptureComponent2D::GetCapturesOf(&World, CaptureScratch);
    bool bDrew = false;
    for (USceneCaptureComponent2D* const Capture : CaptureScratch)
    {
        if (!Capture->WantsCapture())
        {
            continue;
        }
        const UTextureRenderTarget2D& Target = *Capture->TextureTarget;
        const FGLRenderTarget* const Surface = Resources.GetRenderTarget(Target);
        // A capture without a surface is passed over without MarkCaptured, which is called only
        // for captures really drawn.
        if (!Surface)
        {
            continue;
        }
        FMinimalViewInfo Eye;
        Eye.Location = Capture->GetComponentLocation();
        Eye.Rotation = Capture->GetComponentRotation();
        Eye.FOV = Capture->FOVAngle;
        const FIntPoint Size(Surface->SizeX, Surface->SizeY);
        const FSceneView View(Eye, Size);
        // Captures have a list of their own. DrawKeptStillLayer compares the list's address with
        // DrawList, so drawing a capture leaves the player's kept picture and its key alone.
        Gatherer.GatherCapture(*Capture, View, CaptureList);
        FGL::BindFramebuffer(GL_FRAMEBUFFER, Surface->Framebuffer);
        FGL::Viewport(0, 0, Size.X, Size.Y);
        FGL::Disable(GL_SCISSOR_TEST);
        FGL::DepthMask(GL_TRUE);
        const FColor Clear = Target.ClearColor.ToFColorSRGB();
        FGL::ClearColor(Clear.R / 255.0f, Clear.G / 255.0f, Clear.B / 255.0f, Target.ClearColor.A);
        FGL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const int32 DrawsBefore = Counts.DrawCalls;
        DrawScene(CaptureList, View, Size);
        // DrawScene adds to the common DrawCalls; the difference over the call is the capture's
        // share, so it is in both counts.
        Counts.CaptureDrawCalls += Counts.DrawCalls - DrawsBefore;
        ++Counts.Captures;
        Capture->MarkCaptured();
        bDrew = true;
    }
    // When no capture was drawn, the framebuffer and viewport are still the frame's, and there is
    // nothing to put back.
    if (!bDrew)
    {
        return;
    }
    FGL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    FGL::BindVertexArray(VertexArray);
    // As SetUpFrameState and BeginViewPart left it.
    if (ViewOrigin == FIntPoint::ZeroValue && ViewSize == FrameSize)
    {
        FGL::Viewport(0, 0, FrameSize.X, FrameSize.Y);
    }
    else
    {
        FGL::Viewport(-ViewOrigin.X, FrameSize.Y - ViewSize.Y + ViewOrigin.Y, ViewSize.X, ViewSize.Y);
    }
}

// Draws one gathered list into whichever framebuffer and viewport the caller has bound. An empty
// list returns before any GL state is touched. Otherwise it leaves depth test, culling and
// blending off and the depth mask on.
void FOpenGLRenderer::DrawScene(const FSceneDrawList& List, const FSceneView& View, const FIntPoint& Size)
{
    if (List.OpaqueDraws.empty() && List.TranslucentDraws.empty())
    {
        return;
    }
    // Kept by address for UseMeshProgram, SetSceneUniforms and SetShaderUniforms, so the list has
    // to stay alive and unchanged until this returns. It is set before the uniform loop because
    // SetSceneUniforms reads the lighting from it.
    SceneList = &List;
    SceneSize = Size;
    // All the instances of the list go up in one stream; the draws then find theirs by
    // FirstInstance.
    BwOpenGLRendererPrivate::StreamBuffer(InstanceBuffer, List.Instances.data(),
                                          List.Instances.size() * sizeof(FMeshInstanceData));
    // The scene's uniforms go to every variant its draws may take: those of its haze and grade.
    for (int32 Shading = 0; Shading < FMeshProgram::NumShadings; ++Shading)
    {
        const int32 Variant = FMeshProgram::GetVariant(static_cast<FMeshProgram::EShading>(Shading),
                                                       List.Lighting.Fog.bOn, List.Lighting.Grade.bOn);
        // FlushCanvas binds its own programs without noting it here. Binding anew at the start of
        // a scene brings BoundMeshProgram back in step, and UseMeshProgram can then trust it to
        // skip a needless switch.
        BoundMeshProgram = MeshPrograms[Variant].Program;
        FGL::UseProgram(BoundMeshProgram);
        SetSceneUniforms(MeshPrograms[Variant], View);
    }
    FGL::ActiveTexture(GL_TEXTURE0 + FMeshProgram::InstanceDataUnit);
    FGL::BindTexture(GL_TEXTURE_BUFFER, InstanceTexture);
    FGL::ActiveTexture(GL_TEXTURE0);
    FGL::Enable(GL_DEPTH_TEST);
    // With less-or-equal, a later draw at the very same depth covers the earlier one, which is why
    // the order of the opaque draws shows.
    FGL::DepthFunc(GL_LEQUAL);
    // The engine's triangles face the side their corners turn clockwise towards, seen on the screen.
    FGL::FrontFace(GL_CW);
    FGL::CullFace(GL_BACK);
    // llvmpipe starts drawing what it was sent only at a flush: handed over here, the opaque scene is drawn while
    // the effects over it are sent, and the whole scene while the frame goes on (the HUD, the next view).
    DrawOpaque(List, View);
    FGL::Flush();
    DrawMeshes(List.TranslucentDraws, true);
    FGL::Flush();
    // The translucent pass turned depth writes off. Left so, the next clear of depth would do
    // nothing.
    FGL::DepthMask(GL_TRUE);
    FGL::Disable(GL_DEPTH_TEST);
    FGL::Disable(GL_CULL_FACE);
    FGL::Disable(GL_BLEND);
}

void FOpenGLRenderer::DrawOpaque(const FSceneDrawList& List, const FSceneView& View)
{
    // The surfaces go first in every view, so that a mesh meeting one at the very same depth shows the same
    // whether the surfaces' picture was kept or drawn.
    StillDraws.clear();
    MovingDraws.clear();
    for (const FMeshDraw& Draw : List.OpaqueDraws)
    {
        (BwOpenGLRendererPrivate::IsStillDraw(Draw) ? StillDraws : MovingDraws).push_back(Draw);
    }
    // A false return leaves the view's own surface bound, so the still draws can go straight onto
    // it in the usual way.
    if (!StillDraws.empty() && !DrawKeptStillLayer(List, View))
    {
        DrawMeshes(StillDraws, false);
    }
    DrawMeshes(MovingDraws, false);
}

// Brings the kept picture up to date in the cheapest way that fits, then copies it to the frame:
// an equal key needs no drawing, a key that only grew at its end draws the new instances, and any
// other change draws all the still draws again. StillDraws must not be empty, as back() is taken
// from it.
bool FOpenGLRenderer::DrawKeptStillLayer(const FSceneDrawList& List, const FSceneView& View)
{
    // The player's whole view only: a capture or a part of a larger view draws its surfaces every time.
    const bool bWholeView = &List == &DrawList && ViewOrigin == FIntPoint::ZeroValue && ViewSize == FrameSize;
    if (!bWholeView || !StillLayer.IsUsable())
    {
        return false;
    }
    MakeStillKey(List, View);
    if (StillLayer.IsCurrent(FrameSize))
    {
        Counts.StillDrawsKept += static_cast<int32>(StillDraws.size());
    }
    else if (AddsToKeptStillLayer())
    {
        // Drawn last either way, the added instances come out as they would in a whole new picture.
        if (!StillLayer.ContinueDrawing())
        {
            return false;
        }
        // Narrowed to the instances the kept picture lacks. If the last draw starts at instance 10
        // and grew from 3 instances to 5, Added starts at 13 and has 2.
        FMeshDraw Added = StillDraws.back();
        Added.FirstInstance += KeptLastInstances;
        Added.NumInstances -= KeptLastInstances;
        DrawMeshes(TArray<FMeshDraw>{Added}, false);
        StillLayer.EndDrawing();
    }
    else
    {
        if (!StillLayer.BeginDrawing(FrameSize, FrameClear))
        {
            return false;
        }
        DrawMeshes(StillDraws, false);
        StillLayer.EndDrawing();
    }
    // Recorded after AddsToKeptStillLayer has compared the old values. From here they describe the
    // kept picture, ready for the next frame's comparison.
    KeptLastCountAt = StillLastCountAt;
    KeptLastInstances = StillDraws.back().NumInstances;
    // The kept picture and depth stand in for the frame's clear and its surfaces.
    return StillLayer.CopyToFrame();
}

// True when the last still draw merely gained instances. Its count lies at StillLastCountAt and
// its instances follow to the key's end, so IsKeptExtendedAt skips the count's bytes and finds all
// the older ones unchanged. Going from 3 instances to 5, the first three have to match exactly; a
// moved or removed one means a full redraw.
bool FOpenGLRenderer::AddsToKeptStillLayer() const
{
    return StillLastCountAt == KeptLastCountAt && StillDraws.back().NumInstances > KeptLastInstances &&
           StillLayer.IsKeptExtendedAt(FrameSize, StillLastCountAt, sizeof(FMeshDraw::NumInstances));
}

void FOpenGLRenderer::MakeStillKey(const FSceneDrawList& List, const FSceneView& View)
{
    // The key has to hold whatever the still draws' shading reads: a value left out could change
    // without the picture following. The frame's size is not among the bytes, because the layer
    // compares it separately.
    StillLayer.BeginKey();
    StillLayer.AddToKey(FrameClear);
    for (int32 Row = 0; Row < 4; ++Row)
    {
        StillLayer.AddToKey(View.ViewProjectionMatrix.M[Row]);
    }
    StillLayer.AddToKey(View.ViewInfo.Location);
    // The lighting but for its clock, which only water reads.
    const FSceneLighting& Light = List.Lighting;
    StillLayer.AddToKey(Light.ToSun);
    StillLayer.AddToKey(Light.SunColor);
    StillLayer.AddToKey(Light.Ambient);
    StillLayer.AddToKey(Light.ToFill);
    StillLayer.AddToKey(Light.FillColor);
    StillLayer.AddToKey(Light.Fog.bOn);
    StillLayer.AddToKey(Light.Fog.Density);
    StillLayer.AddToKey(Light.Fog.HeightFalloff);
    StillLayer.AddToKey(Light.Fog.StartDistance);
    StillLayer.AddToKey(Light.Fog.Height);
    StillLayer.AddToKey(Light.Fog.Color);
    const FSceneGrade& Grade = Light.Grade;
    StillLayer.AddToKey(Grade.bOn);
    StillLayer.AddToKey(Grade.ExposureScale);
    StillLayer.AddToKey(Grade.Saturation);
    StillLayer.AddToKey(Grade.Contrast);
    StillLayer.AddToKey(Grade.Gain);
    StillLayer.AddToKey(Grade.ShadowGain);
    StillLayer.AddToKey(Grade.HighlightGain);
    StillLayer.AddToKey(Grade.Vignette);
    const auto AddPicture = [this](const UTexture2D* const Picture)
    {
        // Address and serial both go in, so a change of either makes a new picture. A null picture
        // still adds a serial of 0, which keeps the key's layout the same with or without one.
        StillLayer.AddToKey(Picture);
        StillLayer.AddToKey(Picture ? Picture->GetResourceSerial() : 0u);
    };
    for (const FMeshDraw& Draw : StillDraws)
    {
        const FMeshSource& Source = Draw.Source;
        StillLayer.AddToKey(Source.StaticMesh);
        StillLayer.AddToKey(Source.StaticMesh ? Source.StaticMesh->GetNumVertices() : 0);
        StillLayer.AddToKey(Source.FirstIndex);
        StillLayer.AddToKey(Source.NumIndices);
        StillLayer.AddToKey(Source.ProcMesh);
        StillLayer.AddToKey(Source.ProcSection);
        StillLayer.AddToKey(Source.ProcSerial);
        StillLayer.AddToKey(Draw.BlendMode);
        StillLayer.AddToKey(Draw.ShadingModel);
        StillLayer.AddToKey(Draw.bTwoSided);
        AddPicture(Draw.Texture);
        StillLayer.AddToKey(Draw.Material);
        const BwOpenGLRendererPrivate::FSurfaceLook Look = BwOpenGLRendererPrivate::ReadSurfaceLook(*Draw.Material);
        StillLayer.AddToKey(Look.A);
        StillLayer.AddToKey(Look.B);
        StillLayer.AddToKey(Look.C);
        StillLayer.AddToKey(Look.Tint);
        StillLayer.AddToKey(Look.GroundA);
        StillLayer.AddToKey(Look.GroundB);
        StillLayer.AddToKey(Look.GroundC);
        StillLayer.AddToKey(Look.GroundTint);
        AddPicture(Look.Relief);
        AddPicture(Look.Ground);
        AddPicture(Look.GroundRelief);
        // Overwritten for each draw, so it ends as the place of the last draw's count. The count
        // and the instances have to stay the last things added for a draw: anything put after them
        // would end the growth at the key's end that AddsToKeptStillLayer looks for.
        StillLastCountAt = StillLayer.GetKeySize();
        StillLayer.AddToKey(Draw.NumInstances);
        StillLayer.AddToKey(List.Instances.data() + Draw.FirstInstance, Draw.NumInstances * sizeof(FMeshInstanceData));
    }
}

// Uniforms are set on the program in use, so DrawScene binds each variant before calling this. GL
// ignores a location of -1, so a variant without one of these uniforms needs no case of its own.
void FOpenGLRenderer::SetSceneUniforms(const FMeshProgram& Program, const FSceneView& View) const
{
    using N = FMeshProgram::ENamed;
    const GLint* const U = Program.Named;
    const FSceneLighting& Light = SceneList->Lighting;
    BwOpenGLRendererPrivate::UploadMatrix(Program.ViewProjection, View.ViewProjectionMatrix);
    FGL::Uniform3f(Program.ToSun, static_cast<float>(Light.ToSun.X), static_cast<float>(Light.ToSun.Y),
                   static_cast<float>(Light.ToSun.Z));
    FGL::Uniform3f(Program.SunColor, Light.SunColor.R, Light.SunColor.G, Light.SunColor.B);
    FGL::Uniform3f(Program.Ambient, Light.Ambient.R, Light.Ambient.G, Light.Ambient.B);
    const FVector& Eye = View.ViewInfo.Location;
    FGL::Uniform3f(U[N::EyePosition], static_cast<float>(Eye.X), static_cast<float>(Eye.Y), static_cast<float>(Eye.Z));
    FGL::Uniform3f(U[N::ToFill], static_cast<float>(Light.ToFill.X), static_cast<float>(Light.ToFill.Y),
                   static_cast<float>(Light.ToFill.Z));
    FGL::Uniform3f(U[N::FillColor], Light.FillColor.R, Light.FillColor.G, Light.FillColor.B);
    const FSceneFog& Fog = Light.Fog;
    FGL::Uniform4f(U[N::FogParams], Fog.Density, Fog.HeightFalloff, Fog.StartDistance, Fog.Height);
    FGL::Uniform3f(U[N::FogColor], Fog.Color.R, Fog.Color.G, Fog.Color.B);
    const FSceneGrade& Grade = Light.Grade;
    FGL::Uniform4f(U[N::GradeA], Grade.ExposureScale, Grade.Saturation, Grade.Contrast, Grade.Vignette);
    FGL::Uniform3f(U[N::GradeGain], Grade.Gain.R, Grade.Gain.G, Grade.Gain.B);
    FGL::Uniform3f(U[N::GradeShadows], Grade.ShadowGain.R, Grade.ShadowGain.G, Grade.ShadowGain.B);
    FGL::Uniform3f(U[N::GradeHighlights], Grade.HighlightGain.R, Grade.HighlightGain.G, Grade.HighlightGain.B);
    // This is the size of the surface drawn to, which for a capture is its texture's and not the
    // frame's.
    FGL::Uniform2f(U[N::ViewSize], static_cast<float>(SceneSize.X), static_cast<float>(SceneSize.Y));
}

// Picks the program by the draw's picture and shading model, then lets a surface or water material
// override that choice, even for an unlit draw. The program returned is in use, as the uniform
// calls that follow in DrawMeshes require.
const FMeshProgram& FOpenGLRenderer::UseMeshProgram(const FMeshDraw& Draw)
{
    FMeshProgram::EShading Shading = Draw.Texture ? FMeshProgram::Shading_Textured : FMeshProgram::Shading_Plain;
    if (Draw.ShadingModel == EMaterialShadingModel::Unlit)
    {
        Shading = Draw.Texture ? FMeshProgram::Shading_UnlitTextured : FMeshProgram::Shading_Unlit;
    }
    if (Draw.Material && Draw.Shader == EMaterialShader::Surface)
    {
        UTexture* Ground = nullptr;
        // The same condition sets C[2] in ReadSurfaceLook, so the ground variant is chosen exactly
        // when the look says there is a ground picture.
        const bool bOnGround =
            Draw.Material->GetTextureParameterValue(FName("GroundTexture"), Ground) && Cast<UTexture2D>(Ground);
        Shading = bOnGround ? FMeshProgram::Shading_SurfaceOnGround : FMeshProgram::Shading_Surface;
    }
    else if (Draw.Material && Draw.Shader == EMaterialShader::Water)
    {
        Shading = FMeshProgram::Shading_Water;
    }
    const FSceneLighting& Light = SceneList->Lighting;
    // Fog and grade come from the scene, as in DrawScene's loop, so this is one of the variants
    // that already have the scene's uniforms.
    const FMeshProgram& Program = MeshPrograms[FMeshProgram::GetVariant(Shading, Light.Fog.bOn, Light.Grade.bOn)];
    if (Program.Program != BoundMeshProgram)
    {
        FGL::UseProgram(Program.Program);
        BoundMeshProgram = Program.Program;
    }
    return Program;
}

// Expects Program to be in use already. Draws without a material or with the standard shader need
// nothing beyond what DrawMeshes sets itself.
void FOpenGLRenderer::SetShaderUniforms(const FMeshDraw& Draw, const FMeshProgram& Program)
{
    using N = FMeshProgram::ENamed;
    const GLint* const U = Program.Named;
    if (!Draw.Material || Draw.Shader == EMaterialShader::Standard)
    {
        return;
    }
    const UMaterialInterface& Material = *Draw.Material;
    // A picture on its unit, or white without one.
    const auto Bind = [this](const UTexture2D* const Picture, const GLenum Unit)
    {
        // The unit is chosen before the texture is looked up, because a texture made on first use
        // is bound during its upload and would otherwise land on another picture's unit.
        FGL::ActiveTexture(Unit);
        FGL::BindTexture(GL_TEXTURE_2D, Picture ? Resources.GetTexture(*Picture) : Resources.GetWhiteTexture());
    };
    if (Draw.Shader == EMaterialShader::Surface)
    {
        const BwOpenGLRendererPrivate::FSurfaceLook Look = BwOpenGLRendererPrivate::ReadSurfaceLook(Material);
        BwOpenGLRendererPrivate::Uniform(U[N::SurfaceA], Look.A);
        BwOpenGLRendererPrivate::Uniform(U[N::SurfaceB], Look.B);
        BwOpenGLRendererPrivate::Uniform(U[N::SurfaceC], Look.C);
        BwOpenGLRendererPrivate::Uniform(U[N::SurfaceTint], Look.Tint);
        BwOpenGLRendererPrivate::Uniform(U[N::GroundA], Look.GroundA);
        BwOpenGLRendererPrivate::Uniform(U[N::GroundB], Look.GroundB);
        BwOpenGLRendererPrivate::Uniform(U[N::GroundC], Look.GroundC);
        BwOpenGLRendererPrivate::Uniform(U[N::GroundTint], Look.GroundTint);
        Bind(Look.Ground, GL_TEXTURE2);
        Bind(Look.GroundRelief, GL_TEXTURE3);
        Bind(Look.Relief, GL_TEXTURE1);
    }
    else if (Draw.Shader == EMaterialShader::Water)
    {
        const auto Scalar = [&Material](const char* const Name, const float Default)
        {
            float Value = Default;
            Material.GetScalarParameterValue(FName(Name), Value);
            return Value;
        };
        const auto Vector = [&Material](const char* const Name)
        {
            FLinearColor Value(1.0f, 1.0f, 1.0f, 1.0f);
            Material.GetVectorParameterValue(FName(Name), Value);
            return Value;
        };
        const FLinearColor Scattering = Vector("Scattering");
        const FLinearColor Absorption = Vector("Absorption");
        FGL::Uniform3f(U[N::WaterScattering], Scattering.R, Scattering.G, Scattering.B);
        FGL::Uniform3f(U[N::WaterAbsorption], Absorption.R, Absorption.G, Absorption.B);
        // The scene's clock moves the water. It is the lighting value MakeStillKey leaves out, so
        // a surface shader that came to read it would need it in the key.
        FGL::Uniform4f(U[N::WaterWaves], Scalar("WaveSize", 300.0f), Scalar("WaveStrength", 0.3f), Scalar("Foam", 0.3f),
                       SceneList->Lighting.Seconds);
    }
    // DrawMeshes binds the draw's own picture next without naming a unit, and counts on unit 0
    // being active.
    FGL::ActiveTexture(GL_TEXTURE0);
}

// A static mesh wins if a source names both kinds. A source with neither gives null, and
// DrawMeshes skips the draw. Only static meshes are asked for repeated copies.
const FGLMeshBuffers* FOpenGLRenderer::FindBuffers(const FMeshSource& Source, const bool bWithCopies)
{
    if (Source.StaticMesh)
    {
        return Resources.GetStaticMesh(*Source.StaticMesh, bWithCopies);
    }
    if (Source.ProcMesh)
    {
        return Resources.GetProceduralSection(*Source.ProcMesh, Source.ProcSection, Source.ProcSerial);
    }
    return nullptr;
}

// Points the shared vertex array at a mesh and at the draw's instances. The array keeps its state
// from draw to draw, so both branches of each optional attribute say what they want: one left on
// from the mesh before would read from the wrong buffer.
void FOpenGLRenderer::BindMeshSource(const FGLMeshBuffers& Buffers, const uint32 FirstInstance,
                                     const bool bCopies) const
{
    using BwOpenGLRendererPrivate::Offset;
    // An attribute pointer remembers the array buffer bound when it is set. The mesh's attributes
    // are therefore set first, and those of the instances after InstanceBuffer is bound further
    // down.
    FGL::BindBuffer(GL_ARRAY_BUFFER, bCopies ? Buffers.CopiesVertexBuffer : Buffers.VertexBuffer);
    FGL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, bCopies ? Buffers.CopiesIndexBuffer : Buffers.IndexBuffer);
    // A copy's vertex is the mesh's with its copy's number after it.
    const GLsizei Stride = bCopies ? Buffers.Stride + static_cast<GLsizei>(sizeof(float)) : Buffers.Stride;
    if (bCopies)
    {
        FGL::EnableVertexAttribArray(FMeshProgram::CopySlot);
        FGL::VertexAttribPointer(FMeshProgram::CopySlot, 1, GL_FLOAT, GL_FALSE, Stride,
                                 Offset(static_cast<size_t>(Buffers.Stride)));
    }
    else
    {
        FGL::DisableVertexAttribArray(FMeshProgram::CopySlot);
    }
    FGL::EnableVertexAttribArray(FMeshProgram::PositionSlot);
    // A vertex is a position of three floats at 0, a normal of three at 12, a UV of two at 24 and,
    // when there is one, a colour of four bytes at 32.
    FGL::VertexAttribPointer(FMeshProgram::PositionSlot, 3, GL_FLOAT, GL_FALSE, Stride, Offset(0));
    FGL::EnableVertexAttribArray(FMeshProgram::NormalSlot);
    FGL::VertexAttribPointer(FMeshProgram::NormalSlot, 3, GL_FLOAT, GL_FALSE, Stride, Offset(12));
    FGL::EnableVertexAttribArray(FMeshProgram::UVSlot);
    FGL::VertexAttribPointer(FMeshProgram::UVSlot, 2, GL_FLOAT, GL_FALSE, Stride, Offset(24));
    if (Buffers.bHasVertexColor)
    {
        FGL::EnableVertexAttribArray(FMeshProgram::VertexColorSlot);
        FGL::VertexAttribPointer(FMeshProgram::VertexColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, Offset(32));
    }
    else
    {
        FGL::DisableVertexAttribArray(FMeshProgram::VertexColorSlot);
        // With the array off, the program reads this constant, so a mesh without vertex colours is
        // drawn as if they were white.
        FGL::VertexAttrib4f(FMeshProgram::VertexColorSlot, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    FGL::BindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    // OpenGL 3.3 has no draw call that takes a first instance, so the start is put into the
    // pointers: for FirstInstance 2, column 1 begins at 2 * sizeof(FMeshInstanceData) + 16. The
    // divisor of 1 moves these attributes on once an instance instead of once a vertex.
    const size_t Base = static_cast<size_t>(FirstInstance) * sizeof(FMeshInstanceData);
    for (GLuint Column = 0; Column < 3; ++Column)
    {
        const GLuint Slot = FMeshProgram::InstanceColumnSlot + Column;
        FGL::EnableVertexAttribArray(Slot);
        FGL::VertexAttribPointer(Slot, 4, GL_FLOAT, GL_FALSE, sizeof(FMeshInstanceData), Offset(Base + Column * 16));
        FGL::VertexAttribDivisor(Slot, 1);
    }
    FGL::EnableVertexAttribArray(FMeshProgram::InstanceColorSlot);
    FGL::VertexAttribPointer(FMeshProgram::InstanceColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(FMeshInstanceData),
                             Offset(Base + offsetof(FMeshInstanceData, Color)));
    FGL::VertexAttribDivisor(FMeshProgram::InstanceColorSlot, 1);
    FGL::EnableVertexAttribArray(FMeshProgram::InstanceParamsSlot);
    FGL::VertexAttribPointer(FMeshProgram::InstanceParamsSlot, 4, GL_FLOAT, GL_FALSE, sizeof(FMeshInstanceData),
                             Offset(Base + offsetof(FMeshInstanceData, Params)));
    FGL::VertexAttribDivisor(FMeshProgram::InstanceParamsSlot, 1);
}

void FOpenGLRenderer::ApplyBlendMode(const EBlendMode BlendMode) const
{
    switch (BlendMode)
    {
    case BLEND_Translucent:
        FGL::Enable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75. Additive draws leave the target's alpha as it was.
        FGL::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BLEND_Additive:
        FGL::Enable(GL_BLEND);
        FGL::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    default:
        // Opaque and masked draws both end here, without blending; masked ones are told apart by
        // the program's Masked uniform.
        FGL::Disable(GL_BLEND);
        break;
    }
}

// Draws in the order given, so sorting is up to whoever made the list. After a translucent pass
// the depth mask is left off, and DrawScene turns it on again.
void FOpenGLRenderer::DrawMeshes(const TArray<FMeshDraw>& Draws, const bool bTranslucent)
{
    // Translucent surfaces are tested against the depth of what is opaque but leave it as it is.
    FGL::DepthMask(bTranslucent ? GL_FALSE : GL_TRUE);
    for (const FMeshDraw& Draw : Draws)
    {
        // Repeated copies are asked for only when there is more than one instance, as a single one
        // gains nothing from them.
        const FGLMeshBuffers* const Buffers = FindBuffers(Draw.Source, Draw.NumInstances > 1);
        if (!Buffers || Draw.NumInstances == 0)
        {
            continue;
        }
        ApplyBlendMode(Draw.BlendMode);
        if (Draw.bTwoSided)
        {
            FGL::Disable(GL_CULL_FACE);
        }
        else
        {
            FGL::Enable(GL_CULL_FACE);
        }
        const FMeshProgram& Program = UseMeshProgram(Draw);
        FGL::Uniform1i(Program.Unlit, Draw.ShadingModel == EMaterialShadingModel::Unlit ? 1 : 0);
        FGL::Uniform1i(Program.Masked, Draw.BlendMode == BLEND_Masked ? 1 : 0);
        SetShaderUniforms(Draw, Program);
        FGL::BindTexture(GL_TEXTURE_2D,
                         Draw.Texture ? Resources.GetTexture(*Draw.Texture) : Resources.GetWhiteTexture());
        // A static mesh's draw may cover just a range of its indices; a procedural section is
        // drawn whole.
        const int32 NumIndices = Draw.Source.StaticMesh ? Draw.Source.NumIndices : Buffers->NumIndices;
        Counts.MeshInstances += static_cast<int32>(Draw.NumInstances);
        Counts.Triangles += NumIndices / 3 * static_cast<int32>(Draw.NumInstances);
        // The copies hold the whole mesh, and the buffer texture has to reach the draw's last instance.
        const bool bWholeMesh = Draw.Source.FirstIndex == 0 && NumIndices == Buffers->NumIndices;
        // An instance takes five texels of the buffer texture. A draw starting at instance 100
        // with 20 instances needs (100 + 20) * 5 = 600 of them. The sum is made in 64 bits so that
        // large counts can't wrap round and pass the test.
        const int64 LastTexel = (static_cast<int64>(Draw.FirstInstance) + Draw.NumInstances) * 5;
        if (Buffers->NumCopies > 1 && Draw.NumInstances > 1 && bWholeMesh && LastTexel <= MaxInstanceTexels)
        {
            DrawCopies(*Buffers, Program, Draw);
            continue;
        }
        // A uniform's value stays with its program, so the number left by an earlier DrawCopies
        // has to be put back to 0 before a plain instanced draw.
        FGL::Uniform1i(Program.CopiesPerInstance, 0);
        BindMeshSource(*Buffers, Draw.FirstInstance, false);
        const size_t FirstIndex = Draw.Source.StaticMesh ? static_cast<size_t>(Draw.Source.FirstIndex) : 0;
        FGL::DrawElementsInstanced(GL_TRIANGLES, NumIndices, GL_UNSIGNED_INT,
                                   BwOpenGLRendererPrivate::Offset(FirstIndex * sizeof(uint32)),
                                   static_cast<GLsizei>(Draw.NumInstances));
        ++Counts.DrawCalls;
    }
}

// Draws many instances of a mesh with few GL instances, using buffers that hold the mesh NumCopies
// times over. With 32 copies, 70 instances become one draw of 2 runs of 32 and a second draw of
// the first 6 copies. The caller has checked that NumCopies is above 1, so the division holds.
void FOpenGLRenderer::DrawCopies(const FGLMeshBuffers& Buffers, const FMeshProgram& Program, const FMeshDraw& Draw)
{
    BindMeshSource(Buffers, Draw.FirstInstance, true);
    const uint32 Copies = static_cast<uint32>(Buffers.NumCopies);
    FGL::Uniform1i(Program.CopiesPerInstance, static_cast<GLint>(Copies));
    // Whole runs of copies as the instances of one draw, then the copies left over.
    const uint32 Whole = Draw.NumInstances / Copies;
    const uint32 Left = Draw.NumInstances - Whole * Copies;
    if (Whole > 0)
    {
        FGL::Uniform1i(Program.FirstInstance, static_cast<GLint>(Draw.FirstInstance));
        FGL::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(Buffers.NumIndices * Copies), GL_UNSIGNED_INT,
                                   nullptr, static_cast<GLsizei>(Whole));
        ++Counts.DrawCalls;
    }
    if (Left > 0)
    {
        // The second draw goes on where the whole runs ended: in the example of 70, at
        // FirstInstance + 64. The attribute pointers are not moved, so the uniform alone carries
        // the new start.
        FGL::Uniform1i(Program.FirstInstance, static_cast<GLint>(Draw.FirstInstance + Whole * Copies));
        FGL::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(Buffers.NumIndices * Left), GL_UNSIGNED_INT,
                                   nullptr, 1);
        ++Counts.DrawCalls;
    }
}

// Sends what the canvas has gathered and begins it again, empty, at the same size and view. That
// makes it possible to flush more than once in a frame, as DrawFrame does for a screenshot without
// the interface.
void FOpenGLRenderer::FlushCanvas()
{
    // Two floats of position at 0, two of UV at 8, four of colour at 16 and one of sampling at 32
    // make 36 bytes. A change to the vertex has to be followed in the pointers below.
    static_assert(sizeof(FCanvasVertex) == 36, "the canvas program reads the vertex at these offsets");
    using BwOpenGLRendererPrivate::Offset;
    const std::span<const FCanvasVertex> Vertices = Canvas->GetVertices();
    const std::span<const uint32> Indices = Canvas->GetIndices();
    const TArray<FCanvasBatch>& Batches = Canvas->GetBatches();
    if (Batches.empty() || FrameSize.X <= 0 || FrameSize.Y <= 0)
    {
        Canvas->BeginFrame(ViewSize.X, ViewSize.Y, Canvas->SceneView);
        return;
    }
    // The canvas shares the meshes' vertex array, where instance attributes have a divisor of 1.
    // Left on, it would give all the canvas's vertices the first one's value. The loop ends at
    // CopySlot, so a mesh slot numbered above it would be missed.
    for (GLuint Slot = 0; Slot <= FMeshProgram::CopySlot; ++Slot)
    {
        FGL::DisableVertexAttribArray(Slot);
        FGL::VertexAttribDivisor(Slot, 0);
    }
    BwOpenGLRendererPrivate::StreamBuffer(CanvasBuffer, Vertices.data(), Vertices.size() * sizeof(FCanvasVertex));
    // The vertex array holds the index buffer's binding: the canvas's goes in after the meshes'.
    BwOpenGLRendererPrivate::StreamBuffer(CanvasIndexBuffer, Indices.data(), Indices.size() * sizeof(uint32),
                                          GL_ELEMENT_ARRAY_BUFFER);
    // The view's size goes to each program once, when a draw first takes it.
    bool bProgramSized[NumCanvasPrograms] = {};
    FGL::Disable(GL_DEPTH_TEST);
    FGL::Disable(GL_CULL_FACE);
    FGL::EnableVertexAttribArray(FCanvasProgram::PositionSlot);
    FGL::VertexAttribPointer(FCanvasProgram::PositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(FCanvasVertex), Offset(0));
    FGL::EnableVertexAttribArray(FCanvasProgram::UVSlot);
    FGL::VertexAttribPointer(FCanvasProgram::UVSlot, 2, GL_FLOAT, GL_FALSE, sizeof(FCanvasVertex), Offset(8));
    FGL::EnableVertexAttribArray(FCanvasProgram::ColorSlot);
    FGL::VertexAttribPointer(FCanvasProgram::ColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(FCanvasVertex), Offset(16));
    FGL::EnableVertexAttribArray(FCanvasProgram::SamplingSlot);
    FGL::VertexAttribPointer(FCanvasProgram::SamplingSlot, 1, GL_FLOAT, GL_FALSE, sizeof(FCanvasVertex), Offset(32));
    // A draw for each run of batches the canvas joined (one blend mode and clip), each batch's texture on its unit;
    // the vertices and indices of a run follow one another in the stream.
    const FCanvasBatch* Drawn = nullptr;
    for (size_t First = 0; First < Batches.size();)
    {
        // The first batch opens the run whatever its flag says, so End moves on by at least one
        // and the loop always ends.
        size_t End = First + 1;
        while (End < Batches.size() && !Batches[End].bStartsDraw)
        {
            ++End;
        }
        const FCanvasBatch& Lead = Batches[First];
        uint32 NumVertices = 0;
        uint32 NumIndices = 0;
        for (size_t Index = First; Index < End; ++Index)
        {
            NumVertices += Batches[Index].NumVertices;
            NumIndices += Batches[Index].NumIndices;
        }
        // An empty run is passed over before Drawn is touched, so breaks are counted between draws
        // that were really made.
        if (NumIndices == 0)
        {
            First = End;
            continue;
        }
        if (Drawn)
        {
            BwOpenGLRendererPrivate::CountCanvasBreak(Counts, *Drawn, Lead);
        }
        Drawn = &Lead;
        if (Lead.bClipped)
        {
            FGL::Enable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom.
            FGL::Scissor(Lead.ClipLeft - ViewOrigin.X, FrameSize.Y - (Lead.ClipBottom - ViewOrigin.Y),
                         Lead.ClipRight - Lead.ClipLeft, Lead.ClipBottom - Lead.ClipTop);
        }
        else
        {
            FGL::Disable(GL_SCISSOR_TEST);
        }
        ApplyBlendMode(Lead.BlendMode == BLEND_Masked ? BLEND_Opaque : Lead.BlendMode);
        // The highest unit used decides the program. If the run reaches unit 2 it needs 3
        // textures, and the search passes the programs for 1 and 2 and stops at the one for 4. It
        // can't run past the last program.
        int32 Units = 1;
        for (size_t Index = First; Index < End; ++Index)
        {
            Units = std::max(Units, Batches[Index].TextureUnit + 1);
        }
        int32 ProgramIndex = 0;
        while (CanvasPrograms[ProgramIndex].TextureUnits < Units && ProgramIndex + 1 < NumCanvasPrograms)
        {
            ++ProgramIndex;
        }
        const FCanvasProgram& Program = CanvasPrograms[ProgramIndex];
        FGL::UseProgram(Program.Program);
        if (!bProgramSized[ProgramIndex])
        {
            bProgramSized[ProgramIndex] = true;
            FGL::Uniform2f(Program.ViewSize, static_cast<float>(ViewSize.X), static_cast<float>(ViewSize.Y));
        }
        for (size_t Index = First; Index < End; ++Index)
        {
            const FCanvasBatch& Batch = Batches[Index];
            // A white batch later in the run binds nothing, so it can't put the white picture over
            // a texture that another batch has on the same unit.
            if (Batch.Kind == ECanvasTextureKind::White && Index != First)
            {
                continue;
            }
            // Its unit first: a texture made on first use is bound while it is uploaded, which must not take the
            // unit of another batch of the draw.
            FGL::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(Batch.TextureUnit));
            // White is also the fallback for a batch of the texture kind whose texture is null.
            GLuint Texture = Resources.GetWhiteTexture();
            if (Batch.Kind == ECanvasTextureKind::Texture && Batch.Texture)
            {
                Texture = Resources.GetAnyTexture(*Batch.Texture);
            }
            else if (Batch.Kind == ECanvasTextureKind::GlyphPage)
            {
                Texture = Resources.GetGlyphPage(Batch.GlyphPage);
            }
            FGL::BindTexture(GL_TEXTURE_2D, Texture);
        }
        FGL::Uniform1i(Program.Masked, Lead.BlendMode == BLEND_Masked ? 1 : 0);
        // One call covers the whole run: it starts at the lead's first index and takes the sum of
        // the run's index counts.
        FGL::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(NumIndices), GL_UNSIGNED_INT,
                          Offset(static_cast<size_t>(Lead.FirstIndex) * sizeof(uint32)));
        ++Counts.DrawCalls;
        ++Counts.CanvasDrawCalls;
        Counts.CanvasVertices += static_cast<int32>(NumVertices);
        Counts.CanvasIndices += static_cast<int32>(NumIndices);
        First = End;
    }
    // The mesh code binds to unit 0 without naming it, and an open scissor box would cut the next
    // clear short, so both are put back here.
    FGL::ActiveTexture(GL_TEXTURE0);
    FGL::Disable(GL_SCISSOR_TEST);
    FGL::Disable(GL_BLEND);
    Canvas->BeginFrame(ViewSize.X, ViewSize.Y, Canvas->SceneView);
}

bool FOpenGLRenderer::ReadPixels(TArray<uint8>& OutRgba, FIntPoint& OutSize) const
{
    // The size is given on failure too. Success needs the window's framebuffer bound and the frame
    // not yet swapped.
    OutSize = FrameSize;
    if (!bInitialized || FrameSize.X <= 0 || FrameSize.Y <= 0)
    {
        OutRgba.clear();
        return false;
    }
    const size_t RowBytes = static_cast<size_t>(FrameSize.X) * 4;
    TArray<uint8> BottomUp(RowBytes * static_cast<size_t>(FrameSize.Y));
    // Rows are packed without padding, as the copy below steps through them by exactly RowBytes.
    FGL::PixelStorei(GL_PACK_ALIGNMENT, 1);
    FGL::ReadBuffer(GL_BACK);
    FGL::ReadPixels(0, 0, FrameSize.X, FrameSize.Y, GL_RGBA, GL_UNSIGNED_BYTE, BottomUp.data());
    OutRgba.resize(BottomUp.size());
    for (int32 Row = 0; Row < FrameSize.Y; ++Row)
    {
        // GL's first row is the bottom one, so the rows are turned over: in a frame of 3 rows,
        // output row 0 comes from GL row 2.
        std::memcpy(OutRgba.data() + static_cast<size_t>(Row) * RowBytes,
                    BottomUp.data() + static_cast<size_t>(FrameSize.Y - 1 - Row) * RowBytes, RowBytes);
    }
    // Blending leaves all sorts of alpha in the frame. It is set to opaque so that the saved
    // picture isn't see-through where something translucent was drawn.
    for (size_t Index = 3; Index < OutRgba.size(); Index += 4)
    {
        OutRgba[Index] = 255;
    }
    return true;
}

void FOpenGLRenderer::TakePendingScreenshot()
{
    const FString Filename = FScreenshotRequest::GetFilename();
    TArray<uint8> Pixels;
    FIntPoint Size;
    FString Error;
    if (!ReadPixels(Pixels, Size))
    {
        UE_LOG(LogRender, Warning, "Couldn't take the screenshot %s: nothing is drawn.", *Filename);
    }
    else if (!FImageCodecs::SavePngFile(Filename, Pixels.data(), Size.X, Size.Y, Error))
    {
        UE_LOG(LogRender, Error, "Couldn't save the screenshot: %s.", *Error);
    }
    else
    {
        UE_LOG(LogRender, Display, "Screenshot saved to %s (%d x %d).", *Filename, Size.X, Size.Y);
    }
    // Reset on failure as well, so a screenshot that can't be saved is tried once and not again
    // every frame.
    FScreenshotRequest::Reset();
}

void FOpenGLRenderer::Present()
{
    Window.SwapBuffers();
    // Fenced after the swap, so the fence is reached only when the frame's commands ahead of it
    // are complete.
    FenceFrame();
}

void FOpenGLRenderer::Finish() const
{
    if (bInitialized)
    {
        FGL::Finish();
    }
}

void FOpenGLRenderer::WaitForFrameSlot()
{
    // NextFrameFence is the slot FenceFrame fills next, so it still holds the oldest fence of the
    // ring. With a ring of 2, the third frame waits for the first. An empty slot means that fewer
    // frames than that are queued, and there is no wait.
    GLsync& Oldest = FrameFences[NextFrameFence];
    if (!Oldest)
    {
        return;
    }
    // The wait flushes what is queued, so it cannot wait on commands the driver has not been given.
    GLenum Result = GL_TIMEOUT_EXPIRED;
    while (Result == GL_TIMEOUT_EXPIRED)
    {
        Result = FGL::ClientWaitSync(Oldest, GL_SYNC_FLUSH_COMMANDS_BIT, BwOpenGLRendererPrivate::FenceWaitNanoseconds);
    }
    // A failed wait ends the loop like a finished one. Trying again could go on forever, so the
    // frame is drawn without the guarantee.
    if (Result == GL_WAIT_FAILED)
    {
        UE_LOG(LogRender, Warning, "Waiting for an earlier frame failed; drawing on.");
    }
    FGL::DeleteSync(Oldest);
    Oldest = nullptr;
}

void FOpenGLRenderer::FenceFrame()
{
    GLsync& Slot = FrameFences[NextFrameFence];
    // WaitForFrameSlot normally empties the slot beforehand. If frames are presented without a
    // BeginView between them, the old fence is still there and would leak if written over.
    if (Slot)
    {
        FGL::DeleteSync(Slot);
    }
    Slot = FGL::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    NextFrameFence = (NextFrameFence + 1) % MaxFramesInFlight;
    // Handed to the driver now, the frame draws while the game thread ticks the next one.
    FGL::Flush();
}

// Collects finished measurements and starts one for this frame. GGPUFrameTime is therefore some
// earlier frame's time, and it keeps its last value while nothing has come back.
void FOpenGLRenderer::BeginGpuTimer()
{
    // Read the oldest measurement that has come back without waiting for any.
    for (int32 Index = 0; Index < NumGpuTimers; ++Index)
    {
        if (!bGpuTimerPending[Index])
        {
            continue;
        }
        GLint Available = 0;
        // Asking for the result itself would hold the CPU until the GPU got there, so availability
        // is asked first.
        FGL::GetQueryObjectiv(GpuTimers[Index], GL_QUERY_RESULT_AVAILABLE, &Available);
        if (Available)
        {
            GLuint64 Nanoseconds = 0;
            FGL::GetQueryObjectui64v(GpuTimers[Index], GL_QUERY_RESULT, &Nanoseconds);
            // A time past what the counter holds saturates: llvmpipe can answer its clock's reading instead of the
            // time elapsed, and a double past uint32's range has no conversion.
            const double Cycles = static_cast<double>(Nanoseconds) * 1e-9 / FPlatformTime::GetSecondsPerCycle();
            GGPUFrameTime =
                static_cast<uint32>(std::min(Cycles, static_cast<double>(std::numeric_limits<uint32>::max())));
            bGpuTimerPending[Index] = false;
        }
    }
    // The next query's result hasn't been read, and beginning it again would lose it. This frame
    // then goes unmeasured, and with bGpuTimerRunning false EndGpuTimer leaves the ring alone.
    if (bGpuTimerPending[NextGpuTimer])
    {
        return;
    }
    FGL::BeginQuery(GL_TIME_ELAPSED, GpuTimers[NextGpuTimer]);
    bGpuTimerRunning = true;
}

void FOpenGLRenderer::EndGpuTimer()
{
    if (!bGpuTimerRunning)
    {
        return;
    }
    FGL::EndQuery(GL_TIME_ELAPSED);
    bGpuTimerRunning = false;
    // The query becomes pending only now that it has ended, and the ring moves on to the next one.
    bGpuTimerPending[NextGpuTimer] = true;
    NextGpuTimer = (NextGpuTimer + 1) % NumGpuTimers;
}

// Gives a renderer that draws nothing when the application can't render, and null with the reason
// in OutError when OpenGL can't be set up. The caller owns what is returned.
TUniquePtr<IRenderer> BwCreateRenderer(FString& OutError)
{
    if (!FApp::CanEverRender())
    {
        return MakeUnique<FNullRenderer>();
    }
    TUniquePtr<FOpenGLRenderer> Renderer = MakeUnique<FOpenGLRenderer>();
    if (!Renderer->Init(FWindowSettings::FromCommandLine(FCommandLine::Get()), OutError))
    {
        return nullptr;
    }
    // Without an engine the renderer is returned with no viewport client, and its DrawFrame does
    // nothing until one is set.
    if (GEngine)
    {
        Renderer->SetViewportClient(GEngine->CreateGameViewport());
    }
    return Renderer;
}
