#pragma once

#include "Containers/Containers.h"
#include "Input/InputActionValue.h"
#include "Input/InputComponent.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

#include "EnhancedInputComponent.generated.h"

class UInputAction;

// What an input action did in one frame. The numbers are the engine's flags.
enum class ETriggerEvent : uint8
{
    None = 0,
    // Every frame the action is actuated (a key held, an axis away from 0, the wheel turning).
    Triggered = 1 << 0,
    // The first frame it is actuated.
    Started = 1 << 1,
    Ongoing = 1 << 2,
    Canceled = 1 << 3,
    // The first frame it no longer is.
    Completed = 1 << 4,
};

// One handler of an action's event; it does nothing once the object it was bound for is gone.
struct FEnhancedInputActionEventBinding
{
    const UInputAction* Action = nullptr;
    ETriggerEvent TriggerEvent = ETriggerEvent::None;
    TWeakObjectPtr<UObject> BoundObject;
    bool bBoundToObject = false;
    TFunction<void(const FInputActionValue&)> Handler;
    uint32 Handle = 0;
};

// Binds handlers to the events of input actions; the player's Enhanced Input (UEnhancedPlayerInput) works out
// each action's events once a frame and this component calls the handlers, in the order they were bound.
UCLASS(Transient)
class UEnhancedInputComponent : public UInputComponent
{
    GENERATED_BODY()
public:
    // A member function of Object, called with the action's value, or with nothing, or with the given extra
    // arguments.
    template <class UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, const ETriggerEvent TriggerEvent,
                                                 UserClass* Object, void (UserClass::*Func)(const FInputActionValue&))
    {
        return AddBinding(Action, TriggerEvent, Object,
                          [Object, Func](const FInputActionValue& Value) { (Object->*Func)(Value); });
    }
    template <class UserClass, class... VarTypes>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, const ETriggerEvent TriggerEvent,
                                                 UserClass* Object, void (UserClass::*Func)(VarTypes...),
                                                 std::type_identity_t<VarTypes>... Vars)
    {
        return AddBinding(Action, TriggerEvent, Object,
                          [Object, Func, Vars...](const FInputActionValue&) { (Object->*Func)(Vars...); });
    }
    // A handler that belongs to no object.
    FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                            TFunction<void(const FInputActionValue&)> Handler);

    bool RemoveBindingByHandle(uint32 Handle);
    void ClearActionBindings() { Bindings.clear(); }
    const TArray<TUniquePtr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const { return Bindings; }

    void ProcessInput(UPlayerInput& PlayerInput, float DeltaTime, bool bGamePaused) override;

private:
    FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                 UObject* Object, TFunction<void(const FInputActionValue&)> Handler);

    // Bindings stay where they are while handlers run and add more.
    TArray<TUniquePtr<FEnhancedInputActionEventBinding>> Bindings;
    uint32 NextHandle = 1;
};
