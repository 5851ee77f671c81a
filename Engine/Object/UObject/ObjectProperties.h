#pragma once

#include "UObject/Property.h"
#include "UObject/SoftObjectPath.h"

class UClass;
class UObject;

// References to objects and classes as properties. Setters check the class: an object that is not of the
// field's class (or derived from it) is refused and the field keeps its value.

// A reference to an object: TObjectPtr<T>, TWeakObjectPtr<T> or TSoftObjectPtr<T> (and FSoftObjectPath).
class FObjectPropertyBase : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind)
    {
        return Kind == EPropertyKind::Object || Kind == EPropertyKind::WeakObject || Kind == EPropertyKind::SoftObject;
    }

    // The T of the field: what the reference may point at.
    UClass* GetPropertyClass() const { return PropertyClass; }
    // The object referred to: null when there is none, when a weak one is gone, or when a soft one's object
    // is not in memory (nothing is loaded).
    virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
    // Null, or an object of the field's class: anything else is refused (false) and nothing changes.
    bool SetObjectPropertyValue(void* Value, UObject* Object) const;

protected:
    FObjectPropertyBase(EPropertyKind InKind, const BwReflection::FPropertyParams& Params, UClass* InPropertyClass,
                        int32 InSize, int32 InAlignment);
    virtual void SetObjectPropertyValueUnchecked(void* Value, UObject* Object) const = 0;
    FString ClassCPPName() const;

private:
    UClass* PropertyClass;
};

// TObjectPtr<T>, a strong reference, or T*, a plain one that CollectGarbage clears when its object is freed.
class FObjectProperty : public FObjectPropertyBase
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Object; }

    bool IsStrongReference() const { return bStrongReference; }

    bool Identical(const void* A, const void* B) const override
    {
        return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
    }
    uint8 GetReferenceKinds() const override
    {
        return bStrongReference ? BwReflection::REF_Strong : BwReflection::REF_Raw;
    }

protected:
    FObjectProperty(const BwReflection::FPropertyParams& Params, UClass* InPropertyClass, bool bInStrongReference);
    FString ComputeCPPType() const override;

private:
    bool bStrongReference;
};

// TWeakObjectPtr<T>.
class FWeakObjectProperty : public FObjectPropertyBase
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::WeakObject; }
    uint8 GetReferenceKinds() const override { return BwReflection::REF_Weak; }

protected:
    FWeakObjectProperty(const BwReflection::FPropertyParams& Params, UClass* InPropertyClass);
    FString ComputeCPPType() const override;
};

// TSoftObjectPtr<T> or FSoftObjectPath: a path, and the object once it is in memory.
class FSoftObjectProperty : public FObjectPropertyBase
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::SoftObject; }

    virtual const FSoftObjectPath& GetSoftObjectPath(const void* Value) const = 0;
    virtual void SetSoftObjectPath(void* Value, const FSoftObjectPath& Path) const = 0;
    // The path's object, loaded when it is not in memory; null when it can't be or is of another class.
    UObject* LoadObjectPropertyValue(const void* Value) const;

    // By path.
    bool Identical(const void* A, const void* B) const override { return GetSoftObjectPath(A) == GetSoftObjectPath(B); }

protected:
    using FObjectPropertyBase::FObjectPropertyBase;
};

// TSubclassOf<T> or UClass*: a class, T or derived from it.
class FClassProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Class; }

    // The T of the field.
    UClass* GetMetaClass() const { return MetaClass; }
    virtual UClass* GetClassValue(const void* Value) const = 0;
    // Null, or a class derived from the meta class (or it): anything else is refused and nothing changes.
    bool SetClassValue(void* Value, UClass* Class) const;

    bool Identical(const void* A, const void* B) const override { return GetClassValue(A) == GetClassValue(B); }

protected:
    FClassProperty(const BwReflection::FPropertyParams& Params, UClass* InMetaClass, int32 InSize, int32 InAlignment);
    virtual void SetClassValueUnchecked(void* Value, UClass* Class) const = 0;
    FString ComputeCPPType() const override;

private:
    UClass* MetaClass;
};

// TSoftClassPtr<T>: a class by path ("/Script/BwCore.BwTowerBase").
class FSoftClassProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::SoftClass; }

    UClass* GetMetaClass() const { return MetaClass; }
    virtual const FSoftObjectPath& GetSoftObjectPath(const void* Value) const = 0;
    virtual void SetSoftObjectPath(void* Value, const FSoftObjectPath& Path) const = 0;
    // The class of the path when it is the meta class or derived from it, else null.
    UClass* GetClassValue(const void* Value) const;

    bool Identical(const void* A, const void* B) const override { return GetSoftObjectPath(A) == GetSoftObjectPath(B); }

protected:
    FSoftClassProperty(const BwReflection::FPropertyParams& Params, UClass* InMetaClass, int32 InSize,
                       int32 InAlignment);
    FString ComputeCPPType() const override;

private:
    UClass* MetaClass;
};
