/*
 * Checks the .glb reader against files and documents built in memory, mostly as tables whose rows
 * hold an input and the exact reason expected. Two routes are used: Read sends whole files through
 * BwReadGlb, while FReaderOver parses a bare JSON text and sets an FBwGltfReader over it and a
 * chunk of filler bytes, so that single accessors, indices and images can be read alone. Several
 * tests take a packed file apart, edit its JSON and pack it again. An empty reason stands for a
 * successful read, and reasons are compared word for word, so rewording one in the reader breaks
 * rows here.
 */
#include "Models/BwGlbReader.h"

#include "Json/BwJsonValue.h"

#include "BwTestGlb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BwGlbReaderTestPrivate
{
using namespace BwTestGlb;

// What one read gave. Reason stays empty on success, and the container and primitive tests expect
// a refused file to leave no geometry in Model.
struct FRead
{
    bool bRead = false;
    std::string Reason;
    FBwReadModel Model;
};

// Reads with the default options, which keep the surface data such as colours and texture
// coordinates.
FRead Read(const TArray<uint8>& Bytes)
{
    FRead Result;
    Result.bRead = BwReadGlb(Bytes.data(), Bytes.size(), Result.Model, Result.Reason);
    return Result;
}

// One triangle's JSON with the given document members in front (a document without "scenes" is written whole).
std::string Triangle(const std::string& Members)
{
    // Members is pasted in as it stands, so it must be empty or end with a comma. The buffer is
    // the 48 bytes of TriangleBin: view 0 covers 3 positions of 12 bytes (36), view 1 the 3
    // indices of 4 bytes from offset 36. In glTF 5126 is a float and 5125 an unsigned 32-bit
    // integer.
    return "{" + Members +
           "\"buffers\":[{\"byteLength\":48}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,"
           "\"byteOffset\":36,\"byteLength\":12}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,"
           "\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5125,\"count\":3,\"type\":\"SCALAR\"}],\"meshes\":[{"
           "\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],\"nodes\":[{\"mesh\":0}]}";
}

TArray<uint8> TriangleBin()
{
    // Positions must come before indices, since Triangle's and Chain's second view starts at byte
    // 36.
    TArray<uint8> Bin;
    PutFloats(Bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    for (const uint32 Index : {0u, 1u, 2u})
    {
        PutU32(Bin, Index);
    }
    return Bin;
}

// A chain of nodes, each the child of the one before, the last holding the mesh.
std::string Chain(const int32 Depth)
{
    // With a Depth of 3, node 0 has child 1, node 1 has child 2 and node 2 holds the mesh; with 1,
    // node 0 holds it itself. The scene lists only node 0, so the mesh is reached by walking the
    // whole chain.
    std::string Nodes;
    for (int32 Node = 0; Node < Depth; ++Node)
    {
        Nodes += Node > 0 ? "," : "";
        Nodes += Node + 1 < Depth ? "{\"children\":[" + std::to_string(Node + 1) + "]}" : "{\"mesh\":0}";
    }
    return "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":48}],\"bufferViews\":[{\"buffer\":0,"
           "\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":12}],\"accessors\":[{\"bufferView\":0,"
           "\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5125,\"count\":"
           "3,\"type\":\"SCALAR\"}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
           "\"nodes\":[" +
           Nodes + "],\"scenes\":[{\"nodes\":[0]}]}";
}
} // namespace BwGlbReaderTestPrivate

using namespace BwGlbReaderTestPrivate;

