/*
 * Draws themed scenes with the OpenGL renderer and judges the pixels, by comparing pictures with
 * one another and with stored golden images. The tests share one pattern: a game instance carries
 * the active theme, a world is built on it, a view is fixed, and the pictures taken through that
 * view differ in what the theme changed. Small helpers turn the raw RGBA bytes into numbers, such
 * as a covered shape with its mean colour, a shared outline or a mean channel difference. The
 * theme has to be active before the world is made, and views have to match, or the pixel
 * comparisons mean nothing.
 */
#include "../Match/BwMatchTestWorld.h"
#include "BwTestThemePlugin.h"
#include "BwThemedPicture.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Profile/BwPlayerSettings.h"
#include "RenderTestSupport.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeHomeBaseSubsystem.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemeVocabulary.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BwThemeScenePictureTestPrivate
{
using namespace BwRenderTest;
using namespace BwThemedPicture;

// A tower of the kind, dressed by the active theme.
ABwTowerBase* SpawnKind(UWorld& World, const EBwTowerRole Role, const FVector& At)
{
    FBwTowerSpec Spec;
    Spec.Look = Role;
    for (const EBwTrait Trait : BwTowerRoleTraits(Role))
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Spec.Traits.push_back(Entry);
    }
    // A role without traits still gets one default entry, so Setup never receives an empty trait
    // list from here.
    if (Spec.Traits.empty())
    {
        Spec.Traits.emplace_back();
    }
    const FTransform Where(At);
    // The spawn is deferred so that Setup can hand over the spec before FinishSpawning completes
    // the tower with the same transform.
    ABwTowerBase* const Tower = World.SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
    Tower->Setup(Spec, nullptr, 0);
    Tower->FinishSpawning(Where);
    return Tower;
}

// Where a picture differs from the empty one, and the average colour there.
struct FShape
{
    TArray<bool> Covered;
    int32 Count = 0;
    FVector Colour = FVector::ZeroVector;
};

// Both pictures must have the same size and view, since pixels are compared by index. The three
// channel differences are added up and must exceed 24: a pixel that is 8 off in each channel sums
// to 24 and stays uncovered, while 9, 8 and 8 make 25 and cover it. Alpha is left out.
FShape ShapeAgainst(const TArray<uint8>& Rgba, const TArray<uint8>& Empty)
{
    FShape Shape;
    Shape.Covered.resize(Rgba.size() / 4, false);
    for (size_t Pixel = 0; Pixel < Shape.Covered.size(); ++Pixel)
    {
        const uint8* const P = &Rgba[Pixel * 4];
        const uint8* const E = &Empty[Pixel * 4];
        if (std::abs(P[0] - E[0]) + std::abs(P[1] - E[1]) + std::abs(P[2] - E[2]) > 24)
        {
            Shape.Covered[Pixel] = true;
            ++Shape.Count;
            // Colour holds a running sum until the division below, which is skipped for an empty
            // shape so that it keeps a zero colour.
            Shape.Colour += FVector(P[0], P[1], P[2]);
        }
    }
    if (Shape.Count > 0)
    {
        Shape.Colour /= Shape.Count;
    }
    return Shape;
}

// How much of the two shapes is shared: 1 for the same outline, 0 for none in common.
double Overlap(const FShape& A, const FShape& B)
{
    // Shared pixels over pixels in either shape. With 300 and 250 covered and 200 in common,
    // Either is 350 and the result is about 0.57. Two empty shapes give 1.0, the same outline,
    // rather than a division by zero.
    int32 Both = 0;
    int32 Either = 0;
    for (size_t Pixel = 0; Pixel < A.Covered.size(); ++Pixel)
    {
        Both += A.Covered[Pixel] && B.Covered[Pixel] ? 1 : 0;
        Either += A.Covered[Pixel] || B.Covered[Pixel] ? 1 : 0;
    }
    return Either > 0 ? static_cast<double>(Both) / Either : 1.0;
}

// The mean of the absolute channel differences of two pictures of one size.
double MeanDifference(const TArray<uint8>& A, const TArray<uint8>& B)
{
    double Sum = 0.0;
    for (size_t Index = 0; Index < A.size() && Index < B.size(); ++Index)
    {
        // Every fourth byte is alpha and adds nothing, which is why the divisor is three quarters
        // of the byte count. Two pixels are 8 bytes and 6 colour channels, so differences that sum
        // to 12 give a mean of 2.
        Sum += (Index % 4 == 3) ? 0.0 : std::abs(A[Index] - B[Index]);
    }
    return A.empty() ? 0.0 : Sum / (A.size() * 0.75);
}

