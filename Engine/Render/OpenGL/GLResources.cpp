/*
 * Uploads meshes, procedural sections, textures, glyph pages and render targets to OpenGL on
 * demand and hands out the resulting GL names. A getter looks up its cache entry, compares what
 * the entry remembers (the source object, a serial or counts) with the source as it is now, and
 * uploads again only on a mismatch. The maps are keyed by address, so an entry also holds a weak
 * pointer: a new object at a dead one's address doesn't match and gets its own upload.
 * UploadNewTextures fills the same texture entries ahead of the first draw, within a time budget.
 * PurgeStale drops entries whose objects are gone, and ReleaseAll empties the caches while the
 * context is still current.
 */
#include "OpenGL/GLResources.h"

#include "Components/ProceduralMeshComponent.h"
#include "Fonts/FontCache.h"
#include "HAL/PlatformTime.h"
#include "Materials/StaticMesh.h"
#include "Math/LinearColor.h"
#include "Math/MathUtility.h"
#include "OpenGL/GLFunctions.h"
#include "RenderLog.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureRenderTarget2D.h"
#include "UObject/Casts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace BwGLResourcesPrivate
{
// The plain layout: 32 bytes, with the normal at offset 12 and the texture coordinate at 24. The
// other two layouts begin with the same 32 bytes, so these three attributes keep their offsets
// whichever is bound.
struct FPackedVertex
{
    float Position[3];
    float Normal[3];
    float UV[2];
};

// The plain vertex followed by its copy's number at offset 32, 36 bytes in all. The number is a
// float, which holds the small whole numbers used here exactly.
struct FPackedCopyVertex
{
    FPackedVertex Vertex;
    float Copy;
};

// The plain layout followed by four colour bytes at offset 32, in the order red, green, blue,
// alpha. The order is set field by field where these are filled, as FColor stores its bytes
// differently.
struct FPackedColorVertex
{
    float Position[3];
    float Normal[3];
    float UV[2];
    uint8 Color[4];
};

// Makes both buffers and records the index count and the vertex size as stride. It overwrites the
// names in Buffers without deleting them, so they must have been released before. It leaves
// bHasVertexColor alone; callers with colours set it afterwards. Both buffers stay bound, and the
// element array binding belongs to whichever vertex array object is bound at the time.
template <class TVertex>
void Upload(FGLMeshBuffers& Buffers, const TArray<TVertex>& Vertices, const TArray<uint32>& Indices)
{
    FGL::GenBuffers(1, &Buffers.VertexBuffer);
    FGL::BindBuffer(GL_ARRAY_BUFFER, Buffers.VertexBuffer);
    FGL::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Vertices.size() * sizeof(TVertex)), Vertices.data(),
                    GL_STATIC_DRAW);
    FGL::GenBuffers(1, &Buffers.IndexBuffer);
    FGL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.IndexBuffer);
    FGL::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Indices.size() * sizeof(uint32)), Indices.data(),
                    GL_STATIC_DRAW);
    Buffers.NumIndices = static_cast<int32>(Indices.size());
    Buffers.Stride = sizeof(TVertex);
}

// Narrows a vector to three floats for the GPU; serves normals as well as positions.
void SetPosition(float (&Out)[3], const FVector& V)
{
    Out[0] = static_cast<float>(V.X);
    Out[1] = static_cast<float>(V.Y);
    Out[2] = static_cast<float>(V.Z);
}

// A vertex's position, normal and texture coordinate as the mesh program reads them.
template <class TVertex>
void PackVertex(const FStaticMeshVertex& Source, TVertex& Target)
{
    SetPosition(Target.Position, Source.Position);
    SetPosition(Target.Normal, Source.Normal);
    Target.UV[0] = static_cast<float>(Source.UV.X);
    Target.UV[1] = static_cast<float>(Source.UV.Y);
}

// Packs the whole mesh without colours. Both the single mesh and its copies are made from this, so
// the two agree vertex for vertex.
TArray<FPackedVertex> PackVertices(const UStaticMesh& Mesh)
{
    TArray<FPackedVertex> Vertices(Mesh.Vertices.size());
    for (size_t Index = 0; Index < Mesh.Vertices.size(); ++Index)
    {
        PackVertex(Mesh.Vertices[Index], Vertices[Index]);
    }
    return Vertices;
}