TEST(BwGlbReader, TheContainerAndDocumentAreReadOrRefusedWithTheirReason)
{
    const std::string Asset = "\"asset\":{\"version\":\"2.0\"},";
    TArray<uint8> BinFirst;
    {
        // The binary chunk before the JSON chunk.
        std::string Json = Triangle(Asset);
        // A chunk's length in a .glb must be a multiple of 4. The JSON is filled up with spaces,
        // which a JSON parser skips; the 48 bytes of the binary chunk need no filling.
        while (Json.size() % 4 != 0)
        {
            Json += ' ';
        }
        const TArray<uint8> Bin = TriangleBin();
        // The file header is three 32-bit words, the last being the length of the whole file:
        // these 12 bytes, then an 8-byte chunk header and the data for each of the two chunks.
        PutU32(BinFirst, 0x46546C67);
        PutU32(BinFirst, 2);
        PutU32(BinFirst, static_cast<uint32>(12 + 8 + Bin.size() + 8 + Json.size()));
        PutU32(BinFirst, static_cast<uint32>(Bin.size()));
        PutU32(BinFirst, 0x004E4942);
        BinFirst.insert(BinFirst.end(), Bin.begin(), Bin.end());
        // Json.size() counts the added spaces, as it must, because they are written as part of the
        // chunk.
        PutU32(BinFirst, static_cast<uint32>(Json.size()));
        PutU32(BinFirst, 0x4E4F534A);
        BinFirst.insert(BinFirst.end(), Json.begin(), Json.end());
    }
    TArray<uint8> Cut = Make(Triangle(Asset), TriangleBin());
    // Drops the last four bytes while the lengths written in the file stay as they were, so the
    // file is shorter than it says.
    Cut.resize(Cut.size() - 4);
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        std::string Reason;
        int32 Vertices;
    };
    // The header's version and the asset's version are judged apart: the header must not say 1,
    // while the asset may say 2.1 but not 1.0. The two depth rows sit on either side of the limit:
    // a chain of 65 nodes still reaches its mesh, one of 66 is refused. A node met twice counts as
    // a loop even when it isn't its own ancestor, as the scene list 0, 0 shows.
    const FCase Cases[] = {
        {"one triangle without scenes", Make(Triangle(Asset), TriangleBin()), "", 3},
        {"an empty scene list", Make(Triangle(Asset + "\"scenes\":[],"), TriangleBin()), "", 3},
        {"the binary chunk first", BinFirst, "", 3},
        {"version 2.1", Make(Triangle("\"asset\":{\"version\":\"2.1\"},"), TriangleBin()), "", 3},
        {"a required texture transform",
         Make(Triangle(Asset + "\"extensionsRequired\":[\"KHR_texture_transform\"],"), TriangleBin()), "", 3},
        {"nothing", {}, "not a .glb file", 0},
        {"a header version of 1", Make(Triangle(Asset), TriangleBin(), 1), "it's glTF 1 (only 2)", 0},
        {"a file cut short", Cut, "the file is cut short", 0},
        {"version 1.0", Make(Triangle("\"asset\":{\"version\":\"1.0\"},"), TriangleBin()), "it's glTF 1.0 (only 2.x)",
         0},
        {"mesh compression",
         Make(Triangle(Asset + "\"extensionsRequired\":[\"KHR_draco_mesh_compression\"],"), TriangleBin()),
         "it needs the glTF extension KHR_draco_mesh_compression, which the game doesn't read (export it without "
         "compression)",
         0},
        {"not JSON", Make("{\"asset\":", TriangleBin()), "its JSON can't be read", 0},
        {"a default scene that isn't there",
         Make(Triangle(Asset + "\"scenes\":[{\"nodes\":[0]}],\"scene\":1,"), TriangleBin()),
         "its default scene doesn't exist", 0},
        {"a node listed twice", Make(Triangle(Asset + "\"scenes\":[{\"nodes\":[0,0]}],"), TriangleBin()),
         "its nodes form a loop", 0},
        {"65 nested nodes", Make(Chain(65), TriangleBin()), "", 3},
        {"66 nested nodes", Make(Chain(66), TriangleBin()), "its nodes nest too deeply", 0},
    };
    for (const FCase& Case : Cases)
    {
        const FRead Result = Read(Case.Bytes);
        EXPECT_EQ(Result.bRead, Case.Reason.empty()) << Case.Name << ": " << Result.Reason;
        EXPECT_EQ(Result.Reason, Case.Reason) << Case.Name;
        // Summed even after a refusal, so vertices left behind by a failed read would fail the
        // row.
        int32 Vertices = 0;
        for (const FBwReadPrimitive& Primitive : Result.Model.Primitives)
        {
            Vertices += Primitive.NumVertices();
        }
        EXPECT_EQ(Vertices, Case.Vertices) << Case.Name;
    }
}

TEST(BwGlbReader, ABufferOutsideTheFileIsRefusedEvenUnused)
{
    // The second uri carries its data in itself, yet it's refused with the same reason as the file
    // name: only the binary chunk counts as inside the file.
    for (const char* const Uri : {"\"mesh.bin\"", "\"data:application/octet-stream;base64,AAAA\""})
    {
        BwTestGlb::FModel Model = BwTestGlb::Square();
        Model.DocumentExtra = std::string(",\"extras\":{}");
        // The packed file is taken apart again below. After the 12-byte file header come the JSON
        // chunk's length at byte 12, its type, and its text from byte 20. The length is put
        // together from its two low bytes, which is enough for JSON shorter than 65536 bytes.
        TArray<uint8> Bytes = BwTestGlb::Make(Model);
        // A second buffer with a uri, used by nothing.
        const std::string Json(reinterpret_cast<const char*>(Bytes.data() + 20), Bytes[12] | (Bytes[13] << 8));
        std::string WithUri = Json;
        // The first closing bracket after this point has to be the end of the buffers list. The
        // new entry then lands behind buffer 0, and the views keep the buffer they name.
        const size_t Buffers = WithUri.find("\"buffers\":[");
        WithUri.insert(WithUri.find("]", Buffers), std::string(",{\"byteLength\":4,\"uri\":") + Uri + "}");
        // Positions and then indices, the same layout the square's views describe, so the second
        // buffer is the only reason to refuse the file.
        TArray<uint8> Bin;
        BwTestGlb::PutFloats(Bin, Model.Positions);
        for (const uint32 Index : Model.Indices)
        {
            BwTestGlb::PutU32(Bin, Index);
        }
        const FRead Result = Read(BwTestGlb::Make(WithUri, Bin));
        EXPECT_FALSE(Result.bRead) << Uri;
        EXPECT_EQ(Result.Reason, "it refers to a file outside the .glb (every buffer must be inside it)") << Uri;
    }
}

