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
} // namespace BwSceneCapturePrivate

USceneCaptureComponent2D::USceneCaptureComponent2D() = default;

void USceneCaptureComponent2D::OnRegister()
{
    Super::OnRegister();
    auto& List = BwSceneCapturePrivate::Registered();
    std::erase_if(List, [this](const TWeakObjectPtr<USceneCaptureComponent2D>& Entry)
                  { return !Entry.IsValid() || Entry.Get() == this; });
    List.push_back(this);
}

void USceneCaptureComponent2D::OnUnregister()
{
    std::erase_if(BwSceneCapturePrivate::Registered(), [this](const TWeakObjectPtr<USceneCaptureComponent2D>& Entry)
                  { return !Entry.IsValid() || Entry.Get() == this; });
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
    return bCaptureOnMovement && (!bCapturedOnce || !CapturedTransform.Equals(GetComponentTransform(), 1e-4));
}

void USceneCaptureComponent2D::MarkCaptured()
{
    bCapturedOnce = true;
    CapturedTransform = GetComponentTransform();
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

bool USceneCaptureComponent2D::IsCaptureScene(const AActor* const Actor)
{
    if (!Actor)
    {
        return false;
    }
    for (const TWeakObjectPtr<USceneCaptureComponent2D>& Entry : BwSceneCapturePrivate::Registered())
    {
        const USceneCaptureComponent2D* const Capture = Entry.Get();
        if (Capture && Capture->GetOwner() == Actor && Capture->IsRegistered())
        {
            return true;
        }
    }
    return false;
}
