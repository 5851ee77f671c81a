#include "Materials/StaticMeshFromModel.h"

#include "Assets/AssetLoader.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Models/BwGlbReader.h"
#include "UObject/Casts.h"

#include <bit>
#include <cmath>

namespace BwStaticMeshFromModelPrivate
{
// A .glb in Content/ is read whole; a model file of this size is far past any model's.
constexpr int64 MaxModelFileBytes = 256 * 1024 * 1024;

uint8 ToByte(const float Share)
{
    return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Share * 255.0f), 0, 255));
}

// A model's corners mostly share their colours with their neighbours, so each channel keeps its last
// conversion: thousands of corners then cost a handful of powers, and every byte is what the power gives.
class FLinearByteMemo
{
public:
    uint8 Convert(const float Encoded)
    {
        const uint32 Bits = std::bit_cast<uint32>(Encoded);
        if (!bKnown || Bits != LastBits)
        {
            LastByte = ToByte(BwSrgbToLinear(Encoded));
            LastBits = Bits;
            bKnown = true;
        }
        return LastByte;
    }

private:
    bool bKnown = false;
    uint32 LastBits = 0;
    uint8 LastByte = 0;
};

// The primitive's whole triangles, its vertices numbered from First in the mesh.
void AddTriangles(const FBwReadPrimitive& Primitive, const uint32 First, UStaticMesh& Mesh)
{
    const uint32 Count = static_cast<uint32>(Primitive.NumVertices());
    for (size_t Index = 0; Index + 2 < Primitive.Indices.size(); Index += 3)
    {
        const uint32 A = Primitive.Indices[Index];
        const uint32 B = Primitive.Indices[Index + 1];
        const uint32 C = Primitive.Indices[Index + 2];
        if (A == B || B == C || A == C || A >= Count || B >= Count || C >= Count)
        {
            continue;
        }
        // The engine's front is (B - A) x (C - A); a glTF face, counter-clockwise in glTF's right-handed axes,
        // turns the other way in ours, so its second and third corners trade places.
        Mesh.Indices.push_back(First + A);
        Mesh.Indices.push_back(First + C);
        Mesh.Indices.push_back(First + B);
    }
}

// "/Game/X/Tower.Tower" is Content/X/Tower.glb: a static mesh read from its file.
bool ReadModelFile(UObject& Asset, const FString& Filename, FString& OutError)
{
    UStaticMesh* const Mesh = Cast<UStaticMesh>(&Asset);
    if (!Mesh)
    {
        OutError = "it is no static mesh";
        return false;
    }
    const int64 Size = IFileManager::Get().FileSize(Filename);
    if (Size < 0 || Size > MaxModelFileBytes)
    {
        OutError = Size < 0 ? FString("its file can't be read")
                            : FString::Printf("its file is over %lld bytes", static_cast<long long>(MaxModelFileBytes));
        return false;
    }
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Filename))
    {
        OutError = "its file can't be read";
        return false;
    }
    FBwReadModel Model;
    std::string Reason;
    FBwGlbReadOptions Options;
    // A run that never draws keeps the positions (bounds, collision) and leaves the surface to drawing.
    Options.bSurface = FApp::CanEverRender();
    if (!BwReadGlb(Bytes.data(), Bytes.size(), Model, Reason, Options))
    {
        OutError = FString(Reason.c_str());
        return false;
    }
    return BwFillStaticMesh(*Mesh, std::move(Model), nullptr, OutError);
}

[[maybe_unused]] const bool bModelReaderRegistered =
    (FAssetLoader::RegisterMediaKind(".glb", &UStaticMesh::StaticClass, &ReadModelFile), true);
} // namespace BwStaticMeshFromModelPrivate

float BwSrgbToLinear(const float Encoded)
{
    const double C = Encoded;
    return static_cast<float>(C <= 0.04045 ? C * 0.07739938 : std::pow(C * 0.94786733 + 0.052132703, 2.4));
}

bool BwFillStaticMesh(UStaticMesh& Mesh, FBwReadModel Model, UMaterialInterface* const Material, FString& OutError)
{
    using namespace BwStaticMeshFromModelPrivate;
    Mesh.Vertices.clear();
    Mesh.Indices.clear();
    Mesh.Sections.clear();
    Mesh.StaticMaterials.clear();
    size_t NumVertices = 0;
    size_t NumIndices = 0;
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        NumVertices += static_cast<size_t>(Primitive.NumVertices());
        NumIndices += Primitive.Indices.size();
    }
    Mesh.Vertices.reserve(NumVertices);
    Mesh.Indices.reserve(NumIndices);
    FLinearByteMemo Red;
    FLinearByteMemo Green;
    FLinearByteMemo Blue;
    // Only drawing reads a vertex's normal, colour and texture coordinates: a run that never draws keeps the
    // positions and leaves the rest at their defaults.
    const bool bSurface = FApp::CanEverRender();
    for (FBwReadPrimitive& Primitive : Model.Primitives)
    {
        const int32 Count = Primitive.NumVertices();
        const uint32 First = static_cast<uint32>(Mesh.Vertices.size());
        if (!bSurface)
        {
            for (int32 Vertex = 0; Vertex < Count; ++Vertex)
            {
                const float* const P = &Primitive.Positions[static_cast<size_t>(Vertex) * 3];
                Mesh.Vertices.emplace_back().Position = FVector(P[0], P[1], P[2]);
            }
            AddTriangles(Primitive, First, Mesh);
            continue;
        }
        if (static_cast<int32>(Primitive.Normals.size()) != Count * 3)
        {
            Primitive.ComputeNormals();
        }
        Primitive.BakeBaseColor();
        const bool bTexCoords = static_cast<int32>(Primitive.TexCoords.size()) == Count * 2;
        for (int32 Vertex = 0; Vertex < Count; ++Vertex)
        {
            FStaticMeshVertex& Made = Mesh.Vertices.emplace_back();
            const float* const P = &Primitive.Positions[static_cast<size_t>(Vertex) * 3];
            const float* const N = &Primitive.Normals[static_cast<size_t>(Vertex) * 3];
            const float* const C = &Primitive.Colors[static_cast<size_t>(Vertex) * 4];
            Made.Position = FVector(P[0], P[1], P[2]);
            Made.Normal = FVector(N[0], N[1], N[2]);
            Made.UV = bTexCoords ? FVector2D(Primitive.TexCoords[static_cast<size_t>(Vertex) * 2],
                                             Primitive.TexCoords[static_cast<size_t>(Vertex) * 2 + 1])
                                 : FVector2D(0.0, 0.0);
            Made.Color = FColor(Red.Convert(C[0]), Green.Convert(C[1]), Blue.Convert(C[2]), ToByte(C[3]));
        }
        AddTriangles(Primitive, First, Mesh);
    }
    if (Mesh.Indices.empty())
    {
        Mesh.Vertices.clear();
        OutError = "it has no triangles the game can draw";
        return false;
    }
    FStaticMeshSection Section;
    Section.FirstIndex = 0;
    Section.NumTriangles = static_cast<int32>(Mesh.Indices.size() / 3);
    Section.MaterialIndex = 0;
    Mesh.Sections = {Section};
    FStaticMaterial Slot;
    Slot.MaterialInterface = Material;
    Slot.MaterialSlotName = FName("Model");
    Mesh.StaticMaterials = {Slot};
    Mesh.bHasVertexColors = true;
    return true;
}