TEST(BwGlbReader, PrimitivesKeepWholeTrianglesWithinTheCaps)
{
    struct FCase
    {
        const char* Name;
        BwTestGlb::FModel Model;
        std::string Reason;
        int32 Triangles;
    };
    BwTestGlb::FModel Strip = BwTestGlb::Square();
    // Mode 5 is a triangle strip in glTF. The reader leaves it out rather than turning it into
    // triangles, and as the only primitive it leaves the file with none.
    Strip.PrimitiveExtra = ",\"mode\":5";
    BwTestGlb::FModel Four = BwTestGlb::Square();
    // Four indices give one triangle, 0 1 2; the left-over 3 is dropped without refusing the file.
    Four.Indices = {0, 1, 2, 3};
    BwTestGlb::FModel Two = BwTestGlb::Square();
    Two.Indices = {0, 1, 0, 1, 2, 3};
    Two.Indices.resize(2);
    BwTestGlb::FModel Past = BwTestGlb::Square();
    // The square has four vertices, 0 to 3, so 7 is out of range.
    Past.Indices = {0, 1, 7};
    const FCase Cases[] = {
        {"a square", BwTestGlb::Square(), "", 2},
        {"only a strip", Strip, "it has no triangle meshes", 0},
        {"four indices", Four, "", 1},
        {"an index past the vertices", Past, "a primitive's indices point past its vertices", 0},
    };
    for (const FCase& Case : Cases)
    {
        const FRead Result = Read(BwTestGlb::Make(Case.Model));
        EXPECT_EQ(Result.Reason, Case.Reason) << Case.Name;
        EXPECT_EQ(Result.Model.CountTriangles(), Case.Triangles) << Case.Name;
    }
    // Two indices make nothing; with no other triangle the file has none.
    const FRead Nothing = Read(BwTestGlb::Make(Two));
    EXPECT_EQ(Nothing.Model.CountTriangles(), 0);
}

TEST(BwGlbReader, TheTriangleCapIsTwoHundredThousand)
{
    // Both sides of the cap: 200000 is still read, one more is refused.
    for (const int32 Triangles : {200000, 200001})
    {
        BwTestGlb::FModel Model;
        // Three vertices serve all the triangles, which keeps the file far below the vertex cap,
        // so only the triangle count can refuse it. Repeated triangles are counted one by one.
        Model.Positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        Model.Indices.reserve(static_cast<size_t>(Triangles) * 3);
        for (int32 Triangle = 0; Triangle < Triangles; ++Triangle)
        {
            Model.Indices.insert(Model.Indices.end(), {0u, 1u, 2u});
        }
        const FRead Result = Read(BwTestGlb::Make(Model));
        EXPECT_EQ(Result.bRead, Triangles == 200000) << Triangles;
        if (Triangles > 200000)
        {
            EXPECT_EQ(Result.Reason, "it has more than 200000 triangles");
        }
    }
}

TEST(BwGlbReader, AnAccessorWithoutDataCountsAgainstTheVertexCap)
{
    // Two million positions that no buffer view holds would read as zeros.
    BwTestGlb::FModel Model = BwTestGlb::Square();
    // Comes after the square's two accessors and so is number 2. Without a bufferView it takes no
    // bytes from the file, so the size of the file puts no bound on its count.
    Model.MoreAccessors = ",{\"componentType\":5126,\"count\":2000000,\"type\":\"VEC3\"}";
    Model.Attributes = "";
    TArray<uint8> Bytes = BwTestGlb::Make(Model);
    std::string Json(reinterpret_cast<const char*>(Bytes.data() + 20), Bytes[12] | (Bytes[13] << 8));
    // 12 is the length of the text replaced, as 11 is in the next line. The primitive now takes
    // its positions from accessor 2 and has no indices; mode 4 is a plain list of triangles. Its
    // 2000000 vertices therefore stand directly against the cap of 1000000.
    Json.replace(Json.find("\"POSITION\":0"), 12, "\"POSITION\":2");
    Json.replace(Json.find("\"indices\":1"), 11, "\"mode\":4");
    TArray<uint8> Bin(Bytes.begin() + 20 + static_cast<ptrdiff_t>(Json.size()) + 8, Bytes.end());
    const FRead Result = Read(BwTestGlb::Make(Json, Bin));
    EXPECT_FALSE(Result.bRead);
    EXPECT_EQ(Result.Reason, "it has more than 1000000 vertices");
}

TEST(BwGlbReader, PlacesVerticesInCentimetresWithZUpAndMirroredNodesKeepTheirFront)
{
    BwTestGlb::FModel Model;
    // glTF measures in metres with Y up. The first vertex (0, 1, 2) must come out as (0, 200,
    // 100): each value times 100, with Y and Z changing places.
    Model.Positions = {0, 1, 2, 1, 1, 2, 0, 2, 2};
    Model.Indices = {0, 1, 2};
    const FRead Plain = Read(BwTestGlb::Make(Model));
    // Stops the test on a refused read, since the next line takes the first primitive without
    // looking whether there is one.
    ASSERT_TRUE(Plain.bRead) << Plain.Reason;
    const FBwReadPrimitive& Placed = Plain.Model.Primitives[0];
    EXPECT_NEAR(Placed.Positions[0], 0.0f, 1e-4f);
    EXPECT_NEAR(Placed.Positions[1], 200.0f, 1e-4f);
    EXPECT_NEAR(Placed.Positions[2], 100.0f, 1e-4f);

    // A scale of -1 on one axis mirrors the shape, which alone would turn the triangle's front to
    // the back. The reader makes up for it by swapping the last two indices, so a, b, c becomes a,
    // c, b.
    Model.NodeExtra = ",\"scale\":[-1,1,1]";
    const FRead Mirrored = Read(BwTestGlb::Make(Model));
    ASSERT_TRUE(Mirrored.bRead) << Mirrored.Reason;
    const TArray<uint32>& Plain3 = Plain.Model.Primitives[0].Indices;
    const TArray<uint32>& Mirrored3 = Mirrored.Model.Primitives[0].Indices;
    EXPECT_EQ(Plain3[0], Mirrored3[0]);
    EXPECT_EQ(Plain3[1], Mirrored3[2]) << "the winding turns with the mirror";
    EXPECT_EQ(Plain3[2], Mirrored3[1]);
}