// Null when nothing loads or when the loaded object is of another class. The callers check for it
// before they use the theme.
UBwThemeDataAsset* LoadTestTheme(const FSoftObjectPath& Path)
{
    return Cast<UBwThemeDataAsset>(Path.TryLoad());
}
} // namespace BwThemeScenePictureTestPrivate

using namespace BwThemeScenePictureTestPrivate;

// Every tower kind the built-in theme dresses, each drawn alone from the game camera's slant: each one's outline
// or colour tells it from every other, and the row of all of them is the golden showcase.
TEST(BwThemeScenePicture, EachTowerKindHasItsOwnShapeOrColour)
{
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    // The strong pointer keeps the game instance, and with it the theme subsystem, through garbage
    // collection.
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    UBwThemeSubsystem* const Themes = StartThemed(*GameInstance);
    // StartThemed stops waiting after 200 ticks, so the theme can still be unset here.
    ASSERT_TRUE(Themes && Themes->ActiveTheme) << "the built-in theme";
    const UBwThemeDataAsset& Theme = *Themes->ActiveTheme;
    {
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        FTestWorld World(Params);
        // Eye and Aim are offsets from whatever is being looked at. Using the same pair for the
        // empty spot and for each tower lines the pictures up pixel for pixel, which ShapeAgainst
        // and Overlap rely on.
        const FVector Eye(-520.0, -300.0, 520.0);
        const FVector Aim(0.0, 0.0, 110.0);
        const FVector Away(0.0, 100000.0, 0.0);

        TArray<uint8> Empty;
        FIntPoint Size;
        FString Picture;
        ASSERT_TRUE(DrawPicture(*Renderer, *World.Get(), MakeViewLookingAt(Away + Eye, Away + Aim), "BwTowerKinds",
                                Empty, Size, Picture));

        // The models alone: the pads are alike for every kind.
        FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
        const bool bHadPads = Settings.bTowerPads;
        Settings.bTowerPads = false;
        TArray<EBwTowerRole> Kinds;
        TArray<FShape> Shapes;
        // Walks the role values from 0 up to and including Boomerang; a role numbered after it
        // would not be visited.
        for (int32 Role = 0; Role <= static_cast<int32>(EBwTowerRole::Boomerang); ++Role)
        {
            if (Theme.TowerVisuals.count(static_cast<EBwTowerRole>(Role)) == 0)
            {
                continue;
            }
            // The place follows from the kinds drawn so far, so skipped roles leave no gap: the
            // first stands at Y 1000, the second at 2000. Earlier towers stay in the world, but
            // the camera looks towards growing Y, where none stands yet.
            const FVector At(0.0, 1000.0 * static_cast<double>(Kinds.size() + 1), 0.0);
            const ABwTowerBase* const Tower = SpawnKind(*World.Get(), static_cast<EBwTowerRole>(Role), At);
            ASSERT_NE(Tower, nullptr);
            TArray<uint8> Pixels;
            ASSERT_TRUE(DrawPicture(*Renderer, *World.Get(), MakeViewLookingAt(At + Eye, At + Aim),
                                    "BwTowerKind" + BwTowerRoleName(static_cast<EBwTowerRole>(Role)), Pixels, Size,
                                    Picture));
            // Kinds and Shapes grow together, so one index names the same tower in both.
            Kinds.push_back(static_cast<EBwTowerRole>(Role));
            Shapes.push_back(ShapeAgainst(Pixels, Empty));
            // An undrawn kind would share 0 of its outline with a drawn one and pass the
            // comparison below as distinct, so a minimum size is asked for here.
            EXPECT_GT(Shapes.back().Count, 200) << *BwTowerRoleName(Kinds.back()) << " is drawn";
        }
        // The showcase towers are spawned and drawn with the pad setting as it stood at the start.
        Settings.bTowerPads = bHadPads;
        EXPECT_EQ(Kinds.size(), 13u) << "the kinds the built-in theme dresses";

        // Two kinds are told apart when their outlines share little enough or their colours are far enough
        // apart (in 0-255 steps).
        double MostShared = 0.0;
        // Larger than the greatest distance between two 0-255 colours, about 442, so the first
        // pair replaces it.
        double LeastHue = 1000.0;
        for (size_t A = 0; A < Shapes.size(); ++A)
        {
            // Starting after A takes each pair once and never compares a kind with itself; 13
            // kinds make 78 pairs.
            for (size_t B = A + 1; B < Shapes.size(); ++B)
            {
                const double Shared = Overlap(Shapes[A], Shapes[B]);
                // The straight-line distance between the mean colours: (120, 80, 60) and (140, 80,
                // 60) are 20 apart.
                const double Hue = (Shapes[A].Colour - Shapes[B].Colour).Size();
                // Either condition is enough. A pair sharing 0.9 passes with colours 35 apart and
                // fails with 20.
                const bool bApart = Shared < 0.8 || Hue > 30.0;
                // The two extremes may come from different pairs, so a high share printed beside a
                // small colour distance does not by itself mean that a pair failed.
                MostShared = std::max(MostShared, Shared);
                LeastHue = std::min(LeastHue, Hue);
                EXPECT_TRUE(bApart) << *BwTowerRoleName(Kinds[A]) << " and " << *BwTowerRoleName(Kinds[B]) << " share "
                                    << Shared << " of their outline and differ by " << Hue << " in colour";
            }
        }
        std::printf("Tower kinds: %d drawn; at most %.2f of an outline shared, colours at least %.0f apart.\n",
                    static_cast<int32>(Shapes.size()), MostShared, LeastHue);

        // The showcase: all of them in a row, seen from the front.
        for (size_t Index = 0; Index < Kinds.size(); ++Index)
        {
            // The row is centred on index 6, the middle of 13: index 0 lands 1560 before the
            // centre and index 12 as far after it. Another number of kinds would put the row off
            // centre in the golden picture.
            SpawnKind(*World.Get(), Kinds[Index],
                      FVector(-50000.0, -50000.0 + 260.0 * (static_cast<double>(Index) - 6.0), 0.0));
        }
        TArray<uint8> Showcase;
        ASSERT_TRUE(
            DrawPicture(*Renderer, *World.Get(),
                        MakeViewLookingAt(FVector(-51500.0, -50000.0, 900.0), FVector(-50000.0, -50000.0, 80.0)),
                        "BwTowerKindsShowcase", Showcase, Size, Picture));
        EXPECT_TRUE(MatchesGolden("TowerKindsShowcase", Showcase, Size, ShadedSceneTolerance));
        World.Destroy(EEndPlayReason::LevelTransition);
    }
    CollectGarbage();
}

