/*
 * Turns the bytes of a .glb file into triangle lists placed in one shared space, with optional
 * normals, colours, texture coordinates and images. BwReadGlb checks the header, finds the JSON
 * and binary chunks and gives them to FBwGltfReader, whose ReadDocument walks the node tree
 * through ReadNode and ReadPrimitive; ReadAccessor maps an accessor to checked bytes. The reader's
 * methods share the Error text and running vertex and triangle counts, and a false return ends the
 * whole read. The methods of FBwReadPrimitive work on the finished result: ComputeTangents uses
 * Normals, so those must be there first.
 */
#include "Models/BwGlbReader.h"

#include "Json/BwJsonValue.h"

#include <cmath>
#include <cstring>

namespace BwGlbReaderPrivate
{
constexpr uint32 GlbMagic = 0x46546C67;
constexpr uint32 JsonChunk = 0x4E4F534A;
constexpr uint32 BinChunk = 0x004E4942;

// Built byte by byte, so the address needs no alignment and the host's byte order doesn't matter:
// 02 00 00 00 gives 2. The casts come before the shifts because a byte of 0x80 or more shifted by
// 24 wouldn't fit a signed int.
uint32 ReadU32(const uint8* const Bytes)
{
    return uint32(Bytes[0]) | (uint32(Bytes[1]) << 8) | (uint32(Bytes[2]) << 16) | (uint32(Bytes[3]) << 24);
}

// A missing key arrives as null from Find, so one test covers both an absent value and one that
// can't be read as an index.
bool GetIndex(const FBwJsonValue* const Value, uint64& OutIndex)
{
    return Value && Value->GetUInt32(OutIndex);
}

// The object at the index of a top-level array of the document; null when there is none.
const FBwJsonValue* FindElement(const FBwJsonValue& Document, const char* const Array, const uint64 Index)
{
    const FBwJsonValue* const List = Document.Find(Array);
    if (!List || List->Kind != EBwJsonKind::Array || Index >= List->Items.size())
    {
        return nullptr;
    }
    const FBwJsonValue& Element = List->Items[static_cast<size_t>(Index)];
    return Element.Kind == EBwJsonKind::Object ? &Element : nullptr;
}

void Identity(double (&Out)[16])
{
    for (int32 Index = 0; Index < 16; ++Index)
    {
        // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
        Out[Index] = (Index % 5 == 0) ? 1.0 : 0.0;
    }
}

// A number of an array of the given length, or the default.
double NumberAt(const FBwJsonValue& Array, const size_t Index, const double Default)
{
    const FBwJsonValue& Element = Array.Items[Index];
    return Element.Kind == EBwJsonKind::Number ? Element.Number : Default;
}

// An array of the wrong length is treated as not there, so the caller's defaults stay.
const FBwJsonValue* FixedArray(const FBwJsonValue& Node, const char* const Name, const size_t Count)
{
    const FBwJsonValue* const Value = Node.Find(Name);
    return Value && Value->Kind == EBwJsonKind::Array && Value->Items.size() == Count ? Value : nullptr;
}

double Determinant3(const double (&M)[16])
{
    // Column-major: element (row r, column c) is M[c * 4 + r].
    const auto E = [&M](const int32 Row, const int32 Column) { return M[Column * 4 + Row]; };
    // Expanded along the top row. Only the upper 3 x 3 counts; the translation in 12 to 14 has no
    // say. Scales of 2, 3 and -1 give -6, and the negative sign tells ReadPrimitive that the
    // transform mirrors.
    return E(0, 0) * (E(1, 1) * E(2, 2) - E(1, 2) * E(2, 1)) - E(0, 1) * (E(1, 0) * E(2, 2) - E(1, 2) * E(2, 0)) +
           E(0, 2) * (E(1, 0) * E(2, 1) - E(1, 1) * E(2, 0));
}

double Clamp01(const double Value)
{
    // NaN fails every comparison and would pass through the clamp, so it is tested first and
    // becomes 0.
    return std::isnan(Value) ? 0.0 : (Value < 0.0 ? 0.0 : (Value > 1.0 ? 1.0 : Value));
}

// Reads one component as a double, which holds every value of these types exactly. A normalized
// whole number is divided by its type's largest value: 255 in an unsigned byte gives 1.0, 51 gives
// 0.2. A type not listed gives 0.
inline double ReadComponent(const uint8* const At, const uint64 ComponentType, const bool bNormalized)
{
    double Value = 0.0;
    switch (ComponentType)
    {
    case 5120:
    {
        const double Raw = static_cast<int8>(At[0]);
        // The signed range has one more step below zero: -128 / 127 is about -1.008, so it is cut
        // to -1.
        Value = bNormalized ? std::fmax(Raw / 127.0, -1.0) : Raw;
        break;
    }
    case 5121:
        Value = bNormalized ? At[0] / 255.0 : At[0];
        break;
    case 5122:
    {
        const double Raw = static_cast<int16>(uint16(At[0]) | (uint16(At[1]) << 8));
        Value = bNormalized ? std::fmax(Raw / 32767.0, -1.0) : Raw;
        break;
    }
    case 5123:
    {
        const double Raw = uint16(At[0]) | (uint16(At[1]) << 8);
        Value = bNormalized ? Raw / 65535.0 : Raw;
        break;
    }
    case 5125:
        Value = ReadU32(At);
        break;
    case 5126:
    {
        float Float = 0.0f;
        std::memcpy(&Float, At, sizeof(Float));
        Value = Float;
        break;
    }
    default:
        break;
    }
    // A float in the file can be NaN or infinite; as 0 it can't spread through the matrix sums.
    return std::isfinite(Value) ? Value : 0.0;
}

// Every component of an accessor, with its type known at compile time: one test of the type for the accessor
// instead of one per component.
template <uint64 ComponentType>
void ReadComponents(const FBwGltfAccessorView& View, const uint64 ComponentSize, double* const Out)
{
    const int32 Components = View.Components;
    for (uint64 Element = 0; Element < View.Count; ++Element)
    {
        // Stride steps between elements and may be larger than an element when attributes are
        // interleaved; the components within one are packed. The output is packed too: with three
        // components, element 2's second one lands at 2 * 3 + 1 = 7.
        const uint8* const At = View.Data + Element * View.Stride;
        for (int32 Component = 0; Component < Components; ++Component)
        {
            Out[Element * static_cast<uint64>(Components) + static_cast<uint64>(Component)] =
                ReadComponent(At + static_cast<uint64>(Component) * ComponentSize, ComponentType, View.bNormalized);
        }
    }
}

// The accessor's components read by the loop of its type, when it is one of the types listed.
template <uint64... ComponentTypes>
void ReadComponentsOfType(const FBwGltfAccessorView& View, const uint64 ComponentSize, double* const Out)
{
    (void)((View.ComponentType == ComponentTypes && (ReadComponents<ComponentTypes>(View, ComponentSize, Out), true)) ||
           ...);
}
} // namespace BwGlbReaderPrivate