TEST(BwGlbReader, ColoursComeWithAlphaAndMustMatchThePositions)
{
    BwTestGlb::FModel Model = BwTestGlb::Square();
    // Red, green, blue and white in three bytes each, one colour for each of the four vertices.
    TArray<uint8> Colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    Model.MoreBin = Colours;
    // The square fills 72 bytes, 48 of positions and 24 for six 4-byte indices, so the added 12
    // bytes start there. This is view 2, read by accessor 2 below.
    Model.MoreViews = ",{\"buffer\":0,\"byteOffset\":72,\"byteLength\":12}";
    // 5121 is an unsigned byte in glTF, and normalized maps 0 to 255 onto 0 to 1.
    Model.MoreAccessors =
        ",{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":4,\"type\":\"VEC3\"}";
    Model.Attributes = ",\"COLOR_0\":2";
    const FRead Read4 = Read(BwTestGlb::Make(Model));
    ASSERT_TRUE(Read4.bRead) << Read4.Reason;
    const TArray<float>& Read4Colours = Read4.Model.Primitives[0].Colors;
    // Three components go in and four come out: 4 vertices times red, green, blue and alpha. Index
    // 3 is the first vertex's added alpha, index 5 the second vertex's green.
    ASSERT_EQ(Read4Colours.size(), 16u);
    EXPECT_FLOAT_EQ(Read4Colours[0], 1.0f);
    EXPECT_FLOAT_EQ(Read4Colours[3], 1.0f) << "alpha 1";
    EXPECT_FLOAT_EQ(Read4Colours[5], 1.0f);

    // Three colours for four positions. They lie inside their view and are of a type that reads,
    // so it's the count that refuses the file.
    Model.MoreAccessors =
        ",{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":3,\"type\":\"VEC3\"}";
    const FRead Short = Read(BwTestGlb::Make(Model));
    EXPECT_FALSE(Short.bRead);
    EXPECT_EQ(Short.Reason, "a primitive's colours don't match its positions");
}

// A run that never draws reads without the surface: the same positions and triangles, nothing of the surface,
// and the same files refused for the same reasons, since the surface is still checked.
TEST(BwGlbReader, AReadWithoutTheSurfaceKeepsTheShapeAndRefusesTheSameFiles)
{
    // The refused rows fail in different ways: three colours for four vertices, texture
    // coordinates that aren't VEC2, four float normals that need 48 bytes of a 12-byte view, and
    // accessor 7 where only 0 and 1 exist.
    struct FCase
    {
        const char* Name;
        std::string Accessor;
        std::string Attribute;
        bool bRead;
    };
    // The extra accessor's view holds twelve bytes after the positions and indices.
    const FCase Cases[] = {
        {"colours", "{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":4,\"type\":\"VEC3\"}",
         ",\"COLOR_0\":2", true},
        {"texture coordinates",
         "{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":4,\"type\":\"VEC2\"}",
         ",\"TEXCOORD_0\":2", true},
        {"too few colours",
         "{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":3,\"type\":\"VEC3\"}",
         ",\"COLOR_0\":2", false},
        {"texture coordinates of three",
         "{\"bufferView\":2,\"componentType\":5121,\"normalized\":true,\"count\":4,\"type\":\"VEC3\"}",
         ",\"TEXCOORD_0\":2", false},
        {"normals past their view", "{\"bufferView\":2,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"}",
         ",\"NORMAL\":2", false},
        {"normals of a missing accessor", "", ",\"NORMAL\":7", false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        BwTestGlb::FModel Model = BwTestGlb::Square();
        Model.MoreBin = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        Model.MoreViews = ",{\"buffer\":0,\"byteOffset\":72,\"byteLength\":12}";
        // The comma comes only with an accessor. A lone one would spoil the JSON, and the row
        // would be refused for another reason than the one it's about.
        Model.MoreAccessors = Case.Accessor.empty() ? std::string() : "," + Case.Accessor;
        Model.Attributes = Case.Attribute;
        const TArray<uint8> Bytes = BwTestGlb::Make(Model);
        const FRead Whole = Read(Bytes);
        FRead Shape;
        FBwGlbReadOptions Options;
        Options.bSurface = false;
        Shape.bRead = BwReadGlb(Bytes.data(), Bytes.size(), Shape.Model, Shape.Reason, Options);
        EXPECT_EQ(Whole.bRead, Case.bRead) << Whole.Reason;
        // Compared with the whole read and not with the table, so both reads have to take the same
        // decision and give the same words for it.
        EXPECT_EQ(Shape.bRead, Whole.bRead);
        EXPECT_EQ(Shape.Reason, Whole.Reason);
        // A refused model may have no primitive to compare.
        if (!Whole.bRead || !Shape.bRead)
        {
            continue;
        }
        ASSERT_EQ(Shape.Model.Primitives.size(), 1u);
        const FBwReadPrimitive& WithSurface = Whole.Model.Primitives[0];
        const FBwReadPrimitive& Without = Shape.Model.Primitives[0];
        EXPECT_EQ(Without.Positions, WithSurface.Positions);
        EXPECT_EQ(Without.Indices, WithSurface.Indices);
        // The whole read must have kept colours or texture coordinates; otherwise the empty arrays
        // checked next would prove nothing.
        EXPECT_FALSE(WithSurface.Colors.empty() && WithSurface.TexCoords.empty());
        EXPECT_TRUE(Without.Normals.empty() && Without.Colors.empty() && Without.TexCoords.empty());
        EXPECT_TRUE(Shape.Model.Images.empty());
    }
}

