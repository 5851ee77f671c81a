#pragma once

#include "Containers/Containers.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/ObjectPtr.h"

#include "EnhancedInputSubsystems.generated.h"

class UEnhancedPlayerInput;
class UInputMappingContext;

// How a change of the mapping contexts is applied.
struct FModifyContextOptions
{
    // Keys held at the rebuild are ignored by the actions until they are let go, so that a key that
    // changed meaning doesn't act at once.
    bool bIgnoreAllPressedKeysUntilRelease = true;
};

// The local player's Enhanced Input: the mapping contexts in use, by priority, and the control mappings built
// from them for the player controller's input. Adding or removing a context rebuilds the mappings at once.
UCLASS()
class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
    GENERATED_BODY()
public:
    // Uses the context (again, at the new priority, when it is in use already); higher priorities come first.
    void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                           const FModifyContextOptions& Options = FModifyContextOptions());
    void RemoveMappingContext(const UInputMappingContext* MappingContext,
                              const FModifyContextOptions& Options = FModifyContextOptions());
    void ClearAllMappings();
    bool HasMappingContext(const UInputMappingContext* MappingContext) const;

    // Builds the control mappings from the contexts as they are now and hands them to the local player
    // controller's Enhanced Input; nothing without one.
    void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions());

    // The player controller's input, when it is Enhanced Input.
    UEnhancedPlayerInput* GetPlayerInput() const;

private:
    struct FAppliedContext
    {
        TObjectPtr<UInputMappingContext> Context;
        int32 Priority = 0;
    };

    // Highest priority first; among equals, the one added first.
    TArray<FAppliedContext> AppliedContexts;
};