// Adds the repeated form of a mesh to buffers that already hold the single one. Copies lie one
// after another, each with its own vertices, and the indices are shifted to match.
void UploadCopies(FGLMeshBuffers& Buffers, const TArray<FPackedVertex>& Vertices, const TArray<uint32>& Indices)
{
    // As many copies as fit the limit: a mesh of 24 vertices gets 4096 / 24 = 170 copies (4080
    // vertices), one of 2049 gets 1. The max keeps an empty mesh from dividing by zero.
    const int32 NumCopies = FGLMeshBuffers::MaxCopiedVertices / std::max(static_cast<int32>(Vertices.size()), 1);
    // A single copy would only repeat the buffers the mesh already has, so NumCopies stays 0.
    if (NumCopies < 2)
    {
        return;
    }
    TArray<FPackedCopyVertex> CopyVertices;
    TArray<uint32> CopyIndices;
    CopyVertices.reserve(Vertices.size() * static_cast<size_t>(NumCopies));
    CopyIndices.reserve(Indices.size() * static_cast<size_t>(NumCopies));
    for (int32 Copy = 0; Copy < NumCopies; ++Copy)
    {
        // The vertices written so far are the offset for this copy's indices: with 24 vertices,
        // copy 2 starts at 48 and its index 5 becomes 53.
        const uint32 Base = static_cast<uint32>(CopyVertices.size());
        for (const FPackedVertex& Vertex : Vertices)
        {
            CopyVertices.push_back(FPackedCopyVertex{Vertex, static_cast<float>(Copy)});
        }
        for (const uint32 Index : Indices)
        {
            CopyIndices.push_back(Base + Index);
        }
    }
    // A temporary holder, so that Upload doesn't overwrite the names of the single mesh. Only the
    // buffer names move over: NumIndices and Stride in Buffers go on describing one plain mesh,
    // while a vertex of the copies is 4 bytes longer.
    FGLMeshBuffers Copies;
    Upload(Copies, CopyVertices, CopyIndices);
    Buffers.CopiesVertexBuffer = Copies.VertexBuffer;
    Buffers.CopiesIndexBuffer = Copies.IndexBuffer;
    Buffers.NumCopies = NumCopies;
}

// Addressing modes other than clamp and mirror repeat the texture.
GLint ToGLAddress(const ETextureAddress Address)
{
    switch (Address)
    {
    case TA_Clamp:
        return GL_CLAMP_TO_EDGE;
    case TA_Mirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}
} // namespace BwGLResourcesPrivate

// Makes no GL calls: the uploaded objects are deleted only through ReleaseAll, which therefore has
// to run first, with the context current.
FGLResources::~FGLResources() = default;

// Deletes the single mesh's buffers and those of its copies.
void FGLResources::ReleaseBuffers(FGLMeshBuffers& Buffers)
{
    if (Buffers.VertexBuffer)
    {
        FGL::DeleteBuffers(1, &Buffers.VertexBuffer);
    }
    if (Buffers.IndexBuffer)
    {
        FGL::DeleteBuffers(1, &Buffers.IndexBuffer);
    }
    if (Buffers.CopiesVertexBuffer)
    {
        FGL::DeleteBuffers(1, &Buffers.CopiesVertexBuffer);
    }
    if (Buffers.CopiesIndexBuffer)
    {
        FGL::DeleteBuffers(1, &Buffers.CopiesIndexBuffer);
    }
    // Back to defaults, so that a second release finds nothing to delete and an old index count,
    // colour flag or copy count can't outlive its buffers.
    Buffers = FGLMeshBuffers();
}

// The returned pointer refers to the map's own entry. It survives other meshes being added, but
// not PurgeStale or ReleaseAll erasing the entry, and a later call may refill the buffers behind
// it.
const FGLMeshBuffers* FGLResources::GetStaticMesh(const UStaticMesh& Mesh, const bool bWithCopies)
{
    using namespace BwGLResourcesPrivate;
    FStaticMeshEntry& Entry = StaticMeshes[&Mesh];
    const int32 NumVertices = Mesh.GetNumVertices();
    const int32 NumIndices = static_cast<int32>(Mesh.Indices.size());
    // A fresh entry has a null weak pointer and so fails the first test. A change to the mesh is
    // noticed by its counts alone: new positions with the same number of vertices and indices
    // don't cause an upload.
    if (Entry.Mesh.Get() != &Mesh || Entry.NumVertices != NumVertices || Entry.NumIndices != NumIndices ||
        !Entry.Buffers.VertexBuffer)
    {
        UploadStaticMesh(Entry, Mesh);
    }
    // Copies are made on the first draw of many instances: most meshes are drawn once or twice a frame.
    if (bWithCopies && !Entry.bCopiesMade && !Entry.Buffers.bHasVertexColor)
    {
        // Set even if UploadCopies finds the mesh too big, so that its vertices aren't packed
        // again on each instanced draw.
        Entry.bCopiesMade = true;
        UploadCopies(Entry.Buffers, PackVertices(Mesh), Mesh.Indices);
    }
    return &Entry.Buffers;
}

