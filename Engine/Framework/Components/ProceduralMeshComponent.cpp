#include "Components/ProceduralMeshComponent.h"

#include "Collision/CollisionBody.h"
#include "Components/ComponentLogs.h"

namespace BwProceduralMeshPrivate
{
// The array's entry for the vertex when the array has one per vertex, else the default.
template <class T>
T PerVertex(const TArray<T>* Values, const size_t NumVertices, const size_t Vertex, const T& Default)
{
    return Values && Values->size() == NumVertices ? (*Values)[Vertex] : Default;
}
} // namespace BwProceduralMeshPrivate

void FProcMeshSection::Reset()
{
    ProcVertexBuffer.clear();
    ProcIndexBuffer.clear();
    SectionLocalBox = FBox();
    bEnableCollision = false;
    bSectionVisible = true;
}

void UProceduralMeshComponent::CreateMeshSection(const int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                 const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                                                 const TArray<FProcMeshTangent>& Tangents, const bool bCreateCollision)
{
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
    using BwProceduralMeshPrivate::PerVertex;
    if (!IsValidSectionIndex(SectionIndex, "CreateMeshSection"))
    {
        return;
    }
    if (SectionIndex >= GetNumSections())
    {
        ProcMeshSections.resize(static_cast<size_t>(SectionIndex) + 1);
    }
    FProcMeshSection& Section = ProcMeshSections[static_cast<size_t>(SectionIndex)];
    Section.Reset();
    const size_t NumVertices = Vertices.size();
    Section.ProcVertexBuffer.resize(NumVertices);
    const FColor White(255, 255, 255, 255);
    for (size_t Index = 0; Index < NumVertices; ++Index)
    {
        FProcMeshVertex& Vertex = Section.ProcVertexBuffer[Index];
        Vertex.Position = Vertices[Index];
        Vertex.Normal = PerVertex(&Normals, NumVertices, Index, FVector(0.0, 0.0, 1.0));
        Vertex.Tangent = PerVertex(&Tangents, NumVertices, Index, FProcMeshTangent());
        if (Extras.LinearColors && Extras.LinearColors->size() == NumVertices)
        {
            Vertex.Color = (*Extras.LinearColors)[Index].ToFColor(Extras.bSRGBConversion);
        }
        else
        {
            Vertex.Color = PerVertex(Extras.Colors, NumVertices, Index, White);
        }
        Vertex.UV0 = PerVertex(Extras.UVs[0], NumVertices, Index, FVector2D::ZeroVector);
        Vertex.UV1 = PerVertex(Extras.UVs[1], NumVertices, Index, FVector2D::ZeroVector);
        Vertex.UV2 = PerVertex(Extras.UVs[2], NumVertices, Index, FVector2D::ZeroVector);
        Vertex.UV3 = PerVertex(Extras.UVs[3], NumVertices, Index, FVector2D::ZeroVector);
        Section.SectionLocalBox += Vertex.Position;
    }
    CopyTriangles(SectionIndex, Triangles, Section);
    Section.bEnableCollision = bCreateCollision;
    SectionsChanged();
}

void UProceduralMeshComponent::CopyTriangles(const int32 SectionIndex, const TArray<int32>& Triangles,
                                             FProcMeshSection& Section) const
{
    const int64 NumVertices = static_cast<int64>(Section.ProcVertexBuffer.size());
    int32 NumOutside = 0;
    int32 NumDegenerate = 0;
    Section.ProcIndexBuffer.reserve(Triangles.size() / 3 * 3);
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
        Section.ProcIndexBuffer.insert(Section.ProcIndexBuffer.end(),
                                       {static_cast<uint32>(A), static_cast<uint32>(B), static_cast<uint32>(C)});
    }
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
        ProcMeshSections[static_cast<size_t>(SectionIndex)].Reset();
        SectionsChanged();
    }
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
    ProcMeshSections.clear();
    SectionsChanged();
}

void UProceduralMeshComponent::SetMeshSectionVisible(const int32 SectionIndex, const bool bNewVisibility)
{
    if (SectionIndex >= 0 && SectionIndex < GetNumSections())
    {
        ProcMeshSections[static_cast<size_t>(SectionIndex)].bSectionVisible = bNewVisibility;
        MarkRenderStateDirty();
    }
}

bool UProceduralMeshComponent::IsMeshSectionVisible(const int32 SectionIndex) const
{
    const FProcMeshSection* const Section = GetProcMeshSection(SectionIndex);
    return Section && Section->bSectionVisible;
}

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
    if (!bSectionCollisionCurrent)
    {
        SectionCollision.assign(ProcMeshSections.size(), FTriangleMeshCollision());
        for (size_t Index = 0; Index < ProcMeshSections.size(); ++Index)
        {
            const FProcMeshSection& Section = ProcMeshSections[Index];
            if (!Section.bEnableCollision)
            {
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
