/*
 * Runs a small photo stand: the constructor builds its parts, BeginPlay makes the picture and ties
 * the capture to it, and ShowModel and Hide switch it on and off. The model hangs on the
 * turntable, which Tick turns, while the lights and the capture hang on the stand and hold still.
 * The capture's every-frame flag doubles as the on or off state that IsShowing reads, so the
 * lights and the tick must be switched together with it. Before BeginPlay there is no picture, and
 * ShowModel only hides.
 */
#include "Theme/BwModelPreview.h"

#include "BwLog.h"
#include "Components/BoxSphereBounds.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/Transform.h"
#include "Misc/App.h"
#include "Scene/SceneCaptureComponent2D.h"
#include "Textures/TextureRenderTarget2D.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cmath>

TOptional<double> ABwModelPreview::FrozenYaw;

void BwSetUpPreviewLight(UDirectionalLightComponent& Light, const float Intensity, const FRotator& RelativeRotation)
{
    Light.SetMobility(EComponentMobility::Movable);
    Light.SetCastShadows(false);
    Light.SetAtmosphereSunLight(false);
    Light.SetIntensity(Intensity);
    Light.SetVolumetricScatteringIntensity(0.0f);
    Light.SetRelativeRotation(RelativeRotation);
    Light.SetHiddenInGame(true, true);
}

ABwModelPreview::ABwModelPreview()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = false;
    // The turn is in real time, so a card opened while the game is paused still turns.
    SetTickableWhenPaused(true);
    Stand = CreateDefaultSubobject<USceneComponent>(FName("Stand"));
    SetRootComponent(Stand);
    Turntable = CreateDefaultSubobject<USceneComponent>(FName("Turntable"));
    Turntable->SetupAttachment(Stand);
    Model = CreateDefaultSubobject<UStaticMeshComponent>(FName("Model"));
    Model->SetupAttachment(Turntable);
    Model->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Model->SetCastShadow(false);
    Key = CreateDefaultSubobject<UDirectionalLightComponent>(FName("Key"));
    Key->SetupAttachment(Stand);
    BwSetUpPreviewLight(*Key, 12.0f, FRotator(-50.0, 35.0, 0.0));
    Fill = CreateDefaultSubobject<UDirectionalLightComponent>(FName("Fill"));
    Fill->SetupAttachment(Stand);
    BwSetUpPreviewLight(*Fill, 6.0f, FRotator(-20.0, -60.0, 0.0));
    Capture = CreateDefaultSubobject<USceneCaptureComponent2D>(FName("Capture"));
    Capture->SetupAttachment(Stand);
    Capture->FOVAngle = 30.0f;
    Capture->bCaptureEveryFrame = false;
    // Otherwise moving the capture would draw a picture by itself, outside the on and off that
    // ShowModel and Hide keep.
    Capture->bCaptureOnMovement = false;
    // Neutral grading of its own, so the level's and the theme's colour grading never reach the picture.
    FPostProcessSettings& Grade = Capture->PostProcessSettings;
    // A setting takes part in the blend only with its bOverride flag set, so even these neutral
    // values need their flags; without one, the level's value would show through.
    Grade.bOverride_AutoExposureBias = true;
    Grade.AutoExposureBias = 0.0f;
    Grade.bOverride_ColorSaturation = true;
    Grade.ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.0);
    Grade.bOverride_ColorContrast = true;
    Grade.ColorContrast = FVector4(1.0, 1.0, 1.0, 1.0);
    Grade.bOverride_ColorGain = true;
    Grade.ColorGain = FVector4(1.0, 1.0, 1.0, 1.0);
    Grade.bOverride_ColorGainShadows = true;
    Grade.ColorGainShadows = FVector4(1.0, 1.0, 1.0, 1.0);
    Grade.bOverride_ColorGainHighlights = true;
    Grade.ColorGainHighlights = FVector4(1.0, 1.0, 1.0, 1.0);
    Grade.bOverride_VignetteIntensity = true;
    Grade.VignetteIntensity = 0.0f;
    Capture->PostProcessBlendWeight = 1.0f;
}