// Refills the entry from the mesh, in the layout with colours or the one without. What identifies
// the mesh is noted down here, for GetStaticMesh to compare on the next call.
void FGLResources::UploadStaticMesh(FStaticMeshEntry& Entry, const UStaticMesh& Mesh)
{
    using namespace BwGLResourcesPrivate;
    const int32 NumVertices = Mesh.GetNumVertices();
    const int32 NumIndices = static_cast<int32>(Mesh.Indices.size());
    ReleaseBuffers(Entry.Buffers);
    // The release above dropped the copies too; clearing the flag lets GetStaticMesh make them
    // again from the new vertices.
    Entry.bCopiesMade = false;
    Entry.Mesh = &Mesh;
    Entry.NumVertices = NumVertices;
    Entry.NumIndices = NumIndices;
    if (Mesh.bHasVertexColors)
    {
        TArray<FPackedColorVertex> Vertices(Mesh.Vertices.size());
        for (size_t Index = 0; Index < Mesh.Vertices.size(); ++Index)
        {
            const FStaticMeshVertex& Source = Mesh.Vertices[Index];
            FPackedColorVertex& Target = Vertices[Index];
            PackVertex(Source, Target);
            Target.Color[0] = Source.Color.R;
            Target.Color[1] = Source.Color.G;
            Target.Color[2] = Source.Color.B;
            Target.Color[3] = Source.Color.A;
        }
        Upload(Entry.Buffers, Vertices, Mesh.Indices);
        Entry.Buffers.bHasVertexColor = true;
        return;
    }
    Upload(Entry.Buffers, PackVertices(Mesh), Mesh.Indices);
}

// Gives one section's buffers, uploaded again when the serial differs from the last one seen for
// that section. Null when the component has no such section. The entry lives in an array per
// component, so adding another section may move it: don't keep the pointer past the next call.
const FGLMeshBuffers* FGLResources::GetProceduralSection(const UProceduralMeshComponent& Component, const int32 Section,
                                                         const uint32 RenderStateSerial)
{
    using namespace BwGLResourcesPrivate;
    const FProcMeshSection* const Source = Component.GetProcMeshSection(Section);
    if (!Source)
    {
        return nullptr;
    }
    // Looked up only after the section is known to exist, so that a bad index leaves no empty
    // entry behind.
    TArray<FProceduralEntry>& Entries = ProceduralSections[&Component];
    auto Found = std::find_if(Entries.begin(), Entries.end(),
                              [Section](const FProceduralEntry& Entry) { return Entry.Section == Section; });
    if (Found == Entries.end())
    {
        Found = Entries.insert(Entries.end(), FProceduralEntry());
        Found->Section = Section;
    }
    FProceduralEntry& Entry = *Found;
    // The serial is compared per section: after a change, each section goes up again when it is
    // next asked for, not all at once.
    if (Entry.Component.Get() == &Component && Entry.RenderStateSerial == RenderStateSerial &&
        Entry.Buffers.VertexBuffer)
    {
        return &Entry.Buffers;
    }
    ReleaseBuffers(Entry.Buffers);
    Entry.Component = &Component;
    Entry.RenderStateSerial = RenderStateSerial;
    TArray<FPackedColorVertex> Vertices(Source->ProcVertexBuffer.size());
    for (size_t Index = 0; Index < Vertices.size(); ++Index)
    {
        const FProcMeshVertex& Vertex = Source->ProcVertexBuffer[Index];
        FPackedColorVertex& Target = Vertices[Index];
        SetPosition(Target.Position, Vertex.Position);
        SetPosition(Target.Normal, Vertex.Normal);
        Target.UV[0] = static_cast<float>(Vertex.UV0.X);
        Target.UV[1] = static_cast<float>(Vertex.UV0.Y);
        Target.Color[0] = Vertex.Color.R;
        Target.Color[1] = Vertex.Color.G;
        Target.Color[2] = Vertex.Color.B;
        Target.Color[3] = Vertex.Color.A;
    }
    // Whole triangles only: of 10 indices, 10 / 3 * 3 = 9 are taken and the last is left out.
    TArray<uint32> Indices(Source->ProcIndexBuffer.begin(),
                           Source->ProcIndexBuffer.begin() +
                               static_cast<ptrdiff_t>(Source->ProcIndexBuffer.size() / 3 * 3));
    Upload(Entry.Buffers, Vertices, Indices);
    Entry.Buffers.bHasVertexColor = true;
    return &Entry.Buffers;
}

