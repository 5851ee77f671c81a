#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/MetaData.h"
#include "UObject/ObjectMacros.h"

#include <limits>
#include <new>
#include <type_traits>
#include <utility>

class UStruct;

// What a property holds. Serialisers switch on it and CastField to the class that gives the value: the
// leaf kinds, reflected enumerations and structures, the containers (with the properties of what they hold)
// and the references.
enum class EPropertyKind : uint8
{
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    Enum,
    String,
    Name,
    Text,
    Struct,
    Array,
    // A C array, "int32 Counts[4]": a fixed number of entries.
    FixedArray,
    Map,
    Set,
    Optional,
    // TObjectPtr<T> (a strong reference) or T* (a plain one) to a UObject.
    Object,
    WeakObject,
    SoftObject,
    Class,
    SoftClass,
};

namespace BwReflection
{
// A field as the generated tables describe it.
struct FPropertyParams
{
    const char* Name;
    int32 Offset;
    // The field's type as declared ("TArray<FBwWaveGroup>"); null for what a container holds.
    const char* CppType;
    EPropertyFlags Flags;
    // The function ReplicatedUsing names, or null.
    const char* RepNotifyFunc;
    FMetaDataParams MetaData;
};

// Which kinds of object reference a value may hold somewhere inside it: the garbage collector walks only
// the fields that hold strong or plain references, duplication also the weak ones.
enum EReferenceKinds : uint8
{
    REF_None = 0,
    // TObjectPtr
    REF_Strong = 1,
    REF_Weak = 2,
    // T*
    REF_Raw = 4,
    REF_Object = REF_Strong | REF_Raw,
    REF_All = REF_Object | REF_Weak,
};
} // namespace BwReflection

// One reflected field of a structure or class, or what a container field holds. A property never owns the
// memory it describes: it is given the address of the value (ContainerPtrToValuePtr of an instance).
class FProperty
{
public:
    FProperty(const FProperty&) = delete;
    FProperty& operator=(const FProperty&) = delete;
    virtual ~FProperty() = default;

    EPropertyKind GetKind() const { return Kind; }
    const FString& GetName() const { return NameText; }
    FName GetFName() const { return Name; }
    // Bytes from the start of the instance; 0 for what a container holds.
    int32 GetOffset() const { return Offset; }
    // Bytes the value takes (a bool takes one), and its alignment.
    int32 GetSize() const { return Size; }
    int32 GetMinAlignment() const { return Alignment; }
    EPropertyFlags GetPropertyFlags() const { return Flags; }
    bool HasAnyPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) != 0; }
    bool HasAllPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) == Mask; }
    // The field's type as declared ("TArray<FBwWaveGroup>", "TObjectPtr<UBwTowerDefinition>"); for what a
    // container holds, its type written the same way ("FBwWaveGroup").
    FString GetCPPType() const;
    // The function ReplicatedUsing names; None when there is none.
    FName GetRepNotifyFunc() const { return RepNotifyFunc; }
    // The structure or class whose field this is; null for what a container holds.
    const UStruct* GetOwnerStruct() const { return Owner; }

    bool HasMetaData(const FName& Key) const { return MetaData.Has(Key); }
    const FString& GetMetaData(const FName& Key) const { return MetaData.Get(Key); }
    const FString* FindMetaData(const FName& Key) const { return MetaData.Find(Key); }
    const FMetaData& GetAllMetaData() const { return MetaData; }

    void* ContainerPtrToValuePtr(void* Container) const { return static_cast<uint8*>(Container) + Offset; }
    const void* ContainerPtrToValuePtr(const void* Container) const
    {
        return static_cast<const uint8*>(Container) + Offset;
    }
    template <class T>
    T* ContainerPtrToValuePtr(void* Container) const
    {
        return static_cast<T*>(ContainerPtrToValuePtr(Container));
    }
    template <class T>
    const T* ContainerPtrToValuePtr(const void* Container) const
    {
        return static_cast<const T*>(ContainerPtrToValuePtr(Container));
    }

    // The value operations of the field's C++ type: construction gives the type's defaults (its default
    // member initialisers), copy and move are the type's own, and Identical compares by field type (text
    // exactly, structures field by field, containers entry by entry).
    virtual void InitializeValue(void* Dest) const = 0;
    virtual void DestroyValue(void* Dest) const = 0;
    virtual void CopyValue(void* Dest, const void* Src) const = 0;
    virtual void MoveValue(void* Dest, void* Src) const = 0;
    virtual bool Identical(const void* A, const void* B) const = 0;

    // A value of the field's type on the heap, with its defaults; free it with DestroyAndFreeValue.
    void* AllocateAndInitializeValue() const;
    void DestroyAndFreeValue(void* Value) const;

    // BwReflection::EReferenceKinds: which references the value may hold.
    virtual uint8 GetReferenceKinds() const { return BwReflection::REF_None; }

