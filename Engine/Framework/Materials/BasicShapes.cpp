/*
 * Builds the engine's simple meshes and the material they share in code instead of reading them
 * from content files. Static initialization registers one maker per asset path with
 * FBuiltInAssets, and no geometry is computed at that point. When a mesh's maker is called, it
 * creates the mesh, lets one Build function append vertices and triangles through an
 * FShapeBuilder, and then calls Finish, which needs the complete triangle list. In every triangle
 * A, B, C the cross product (B - A) x (C - A) points out of the front face, and a new shape has to
 * keep that order.
 */
#include "Materials/BasicShapes.h"

#include "Assets/BuiltInAssets.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <cmath>

namespace BwBasicShapesPrivate
{
// Serves as half an edge, as a radius and as half a height, so changing it scales all the shapes
// together.
constexpr double HalfSize = 50.0;

// Adds vertices and triangles to a mesh; a triangle's corners go round so that its front faces out.
class FShapeBuilder
{
public:
    // Keeps a reference, so the mesh has to outlive the builder; RegisterShape uses both within
    // one call.
    explicit FShapeBuilder(UStaticMesh& InMesh) : Mesh(InMesh) {}

    // Returns the new vertex's index for the triangle calls. Nothing is merged: corners at one
    // position that need different normals or texture coordinates are added separately.
    uint32 AddVertex(const FVector& Position, const FVector& Normal, const FVector2D& UV)
    {
        Mesh.Vertices.push_back(FStaticMeshVertex{Position, Normal, UV});
        return static_cast<uint32>(Mesh.Vertices.size() - 1);
    }
    void AddTriangle(const uint32 A, const uint32 B, const uint32 C)
    {
        Mesh.Indices.insert(Mesh.Indices.end(), {A, B, C});
    }
    // Corners in order round the quad, front facing out.
    void AddQuad(const uint32 A, const uint32 B, const uint32 C, const uint32 D)
    {
        // Splits the quad along A-C, both halves keeping its facing: corners 0, 1, 2, 3 give
        // triangles 0 1 2 and 0 2 3.
        AddTriangle(A, B, C);
        AddTriangle(A, C, D);
    }

    // A flat square of the shape's size at Centre facing along U x V.
    void AddSquare(const FVector& Centre, const FVector& U, const FVector& V)
    {
        // U and V have to be perpendicular unit vectors, because their cross product becomes the
        // normal without being normalized. For Centre (50, 0, 0), U = Y and V = Z, the normal is
        // (1, 0, 0) and corner A is (50, -50, -50).
        const FVector Normal = U ^ V;
        const uint32 A = AddVertex(Centre - U * HalfSize - V * HalfSize, Normal, FVector2D(0.0, 1.0));
        const uint32 B = AddVertex(Centre + U * HalfSize - V * HalfSize, Normal, FVector2D(1.0, 1.0));
        const uint32 C = AddVertex(Centre + U * HalfSize + V * HalfSize, Normal, FVector2D(1.0, 0.0));
        const uint32 D = AddVertex(Centre - U * HalfSize + V * HalfSize, Normal, FVector2D(0.0, 0.0));
        AddQuad(A, B, C, D);
    }

    // A round cap of the shape's radius at height Z, facing up or down.
    void AddDisc(const double Z, const bool bFacesUp, const int32 Segments = FBasicShapes::RoundSegments)
    {
        const FVector Normal(0.0, 0.0, bFacesUp ? 1.0 : -1.0);
        const uint32 Centre = AddVertex(FVector(0.0, 0.0, Z), Normal, FVector2D(0.5, 0.5));
        const uint32 First = static_cast<uint32>(Mesh.Vertices.size());
        // Goes one step past the last segment, storing the first rim position twice (33 rim
        // vertices for 32 segments), so that the triangles below can use Segment + 1 without
        // wrapping round.
        for (int32 Segment = 0; Segment <= Segments; ++Segment)
        {
            const FVector Direction = GetRoundDirection(Segment, Segments);
            AddVertex(FVector(Direction.X * HalfSize, Direction.Y * HalfSize, Z), Normal,
                      FVector2D(0.5 + 0.5 * Direction.X, 0.5 - 0.5 * Direction.Y));
        }
        for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
        {
            // The rim runs from +X towards +Y, which makes a triangle face up; swapping its two
            // rim corners makes it face down, in step with the normal.
            if (bFacesUp)
            {
                AddTriangle(Centre, First + Segment, First + Segment + 1);
            }
            else
            {
                AddTriangle(Centre, First + Segment + 1, First + Segment);
            }
        }
    }

