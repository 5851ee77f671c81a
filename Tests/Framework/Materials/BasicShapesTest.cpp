/*
 * Loads the engine's basic shapes by path and checks their size, winding, material, triangle
 * counts and texture coordinates, then gives a hand-made mesh one fault after another to read the
 * message for each. The shape tests run over tables: a row holds a path and what its mesh must
 * measure, and the path is printed with a failure so the row can be found. ASSERT guards pointers
 * and sizes that later lines rely on, while EXPECT lets the remaining checks of a row go on.
 */
#include "Materials/BasicShapes.h"

#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BwBasicShapesTest
{
// One row of the shape table. Path serves both to load the mesh and as the path name the loaded
// mesh must report; Min and Max are the corners of its bounding box.
struct FShapeCase
{
    const char* Path;
    FVector Min;
    FVector Max;
    // Flat shapes face up; the others away from their middle.
    bool bFlat = false;
};
// The rings' outer edges touch the plane's circle, so their corners lie just outside it.
const double RingCorner = 50.0 / std::cos(UE_DOUBLE_PI / FBasicShapes::RoundSegments);
} // namespace BwBasicShapesTest

// Beyond the bounds, this walks the index list triangle by triangle, so one triangle wound the
// wrong way fails even when the box is right.
TEST(BasicShapesTest, EachShapeIsAWholeMeshOfItsSizeFacingOutWithTheBasicMaterial)
{
    using BwBasicShapesTest::RingCorner;
    // The rings reach past 50 because their outer edges, not their corners, touch the circle: with
    // 32 segments a corner lies at 50 / cos(pi / 32), about 50.24. A new shape needs a row here,
    // with bFlat set if it has no height.
    const BwBasicShapesTest::FShapeCase Cases[] = {
        {FBasicShapes::Cube, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::Sphere, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::LightSphere, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::Cylinder, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::LightCylinder, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::Cone, FVector(-50.0), FVector(50.0)},
        {FBasicShapes::Plane, FVector(-50.0, -50.0, 0.0), FVector(50.0, 50.0, 0.0), true},
        {FBasicShapes::Ring, FVector(-RingCorner, -RingCorner, 0.0), FVector(RingCorner, RingCorner, 0.0), true},
        {FBasicShapes::ThinRing, FVector(-RingCorner, -RingCorner, 0.0), FVector(RingCorner, RingCorner, 0.0), true},
    };
    const UMaterialInterface* const Material =
        LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
    // This has to stop the test: GetMaterial gives null for a slot that isn't there, so a null
    // Material would compare equal to a missing one below.
    ASSERT_NE(Material, nullptr);
    for (const BwBasicShapesTest::FShapeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        const UStaticMesh* const Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
        ASSERT_NE(Mesh, nullptr);
        EXPECT_EQ(Mesh->GetPathName(), Case.Path);
        FString Error;
        EXPECT_TRUE(Mesh->IsValidMesh(Error)) << *Error;
        const FBox Bounds = Mesh->GetBoundingBox();
        EXPECT_TRUE(Bounds.Min.Equals(Case.Min, 1e-9)) << *Bounds.Min.ToString();
        EXPECT_TRUE(Bounds.Max.Equals(Case.Max, 1e-9)) << *Bounds.Max.ToString();
        ASSERT_EQ(Mesh->GetStaticMaterials().size(), 1u);
        // Compared by pointer, so the mesh must hold the very object that the path loads, not an
        // equal copy.
        EXPECT_EQ(Mesh->GetMaterial(0), Material);
        // A slot past the last one reads as null.
        EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
        ASSERT_EQ(Mesh->Sections.size(), 1u);
        // The single section must span the whole index list, or some triangles would belong to no
        // section.
        EXPECT_EQ(Mesh->Sections[0].NumTriangles, Mesh->GetNumTriangles());

        for (int32 Triangle = 0; Triangle < Mesh->GetNumTriangles(); ++Triangle)
        {
            const FStaticMeshVertex& A = Mesh->Vertices[Mesh->Indices[3 * Triangle]];
            const FStaticMeshVertex& B = Mesh->Vertices[Mesh->Indices[3 * Triangle + 1]];
            const FStaticMeshVertex& C = Mesh->Vertices[Mesh->Indices[3 * Triangle + 2]];
            // The cross product points to the side from which A, B, C run counterclockwise in
            // these axes, and its length is twice the area. For (0,0,0), (100,0,0), (0,100,0) it
            // is (0, 0, 10000): up.
            const FVector Front = (B.Position - A.Position) ^ (C.Position - A.Position);
            ASSERT_GT(Front.Size(), 1e-6) << "triangle " << Triangle << " has no area";
            // Its front agrees with its corners' normals and faces away from the middle (the plane: up).
            const FVector Centroid = (A.Position + B.Position + C.Position) / 3.0;
            // The solid shapes are convex with the origin inside, so the direction from the origin
            // to a face's centroid always has a positive part along the outward normal. For a flat
            // shape the centroid lies in the plane itself and the dot product would be 0, hence
            // the fixed up vector.
            const FVector Out = Case.bFlat ? FVector::UpVector : Centroid;
            ASSERT_GT(Front | A.Normal, 0.0) << "triangle " << Triangle;
            ASSERT_GT(Front | Out, 0.0) << "triangle " << Triangle;
            ASSERT_NEAR(A.Normal.Size(), 1.0, 1e-9);
        }
    }
}