protected:
    FProperty(EPropertyKind InKind, const BwReflection::FPropertyParams& Params, int32 InSize, int32 InAlignment);
    // The type text of a value that has no declared text (what a container holds).
    virtual FString ComputeCPPType() const = 0;

private:
    friend class UStruct;

    FName Name;
    FString NameText;
    const char* DeclaredType;
    FName RepNotifyFunc;
    FMetaData MetaData;
    const UStruct* Owner = nullptr;
    int32 Offset;
    int32 Size;
    int32 Alignment;
    EPropertyFlags Flags;
    EPropertyKind Kind;
};

namespace BwReflection
{
[[noreturn]] void CastFieldFailed(const FProperty* Property);
}

// The property as the class that gives its value, or null when it holds another kind.
template <class T>
T* CastField(FProperty* Property)
{
    return Property && T::IsKind(Property->GetKind()) ? static_cast<T*>(Property) : nullptr;
}
template <class T>
const T* CastField(const FProperty* Property)
{
    return Property && T::IsKind(Property->GetKind()) ? static_cast<const T*>(Property) : nullptr;
}
// As CastField; a property of another kind (or none) is a programming error and stops the process.
template <class T>
T* CastFieldChecked(FProperty* Property)
{
    T* Result = CastField<T>(Property);
    if (!Result)
    {
        BwReflection::CastFieldFailed(Property);
    }
    return Result;
}
template <class T>
const T* CastFieldChecked(const FProperty* Property)
{
    const T* Result = CastField<T>(Property);
    if (!Result)
    {
        BwReflection::CastFieldFailed(Property);
    }
    return Result;
}

// A value of a property's type for as long as the scope lasts, with its defaults: the place to read a value
// into (a map's key, a set's entry, a field about to be replaced) before it is moved where it belongs.
class FPropertyValueScope
{
public:
    explicit FPropertyValueScope(const FProperty& InProperty)
        : Property(InProperty), Value(InProperty.AllocateAndInitializeValue())
    {
    }
    ~FPropertyValueScope() { Property.DestroyAndFreeValue(Value); }
    FPropertyValueScope(const FPropertyValueScope&) = delete;
    FPropertyValueScope& operator=(const FPropertyValueScope&) = delete;

    void* Get() const { return Value; }

private:
    const FProperty& Property;
    void* Value;
};

namespace BwReflection
{
// The value operations of a C++ type, for the property classes whose values are that type.
template <class T, class Base>
class TValueOps : public Base
{
public:
    using Base::Base;

