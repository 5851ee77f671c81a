/*
 * Checks mesh sections built from arrays of vertices and triangles. Creating a section validates
 * the triangles, fills in defaults for vertex data that is absent or of the wrong length, and
 * works out the section's local box. The component's bounds and collision bodies are then drawn
 * from its sections. Whether a section keeps its vertices depends on an application-wide switch,
 * which the last test sets through a scope object and puts back afterwards.
 */
#include "Components/ProceduralMeshComponent.h"

#include "Collision/CollisionBody.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwProceduralMeshComponentTest
{
class ProceduralMeshComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Let go before collecting, or the strong pointer would keep the component alive.
        Mesh.Reset();
        CollectGarbage();
    }

    // A 100 x 100 square at height Z, as two triangles over four corners.
    static TArray<FVector> Square(const double Z)
    {
        return {FVector(0.0, 0.0, Z), FVector(100.0, 0.0, Z), FVector(100.0, 100.0, Z), FVector(0.0, 100.0, Z)};
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    static inline const TArray<int32> SquareTriangles = {0, 1, 2, 0, 2, 3};

    TStrongObjectPtr<UProceduralMeshComponent> Mesh{NewObject<UProceduralMeshComponent>()};
};

// Sets whether the run can ever draw for as long as it lives.
class FCanEverRenderScope
{
public:
    // The old value is saved in the initialiser, before the body overwrites it.
    explicit FCanEverRenderScope(const bool bRender) : bSaved(FApp::CanEverRender())
    {
        FApp::SetCanEverRender(bRender);
    }
    // Being a destructor, it also runs when a failed ASSERT leaves the test early, so later tests
    // find the switch as it was.
    ~FCanEverRenderScope() { FApp::SetCanEverRender(bSaved); }
    // A copy would restore the saved value a second time, perhaps while another scope is in force.
    FCanEverRenderScope(const FCanEverRenderScope&) = delete;
    FCanEverRenderScope& operator=(const FCanEverRenderScope&) = delete;

private:
    bool bSaved;
};
} // namespace BwProceduralMeshComponentTest

using BwProceduralMeshComponentTest::FCanEverRenderScope;
using BwProceduralMeshComponentTest::ProceduralMeshComponentTest;

TEST_F(ProceduralMeshComponentTest, ASectionKeepsEachVertexsDataOrItsDefault)
{
    const TArray<FVector> Vertices = Square(0.0);
    const TArray<FVector> Normals = {FVector(1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0), FVector(0.0, 0.0, -1.0),
                                     FVector(-1.0, 0.0, 0.0)};
    const TArray<FVector2D> UV0 = {FVector2D(0.0, 0.0), FVector2D(1.0, 0.0), FVector2D(1.0, 1.0), FVector2D(0.0, 1.0)};
    const TArray<FVector2D> UV1 = {FVector2D(5.0, 6.0), FVector2D(7.0, 8.0), FVector2D(9.0, 1.0), FVector2D(2.0, 3.0)};
    // Colours and tangents of the wrong length are not used.
    const TArray<FLinearColor> Colors = {FLinearColor(1.0f, 1.0f, 1.0f, 0.0f)};
    const TArray<FProcMeshTangent> Tangents = {FProcMeshTangent(FVector(0.0, 1.0, 0.0), true)};
    // Normals and the first two UV sets have one entry per vertex and are used; the empty UV sets
    // give zeros.
    Mesh->CreateMeshSection_LinearColor(0, Vertices, SquareTriangles, Normals, UV0, UV1, {}, {}, Colors, Tangents,
                                        false);

    const FProcMeshSection* const Section = Mesh->GetProcMeshSection(0);
    ASSERT_NE(Section, nullptr);
    ASSERT_EQ(Section->ProcVertexBuffer.size(), 4u);
    EXPECT_EQ(Section->ProcIndexBuffer, (TArray<uint32>{0, 1, 2, 0, 2, 3}));
    // At this vertex the supplied normal and UVs are all different from zero, so a value taken
    // from the wrong array or index would be noticed.
    const FProcMeshVertex& Vertex = Section->ProcVertexBuffer[2];
    EXPECT_EQ(Vertex.Position, FVector(100.0, 100.0, 0.0));
    EXPECT_EQ(Vertex.Normal, FVector(0.0, 0.0, -1.0));
    EXPECT_EQ(Vertex.UV0, FVector2D(1.0, 1.0));
    EXPECT_EQ(Vertex.UV1, FVector2D(9.0, 1.0));
    EXPECT_EQ(Vertex.UV2, FVector2D::ZeroVector);
    // The one colour supplied has alpha 0, so an alpha of 255 proves it was left aside for the
    // white default.
    EXPECT_EQ(Vertex.Color, FColor(255, 255, 255, 255));
    // The tangent supplied pointed along Y and was flipped; the default points along X and is not.
    EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1.0, 0.0, 0.0));
    EXPECT_FALSE(Vertex.Tangent.bFlipTangentY);
    EXPECT_TRUE(Section->SectionLocalBox.Min.Equals(FVector(0.0)));
    EXPECT_TRUE(Section->SectionLocalBox.Max.Equals(FVector(100.0, 100.0, 0.0)));
    EXPECT_FALSE(Section->bEnableCollision);
    EXPECT_TRUE(Section->bSectionVisible);
}