uint64 BwGltfComponentSize(const uint64 ComponentType)
{
    switch (ComponentType)
    {
    case 5120:
    case 5121:
        return 1;
    case 5122:
    case 5123:
        return 2;
    case 5125:
    case 5126:
        return 4;
    default:
        return 0;
    }
}

// Builds the node's column-major matrix, from a whole matrix if there is one, otherwise from
// translation, rotation and scale as T x R x S. Parts that are missing or have the wrong length
// keep values that change nothing.
void BwGltfNodeTransform(const FBwJsonValue& Node, double (&OutMatrix)[16])
{
    using namespace BwGlbReaderPrivate;
    Identity(OutMatrix);
    if (const FBwJsonValue* const Matrix = FixedArray(Node, "matrix", 16))
    {
        for (size_t Index = 0; Index < 16; ++Index)
        {
            OutMatrix[Index] = NumberAt(*Matrix, Index, OutMatrix[Index]);
        }
        // A full matrix wins; any translation, rotation or scale beside it is ignored.
        return;
    }
    double T[3] = {0.0, 0.0, 0.0};
    double Q[4] = {0.0, 0.0, 0.0, 1.0};
    double S[3] = {1.0, 1.0, 1.0};
    if (const FBwJsonValue* const Translation = FixedArray(Node, "translation", 3))
    {
        for (size_t Index = 0; Index < 3; ++Index)
        {
            T[Index] = NumberAt(*Translation, Index, 0.0);
        }
    }
    if (const FBwJsonValue* const Rotation = FixedArray(Node, "rotation", 4))
    {
        for (size_t Index = 0; Index < 4; ++Index)
        {
            Q[Index] = NumberAt(*Rotation, Index, Index == 3 ? 1.0 : 0.0);
        }
    }
    if (const FBwJsonValue* const Scale = FixedArray(Node, "scale", 3))
    {
        for (size_t Index = 0; Index < 3; ++Index)
        {
            S[Index] = NumberAt(*Scale, Index, 1.0);
        }
    }
    const double Size = std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3]);
    // Written as a negated >= so that NaN lands here too. A length near zero can't be divided by,
    // so the node gets no rotation.
    if (!(Size >= 1e-12))
    {
        Q[0] = Q[1] = Q[2] = 0.0;
        Q[3] = 1.0;
    }
    else
    {
        for (double& Part : Q)
        {
            Part /= Size;
        }
    }
    const double X = Q[0];
    const double Y = Q[1];
    const double Z = Q[2];
    const double W = Q[3];
    // The rotation matrix of a unit quaternion, stored column by column; the formula holds only
    // for length 1, hence the division above. A quarter turn about z, with Z = W = 0.7071, makes
    // the first column 0, 1, 0: x turns into y.
    const double R[9] = {1.0 - 2.0 * (Y * Y + Z * Z), 2.0 * (X * Y + Z * W),       2.0 * (X * Z - Y * W),
                         2.0 * (X * Y - Z * W),       1.0 - 2.0 * (X * X + Z * Z), 2.0 * (Y * Z + X * W),
                         2.0 * (X * Z + Y * W),       2.0 * (Y * Z - X * W),       1.0 - 2.0 * (X * X + Y * Y)};
    // Column c of R x S is R's column c times S[c].
    for (int32 Column = 0; Column < 3; ++Column)
    {
        for (int32 Row = 0; Row < 3; ++Row)
        {
            OutMatrix[Column * 4 + Row] = R[Column * 3 + Row] * S[Column];
        }
    }
    OutMatrix[12] = T[0];
    OutMatrix[13] = T[1];
    OutMatrix[14] = T[2];
}

void BwMultiplyMatrices(const double (&Parent)[16], const double (&Local)[16], double (&OutMatrix)[16])
{
    // Collected apart from the output, so OutMatrix may be the same array as Parent or Local.
    double Product[16];
    for (int32 Column = 0; Column < 4; ++Column)
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            double Sum = 0.0;
            for (int32 K = 0; K < 4; ++K)
            {
                Sum += Parent[K * 4 + Row] * Local[Column * 4 + K];
            }
            Product[Column * 4 + Row] = Sum;
        }
    }
    std::memcpy(OutMatrix, Product, sizeof(Product));
}

// Always false, so a caller can set the reason and fail in one return.
bool FBwGltfReader::SetError(const char* const Text)
{
    Error = Text;
    return false;
}

bool FBwGltfReader::SetError(const std::string& Text)
{
    Error = Text;
    return false;
}