// Packs what an upload depends on besides the pixels into one number for comparison: a byte each
// for the addressing modes, the group and the filter, sRGB from bit 32 and the number of levels
// from bit 40. Three levels with sRGB on, for instance, set 3 << 40 and 1 << 32. The fields stay
// apart as long as each value below the level count fits its byte.
uint64 FGLResources::GetSampling(const UTexture2D& Texture)
{
    return static_cast<uint64>(Texture.GetMips().size()) << 40 | static_cast<uint64>(Texture.SRGB) << 32 |
           static_cast<uint64>(Texture.Filter) << 24 | static_cast<uint64>(Texture.LODGroup) << 16 |
           static_cast<uint64>(Texture.AddressX) << 8 | static_cast<uint64>(Texture.AddressY);
}

// Returns the texture's GL name, uploading first if needed. An upload leaves the texture bound on
// the active unit and a hit binds nothing, so the binding after this call can't be relied on.
GLuint FGLResources::GetTexture(const UTexture2D& Texture)
{
    FTextureEntry& Entry = Textures[&Texture];
    // Sampling is compared only for a texture uploaded ahead, whose filter or addressing may have
    // been set after its image. Once drawn, only a new resource serial makes it go up again.
    const bool bCurrent = Entry.Texture.Get() == &Texture && Entry.ResourceSerial == Texture.GetResourceSerial() &&
                          Entry.Name && (!Entry.bAhead || Entry.Sampling == GetSampling(Texture));
    if (!bCurrent)
    {
        UploadTexture(Entry, Texture);
    }
    // From this first draw on, the settings it was uploaded with are the ones that stay.
    Entry.bAhead = false;
    return Entry.Name;
}

// Works through a queue that outlasts the call. Because the entries are the ones GetTexture uses,
// a texture that was drawn while it waited is recognised and skipped.
void FGLResources::UploadNewTextures(const double BudgetSeconds)
{
    for (TWeakObjectPtr<const UTexture2D>& Texture : UTexture2D::TakeNewImages())
    {
        WaitingTextures.push_back(std::move(Texture));
    }
    if (WaitingTextures.empty())
    {
        return;
    }
    // The upload binds on the active unit: what the frame had bound there stays bound.
    GLint Bound = 0;
    FGL::GetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
    const double Start = FPlatformTime::Seconds();
    bool bUploaded = false;
    // The clock counts only after a real upload, so even a budget of 0 sends one texture. With 2
    // ms and uploads of 1.5 ms, the second starts at 1.5 ms and the loop ends at 3 ms: the budget
    // can be overrun by one upload.
    while (!WaitingTextures.empty() && !(bUploaded && FPlatformTime::Seconds() - Start >= BudgetSeconds))
    {
        const UTexture2D* const Texture = WaitingTextures.front().Get();
        WaitingTextures.pop_front();
        // The queue holds weak pointers, so a texture may have gone while it waited. Skipping it
        // doesn't count as an upload.
        if (!Texture)
        {
            continue;
        }
        FTextureEntry& Entry = Textures[Texture];
        if (Entry.Texture.Get() == Texture && Entry.ResourceSerial == Texture->GetResourceSerial() && Entry.Name)
        {
            continue;
        }
        UploadTexture(Entry, *Texture);
        // Marks the upload as provisional and keeps its settings, for GetTexture to check at the
        // first draw.
        Entry.bAhead = true;
        Entry.Sampling = GetSampling(*Texture);
        bUploaded = true;
    }
    FGL::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(Bound));
}