TEST_F(ProceduralMeshComponentTest, LinearColoursAreKeptAsTheyAreOrEncodedAsSRGB)
{
    const TArray<FLinearColor> Colors(4, FLinearColor(0.5f, 0.0f, 1.0f, 0.0f));
    Mesh->CreateMeshSection_LinearColor(0, Square(0.0), SquareTriangles, {}, {}, Colors, {}, false);
    // 0.5 * 255 = 127.5 rounds to 128.
    EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color, FColor(128, 0, 255, 0));
    Mesh->CreateMeshSection_LinearColor(0, Square(0.0), SquareTriangles, {}, {}, Colors, {}, false, true);
    // The encoding lifts 0.5 to 188, while 0 and 1 stay at 0 and 255.
    EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color, FColor(188, 0, 255, 0));
    const TArray<FColor> Bytes(4, FColor(1, 2, 3, 4));
    Mesh->CreateMeshSection(0, Square(0.0), SquareTriangles, {}, {}, Bytes, {}, false);
    EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[3].Color, FColor(1, 2, 3, 4));
}

TEST_F(ProceduralMeshComponentTest, BrokenTrianglesAreDroppedWithAWarning)
{
    FLogCapture Log;
    // Good, one naming a missing vertex, one with a negative index, one using a corner twice, and a stray index.
    Mesh->CreateMeshSection(0, Square(0.0), {0, 1, 2, 0, 2, 4, -1, 2, 3, 1, 1, 3, 2}, {}, {}, {}, {}, true);
    // The 13 indices are read in threes: (0, 1, 2) is kept; (0, 2, 4), (-1, 2, 3) and (1, 1, 3)
    // are dropped; the last 2 completes no triangle.
    EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer, (TArray<uint32>{0, 1, 2}));
    // Too high and negative indices are counted together, in one warning for the whole section
    // rather than one per triangle.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "drops 2 triangles that name vertices it doesn't have"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "drops 1 triangles that use a vertex twice"), 1);
}

TEST_F(ProceduralMeshComponentTest, SectionsAreNumberedAndClearedOneByOneOrAllAtOnce)
{
    FLogCapture Log;
    Mesh->CreateMeshSection(2, Square(5.0), SquareTriangles, {}, {}, {}, {}, false);
    // Numbers 0 and 1 are filled with empty sections so that section 2 can sit at its own index.
    EXPECT_EQ(Mesh->GetNumSections(), 3);
    EXPECT_EQ(Mesh->GetNumMaterials(), 3);
    EXPECT_TRUE(Mesh->GetProcMeshSection(0)->ProcVertexBuffer.empty());
    Mesh->CreateMeshSection(-1, Square(0.0), SquareTriangles, {}, {}, {}, {}, false);
    // The highest number allowed is MaxMeshSections - 1. A refused section must not lengthen the
    // list either, as the count below confirms.
    Mesh->CreateMeshSection(UProceduralMeshComponent::MaxMeshSections, Square(0.0), SquareTriangles, {}, {}, {}, {},
                            false);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "CreateMeshSection"), 2);
    EXPECT_EQ(Mesh->GetNumSections(), 3);
    EXPECT_EQ(Mesh->GetProcMeshSection(3), nullptr);
    EXPECT_EQ(Mesh->GetProcMeshSection(-1), nullptr);

    Mesh->SetMeshSectionVisible(2, false);
    EXPECT_FALSE(Mesh->IsMeshSectionVisible(2));
    // A section that doesn't exist is reported as not visible, without an error.
    EXPECT_FALSE(Mesh->IsMeshSectionVisible(9));

    // Clearing one keeps its number taken.
    Mesh->ClearMeshSection(2);
    // Later sections would otherwise change their numbers, and with them the materials counted by
    // section.
    EXPECT_EQ(Mesh->GetNumSections(), 3);
    EXPECT_TRUE(Mesh->GetProcMeshSection(2)->ProcIndexBuffer.empty());
    Mesh->ClearAllMeshSections();
    EXPECT_EQ(Mesh->GetNumSections(), 0);
}