// A Chaos map under the built-in theme: its home base model stands in place of the game's own core, seen from
// above; under a theme without one the core comes back.
TEST(BwThemeScenePicture, TheChaosCoreWearsTheThemesHomeBase)
{
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    UBwThemeSubsystem* const Themes = StartThemed(*GameInstance);
    ASSERT_TRUE(Themes && Themes->ActiveTheme) << "the built-in theme";
    ASSERT_FALSE(Themes->ActiveTheme->HomeBase.Mesh.IsNull()) << "the built-in theme has a home base";
    // Holds the built-in theme while Moor is active, so that it can be set again at the end.
    const TStrongObjectPtr<UBwThemeDataAsset> Hedgerow(Themes->ActiveTheme.Get());
    // Registration comes before the load of a theme by its plug-in path.
    FBwTestThemePlugin::Register();
    const TStrongObjectPtr<UBwThemeDataAsset> Moor(LoadTestTheme(FBwTestThemePlugin::Moor));
    ASSERT_TRUE(Moor.IsValid());

    FBwMatchSetUp SetUp;
    SetUp.Map = "/Game/Maps/L_Chaos";
    SetUp.GameInstance = GameInstance.Get();
    FBwMatchTestWorld Match(SetUp);
    const ABwMapLayout* const Layout = BwFindMapLayout(Match.GetWorld());
    ASSERT_NE(Layout, nullptr);
    const FVector Core = Layout->GetActorLocation();
    // One view serves both pictures, so a difference between them comes from the scene and not
    // from the camera.
    const FSceneView View = MakeViewLookingAt(Core + FVector(-700.0, -500.0, 800.0), Core + FVector(0.0, 0.0, 120.0));
    const UBwThemeHomeBaseSubsystem* const HomeBases = Match.GetWorld()->GetSubsystem<UBwThemeHomeBaseSubsystem>();
    ASSERT_NE(HomeBases, nullptr);

    TArray<uint8> Themed;
    FIntPoint Size;
    FString Picture;
    ASSERT_NE(HomeBases->HomeBaseActor, nullptr);
    EXPECT_FALSE(HomeBases->HomeBaseActor->IsHidden());
    ASSERT_NE(Layout->CorePillar, nullptr);
    EXPECT_FALSE(Layout->CorePillar->IsVisible()) << "the core gives way";
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwChaosHomeBase", Themed, Size, Picture));
    EXPECT_TRUE(MatchesGolden("ChaosHomeBase", Themed, Size, ShadedSceneTolerance));

    // The home base reacts within this call, with no tick in between. Its actor is hidden rather
    // than removed, so HomeBaseActor can still be read afterwards.
    Themes->SetActiveTheme(Moor.Get());
    EXPECT_TRUE(HomeBases->HomeBaseActor->IsHidden()) << "a theme without a home base";
    TArray<uint8> OwnCore;
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwChaosOwnCore", OwnCore, Size, Picture));
    // The middle of the picture, where the core stands, changes with it.
    FVector2D Middle;
    ASSERT_TRUE(View.ProjectWorldToScreen(Core + FVector(0.0, 0.0, 120.0), Middle));
    // A half size of 6 averages a square of 13 by 13 pixels, which evens out single pixels at
    // edges.
    const double Change = (AverageAt(Themed, Size, Middle, 6) - AverageAt(OwnCore, Size, Middle, 6)).Size();
    std::printf("The core's spot changes by %.0f from the home base to the game's own core.\n", Change);
    EXPECT_GT(Change, 30.0) << "the picture is " << *Picture;
    Themes->SetActiveTheme(Hedgerow.Get());
    EXPECT_FALSE(HomeBases->HomeBaseActor->IsHidden()) << "back";
}

