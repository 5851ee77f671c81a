// Binary glTF models (folder themes' and the built-in theme's): a model read has whole triangles whose indices
// name its own vertices, no more vertices or triangles than the caps and a picture index in range (positions may
// be anything a float holds: the model's users measure them); a refusal gives its reason as a fragment.
#include "BwFuzz.h"
#include "Models/BwGlbReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::FInput Input(Data, Size);
    const TArray<uint8> Bytes = Input.TakeRestBytes();
    FBwReadModel Model;
    std::string Reason;
    if (!BwReadGlb(Bytes.data(), Bytes.size(), Model, Reason))
    {
        BW_FUZZ_CHECK(!Reason.empty() && Reason.back() != '.' && !std::isupper(static_cast<unsigned char>(Reason[0])),
                      "refused without a fragment: \"%s\"", Reason.c_str());
        BW_FUZZ_CHECK(Model.Primitives.empty() && Model.Images.empty(), "a refused model keeps what it read");
        return 0;
    }
    BW_FUZZ_CHECK(!Model.Primitives.empty(), "a model read without primitives");
    int64 Vertices = 0;
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        const int32 Count = Primitive.NumVertices();
        Vertices += Count;
        BW_FUZZ_CHECK(Primitive.Positions.size() % 3 == 0 && Primitive.Indices.size() % 3 == 0,
                      "a part triangle or vertex");
        BW_FUZZ_CHECK(Primitive.Normals.empty() || Primitive.Normals.size() == Primitive.Positions.size(),
                      "normals of another count");
        BW_FUZZ_CHECK(Primitive.Colors.empty() || Primitive.Colors.size() == static_cast<size_t>(Count) * 4,
                      "colours of another count");
        for (const uint32 Index : Primitive.Indices)
        {
            BW_FUZZ_CHECK(Index < static_cast<uint32>(Count), "index %u of %d vertices", Index, Count);
        }
        BW_FUZZ_CHECK(Primitive.BaseColorImage >= -1 &&
                          Primitive.BaseColorImage < static_cast<int32>(Model.Images.size()),
                      "picture %d of %zu", Primitive.BaseColorImage, Model.Images.size());
    }
    BW_FUZZ_CHECK(Vertices <= FBwGltfReader::MaxVertices, "%lld vertices", static_cast<long long>(Vertices));
    BW_FUZZ_CHECK(Model.CountTriangles() <= FBwGltfReader::MaxTriangles, "%d triangles", Model.CountTriangles());
    return 0;
}
