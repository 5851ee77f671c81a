#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <string>

struct FBwJsonValue;

// A model read from a binary glTF 2.0 file (.glb): triangle primitives already placed by the node hierarchy, in
// centimetres in the engine's axes (glTF's up axis is the engine's Z), and the PNG or JPEG pictures embedded for
// their base colours. Memory only: the reader touches no engine object and runs on any thread.
struct FBwReadPrimitive
{
    // Three floats a vertex.
    TArray<float> Positions;
    // Three a vertex, unit length; empty when the file had none or its transform is degenerate.
    TArray<float> Normals;
    // Four a vertex (red, green, blue, alpha, 0 to 1); empty without COLOR_0.
    TArray<float> Colors;
    // Two a vertex, as stored; empty without TEXCOORD_0.
    TArray<float> TexCoords;
    // Three a triangle, each below the vertex count.
    TArray<uint32> Indices;
    float BaseColorFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Into the model's Images; -1 for none.
    int32 BaseColorImage = -1;

    int32 NumVertices() const { return static_cast<int32>(Positions.size() / 3); }
    // Smooth vertex normals from the triangles, larger ones weighing more.
    void ComputeNormals();
    // Every vertex gets a colour (white where there were none) with the base colour factor folded in.
    void BakeBaseColor();
    // One tangent a vertex, three floats each, from its normal.
    void ComputeTangents(TArray<float>& OutTangents) const;
};

struct FBwReadImage
{
    TArray<uint8> Bytes;
    // "image/png" or "image/jpeg".
    std::string MimeType;
};

struct FBwReadModel
{
    TArray<FBwReadPrimitive> Primitives;
    TArray<FBwReadImage> Images;

    int32 CountTriangles() const;
};

// What a read keeps besides the positions and triangles.
struct FBwGlbReadOptions
{
    // Normals, colours, texture coordinates and the pictures they map: only drawing reads them. Left out, they
    // are still checked, so a file is refused or read alike either way.
    bool bSurface = true;
};

// Reads a .glb: true with at least one primitive, or false with an empty model and the reason (a lower-case
// fragment such as "it has no triangle meshes"). Bounded: at most MaxTriangles triangles and MaxVertices vertices
// a file, 64 levels of nodes, FBwJsonParser's bounds on its JSON.
bool BwReadGlb(const uint8* Bytes, uint64 Length, FBwReadModel& OutModel, std::string& OutReason,
               const FBwGlbReadOptions& Options = FBwGlbReadOptions());

// A typed, strided view of the binary chunk that an accessor names.
struct FBwGltfAccessorView
{
    const uint8* Data = nullptr;
    uint64 Count = 0;
    uint64 Stride = 0;
    uint64 ComponentType = 0;
    int32 Components = 0;
    bool bNormalized = false;
};

// The state of reading one file.
class FBwGltfReader
{
public:
    static constexpr int32 MaxTriangles = 200000;
    // Vertices of all primitives together: an accessor without data would otherwise read as millions of zeros.
    static constexpr int64 MaxVertices = 1000000;
    static constexpr int32 MaxNodeDepth = 64;
    static constexpr uint64 MaxAccessorCount = 16777216;

    FBwGltfReader(const FBwJsonValue& InDocument, const uint8* InBinData, uint64 InBinLength, std::string& InError,
                  const FBwGlbReadOptions& InOptions = FBwGlbReadOptions())
        : Document(InDocument), BinData(InBinData), BinLength(InBinLength), Error(InError), Options(InOptions)
    {
    }

    bool ReadDocument(FBwReadModel& Model);
    bool ReadNode(uint64 NodeIndex, const double (&Parent)[16], int32 Depth, TArray<bool>& Visited,
                  FBwReadModel& Model);
    bool ReadPrimitive(const FBwJsonValue& Primitive, const double (&World)[16], FBwReadModel& Model);
    // Checks the attribute; its values are read unless bValues is false.
    bool ReadFloatAttribute(uint64 AccessorIndex, int32 FewestComponents, int32 MostComponents,
                            TArray<double>& OutValues, int32& OutComponents, uint64& OutCount, bool bValues = true);
    bool ReadIndices(uint64 AccessorIndex, TArray<uint32>& OutIndices);
    bool ReadAccessor(uint64 AccessorIndex, FBwGltfAccessorView& OutView);
    int32 ReadImage(const FBwJsonValue& Material, FBwReadModel& Model);
    bool SetError(const char* Text);
    bool SetError(const std::string& Text);

private:
    const FBwJsonValue& Document;
    const uint8* BinData = nullptr;
    uint64 BinLength = 0;
    std::string& Error;
    FBwGlbReadOptions Options;
    int64 Triangles = 0;
    int64 Vertices = 0;
    // The most elements the attribute being read may have, and whether going past it is the file's vertex cap
    // (else a mismatch with the positions).
    uint64 AttributeCountLimit = MaxVertices;
    bool bCountingVertices = true;
    TArray<int32> ImageSlots;
};

// Bytes a component of a glTF component type takes: 1, 2 or 4, or 0 for a type that isn't read.
uint64 BwGltfComponentSize(uint64 ComponentType);
// A node's local matrix, column-major: its "matrix", else translation x rotation x scale.
void BwGltfNodeTransform(const FBwJsonValue& Node, double (&OutMatrix)[16]);
void BwMultiplyMatrices(const double (&Parent)[16], const double (&Local)[16], double (&OutMatrix)[16]);