// The sphere: two triangles a cell of rings and segments, one at each pole, 32 x 16 and 12 x 6. The cylinder: two a
// segment of its side and one of each cap, 32 and 8 segments.
TEST(BasicShapesTest, TheLightShapesHaveAFractionOfTheirShapesTriangles)
{
    // Worked out: the large sphere has 32 x 14 cells of two triangles plus 32 at each pole, 896 +
    // 64 = 960; the light one 12 x 4 x 2 + 24 = 120. A cylinder has four triangles a segment: 32 x
    // 4 = 128 and 8 x 4 = 32.
    const struct
    {
        const char* Path;
        int32 Triangles;
    } Cases[] = {
        {FBasicShapes::Sphere, 960},
        {FBasicShapes::LightSphere, 120},
        {FBasicShapes::Cylinder, 128},
        {FBasicShapes::LightCylinder, 32},
    };
    for (const auto& Case : Cases)
    {
        const UStaticMesh* const Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
        ASSERT_NE(Mesh, nullptr) << Case.Path;
        EXPECT_EQ(Mesh->GetNumTriangles(), Case.Triangles) << Case.Path;
    }
}

// A ring band keeps the plane's texture coordinates (where the ring material measures its radius from) and covers
// every point of the plane's circle from its inner share out, and none nearer the middle than that.
TEST(BasicShapesTest, TheRingBandsCoverThePlanesCircleFromTheirInnerShareOut)
{
    const struct
    {
        const char* Path;
        // Inner radius as a share of the plane's 50: 0.5 gives 25 and 0.9 gives 45.
        double Inner;
    } Cases[] = {{FBasicShapes::Ring, 0.5}, {FBasicShapes::ThinRing, 0.9}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        const UStaticMesh* const Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
        ASSERT_NE(Mesh, nullptr);
        double Nearest = 1e9;
        for (const FStaticMeshVertex& Vertex : Mesh->Vertices)
        {
            // X from -50 to 50 maps to 0 to 1, and V runs against Y, so Y = 50 gives 0. The outer
            // corners, a little beyond 50, get coordinates slightly outside 0 to 1.
            EXPECT_NEAR(Vertex.UV.X, 0.5 + Vertex.Position.X / 100.0, 1e-9);
            EXPECT_NEAR(Vertex.UV.Y, 0.5 - Vertex.Position.Y / 100.0, 1e-9);
            Nearest = std::min(Nearest, Vertex.Position.Size2D());
        }
        // Checked from both sides: a corner nearer the middle fails, and so does a band that
        // starts too far out. A mesh with no vertices leaves 1e9 and fails too.
        EXPECT_NEAR(Nearest, 50.0 * Case.Inner, 1e-9);
        // Points of the band between the segments' corners (a segment is 1/32 of a turn) lie inside a triangle.
        for (const double Share : {Case.Inner + 1e-3, (Case.Inner + 1.0) / 2.0, 1.0})
        {
            for (const double Turn : {0.0, 0.3, 0.5, 0.77})
            {
                // Looks at the segment from corner 3 to corner 4. Turn 0 lies on the seam between
                // two segments; 0.5 is the middle of the segment, where the straight outer edge
                // comes closest to the origin and a band with its corners on the circle would fall
                // short.
                const double Angle = 2.0 * UE_DOUBLE_PI * (3.0 + Turn) / 32.0;
                const FVector2D Point(50.0 * Share * std::cos(Angle), 50.0 * Share * std::sin(Angle));
                bool bCovered = false;
                for (int32 Triangle = 0; Triangle < Mesh->GetNumTriangles() && !bCovered; ++Triangle)
                {
                    FVector2D Corners[3];
                    for (int32 Corner = 0; Corner < 3; ++Corner)
                    {
                        const FVector& At = Mesh->Vertices[Mesh->Indices[3 * Triangle + Corner]].Position;
                        Corners[Corner] = FVector2D(At.X, At.Y);
                    }
                    // Twice the signed area of A, B, Point: positive when Point is left of the
                    // line from A to B. For A (0,0), B (1,0) and Point (0,1) it is 1.
                    const auto Side = [&Point](const FVector2D& A, const FVector2D& B)
                    { return (B.X - A.X) * (Point.Y - A.Y) - (B.Y - A.Y) * (Point.X - A.X); };
                    const double S0 = Side(Corners[0], Corners[1]);
                    const double S1 = Side(Corners[1], Corners[2]);
                    const double S2 = Side(Corners[2], Corners[0]);
                    // Inside means on the same side of the three edges, whichever way the triangle
                    // is wound. Zero counts as inside, so a point on a shared edge is covered.
                    bCovered = (S0 >= 0.0 && S1 >= 0.0 && S2 >= 0.0) || (S0 <= 0.0 && S1 <= 0.0 && S2 <= 0.0);
                }
                EXPECT_TRUE(bCovered) << "share " << Share << ", turn " << Turn;
            }
        }
    }
}