TEST(BwGlbReader, AccessorsAreCheckedAgainstTheirViews)
{
    // A VEC3 of floats takes 12 bytes. From offset 4, four of them end at 52, past the view's 48,
    // while three from offset 12 end exactly at 48. A count has to be a whole number above 0, and
    // 16777217, one more than 2 to the 24th, is already too many.
    struct FCase
    {
        const char* Name;
        std::string Accessor;
        std::string Reason;
    };
    // The positions' accessor replaced; its view holds 48 bytes (four VEC3 floats).
    const FCase Cases[] = {
        {"a MAT4", "{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"MAT4\"}",
         "an accessor has a type the game doesn't read (MAT4)"},
        {"signed 32-bit vectors", "{\"bufferView\":0,\"componentType\":5124,\"count\":4,\"type\":\"VEC3\"}",
         "an accessor has a type the game doesn't read (VEC3)"},
        {"a count of 0", "{\"bufferView\":0,\"componentType\":5126,\"count\":0,\"type\":\"VEC3\"}",
         "an accessor is missing its count or type"},
        {"a count of 16777217", "{\"bufferView\":0,\"componentType\":5126,\"count\":16777217,\"type\":\"VEC3\"}",
         "an accessor is missing its count or type"},
        {"a count of 2.5", "{\"bufferView\":0,\"componentType\":5126,\"count\":2.5,\"type\":\"VEC3\"}",
         "an accessor is missing its count or type"},
        {"one element past its view",
         "{\"bufferView\":0,\"byteOffset\":4,\"componentType\":5126,\"count\":4,"
         "\"type\":\"VEC3\"}",
         "an accessor runs past the end of its buffer view"},
        {"exactly to the end of its view",
         "{\"bufferView\":0,\"byteOffset\":12,\"componentType\":5126,\"count\":3,"
         "\"type\":\"VEC3\"}",
         ""},
        {"in another buffer", "{\"bufferView\":2,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"}",
         "an accessor's data isn't in the .glb's binary chunk"},
    };
    for (const FCase& Case : Cases)
    {
        BwTestGlb::FModel Model = BwTestGlb::Square();
        // Uses only vertices 0 to 2, so the row with three positions isn't refused for an index
        // past its vertices.
        Model.Indices = {0, 1, 2};
        // Becomes view 2, in buffer 1, and is used by the last row alone.
        Model.MoreViews = ",{\"buffer\":1,\"byteLength\":48}";
        TArray<uint8> Bytes = BwTestGlb::Make(Model);
        std::string Json(reinterpret_cast<const char*>(Bytes.data() + 20), Bytes[12] | (Bytes[13] << 8));
        // 13 is the length of the text searched for, so Start is the first accessor's opening
        // brace. End is just past the next closing brace, which is right as long as that accessor
        // has no object inside it.
        const size_t Start = Json.find("\"accessors\":[") + 13;
        const size_t End = Json.find("}", Start) + 1;
        Json.replace(Start, End - Start, Case.Accessor);
        // Puts one more entry at the front of the buffers list, so the document has a buffer 1 for
        // view 2 to name.
        Json.replace(Json.find("\"buffers\":[{"), 12, "\"buffers\":[{\"byteLength\":48},{");
        // The binary data starts after 20 bytes of headers, the JSON and the binary chunk's own
        // 8-byte header. The JSON's length is taken from Bytes, because Json has changed size by
        // now.
        TArray<uint8> Bin(Bytes.begin() + 20 + static_cast<ptrdiff_t>(Bytes[12] | (Bytes[13] << 8)) + 8, Bytes.end());
        const FRead Result = Read(BwTestGlb::Make(Json, Bin));
        EXPECT_EQ(Result.Reason, Case.Reason) << Case.Name;
    }
}

namespace BwGlbReaderTestPrivate
{
// A reader over a document given as text and a binary chunk of the given length (none for 0).
struct FReaderOver
{
    // Reader is given Document while it's still empty, and the text is parsed into it afterwards
    // in the body, so Reader can't be asked for anything before that. A length of 0 passes a null
    // pointer, which stands for a file without a binary chunk. The chunk holds 0x5a in each byte
    // until a test overwrites it.
    FReaderOver(const std::string& Json, const size_t BinLength)
        : Bin(BinLength, 0x5a), Reader(Document, BinLength ? Bin.data() : nullptr, BinLength, Error)
    {
        bDocument = FBwJsonParser::ParseDocument(reinterpret_cast<const uint8*>(Json.data()), Json.size(), Document);
    }
    // Members are built in the order declared here, whatever the constructor's list says.
    // Document, Bin and Error must stay above Reader, which is built from them.
    FBwJsonValue Document;
    // Reader was given a pointer into these bytes: a test may overwrite them in place but must not
    // resize the array.
    TArray<uint8> Bin;
    std::string Error;
    FBwGltfReader Reader;
    // Whether the text was valid JSON. The tests assert this first, so a slip in a row's text
    // isn't taken for a refusal by the reader.
    bool bDocument = false;
};

// One VEC3 float accessor (12 bytes an element) of `Count` elements over a 48-byte view at offset 16 of a
// 64-byte chunk, with the view's members given.
std::string StridedAccessor(const std::string& ViewExtra, const int32 Count, const std::string& AccessorOffset = "0")
{
    // ViewExtra must be empty or start with a comma. AccessorOffset is text, so that values such
    // as 2.5 and -4 can be written into the JSON.
    return "{\"bufferViews\":[{\"buffer\":0,\"byteOffset\":16,\"byteLength\":48" + ViewExtra +
           "}],\"accessors\":[{\"bufferView\":0,\"byteOffset\":" + AccessorOffset +
           ",\"componentType\":5126,\"count\":" + std::to_string(Count) + ",\"type\":\"VEC3\"}]}";
}

// One accessor over the whole of an 8-byte chunk, of the component type and element type given.
std::string AccessorOverEightBytes(const int32 ComponentType, const bool bNormalized, const int32 Count,
                                   const char* const Type)
{
    // Count times the element's size has to fit in the 8 bytes: two VEC2 of bytes take 4, one VEC2
    // of floats takes all 8.
    return "{\"bufferViews\":[{\"buffer\":0,\"byteLength\":8}],\"accessors\":[{\"bufferView\":0,\"componentType\":" +
           std::to_string(ComponentType) + ",\"normalized\":" + (bNormalized ? "true" : "false") +
           ",\"count\":" + std::to_string(Count) + ",\"type\":\"" + Type + "\"}]}";
}
} // namespace BwGlbReaderTestPrivate