// Rejects what can't be read, picks the root nodes, then reads each tree into the model. Some
// primitives may already be in the model when it fails; BwReadGlb empties it then.
bool FBwGltfReader::ReadDocument(FBwReadModel& Model)
{
    using namespace BwGlbReaderPrivate;
    if (const FBwJsonValue* const Asset = Document.Find("asset"); Asset && Asset->Kind == EBwJsonKind::Object)
    {
        const FBwJsonValue* const Version = Asset->Find("version");
        // Only the first character is compared, so 2.0 and 2.1 both pass, and so does a file that
        // gives no version.
        if (Version && Version->Kind == EBwJsonKind::String && !Version->String.empty() && Version->String[0] != '2')
        {
            return SetError("it's glTF " + Version->String + " (only 2.x)");
        }
    }
    if (const FBwJsonValue* const Required = Document.Find("extensionsRequired");
        Required && Required->Kind == EBwJsonKind::Array)
    {
        for (const FBwJsonValue& Extension : Required->Items)
        {
            // Extensions the file merely uses aren't looked at; only those it lists as required
            // stop the read.
            if (Extension.Kind == EBwJsonKind::String && Extension.String != "KHR_materials_unlit" &&
                Extension.String != "KHR_texture_transform")
            {
                return SetError("it needs the glTF extension " + Extension.String +
                                ", which the game doesn't read (export it without compression)");
            }
        }
    }
    if (const FBwJsonValue* const Buffers = Document.Find("buffers"); Buffers && Buffers->Kind == EBwJsonKind::Array)
    {
        for (const FBwJsonValue& Buffer : Buffers->Items)
        {
            if (Buffer.Kind == EBwJsonKind::Object && Buffer.Find("uri"))
            {
                return SetError("it refers to a file outside the .glb (every buffer must be inside it)");
            }
        }
    }
    const FBwJsonValue* const Nodes = Document.Find("nodes");
    // 0 when there is no node array, which makes every index test below fail and keeps Nodes from
    // being followed.
    const uint64 NodeCount = Nodes && Nodes->Kind == EBwJsonKind::Array ? Nodes->Items.size() : 0;
    TArray<uint64> Roots;
    const FBwJsonValue* const Scenes = Document.Find("scenes");
    if (Scenes && Scenes->Kind == EBwJsonKind::Array && !Scenes->Items.empty())
    {
        uint64 SceneIndex = 0;
        if (const FBwJsonValue* const Scene = Document.Find("scene"))
        {
            if (!Scene->GetUInt32(SceneIndex) || SceneIndex >= Scenes->Items.size())
            {
                return SetError("its default scene doesn't exist");
            }
        }
        const FBwJsonValue& Scene = Scenes->Items[static_cast<size_t>(SceneIndex)];
        const FBwJsonValue* const SceneNodes = Scene.Kind == EBwJsonKind::Object ? Scene.Find("nodes") : nullptr;
        if (SceneNodes && SceneNodes->Kind == EBwJsonKind::Array)
        {
            for (const FBwJsonValue& Root : SceneNodes->Items)
            {
                uint64 Index = 0;
                if (!Root.GetUInt32(Index) || Index >= NodeCount)
                {
                    return SetError("its scene lists a node that doesn't exist");
                }
                Roots.push_back(Index);
            }
        }
    }
    else
    {
        // With no scenes, the roots are the nodes that no node lists as a child: if 0 lists 1 and
        // 2 lists 3, they are 0 and 2. Bad child indices are passed over here; ReadNode reports
        // them when it gets there.
        TArray<bool> IsChild(static_cast<size_t>(NodeCount), false);
        for (uint64 Node = 0; Node < NodeCount; ++Node)
        {
            const FBwJsonValue& Element = Nodes->Items[static_cast<size_t>(Node)];
            const FBwJsonValue* const Children =
                Element.Kind == EBwJsonKind::Object ? Element.Find("children") : nullptr;
            if (!Children || Children->Kind != EBwJsonKind::Array)
            {
                continue;
            }
            for (const FBwJsonValue& Child : Children->Items)
            {
                uint64 Index = 0;
                if (Child.GetUInt32(Index) && Index < NodeCount)
                {
                    IsChild[static_cast<size_t>(Index)] = true;
                }
            }
        }
        for (uint64 Node = 0; Node < NodeCount; ++Node)
        {
            if (!IsChild[static_cast<size_t>(Node)])
            {
                Roots.push_back(Node);
            }
        }
    }
    double Start[16];
    Identity(Start);
    TArray<bool> Visited(static_cast<size_t>(NodeCount), false);
    for (const uint64 Root : Roots)
    {
        if (!ReadNode(Root, Start, 0, Visited, Model))
        {
            return false;
        }
    }
    if (Model.Primitives.empty())
    {
        return SetError("it has no triangle meshes");
    }
    return true;
}

// Reads a node's mesh under its world transform, then its children, depth first. NodeIndex must be
// below Visited's size; both callers check it first.
bool FBwGltfReader::ReadNode(const uint64 NodeIndex, const double (&Parent)[16], const int32 Depth,
                             TArray<bool>& Visited, FBwReadModel& Model)
{
    using namespace BwGlbReaderPrivate;
    // Bounds the recursion, since the file decides how deep it goes and each level takes stack for
    // two matrices.
    if (Depth > MaxNodeDepth)
    {
        return SetError("its nodes nest too deeply");
    }
    // Marks are never taken back, so a node reached twice by any route ends the read, even when it
    // only has two parents. Every node is therefore read at most once.
    if (Visited[static_cast<size_t>(NodeIndex)])
    {
        return SetError("its nodes form a loop");
    }
    Visited[static_cast<size_t>(NodeIndex)] = true;
    const FBwJsonValue& Node = Document.Find("nodes")->Items[static_cast<size_t>(NodeIndex)];
    if (Node.Kind != EBwJsonKind::Object)
    {
        return SetError("a node isn't an object");
    }
    double Local[16];
    BwGltfNodeTransform(Node, Local);
    double World[16];
    BwMultiplyMatrices(Parent, Local, World);
    if (const FBwJsonValue* const MeshRef = Node.Find("mesh"))
    {
        uint64 MeshIndex = 0;
        const FBwJsonValue* const Mesh =
            MeshRef->GetUInt32(MeshIndex) ? FindElement(Document, "meshes", MeshIndex) : nullptr;
        if (!Mesh)
        {
            return SetError("a node refers to a mesh that doesn't exist");
        }
        if (const FBwJsonValue* const Primitives = Mesh->Find("primitives");
            Primitives && Primitives->Kind == EBwJsonKind::Array)
        {
            for (const FBwJsonValue& Primitive : Primitives->Items)
            {
                // A mesh used by several nodes is read again for each one, with that node's
                // transform, and counts again towards the limits.
                if (!ReadPrimitive(Primitive, World, Model))
                {
                    return false;
                }
            }
        }
    }
    if (const FBwJsonValue* const Children = Node.Find("children"); Children && Children->Kind == EBwJsonKind::Array)
    {
        for (const FBwJsonValue& Child : Children->Items)
        {
            uint64 Index = 0;
            if (!Child.GetUInt32(Index) || Index >= Visited.size())
            {
                return SetError("a node lists a child that doesn't exist");
            }
            if (!ReadNode(Index, World, Depth + 1, Visited, Model))
            {
                return false;
            }
        }
    }
    return true;
}

