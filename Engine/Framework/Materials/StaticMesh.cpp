/*
 * Answers questions about a mesh's data: the box around it, the material in a slot, and whether
 * its lists agree with each other. The box is kept in mutable members, so even the const
 * GetBoundingBox can write to the mesh. IsValidMesh stops at the first mismatch and describes it
 * in OutError, which is left alone when the mesh passes.
 */
#include "Materials/StaticMesh.h"

#include "Materials/MaterialInterface.h"

// The kept box is known by the vertex buffer's address and length, so positions must be final
// before the first call: moving a vertex within the same buffer doesn't bring a new box.
FBox UStaticMesh::GetBoundingBox() const
{
    if (BoxVertices == Vertices.data() && BoxNumVertices == Vertices.size())
    {
        return BoundingBox;
    }
    FBox Box;
    for (const FStaticMeshVertex& Vertex : Vertices)
    {
        Box += Vertex.Position;
    }
    BoundingBox = Box;
    BoxVertices = Vertices.data();
    BoxNumVertices = Vertices.size();
    return Box;
}

UMaterialInterface* UStaticMesh::GetMaterial(const int32 MaterialIndex) const
{
    if (MaterialIndex < 0 || MaterialIndex >= static_cast<int32>(StaticMaterials.size()))
    {
        return nullptr;
    }
    return StaticMaterials[static_cast<size_t>(MaterialIndex)].MaterialInterface.Get();
}

bool UStaticMesh::IsValidMesh(FString& OutError) const
{
    if (Indices.size() % 3 != 0)
    {
        OutError = FString::Printf("%d indices make no whole number of triangles", static_cast<int32>(Indices.size()));
        return false;
    }
    for (size_t Index = 0; Index < Indices.size(); ++Index)
    {
        if (Indices[Index] >= Vertices.size())
        {
            OutError = FString::Printf("index %d names vertex %u of %d", static_cast<int32>(Index), Indices[Index],
                                       GetNumVertices());
            return false;
        }
    }
    const int64 NumIndices = static_cast<int64>(Indices.size());
    for (size_t Index = 0; Index < Sections.size(); ++Index)
    {
        const FStaticMeshSection& Section = Sections[Index];
        // Worked out in 64 bits, since three times a large triangle count would overflow an int32.
        // A section with FirstIndex 6 and 4 triangles ends at 6 + 12 = 18, which fits a list of
        // exactly 18 indices.
        const int64 End = static_cast<int64>(Section.FirstIndex) + 3 * static_cast<int64>(Section.NumTriangles);
        if (Section.FirstIndex < 0 || Section.NumTriangles < 0 || End > NumIndices)
        {
            OutError = FString::Printf("section %d lies outside the %lld indices", static_cast<int32>(Index),
                                       static_cast<long long>(NumIndices));
            return false;
        }
        if (Section.MaterialIndex < 0 || Section.MaterialIndex >= static_cast<int32>(StaticMaterials.size()))
        {
            OutError = FString::Printf("section %d names material slot %d of %d", static_cast<int32>(Index),
                                       Section.MaterialIndex, static_cast<int32>(StaticMaterials.size()));
            return false;
        }
    }
    return true;
}
