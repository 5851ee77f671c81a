/*
 * Turns a camera and a pixel rectangle into matrices, frustum planes and the conversions between
 * world and screen. The constructor does the derived work once, in order: eye axes, view matrix,
 * projection, their product, its inverse, then the planes. The queries read those results and
 * recompute nothing, so changing ViewInfo or ViewSize afterwards leaves them stale; build a new
 * view instead. Vectors are rows here, multiplied from the left, which is why the view matrix
 * stands before the projection in the product.
 */
#include "Engine/SceneView.h"

#include "Math/MathUtility.h"

#include <cmath>

namespace BwSceneViewPrivate
{
// The widest and narrowest fields of view a perspective view takes, in degrees.
constexpr double MinFieldOfView = 0.001;
constexpr double MaxFieldOfView = 170.0;
} // namespace BwSceneViewPrivate

FSceneView::FSceneView(const FMinimalViewInfo& InViewInfo, const FIntPoint InViewSize)
    : ViewInfo(InViewInfo), ViewSize(InViewSize)
{
    using namespace BwSceneViewPrivate;
    const FVector Forward = ViewInfo.Rotation.RotateVector(FVector::ForwardVector);
    const FVector Right = ViewInfo.Rotation.RotateVector(FVector::RightVector);
    const FVector Up = ViewInfo.Rotation.RotateVector(FVector::UpVector);
    const FVector& Eye = ViewInfo.Location;
    ViewForward = Forward;
    // Columns of the row-vector matrix are the eye's axes: x = right, y = up, z = back.
    ViewMatrix =
        FMatrix(FVector4(Right.X, Up.X, -Forward.X, 0.0), FVector4(Right.Y, Up.Y, -Forward.Y, 0.0),
                FVector4(Right.Z, Up.Z, -Forward.Z, 0.0), FVector4(-(Eye | Right), -(Eye | Up), Eye | Forward, 1.0));

    // A rectangle with no area gets a square aspect, which avoids a division by zero here and in
    // HalfHeight.
    const double Aspect = IsValid() ? static_cast<double>(ViewSize.X) / static_cast<double>(ViewSize.Y) : 1.0;
    const double Near = NearClippingPlane;
    if (ViewInfo.ProjectionMode == ECameraProjectionMode::Orthographic)
    {
        // The width is held to at least one unit, so its reciprocal in the matrix stays finite. A
        // width of 1000 on a 2:1 rectangle gives half extents of 500 and 250.
        const double HalfWidth = FMath::Max(static_cast<double>(ViewInfo.OrthoWidth), 1.0) * 0.5;
        const double HalfHeight = HalfWidth / Aspect;
        // Depth from the near plane out to a fixed far one: an orthographic view has no infinity.
        constexpr double Far = 2097152.0;
        ProjectionMatrix = FMatrix(FVector4(1.0 / HalfWidth, 0.0, 0.0, 0.0), FVector4(0.0, 1.0 / HalfHeight, 0.0, 0.0),
                                   FVector4(0.0, 0.0, -2.0 / (Far - Near), 0.0),
                                   FVector4(0.0, 0.0, -(Far + Near) / (Far - Near), 1.0));
    }
    else
    {
        // The clamp keeps the tangent away from zero and from the blow-up at 180 degrees.
        const double Fov = FMath::Clamp(static_cast<double>(ViewInfo.FOV), MinFieldOfView, MaxFieldOfView);
        const double XScale = 1.0 / std::tan(FMath::DegreesToRadians(Fov) * 0.5);
        // The horizontal angle fixes the scale and the aspect widens the vertical one: 90 degrees
        // on 1920 x 1080 gives an XScale of 1 and a YScale of about 1.78.
        const double YScale = XScale * Aspect;
        // The far plane at infinity: z_clip = -z - 2 n, w = -z.
        ProjectionMatrix = FMatrix(FVector4(XScale, 0.0, 0.0, 0.0), FVector4(0.0, YScale, 0.0, 0.0),
                                   FVector4(0.0, 0.0, -1.0, -1.0), FVector4(0.0, 0.0, -2.0 * Near, 0.0));
    }
    ViewProjectionMatrix = ViewMatrix * ProjectionMatrix;
    // A product that can't be inverted leaves the identity, so DeprojectScreenToWorld still reads
    // defined values.
    if (!ViewProjectionMatrix.TryInverse(InvViewProjectionMatrix))
    {
        InvViewProjectionMatrix = FMatrix::Identity;
    }
    // Must come after the product above, whose columns the planes are taken from.
    BuildFrustumPlanes();
}

FVector FSceneView::ProjectWithDepth(const FVector& WorldPosition) const
{
    const FVector4 Clip = ViewProjectionMatrix.TransformFVector4(FVector4(WorldPosition, 1.0));
    const double Depth = GetViewDepth(WorldPosition);
    // Depth is tested apart from W because an orthographic W is 1 even behind the eye. In
    // perspective W equals the depth, and a negative one would mirror the point onto the screen.
    if (Depth <= 0.0 || Clip.W == 0.0)
    {
        return FVector(0.0, 0.0, FMath::Min(Depth, 0.0));
    }
    const double NdcX = Clip.X / Clip.W;
    const double NdcY = Clip.Y / Clip.W;
    // Clip space runs from -1 to 1 with y up, pixels from 0 with y down, hence the flipped y. With
    // a 90 degree view 1920 wide, a point 100 ahead and 50 to the right has NdcX 0.5 and lands at
    // x = 1440.
    return FVector((NdcX + 1.0) * 0.5 * ViewSize.X, (1.0 - NdcY) * 0.5 * ViewSize.Y, Depth);
}

