/*
 * Copies the component's world placement and lens settings into a view description, and makes
 * cameras start active.
 */
#include "Components/CameraComponent.h"

UCameraComponent::UCameraComponent()
{
    bAutoActivate = true;
}

// The fields are overwritten whatever they held; the time step is unused.
void UCameraComponent::GetCameraView(float, FMinimalViewInfo& DesiredView) const
{
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.OrthoWidth = OrthoWidth;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
    DesiredView.ProjectionMode = ProjectionMode;
}
