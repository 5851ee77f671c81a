/*
 * Draws whole frames with the OpenGL renderer and checks the pixels that come back. RenderFrame
 * takes a frame through a fixed order of steps: the view, the world, the canvas on top, then the
 * readback. One test compares a mixed scene with a stored picture; the other projects the top of
 * each of 400 cubes to the screen and compares the pixel there with the colour worked out for that
 * cube.
 */
#include "Canvas/RenderCanvas.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "Fonts/EngineFonts.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderTestSupport.h"
#include "Textures/Texture2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace BwSceneGoldenTest
{
using namespace BwRenderTest;

class SceneGoldenTest : public testing::Test
{
protected:
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    // The frame of the world through the view, with the canvas drawing done by Draw.
    template <class TDraw>
    void RenderFrame(const FSceneView& View, TDraw&& Draw, TArray<uint8>& OutPixels, FIntPoint& OutSize)
    {
        // The canvas is flushed before ReadPixels so that its drawing is in the picture, and the
        // readback comes before Present, as a swap can leave the back buffer undefined. A failed
        // ASSERT leaves this function alone: the calling test goes on and has to check what it
        // got.
        FOpenGLRenderer* const Renderer = GetRenderer();
        ASSERT_NE(Renderer, nullptr);
        URenderCanvas& Canvas = Renderer->BeginView(GoldenSize, View);
        Renderer->DrawWorld(*World.Get(), View);
        Draw(Canvas);
        Renderer->FlushCanvas();
        ASSERT_TRUE(Renderer->ReadPixels(OutPixels, OutSize));
        Renderer->Present();
    }

    FTestWorld World;
};

// A checkerboard of two colours, 8 x 8 pixels.
UTexture2D* MakeChecker()
{
    UTexture2D* const Texture = UTexture2D::CreateTransient(8, 8, PF_B8G8R8A8, FName("T_GoldenChecker"));
    for (int32 Y = 0; Y < 8; ++Y)
    {
        for (int32 X = 0; X < 8; ++X)
        {
            // Dividing by 2 makes squares of 2 x 2 pixels: pixel (1, 1) gives 0 + 0, light; (2, 0)
            // gives 1 + 0, blue; (2, 2) gives 1 + 1, light again.
            Texture->GetMutablePixels()[static_cast<size_t>(Y * 8 + X)] =
                ((X / 2 + Y / 2) % 2 == 0) ? FColor(240, 240, 240) : FColor(40, 90, 200);
        }
    }
    // Nearest keeps the squares' edges hard when the texture is enlarged. UpdateResource comes
    // last, after the pixels and the filter are set.
    Texture->Filter = TF_Nearest;
    Texture->UpdateResource();
    return Texture;
}

TEST_F(SceneGoldenTest, MeshesInstancesMaterialsTranslucencyAndText)
{
    UWorld& Scene = *World.Get();
    ADirectionalLight* const Sun = Scene.SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-50.0, 30.0, 0.0));
    ASSERT_NE(Sun, nullptr);

    // Basic shapes are 100 across, so the ground is 1200 wide, and the unscaled cube centred at Z
    // 50 stands on it.
    SpawnShape(Scene, FBasicShapes::Plane, FVector::ZeroVector, FVector(12.0, 12.0, 1.0),
               MakeMaterial(FLinearColor(0.18f, 0.32f, 0.12f)));
    // The basic shape material, tinted through a dynamic instance.
    UStaticMeshComponent* const Cube =
        SpawnShape(Scene, FBasicShapes::Cube, FVector(0.0, 0.0, 50.0), FVector::OneVector, nullptr);
    // The dynamic instance belongs to this cube, so the tint leaves the shared basic material
    // alone.
    Cube->CreateDynamicMaterialInstance(0)->SetVectorParameterValue(FName("Color"), FLinearColor(0.8f, 0.1f, 0.1f));
    SpawnShape(Scene, FBasicShapes::Cone, FVector(200.0, -150.0, 50.0), FVector::OneVector,
               MakeMaterial(FLinearColor(0.9f, 0.7f, 0.1f)));
    SpawnShape(Scene, FBasicShapes::Cylinder, FVector(-150.0, 200.0, 50.0), FVector(0.8, 0.8, 1.0),
               MakeMaterial(FLinearColor(0.2f, 0.4f, 0.9f)));

    UMaterial* const Textured = MakeMaterial(FLinearColor::White);
    Textured->Parameters.Textures[FName("Texture")] = MakeChecker();
    // One unit above the ground, as two planes at the same height would fight in the depth test.
    SpawnShape(Scene, FBasicShapes::Plane, FVector(250.0, 250.0, 1.0), FVector(2.0, 2.0, 1.0), Textured);

    // Twelve cubes in a row, each coloured by its custom floats.
    AActor* const Row = Scene.SpawnActor<AActor>();
    UInstancedStaticMeshComponent* const Instances = NewObject<UInstancedStaticMeshComponent>(Row, FName("Row"));
    Row->SetRootComponent(Instances);
    Instances->RegisterComponent();
    // Copies 40 units high and centred at Z 20 rest on the ground; set 60 apart from Y -350, the
    // twelfth stands at Y 310.
    Instances->SetWorldLocation(FVector(-350.0, -350.0, 20.0));
    Instances->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    UMaterial* const PerInstance = MakeMaterial(FLinearColor::White);
    PerInstance->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B")};
    Instances->SetMaterial(0, PerInstance);
    Instances->SetNumCustomDataFloats(3);
    for (int32 Index = 0; Index < 12; ++Index)
    {
        const int32 Added = Instances->AddInstance(
            FTransform(FRotator(0.0, 15.0 * Index, 0.0), FVector(0.0, 60.0 * Index, 0.0), FVector(0.4)));
        // Share runs from 0 to 1, so copy 0 is (0, 0.3, 1) and copy 11 is (1, 0.3, 0). The float
        // divisor keeps the fraction that whole-number division would lose.
        const float Share = Index / 11.0f;
        const float Colour[3] = {Share, 0.3f, 1.0f - Share};
        Instances->SetCustomData(Added, Colour);
    }

    // A triangle made while the game runs, coloured at its corners.
    AActor* const Shape = Scene.SpawnActor<AActor>();
    UProceduralMeshComponent* const Triangle = NewObject<UProceduralMeshComponent>(Shape, FName("Triangle"));
    Shape->SetRootComponent(Triangle);
    Triangle->RegisterComponent();
    Triangle->SetWorldLocation(FVector(250.0, -350.0, 5.0));
    // The corners are red at the origin, green along Y and blue along X; the indices visit them as
    // origin, X, Y.
    Triangle->CreateMeshSection(0, {FVector(0.0, 0.0, 0.0), FVector(0.0, 150.0, 0.0), FVector(150.0, 0.0, 0.0)},
                                {0, 2, 1}, {}, {}, {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255)}, {},
                                false);

    // A half-clear sphere in front of the red cube, and a clear cube behind it seen through it.
    SpawnShape(Scene, FBasicShapes::Sphere, FVector(-60.0, -60.0, 80.0), FVector(1.2),
               MakeMaterial(FLinearColor(0.6f, 0.9f, 1.0f, 0.5f), BLEND_Translucent));
    // The sphere is about 662 from the eye and this cube about 872, so the cube, though spawned
    // later, has to be blended first for the sphere to tint it.
    SpawnShape(Scene, FBasicShapes::Cube, FVector(100.0, 100.0, 60.0), FVector(0.6),
               MakeMaterial(FLinearColor(1.0f, 0.5f, 0.9f, 0.6f), BLEND_Translucent));

    const FSceneView View = MakeViewLookingAt(FVector(-500.0, -420.0, 420.0), FVector(40.0, 40.0, 0.0));
    TArray<uint8> Pixels;
    FIntPoint Size;
    UTexture2D* const Checker = MakeChecker();
    RenderFrame(
        View,
        [Checker](URenderCanvas& Canvas)
        {
            // A tinted tile, and the same mirrored both ways as the HUD's panel corners are.
            Canvas.K2_DrawTexture(Checker, FVector2D(276.0, 70.0), FVector2D(16.0, 16.0), FVector2D(0.0, 0.0),
                                  FVector2D(0.5, 0.5), FLinearColor(1.0f, 0.6f, 0.6f, 1.0f));
            // Starting at 0.5 with a size of -0.5 reads the same quarter of the texture backwards
            // on both axes.
            Canvas.K2_DrawTexture(Checker, FVector2D(294.0, 70.0), FVector2D(16.0, 16.0), FVector2D(0.5, 0.5),
                                  FVector2D(-0.5, -0.5), FLinearColor(1.0f, 0.6f, 0.6f, 0.7f));
            Canvas.K2_DrawBox(FVector2D(6.0, 6.0), FVector2D(200.0, 28.0), FLinearColor(0.0f, 0.0f, 0.0f, 0.6f));
            Canvas.SetDrawColor(FLinearColor::White);
            Canvas.DrawText(nullptr, "Brambleward AV Wave 3", 12.0f, 10.0f);
            Canvas.SetDrawColor(FLinearColor(1.0f, 0.8f, 0.2f));
            // Shapes come from the symbols face.
            Canvas.DrawText(FEngineFonts::GetDefaultBoldFont(), "\u25CF \u25B2 \u2605 Bold", 12.0f, 150.0f, 0.8f, 0.8f);
            Canvas.K2_DrawLine(FVector2D(220.0, 20.0), FVector2D(310.0, 60.0), 3.0f, FLinearColor::Yellow);
            // Only the disc's quarter inside the clip rectangle shows.
            Canvas.PushClipRect(230.0f, 120.0f, 40.0f, 40.0f);
            // The centre (270, 160) is the clip rectangle's lower right corner, so the disc's
            // upper left quarter shows, reaching out to X 240 and Y 130.
            Canvas.K2_DrawPolygon(nullptr, FVector2D(270.0, 160.0), FVector2D(30.0, 30.0), 24,
                                  FLinearColor(0.2f, 1.0f, 0.4f, 0.8f));
            Canvas.PopClipRect();
        },
        Pixels, Size);
    EXPECT_TRUE(MatchesGolden("SceneMeshesAndCanvas", Pixels, Size));
}

