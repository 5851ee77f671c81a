#include "Materials/StaticMeshFromModel.h"

#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Models/BwGlbReader.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace BwStaticMeshFromModelTest
{
// Two primitives: one with every attribute, one with positions alone (so drawing works its normals out), and a
// triangle that uses a corner twice.
FBwReadModel MakeModel()
{
    FBwReadModel Model;
    FBwReadPrimitive& Full = Model.Primitives.emplace_back();
    Full.Positions = {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100};
    Full.Normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0};
    Full.Colors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f};
    Full.TexCoords = {0, 0, 1, 0, 0, 1, 1, 1};
    Full.Indices = {0, 1, 2, 0, 2, 3, 1, 1, 2};
    FBwReadPrimitive& Bare = Model.Primitives.emplace_back();
    Bare.Positions = {-50, -50, 10, 50, -50, 10, 0, 70, 30};
    Bare.Indices = {0, 2, 1};
    return Model;
}

UStaticMesh* Fill(const bool bCanEverRender)
{
    FApp::SetCanEverRender(bCanEverRender);
    UStaticMesh* const Mesh = NewObject<UStaticMesh>(GetTransientPackage());
    FString Error;
    const bool bFilled = BwFillStaticMesh(*Mesh, MakeModel(), nullptr, Error);
    FApp::SetCanEverRender(true);
    EXPECT_TRUE(bFilled) << *Error;
    return Mesh;
}
} // namespace BwStaticMeshFromModelTest

// A run that never draws keeps what the game reads of a model (its corners, triangles, slots and so its bounds
// and collision) exactly as a drawn run has them, and leaves the surface that only drawing reads at its defaults.
TEST(StaticMeshFromModelTest, ARunThatNeverDrawsKeepsTheShapeAndLeavesTheSurface)
{
    const UStaticMesh* const Drawn = BwStaticMeshFromModelTest::Fill(true);
    const UStaticMesh* const Headless = BwStaticMeshFromModelTest::Fill(false);
    ASSERT_EQ(Headless->GetNumVertices(), 7);
    ASSERT_EQ(Drawn->GetNumVertices(), Headless->GetNumVertices());
    for (int32 Index = 0; Index < Drawn->GetNumVertices(); ++Index)
    {
        EXPECT_EQ(Headless->Vertices[Index].Position, Drawn->Vertices[Index].Position) << Index;
        EXPECT_EQ(Headless->Vertices[Index].Normal, FVector::UpVector) << Index;
        EXPECT_EQ(Headless->Vertices[Index].Color, FColor(255, 255, 255, 255)) << Index;
    }
    EXPECT_EQ(Headless->Indices, Drawn->Indices);
    EXPECT_EQ(Headless->Indices, (TArray<uint32>{0, 2, 1, 0, 3, 2, 4, 5, 6}));
    ASSERT_EQ(Headless->Sections.size(), 1u);
    EXPECT_EQ(Headless->Sections[0].NumTriangles, 3);
    EXPECT_EQ(Headless->GetStaticMaterials().size(), Drawn->GetStaticMaterials().size());
    EXPECT_EQ(Headless->GetBoundingBox(), Drawn->GetBoundingBox());
    EXPECT_EQ(Headless->bHasVertexColors, Drawn->bHasVertexColors);
    // The drawn mesh has the surface the file gave, so the comparison above means something.
    EXPECT_EQ(Drawn->Vertices[3].Normal, FVector(1.0, 0.0, 0.0));
    EXPECT_EQ(Drawn->Vertices[0].Color, FColor(255, 0, 0, 255));
    EXPECT_EQ(Drawn->Vertices[3].UV, FVector2D(1.0, 1.0));
}
