#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

#include <SDL2/SDL_opengl.h>

#include <deque>
#include <unordered_map>

class UProceduralMeshComponent;
class UStaticMesh;
class UTexture;
class UTexture2D;
class UTextureRenderTarget2D;

// A render target's surface: its colour texture (sRGB) and depth, bound together as a frame buffer.
struct FGLRenderTarget
{
    GLuint Framebuffer = 0;
    GLuint Color = 0;
    GLuint Depth = 0;
    int32 SizeX = 0;
    int32 SizeY = 0;
};

// A mesh's vertices and indices on the GPU: position, normal and texture coordinate as floats, then (for
// procedural sections) the vertex colour as four bytes.
struct FGLMeshBuffers
{
    GLuint VertexBuffer = 0;
    GLuint IndexBuffer = 0;
    int32 NumIndices = 0;
    GLsizei Stride = 0;
    bool bHasVertexColor = false;
    // A small mesh's vertices and indices over and over, each vertex with its copy's number after the rest, so
    // that a draw of many copies takes few instances: llvmpipe pays for each instance of a draw much as for a
    // draw. None for a mesh too big to copy, or with vertex colours.
    GLuint CopiesVertexBuffer = 0;
    GLuint CopiesIndexBuffer = 0;
    int32 NumCopies = 0;
    // The most vertices the copies hold together.
    static constexpr int32 MaxCopiedVertices = 4096;
};

// What the renderer has uploaded, keyed by the objects it came from and made again when they change (a texture's
// resource serial, a procedural mesh's render state, a mesh's counts) or let go once they are gone. Needs the
// renderer's context current. Game thread only.
class FGLResources
{
public:
    FGLResources() = default;
    FGLResources(const FGLResources&) = delete;
    FGLResources& operator=(const FGLResources&) = delete;
    ~FGLResources();

    // The mesh's buffers, with its copies (where it has them) when asked for.
    const FGLMeshBuffers* GetStaticMesh(const UStaticMesh& Mesh, bool bWithCopies = false);
    const FGLMeshBuffers* GetProceduralSection(const UProceduralMeshComponent& Component, int32 Section,
                                               uint32 RenderStateSerial);
    GLuint GetTexture(const UTexture2D& Texture);
    // Uploads the textures given an image since the last call (UTexture2D::TakeNewImages) that are not uploaded
    // yet, oldest first, until BudgetSeconds have gone by (at least one a call); the rest wait for the next call.
    // A texture's first draw then finds it uploaded, unless its sampling or levels changed since.
    void UploadNewTextures(double BudgetSeconds);
    int32 GetWaitingTextureCount() const { return static_cast<int32>(WaitingTextures.size()); }
    // A 2D texture's or a render target's picture; white for any other texture.
    GLuint GetAnyTexture(const UTexture& Texture);
    // The render target's surface, made (again) when its size changed; null when it has no size or the driver
    // refuses the frame buffer (said once per size).
    const FGLRenderTarget* GetRenderTarget(const UTextureRenderTarget2D& Target);
    // A page of the glyph cache as a one-channel texture.
    GLuint GetGlyphPage(int32 Page);
    // One white pixel, for untextured draws.
    GLuint GetWhiteTexture();
    // Lets go of what belongs to objects that are gone.
    void PurgeStale();
    void ReleaseAll();

private:
    struct FStaticMeshEntry
    {
        TWeakObjectPtr<const UStaticMesh> Mesh;
        int32 NumVertices = 0;
        int32 NumIndices = 0;
        FGLMeshBuffers Buffers;
        bool bCopiesMade = false;
    };
    struct FProceduralEntry
    {
        TWeakObjectPtr<const UProceduralMeshComponent> Component;
        int32 Section = 0;
        uint32 RenderStateSerial = 0;
        FGLMeshBuffers Buffers;
    };
    struct FTextureEntry
    {
        TWeakObjectPtr<const UTexture2D> Texture;
        uint32 ResourceSerial = 0;
        GLuint Name = 0;
        // Uploaded ahead of any draw, with the sampling and levels of that moment.
        bool bAhead = false;
        uint64 Sampling = 0;
    };
    struct FRenderTargetEntry
    {
        TWeakObjectPtr<const UTextureRenderTarget2D> Target;
        uint32 ResourceSerial = 0;
        bool bComplete = false;
        FGLRenderTarget Surface;
    };
    struct FGlyphPageEntry
    {
        uint32 Generation = 0;
        uint32 Serial = 0;
        GLuint Name = 0;
    };

    static void UploadStaticMesh(FStaticMeshEntry& Entry, const UStaticMesh& Mesh);
    static uint64 GetSampling(const UTexture2D& Texture);
    void UploadTexture(FTextureEntry& Entry, const UTexture2D& Texture);
    static void ReleaseBuffers(FGLMeshBuffers& Buffers);
    static void ReleaseSurface(FGLRenderTarget& Surface);

    std::unordered_map<const UStaticMesh*, FStaticMeshEntry> StaticMeshes;
    std::unordered_map<const UProceduralMeshComponent*, TArray<FProceduralEntry>> ProceduralSections;
    std::unordered_map<const UTexture2D*, FTextureEntry> Textures;
    std::unordered_map<const UTextureRenderTarget2D*, FRenderTargetEntry> RenderTargets;
    TArray<FGlyphPageEntry> GlyphPages;
    std::deque<TWeakObjectPtr<const UTexture2D>> WaitingTextures;
    GLuint WhiteTexture = 0;
};