TEST(BwGlbReader, StridesLieBetweenTheElementAndTwoHundredFiftyTwoBytes)
{
    struct FCase
    {
        const char* Name;
        std::string Json;
        std::string Error;
        uint64 Stride;
    };
    // An accessor needs (Count - 1) times the stride plus 12 bytes, here out of 48. At stride 16
    // three elements end at byte 44 and fit, while four would end at 60. With a single element the
    // stride adds nothing, so 252 reads; 256 is refused all the same, because the stride's upper
    // limit holds whatever the count. From offset 40 one element would end at 52.
    const FCase Cases[] = {
        {"no stride: packed", StridedAccessor("", 4), "", 12},
        {"a stride of 0: packed", StridedAccessor(",\"byteStride\":0", 4), "", 12},
        {"the element's size", StridedAccessor(",\"byteStride\":12", 4), "", 12},
        {"a byte less", StridedAccessor(",\"byteStride\":11", 2), "a buffer view's stride is smaller than its elements",
         0},
        {"256", StridedAccessor(",\"byteStride\":256", 1), "a buffer view's stride is smaller than its elements", 0},
        {"252, one element", StridedAccessor(",\"byteStride\":252", 1), "", 252},
        {"a stride of 2.5", StridedAccessor(",\"byteStride\":2.5", 1), "a buffer view has a bad offset or stride", 0},
        {"16 with the last element ending at the view's end", StridedAccessor(",\"byteStride\":16", 3), "", 16},
        {"16 and one element more", StridedAccessor(",\"byteStride\":16", 4),
         "an accessor runs past the end of its buffer view", 0},
        {"an accessor offset past the view", StridedAccessor("", 1, "40"),
         "an accessor runs past the end of its buffer view", 0},
        {"a negative accessor offset", StridedAccessor("", 1, "-4"), "a buffer view has a bad offset or stride", 0},
        {"an accessor offset of 2.5", StridedAccessor("", 1, "2.5"), "a buffer view has a bad offset or stride", 0},
        // The first member of a name counts: the view's offset stays 16.
        {"a second view offset", StridedAccessor(",\"byteOffset\":-4", 1), "", 12},
    };
    for (const FCase& Case : Cases)
    {
        FReaderOver Over(Case.Json, 64);
        ASSERT_TRUE(Over.bDocument) << Case.Name;
        FBwGltfAccessorView View;
        const bool bRead = Over.Reader.ReadAccessor(0, View);
        EXPECT_EQ(Over.Error, Case.Error) << Case.Name;
        EXPECT_EQ(bRead, Case.Error.empty()) << Case.Name;
        if (bRead)
        {
            EXPECT_EQ(View.Stride, Case.Stride) << Case.Name;
            // The view starts 16 bytes into the chunk, and the rows that read have an accessor
            // offset of 0, so nothing more is added.
            EXPECT_EQ(View.Data, Over.Bin.data() + 16) << Case.Name;
            EXPECT_EQ(View.Components, 3) << Case.Name;
        }
    }
}

