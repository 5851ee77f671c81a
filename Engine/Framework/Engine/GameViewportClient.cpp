/*
 * Routes platform input to the interface layers and the local player's controller, and keeps
 * layers and widgets sorted by z-order. Mouse events store the pointer's place first and then go
 * through InputKey, so they meet the same layers and input modes as keys do. The controller is
 * looked up through the weakly held player on each call, so no pointer to it is kept between
 * calls.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

#include <algorithm>

void UGameViewportClient::SetViewportSize(const FIntPoint InViewportSize)
{
    // A negative side becomes 0: (-5, 600) is stored as (0, 600).
    ViewportSize = FIntPoint(std::max(InViewportSize.X, 0), std::max(InViewportSize.Y, 0));
}

bool UGameViewportClient::GetMousePosition(FVector2D& OutMousePosition) const
{
    // On false the caller's vector keeps the value it came with.
    if (!bHasMousePosition)
    {
        return false;
    }
    OutMousePosition = MousePosition;
    return true;
}

void UGameViewportClient::SetMousePosition(const FVector2D& InMousePosition)
{
    MousePosition = InMousePosition;
    bHasMousePosition = true;
}

void UGameViewportClient::SetLocalPlayer(ULocalPlayer* InLocalPlayer)
{
    LocalPlayer = InLocalPlayer;
}

ULocalPlayer* UGameViewportClient::GetLocalPlayer() const
{
    return LocalPlayer.Get();
}

APlayerController* UGameViewportClient::GetPlayerController() const
{
    const ULocalPlayer* const Player = LocalPlayer.Get();
    return Player ? Player->GetPlayerController() : nullptr;
}

UWorld* UGameViewportClient::GetWorld() const
{
    const APlayerController* const Controller = GetPlayerController();
    return Controller ? Controller->GetWorld() : nullptr;
}

bool UGameViewportClient::InputKey(const FInputKeyParams& Params)
{
    APlayerController* const Controller = GetPlayerController();
    // Without a controller there is no input mode to ask, so the layers get the key.
    const bool bUIInput = !Controller || Controller->GetInputMode().bUIInput;
    if (bUIInput)
    {
        // Top layer first; a copy, as a layer may remove itself while it handles the key.
        const TArray<IViewportLayer*> Ordered = Layers;
        for (auto It = Ordered.rbegin(); It != Ordered.rend(); ++It)
        {
            // The live list is searched before the copied pointer is used, because an earlier
            // layer's handler may have removed this one and its owner destroyed it. A layer added
            // meanwhile waits for the next key.
            if (std::find(Layers.begin(), Layers.end(), *It) != Layers.end() && (*It)->HandleKey(Params))
            {
                return true;
            }
        }
    }
    // The mode is read again here, so a change made by a layer that left the key counts at once.
    if (!Controller || !Controller->GetInputMode().bGameInput)
    {
        return false;
    }
    return Controller->InputKey(Params);
}

bool UGameViewportClient::InputCharacter(const uint32 Character)
{
    // Characters go to the layers whatever the input mode is, and are not passed to the
    // controller.
    const TArray<IViewportLayer*> Ordered = Layers;
    for (auto It = Ordered.rbegin(); It != Ordered.rend(); ++It)
    {
        if (std::find(Layers.begin(), Layers.end(), *It) != Layers.end() && (*It)->HandleCharacter(Character))
        {
            return true;
        }
    }
    return false;
}

void UGameViewportClient::InputMouseMove(const FVector2D& Position, const FVector2D& Delta)
{
    SetMousePosition(Position);
    if (Delta.X != 0.0)
    {
        InputKey(FInputKeyParams(EKeys::MouseX, IE_Axis, FVector(Delta.X, 0.0, 0.0)));
    }
    if (Delta.Y != 0.0)
    {
        // Viewport pixels count downwards but the axis grows upwards, so a Delta.Y of 5 is sent as
        // -5.
        InputKey(FInputKeyParams(EKeys::MouseY, IE_Axis, FVector(-Delta.Y, 0.0, 0.0)));
    }
}

bool UGameViewportClient::InputMouseButton(const FKey Button, const EInputEvent Event, const FVector2D& Position)
{
    SetMousePosition(Position);
    if (!Button.IsValid())
    {
        return false;
    }
    FInputKeyParams Params(Button, Event);
    Params.AmountDepressed = Event == IE_Released ? 0.0f : 1.0f;
    return InputKey(Params);
}

void UGameViewportClient::InputMouseWheel(const float Notches)
{
    if (Notches == 0.0f)
    {
        return;
    }
    InputKey(FInputKeyParams(EKeys::MouseWheelAxis, IE_Axis, FVector(Notches, 0.0, 0.0)));
    const FKey Scroll = Notches > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
    // The wheel has no held state, so the release follows at once. Notches of -2 send the axis
    // with -2 but just one press and release of MouseScrollDown.
    InputKey(FInputKeyParams(Scroll, IE_Pressed));
    InputKey(FInputKeyParams(Scroll, IE_Released));
}

void UGameViewportClient::LostFocus()
{
    if (APlayerController* const Controller = GetPlayerController())
    {
        Controller->FlushPressedKeys();
    }
}

bool UGameViewportClient::ShouldShowMouseCursor() const
{
    const APlayerController* const Controller = GetPlayerController();
    return !Controller || Controller->ShouldShowMouseCursor();
}

void UGameViewportClient::AddLayer(IViewportLayer* Layer)
{
    if (!Layer || std::find(Layers.begin(), Layers.end(), Layer) != Layers.end())
    {
        return;
    }
    // The upper bound lies after equal orders: a new 5 among 0, 5, 8 goes between 5 and 8. The
    // order is read only while adding, so a layer whose z-order changes must be removed and added
    // again to move.
    const auto Place = std::upper_bound(Layers.begin(), Layers.end(), Layer,
                                        [](const IViewportLayer* A, const IViewportLayer* B)
                                        { return A->GetZOrder() < B->GetZOrder(); });
    Layers.insert(Place, Layer);
}

void UGameViewportClient::RemoveLayer(IViewportLayer* Layer)
{
    std::erase(Layers, Layer);
}

void UGameViewportClient::AddViewportWidgetContent(const TSharedRef<SWidget>& Content, const int32 ZOrder)
{
    // A widget already present keeps its old z-order, even if this call gives another; remove it
    // first to move it.
    if (!Content || std::any_of(ViewportWidgets.begin(), ViewportWidgets.end(),
                                [&Content](const FViewportWidgetEntry& Entry) { return Entry.Widget == Content; }))
    {
        return;
    }
    const auto Place =
        std::upper_bound(ViewportWidgets.begin(), ViewportWidgets.end(), ZOrder,
                         [](const int32 Order, const FViewportWidgetEntry& Entry) { return Order < Entry.ZOrder; });
    ViewportWidgets.insert(Place, FViewportWidgetEntry{Content, ZOrder});
}

void UGameViewportClient::RemoveViewportWidgetContent(const TSharedRef<SWidget>& Content)
{
    std::erase_if(ViewportWidgets, [&Content](const FViewportWidgetEntry& Entry) { return Entry.Widget == Content; });
}
