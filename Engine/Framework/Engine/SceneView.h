#pragma once

#include "Components/CameraComponent.h"
#include "Math/IntPoint.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

// One plane of a view's frustum: points P with Normal | P > Distance lie outside it.
struct FViewFrustumPlane
{
    FVector Normal = FVector::ZeroVector;
    double Distance = 0.0;
};

// The world seen through a camera on a rectangle of pixels: the matrices the renderer draws with, and the
// projections between the world and the screen that the game asks for. Screen points are pixels from the
// rectangle's top-left corner (x right, y down); the bottom-right corner is the view size. The perspective view
// keeps the camera's horizontal field of view at every aspect; depth runs from the near plane to infinity.
struct FSceneView
{
    // Nothing nearer the eye is drawn (centimetres).
    static constexpr double NearClippingPlane = 10.0;

    FSceneView() = default;
    FSceneView(const FMinimalViewInfo& InViewInfo, FIntPoint InViewSize);

    // Where the point falls on the screen; false when it lies behind the eye (or on its plane).
    bool ProjectWorldToScreen(const FVector& WorldPosition, FVector2D& OutScreenPosition) const;
    // The point on the screen and its depth along the view (centimetres in front of the eye): the depth is 0
    // or less for a point behind the eye, whose screen position then means nothing.
    FVector ProjectWithDepth(const FVector& WorldPosition) const;
    // The ray under a screen point: from the near plane (the eye's place for an orthographic view's plane
    // point), along a unit direction. False for a view with no size.
    bool DeprojectScreenToWorld(const FVector2D& ScreenPosition, FVector& OutWorldOrigin,
                                FVector& OutWorldDirection) const;

    // Whether anything of the sphere can be seen: outside no plane of the frustum (near and the four sides).
    bool IntersectsSphere(const FVector& Centre, double Radius) const;
    // The distance in front of the eye along the view direction.
    double GetViewDepth(const FVector& WorldPosition) const;

    bool IsValid() const { return ViewSize.X > 0 && ViewSize.Y > 0; }

    FMinimalViewInfo ViewInfo;
    FIntPoint ViewSize = FIntPoint::ZeroValue;
    // The world to the eye's space: x right, y up, the view direction along -z.
    FMatrix ViewMatrix;
    // The eye's space to clip space, depth -1 at the near plane to 1 at infinity.
    FMatrix ProjectionMatrix;
    FMatrix ViewProjectionMatrix;
    FMatrix InvViewProjectionMatrix;
    FVector ViewForward = FVector::ForwardVector;
    FViewFrustumPlane FrustumPlanes[5];

private:
    void BuildFrustumPlanes();
};
