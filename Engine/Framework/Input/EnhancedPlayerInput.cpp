/*
 * Turns key readings into a value and events for each action, once a frame, before the input
 * components run their handlers. ActionInstances holds the state that lasts between frames and
 * ActionOrder says in which order actions are evaluated; both must list the same actions, so they
 * are filled together and purged together. The grouped index lists are derived from ActionOrder
 * and the mappings, and are stale whenever bMappingsGrouped is clear.
 */
#include "Input/EnhancedPlayerInput.h"

#include "Input/InputAction.h"
#include "Input/InputComponent.h"
#include "Input/InputModifiers.h"

#include <algorithm>
#include <cmath>

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime,
                                             const bool bGamePaused)
{
    // Evaluating once, ahead of the loop, lets the components of the stack see the same values and
    // events.
    EvaluateActions(DeltaTime);
    for (UInputComponent* const Component : InputComponentStack)
    {
        // Checked at each turn, as a handler of an earlier component may have destroyed this one.
        if (IsValid(Component))
        {
            Component->ProcessInput(*this, DeltaTime, bGamePaused);
        }
    }
    ClearFrameCounts();
}

// Actions already known keep their instances, so one that is held across a rebuild isn't started a
// second time. An action that lost its mappings stays in ActionOrder, reads 0 and so completes if
// it was triggered.
void UEnhancedPlayerInput::SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping> InMappings)
{
    // Must come before the lookup below: a new action at a gone one's address would pass for
    // known.
    PurgeGoneActions();
    EnhancedActionMappings = std::move(InMappings);
    // The grouped lists hold indices into the list just replaced.
    bMappingsGrouped = false;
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
    // A mapped action may be marked for destruction already: the next purge looks.
    bPurged = false;
}

// Searches by address without reading the action. The pointer holds until the instance is purged,
// since adding others to the map doesn't move it.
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

// The mapping's action must be alive, as its value type is read unchecked. The key's reading
// starts on X, so 1 gives (1, 0, 0), and each modifier works on the result of the one before.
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
    // Keys that read 0 give every action a value of 0 (a modifier keeps 0 at 0): once a pass has left every
    // action without a value or an event, the next would leave them so.
    if (AreKeysAtRest() && bActionsAtRest)
    {
        return;
    }
    // Done after the purge, so that the groups match the actions left in ActionOrder.
    if (!bMappingsGrouped)
    {
        GroupMappingsByAction();
    }
    bool bAnyEvents = false;
    for (size_t Order = 0; Order < ActionOrder.size(); ++Order)
    {
        const UInputAction* const Action = ActionOrder[Order].Get();
        FInputActionInstance& Instance = ActionInstances[Action];
        FInputActionValue Value(Action->ValueType, FVector::ZeroVector);
        // With starts 0, 2, 2 and five grouped mappings, the first action has slots 0 and 1, the
        // second none, and the last slots 2 to 4.
        const size_t End = Order + 1 < ActionMappingStarts.size() ? static_cast<size_t>(ActionMappingStarts[Order + 1])
                                                                  : ActionMappings.size();
        for (size_t Slot = static_cast<size_t>(ActionMappingStarts[Order]); Slot < End; ++Slot)
        {
            const FEnhancedActionKeyMapping& Mapping =
                EnhancedActionMappings[static_cast<size_t>(ActionMappings[Slot])];
            const FInputActionValue MappingValue = ReadMappingValue(Mapping, DeltaTime);
            // Strictly greater, so at equal size the earlier mapping, of the higher priority,
            // wins. Values aren't added up: 1 and -1 give whichever comes first, not 0.
            if (MappingValue.GetMagnitudeSq() > Value.GetMagnitudeSq())
            {
                Value = MappingValue;
            }
        }
        // Compares squares to spare the root: 0.5 gives 0.25 and is actuated, 0.4 gives 0.16 and
        // isn't. The value is stored below either way.
        const bool bActuated = Value.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold;
        uint8 Events = 0;
        if (bActuated)
        {
            Events |= static_cast<uint8>(ETriggerEvent::Triggered);
            if (!Instance.bTriggered)
            {
                Events |= static_cast<uint8>(ETriggerEvent::Started);
                // The first frame counts as 0 seconds: at 0.1 a frame, the third frame reads 0.2.
                Instance.ElapsedTriggeredTime = 0.0f;
            }
            else
            {
                Instance.ElapsedTriggeredTime += DeltaTime;
            }
        }
        else if (Instance.bTriggered)
        {
            // The elapsed time isn't reset here, so a handler of this event can still read how
            // long the action was held.
            Events |= static_cast<uint8>(ETriggerEvent::Completed);
        }
        Instance.bTriggered = bActuated;
        Instance.TriggerEvents = Events;
        Instance.Value = Value;
        bAnyEvents = bAnyEvents || Events != 0;
    }
    // The frame of a release has a Completed event, so it doesn't count as rest; one more pass
    // then runs and clears that event.
    bActionsAtRest = AreKeysAtRest() && !bAnyEvents;
}

void UEnhancedPlayerInput::GroupMappingsByAction()
{
    ActionMappings.clear();
    ActionMappingStarts.clear();
    for (const TWeakObjectPtr<const UInputAction>& WeakAction : ActionOrder)
    {
        const UInputAction* const Action = WeakAction.Get();
        // Noted before the action's mappings are added; an action without any shares its start
        // with the next one.
        ActionMappingStarts.push_back(static_cast<int32>(ActionMappings.size()));
        for (size_t Index = 0; Index < EnhancedActionMappings.size(); ++Index)
        {
            if (EnhancedActionMappings[Index].Action.Get() == Action)
            {
                // Going up through the indices keeps priority order within the group, which the
                // choice between equal values relies on.
                ActionMappings.push_back(static_cast<int32>(Index));
            }
        }
    }
    bMappingsGrouped = true;
}

void UEnhancedPlayerInput::PurgeGoneActions()
{
    // Every frame asks; an action can only have gone since the last purge if some object went.
    const uint64 Changes = GetWeakReferenceChanges();
    if (bPurged && Changes == PurgedAtChanges)
    {
        return;
    }
    bPurged = true;
    PurgedAtChanges = Changes;
    // An action made later may take a gone one's address: its instance must start afresh.
    if (std::erase_if(ActionOrder, [](const TWeakObjectPtr<const UInputAction>& Action) { return !Action.IsValid(); }) >
        0)
    {
        // Positions in ActionOrder have shifted, and the starts are matched to actions by
        // position.
        bMappingsGrouped = false;
    }
    for (auto It = ActionInstances.begin(); It != ActionInstances.end();)
    {
        It = It->second.SourceAction.IsValid() ? std::next(It) : ActionInstances.erase(It);
    }
}