// Reads one triangle list: positions first, since their count binds the other attributes, then
// optional attributes and indices, then the move into the model's space. The model gets the
// primitive only at the end, once everything has been checked.
bool FBwGltfReader::ReadPrimitive(const FBwJsonValue& Primitive, const double (&World)[16], FBwReadModel& Model)
{
    using namespace BwGlbReaderPrivate;
    if (Primitive.Kind != EBwJsonKind::Object)
    {
        return SetError("a primitive has no positions");
    }
    if (const FBwJsonValue* const Mode = Primitive.Find("mode"))
    {
        uint64 ModeValue = 0;
        if (!Mode->GetUInt32(ModeValue))
        {
            return SetError("a primitive has a bad mode");
        }
        // 4 is the plain triangle list, also glTF's default when the key is absent. Points, lines,
        // strips and fans are skipped without an error.
        if (ModeValue != 4)
        {
            return true;
        }
    }
    const FBwJsonValue* const Attributes = Primitive.Find("attributes");
    uint64 PositionAccessor = 0;
    if (!Attributes || Attributes->Kind != EBwJsonKind::Object ||
        !GetIndex(Attributes->Find("POSITION"), PositionAccessor))
    {
        return SetError("a primitive has no positions");
    }
    TArray<double> Positions;
    int32 Components = 0;
    uint64 VertexCount = 0;
    // While this is set, going over the limit is reported as too many vertices; afterwards the
    // same test fails without a text and the loop below supplies its own.
    bCountingVertices = true;
    // Positions may use what earlier primitives left: with a limit of 1000 and 900 counted, 100
    // more.
    AttributeCountLimit = static_cast<uint64>(MaxVertices - Vertices);
    if (!ReadFloatAttribute(PositionAccessor, 3, 3, Positions, Components, VertexCount))
    {
        return false;
    }
    Vertices += static_cast<int64>(VertexCount);
    bCountingVertices = false;
    AttributeCountLimit = VertexCount;
    struct FOptional
    {
        const char* Name;
        int32 Fewest;
        int32 Most;
        const char* Mismatch;
        TArray<double> Values;
        int32 Components = 0;
        bool bPresent = false;
    };
    FOptional Optional[3] = {{"NORMAL", 3, 3, "a primitive's normals don't match its positions", {}},
                             {"COLOR_0", 3, 4, "a primitive's colours don't match its positions", {}},
                             {"TEXCOORD_0", 2, 2, "a primitive's texture coordinates don't match its positions", {}}};
    for (FOptional& Attribute : Optional)
    {
        const FBwJsonValue* const Ref = Attributes->Find(Attribute.Name);
        if (!Ref)
        {
            continue;
        }
        uint64 Accessor = 0;
        uint64 Count = 0;
        // Emptied so that, after a failure, an empty text means no callee gave a reason and the
        // mismatch text fits.
        Error.clear();
        // With bSurface off, the attribute's type and count are still checked but its values
        // aren't read, so a mismatch fails either way.
        if (!Ref->GetUInt32(Accessor) ||
            !ReadFloatAttribute(Accessor, Attribute.Fewest, Attribute.Most, Attribute.Values, Attribute.Components,
                                Count, Options.bSurface) ||
            Count != VertexCount)
        {
            return Error.empty() ? SetError(Attribute.Mismatch) : false;
        }
        Attribute.bPresent = true;
    }
    TArray<uint32> Indices;
    if (const FBwJsonValue* const IndicesRef = Primitive.Find("indices"))
    {
        uint64 Accessor = 0;
        Error.clear();
        if (!IndicesRef->GetUInt32(Accessor) || !ReadIndices(Accessor, Indices))
        {
            return Error.empty() ? SetError("a primitive's indices can't be read") : false;
        }
    }
    else
    {
        // No indices means the vertices are taken in order, three to a triangle.
        Indices.resize(static_cast<size_t>(VertexCount));
        for (uint64 Index = 0; Index < VertexCount; ++Index)
        {
            Indices[static_cast<size_t>(Index)] = static_cast<uint32>(Index);
        }
    }
    // Drops one or two left-over indices: 8 / 3 * 3 = 6.
    Indices.resize(Indices.size() / 3 * 3);
    for (const uint32 Index : Indices)
    {
        // Checked for every index, so the triangles put in the model point only at vertices that
        // exist.
        if (Index >= VertexCount)
        {
            return SetError("a primitive's indices point past its vertices");
        }
    }
    Triangles += static_cast<int64>(Indices.size() / 3);
    if (Triangles > MaxTriangles)
    {
        return SetError("it has more than " + std::to_string(MaxTriangles) + " triangles");
    }
    if (Indices.size() < 3)
    {
        return true;
    }
    const double Determinant = Determinant3(World);
    // A negative determinant means the transform mirrors, which turns every triangle's winding
    // around; swapping two corners turns it back, so 0 1 2 becomes 0 2 1.
    if (!(Determinant >= 0.0))
    {
        for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
        {
            std::swap(Indices[Index + 1], Indices[Index + 2]);
        }
    }
    FBwReadPrimitive Read;
    Read.Indices = std::move(Indices);
    Read.Positions.resize(static_cast<size_t>(VertexCount) * 3);
    for (uint64 Vertex = 0; Vertex < VertexCount; ++Vertex)
    {
        const double* const P = &Positions[static_cast<size_t>(Vertex) * 3];
        double Out[3];
        for (int32 Row = 0; Row < 3; ++Row)
        {
            Out[Row] =
                World[0 * 4 + Row] * P[0] + World[1 * 4 + Row] * P[1] + World[2 * 4 + Row] * P[2] + World[12 + Row];
        }
        float* const Target = &Read.Positions[static_cast<size_t>(Vertex) * 3];
        // Scales by 100 and exchanges the second and third axes: 1, 2, 3 becomes 100, 300, 200.
        // The exchange changes handedness while the indices keep their order, and ComputeNormals
        // allows for this in its cross product.
        Target[0] = static_cast<float>(100.0 * Out[0]);
        Target[1] = static_cast<float>(100.0 * Out[2]);
        Target[2] = static_cast<float>(100.0 * Out[1]);
    }
    // Callers that want only the shape get positions and indices; the read stops before the other
    // arrays are filled.
    if (!Options.bSurface)
    {
        Model.Primitives.push_back(std::move(Read));
        return true;
    }
    // A flattened transform has no inverse, so the normals are left unfilled.
    if (Optional[0].bPresent && std::fabs(Determinant) >= 1e-20)
    {
        // The inverse transpose of the upper 3 x 3: its cofactors over the determinant.
        const auto E = [&World](const int32 Row, const int32 Column) { return World[Column * 4 + Row]; };
        double C[3][3];
        for (int32 Row = 0; Row < 3; ++Row)
        {
            for (int32 Column = 0; Column < 3; ++Column)
            {
                const int32 R0 = (Row + 1) % 3;
                const int32 R1 = (Row + 2) % 3;
                const int32 C0 = (Column + 1) % 3;
                const int32 C1 = (Column + 2) % 3;
                // Taking the next two rows and columns in a circle gives each cofactor its sign
                // without a separate step. A scale of 2 along x has determinant 2 and C[0][0] = 1
                // / 2, while the other two diagonal entries are 2 / 2 = 1, so normals stay at
                // right angles to the stretched surface.
                C[Row][Column] = (E(R0, C0) * E(R1, C1) - E(R0, C1) * E(R1, C0)) / Determinant;
            }
        }
        Read.Normals.resize(static_cast<size_t>(VertexCount) * 3);
        for (uint64 Vertex = 0; Vertex < VertexCount; ++Vertex)
        {
            const double* const N = &Optional[0].Values[static_cast<size_t>(Vertex) * 3];
            double Out[3];
            for (int32 Row = 0; Row < 3; ++Row)
            {
                Out[Row] = C[Row][0] * N[0] + C[Row][1] * N[1] + C[Row][2] * N[2];
            }
            const double Size = std::sqrt(Out[0] * Out[0] + Out[1] * Out[1] + Out[2] * Out[2]);
            float* const Target = &Read.Normals[static_cast<size_t>(Vertex) * 3];
            // A normal of no length has no direction to keep, so it is pointed along the third
            // axis.
            if (!(Size >= 1e-12))
            {
                Target[0] = 0.0f;
                Target[1] = 0.0f;
                Target[2] = 1.0f;
                continue;
            }
            Target[0] = static_cast<float>(Out[0] / Size);
            Target[1] = static_cast<float>(Out[2] / Size);
            Target[2] = static_cast<float>(Out[1] / Size);
        }
    }
    if (Optional[1].bPresent)
    {
        const int32 Channels = Optional[1].Components;
        Read.Colors.resize(static_cast<size_t>(VertexCount) * 4);
        for (uint64 Vertex = 0; Vertex < VertexCount; ++Vertex)
        {
            for (int32 Channel = 0; Channel < 4; ++Channel)
            {
                // Three-channel colours get 1 as the fourth, so the model holds four per vertex
                // either way.
                const double Value =
                    Channel < Channels ? Optional[1].Values[static_cast<size_t>(Vertex * Channels + Channel)] : 1.0;
                Read.Colors[static_cast<size_t>(Vertex * 4 + Channel)] = static_cast<float>(Clamp01(Value));
            }
        }
    }
    if (Optional[2].bPresent)
    {
        Read.TexCoords.resize(Optional[2].Values.size());
        for (size_t Index = 0; Index < Optional[2].Values.size(); ++Index)
        {
            Read.TexCoords[Index] = static_cast<float>(Optional[2].Values[Index]);
        }
    }
    uint64 MaterialIndex = 0;
    // A missing or bad material reference isn't an error; the primitive keeps the factor and image
    // it started with.
    if (const FBwJsonValue* const Material = GetIndex(Primitive.Find("material"), MaterialIndex)
                                                 ? FindElement(Document, "materials", MaterialIndex)
                                                 : nullptr)
    {
        const FBwJsonValue* const Pbr = Material->Find("pbrMetallicRoughness");
        if (const FBwJsonValue* const Factor =
                Pbr && Pbr->Kind == EBwJsonKind::Object ? FixedArray(*Pbr, "baseColorFactor", 4) : nullptr)
        {
            for (size_t Channel = 0; Channel < 4; ++Channel)
            {
                const FBwJsonValue& Element = Factor->Items[Channel];
                Read.BaseColorFactor[Channel] =
                    static_cast<float>(Element.Kind == EBwJsonKind::Number ? Clamp01(Element.Number) : 1.0);
            }
        }
        if (!Read.TexCoords.empty())
        {
            Read.BaseColorImage = ReadImage(*Material, Model);
        }
    }
    Model.Primitives.push_back(std::move(Read));
    return true;
}

