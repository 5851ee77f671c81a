#pragma once

#include "Containers/Containers.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/InputActionValue.h"
#include "Input/InputMappingContext.h"
#include "Input/PlayerInput.h"
#include "UObject/WeakObjectPtr.h"

#include <unordered_map>

#include "EnhancedPlayerInput.generated.h"

class UInputAction;

// What one action did this frame.
struct FInputActionInstance
{
    TWeakObjectPtr<const UInputAction> SourceAction;
    // The events of this frame (ETriggerEvent flags).
    uint8 TriggerEvents = 0;
    FInputActionValue Value;
    // Seconds the action has been triggered without a break.
    float ElapsedTriggeredTime = 0.0f;
    bool bTriggered = false;

    bool HasTriggerEvent(const ETriggerEvent Event) const { return (TriggerEvents & static_cast<uint8>(Event)) != 0; }
};

// The player's input with Enhanced Input's mappings: once a frame every mapped action's value is worked out from
// its keys (each key's value through its mapping's modifiers; of several mappings the value furthest from 0
// wins), and the action's events follow from whether it is actuated now and was before. An action is actuated
// while its value's size is at least ActuationThreshold.
UCLASS(Transient)
class UEnhancedPlayerInput : public UPlayerInput
{
    GENERATED_BODY()
public:
    static constexpr float ActuationThreshold = 0.5f;

    void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                           bool bGamePaused) override;

    // The control mappings the local player's Enhanced Input subsystem built, highest priority first.
    void SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping> InMappings);
    const TArray<FEnhancedActionKeyMapping>& GetEnhancedActionMappings() const { return EnhancedActionMappings; }

    // This frame's events of the action; null for an action that has none.
    const FInputActionInstance* FindActionInstanceData(const UInputAction* Action) const;
    FInputActionValue GetActionValue(const UInputAction* Action) const;
    // Whether this frame's evaluation gave any action an event; when not, no binding has anything to run.
    bool HasActionEvents() const { return !bActionsAtRest; }

private:
    void EvaluateActions(float DeltaTime);
    void PurgeGoneActions();
    void GroupMappingsByAction();
    FInputActionValue ReadMappingValue(const FEnhancedActionKeyMapping& Mapping, float DeltaTime) const;

    UPROPERTY() TArray<FEnhancedActionKeyMapping> EnhancedActionMappings;
    std::unordered_map<const UInputAction*, FInputActionInstance> ActionInstances;
    // The actions in the order they were first mapped, so that evaluation never depends on addresses.
    TArray<TWeakObjectPtr<const UInputAction>> ActionOrder;
    // Each action's mappings, in ActionOrder's order and the mappings' own within it: ActionMappings from
    // ActionMappingStarts[i] up to the next start are action i's. Grouped again when the mappings are set or an
    // action goes (every frame would otherwise look at every mapping once per action).
    TArray<int32> ActionMappings;
    TArray<int32> ActionMappingStarts;
    bool bMappingsGrouped = false;
    // GetWeakReferenceChanges at the last purge; the lists were changed since when bPurged is clear.
    uint64 PurgedAtChanges = 0;
    bool bPurged = false;
    // The last evaluation read every key at rest and gave no action an event: none is triggered or has a value.
    bool bActionsAtRest = false;
};