TEST(BasicShapesTest, TheBasicShapeMaterialHasAWhiteColorParameter)
{
    const UMaterial* const Material = LoadObject<UMaterial>(nullptr, FBasicShapes::BasicShapeMaterial);
    ASSERT_NE(Material, nullptr);
    // Starts as transparent black, so the white below can only come from the call.
    FLinearColor Color(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Material->GetVectorParameterValue(FName(FBasicShapes::ColorParameter), Color));
    EXPECT_EQ(Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    // A base material ends its own chain and answers with itself.
    EXPECT_EQ(Material->GetMaterial(), Material);
}

// The steps depend on their order: each one mends the fault before it and brings in the next, so
// the message belongs to one fault at a time.
TEST(BasicShapesTest, AMeshWithBadDataSaysWhatIsWrong)
{
    UStaticMesh* const Mesh = NewObject<UStaticMesh>();
    Mesh->Vertices.resize(3);
    FString Error;
    Mesh->Indices = {0, 1};
    EXPECT_FALSE(Mesh->IsValidMesh(Error));
    EXPECT_EQ(Error, "2 indices make no whole number of triangles");
    // Three vertices allow indices 0 to 2. The message gives the position in the index list first
    // (2), then the vertex it names (3).
    Mesh->Indices = {0, 1, 3};
    EXPECT_FALSE(Mesh->IsValidMesh(Error));
    EXPECT_EQ(Error, "index 2 names vertex 3 of 3");
    Mesh->Indices = {0, 1, 2};
    // Two triangles from index 0 would need six indices and there are three.
    Mesh->Sections = {FStaticMeshSection{0, 2, 0}};
    EXPECT_FALSE(Mesh->IsValidMesh(Error));
    EXPECT_EQ(Error, "section 0 lies outside the 3 indices");
    // The range now fits, so the check gets as far as the material slot, and the mesh has none
    // yet.
    Mesh->Sections = {FStaticMeshSection{0, 1, 0}};
    EXPECT_FALSE(Mesh->IsValidMesh(Error));
    EXPECT_EQ(Error, "section 0 names material slot 0 of 0");
    // A default-made slot is enough for a valid mesh.
    Mesh->StaticMaterials.resize(1);
    EXPECT_TRUE(Mesh->IsValidMesh(Error));
    // The class's default object has no vertices, and its box must say so instead of claiming a
    // point at the origin.
    EXPECT_FALSE(UStaticMesh::StaticClass()->GetDefaultObject<UStaticMesh>()->GetBoundingBox().IsValid);
}