// L_Meadow's carved valley under a theme with water and its own light, then under one without: the theme's sun
// and its water over the valley floor change the picture, and the one without brings back exactly the level's own
// light and no water.
TEST(BwThemeScenePicture, AThemesWaterAndLightGoAndTheLevelsOwnComeBack)
{
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwThemeSubsystem* const Themes = GameInstance->GetSubsystem<UBwThemeSubsystem>();
    FBwTestThemePlugin::Register();
    const TStrongObjectPtr<UBwThemeDataAsset> Lake(LoadTestTheme(FBwTestThemePlugin::Lake));
    const TStrongObjectPtr<UBwThemeDataAsset> Moor(LoadTestTheme(FBwTestThemePlugin::Moor));
    ASSERT_TRUE(Lake.IsValid() && Moor.IsValid());
    // The comparison rests on this pair: one theme that overrides the light and one that leaves it
    // to the level.
    ASSERT_TRUE(Lake->Lighting.bOverride);
    ASSERT_FALSE(Moor->Lighting.bOverride);
    // Moor is active before the match is built, so the first picture shows the level without a
    // theme's light.
    Themes->SetActiveTheme(Moor.Get());

    FBwMatchSetUp SetUp;
    SetUp.GameInstance = GameInstance.Get();
    FBwMatchTestWorld Match(SetUp);
    // The middle of the route, down in its valley, where the lake's water lies.
    const ABwEnemyPath* const Path = Match.GameMode->EnemyPath.Get();
    ASSERT_NE(Path, nullptr);
    const FVector Middle = BwPathMiddle(*Path);
    const FSceneView View = MakeViewLookingAt(Middle + FVector(-1800.0, -1400.0, 1600.0), Middle);
    UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(Match.GetWorld());
    ASSERT_NE(Water, nullptr);
    TArray<uint8> Own;
    TArray<uint8> Lit;
    TArray<uint8> Back;
    FIntPoint Size;
    FString Picture;
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwLevelLight", Own, Size, Picture));
    Themes->SetActiveTheme(Lake.Get());
    // The water is placed on the next tick.
    Match.TickFrames(2);
    // An empty WaterLevel means no water, which is what the switch back to Moor is checked for.
    ASSERT_TRUE(Water->WaterLevel.has_value()) << "the lake's water over the carved ground";
    FVector2D OnScreen;
    ASSERT_TRUE(View.ProjectWorldToScreen(Middle, OnScreen));
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwThemeLight", Lit, Size, Picture));
    EXPECT_TRUE(MatchesGolden("ThemeLakeLight", Lit, Size, ShadedSceneTolerance));
    Themes->SetActiveTheme(Moor.Get());
    Match.TickFrames(2);
    EXPECT_FALSE(Water->WaterLevel.has_value()) << "a theme without water";
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwLevelLightBack", Back, Size, Picture));
    const double OverRoute = (AverageAt(Lit, Size, OnScreen, 3) - AverageAt(Own, Size, OnScreen, 3)).Size();
    std::printf("The route's middle changes by %.0f under the lake's water and light.\n", OverRoute);
    EXPECT_GT(OverRoute, 20.0);

    const double Lighting = MeanDifference(Own, Lit);
    std::printf("The theme's light changes the picture by %.1f a channel; going back leaves %.2f.\n", Lighting,
                MeanDifference(Own, Back));
    EXPECT_GT(Lighting, 4.0) << "the theme's sun";
    // Exact equality: one colour channel off by a single step would make the mean nonzero. The
    // scene must therefore also stand still through the four frames ticked between the two
    // pictures.
    EXPECT_EQ(MeanDifference(Own, Back), 0.0) << "the level's own light, as it was; the picture is " << *Picture;
    // Equality with the first picture would also hold if both were wrong in the same way; the
    // golden image pins down what they show.
    EXPECT_TRUE(MatchesGolden("LevelLightNoWater", Back, Size, ShadedSceneTolerance));
}