    void InitializeValue(void* Dest) const override { new (Dest) T(); }
    void DestroyValue(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
    void CopyValue(void* Dest, const void* Src) const override { Get(Dest) = Get(Src); }
    void MoveValue(void* Dest, void* Src) const override { Get(Dest) = std::move(Get(Src)); }

protected:
    static T& Get(void* Value) { return *static_cast<T*>(Value); }
    static const T& Get(const void* Value) { return *static_cast<const T*>(Value); }
};
} // namespace BwReflection

// A whole number or a floating-point one. The generic getters and setters convert as C++ does, except that a
// floating-point value out of an integer's range is held at the range's end (NaN reads 0) instead of being
// undefined; CanHoldValue says beforehand whether a value fits exactly.
class FNumericProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind >= EPropertyKind::Int8 && Kind <= EPropertyKind::Double; }

    bool IsInteger() const { return GetKind() <= EPropertyKind::UInt64; }
    bool IsFloatingPoint() const { return !IsInteger(); }
    bool IsUnsigned() const { return GetKind() >= EPropertyKind::UInt8 && GetKind() <= EPropertyKind::UInt64; }

    virtual int64 GetSignedIntPropertyValue(const void* Value) const = 0;
    virtual uint64 GetUnsignedIntPropertyValue(const void* Value) const = 0;
    virtual double GetFloatingPointPropertyValue(const void* Value) const = 0;
    virtual void SetIntPropertyValue(void* Value, int64 NewValue) const = 0;
    virtual void SetIntPropertyValue(void* Value, uint64 NewValue) const = 0;
    virtual void SetFloatingPointPropertyValue(void* Value, double NewValue) const = 0;
    // Whether the value is held exactly: an integer within the type's range, or for a floating-point type
    // any number within its range (infinities and NaN included). A whole-number field holds a double only
    // when it has no fractional part.
    virtual bool CanHoldValue(int64 NewValue) const = 0;
    virtual bool CanHoldValue(uint64 NewValue) const = 0;
    virtual bool CanHoldValue(double NewValue) const = 0;

protected:
    using FProperty::FProperty;
};

namespace BwReflection
{
// The kind and the type text of the C++ types that a property holds directly.
template <class T>
struct TKindOf;
#define BW_PROPERTY_KIND_OF(Type, Kind)                                                                                \
    template <>                                                                                                        \
    struct TKindOf<Type>                                                                                               \
    {                                                                                                                  \
        static constexpr EPropertyKind Value = EPropertyKind::Kind;                                                    \
        static constexpr const char* Text = #Type;                                                                     \
    };
BW_PROPERTY_KIND_OF(bool, Bool)
BW_PROPERTY_KIND_OF(int8, Int8)
BW_PROPERTY_KIND_OF(int16, Int16)
BW_PROPERTY_KIND_OF(int32, Int32)
BW_PROPERTY_KIND_OF(int64, Int64)
BW_PROPERTY_KIND_OF(uint8, UInt8)
BW_PROPERTY_KIND_OF(uint16, UInt16)
BW_PROPERTY_KIND_OF(uint32, UInt32)
BW_PROPERTY_KIND_OF(uint64, UInt64)
BW_PROPERTY_KIND_OF(float, Float)
BW_PROPERTY_KIND_OF(double, Double)
BW_PROPERTY_KIND_OF(FString, String)
BW_PROPERTY_KIND_OF(FName, Name)
BW_PROPERTY_KIND_OF(FText, Text)
#undef BW_PROPERTY_KIND_OF

template <class T>
concept CReflectedNumber = requires
{
    TKindOf<T>::Value;
}
&&TKindOf<T>::Value >= EPropertyKind::Int8&& TKindOf<T>::Value <= EPropertyKind::Double;

// Converts between the numeric field types with every case defined (see FNumericProperty).
template <class To, class From>
To ConvertNumber(From Value)
{
    if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To>)
    {
        if (Value != Value)
        {
            return 0;
        }
        // The bounds as doubles: the lowest is exact, the highest is one past the largest value.
        constexpr double Lowest = static_cast<double>(std::numeric_limits<To>::lowest());
        constexpr double PastHighest = static_cast<double>(std::numeric_limits<To>::max() / 2 + 1) * 2.0;
        if (Value <= Lowest)
        {
            return std::numeric_limits<To>::lowest();
        }
        if (Value >= PastHighest)
        {
            return std::numeric_limits<To>::max();
        }
        return static_cast<To>(Value);
    }
    else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>)
    {
        constexpr double Highest = std::numeric_limits<float>::max();
        if (Value > Highest)
        {
            return std::numeric_limits<float>::infinity();
        }
        if (Value < -Highest)
        {
            return -std::numeric_limits<float>::infinity();
        }
        return static_cast<float>(Value);
    }
    else
    {
        return static_cast<To>(Value);
    }
}

template <class T>
bool CanHoldNumber(int64 Value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        return true;
    }
    else if constexpr (std::is_signed_v<T>)
    {
        return Value >= std::numeric_limits<T>::lowest() && Value <= std::numeric_limits<T>::max();
    }
    else
    {
        return Value >= 0 && static_cast<uint64>(Value) <= std::numeric_limits<T>::max();
    }
}

