/*
 * Turns a canvas point into a world ray, zeroing both outputs when the view can't deproject it.
 */
#include "Engine/Canvas.h"

void UCanvas::Deproject(const FVector2D& ScreenPosition, FVector& WorldOrigin, FVector& WorldDirection) const
{
    if (!SceneView.DeprojectScreenToWorld(ScreenPosition, WorldOrigin, WorldDirection))
    {
        WorldOrigin = FVector::ZeroVector;
        WorldDirection = FVector::ZeroVector;
    }
}
