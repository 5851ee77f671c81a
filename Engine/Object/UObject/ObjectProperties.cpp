/*
 * Checks what is written to object and class reference fields before the unchecked setter of the
 * concrete property stores it, and resolves soft references to objects or classes. The class given
 * at construction is the bound for both directions, and it also supplies the T when a field spells
 * its C++ type.
 */
#include "UObject/ObjectProperties.h"

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftClassPtr.h"
#include "UObject/WeakObjectPtr.h"

FObjectPropertyBase::FObjectPropertyBase(EPropertyKind InKind, const BwReflection::FPropertyParams& Params,
                                         UClass* InPropertyClass, int32 InSize, int32 InAlignment)
    : FProperty(InKind, Params, InSize, InAlignment), PropertyClass(InPropertyClass)
{
}

bool FObjectPropertyBase::SetObjectPropertyValue(void* Value, UObject* Object) const
{
    // Null skips the check and is stored like any accepted value; the test runs before the store,
    // so a refusal leaves the field untouched.
    if (Object && !Object->IsA(PropertyClass))
    {
        return false;
    }
    SetObjectPropertyValueUnchecked(Value, Object);
    return true;
}

FString FObjectPropertyBase::ClassCPPName() const
{
    // PropertyClass is read without a null test, so a field must be constructed with its class.
    return FString(PropertyClass->GetPrefixCPP()) + PropertyClass->GetName();
}

// TObjectPtr<T> and T* are both one pointer.
static_assert(sizeof(FObjectPtr) == sizeof(UObject*) && alignof(FObjectPtr) == alignof(UObject*));

// Both forms take one pointer of storage; the flag decides only the reference kind reported to
// collections and the spelling of the type.
FObjectProperty::FObjectProperty(const BwReflection::FPropertyParams& Params, UClass* InPropertyClass,
                                 bool bInStrongReference)
    : FObjectPropertyBase(EPropertyKind::Object, Params, InPropertyClass, sizeof(UObject*), alignof(UObject*)),
      bStrongReference(bInStrongReference)
{
}

FString FObjectProperty::ComputeCPPType() const
{
    return bStrongReference ? "TObjectPtr<" + ClassCPPName() + ">" : ClassCPPName() + "*";
}

FWeakObjectProperty::FWeakObjectProperty(const BwReflection::FPropertyParams& Params, UClass* InPropertyClass)
    : FObjectPropertyBase(EPropertyKind::WeakObject, Params, InPropertyClass, sizeof(FWeakObjectPtr),
                          alignof(FWeakObjectPtr))
{
}

FString FWeakObjectProperty::ComputeCPPType() const
{
    return "TWeakObjectPtr<" + ClassCPPName() + ">";
}

UObject* FSoftObjectProperty::LoadObjectPropertyValue(const void* Value) const
{
    // A path can name an object of any class, so the result is tested after the load: on a
    // mismatch the caller gets null although the load has taken place.
    UObject* Object = GetSoftObjectPath(Value).TryLoad();
    return Object && Object->IsA(GetPropertyClass()) ? Object : nullptr;
}

FClassProperty::FClassProperty(const BwReflection::FPropertyParams& Params, UClass* InMetaClass, int32 InSize,
                               int32 InAlignment)
    : FProperty(EPropertyKind::Class, Params, InSize, InAlignment), MetaClass(InMetaClass)
{
}

bool FClassProperty::SetClassValue(void* Value, UClass* Class) const
{
    // IsChildOf compares the class itself with the meta class; IsA would instead ask what kind of
    // object the UClass is.
    if (Class && !Class->IsChildOf(MetaClass))
    {
        return false;
    }
    SetClassValueUnchecked(Value, Class);
    return true;
}

FString FClassProperty::ComputeCPPType() const
{
    return "TSubclassOf<" + FString(MetaClass->GetPrefixCPP()) + MetaClass->GetName() + ">";
}

FSoftClassProperty::FSoftClassProperty(const BwReflection::FPropertyParams& Params, UClass* InMetaClass, int32 InSize,
                                       int32 InAlignment)
    : FProperty(EPropertyKind::SoftClass, Params, InSize, InAlignment), MetaClass(InMetaClass)
{
}

UClass* FSoftClassProperty::GetClassValue(const void* Value) const
{
    const FSoftObjectPath& Path = GetSoftObjectPath(Value);
    // An empty path gives null without a lookup. An unknown class and one outside the meta class
    // give null too, so callers can't tell the three apart.
    UClass* Class = Path.IsNull() ? nullptr : UClass::FindClass(Path.ToString());
    return Class && Class->IsChildOf(MetaClass) ? Class : nullptr;
}

FString FSoftClassProperty::ComputeCPPType() const
{
    return "TSoftClassPtr<" + FString(MetaClass->GetPrefixCPP()) + MetaClass->GetName() + ">";
}
