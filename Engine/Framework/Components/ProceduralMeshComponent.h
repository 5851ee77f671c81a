#pragma once

#include "Collision/TriangleMeshCollision.h"
#include "Components/MeshComponent.h"
#include "Containers/Containers.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include "ProceduralMeshComponent.generated.h"

// The direction of a vertex's texture U axis, and whether V runs the other way round.
USTRUCT()
struct FProcMeshTangent
{
    GENERATED_BODY()

    FProcMeshTangent() = default;
    FProcMeshTangent(const double X, const double Y, const double Z) : TangentX(X, Y, Z) {}
    FProcMeshTangent(const FVector& InTangentX, const bool bInFlipTangentY)
        : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY)
    {
    }

    UPROPERTY() FVector TangentX = FVector(1.0, 0.0, 0.0);
    UPROPERTY() bool bFlipTangentY = false;
};

USTRUCT()
struct FProcMeshVertex
{
    GENERATED_BODY()

    UPROPERTY() FVector Position = FVector::ZeroVector;
    UPROPERTY() FVector Normal = FVector(0.0, 0.0, 1.0);
    UPROPERTY() FProcMeshTangent Tangent;
    UPROPERTY() FColor Color = FColor(255, 255, 255, 255);
    UPROPERTY() FVector2D UV0 = FVector2D::ZeroVector;
    UPROPERTY() FVector2D UV1 = FVector2D::ZeroVector;
    UPROPERTY() FVector2D UV2 = FVector2D::ZeroVector;
    UPROPERTY() FVector2D UV3 = FVector2D::ZeroVector;
};

// One section: vertices, three indices per triangle, and the box round its vertices, in the component's space. In a
// run that can never draw, the vertex buffer stays empty: only drawing reads more than the positions.
USTRUCT()
struct FProcMeshSection
{
    GENERATED_BODY()

    void Reset();

    UPROPERTY() TArray<FProcMeshVertex> ProcVertexBuffer;
    UPROPERTY() TArray<uint32> ProcIndexBuffer;
    UPROPERTY() FBox SectionLocalBox;
    // Traces meet its triangles.
    UPROPERTY() bool bEnableCollision = false;
    UPROPERTY() bool bSectionVisible = true;
};

// A mesh made by the game while it runs, in numbered sections, each drawn with the material slot of its number.
// Sections with collision collide with their triangles, for simple and complex traces alike.
UCLASS()
class UProceduralMeshComponent : public UMeshComponent
{
    GENERATED_BODY()
public:
    // Section numbers from 0 up to this are taken.
    static constexpr int32 MaxMeshSections = 1024;

    // Makes (or replaces) the section. A per-vertex array of another length than Vertices is not used: its
    // default goes to every vertex (normal up, white, UV 0, tangent along X). Triangles come three indices at a
    // time (a last incomplete one is dropped); a triangle naming a vertex the section doesn't have, or the same
    // vertex twice, is dropped with a warning. A section number out of range is refused with a warning.
    void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
                           const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
                           const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
                           bool bCreateCollision);
    // As above with linear colours, kept as they are or (bSRGBConversion) encoded as sRGB.
    void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
                                       const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                       const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
                                       const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
                                       bool bSRGBConversion = false);
    void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
                                       const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                       const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
                                       const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
                                       const TArray<FLinearColor>& VertexColors,
                                       const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
                                       bool bSRGBConversion = false);
    // Empties the section; its number stays taken (GetNumSections doesn't change).
    void ClearMeshSection(int32 SectionIndex);
    void ClearAllMeshSections();
    void SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility);
    bool IsMeshSectionVisible(int32 SectionIndex) const;

    int32 GetNumSections() const { return static_cast<int32>(ProcMeshSections.size()); }
    // Null for a section it doesn't have.
    const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;

    // One slot per section.
    int32 GetNumMaterials() const override { return GetNumSections(); }
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    void GetCollisionBodies(bool bTraceComplex, TArray<FCollisionBody>& OutBodies) const override;

private:
    // A vertex's colour and texture coordinates as the section stores them.
    struct FVertexExtras
    {
        const TArray<FColor>* Colors = nullptr;
        const TArray<FLinearColor>* LinearColors = nullptr;
        bool bSRGBConversion = false;
        const TArray<FVector2D>* UVs[4] = {nullptr, nullptr, nullptr, nullptr};
    };

    void CreateSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
                       const TArray<FVector>& Normals, const TArray<FProcMeshTangent>& Tangents,
                       const FVertexExtras& Extras, bool bCreateCollision);
    void FillVertexBuffer(const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
                          const TArray<FProcMeshTangent>& Tangents, const FVertexExtras& Extras,
                          FProcMeshSection& Section) const;
    void CopyTriangles(int32 SectionIndex, size_t NumSectionVertices, const TArray<int32>& Triangles,
                       FProcMeshSection& Section) const;
    bool IsValidSectionIndex(int32 SectionIndex, const char* Operation) const;
    void SectionsChanged();

    UPROPERTY() TArray<FProcMeshSection> ProcMeshSections;

    // The positions of each section with collision, kept here instead of a vertex buffer where nothing draws.
    TArray<TArray<FVector>> CollisionPositions;
    // The triangles of each section with collision, made on first need after the sections last changed.
    mutable TArray<FTriangleMeshCollision> SectionCollision;
    mutable bool bSectionCollisionCurrent = false;
};