bool FSceneView::ProjectWorldToScreen(const FVector& WorldPosition, FVector2D& OutScreenPosition) const
{
    const FVector Projected = ProjectWithDepth(WorldPosition);
    if (Projected.Z <= 0.0)
    {
        return false;
    }
    OutScreenPosition = FVector2D(Projected.X, Projected.Y);
    return true;
}

// Undoes the projection at two depths under the same pixel and takes the line through them. The
// outputs are written on success alone.
bool FSceneView::DeprojectScreenToWorld(const FVector2D& ScreenPosition, FVector& OutWorldOrigin,
                                        FVector& OutWorldDirection) const
{
    if (!IsValid())
    {
        return false;
    }
    const double NdcX = ScreenPosition.X / ViewSize.X * 2.0 - 1.0;
    const double NdcY = 1.0 - ScreenPosition.Y / ViewSize.Y * 2.0;
    const FVector4 NearClip = InvViewProjectionMatrix.TransformFVector4(FVector4(NdcX, NdcY, -1.0, 1.0));
    // Depth 1 is infinity in the perspective view, where W would come back as zero, so a finite
    // depth is used. With the near plane at 10, a clip depth of 0.5 is 40 units ahead.
    const FVector4 FarClip = InvViewProjectionMatrix.TransformFVector4(FVector4(NdcX, NdcY, 0.5, 1.0));
    if (NearClip.W == 0.0 || FarClip.W == 0.0)
    {
        return false;
    }
    const FVector NearPoint = NearClip.ToVector() / NearClip.W;
    const FVector FarPoint = FarClip.ToVector() / FarClip.W;
    const FVector Direction = (FarPoint - NearPoint).GetSafeNormal();
    if (Direction.IsZero())
    {
        return false;
    }
    OutWorldOrigin = NearPoint;
    OutWorldDirection = Direction;
    return true;
}

double FSceneView::GetViewDepth(const FVector& WorldPosition) const
{
    return (WorldPosition - ViewInfo.Location) | ViewForward;
}

// A sphere is rejected once it lies wholly beyond a single plane. One that is past a corner but
// crosses the planes there still passes, so true means "may be seen".
bool FSceneView::IntersectsSphere(const FVector& Centre, const double Radius) const
{
    for (const FViewFrustumPlane& Plane : FrustumPlanes)
    {
        if ((Plane.Normal | Centre) - Plane.Distance > Radius)
        {
            return false;
        }
    }
    return true;
}

void FSceneView::BuildFrustumPlanes()
{
    // Each clip-space half-space (w + x >= 0 and so on) is a plane of the view-projection's columns; the planes
    // point outwards and are normalised so that distances are in world units.
    const FMatrix& P = ViewProjectionMatrix;
    // With row vectors, each clip coordinate is the dot product of the point with one column, so
    // sums of columns give the half-spaces directly.
    const auto Column = [&P](const int32 Index)
    { return FVector4(P.M[0][Index], P.M[1][Index], P.M[2][Index], P.M[3][Index]); };
    const FVector4 X = Column(0);
    const FVector4 Y = Column(1);
    const FVector4 Z = Column(2);
    const FVector4 W = Column(3);
    // Left, right, bottom, top and near, in that order. There is no far plane, even for the
    // orthographic view.
    const FVector4 Inside[5] = {
        FVector4(W.X + X.X, W.Y + X.Y, W.Z + X.Z, W.W + X.W), FVector4(W.X - X.X, W.Y - X.Y, W.Z - X.Z, W.W - X.W),
        FVector4(W.X + Y.X, W.Y + Y.Y, W.Z + Y.Z, W.W + Y.W), FVector4(W.X - Y.X, W.Y - Y.Y, W.Z - Y.Z, W.W - Y.W),
        FVector4(W.X + Z.X, W.Y + Z.Y, W.Z + Z.Z, W.W + Z.W)};
    for (int32 Index = 0; Index < 5; ++Index)
    {
        const FVector Normal = Inside[Index].ToVector();
        const double Length = Normal.Size();
        if (Length <= 0.0)
        {
            // A half-space with no direction becomes the zero plane, which rejects no sphere of
            // zero or positive radius.
            FrustumPlanes[Index] = FViewFrustumPlane();
            continue;
        }
        // Inside: Normal | P + w >= 0. Outward plane: -Normal | P > w.
        FrustumPlanes[Index].Normal = -Normal / Length;
        // Length divides both parts, so that Distance is measured in the same units as the radius
        // it is compared with.
        FrustumPlanes[Index].Distance = Inside[Index].W / Length;
    }
}
