#pragma once

#include "Containers/Containers.h"
#include "GameFramework/MouseCursor.h"
#include "Input/PlayerInput.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include "GameViewportClient.generated.h"

class APlayerController;
class SWidget;
class UCanvas;
class ULocalPlayer;
class UWorld;

// Something drawn over the world and the HUD on the game's viewport that takes input before the game does: the
// interface toolkit's widget host. Layers with a higher z-order draw later and are asked first.
class IViewportLayer
{
public:
    virtual ~IViewportLayer() = default;
    virtual int32 GetZOrder() const { return 0; }
    // Once a rendered frame, after the HUD, on the frame's canvas.
    virtual void DrawLayer(UCanvas& Canvas) = 0;
    // True when the layer took the event (the game then doesn't see it).
    virtual bool HandleKey(const FInputKeyParams& Params) = 0;
    // A typed character (UTF-32).
    virtual bool HandleCharacter(uint32 Character) = 0;
};

// A widget of the interface on the viewport, at its z-order.
struct FViewportWidgetEntry
{
    TSharedPtr<SWidget> Widget;
    int32 ZOrder = 0;
};

// The game's window as the game sees it: its size, the mouse over it, and the way input goes from the platform
// to the interface layers and the local player's controller. The renderer owns the window and feeds this; a run
// that draws nothing has none.
UCLASS(Transient)
class UGameViewportClient : public UObject
{
    GENERATED_BODY()
public:
    // The drawing area in pixels.
    FIntPoint GetViewportSize() const { return ViewportSize; }
    void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = FVector2D(ViewportSize); }
    void SetViewportSize(FIntPoint InViewportSize);

    // The mouse in viewport pixels from the top-left corner; false while it is outside the window or unknown.
    bool GetMousePosition(FVector2D& OutMousePosition) const;
    void SetMousePosition(const FVector2D& InMousePosition);
    void ClearMousePosition() { bHasMousePosition = false; }

    // The platform's input. Layers are asked first while the player's input mode takes interface input; what
    // they leave goes to the first local player's controller while its input mode takes game input. True when
    // something took it.
    bool InputKey(const FInputKeyParams& Params);
    bool InputCharacter(uint32 Character);
    // The mouse as the platform reports it, in viewport pixels: the window's events and a test's injected ones
    // take this one way, so the pointer the game reads is the one the events moved. A move sets the place, then
    // sends the movement as the MouseX and MouseY axes (Y grows upwards); a button sets the place, then sends
    // its press or release; the wheel sends MouseWheelAxis with its notches and a press and release of
    // MouseScrollUp or MouseScrollDown.
    void InputMouseMove(const FVector2D& Position, const FVector2D& Delta);
    bool InputMouseButton(FKey Button, EInputEvent Event, const FVector2D& Position);
    void InputMouseWheel(float Notches);
    // The window lost the focus: every held key is let go.
    void LostFocus();

    // The player the window serves and that player's controller in the current world.
    void SetLocalPlayer(ULocalPlayer* InLocalPlayer);
    ULocalPlayer* GetLocalPlayer() const;
    APlayerController* GetPlayerController() const;
    UWorld* GetWorld() const;

    // Whether the platform should show the pointer over the window: the controller's wish (shown without a
    // controller).
    bool ShouldShowMouseCursor() const;

    // The interface's widgets on the viewport, which the interface toolkit (its layer) lays out, draws and gives
    // input to: a higher z-order over a lower, those of one z-order in the order added; a widget at most once.
    void AddViewportWidgetContent(const TSharedRef<SWidget>& Content, int32 ZOrder = 0);
    void RemoveViewportWidgetContent(const TSharedRef<SWidget>& Content);
    void RemoveAllViewportWidgets() { ViewportWidgets.clear(); }
    // Lowest z-order first.
    const TArray<FViewportWidgetEntry>& GetViewportWidgetContent() const { return ViewportWidgets; }

    // The pointer's shape over the window, as the interface asks for it.
    void SetCursorShape(const EMouseCursor::Type InShape) { CursorShape = InShape; }
    EMouseCursor::Type GetCursorShape() const { return CursorShape; }

    // Layers are kept by pointer; the owner removes a layer before destroying it.
    void AddLayer(IViewportLayer* Layer);
    void RemoveLayer(IViewportLayer* Layer);
    // In drawing order: lowest z-order first, those of one z-order in the order added.
    const TArray<IViewportLayer*>& GetLayers() const { return Layers; }

private:
    TWeakObjectPtr<ULocalPlayer> LocalPlayer;
    TArray<IViewportLayer*> Layers;
    TArray<FViewportWidgetEntry> ViewportWidgets;
    EMouseCursor::Type CursorShape = EMouseCursor::Default;
    FIntPoint ViewportSize = FIntPoint::ZeroValue;
    FVector2D MousePosition = FVector2D::ZeroVector;
    bool bHasMousePosition = false;
};
