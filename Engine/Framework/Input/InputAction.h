#pragma once

#include "Input/InputActionValue.h"
#include "UObject/Object.h"

#include "InputAction.generated.h"

// Something the player does ("Click", "PanForward"), whatever keys do it: mapping contexts map keys onto it and
// input components bind the game's handlers to its events.
UCLASS()
class UInputAction : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