// Sends the pixels, the smaller levels and the sampling settings to the entry's texture, which
// stays bound on the active unit.
void FGLResources::UploadTexture(FTextureEntry& Entry, const UTexture2D& Texture)
{
    using namespace BwGLResourcesPrivate;
    if (!Entry.Name)
    {
        // A texture that changes keeps its GL name; its storage is specified anew below.
        FGL::GenTextures(1, &Entry.Name);
    }
    Entry.Texture = &Texture;
    Entry.ResourceSerial = Texture.GetResourceSerial();
    FGL::BindTexture(GL_TEXTURE_2D, Entry.Name);
    // Set on each upload because glyph pages change it to 1, and the setting is shared by the
    // whole context.
    FGL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A texture without a size becomes a single default FColor texel, as GL can't sample an image
    // of zero size.
    const bool bHasPixels = Texture.GetSizeX() > 0 && Texture.GetSizeY() > 0;
    const FColor Transparent;
    // FColor keeps its bytes in the order blue, green, red, alpha.
    FGL::TexImage2D(GL_TEXTURE_2D, 0, Texture.SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8, bHasPixels ? Texture.GetSizeX() : 1,
                    bHasPixels ? Texture.GetSizeY() : 1, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                    bHasPixels ? static_cast<const void*>(Texture.GetPixels().data()) : &Transparent);
    // Interface textures and those with other filters get no smaller levels, and their minifying
    // filter below doesn't look for any.
    const bool bMips =
        Texture.LODGroup != TEXTUREGROUP_UI && (Texture.Filter == TF_Trilinear || Texture.Filter == TF_Default);
    const GLint Magnify = Texture.Filter == TF_Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint Minify = Texture.Filter == TF_Nearest ? GL_NEAREST : (bMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const TArray<UTexture2D::FMip>& Given = Texture.GetMips();
    if (bMips && bHasPixels && !Given.empty())
    {
        // The texture's own levels, made sRGB-correctly when it was made.
        for (size_t Level = 0; Level < Given.size(); ++Level)
        {
            // Given holds only the smaller levels, so its element 0 is GL level 1; level 0 is the
            // full image sent above.
            FGL::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(Level + 1), Texture.SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8,
                            Given[Level].SizeX, Given[Level].SizeY, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                            Given[Level].Pixels.data());
        }
        // With 3 given levels, GL uses levels 0 to 3. Without this limit it would expect the chain
        // to go down to 1 x 1, and a shorter one would leave the texture incomplete.
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(Given.size()));
    }
    else if (bMips)
    {
        // 1000 is GL's own default. It is set again because the same name may carry a lower limit
        // from an earlier upload, which would cut the generated chain short.
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        FGL::GenerateMipmap(GL_TEXTURE_2D);
    }
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Minify);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Magnify);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGLAddress(Texture.AddressX));
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGLAddress(Texture.AddressY));
}

// Returns the texture for a page of the glyph cache, replacing it when the cache's generation or
// the page's serial has moved on.
GLuint FGLResources::GetGlyphPage(const int32 Page)
{
    const FFontGlyphCache& Cache = FFontGlyphCache::Get();
    const TArray<FFontAtlasPage>& Pages = Cache.GetPages();
    if (Page < 0 || Page >= static_cast<int32>(Pages.size()))
    {
        // White reads as full coverage in the red channel, so a page that doesn't exist still
        // gives a usable texture.
        return GetWhiteTexture();
    }
    // Pages may be asked for in any order; the entries added in between have no name yet and are
    // filled when their own page is asked for.
    if (static_cast<int32>(GlyphPages.size()) <= Page)
    {
        GlyphPages.resize(static_cast<size_t>(Page) + 1);
    }
    FGlyphPageEntry& Entry = GlyphPages[static_cast<size_t>(Page)];
    const FFontAtlasPage& Source = Pages[static_cast<size_t>(Page)];
    if (Entry.Name && Entry.Generation == Cache.GetGeneration() && Entry.Serial == Source.Serial)
    {
        return Entry.Name;
    }
    // A changed page goes up whole in a texture of its own: writing into the one that frames in flight sample
    // would wait for all of them (llvmpipe waits for every frame queued), while the old one is let go of once
    // they are done. A page is a megabyte, and it changes only when new glyphs come.
    if (Entry.Name)
    {
        FGL::DeleteTextures(1, &Entry.Name);
    }
    FGL::GenTextures(1, &Entry.Name);
    Entry.Generation = Cache.GetGeneration();
    Entry.Serial = Source.Serial;
    constexpr int32 PageSize = FFontGlyphCache::PageSize;
    // Coverage is one byte per texel with rows packed tightly, so rows need not be padded to four
    // bytes.
    FGL::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FGL::BindTexture(GL_TEXTURE_2D, Entry.Name);
    FGL::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, PageSize, PageSize, 0, GL_RED, GL_UNSIGNED_BYTE, Source.Coverage.data());
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Entry.Name;
}