// Reads an accessor as packed doubles once its component count and length pass. A false return may
// leave Error empty when the length is over the limit for an attribute other than positions; the
// caller then gives its own text.
bool FBwGltfReader::ReadFloatAttribute(const uint64 AccessorIndex, const int32 FewestComponents,
                                       const int32 MostComponents, TArray<double>& OutValues, int32& OutComponents,
                                       uint64& OutCount, const bool bValues)
{
    FBwGltfAccessorView View;
    if (!ReadAccessor(AccessorIndex, View))
    {
        return false;
    }
    if (View.Components < FewestComponents || View.Components > MostComponents)
    {
        return SetError("a vertex attribute has the wrong number of components");
    }
    // Bounded before anything is made: an accessor without data would otherwise be millions of zeros. Positions
    // count against the file's vertices; every other attribute must have as many elements as the positions.
    if (View.Count > AttributeCountLimit)
    {
        return bCountingVertices ? SetError("it has more than " + std::to_string(MaxVertices) + " vertices") : false;
    }
    OutComponents = View.Components;
    OutCount = View.Count;
    OutValues.clear();
    if (!bValues)
    {
        return true;
    }
    OutValues.assign(static_cast<size_t>(View.Count * View.Components), 0.0);
    // An accessor with no buffer view has no bytes and stands for zeros, which the array already
    // holds.
    if (!View.Data)
    {
        return true;
    }
    const uint64 Size = BwGltfComponentSize(View.ComponentType);
    // A type of no number reads as zeros, as each of its components would.
    BwGlbReaderPrivate::ReadComponentsOfType<5120, 5121, 5122, 5123, 5125, 5126>(View, Size, OutValues.data());
    return true;
}