TEST(BwGlbReader, AccessorViewsStayInsideTheBinaryChunk)
{
    using namespace BwGlbReaderTestPrivate;
    struct FCase
    {
        const char* Name;
        std::string Json;
        // 0 stands for a file with no binary chunk.
        size_t BinLength;
        std::string Error;
    };
    // Four unsigned bytes, so the accessor needs 4 bytes of its view. It starts with a comma
    // because the rows put it behind another member.
    const std::string Scalar = ",\"componentType\":5121,\"count\":4,\"type\":\"SCALAR\"";
    // A view of 4 bytes from 60 ends at 64 and fits; from 61 it ends at 65. In the row with
    // 4294967295 twice, offset and length add up to 8589934590, more than 32 bits hold, and it
    // must still be seen as past the end. A sparse member refuses the accessor by being there,
    // even when it's null. An accessor that names no view is no error, even without a chunk.
    const FCase Cases[] = {
        {"a view ending at the chunk's end",
         "{\"bufferViews\":[{\"buffer\":0,\"byteOffset\":60,\"byteLength\":4}],\"accessors\":[{\"bufferView\":0" +
             Scalar + "}]}",
         64, ""},
        {"a view a byte past it",
         "{\"bufferViews\":[{\"buffer\":0,\"byteOffset\":61,\"byteLength\":4}],\"accessors\":[{\"bufferView\":0" +
             Scalar + "}]}",
         64, "a buffer view runs past the end of the file"},
        {"a view starting past it",
         "{\"bufferViews\":[{\"buffer\":0,\"byteOffset\":4294967295,\"byteLength\":4294967295}],\"accessors\":[{"
         "\"bufferView\":0" +
             Scalar + "}]}",
         64, "a buffer view runs past the end of the file"},
        {"no binary chunk",
         "{\"bufferViews\":[{\"buffer\":0,\"byteLength\":4}],\"accessors\":[{\"bufferView\":0" + Scalar + "}]}", 0,
         "an accessor's data isn't in the .glb's binary chunk"},
        {"buffer 1",
         "{\"bufferViews\":[{\"buffer\":1,\"byteLength\":4}],\"accessors\":[{\"bufferView\":0" + Scalar + "}]}", 64,
         "an accessor's data isn't in the .glb's binary chunk"},
        {"a view that doesn't exist", "{\"bufferViews\":[],\"accessors\":[{\"bufferView\":0" + Scalar + "}]}", 64,
         "an accessor's buffer view doesn't exist"},
        {"a view without its length",
         "{\"bufferViews\":[{\"buffer\":0}],\"accessors\":[{\"bufferView\":0" + Scalar + "}]}", 64,
         "an accessor's buffer view doesn't exist"},
        {"sparse", "{\"accessors\":[{\"sparse\":null" + Scalar + "}]}", 64, "it uses sparse accessors"},
        {"no accessors", "{}", 64, "a mesh refers to an accessor that doesn't exist"},
        {"an accessor that isn't an object", "{\"accessors\":[3]}", 64,
         "a mesh refers to an accessor that doesn't exist"},
        {"no type", "{\"accessors\":[{\"componentType\":5121,\"count\":4}]}", 64,
         "an accessor is missing its count or type"},
        {"no view: no data, but read", "{\"accessors\":[{\"normalized\":true" + Scalar + "}]}", 0, ""},
    };
    for (const FCase& Case : Cases)
    {
        FReaderOver Over(Case.Json, Case.BinLength);
        ASSERT_TRUE(Over.bDocument) << Case.Name;
        FBwGltfAccessorView View;
        EXPECT_EQ(Over.Reader.ReadAccessor(0, View), Case.Error.empty()) << Case.Name;
        EXPECT_EQ(Over.Error, Case.Error) << Case.Name;
    }
    // The last row's document again, now for what the view holds: a null Data, but count and
    // stride as if the bytes were there. Code that walks a view has to check Data before using it.
    FReaderOver NoData("{\"accessors\":[{\"normalized\":true" + Scalar + "}]}", 0);
    FBwGltfAccessorView View;
    ASSERT_TRUE(NoData.Reader.ReadAccessor(0, View));
    EXPECT_EQ(View.Data, nullptr);
    EXPECT_EQ(View.Count, 4u);
    EXPECT_EQ(View.Stride, 1u);
    EXPECT_TRUE(View.bNormalized);
}

