#pragma once

#include "Containers/Containers.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Text/String.h"

#include <gtest/gtest.h>

class FOpenGLRenderer;
class UMaterial;
class UMaterialInterface;
class UStaticMeshComponent;
class UWorld;
struct FSceneView;

namespace BwRenderTest
{
// The golden images' size.
inline constexpr FIntPoint GoldenSize(320, 180);

// The test program's renderer: a hidden window of GoldenSize under SDL's offscreen video (unless
// SDL_VIDEODRIVER names another), opened on first use and kept until the program ends. Null, with the reason
// reported as a test failure, when it can't open.
FOpenGLRenderer* GetRenderer();

// The frame compared with Tests/Render/Fixtures/<Name>.png: every channel of every pixel within Tolerance. On a
// difference <Name>.actual.png and <Name>.diff.png (differing pixels red, the rest a faded copy) are written
// beside the golden. With BW_UPDATE_GOLDENS=1 in the environment the golden is written instead.
testing::AssertionResult MatchesGolden(const FString& Name, const TArray<uint8>& Rgba, FIntPoint Size,
                                       int32 Tolerance = 0);
// llvmpipe's lit, textured shading rounds a level apart from one kind of CPU to another (seen between two of our
// machines in thousands of pixels), so pictures of themed scenes allow that much.
constexpr int32 ShadedSceneTolerance = 1;

// A view from the eye towards the target, 90 degrees across, on a view of that size.
FSceneView MakeViewLookingAt(const FVector& Eye, const FVector& Target, FIntPoint Size = GoldenSize);

// The world drawn on the renderer as the view sees it, read back as RGBA rows; the picture is also written as
// <Name>.png in the automation temp folder (OutPath), to look at when a check of it fails. False when the frame
// can't be read or written.
bool DrawPicture(FOpenGLRenderer& Renderer, const UWorld& World, const FSceneView& View, const FString& Name,
                 TArray<uint8>& OutRgba, FIntPoint& OutSize, FString& OutPath);

// A plain material: opaque and lit unless told, with its "Color".
UMaterial* MakeMaterial(const FLinearColor& Color, int32 BlendMode = 0);
// An actor in the world with one static mesh component of an engine basic shape as its root.
UStaticMeshComponent* SpawnShape(UWorld& World, const char* ShapePath, const FVector& Location, const FVector& Scale,
                                 UMaterialInterface* Material, const FRotator& Rotation = FRotator::ZeroRotator);
} // namespace BwRenderTest