    // The unit direction in the XY plane of a segment's edge round the axis.
    static FVector GetRoundDirection(const int32 Segment, const int32 Segments = FBasicShapes::RoundSegments)
    {
        // Starting with a double keeps the division from being an integer one. Segment 8 of 32 is
        // a quarter turn, (0, 1, 0) up to rounding, and Segment == Segments comes back to the
        // start.
        const double Angle = 2.0 * UE_DOUBLE_PI * Segment / Segments;
        return FVector(std::cos(Angle), std::sin(Angle), 0.0);
    }

    // Every triangle as one section drawn with the basic shape material.
    void Finish()
    {
        // Takes the triangle count as it stands, so triangles added after this would be left out
        // of the section.
        Mesh.Sections = {FStaticMeshSection{0, Mesh.GetNumTriangles(), 0}};
        FStaticMaterial Slot;
        // Loaded by path when a shape is built, not when it is registered, so the material may be
        // registered after the shapes.
        Slot.MaterialInterface = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
        Slot.MaterialSlotName = FName("Material");
        Mesh.StaticMaterials = {Slot};
    }

private:
    UStaticMesh& Mesh;
};

void BuildCube(FShapeBuilder& Builder)
{
    const FVector X(1.0, 0.0, 0.0);
    const FVector Y(0.0, 1.0, 0.0);
    const FVector Z(0.0, 0.0, 1.0);
    // Each face's two edge directions, U x V pointing out of it.
    Builder.AddSquare(X * HalfSize, Y, Z);
    // Swapping the two directions turns a face round: Y x Z is +X, Z x Y is -X. Each face gets
    // four vertices of its own, 24 in all, since the faces meeting at a corner have different
    // normals.
    Builder.AddSquare(X * -HalfSize, Z, Y);
    Builder.AddSquare(Y * HalfSize, Z, X);
    Builder.AddSquare(Y * -HalfSize, X, Z);
    Builder.AddSquare(Z * HalfSize, X, Y);
    Builder.AddSquare(Z * -HalfSize, Y, X);
}

void BuildPlane(FShapeBuilder& Builder)
{
    Builder.AddSquare(FVector::ZeroVector, FVector(1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0));
}

// The plane's flat band from a share of its radius out: inside the circle of that share (the inner corners on it)
// and around the plane's circle (the outer edges touching it), with the plane's texture coordinates, so that a
// ring drawn on the plane with a width up to 1 - Inner of its radius shades the same pixels on far fewer.
void BuildRingBand(FShapeBuilder& Builder, const double Inner)
{
    const int32 Segments = FBasicShapes::RoundSegments;
    // The middle of a chord is nearer the axis than its ends by the factor cos(pi / Segments), so
    // dividing by it moves the corners out until the edges' middles touch the circle. With 32
    // segments the corners lie at about 50.24, where a texture coordinate can pass slightly beyond
    // 0 or 1.
    const double Outer = HalfSize / std::cos(UE_DOUBLE_PI / Segments);
    const FVector Up(0.0, 0.0, 1.0);
    const auto Corner = [&Builder, &Up](const FVector& Direction, const double Radius)
    {
        const FVector At = Direction * Radius;
        return Builder.AddVertex(At, Up, FVector2D(0.5 + At.X / (2.0 * HalfSize), 0.5 - At.Y / (2.0 * HalfSize)));
    };
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        const FVector Left = FShapeBuilder::GetRoundDirection(Segment);
        const FVector Right = FShapeBuilder::GetRoundDirection(Segment + 1);
        // C++ leaves the order of these four Corner calls open, so the vertices may be stored in
        // any order; the quad still comes out right because each call returns its own vertex's
        // index.
        Builder.AddQuad(Corner(Left, Inner * HalfSize), Corner(Left, Outer), Corner(Right, Outer),
                        Corner(Right, Inner * HalfSize));
    }
}