TEST(BwGlbReader, EachComponentTypeReadsAsItsNumbers)
{
    using namespace BwGlbReaderTestPrivate;
    struct FCase
    {
        const char* Name;
        int32 ComponentType;
        bool bNormalized;
        const char* Type;
        int32 Count;
        TArray<uint8> Bytes;
        // One flat list, element after element, so two VEC2 give four values.
        TArray<double> Values;
    };
    // Numbers are stored low byte first. FF 80 is 0x80FF, which is 33023 unsigned and -32513
    // signed; 01 7F is 32513 either way.
    const TArray<uint8> Mixed = {0xFF, 0x80, 0x01, 0x7F, 0x00, 0x00, 0x00, 0x00};
    // Normalized signed values are divided by the largest positive one, 127 or 32767, so -128
    // would come out just below -1 and is held there. Unsigned ones are divided by 255 or 65535
    // and need no such stop.
    const FCase Cases[] = {
        {"signed bytes", 5120, false, "VEC4", 1, Mixed, {-1.0, -128.0, 1.0, 127.0}},
        {"signed bytes, normalized (the lowest stops at -1)",
         5120,
         true,
         "VEC4",
         1,
         Mixed,
         {-1.0 / 127.0, -1.0, 1.0 / 127.0, 1.0}},
        {"bytes", 5121, false, "VEC2", 2, Mixed, {255.0, 128.0, 1.0, 127.0}},
        {"bytes, normalized", 5121, true, "VEC4", 1, Mixed, {1.0, 128.0 / 255.0, 1.0 / 255.0, 127.0 / 255.0}},
        {"shorts", 5122, false, "VEC2", 1, Mixed, {-32513.0, 32513.0}},
        {"shorts, normalized", 5122, true, "VEC2", 1, Mixed, {-32513.0 / 32767.0, 32513.0 / 32767.0}},
        {"unsigned shorts, normalized", 5123, true, "SCALAR", 2, Mixed, {33023.0 / 65535.0, 32513.0 / 65535.0}},
        {"unsigned ints", 5125, false, "VEC2", 1, Mixed, {2130804991.0, 0.0}},
        {"floats, a NaN read as 0",
         5126,
         false,
         "VEC2",
         1,
         {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x7F},
         {1.5, 0.0}},
        {"floats over a stride",
         5126,
         false,
         "SCALAR",
         2,
         {0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0xC0, 0x3F},
         {-0.25, 1.5}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FReaderOver Over(AccessorOverEightBytes(Case.ComponentType, Case.bNormalized, Case.Count, Case.Type), 8);
        ASSERT_TRUE(Over.bDocument);
        // Overwrites the filler in place after Reader was built over it, so the read below sees
        // these bytes.
        std::copy(Case.Bytes.begin(), Case.Bytes.end(), Over.Bin.begin());
        TArray<double> Values;
        int32 Components = 0;
        uint64 Count = 0;
        ASSERT_TRUE(Over.Reader.ReadFloatAttribute(0, 1, 4, Values, Components, Count)) << Over.Error;
        EXPECT_EQ(Count, static_cast<uint64>(Case.Count));
        // Ends the test on a wrong size, since the loop uses one index for both arrays.
        ASSERT_EQ(Values.size(), Case.Values.size());
        for (size_t Index = 0; Index < Values.size(); ++Index)
        {
            EXPECT_DOUBLE_EQ(Values[Index], Case.Values[Index]) << Index;
        }
    }
}

TEST(BwGlbReader, IndicesReadAsWholeNumbersOfEachType)
{
    using namespace BwGlbReaderTestPrivate;
    struct FCase
    {
        const char* Name;
        int32 ComponentType;
        int32 Count;
        TArray<uint32> Indices;
    };
    // The bytes FF 80 01 7F 02 00 00 00, read as each type of index; "normalized" changes nothing.
    const FCase Cases[] = {
        {"bytes", 5121, 8, {255, 128, 1, 127, 2, 0, 0, 0}},
        {"unsigned shorts", 5123, 4, {33023, 32513, 2, 0}},
        {"unsigned ints", 5125, 2, {2130804991, 2}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each row covers the whole 8 bytes: eight of 1, four of 2 or two of 4. Normalized is set
        // for all of them, and a byte of 255 must still come out as the index 255, not as 1.
        FReaderOver Over(AccessorOverEightBytes(Case.ComponentType, true, Case.Count, "SCALAR"), 8);
        ASSERT_TRUE(Over.bDocument);
        const uint8 Bytes[] = {0xFF, 0x80, 0x01, 0x7F, 0x02, 0x00, 0x00, 0x00};
        std::copy(std::begin(Bytes), std::end(Bytes), Over.Bin.begin());
        TArray<uint32> Indices;
        ASSERT_TRUE(Over.Reader.ReadIndices(0, Indices)) << Over.Error;
        EXPECT_EQ(Indices, Case.Indices);
    }
}

TEST(BwGlbReader, AnImageIsCopiedOnceAndOneThatCantBeReadIsNotTriedAgain)
{
    using namespace BwGlbReaderTestPrivate;
    // Image 0 a PNG of 8 bytes at offset 8, image 1 a WebP, image 2 past the chunk's end.
    const std::string Json =
        "{\"bufferViews\":[{\"buffer\":0,\"byteOffset\":8,\"byteLength\":8},{\"buffer\":0,\"byteOffset\":60,"
        "\"byteLength\":8}],\"images\":[{\"bufferView\":0,\"mimeType\":\"image/png\"},{\"bufferView\":0,\"mimeType\":"
        "\"image/webp\"},{\"bufferView\":1,\"mimeType\":\"image/jpeg\"}],\"textures\":[{\"source\":0},{\"source\":1},"
        "{\"source\":2},{\"source\":7}]}";
    // The first view is bytes 8 to 15 of the chunk; the second would end at 68, past its 64.
    FReaderOver Over(Json, 64);
    ASSERT_TRUE(Over.bDocument);
    // Makes a material whose base colour uses the given texture. The number is a texture's and not
    // an image's: the reader gets from the texture to the image through its source.
    const auto Material = [](const int32 Texture)
    {
        const std::string Text =
            "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + std::to_string(Texture) + "}}}";
        FBwJsonValue Value;
        EXPECT_TRUE(FBwJsonParser::ParseDocument(reinterpret_cast<const uint8*>(Text.data()), Text.size(), Value));
        return Value;
    };
    FBwReadModel Model;
    // The result is the image's place in Model.Images. Asking twice has to give 0 both times and
    // leave a single image there, so materials that share a texture share one copy.
    EXPECT_EQ(Over.Reader.ReadImage(Material(0), Model), 0);
    EXPECT_EQ(Over.Reader.ReadImage(Material(0), Model), 0);
    ASSERT_EQ(Model.Images.size(), 1u);
    EXPECT_EQ(Model.Images[0].Bytes.size(), 8u);
    EXPECT_EQ(Model.Images[0].MimeType, "image/png");

    // Image 1 lies in the same view as image 0, whose bytes were just read, so only its type keeps
    // it out.
    EXPECT_EQ(Over.Reader.ReadImage(Material(1), Model), -1);
    // The WebP's slot is marked unreadable: asking again answers at once, even were its type now readable.
    const_cast<FBwJsonValue*>(Over.Document.Find("images"))->Items[1].Items[1].String = "image/png";
    // The type that was changed is the second member of image 1, its mimeType, and the new one was
    // accepted for image 0. The answer is still -1, so the first failure is remembered and the
    // type isn't looked at again.
    EXPECT_EQ(Over.Reader.ReadImage(Material(1), Model), -1);
    // Three more ways to have no image: texture 2 leads to data past the chunk's end, texture 3
    // names image 7, which isn't in the list, and texture 9 isn't there itself.
    EXPECT_EQ(Over.Reader.ReadImage(Material(2), Model), -1);
    EXPECT_EQ(Over.Reader.ReadImage(Material(3), Model), -1);
    EXPECT_EQ(Over.Reader.ReadImage(Material(9), Model), -1);
    // An empty value has no base colour texture to follow, and that gives -1 as well.
    FBwJsonValue NoTexture;
    EXPECT_EQ(Over.Reader.ReadImage(NoTexture, Model), -1);
    EXPECT_EQ(Model.Images.size(), 1u);
    // An image that can't be read doesn't refuse the model: the caller gets -1 and Error stays
    // empty, unlike with accessors, where a failed read sets it.
    EXPECT_TRUE(Over.Error.empty());
}
