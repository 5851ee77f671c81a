/*
 * Passes a value through unchanged by default, or flips the sign of the chosen components.
 */
#include "Input/InputModifiers.h"

FInputActionValue UInputModifier::ModifyRaw(const UPlayerInput*, const FInputActionValue CurrentValue, float)
{
    return CurrentValue;
}

FInputActionValue UInputModifierNegate::ModifyRaw(const UPlayerInput*, const FInputActionValue CurrentValue, float)
{
    const FVector Value = CurrentValue.Get<FVector>();
    // With only bY set, (1, 2, 0) becomes (1, -2, 0).
    return FInputActionValue(CurrentValue.GetValueType(),
                             FVector(bX ? -Value.X : Value.X, bY ? -Value.Y : Value.Y, bZ ? -Value.Z : Value.Z));
}
