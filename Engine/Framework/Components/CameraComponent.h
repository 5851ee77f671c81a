#pragma once

#include "Components/SceneComponent.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

#include "CameraComponent.generated.h"

// How a camera maps the world to the screen. Saved with maps, so the numbers are fixed.
UENUM()
enum class ECameraProjectionMode : uint8
{
    Perspective = 0,
    Orthographic = 1,
};

// What a view is made from: where the eye is, where it looks, and its lens.
struct FMinimalViewInfo
{
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    // The horizontal field of view in degrees, for perspective views.
    float FOV = 90.0f;
    // The view's width in world units, for orthographic views.
    float OrthoWidth = 512.0f;
    // Width over height, when bConstrainAspectRatio keeps the view to it.
    float AspectRatio = 1.33333333f;
    bool bConstrainAspectRatio = false;
    ECameraProjectionMode ProjectionMode = ECameraProjectionMode::Perspective;
};

// A camera: the view from its place along its X axis, with its lens settings. The player's view takes the
// first active camera of what it looks through (AActor::CalcCamera); a camera starts active.
UCLASS()
class UCameraComponent : public USceneComponent
{
    GENERATED_BODY()
public:
    UCameraComponent();
    void SetFieldOfView(const float InFieldOfView) { FieldOfView = InFieldOfView; }
    void SetOrthoWidth(const float InOrthoWidth) { OrthoWidth = InOrthoWidth; }
    void SetProjectionMode(const ECameraProjectionMode InProjectionMode) { ProjectionMode = InProjectionMode; }
    void SetAspectRatio(const float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetConstraintAspectRatio(const bool bInConstrainAspectRatio)
    {
        bConstrainAspectRatio = bInConstrainAspectRatio;
    }

    // The view through the camera now: its world place and rotation and its lens.
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView) const;

    // The horizontal field of view in degrees.
    UPROPERTY() float FieldOfView = 90.0f;
    UPROPERTY() float OrthoWidth = 512.0f;
    UPROPERTY() float AspectRatio = 1.777778f;
    UPROPERTY() bool bConstrainAspectRatio = false;
    UPROPERTY() ECameraProjectionMode ProjectionMode = ECameraProjectionMode::Perspective;
};
