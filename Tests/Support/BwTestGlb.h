#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstring>
#include <string>

// Small binary glTF files made in a test: a JSON chunk (given as text) and a binary chunk, or a whole model of
// triangles made from its positions and indices.
namespace BwTestGlb
{
inline void PutU32(TArray<uint8>& Bytes, const uint32 Value)
{
    for (int32 Shift = 0; Shift < 32; Shift += 8)
    {
        Bytes.push_back(static_cast<uint8>(Value >> Shift));
    }
}

inline void PutFloats(TArray<uint8>& Bytes, const TArray<float>& Values)
{
    for (const float Value : Values)
    {
        uint32 Bits = 0;
        std::memcpy(&Bits, &Value, sizeof(Bits));
        PutU32(Bytes, Bits);
    }
}

// A .glb: header, the JSON chunk padded with spaces, then the binary chunk (when there is one) padded with zeros.
inline TArray<uint8> Make(std::string Json, TArray<uint8> Bin = {}, const uint32 Version = 2)
{
    while (Json.size() % 4 != 0)
    {
        Json += ' ';
    }
    while (Bin.size() % 4 != 0)
    {
        Bin.push_back(0);
    }
    TArray<uint8> Bytes;
    PutU32(Bytes, 0x46546C67);
    PutU32(Bytes, Version);
    const uint32 Total = static_cast<uint32>(12 + 8 + Json.size() + (Bin.empty() ? 0 : 8 + Bin.size()));
    PutU32(Bytes, Total);
    PutU32(Bytes, static_cast<uint32>(Json.size()));
    PutU32(Bytes, 0x4E4F534A);
    Bytes.insert(Bytes.end(), Json.begin(), Json.end());
    if (!Bin.empty())
    {
        PutU32(Bytes, static_cast<uint32>(Bin.size()));
        PutU32(Bytes, 0x004E4942);
        Bytes.insert(Bytes.end(), Bin.begin(), Bin.end());
    }
    return Bytes;
}

// One mesh of triangles under one node: float positions (three a vertex, glTF metres, Y up) and 32-bit
// indices, with the node and primitive given as JSON text to add ("\"scale\": [-1, 1, 1]", "\"mode\": 5").
struct FModel
{
    TArray<float> Positions;
    TArray<uint32> Indices;
    std::string NodeExtra;
    std::string PrimitiveExtra;
    std::string DocumentExtra;
    // Accessors past the two given, and their bytes, appended after positions and indices.
    std::string MoreAccessors;
    std::string MoreViews;
    std::string Attributes;
    TArray<uint8> MoreBin;
};

inline TArray<uint8> Make(const FModel& Model)
{
    TArray<uint8> Bin;
    PutFloats(Bin, Model.Positions);
    const size_t PositionBytes = Bin.size();
    for (const uint32 Index : Model.Indices)
    {
        PutU32(Bin, Index);
    }
    const size_t IndexBytes = Bin.size() - PositionBytes;
    Bin.insert(Bin.end(), Model.MoreBin.begin(), Model.MoreBin.end());
    const std::string Views = "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" + std::to_string(PositionBytes) +
                              "},{\"buffer\":0,\"byteOffset\":" + std::to_string(PositionBytes) +
                              ",\"byteLength\":" + std::to_string(IndexBytes) + "}" + Model.MoreViews;
    const std::string Accessors =
        "{\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(Model.Positions.size() / 3) +
        ",\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5125,\"count\":" +
        std::to_string(Model.Indices.size()) + ",\"type\":\"SCALAR\"}" + Model.MoreAccessors;
    const std::string Json =
        "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":" + std::to_string(Bin.size()) +
        "}],\"bufferViews\":[" + Views + "],\"accessors\":[" + Accessors +
        "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0" + Model.Attributes + "},\"indices\":1" +
        Model.PrimitiveExtra + "}]}],\"nodes\":[{\"mesh\":0" + Model.NodeExtra +
        "}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0" + Model.DocumentExtra + "}";
    return Make(Json, Bin);
}

// A flat square of two triangles, 1 m a side, lying in glTF's ground plane (Y up).
inline FModel Square()
{
    FModel Model;
    Model.Positions = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    Model.Indices = {0, 2, 1, 0, 3, 2};
    return Model;
}
} // namespace BwTestGlb
