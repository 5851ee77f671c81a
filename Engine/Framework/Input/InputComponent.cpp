/*
 * The base component has no bindings, so input raises nothing here.
 */
#include "Input/InputComponent.h"

void UInputComponent::ProcessInput(UPlayerInput&, float, bool) {}
