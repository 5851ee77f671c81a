/*
 * Turns the caller's vertex and triangle arrays into numbered mesh sections for drawing and
 * tracing. The public create methods bundle their optional arrays and pass them to CreateSection,
 * which fills the slot and keeps only usable triangles. Where the process can render, positions
 * live in the vertex buffer; elsewhere they are kept only for collision, in CollisionPositions
 * under the same index. A change of geometry ends in SectionsChanged, which drops the cached
 * collision and refreshes bounds and render state. The triangle collision itself is built on the
 * next GetCollisionBodies call.
 */
#include "Components/ProceduralMeshComponent.h"

#include "Collision/CollisionBody.h"
#include "Components/ComponentLogs.h"
#include "Misc/App.h"

namespace BwProceduralMeshPrivate
{
// The array's entries when it has one per vertex, else null (every vertex takes the default). Looked up once
// per section: a terrain's section has tens of thousands of vertices.
template <class T>
const T* PerVertex(const TArray<T>* Values, const size_t NumVertices)
{
    // A wrong count drops the whole array instead of part of it: 3 normals for 4 vertices give
    // null, and all 4 vertices take the default. The pointer is borrowed, so it holds only while
    // the caller's array stays as it is.
    return Values && Values->size() == NumVertices ? Values->data() : nullptr;
}
} // namespace BwProceduralMeshPrivate

void FProcMeshSection::Reset()
{
    ProcVertexBuffer.clear();
    ProcIndexBuffer.clear();
    SectionLocalBox = FBox();
    bEnableCollision = false;
    // A section made again in a hidden slot is therefore visible; hiding it has to be repeated
    // after each create or clear.
    bSectionVisible = true;
}

