#pragma once

#include "GameFramework/Pawn.h"
#include "Math/Box2D.h"
#include "Math/IntPoint.h"
#include "UObject/ObjectPtr.h"

#include "BwCameraPawn.generated.h"

class UCameraComponent;
class USceneComponent;
class USpringArmComponent;
class UWorld;

// Where a map lies: the rectangle the pawn keeps inside (plus its margin). False when it has none, and the pawn
// roams free. The game installs it at start-up (SetMapBoundsFinder): the union of the map's terrains, or the
// level's ground and paths on a map without one.
using FBwMapBoundsFinder = bool (*)(const UWorld& World, FBox2D& OutBounds);

// The pawn every player possesses in a match: a point on the ground with a camera on a spring arm looking down
// at it. The controller pans it with the pan keys, drags it and zooms it with the wheel; it keeps inside the
// map plus a margin and moves at the same speed whatever the game speed or pause. Its movement is not
// replicated.
UCLASS()
class ABwCameraPawn : public APawn
{
    GENERATED_BODY()
public:
    ABwCameraPawn();

    // The arm turns to the pawn's yaw, keeping its own pitch; then the view takes in the level's play area.
    void BeginPlay() override;
    // Undoes the game speed for the pawn and its arm, then keeps the pawn inside the map.
    void Tick(float DeltaSeconds) override;

    // Moves the pawn by the ground offset (no sweep), then keeps it inside the map.
    void MoveBy(const FVector2D& Offset);
    // Pans along the arm's facing: (X forward, Y right) turned by the arm's yaw, at most unit length, at
    // PanSpeed scaled by the arm's length over 3600, for Seconds of real time.
    void Pan(float X, float Y, float Seconds);
    // Steps the arm's length by ZoomStep each, within MinArmLength and MaxArmLength.
    void Zoom(float Steps);
    // The arm's length becomes the distance within MinArmLength and MaxArmLength (the minimum wins when they
    // cross).
    void SetZoom(float Distance);
    void ClampToMapBounds();
    // Looks at the ground rectangle (at the pawn's height) from the arm's pitch and yaw: the shortest arm that
    // shows all of it on a view of that size, at most MaxArmLength, with the pawn placed so that it stands in
    // the middle of the screen from top to bottom.
    void FrameArea(const FBox2D& Area, FIntPoint ViewSize);

    USpringArmComponent* GetArm() const;
    // The arm's lag is off while the player drags the view (the ground stays under the pointer) and on otherwise.
    void SetDirectPan(bool bDirect);
    UCameraComponent* GetCamera() const;

    static void SetMapBoundsFinder(FBwMapBoundsFinder Finder);
    static bool HasMapBoundsFinder();

    // The arm's length at which PanSpeed holds.
    static constexpr float PanReferenceArmLength = 3600.0f;

    UPROPERTY() TObjectPtr<USpringArmComponent> Arm;
    UPROPERTY() TObjectPtr<UCameraComponent> Camera;
    // Units a second at an arm length of 3600.
    UPROPERTY(EditAnywhere) float PanSpeed = 2000.0f;
    // The arm's change per zoom step.
    UPROPERTY(EditAnywhere) float ZoomStep = 250.0f;
    UPROPERTY(EditAnywhere) float MinArmLength = 800.0f;
    UPROPERTY(EditAnywhere) float MaxArmLength = 6000.0f;
    // How far past the map's edge the pawn may go.
    UPROPERTY(EditAnywhere) float EdgeMargin = 400.0f;
    // The map's rectangle, worked out once.
    UPROPERTY(Transient) TOptional<FBox2D> MapBounds;

private:
    // The view's size in pixels: the game viewport's, else the camera's aspect.
    FIntPoint GetViewSize() const;
    // Where the rectangle's corners fall on the view from the arm of that length over the point, as shares of
    // half the screen from its centre (x right, y up); false when one lies behind the camera.
    bool ProjectCorners(const FBox2D& Area, const FVector& Focus, double ArmLength, FIntPoint ViewSize,
                        FVector2D& OutLow, FVector2D& OutHigh) const;

    UPROPERTY() TObjectPtr<USceneComponent> Root;
};