template <class T>
bool CanHoldNumber(uint64 Value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        return true;
    }
    else
    {
        return Value <= static_cast<uint64>(std::numeric_limits<T>::max());
    }
}

template <class T>
bool CanHoldNumber(double Value)
{
    if constexpr (std::is_same_v<T, double>)
    {
        return true;
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return !(Value > std::numeric_limits<float>::max() || Value < -std::numeric_limits<float>::max()) ||
               Value != Value;
    }
    else
    {
        constexpr double Lowest = static_cast<double>(std::numeric_limits<T>::lowest());
        constexpr double PastHighest = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
        return Value >= Lowest && Value < PastHighest && static_cast<double>(static_cast<T>(Value)) == Value;
    }
}
} // namespace BwReflection

template <class T>
class TNumericProperty final : public BwReflection::TValueOps<T, FNumericProperty>
{
public:
    static constexpr EPropertyKind StaticKind = BwReflection::TKindOf<T>::Value;
    static bool IsKind(EPropertyKind Kind) { return Kind == StaticKind; }

    explicit TNumericProperty(const BwReflection::FPropertyParams& Params)
        : BwReflection::TValueOps<T, FNumericProperty>(StaticKind, Params, sizeof(T), alignof(T))
    {
    }

    T GetPropertyValue(const void* Value) const { return *static_cast<const T*>(Value); }
    void SetPropertyValue(void* Value, T NewValue) const { *static_cast<T*>(Value) = NewValue; }

    int64 GetSignedIntPropertyValue(const void* Value) const override
    {
        return BwReflection::ConvertNumber<int64>(GetPropertyValue(Value));
    }
    uint64 GetUnsignedIntPropertyValue(const void* Value) const override
    {
        return BwReflection::ConvertNumber<uint64>(GetPropertyValue(Value));
    }
    double GetFloatingPointPropertyValue(const void* Value) const override
    {
        return static_cast<double>(GetPropertyValue(Value));
    }
    void SetIntPropertyValue(void* Value, int64 NewValue) const override
    {
        SetPropertyValue(Value, BwReflection::ConvertNumber<T>(NewValue));
    }
    void SetIntPropertyValue(void* Value, uint64 NewValue) const override
    {
        SetPropertyValue(Value, BwReflection::ConvertNumber<T>(NewValue));
    }
    void SetFloatingPointPropertyValue(void* Value, double NewValue) const override
    {
        SetPropertyValue(Value, BwReflection::ConvertNumber<T>(NewValue));
    }
    bool CanHoldValue(int64 NewValue) const override { return BwReflection::CanHoldNumber<T>(NewValue); }
    bool CanHoldValue(uint64 NewValue) const override { return BwReflection::CanHoldNumber<T>(NewValue); }
    bool CanHoldValue(double NewValue) const override { return BwReflection::CanHoldNumber<T>(NewValue); }

    bool Identical(const void* A, const void* B) const override
    {
        return *static_cast<const T*>(A) == *static_cast<const T*>(B);
    }

protected:
    FString ComputeCPPType() const override { return BwReflection::TKindOf<T>::Text; }
};

extern template class TNumericProperty<int8>;
extern template class TNumericProperty<int16>;
extern template class TNumericProperty<int32>;
extern template class TNumericProperty<int64>;
extern template class TNumericProperty<uint8>;
extern template class TNumericProperty<uint16>;
extern template class TNumericProperty<uint32>;
extern template class TNumericProperty<uint64>;
extern template class TNumericProperty<float>;
extern template class TNumericProperty<double>;

using FInt8Property = TNumericProperty<int8>;
using FInt16Property = TNumericProperty<int16>;
using FIntProperty = TNumericProperty<int32>;
using FInt64Property = TNumericProperty<int64>;
using FByteProperty = TNumericProperty<uint8>;
using FUInt16Property = TNumericProperty<uint16>;
using FUInt32Property = TNumericProperty<uint32>;
using FUInt64Property = TNumericProperty<uint64>;
using FFloatProperty = TNumericProperty<float>;
using FDoubleProperty = TNumericProperty<double>;