// Hundreds of copies of a small mesh are drawn a run of copies at a time: each copy, in the whole runs and the
// ones left over, where and in the colour of its own instance, after another draw's instances.
TEST_F(SceneGoldenTest, ManyCopiesOfASmallMeshEachShowTheirOwnInstance)
{
    UWorld& Scene = *World.Get();
    // The ground puts another draw's instance in the frame beside the cubes', so a cube that read
    // its instance from the wrong start would show a wrong colour or place.
    SpawnShape(Scene, FBasicShapes::Plane, FVector::ZeroVector, FVector(30.0, 30.0, 1.0),
               MakeMaterial(FLinearColor(0.0f, 0.0f, 0.0f)));
    AActor* const Grid = Scene.SpawnActor<AActor>();
    UInstancedStaticMeshComponent* const Cubes = NewObject<UInstancedStaticMeshComponent>(Grid, FName("Grid"));
    Grid->SetRootComponent(Cubes);
    Cubes->RegisterComponent();
    Cubes->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    UMaterial* const PerInstance = MakeMaterial(FLinearColor::White);
    // Unlit, so that a pixel shows the instance's colour itself and the check can work it out
    // without the lighting.
    PerInstance->ShadingModel = EMaterialShadingModel::Unlit;
    PerInstance->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B")};
    Cubes->SetMaterial(0, PerInstance);
    Cubes->SetNumCustomDataFloats(3);
    // Forty columns by ten rows: each cube's colour tells its column and row apart from its neighbours'.
    constexpr int32 Columns = 40;
    constexpr int32 Rows = 10;
    // Centres the grid on the origin: column 0 is at X 30 * (0 - 19.5) = -585 and column 39 at
    // 585. Cubes of 20 set 30 apart leave gaps of 10.
    const auto Place = [](const int32 Column, const int32 Row)
    { return FVector(30.0 * (Column - (Columns - 1) / 2.0), 30.0 * (Row - (Rows - 1) / 2.0), 10.0); };
    // Red tells the column within a block of eight, blue the block and green the row: column 10,
    // row 3 gives (2/7, 3/9, 1/4). The blue relies on Column / 8 dropping its remainder.
    const auto Colour = [](const int32 Column, const int32 Row)
    { return FLinearColor((Column % 8) / 7.0f, Row / 9.0f, (Column / 8) / 4.0f); };
    for (int32 Row = 0; Row < Rows; ++Row)
    {
        for (int32 Column = 0; Column < Columns; ++Column)
        {
            const int32 Added = Cubes->AddInstance(FTransform(FQuat::Identity, Place(Column, Row), FVector(0.2)));
            const FLinearColor Own = Colour(Column, Row);
            const float Custom[3] = {Own.R, Own.G, Own.B};
            Cubes->SetCustomData(Added, Custom);
        }
    }
    // The eye is one unit off the vertical, since a look straight down leaves the yaw undefined.
    const FSceneView View = MakeViewLookingAt(FVector(0.0, -1.0, 800.0), FVector::ZeroVector);
    TArray<uint8> Pixels;
    FIntPoint Size;
    RenderFrame(
        View, [](URenderCanvas&) {}, Pixels, Size);
    // Guards the indexing below: had RenderFrame failed early, there would be no pixels to read.
    ASSERT_EQ(Size, GoldenSize);
    int32 Wrong = 0;
    for (int32 Row = 0; Row < Rows; ++Row)
    {
        for (int32 Column = 0; Column < Columns; ++Column)
        {
            FVector2D OnScreen;
            // Ten above the cube's centre is the middle of its top face, the side the eye sees.
            ASSERT_TRUE(View.ProjectWorldToScreen(Place(Column, Row) + FVector(0.0, 0.0, 10.0), OnScreen));
            const int32 X = static_cast<int32>(OnScreen.X);
            const int32 Y = static_cast<int32>(OnScreen.Y);
            ASSERT_TRUE(X >= 0 && X < Size.X && Y >= 0 && Y < Size.Y) << Column << ", " << Row;
            const uint8* const Pixel = &Pixels[static_cast<size_t>((Y * Size.X + X) * 4)];
            const FColor Expected = Colour(Column, Row).ToFColorSRGB();
            // The bytes widen to int before the subtraction, so abs gets the negative differences
            // too; 2 steps allow for rounding.
            const bool bOwn = std::abs(Pixel[0] - Expected.R) <= 2 && std::abs(Pixel[1] - Expected.G) <= 2 &&
                              std::abs(Pixel[2] - Expected.B) <= 2;
            Wrong += bOwn ? 0 : 1;
            // Wrong is already raised here, so the first three misses print their colours and
            // later ones just add to the count.
            EXPECT_TRUE(bOwn || Wrong > 3) << "the cube in column " << Column << ", row " << Row << " shows "
                                           << int(Pixel[0]) << " " << int(Pixel[1]) << " " << int(Pixel[2]);
        }
    }
    EXPECT_EQ(Wrong, 0);
    const FRenderFrameCounts Counts = GetRenderer()->GetFrameCounts();
    // The ground and 400 cubes make 401 instances and 2 + 12 * 400 = 4802 triangles, so a leftover
    // run that was skipped or drawn twice would show in these counts.
    EXPECT_EQ(Counts.MeshInstances, 1 + Columns * Rows);
    EXPECT_EQ(Counts.Triangles, 2 + 12 * Columns * Rows);
    EXPECT_LE(Counts.DrawCalls, 3) << "the ground, then the cubes in few draws";
}
} // namespace BwSceneGoldenTest
