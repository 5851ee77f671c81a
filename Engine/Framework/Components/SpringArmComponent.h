#pragma once

#include "Collision/CollisionTypes.h"
#include "Components/SceneComponent.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Text/Name.h"

#include "SpringArmComponent.generated.h"

// An arm that holds what is attached to it (a camera) TargetArmLength behind its own place, back along its
// rotation, looking along it. With camera lag the point the arm starts from trails the component's place,
// closing CameraLagSpeed of the gap a second, so the view glides after a move; rotation never lags. With the
// collision test the arm is shortened to the first thing on its probe channel between its place and its end (a
// line, where the engine sweeps a small sphere). It works its end out once a frame as it ticks, with its
// actor's time step, and when it is registered.
UCLASS()
class USpringArmComponent : public USceneComponent
{
    GENERATED_BODY()
public:
    // The name of the arm's end, to attach to (the arm's end is what every child sees, whatever its socket).
    static const FName SocketName;

    USpringArmComponent();

    void OnRegister() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    FTransform GetSocketTransform(FName InSocketName) const override;

    // Puts the arm's end at its place now, the lag's start point with it: for a move the view should not glide
    // after, such as the view a level opens on.
    void SnapToPlace();

    // Where the arm's end would be without the collision test, and whether the test moved it.
    FVector GetUnfixedCameraPosition() const { return UnfixedCameraPosition; }
    bool IsCollisionFixApplied() const { return bIsCameraFixed; }

    UPROPERTY() float TargetArmLength = 300.0f;
    UPROPERTY() bool bDoCollisionTest = true;
    UPROPERTY() ECollisionChannel ProbeChannel = ECC_Camera;
    UPROPERTY() bool bEnableCameraLag = false;
    UPROPERTY() float CameraLagSpeed = 10.0f;

protected:
    // Places the arm's end for this frame and moves the children with it.
    virtual void UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, float DeltaTime);

private:
    void UpdateChildTransforms();

    FVector PreviousDesiredLocation = FVector::ZeroVector;
    FVector RelativeSocketLocation = FVector::ZeroVector;
    FQuat RelativeSocketRotation = FQuat::Identity;
    FVector UnfixedCameraPosition = FVector::ZeroVector;
    bool bIsCameraFixed = false;

    // What the last end was worked out from, when no trace was asked for. Its arm stands still most frames: the
    // same place, turn and length give the same end, once the lag has closed the gap.
    struct FSettledArm
    {
        FTransform ComponentTransform;
        float TargetArmLength = 0.0f;
        bool bKnown = false;
    };
    FSettledArm Settled;
    // The end would come out as it stands.
    bool IsSettled(bool bDoTrace, bool bDoLocationLag) const;
};
