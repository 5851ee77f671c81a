/*
 * Gives the input tests an object to bind handlers to, which keeps the received values and steps
 * in the order of the calls and counts the presses.
 */
#pragma once

#include "Containers/Containers.h"
#include "Input/InputActionValue.h"
#include "UObject/Object.h"

#include "InputTestTypes.generated.h"

// Records what its bound handlers were called with.
UCLASS()
class UInputTestListener : public UObject
{
    GENERATED_BODY()
public:
    void OnValue(const FInputActionValue& Value) { Values.push_back(Value.Get<float>()); }
    void OnPressed() { ++Presses; }
    void OnStep(const int32 Step) { Steps.push_back(Step); }

    TArray<float> Values;
    int32 Presses = 0;
    TArray<int32> Steps;
};