TEST_F(ProceduralMeshComponentTest, BoundsHoldEverySectionInTheWorld)
{
    Mesh->SetWorldTransform(FTransform(FRotator::ZeroRotator, FVector(1000.0, 0.0, 0.0), FVector(2.0)));
    EXPECT_TRUE(Mesh->GetBounds().BoxExtent.IsZero());
    // With no sections the bounds are a point at the component's own location.
    EXPECT_EQ(Mesh->GetBounds().Origin, FVector(1000.0, 0.0, 0.0));
    Mesh->CreateMeshSection(0, Square(0.0), SquareTriangles, {}, {}, {}, {}, false);
    Mesh->CreateMeshSection(1, Square(50.0), SquareTriangles, {}, {}, {}, {}, false);
    const FBox Box = Mesh->GetBounds().GetBox();
    EXPECT_TRUE(Box.Min.Equals(FVector(1000.0, 0.0, 0.0), 1e-9)) << *Box.ToString();
    // The scale of 2 applies before the move: X reaches 100 * 2 + 1000 = 1200, and the upper
    // square lies at 50 * 2 = 100 in Z.
    EXPECT_TRUE(Box.Max.Equals(FVector(1200.0, 200.0, 100.0), 1e-9)) << *Box.ToString();
    Mesh->ClearMeshSection(1);
    // Only the flat square at Z 0 is left, so the cleared section no longer counts towards the
    // box.
    EXPECT_NEAR(Mesh->GetBounds().GetBox().Max.Z, 0.0, 1e-9);
}

// Where nothing can ever draw, only collision and bounds read a section: it keeps no vertex buffer, and answers
// them as a section that draws.
TEST_F(ProceduralMeshComponentTest, ASectionMadeWhereNothingDrawsCollidesAndBoundsAsOneThatDraws)
{
    struct FCase
    {
        const char* Name;
        bool bRender;
        size_t NumVertices;
    };
    // A slope rising 1 in Z for each unit of X.
    const TArray<FVector> Slope = {FVector(0.0, -100.0, 0.0), FVector(100.0, -100.0, 100.0),
                                   FVector(100.0, 100.0, 100.0), FVector(0.0, 100.0, 0.0)};
    for (const FCase& Case : {FCase{"drawing", true, 4}, FCase{"headless", false, 0}})
    {
        // Has to be set before the section is created, since that is when its vertices are kept or
        // not; it lasts to the end of this pass of the loop.
        FCanEverRenderScope Render(Case.bRender);
        Mesh->CreateMeshSection(0, Slope, SquareTriangles, {}, {}, {}, {}, true);
        const FProcMeshSection* const Section = Mesh->GetProcMeshSection(0);
        ASSERT_NE(Section, nullptr) << Case.Name;
        EXPECT_EQ(Section->ProcVertexBuffer.size(), Case.NumVertices) << Case.Name;
        EXPECT_EQ(Section->ProcIndexBuffer, (TArray<uint32>{0, 1, 2, 0, 2, 3})) << Case.Name;
        // The box must come from the vertices passed in, because the headless section has none
        // left to measure.
        EXPECT_EQ(Section->SectionLocalBox, FBox(FVector(0.0, -100.0, 0.0), FVector(100.0, 100.0, 100.0))) << Case.Name;

        TArray<FCollisionBody> Bodies;
        Mesh->GetCollisionBodies(true, Bodies);
        ASSERT_EQ(Bodies.size(), 1u) << Case.Name;
        FShapeHit Hit;
        ASSERT_TRUE(Bodies[0].LineTrace(FVector(25.0, 50.0, 1000.0), FVector(25.0, 50.0, -1000.0), Hit)) << Case.Name;
        // Time is the fraction of the 2000 unit line covered before the hit. At X 25 the slope is
        // at Z 25, so it is 975 / 2000 = 0.4875.
        EXPECT_NEAR(1000.0 - 2000.0 * Hit.Time, 25.0, 1e-9) << Case.Name;
        // The shared diagonal runs from (0, -100) to (100, 100) and passes X 25 at Y -50. The hit
        // at Y 50 is on the side of corner 3, which belongs to triangle 1, counted from 0.
        EXPECT_EQ(Hit.FaceIndex, 1) << Case.Name << ": the second triangle";

        Mesh->ClearMeshSection(0);
        Bodies.clear();
        Mesh->GetCollisionBodies(true, Bodies);
        // A section without triangles yields no body at all, so the next case also starts with
        // nothing to hit.
        EXPECT_TRUE(Bodies.empty()) << Case.Name << ": cleared";
    }
}
