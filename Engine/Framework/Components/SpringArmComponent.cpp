/*
 * Works out where the arm's end lies and keeps it relative to the component, so that
 * GetSocketTransform can give it in the world wherever the component stands. Registering, ticking
 * and SnapToPlace go through UpdateDesiredArmLocation, which first asks IsSettled whether the last
 * result still stands. Otherwise it moves the start point, steps back along the rotation, traces
 * if asked, stores the end and then moves the children.
 */
#include "Components/SpringArmComponent.h"

#include "Collision/CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Math/MathUtility.h"

const FName USpringArmComponent::SocketName("SpringEndpoint");

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void USpringArmComponent::OnRegister()
{
    Super::OnRegister();
    // Registering is the one place that clamps these two; a negative length would put the end in
    // front of the component. A later change of either field is used as it stands.
    TargetArmLength = FMath::Max(TargetArmLength, 0.0f);
    CameraLagSpeed = FMath::Max(CameraLagSpeed, 0.0f);
    // Without lag the first registration sets PreviousDesiredLocation to the component's place; a
    // lagged tick would otherwise glide in from the zero vector.
    UpdateDesiredArmLocation(false, false, 0.0f);
}

void USpringArmComponent::TickComponent(const float DeltaTime, const ELevelTick TickType,
                                        FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, DeltaTime);
}

void USpringArmComponent::SnapToPlace()
{
    UpdateDesiredArmLocation(bDoCollisionTest, false, 0.0f);
}

FTransform USpringArmComponent::GetSocketTransform(FName) const
{
    return FTransform(RelativeSocketRotation, RelativeSocketLocation) * GetComponentTransform();
}

bool USpringArmComponent::IsSettled(const bool bDoTrace, const bool bDoLocationLag) const
{
    // A lag whose start point reached the arm's place gives that place exactly, whatever the time step.
    const FTransform& Transform = GetComponentTransform();
    // A traced end is not reused, since it depends on the world as well as on the values kept
    // here. Places and turns are compared bit by bit, so even the smallest change works the end
    // out again.
    return Settled.bKnown && !bDoTrace && Settled.TargetArmLength == TargetArmLength &&
           (!bDoLocationLag || FMath::SameBits(PreviousDesiredLocation, Transform.GetLocation())) &&
           FMath::SameBits(Settled.ComponentTransform.GetRotation(), Transform.GetRotation()) &&
           FMath::SameBits(Settled.ComponentTransform.GetTranslation(), Transform.GetTranslation()) &&
           FMath::SameBits(Settled.ComponentTransform.GetScale3D(), Transform.GetScale3D());
}

void USpringArmComponent::UpdateDesiredArmLocation(const bool bDoTrace, const bool bDoLocationLag,
                                                   const float DeltaTime)
{
    if (IsSettled(bDoTrace, bDoLocationLag))
    {
        return;
    }
    const FRotator DesiredRotation = GetComponentRotation();
    // The point the arm starts from lags, not the end, so that turning the arm never lags.
    const FVector ArmOrigin = GetComponentLocation();
    FVector DesiredLocation = ArmOrigin;
    if (bDoLocationLag)
    {
        // At speed 10 a step of 0.02 seconds closes 0.2 of the gap: going from x = 0 towards x =
        // 50, the start point reaches x = 10.
        DesiredLocation = FMath::VInterpTo(PreviousDesiredLocation, DesiredLocation, DeltaTime, CameraLagSpeed);
    }
    // Kept before the arm's length is taken off, since the next lagged frame goes on from the
    // start point and not from the end.
    PreviousDesiredLocation = DesiredLocation;
    // With no rotation the direction is +X, so a start point of (0, 0, 100) and a length of 300
    // give (-300, 0, 100).
    DesiredLocation -= DesiredRotation.Vector() * TargetArmLength;

    FVector ResultLocation = DesiredLocation;
    bIsCameraFixed = false;
    UnfixedCameraPosition = DesiredLocation;
    const UWorld* const World = GetWorld();
    if (bDoTrace && TargetArmLength != 0.0f && World)
    {
        FHitResult Hit;
        // The trace leaves from the component's own place, not from the lagging start point, and
        // ignores the owner, whose own collision could otherwise shorten the arm.
        if (World->LineTraceSingleByChannel(Hit, ArmOrigin, DesiredLocation, ProbeChannel,
                                            FCollisionQueryParams("SpringArm", false, GetOwner())))
        {
            ResultLocation = Hit.Location;
            bIsCameraFixed = true;
        }
    }

    const FTransform WorldEnd(DesiredRotation, ResultLocation);
    const FTransform RelativeEnd = WorldEnd.GetRelativeTransform(GetComponentTransform());
    RelativeSocketLocation = RelativeEnd.GetLocation();
    RelativeSocketRotation = RelativeEnd.GetRotation();
    Settled.ComponentTransform = GetComponentTransform();
    Settled.TargetArmLength = TargetArmLength;
    Settled.bKnown = !bDoTrace;
    UpdateChildTransforms();
}

// The component's own transform doesn't change when just the arm's end moves, as after a new
// length, so the children have to be updated from here.
void USpringArmComponent::UpdateChildTransforms()
{
    // A copy: a child's notice may attach or detach components.
    const TArray<TObjectPtr<USceneComponent>> Children = GetAttachChildren();
    for (const TObjectPtr<USceneComponent>& Child : Children)
    {
        Child->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent);
    }
}