void ABwModelPreview::BeginPlay()
{
    Super::BeginPlay();
    SetActorLocation(FVector(0.0, 0.0, StandHeight));
    Picture = NewObject<UTextureRenderTarget2D>(this);
    Picture->ClearColor = FLinearColor(0.02f, 0.02f, 0.025f, 1.0f);
    Picture->InitAutoFormat(PictureSize, PictureSize);
    Capture->TextureTarget = Picture;
    // The list names the component, not its mesh, so it is filled once and still holds when
    // ShowModel swaps the mesh.
    Capture->ShowOnlyComponent(Model);
}

void ABwModelPreview::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The application's frame time, not the world's: the turn keeps its pace at any game speed.
    Yaw = FrozenYaw ? *FrozenYaw : std::fmod(Yaw + FApp::GetDeltaTime() * DegreesPerSecond, 360.0);
    // The yaw goes on the turntable, not the model, so it adds to the pose ShowModel gave the
    // model instead of overwriting it.
    Turntable->SetRelativeRotation(FRotator(0.0, Yaw, 0.0));
}

void ABwModelPreview::ShowModel(UStaticMesh* const Mesh, UMaterialInterface* const Material, const FRotator& Rotation)
{
    if (!Mesh || !Picture)
    {
        Hide();
        return;
    }
    // A change of material alone also counts as new. The two remembered pointers are weak: they
    // serve this comparison and keep neither asset alive.
    const bool bNewModel = ShownMesh.Get() != Mesh || ShownMaterial.Get() != Material;
    if (bNewModel)
    {
        ShownMesh = Mesh;
        ShownMaterial = Material;
        Model->SetStaticMesh(Mesh);
        // Overrides outlast a change of mesh, so the last model's are dropped; without a material
        // the new mesh then shows its own.
        Model->EmptyOverrideMaterials();
        if (Material)
        {
            // Counted after the mesh is set, since the number of slots is the new mesh's.
            for (int32 Slot = 0; Slot < Model->GetNumMaterials(); ++Slot)
            {
                Model->SetMaterial(Slot, Material);
            }
        }
    }
    // Another model, or the same one turned otherwise (a theme's look of another kind): posed and framed again.
    if (bNewModel || !ShownRotation.Equals(Rotation, 1e-4))
    {
        ShownRotation = Rotation;
        // Centred on the turntable as turned, so it turns about its own middle.
        const FBoxSphereBounds Bounds = Model->CalcBounds(FTransform(Rotation));
        Model->SetRelativeLocationAndRotation(-Bounds.Origin, Rotation);
        // A 30 degree lens just holds a sphere from 1 / sin(15°), about 3.86 radii, so 4.44 leaves
        // some 15 % to spare: a radius of 100 puts the capture about 444 away. The least radius of
        // 1 keeps it off the model's middle when the bounds are empty.
        const double Distance = std::max(Bounds.SphereRadius, 1.0) * DistancePerRadius;
        const FRotator Look(CapturePitch, 0.0, 0.0);
        // Backs away from the stand's origin, where the model's middle lies, against the look
        // direction, so the middle stays in the centre of the picture. Looking down 18 degrees
        // from 444 away, the capture sits about 137 above it.
        Capture->SetRelativeLocationAndRotation(-Look.Vector() * Distance, Look);
        if (bNewModel)
        {
            UE_LOG(LogBwCore, Log, "Model preview: %s, %.0f across.", *Mesh->GetName(), Bounds.SphereRadius * 2.0);
        }
    }
    // Done on every call, also for an unchanged model, so that showing the same one after a Hide
    // switches the picture on again.
    Capture->bCaptureEveryFrame = true;
    Key->SetHiddenInGame(false, true);
    Fill->SetHiddenInGame(false, true);
    SetActorTickEnabled(true);
}

bool ABwModelPreview::IsShowing() const
{
    return Capture->bCaptureEveryFrame;
}

void ABwModelPreview::Hide()
{
    Capture->bCaptureEveryFrame = false;
    Key->SetHiddenInGame(true, true);
    Fill->SetHiddenInGame(true, true);
    // The yaw stops with the tick and the model stays posed, so the next ShowModel carries on from
    // the same angle.
    SetActorTickEnabled(false);
}