void UProceduralMeshComponent::CreateMeshSection(const int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                 const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                                                 const TArray<FProcMeshTangent>& Tangents, const bool bCreateCollision)
{
    // Extras only points at the arguments, which works because CreateSection copies out what it
    // needs before returning. UV sets without an array come out as zero.
    FVertexExtras Extras;
    Extras.Colors = &VertexColors;
    Extras.UVs[0] = &UV0;
    CreateSection(SectionIndex, Vertices, Triangles, Normals, Tangents, Extras, bCreateCollision);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(
    const int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, const bool bCreateCollision, const bool bSRGBConversion)
{
    FVertexExtras Extras;
    Extras.LinearColors = &VertexColors;
    Extras.bSRGBConversion = bSRGBConversion;
    Extras.UVs[0] = &UV0;
    CreateSection(SectionIndex, Vertices, Triangles, Normals, Tangents, Extras, bCreateCollision);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(
    const int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
    const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, const bool bCreateCollision, const bool bSRGBConversion)
{
    FVertexExtras Extras;
    Extras.LinearColors = &VertexColors;
    Extras.bSRGBConversion = bSRGBConversion;
    Extras.UVs[0] = &UV0;
    Extras.UVs[1] = &UV1;
    Extras.UVs[2] = &UV2;
    Extras.UVs[3] = &UV3;
    CreateSection(SectionIndex, Vertices, Triangles, Normals, Tangents, Extras, bCreateCollision);
}

void UProceduralMeshComponent::CreateSection(const int32 SectionIndex, const TArray<FVector>& Vertices,
                                             const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                             const TArray<FProcMeshTangent>& Tangents, const FVertexExtras& Extras,
                                             const bool bCreateCollision)
{
    // The index is checked before the resize, so a negative or huge one never reaches the casts to
    // size_t.
    if (!IsValidSectionIndex(SectionIndex, "CreateMeshSection"))
    {
        return;
    }
    if (SectionIndex >= GetNumSections())
    {
        // Creating section 3 on an empty component makes slots 0 to 2 as well, as sections without
        // triangles.
        ProcMeshSections.resize(static_cast<size_t>(SectionIndex) + 1);
    }
    FProcMeshSection& Section = ProcMeshSections[static_cast<size_t>(SectionIndex)];
    Section.Reset();
    if (CollisionPositions.size() <= static_cast<size_t>(SectionIndex))
    {
        CollisionPositions.resize(static_cast<size_t>(SectionIndex) + 1);
    }
    // Emptied first, so that positions from an earlier mesh in this slot don't linger. It stays
    // empty when rendering, as the vertex buffer then holds the same positions.
    TArray<FVector>& Positions = CollisionPositions[static_cast<size_t>(SectionIndex)];
    Positions.clear();
    if (FApp::CanEverRender())
    {
        FillVertexBuffer(Vertices, Normals, Tangents, Extras, Section);
    }
    else
    {
        // A terrain's vertex buffer is megabytes that only drawing reads; collision needs the positions alone.
        // The box grows in a local, which stays in registers where the section's own would be stored every vertex.
        FBox Box;
        for (const FVector& Vertex : Vertices)
        {
            Box += Vertex;
        }
        Section.SectionLocalBox = Box;
        if (bCreateCollision)
        {
            Positions = Vertices;
        }
    }
    // Takes the vertex count from the argument, since the section's vertex buffer is empty when
    // the process can't render.
    CopyTriangles(SectionIndex, Vertices.size(), Triangles, Section);
    Section.bEnableCollision = bCreateCollision;
    // Comes last because it works the bounds out from the section's box, which must be complete by
    // then.
    SectionsChanged();
}

void UProceduralMeshComponent::FillVertexBuffer(const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
                                                const TArray<FProcMeshTangent>& Tangents, const FVertexExtras& Extras,
                                                FProcMeshSection& Section) const
{
    using BwProceduralMeshPrivate::PerVertex;
    const size_t NumVertices = Vertices.size();
    Section.ProcVertexBuffer.resize(NumVertices);
    const FVector* const NormalValues = PerVertex(&Normals, NumVertices);
    const FProcMeshTangent* const TangentValues = PerVertex(&Tangents, NumVertices);
    const FLinearColor* const LinearColorValues = PerVertex(Extras.LinearColors, NumVertices);
    const FColor* const ColorValues = PerVertex(Extras.Colors, NumVertices);
    const FVector2D* const UVValues[] = {PerVertex(Extras.UVs[0], NumVertices), PerVertex(Extras.UVs[1], NumVertices),
                                         PerVertex(Extras.UVs[2], NumVertices), PerVertex(Extras.UVs[3], NumVertices)};
    const FColor White(255, 255, 255, 255);
    for (size_t Index = 0; Index < NumVertices; ++Index)
    {
        FProcMeshVertex& Vertex = Section.ProcVertexBuffer[Index];
        Vertex.Position = Vertices[Index];
        Vertex.Normal = NormalValues ? NormalValues[Index] : FVector(0.0, 0.0, 1.0);
        Vertex.Tangent = TangentValues ? TangentValues[Index] : FProcMeshTangent();
        // Linear colours win when both kinds are given; with neither, or with a wrong count, the
        // vertex is white.
        if (LinearColorValues)
        {
            Vertex.Color = LinearColorValues[Index].ToFColor(Extras.bSRGBConversion);
        }
        else
        {
            Vertex.Color = ColorValues ? ColorValues[Index] : White;
        }
        Vertex.UV0 = UVValues[0] ? UVValues[0][Index] : FVector2D::ZeroVector;
        Vertex.UV1 = UVValues[1] ? UVValues[1][Index] : FVector2D::ZeroVector;
        Vertex.UV2 = UVValues[2] ? UVValues[2][Index] : FVector2D::ZeroVector;
        Vertex.UV3 = UVValues[3] ? UVValues[3][Index] : FVector2D::ZeroVector;
        // Grows from the empty box that Reset left; a box kept from an earlier mesh would make the
        // bounds too large.
        Section.SectionLocalBox += Vertex.Position;
    }
}

void UProceduralMeshComponent::CopyTriangles(const int32 SectionIndex, const size_t NumSectionVertices,
                                             const TArray<int32>& Triangles, FProcMeshSection& Section) const
{
    // Signed and 64-bit, so that comparing it with an int32 index doesn't turn a negative index
    // into a large unsigned one.
    const int64 NumVertices = static_cast<int64>(NumSectionVertices);
    int32 NumOutside = 0;
    int32 NumDegenerate = 0;
    TArray<uint32>& Kept = Section.ProcIndexBuffer;
    // Sized as if nothing were dropped, then cut to NumKept. With 4 vertices and the indices 0 1
    // 2, 0 2 9, 3 3 1, 5, room is made for 9; the second triple is outside, the third uses 3
    // twice, and the lone 5 is passed over without a warning, so 3 indices remain.
    Kept.resize(Triangles.size() / 3 * 3);
    size_t NumKept = 0;
    for (size_t Index = 0; Index + 2 < Triangles.size(); Index += 3)
    {
        const int32 A = Triangles[Index];
        const int32 B = Triangles[Index + 1];
        const int32 C = Triangles[Index + 2];
        if (A < 0 || B < 0 || C < 0 || A >= NumVertices || B >= NumVertices || C >= NumVertices)
        {
            ++NumOutside;
            continue;
        }
        if (A == B || A == C || B == C)
        {
            ++NumDegenerate;
            continue;
        }
        Kept[NumKept++] = static_cast<uint32>(A);
        Kept[NumKept++] = static_cast<uint32>(B);
        Kept[NumKept++] = static_cast<uint32>(C);
    }
    Kept.resize(NumKept);
    if (NumOutside > 0)
    {
        UE_LOG(LogPrimitiveComponent, Warning,
               "CreateMeshSection: %s section %d drops %d triangles that name vertices it doesn't have", *GetFullName(),
               SectionIndex, NumOutside);
    }
    if (NumDegenerate > 0)
    {
        UE_LOG(LogPrimitiveComponent, Warning,
               "CreateMeshSection: %s section %d drops %d triangles that use a vertex twice", *GetFullName(),
               SectionIndex, NumDegenerate);
    }
}

void UProceduralMeshComponent::ClearMeshSection(const int32 SectionIndex)
{
    if (SectionIndex >= 0 && SectionIndex < GetNumSections())
    {
        // The slot stays, empty, so the sections after it keep their numbers. An index with no
        // section is ignored without a warning.
        ProcMeshSections[static_cast<size_t>(SectionIndex)].Reset();
        if (static_cast<size_t>(SectionIndex) < CollisionPositions.size())
        {
            CollisionPositions[static_cast<size_t>(SectionIndex)].clear();
        }
        SectionsChanged();
    }
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
    ProcMeshSections.clear();
    CollisionPositions.clear();
    SectionsChanged();
}

void UProceduralMeshComponent::SetMeshSectionVisible(const int32 SectionIndex, const bool bNewVisibility)
{
    if (SectionIndex >= 0 && SectionIndex < GetNumSections())
    {
        // Only drawing changes: a hidden section still counts for the bounds and still meets
        // traces, so no collision is rebuilt.
        ProcMeshSections[static_cast<size_t>(SectionIndex)].bSectionVisible = bNewVisibility;
        MarkRenderStateDirty();
    }
}

bool UProceduralMeshComponent::IsMeshSectionVisible(const int32 SectionIndex) const
{
    const FProcMeshSection* const Section = GetProcMeshSection(SectionIndex);
    return Section && Section->bSectionVisible;
}

// The pointer goes into ProcMeshSections, so it holds only until a call grows or empties that
// array.
const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(const int32 SectionIndex) const
{
    if (SectionIndex < 0 || SectionIndex >= GetNumSections())
    {
        return nullptr;
    }
    return &ProcMeshSections[static_cast<size_t>(SectionIndex)];
}

FBoxSphereBounds UProceduralMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    FBox Box;
    for (const FProcMeshSection& Section : ProcMeshSections)
    {
        Box += Section.SectionLocalBox;
    }
    // Without vertices the bounds are a point at the component, as for an empty mesh.
    return Box.IsValid ? FBoxSphereBounds(Box).TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}

void UProceduralMeshComponent::GetCollisionBodies(bool, TArray<FCollisionBody>& OutBodies) const
{
    // Built when first asked for, so that creating many sections in a row costs one build. Moves
    // don't need another, as the transform is read afresh for each body below.
    if (!bSectionCollisionCurrent)
    {
        // One entry per section, so both arrays share an index; sections without collision keep an
        // empty entry, which the last loop skips.
        SectionCollision.assign(ProcMeshSections.size(), FTriangleMeshCollision());
        for (size_t Index = 0; Index < ProcMeshSections.size(); ++Index)
        {
            const FProcMeshSection& Section = ProcMeshSections[Index];
            if (!Section.bEnableCollision)
            {
                continue;
            }
            // A section made where nothing is drawn has no vertex buffer, and its positions are in
            // CollisionPositions instead.
            if (Section.ProcVertexBuffer.empty() && Index < CollisionPositions.size())
            {
                SectionCollision[Index].Build(CollisionPositions[Index], Section.ProcIndexBuffer);
                continue;
            }
            TArray<FVector> Positions;
            Positions.reserve(Section.ProcVertexBuffer.size());
            for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
            {
                Positions.push_back(Vertex.Position);
            }
            SectionCollision[Index].Build(Positions, Section.ProcIndexBuffer);
        }
        bSectionCollisionCurrent = true;
    }
    for (const FTriangleMeshCollision& Collision : SectionCollision)
    {
        if (!Collision.IsEmpty())
        {
            // The body points into SectionCollision, so it is good only until the sections change
            // and a later call rebuilds that array.
            OutBodies.push_back(FCollisionBody{GetComponentTransform(), Collision.GetBounds(), &Collision, INDEX_NONE});
        }
    }
}

bool UProceduralMeshComponent::IsValidSectionIndex(const int32 SectionIndex, const char* Operation) const
{
    if (SectionIndex >= 0 && SectionIndex < MaxMeshSections)
    {
        return true;
    }
    UE_LOG(LogPrimitiveComponent, Warning, "%s: %s has no section %d (0 to %d)", Operation, *GetFullName(),
           SectionIndex, MaxMeshSections - 1);
    return false;
}

void UProceduralMeshComponent::SectionsChanged()
{
    bSectionCollisionCurrent = false;
    UpdateBounds();
    MarkRenderStateDirty();
}