bool FBwGltfReader::ReadIndices(const uint64 AccessorIndex, TArray<uint32>& OutIndices)
{
    FBwGltfAccessorView View;
    if (!ReadAccessor(AccessorIndex, View))
    {
        return false;
    }
    if (View.Components != 1 ||
        (View.ComponentType != 5121 && View.ComponentType != 5123 && View.ComponentType != 5125))
    {
        return SetError("a mesh's indices aren't whole numbers");
    }
    // The + 2 lets through the left-over indices that ReadPrimitive drops. The exact triangle
    // limit is tested there, over all primitives; this one only bounds the allocation.
    if (static_cast<int64>(View.Count) > static_cast<int64>(MaxTriangles) * 3 + 2)
    {
        return SetError("it has more than " + std::to_string(MaxTriangles) + " triangles");
    }
    OutIndices.assign(static_cast<size_t>(View.Count), 0);
    if (!View.Data)
    {
        return true;
    }
    for (uint64 Element = 0; Element < View.Count; ++Element)
    {
        OutIndices[static_cast<size_t>(Element)] = static_cast<uint32>(
            BwGlbReaderPrivate::ReadComponent(View.Data + Element * View.Stride, View.ComponentType, false));
    }
    return true;
}

// Turns an accessor into a pointer, a stride and a count whose whole range lies inside the binary
// chunk, so the readers need no bounds tests of their own. Data stays null for an accessor without
// a buffer view.
bool FBwGltfReader::ReadAccessor(const uint64 AccessorIndex, FBwGltfAccessorView& OutView)
{
    using namespace BwGlbReaderPrivate;
    const FBwJsonValue* const Accessor = FindElement(Document, "accessors", AccessorIndex);
    if (Document.Kind != EBwJsonKind::Object || !Accessor)
    {
        return SetError("a mesh refers to an accessor that doesn't exist");
    }
    if (Accessor->Find("sparse"))
    {
        return SetError("it uses sparse accessors");
    }
    uint64 Count = 0;
    uint64 ComponentType = 0;
    const FBwJsonValue* const Type = Accessor->Find("type");
    if (!GetIndex(Accessor->Find("count"), Count) || Count < 1 || Count > MaxAccessorCount ||
        !GetIndex(Accessor->Find("componentType"), ComponentType) || !Type || Type->Kind != EBwJsonKind::String)
    {
        return SetError("an accessor is missing its count or type");
    }
    const uint64 ComponentSize = BwGltfComponentSize(ComponentType);
    const int32 Components = Type->String == "SCALAR" ? 1
                             : Type->String == "VEC2" ? 2
                             : Type->String == "VEC3" ? 3
                             : Type->String == "VEC4" ? 4
                                                      : 0;
    if (ComponentSize == 0 || Components == 0)
    {
        return SetError("an accessor has a type the game doesn't read (" + Type->String + ")");
    }
    OutView.Count = Count;
    OutView.ComponentType = ComponentType;
    OutView.Components = Components;
    const FBwJsonValue* const Normalized = Accessor->Find("normalized");
    OutView.bNormalized = Normalized && Normalized->Kind == EBwJsonKind::Bool && Normalized->bBool;
    const uint64 ElementSize = ComponentSize * static_cast<uint64>(Components);
    OutView.Stride = ElementSize;
    OutView.Data = nullptr;
    const FBwJsonValue* const ViewRef = Accessor->Find("bufferView");
    if (!ViewRef)
    {
        return true;
    }
    uint64 ViewIndex = 0;
    uint64 Buffer = 0;
    uint64 ViewLength = 0;
    const FBwJsonValue* const BufferView =
        ViewRef->GetUInt32(ViewIndex) ? FindElement(Document, "bufferViews", ViewIndex) : nullptr;
    if (!BufferView || !GetIndex(BufferView->Find("buffer"), Buffer) ||
        !GetIndex(BufferView->Find("byteLength"), ViewLength))
    {
        return SetError("an accessor's buffer view doesn't exist");
    }
    if (Buffer != 0 || !BinData)
    {
        return SetError("an accessor's data isn't in the .glb's binary chunk");
    }
    uint64 ViewOffset = 0;
    uint64 AccessorOffset = 0;
    const FBwJsonValue* const ViewOffsetValue = BufferView->Find("byteOffset");
    const FBwJsonValue* const AccessorOffsetValue = Accessor->Find("byteOffset");
    if ((ViewOffsetValue && !ViewOffsetValue->GetUInt32(ViewOffset)) ||
        (AccessorOffsetValue && !AccessorOffsetValue->GetUInt32(AccessorOffset)))
    {
        return SetError("a buffer view has a bad offset or stride");
    }
    if (const FBwJsonValue* const StrideValue = BufferView->Find("byteStride"))
    {
        uint64 Stride = 0;
        if (!StrideValue->GetUInt32(Stride))
        {
            return SetError("a buffer view has a bad offset or stride");
        }
        // A stride of 0 is taken as packed, so the element size set above stays.
        if (Stride != 0)
        {
            if (Stride < ElementSize || Stride > 252)
            {
                return SetError("a buffer view's stride is smaller than its elements");
            }
            OutView.Stride = Stride;
        }
    }
    // The offset is tested first so the unsigned subtraction can't wrap. In a chunk of 100 bytes,
    // a view at 40 may be 60 long but not 61.
    if (!(ViewOffset <= BinLength && BinLength - ViewOffset >= ViewLength))
    {
        return SetError("a buffer view runs past the end of the file");
    }
    // The last element needs its own size, not a full stride: 3 elements of 12 bytes with a stride
    // of 16 need 2 * 16 + 12 = 44 bytes past the offset, not 48.
    if (!(ViewLength >= AccessorOffset && ViewLength >= AccessorOffset + (Count - 1) * OutView.Stride + ElementSize))
    {
        return SetError("an accessor runs past the end of its buffer view");
    }
    OutView.Data = BinData + ViewOffset + AccessorOffset;
    return true;
}