// Finds out which kind of texture it has and passes it on. A render target without a usable
// surface gives white, too.
GLuint FGLResources::GetAnyTexture(const UTexture& Texture)
{
    if (const UTexture2D* const Picture = Cast<UTexture2D>(&Texture))
    {
        return GetTexture(*Picture);
    }
    if (const UTextureRenderTarget2D* const Target = Cast<UTextureRenderTarget2D>(&Texture))
    {
        if (const FGLRenderTarget* const Surface = GetRenderTarget(*Target))
        {
            return Surface->Color;
        }
    }
    return GetWhiteTexture();
}

// Gives the surface to draw into or sample, keeping it as long as the target's resource serial
// stays the same.
const FGLRenderTarget* FGLResources::GetRenderTarget(const UTextureRenderTarget2D& Target)
{
    if (!Target.HasSize())
    {
        return nullptr;
    }
    FRenderTargetEntry& Entry = RenderTargets[&Target];
    if (Entry.Target.Get() == &Target && Entry.ResourceSerial == Target.GetResourceSerial() &&
        Entry.Surface.Framebuffer)
    {
        // A refused surface keeps its frame buffer name, so the refusal is remembered: it is
        // neither tried nor logged again until the serial changes.
        return Entry.bComplete ? &Entry.Surface : nullptr;
    }
    ReleaseSurface(Entry.Surface);
    Entry.Target = &Target;
    Entry.ResourceSerial = Target.GetResourceSerial();
    FGLRenderTarget& Surface = Entry.Surface;
    Surface.SizeX = Target.SizeX;
    Surface.SizeY = Target.SizeY;
    FGL::GenTextures(1, &Surface.Color);
    FGL::BindTexture(GL_TEXTURE_2D, Surface.Color);
    // The mesh program writes sRGB-encoded colour; kept as sRGB, the canvas reads it back as linear light. The
    // surface starts as its clear colour: the canvas may show it before any capture has drawn into it.
    const FColor Clear = Target.ClearColor.ToFColorSRGB();
    // Red, green and blue are sRGB-encoded, but alpha stays linear, as the sRGB format encodes
    // colour only. Alpha is rounded to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    const uint8 Texel[4] = {Clear.R, Clear.G, Clear.B,
                            static_cast<uint8>(FMath::Clamp(Target.ClearColor.A, 0.0f, 1.0f) * 255.0f + 0.5f)};
    TArray<uint8> Cleared(static_cast<size_t>(Surface.SizeX) * static_cast<size_t>(Surface.SizeY) * 4);
    for (size_t Offset = 0; Offset < Cleared.size(); Offset += 4)
    {
        std::copy(std::begin(Texel), std::end(Texel), Cleared.begin() + static_cast<std::ptrdiff_t>(Offset));
    }
    // Four bytes per texel make each row a multiple of four, so this works with either unpack
    // alignment that other uploads leave set.
    FGL::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, Surface.SizeX, Surface.SizeY, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    Cleared.data());
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // There is just level 0, and the limit says so.
    FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    FGL::GenRenderbuffers(1, &Surface.Depth);
    FGL::BindRenderbuffer(GL_RENDERBUFFER, Surface.Depth);
    FGL::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Surface.SizeX, Surface.SizeY);
    FGL::GenFramebuffers(1, &Surface.Framebuffer);
    FGL::BindFramebuffer(GL_FRAMEBUFFER, Surface.Framebuffer);
    FGL::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Surface.Color, 0);
    FGL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Surface.Depth);
    Entry.bComplete = FGL::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Making a surface ends with the default frame buffer bound, so a caller drawing elsewhere has
    // to bind its target after this call, not before.
    FGL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!Entry.bComplete)
    {
        UE_LOG(LogRender, Warning, "The driver can't draw into a %d x %d render target (%s); it stays empty.",
               Surface.SizeX, Surface.SizeY, *Target.GetName());
        return nullptr;
    }
    return &Surface;
}

