/*
 * Keeps one list of registered captures for the whole process and tells the renderer which of them
 * need a new picture. Registering lists a capture, unregistering takes it off, and GetCapturesOf
 * picks out those of one world. WantsCapture compares the present target and transform with what
 * MarkCaptured stored, so MarkCaptured has to follow a drawn picture: without it, a capture drawn
 * on movement would ask again every frame.
 */
#include "Scene/SceneCaptureComponent2D.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Textures/TextureRenderTarget2D.h"

#include <algorithm>

namespace BwSceneCapturePrivate
{
// Every registered capture of every world; a handful at most.
TArray<TWeakObjectPtr<USceneCaptureComponent2D>>& Registered()
{
    static TArray<TWeakObjectPtr<USceneCaptureComponent2D>> List;
    return List;
}

// Drops the capture from the list, and any capture that has gone.
void Unlist(const USceneCaptureComponent2D* const Capture)
{
    std::erase_if(Registered(), [Capture](const TWeakObjectPtr<USceneCaptureComponent2D>& Entry)
                  { return !Entry.IsValid() || Entry.Get() == Capture; });
}
} // namespace BwSceneCapturePrivate

USceneCaptureComponent2D::USceneCaptureComponent2D() = default;

void USceneCaptureComponent2D::OnRegister()
{
    Super::OnRegister();
    // Unlisting first keeps a repeated registration from listing the capture twice; it also sweeps
    // out entries whose capture is gone.
    BwSceneCapturePrivate::Unlist(this);
    BwSceneCapturePrivate::Registered().push_back(this);
}

void USceneCaptureComponent2D::OnUnregister()
{
    BwSceneCapturePrivate::Unlist(this);
    Super::OnUnregister();
}

void USceneCaptureComponent2D::ShowOnlyComponent(UPrimitiveComponent* const Component)
{
    if (!Component)
    {
        return;
    }
    for (const TWeakObjectPtr<UPrimitiveComponent>& Shown : ShowOnlyComponents)
    {
        if (Shown.Get() == Component)
        {
            return;
        }
    }
    ShowOnlyComponents.push_back(Component);
}

bool USceneCaptureComponent2D::WantsCapture() const
{
    if (!IsRegistered() || !TextureTarget || !TextureTarget->HasSize())
    {
        return false;
    }
    if (bCaptureEveryFrame)
    {
        return true;
    }
    // The pointer alone would miss a target that is still the same object but has had its resource
    // made again; the serial catches that.
    const bool bTargetRemade =
        CapturedTarget.Get() != TextureTarget.Get() || CapturedTargetSerial != TextureTarget->GetResourceSerial();
    // A capture with both flags off is not drawn, not even once.
    return bCaptureOnMovement &&
           (!bCapturedOnce || bTargetRemade || !CapturedTransform.Equals(GetComponentTransform(), 1e-4));
}

void USceneCaptureComponent2D::MarkCaptured()
{
    bCapturedOnce = true;
    CapturedTransform = GetComponentTransform();
    CapturedTarget = TextureTarget.Get();
    // Without a target the serial is 0, matching the null pointer stored above it.
    CapturedTargetSerial = TextureTarget ? TextureTarget->GetResourceSerial() : 0;
}

void USceneCaptureComponent2D::GetCapturesOf(const UWorld* const World, TArray<USceneCaptureComponent2D*>& OutCaptures)
{
    OutCaptures.clear();
    if (!World)
    {
        return;
    }
    for (const TWeakObjectPtr<USceneCaptureComponent2D>& Entry : BwSceneCapturePrivate::Registered())
    {
        USceneCaptureComponent2D* const Capture = Entry.Get();
        if (Capture && Capture->IsRegistered() && Capture->GetWorld() == World)
        {
            OutCaptures.push_back(Capture);
        }
    }
}
