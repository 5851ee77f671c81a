#include "Input/EnhancedPlayerInput.h"

#include "Input/InputAction.h"
#include "Input/InputComponent.h"
#include "Input/InputModifiers.h"

#include <algorithm>
#include <cmath>

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime,
                                             const bool bGamePaused)
{
    EvaluateActions(DeltaTime);
    for (UInputComponent* const Component : InputComponentStack)
    {
        if (IsValid(Component))
        {
            Component->ProcessInput(*this, DeltaTime, bGamePaused);
        }
    }
    ClearFrameCounts();
}

void UEnhancedPlayerInput::SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping> InMappings)
{
    PurgeGoneActions();
    EnhancedActionMappings = std::move(InMappings);
    for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
    {
        const UInputAction* const Action = Mapping.Action.Get();
        if (Action && ActionInstances.find(Action) == ActionInstances.end())
        {
            FInputActionInstance& Instance = ActionInstances[Action];
            Instance.SourceAction = Action;
            Instance.Value = FInputActionValue(Action->ValueType, FVector::ZeroVector);
            ActionOrder.push_back(Action);
        }
    }
}

const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(const UInputAction* Action) const
{
    const auto Found = ActionInstances.find(Action);
    return Found == ActionInstances.end() ? nullptr : &Found->second;
}

FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* Action) const
{
    const FInputActionInstance* const Instance = FindActionInstanceData(Action);
    return Instance ? Instance->Value : FInputActionValue();
}

FInputActionValue UEnhancedPlayerInput::ReadMappingValue(const FEnhancedActionKeyMapping& Mapping,
                                                         const float DeltaTime) const
{
    const UInputAction* const Action = Mapping.Action.Get();
    FInputActionValue Value(Action->ValueType, FVector(GetKeyValueForActions(Mapping.Key), 0.0, 0.0));
    for (const TObjectPtr<UInputModifier>& Modifier : Mapping.Modifiers)
    {
        if (Modifier)
        {
            Value = Modifier->ModifyRaw(this, Value, DeltaTime);
        }
    }
    return Value;
}

void UEnhancedPlayerInput::EvaluateActions(const float DeltaTime)
{
    PurgeGoneActions();
    for (const TWeakObjectPtr<const UInputAction>& WeakAction : ActionOrder)
    {
        const UInputAction* const Action = WeakAction.Get();
        FInputActionInstance& Instance = ActionInstances[Action];
        FInputActionValue Value(Action->ValueType, FVector::ZeroVector);
        for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
        {
            if (Mapping.Action.Get() != Action)
            {
                continue;
            }
            const FInputActionValue MappingValue = ReadMappingValue(Mapping, DeltaTime);
            if (MappingValue.GetMagnitudeSq() > Value.GetMagnitudeSq())
            {
                Value = MappingValue;
            }
        }
        const bool bActuated = Value.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold;
        uint8 Events = 0;
        if (bActuated)
        {
            Events |= static_cast<uint8>(ETriggerEvent::Triggered);
            if (!Instance.bTriggered)
            {
                Events |= static_cast<uint8>(ETriggerEvent::Started);
                Instance.ElapsedTriggeredTime = 0.0f;
            }
            else
            {
                Instance.ElapsedTriggeredTime += DeltaTime;
            }
        }
        else if (Instance.bTriggered)
        {
            Events |= static_cast<uint8>(ETriggerEvent::Completed);
        }
        Instance.bTriggered = bActuated;
        Instance.TriggerEvents = Events;
        Instance.Value = Value;
    }
}

void UEnhancedPlayerInput::PurgeGoneActions()
{
    // An action made later may take a gone one's address: its instance must start afresh.
    std::erase_if(ActionOrder, [](const TWeakObjectPtr<const UInputAction>& Action) { return !Action.IsValid(); });
    for (auto It = ActionInstances.begin(); It != ActionInstances.end();)
    {
        It = It->second.SourceAction.IsValid() ? std::next(It) : ActionInstances.erase(It);
    }
}
