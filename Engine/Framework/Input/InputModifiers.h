#pragma once

#include "Input/InputActionValue.h"
#include "UObject/Object.h"

#include "InputModifiers.generated.h"

class UPlayerInput;

// Changes a mapped key's value before it reaches its action: modifiers of a mapping run in their order. A value
// of 0 stays 0 (actions aren't evaluated while no key moves).
UCLASS(Abstract)
class UInputModifier : public UObject
{
    GENERATED_BODY()
public:
    virtual FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue,
                                        float DeltaTime);
};

// Turns the value round on each axis it is switched on for.
UCLASS()
class UInputModifierNegate : public UInputModifier
{
    GENERATED_BODY()
public:
    FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue,
                                float DeltaTime) override;

    UPROPERTY() bool bX = true;
    UPROPERTY() bool bY = true;
    UPROPERTY() bool bZ = true;
};