// Returns the image's place in Model.Images, or -1 when there is none that can be used; a bad
// texture never fails the read. ImageSlots remembers the answer, so primitives that share an image
// share one copy.
int32 FBwGltfReader::ReadImage(const FBwJsonValue& Material, FBwReadModel& Model)
{
    using namespace BwGlbReaderPrivate;
    const FBwJsonValue* const Pbr = Material.Find("pbrMetallicRoughness");
    const FBwJsonValue* const BaseTexture =
        Pbr && Pbr->Kind == EBwJsonKind::Object ? Pbr->Find("baseColorTexture") : nullptr;
    uint64 TextureIndex = 0;
    if (!BaseTexture || BaseTexture->Kind != EBwJsonKind::Object || !GetIndex(BaseTexture->Find("index"), TextureIndex))
    {
        return -1;
    }
    const FBwJsonValue* const Texture = FindElement(Document, "textures", TextureIndex);
    uint64 ImageIndex = 0;
    if (!Texture || !GetIndex(Texture->Find("source"), ImageIndex))
    {
        return -1;
    }
    if (ImageSlots.empty())
    {
        if (const FBwJsonValue* const Images = Document.Find("images"); Images && Images->Kind == EBwJsonKind::Array)
        {
            // -2 means not looked at yet, -1 looked at and not usable, anything else an index into
            // Model.Images.
            ImageSlots.assign(Images->Items.size(), -2);
        }
    }
    if (ImageIndex >= ImageSlots.size())
    {
        return -1;
    }
    int32& Slot = ImageSlots[static_cast<size_t>(ImageIndex)];
    if (Slot != -2)
    {
        return Slot;
    }
    // Set before the checks, so every early return below leaves the failure remembered.
    Slot = -1;
    const FBwJsonValue* const Image = FindElement(Document, "images", ImageIndex);
    uint64 ViewIndex = 0;
    const FBwJsonValue* const View = Image && GetIndex(Image->Find("bufferView"), ViewIndex)
                                         ? FindElement(Document, "bufferViews", ViewIndex)
                                         : nullptr;
    const FBwJsonValue* const Mime = Image ? Image->Find("mimeType") : nullptr;
    if (!View || !Mime || Mime->Kind != EBwJsonKind::String ||
        (Mime->String != "image/png" && Mime->String != "image/jpeg"))
    {
        return -1;
    }
    uint64 Buffer = 0;
    uint64 Length = 0;
    uint64 Offset = 0;
    const FBwJsonValue* const OffsetValue = View->Find("byteOffset");
    if (!GetIndex(View->Find("buffer"), Buffer) || Buffer != 0 || !GetIndex(View->Find("byteLength"), Length) ||
        (OffsetValue && !OffsetValue->GetUInt32(Offset)) || !BinData ||
        !(Offset <= BinLength && BinLength - Offset >= Length))
    {
        return -1;
    }
    FBwReadImage& Read = Model.Images.emplace_back();
    // A copy, still encoded as PNG or JPEG, so the image doesn't depend on the input bytes
    // afterwards.
    Read.Bytes.assign(BinData + Offset, BinData + Offset + Length);
    Read.MimeType = Mime->String;
    Slot = static_cast<int32>(Model.Images.size() - 1);
    return Slot;
}

// The outputs are reset at the start and again by Fail, so a failed read leaves an empty model
// with a reason, and a good one an empty reason.
bool BwReadGlb(const uint8* const Bytes, const uint64 Length, FBwReadModel& OutModel, std::string& OutReason,
               const FBwGlbReadOptions& Options)
{
    using namespace BwGlbReaderPrivate;
    OutModel = FBwReadModel();
    OutReason.clear();
    const auto Fail = [&OutModel, &OutReason](const std::string& Reason)
    {
        OutModel = FBwReadModel();
        OutReason = Reason;
        return false;
    };
    // 20 bytes are the 12-byte header and one 8-byte chunk header, so the header fields read below
    // lie inside the buffer.
    if (!Bytes || Length < 20 || ReadU32(Bytes) != GlbMagic)
    {
        return Fail("not a .glb file");
    }
    const uint32 Version = ReadU32(Bytes + 4);
    if (Version != 2)
    {
        return Fail("it's glTF " + std::to_string(Version) + " (only 2)");
    }
    const uint64 Total = ReadU32(Bytes + 8);
    // Bytes past the length the header gives are ignored; a header that claims more than there is
    // fails.
    if (Total < 20 || Total > Length)
    {
        return Fail("the file is cut short");
    }
    const uint8* JsonData = nullptr;
    uint64 JsonLength = 0;
    const uint8* BinData = nullptr;
    uint64 BinLength = 0;
    uint64 Offset = 12;
    // Offset never passes Total, because ChunkLength is held to what remains, so the subtraction
    // can't wrap. With Total 100 and Offset 12, a chunk may hold at most 80 bytes.
    while (Total - Offset >= 8)
    {
        const uint64 ChunkLength = ReadU32(Bytes + Offset);
        const uint32 ChunkType = ReadU32(Bytes + Offset + 4);
        if (ChunkLength > Total - Offset - 8)
        {
            return Fail("a chunk runs past the end of the file");
        }
        // The first chunk of each kind counts; later ones and unknown kinds are stepped over.
        if (ChunkType == JsonChunk && !JsonData)
        {
            JsonData = Bytes + Offset + 8;
            JsonLength = ChunkLength;
        }
        else if (ChunkType == BinChunk && !BinData)
        {
            BinData = Bytes + Offset + 8;
            BinLength = ChunkLength;
        }
        Offset += 8 + ChunkLength;
    }
    if (!JsonData)
    {
        return Fail("it has no JSON chunk");
    }
    FBwJsonValue Document;
    bool bTooManyValues = false;
    if (!FBwJsonParser::ParseDocument(JsonData, JsonLength, Document, &bTooManyValues))
    {
        return Fail(bTooManyValues ? "its JSON has more than " + std::to_string(FBwJsonParser::MaxValues) +
                                         " values, or more text in them than its size allows"
                                   : std::string("its JSON can't be read"));
    }
    std::string Reason;
    FBwGltfReader Reader(Document, BinData, BinLength, Reason, Options);
    if (!Reader.ReadDocument(OutModel))
    {
        return Fail(Reason);
    }
    return true;
}

