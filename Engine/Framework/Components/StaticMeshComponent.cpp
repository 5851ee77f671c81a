/*
 * Gives a mesh component its bounds, materials and collision from the static mesh it points to.
 * The mesh's box and its triangle collision are cached, each beside a key made of the mesh and its
 * counts; the getters compare that key with the current mesh and rebuild when they differ. That is
 * why SetStaticMesh clears no cache itself.
 */
#include "Components/StaticMeshComponent.h"

#include "Collision/CollisionBody.h"
#include "Engine/CollisionProfile.h"
#include "Materials/StaticMesh.h"

UStaticMeshComponent::UStaticMeshComponent()
{
    SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

UStaticMeshComponent::~UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (StaticMesh.Get() == NewMesh)
    {
        return false;
    }
    // The pointer has to change first, since the bounds are worked out from the mesh it names.
    StaticMesh = NewMesh;
    UpdateBounds();
    MarkRenderStateDirty();
    return true;
}

UStaticMesh* UStaticMeshComponent::GetStaticMesh() const
{
    return StaticMesh.Get();
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
    return StaticMesh ? static_cast<int32>(StaticMesh->GetStaticMaterials().size()) : 0;
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(const int32 ElementIndex) const
{
    if (UMaterialInterface* const Override = Super::GetMaterial(ElementIndex))
    {
        return Override;
    }
    return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

FBox UStaticMeshComponent::GetLocalMeshBox() const
{
    return StaticMesh ? GetCachedMeshBox() : FBox();
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    const FBox Box = GetLocalMeshBox();
    if (!Box.IsValid)
    {
        return Super::CalcBounds(LocalToWorld);
    }
    return MovingBounds.Get(Box, LocalToWorld);
}

void UStaticMeshComponent::GetCollisionBodies(const bool bTraceComplex, TArray<FCollisionBody>& OutBodies) const
{
    const FBox Box = GetLocalMeshBox();
    if (!Box.IsValid)
    {
        return;
    }
    // Added to whatever the array holds already. The triangles are a pointer into this component's
    // cache, so they last no longer than the component and change with the next rebuild.
    OutBodies.push_back(
        FCollisionBody{GetComponentTransform(), Box, bTraceComplex ? GetComplexCollision() : nullptr, INDEX_NONE});
}

const FTriangleMeshCollision* UStaticMeshComponent::GetComplexCollision() const
{
    if (!StaticMesh)
    {
        return nullptr;
    }
    if (!IsKeyCurrent(CollisionKey))
    {
        TArray<FVector> Positions;
        Positions.reserve(StaticMesh->Vertices.size());
        for (const FStaticMeshVertex& Vertex : StaticMesh->Vertices)
        {
            Positions.push_back(Vertex.Position);
        }
        ComplexCollision.Build(Positions, StaticMesh->Indices);
        // Stored even when the build came out empty, so a mesh without triangles isn't built again
        // at each complex trace.
        CollisionKey = MakeKey();
    }
    return ComplexCollision.IsEmpty() ? nullptr : &ComplexCollision;
}

const FBox& UStaticMeshComponent::GetCachedMeshBox() const
{
    // A fresh key has no mesh and counts of -1, which already fits a component without a mesh, so
    // the default box stands. A mesh without vertices counts 0, differs from the fresh key and is
    // asked for its box.
    if (!IsKeyCurrent(BoxKey))
    {
        MeshBox = StaticMesh ? StaticMesh->GetBoundingBox() : FBox();
        BoxKey = MakeKey();
    }
    return MeshBox;
}

bool UStaticMeshComponent::IsKeyCurrent(const FMeshKey& Key) const
{
    // MakeKey's values without making its weak pointer (every moving mesh asks every frame): a mesh marked for
    // destruction reads as none through one.
    UStaticMesh* const Mesh = StaticMesh.Get();
    // The counts notice a mesh refilled in place: a key of 24 vertices and 36 indices no longer
    // fits once the same object holds 30 vertices. When the mesh is marked for destruction both
    // sides read as null, so the caches stay current. Any change here has to be matched in
    // MakeKey, or the caches would be rebuilt at every call.
    return Key.Mesh.Get() == (IsValid(Mesh) ? Mesh : nullptr) &&
           Key.NumVertices == (Mesh ? Mesh->GetNumVertices() : -1) &&
           Key.NumIndices == (Mesh ? static_cast<int32>(Mesh->Indices.size()) : -1);
}

UStaticMeshComponent::FMeshKey UStaticMeshComponent::MakeKey() const
{
    FMeshKey Key;
    Key.Mesh = StaticMesh.Get();
    Key.NumVertices = StaticMesh ? StaticMesh->GetNumVertices() : -1;
    Key.NumIndices = StaticMesh ? static_cast<int32>(StaticMesh->Indices.size()) : -1;
    return Key;
}
