#pragma once

#include "Components/ActorComponent.h"

#include "InputComponent.generated.h"

class UPlayerInput;

// Where an actor binds its handlers to the player's input. Its player controller processes it once a frame
// (UPlayerInput::ProcessInputStack); kinds of input component say what their bindings are.
UCLASS(Transient)
class UInputComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    // Raises what the frame's input asks of this component's bindings.
    virtual void ProcessInput(UPlayerInput& PlayerInput, float DeltaTime, bool bGamePaused);
};