int32 FBwReadModel::CountTriangles() const
{
    int64 Count = 0;
    for (const FBwReadPrimitive& Primitive : Primitives)
    {
        Count += static_cast<int64>(Primitive.Indices.size() / 3);
    }
    return static_cast<int32>(Count);
}

// Gives each vertex the normalized sum of its triangles' face normals. The cross products aren't
// normalized, and their length is twice the triangle's area, so larger triangles pull harder.
// Vertices shared through the indices come out smooth; separate ones keep their own face's
// direction.
void FBwReadPrimitive::ComputeNormals()
{
    const size_t Count = static_cast<size_t>(NumVertices());
    TArray<double> Sums(Count * 3, 0.0);
    for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
    {
        const uint32 I[3] = {Indices[Index], Indices[Index + 1], Indices[Index + 2]};
        // A triangle that points past the vertices is left out.
        if (I[0] >= Count || I[1] >= Count || I[2] >= Count)
        {
            continue;
        }
        double P[3][3];
        for (int32 Corner = 0; Corner < 3; ++Corner)
        {
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                P[Corner][Axis] = Positions[I[Corner] * 3 + Axis];
            }
        }
        // (P2 - P0) x (P1 - P0): out of a face whose glTF winding is counter-clockwise.
        const double A[3] = {P[2][0] - P[0][0], P[2][1] - P[0][1], P[2][2] - P[0][2]};
        const double B[3] = {P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2]};
        // Corners 0 0 0, 100 0 0 and 0 0 100 give A = 0 0 100, B = 100 0 0 and N = 0 10000 0, so
        // the normal is 0 1 0.
        const double N[3] = {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
        for (const uint32 Vertex : I)
        {
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                Sums[Vertex * 3 + Axis] += N[Axis];
            }
        }
    }
    Normals.assign(Count * 3, 0.0f);
    for (size_t Vertex = 0; Vertex < Count; ++Vertex)
    {
        const double* const S = &Sums[Vertex * 3];
        const double Size = std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]);
        // Vertices in no triangle, or whose faces have no area or cancel out, get the third axis;
        // the other two parts are already 0.
        if (!(Size > 1e-12))
        {
            Normals[Vertex * 3 + 2] = 1.0f;
            continue;
        }
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            Normals[Vertex * 3 + Axis] = static_cast<float>(S[Axis] / Size);
        }
    }
}

// Moves the material's base colour into the vertex colours: 0.5 times a factor of 0.8 becomes 0.4.
// Missing colours start as white.
void FBwReadPrimitive::BakeBaseColor()
{
    const size_t Count = static_cast<size_t>(NumVertices());
    if (Colors.size() != Count * 4)
    {
        Colors.assign(Count * 4, 1.0f);
    }
    for (size_t Vertex = 0; Vertex < Count; ++Vertex)
    {
        for (int32 Channel = 0; Channel < 4; ++Channel)
        {
            Colors[Vertex * 4 + Channel] *= BaseColorFactor[Channel];
        }
    }
    // Set back to 1 so that the factor isn't applied twice, by a second call or by code that also
    // multiplies by it.
    for (float& Channel : BaseColorFactor)
    {
        Channel = 1.0f;
    }
}

// Writes a unit vector at right angles to each normal. It follows from the normal alone, not from
// texture coordinates, and there is one per normal, so with no Normals the output is empty.
void FBwReadPrimitive::ComputeTangents(TArray<float>& OutTangents) const
{
    const size_t Count = Normals.size() / 3;
    OutTangents.assign(Count * 3, 0.0f);
    for (size_t Vertex = 0; Vertex < Count; ++Vertex)
    {
        const double X = Normals[Vertex * 3];
        const double Y = Normals[Vertex * 3 + 1];
        const double Z = Normals[Vertex * 3 + 2];
        double T[3] = {0.0, 0.0, 0.0};
        // The tangent is the cross product of a fixed axis and the normal: the third axis here,
        // the first when the normal lies close to the third, where this product would shrink to
        // nothing. A normal of 1 0 0 gives 0 1 0; one of 0 0 1 gives 0 -1 0.
        if (std::fabs(Z) < 0.9)
        {
            T[0] = -Y;
            T[1] = X;
        }
        else
        {
            T[1] = -Z;
            T[2] = Y;
        }
        const double Size = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
        // A zero normal ends up here and gets the first axis, which avoids a division by zero.
        if (!(Size > 1e-12))
        {
            OutTangents[Vertex * 3] = 1.0f;
            continue;
        }
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            OutTangents[Vertex * 3 + Axis] = static_cast<float>(T[Axis] / Size);
        }
    }
}