void BuildRing(FShapeBuilder& Builder)
{
    BuildRingBand(Builder, FBasicShapes::RingInner);
}

void BuildThinRing(FShapeBuilder& Builder)
{
    BuildRingBand(Builder, FBasicShapes::ThinRingInner);
}

void BuildSphereOf(FShapeBuilder& Builder, const int32 Rings, const int32 Segments)
{
    // One column more than there are segments: the first and last share a position but have
    // texture coordinates 0 and 1, which keeps the texture from running backwards across the seam.
    const uint32 Columns = static_cast<uint32>(Segments + 1);
    for (int32 Ring = 0; Ring <= Rings; ++Ring)
    {
        // Runs from 0 at the top pole (+Z) to pi at the bottom one.
        const double Polar = UE_DOUBLE_PI * Ring / Rings;
        for (int32 Segment = 0; Segment <= Segments; ++Segment)
        {
            const FVector Around = FShapeBuilder::GetRoundDirection(Segment, Segments);
            const FVector Normal(Around.X * std::sin(Polar), Around.Y * std::sin(Polar), std::cos(Polar));
            Builder.AddVertex(Normal * HalfSize, Normal,
                              FVector2D(static_cast<double>(Segment) / Segments, static_cast<double>(Ring) / Rings));
        }
    }
    for (uint32 Ring = 0; Ring < static_cast<uint32>(Rings); ++Ring)
    {
        for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
        {
            // Indices are counted from 0, not from the mesh's current size, so the sphere has to
            // be the first thing added to its mesh. With 32 segments, ring 1 starts at index 33
            // and the ring below it at 66.
            const uint32 Upper = Ring * Columns + Segment;
            const uint32 Lower = Upper + Columns;
            // The rings at the poles shrink to a point: one triangle each there, not two.
            if (Ring > 0)
            {
                Builder.AddTriangle(Upper, Lower + 1, Upper + 1);
            }
            // On the last ring both lower corners are the pole, so this triangle would have no
            // area. The full sphere comes to 32 * 2 * 15 = 960 triangles, the light one to 12 * 2
            // * 5 = 120.
            if (Ring + 1 < static_cast<uint32>(Rings))
            {
                Builder.AddTriangle(Upper, Lower, Lower + 1);
            }
        }
    }
}

void BuildSphere(FShapeBuilder& Builder)
{
    BuildSphereOf(Builder, FBasicShapes::SphereRings, FBasicShapes::RoundSegments);
}

void BuildLightSphere(FShapeBuilder& Builder)
{
    BuildSphereOf(Builder, FBasicShapes::LightSphereRings, FBasicShapes::LightSphereSegments);
}

// The side of a cylinder (TopRadius = HalfSize) or a cone (TopRadius = 0): segments from the top edge down.
void BuildRoundSide(FShapeBuilder& Builder, const double TopRadius, const int32 Segments = FBasicShapes::RoundSegments)
{
    // The normal's upward lean per unit outwards: 0 for a cylinder, and 50 / 100 = 0.5 for a cone,
    // whose side goes in 50 over a height of 100.
    const double Slope = (HalfSize - TopRadius) / (2.0 * HalfSize);
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        const FVector Left = FShapeBuilder::GetRoundDirection(Segment, Segments);
        const FVector Right = FShapeBuilder::GetRoundDirection(Segment + 1, Segments);
        const FVector LeftNormal = FVector(Left.X, Left.Y, Slope).GetSafeNormal();
        const FVector RightNormal = FVector(Right.X, Right.Y, Slope).GetSafeNormal();
        const double U0 = static_cast<double>(Segment) / Segments;
        const double U1 = static_cast<double>(Segment + 1) / Segments;
        const uint32 TopLeft =
            Builder.AddVertex(Left * TopRadius + FVector(0.0, 0.0, HalfSize), LeftNormal, FVector2D(U0, 0.0));
        const uint32 BottomLeft =
            Builder.AddVertex(Left * HalfSize - FVector(0.0, 0.0, HalfSize), LeftNormal, FVector2D(U0, 1.0));
        const uint32 BottomRight =
            Builder.AddVertex(Right * HalfSize - FVector(0.0, 0.0, HalfSize), RightNormal, FVector2D(U1, 1.0));
        // With a radius of 0 both top corners would be the tip, and the quad's second triangle
        // would have no area.
        if (TopRadius > 0.0)
        {
            const uint32 TopRight =
                Builder.AddVertex(Right * TopRadius + FVector(0.0, 0.0, HalfSize), RightNormal, FVector2D(U1, 0.0));
            Builder.AddQuad(TopLeft, BottomLeft, BottomRight, TopRight);
        }
        else
        {
            Builder.AddTriangle(TopLeft, BottomLeft, BottomRight);
        }
    }
}

