/*
 * Stores handlers bound to input actions and calls them when the player's input is processed.
 * Binding only records the action, trigger event and handler; ProcessInput later looks up each
 * action's instance in the enhanced player input and runs the handlers whose event was raised.
 * Handles identify bindings for removal.
 */
#include "Input/EnhancedInputComponent.h"

#include "Input/EnhancedPlayerInput.h"

#include <algorithm>

FEnhancedInputActionEventBinding&
UEnhancedInputComponent::BindActionValueLambda(const UInputAction* Action, const ETriggerEvent TriggerEvent,
                                               TFunction<void(const FInputActionValue&)> Handler)
{
    // No object is given, so no object's lifetime limits this handler.
    return AddBinding(Action, TriggerEvent, nullptr, std::move(Handler));
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::AddBinding(const UInputAction* Action,
                                                                      const ETriggerEvent TriggerEvent, UObject* Object,
                                                                      TFunction<void(const FInputActionValue&)> Handler)
{
    // Each binding has its own allocation, so the returned reference stays good when Bindings
    // grows; it ends when the binding is removed.
    TUniquePtr<FEnhancedInputActionEventBinding> Binding = MakeUnique<FEnhancedInputActionEventBinding>();
    Binding->Action = Action;
    Binding->TriggerEvent = TriggerEvent;
    Binding->BoundObject = Object;
    // Remembered apart from the pointer, so that a bound object that has since gone can be told
    // from none given.
    Binding->bBoundToObject = Object != nullptr;
    Binding->Handler = std::move(Handler);
    Binding->Handle = NextHandle++;
    Bindings.push_back(std::move(Binding));
    return *Bindings.back();
}

bool UEnhancedInputComponent::RemoveBindingByHandle(const uint32 Handle)
{
    const size_t Before = Bindings.size();
    std::erase_if(Bindings, [Handle](const TUniquePtr<FEnhancedInputActionEventBinding>& Binding)
                  { return Binding->Handle == Handle; });
    // False when no binding had that handle.
    return Bindings.size() != Before;
}

void UEnhancedInputComponent::ProcessInput(UPlayerInput& PlayerInput, float, bool)
{
    const UEnhancedPlayerInput* const EnhancedInput = Cast<UEnhancedPlayerInput>(&PlayerInput);
    // Most frames no key moves: then no binding has an event, and none need be looked up.
    if (!EnhancedInput || !EnhancedInput->HasActionEvents())
    {
        return;
    }
    // By index: a handler may bind more (those wait for the next frame) but never removes what is running.
    const size_t Count = Bindings.size();
    // Count leaves out bindings added during the loop; the second test keeps the index in range if
    // the array shrinks.
    for (size_t Index = 0; Index < Count && Index < Bindings.size(); ++Index)
    {
        const FEnhancedInputActionEventBinding& Binding = *Bindings[Index];
        const FInputActionInstance* const Instance = EnhancedInput->FindActionInstanceData(Binding.Action);
        if (!Instance || !Instance->HasTriggerEvent(Binding.TriggerEvent))
        {
            continue;
        }
        // A handler whose object is gone is skipped, but its binding stays in the array.
        if (Binding.bBoundToObject && !Binding.BoundObject.IsValid())
        {
            continue;
        }
        // Value and handler are copied so that both last through the call, whatever the handler
        // does to the bindings.
        const FInputActionValue Value = Instance->Value;
        const TFunction<void(const FInputActionValue&)> Handler = Binding.Handler;
        Handler(Value);
    }
}
