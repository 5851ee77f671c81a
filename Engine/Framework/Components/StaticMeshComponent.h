#pragma once

#include "Collision/TriangleMeshCollision.h"
#include "Components/BoxSphereBounds.h"
#include "Components/MeshComponent.h"
#include "Math/Box.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "StaticMeshComponent.generated.h"

class UStaticMesh;

// Shows a static mesh. Its bounds and its collision come from the mesh: traces meet the box round the mesh's
// vertices (a flat mesh, as the plane, gives a flat box), or with complex tracing the mesh's triangles. Its
// collision profile starts as "BlockAllDynamic", as the engine's.
UCLASS()
class UStaticMeshComponent : public UMeshComponent
{
    GENERATED_BODY()
public:
    UStaticMeshComponent();
    ~UStaticMeshComponent() override;

    // False when it shows that mesh already. Null takes the mesh away.
    virtual bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const;

    // The mesh's slots; an override counts where there is one, else the mesh's own material.
    int32 GetNumMaterials() const override;
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

    // The box round the mesh's vertices in the component's own space; not valid without a mesh or vertices.
    FBox GetLocalMeshBox() const;

    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    void GetCollisionBodies(bool bTraceComplex, TArray<FCollisionBody>& OutBodies) const override;

protected:
    // The mesh's triangles for complex traces, made on first need for the mesh shown now.
    const FTriangleMeshCollision* GetComplexCollision() const;
    // The mesh's box in the mesh's own space, remembered for the mesh shown now.
    const FBox& GetCachedMeshBox() const;

    UPROPERTY() TObjectPtr<UStaticMesh> StaticMesh;

private:
    // What the caches were made from: a mesh is taken to be the same while it is the same object with the same
    // counts.
    struct FMeshKey
    {
        TWeakObjectPtr<UStaticMesh> Mesh;
        int32 NumVertices = -1;
        int32 NumIndices = -1;
    };
    bool IsKeyCurrent(const FMeshKey& Key) const;
    FMeshKey MakeKey() const;

    mutable FMeshKey BoxKey;
    mutable FBox MeshBox;
    // A moving mesh (an enemy walking) works its bounds out every frame, mostly without turning.
    mutable FMovingBoxBounds MovingBounds;
    mutable FMeshKey CollisionKey;
    mutable FTriangleMeshCollision ComplexCollision;
};
