#pragma once

#include "Containers/Containers.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Text/Name.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include "StaticMesh.generated.h"

class UMaterialInterface;

// One corner of the mesh's triangles, in the mesh's own space (centimetres; X forward, Y right, Z up).
USTRUCT()
struct FStaticMeshVertex
{
    GENERATED_BODY()

    UPROPERTY() FVector Position = FVector::ZeroVector;
    // Unit length, pointing out of the surface.
    UPROPERTY() FVector Normal = FVector::UpVector;
    UPROPERTY() FVector2D UV = FVector2D::ZeroVector;
    // Multiplies the material's colour, each byte a linear share of 255; drawn only for a mesh that has them.
    UPROPERTY() FColor Color = FColor(255, 255, 255, 255);
};

// A material slot of the mesh: what its sections are drawn with unless a component overrides it.
USTRUCT()
struct FStaticMaterial
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<UMaterialInterface> MaterialInterface;
    UPROPERTY() FName MaterialSlotName;
};

// A run of triangles drawn with one material slot.
USTRUCT()
struct FStaticMeshSection
{
    GENERATED_BODY()

    // Where the section's indices start in the mesh's index list, and how many triangles follow.
    UPROPERTY() int32 FirstIndex = 0;
    UPROPERTY() int32 NumTriangles = 0;
    UPROPERTY() int32 MaterialIndex = 0;
};

// A model as data: triangles over a list of vertices, split into sections by material slot. The renderer
// draws it; the game reads its bounds and its slots. A triangle's front is the side its corners' cross product
// (B - A) x (C - A) points to.
UCLASS()
class UStaticMesh : public UObject
{
    GENERATED_BODY()
public:
    // The box around every vertex; not valid for a mesh without vertices. Worked out once for a list of vertices:
    // a mesh's data is made whole before it is used, and is known by its list, as its components know it.
    FBox GetBoundingBox() const;
    int32 GetNumVertices() const { return static_cast<int32>(Vertices.size()); }
    int32 GetNumTriangles() const { return static_cast<int32>(Indices.size() / 3); }

    const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
    // The slot's material; null for a slot the mesh doesn't have.
    UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

    // Whether the data can be drawn: whole triangles, indices within the vertices, sections within the indices
    // and naming slots the mesh has. A mesh read from a file is checked before it is used.
    bool IsValidMesh(FString& OutError) const;

    UPROPERTY() TArray<FStaticMeshVertex> Vertices;
    // Three per triangle, into Vertices.
    UPROPERTY() TArray<uint32> Indices;
    UPROPERTY() TArray<FStaticMeshSection> Sections;
    UPROPERTY() TArray<FStaticMaterial> StaticMaterials;
    // Its vertices' colours are drawn (models that carry their colours in their vertices).
    UPROPERTY() bool bHasVertexColors = false;

private:
    // GetBoundingBox's answer and the list it was worked out for: every enemy, tower and plant that shows the mesh
    // asks for it, and a model has thousands of vertices.
    mutable FBox BoundingBox;
    mutable const FStaticMeshVertex* BoxVertices = nullptr;
    mutable size_t BoxNumVertices = 0;
};
