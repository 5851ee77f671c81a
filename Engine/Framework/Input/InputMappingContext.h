#pragma once

#include "Containers/Containers.h"
#include "Input/InputCoreTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include "InputMappingContext.generated.h"

class UInputAction;
class UInputModifier;

// One key mapped onto one action, with the modifiers its value passes through.
USTRUCT()
struct FEnhancedActionKeyMapping
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<UInputAction> Action;
    UPROPERTY() FKey Key;
    UPROPERTY() TArray<TObjectPtr<UInputModifier>> Modifiers;
};

// A set of key mappings the local player's input uses while the context is added to its Enhanced Input
// subsystem. A change takes effect when the subsystem rebuilds its control mappings.
UCLASS()
class UInputMappingContext : public UObject
{
    GENERATED_BODY()
public:
    // The new mapping, for the caller to add modifiers to; it stays valid until the next change of the list.
    FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
    // Every mapping of the key onto the action goes.
    void UnmapKey(const UInputAction* Action, FKey Key);
    void UnmapAll();
    const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }

private:
    UPROPERTY() TArray<FEnhancedActionKeyMapping> Mappings;
};