void BuildCylinder(FShapeBuilder& Builder)
{
    // The caps add rim vertices of their own, as the side's normals point outwards there and the
    // caps' point up or down.
    BuildRoundSide(Builder, HalfSize);
    Builder.AddDisc(HalfSize, true);
    Builder.AddDisc(-HalfSize, false);
}

void BuildLightCylinder(FShapeBuilder& Builder)
{
    // Side and caps need the same segment count for their rims to meet. Eight segments make 16 + 8
    // + 8 = 32 triangles, against 128 for the full cylinder.
    BuildRoundSide(Builder, HalfSize, FBasicShapes::LightCylinderSegments);
    Builder.AddDisc(HalfSize, true, FBasicShapes::LightCylinderSegments);
    Builder.AddDisc(-HalfSize, false, FBasicShapes::LightCylinderSegments);
}

void BuildCone(FShapeBuilder& Builder)
{
    BuildRoundSide(Builder, 0.0);
    Builder.AddDisc(-HalfSize, false);
}

void RegisterShape(const char* Path, void (*Build)(FShapeBuilder&))
{
    // The function pointer is captured by value because the maker can run long after this call has
    // returned. A mesh that could not be created is passed on as null.
    FBuiltInAssets::Register(Path,
                             [Build](UPackage& Package, const FName Name) -> UObject*
                             {
                                 UStaticMesh* const Mesh = NewObject<UStaticMesh>(&Package, Name);
                                 if (Mesh)
                                 {
                                     FShapeBuilder Builder(*Mesh);
                                     Build(Builder);
                                     Builder.Finish();
                                 }
                                 return Mesh;
                             });
}

UObject* MakeBasicShapeMaterial(UPackage& Package, const FName Name)
{
    UMaterial* const Material = NewObject<UMaterial>(&Package, Name);
    if (Material)
    {
        // Storing the default makes the colour a parameter the material has, so a lookup through
        // an instance finds white when the instance sets none.
        Material->Parameters.Vectors[FName(FBasicShapes::ColorParameter)] = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return Material;
}

bool RegisterBasicShapes()
{
    RegisterShape(FBasicShapes::Cube, &BuildCube);
    RegisterShape(FBasicShapes::Cone, &BuildCone);
    RegisterShape(FBasicShapes::Cylinder, &BuildCylinder);
    RegisterShape(FBasicShapes::LightCylinder, &BuildLightCylinder);
    RegisterShape(FBasicShapes::Sphere, &BuildSphere);
    RegisterShape(FBasicShapes::LightSphere, &BuildLightSphere);
    RegisterShape(FBasicShapes::Plane, &BuildPlane);
    RegisterShape(FBasicShapes::Ring, &BuildRing);
    RegisterShape(FBasicShapes::ThinRing, &BuildThinRing);
    FBuiltInAssets::Register(FBasicShapes::BasicShapeMaterial, &MakeBasicShapeMaterial);
    return true;
}

// Exists for its initializer, which does the registering during static initialization; Register
// therefore has to work before other files' globals are necessarily set up.
[[maybe_unused]] const bool bBasicShapesRegistered = RegisterBasicShapes();
} // namespace BwBasicShapesPrivate
