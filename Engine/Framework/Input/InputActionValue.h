#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/ObjectMacros.h"

#include "InputActionValue.generated.h"

// What kind of value an input action carries. Saved with actions, so the numbers are fixed.
UENUM()
enum class EInputActionValueType : uint8
{
    Boolean = 0,
    Axis1D = 1,
    Axis2D = 2,
    Axis3D = 3,
};

// The value of an input action in one frame: up to three axes, read as the action's kind (a Boolean is true
// when any axis is away from 0).
struct FInputActionValue
{
    FInputActionValue() = default;
    FInputActionValue(const EInputActionValueType InValueType, const FVector& InValue)
        : Value(InValue), ValueType(InValueType)
    {
        Clamp();
    }
    explicit FInputActionValue(const bool bInValue) : Value(bInValue ? 1.0 : 0.0, 0.0, 0.0) {}
    explicit FInputActionValue(const float InValue) : Value(InValue, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D)
    {
    }

    template <class T>
    T Get() const;

    EInputActionValueType GetValueType() const { return ValueType; }
    double GetMagnitudeSq() const { return Value.SizeSquared(); }
    double GetMagnitude() const { return Value.Size(); }
    bool IsNonZero(const double Tolerance = 1e-8) const { return GetMagnitudeSq() >= Tolerance * Tolerance; }

private:
    // A value keeps only the axes its kind has.
    void Clamp()
    {
        if (ValueType == EInputActionValueType::Boolean || ValueType == EInputActionValueType::Axis1D)
        {
            Value.Y = 0.0;
            Value.Z = 0.0;
        }
        else if (ValueType == EInputActionValueType::Axis2D)
        {
            Value.Z = 0.0;
        }
    }

    FVector Value = FVector::ZeroVector;
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
};

template <>
inline bool FInputActionValue::Get<bool>() const
{
    return IsNonZero();
}

template <>
inline float FInputActionValue::Get<float>() const
{
    return static_cast<float>(Value.X);
}

template <>
inline FVector2D FInputActionValue::Get<FVector2D>() const
{
    return FVector2D(Value.X, Value.Y);
}

template <>
inline FVector FInputActionValue::Get<FVector>() const
{
    return Value;
}
