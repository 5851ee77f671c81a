/*
 * Holds what reflected fields share, their description and their heap-allocated values, and the
 * behaviour of enum and struct fields. Derived constructors supply the size and alignment that
 * allocation later uses. Struct fields hand each value operation to their UScriptStruct, so the
 * struct alone decides how its contents are made, copied, compared and destroyed.
 */
#include "UObject/Property.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Enum.h"
#include "UObject/NestedValues.h"
#include "UObject/ScriptStruct.h"

#include <new>

// A field without a notify function has a null there, which becomes the empty FName instead of
// being read as text.
FProperty::FProperty(EPropertyKind InKind, const BwReflection::FPropertyParams& Params, int32 InSize, int32 InAlignment)
    : Name(Params.Name), NameText(Params.Name), DeclaredType(Params.CppType),
      RepNotifyFunc(Params.RepNotifyFunc ? FName(Params.RepNotifyFunc) : FName()), MetaData(Params.MetaData),
      Offset(Params.Offset), Size(InSize), Alignment(InAlignment), Flags(Params.Flags), Kind(InKind)
{
}

FString FProperty::GetCPPType() const
{
    // The type text given with the parameters wins; only without one does the derived property
    // work it out.
    return DeclaredType ? FString(DeclaredType) : ComputeCPPType();
}

void* FProperty::AllocateAndInitializeValue() const
{
    // The storage is raw until InitializeValue has run. It comes from the aligned form of new, so
    // it must go back through DestroyAndFreeValue, which passes the same alignment to delete.
    void* Value = ::operator new(static_cast<size_t>(Size), std::align_val_t(static_cast<size_t>(Alignment)));
    InitializeValue(Value);
    return Value;
}

void FProperty::DestroyAndFreeValue(void* Value) const
{
    if (Value)
    {
        // Nested values are released while the value is still constructed; after DestroyValue
        // there would be nothing valid to walk.
        BwReflection::ReleaseNestedValues(*this, Value);
        DestroyValue(Value);
        ::operator delete(Value, std::align_val_t(static_cast<size_t>(Alignment)));
    }
}

void BwReflection::CastFieldFailed(const FProperty* Property)
{
    checkf(false, "CastFieldChecked: the property %s is of another kind", Property ? *Property->GetName() : "(none)");
    checkNoEntry();
}

// Explicit instantiation compiles the template's members for these types here, including those
// that nothing calls.
template class TNumericProperty<int8>;
template class TNumericProperty<int16>;
template class TNumericProperty<int32>;
template class TNumericProperty<int64>;
template class TNumericProperty<uint8>;
template class TNumericProperty<uint16>;
template class TNumericProperty<uint32>;
template class TNumericProperty<uint64>;
template class TNumericProperty<float>;
template class TNumericProperty<double>;

template class TLeafProperty<bool>;
template class TLeafProperty<FString>;
template class TLeafProperty<FName>;
template class TLeafProperty<FText>;

// Bases are initialised before members, so size and alignment are read from InUnderlying before it
// is moved into Underlying. It must not be null.
FEnumProperty::FEnumProperty(const BwReflection::FPropertyParams& Params, UEnum* InEnum,
                             TUniquePtr<FNumericProperty> InUnderlying)
    : FProperty(EPropertyKind::Enum, Params, InUnderlying->GetSize(), InUnderlying->GetMinAlignment()), Enum(InEnum),
      Underlying(std::move(InUnderlying))
{
}

FString FEnumProperty::ComputeCPPType() const
{
    return Enum->GetName();
}

// Size and alignment are read from the struct at this point, so InStruct must be non-null and
// already know its layout.
FStructProperty::FStructProperty(const BwReflection::FPropertyParams& Params, UScriptStruct* InStruct)
    : FProperty(EPropertyKind::Struct, Params, InStruct->GetStructureSize(), InStruct->GetMinAlignment()),
      Struct(InStruct)
{
}

void FStructProperty::InitializeValue(void* Dest) const
{
    Struct->InitializeStruct(Dest);
}

void FStructProperty::DestroyValue(void* Dest) const
{
    Struct->DestroyStruct(Dest);
}

void FStructProperty::CopyValue(void* Dest, const void* Src) const
{
    Struct->CopyScriptStruct(Dest, Src);
}

void FStructProperty::MoveValue(void* Dest, void* Src) const
{
    Struct->MoveScriptStruct(Dest, Src);
}

bool FStructProperty::Identical(const void* A, const void* B) const
{
    return Struct->CompareScriptStruct(A, B);
}

uint8 FStructProperty::GetReferenceKinds() const
{
    // Asked of the struct on each call; nothing is cached in the field.
    return Struct->GetReferenceKinds();
}

FString FStructProperty::ComputeCPPType() const
{
    return FString(Struct->GetPrefixCPP()) + Struct->GetName();
}