// A reflected enumeration: its number is held by the underlying property, at the same address.
class FEnumProperty final : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Enum; }
    FEnumProperty(const BwReflection::FPropertyParams& Params, UEnum* InEnum,
                  TUniquePtr<FNumericProperty> InUnderlying);

    UEnum* GetEnum() const { return Enum; }
    const FNumericProperty* GetUnderlyingProperty() const { return Underlying.get(); }
    // The number held, whether or not the enumeration names it.
    int64 GetValue(const void* Value) const { return Underlying->GetSignedIntPropertyValue(Value); }
    void SetValue(void* Value, int64 NewValue) const { Underlying->SetIntPropertyValue(Value, NewValue); }

    void InitializeValue(void* Dest) const override { Underlying->InitializeValue(Dest); }
    void DestroyValue(void*) const override {}
    void CopyValue(void* Dest, const void* Src) const override { Underlying->CopyValue(Dest, Src); }
    void MoveValue(void* Dest, void* Src) const override { Underlying->CopyValue(Dest, Src); }
    bool Identical(const void* A, const void* B) const override { return Underlying->Identical(A, B); }

protected:
    FString ComputeCPPType() const override;

private:
    UEnum* Enum;
    TUniquePtr<FNumericProperty> Underlying;
};

namespace BwReflection
{
// Texts compare exactly, letter case included (a changed case is a change to save); a text's namespace and
// key count too. Names compare as names do.
template <class T>
bool AreIdentical(const T& A, const T& B)
{
    return A == B;
}
template <>
inline bool AreIdentical(const FString& A, const FString& B)
{
    return A.Equals(B, ESearchCase::CaseSensitive);
}
template <>
inline bool AreIdentical(const FText& A, const FText& B)
{
    return A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive) &&
           A.GetNamespace().Equals(B.GetNamespace(), ESearchCase::CaseSensitive) &&
           A.GetKey().Equals(B.GetKey(), ESearchCase::CaseSensitive);
}
} // namespace BwReflection

// A bool (one byte), FString, FName or FText.
template <class T>
class TLeafProperty final : public BwReflection::TValueOps<T, FProperty>
{
public:
    static constexpr EPropertyKind StaticKind = BwReflection::TKindOf<T>::Value;
    static bool IsKind(EPropertyKind Kind) { return Kind == StaticKind; }

    explicit TLeafProperty(const BwReflection::FPropertyParams& Params)
        : BwReflection::TValueOps<T, FProperty>(StaticKind, Params, sizeof(T), alignof(T))
    {
    }

    const T& GetPropertyValue(const void* Value) const { return *static_cast<const T*>(Value); }
    void SetPropertyValue(void* Value, const T& NewValue) const { *static_cast<T*>(Value) = NewValue; }

    bool Identical(const void* A, const void* B) const override
    {
        return BwReflection::AreIdentical(GetPropertyValue(A), GetPropertyValue(B));
    }

protected:
    FString ComputeCPPType() const override { return BwReflection::TKindOf<T>::Text; }
};

extern template class TLeafProperty<bool>;
extern template class TLeafProperty<FString>;
extern template class TLeafProperty<FName>;
extern template class TLeafProperty<FText>;

using FBoolProperty = TLeafProperty<bool>;
using FStrProperty = TLeafProperty<FString>;
using FNameProperty = TLeafProperty<FName>;
using FTextProperty = TLeafProperty<FText>;

// A reflected structure held by value; its fields are the structure's properties.
class FStructProperty final : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Struct; }
    FStructProperty(const BwReflection::FPropertyParams& Params, UScriptStruct* InStruct);

    UScriptStruct* GetStruct() const { return Struct; }

    void InitializeValue(void* Dest) const override;
    void DestroyValue(void* Dest) const override;
    void CopyValue(void* Dest, const void* Src) const override;
    void MoveValue(void* Dest, void* Src) const override;
    // Field by field.
    bool Identical(const void* A, const void* B) const override;
    uint8 GetReferenceKinds() const override;

protected:
    FString ComputeCPPType() const override;

private:
    UScriptStruct* Struct;
};