// Deletes the frame buffer and what was attached to it, then resets the names and size, so that
// releasing an empty surface does nothing.
void FGLResources::ReleaseSurface(FGLRenderTarget& Surface)
{
    if (Surface.Framebuffer)
    {
        FGL::DeleteFramebuffers(1, &Surface.Framebuffer);
    }
    if (Surface.Color)
    {
        FGL::DeleteTextures(1, &Surface.Color);
    }
    if (Surface.Depth)
    {
        FGL::DeleteRenderbuffers(1, &Surface.Depth);
    }
    Surface = FGLRenderTarget();
}

// Made on first use and kept until ReleaseAll. The first call binds it on the active unit.
GLuint FGLResources::GetWhiteTexture()
{
    if (!WhiteTexture)
    {
        const uint8 White[4] = {255, 255, 255, 255};
        FGL::GenTextures(1, &WhiteTexture);
        FGL::BindTexture(GL_TEXTURE_2D, WhiteTexture);
        FGL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, White);
        // GL's default minifying filter expects smaller levels; without this the single level
        // would be incomplete.
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return WhiteTexture;
}

// Walks the four maps keyed by objects. Erasing returns the next iterator, so the loops step
// forward themselves only when an entry stays. Glyph pages and the white texture belong to no
// object here and are kept.
void FGLResources::PurgeStale()
{
    for (auto It = StaticMeshes.begin(); It != StaticMeshes.end();)
    {
        if (It->second.Mesh.IsValid())
        {
            ++It;
            continue;
        }
        ReleaseBuffers(It->second.Buffers);
        It = StaticMeshes.erase(It);
    }
    for (auto It = ProceduralSections.begin(); It != ProceduralSections.end();)
    {
        // The first entry decides for the component's whole list; a section dropped with it is
        // uploaded again when next asked for.
        const bool bGone = It->second.empty() || !It->second.front().Component.IsValid();
        if (!bGone)
        {
            ++It;
            continue;
        }
        for (FProceduralEntry& Entry : It->second)
        {
            ReleaseBuffers(Entry.Buffers);
        }
        It = ProceduralSections.erase(It);
    }
    for (auto It = Textures.begin(); It != Textures.end();)
    {
        if (It->second.Texture.IsValid())
        {
            ++It;
            continue;
        }
        FGL::DeleteTextures(1, &It->second.Name);
        It = Textures.erase(It);
    }
    for (auto It = RenderTargets.begin(); It != RenderTargets.end();)
    {
        if (It->second.Target.IsValid())
        {
            ++It;
            continue;
        }
        ReleaseSurface(It->second.Surface);
        It = RenderTargets.erase(It);
    }
}

// Deletes what the caches hold and leaves them empty, so a getter called later simply uploads
// anew. Textures still waiting for upload stay in their queue.
void FGLResources::ReleaseAll()
{
    for (auto& [Mesh, Entry] : StaticMeshes)
    {
        ReleaseBuffers(Entry.Buffers);
    }
    StaticMeshes.clear();
    for (auto& [Component, Entries] : ProceduralSections)
    {
        for (FProceduralEntry& Entry : Entries)
        {
            ReleaseBuffers(Entry.Buffers);
        }
    }
    ProceduralSections.clear();
    for (auto& [Texture, Entry] : Textures)
    {
        FGL::DeleteTextures(1, &Entry.Name);
    }
    Textures.clear();
    for (auto& [Target, Entry] : RenderTargets)
    {
        ReleaseSurface(Entry.Surface);
    }
    RenderTargets.clear();
    for (FGlyphPageEntry& Entry : GlyphPages)
    {
        // Pages that were never asked for have an entry without a texture.
        if (Entry.Name)
        {
            FGL::DeleteTextures(1, &Entry.Name);
        }
    }
    GlyphPages.clear();
    if (WhiteTexture)
    {
        FGL::DeleteTextures(1, &WhiteTexture);
        // Zeroed so that GetWhiteTexture makes a new one instead of returning a deleted name.
        WhiteTexture = 0;
    }
}
