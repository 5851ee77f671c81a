#pragma once

#include "UObject/FunctionRef.h"
#include "UObject/Property.h"

// The containers of the data model as properties: each gives its entries' property and reaches the entries
// without knowing their C++ type. New entries always start with their type's defaults. Counts read from
// outside are the caller's to bound before they reach Resize.

// TArray<T>: entries lie one after another, GetInner()->GetSize() bytes apart.
class FArrayProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Array; }

    const FProperty* GetInner() const { return Inner.get(); }

    virtual int32 Num(const void* Array) const = 0;
    // The first entry, or null when the array is empty.
    virtual void* GetData(void* Array) const = 0;
    virtual const void* GetData(const void* Array) const = 0;
    // The entry at the index, or null when there is none.
    void* GetElementPtr(void* Array, int32 Index) const;
    const void* GetElementPtr(const void* Array, int32 Index) const;
    // Entries past the count are dropped; new ones take their defaults. A negative count empties the array.
    virtual void Resize(void* Array, int32 Count) const = 0;
    // Adds an entry with its defaults at the end and returns its index.
    virtual int32 AddValue(void* Array) const = 0;
    // Removes Count entries from the index on; places outside the array are ignored.
    virtual void RemoveAt(void* Array, int32 Index, int32 Count = 1) const = 0;
    // Entries that nest without a bound are taken apart in a flat loop first (UObject/NestedValues.h).
    void Empty(void* Array) const;

    bool Identical(const void* A, const void* B) const override;
    uint8 GetReferenceKinds() const override { return Inner->GetReferenceKinds(); }

protected:
    FArrayProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InInner, int32 InSize,
                   int32 InAlignment);
    FString ComputeCPPType() const override;

private:
    TUniquePtr<FProperty> Inner;
};

// A C array, "int32 Counts[4]": GetCount() entries, GetInner()->GetSize() bytes apart.
class FFixedArrayProperty final : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::FixedArray; }
    FFixedArrayProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InInner, int32 InCount);

    const FProperty* GetInner() const { return Inner.get(); }
    int32 GetCount() const { return Count; }
    // The entry at the index, or null when there is none.
    void* GetElementPtr(void* Array, int32 Index) const;
    const void* GetElementPtr(const void* Array, int32 Index) const;

    void InitializeValue(void* Dest) const override;
    void DestroyValue(void* Dest) const override;
    void CopyValue(void* Dest, const void* Src) const override;
    void MoveValue(void* Dest, void* Src) const override;
    bool Identical(const void* A, const void* B) const override;
    uint8 GetReferenceKinds() const override { return Inner->GetReferenceKinds(); }

protected:
    FString ComputeCPPType() const override;

private:
    TUniquePtr<FProperty> Inner;
    int32 Count;
};

// TMap<K, V>: pairs in ascending key order; a key is never changed in place.
class FMapProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Map; }

    const FProperty* GetKeyProperty() const { return KeyProperty.get(); }
    const FProperty* GetValueProperty() const { return ValueProperty.get(); }

    virtual int32 Num(const void* Map) const = 0;
    virtual void Empty(void* Map) const = 0;
    // Every pair, in the map's order.
    virtual void ForEachPair(const void* Map,
                             BwReflection::TFunctionRef<void(const void* Key, const void* Value)> Visit) const = 0;
    virtual void ForEachMutablePair(void* Map,
                                    BwReflection::TFunctionRef<void(const void* Key, void* Value)> Visit) const = 0;
    // The value held under the key, or null.
    virtual void* FindValue(void* Map, const void* Key) const = 0;
    virtual const void* FindValue(const void* Map, const void* Key) const = 0;
    // The value held under the key, added with its defaults when the key is new.
    virtual void* FindOrAdd(void* Map, const void* Key) const = 0;
    // False when the key was not there.
    virtual bool Remove(void* Map, const void* Key) const = 0;

    uint8 GetReferenceKinds() const override;

protected:
    FMapProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InKey,
                 TUniquePtr<FProperty> InValue, int32 InSize, int32 InAlignment);
    FString ComputeCPPType() const override;

private:
    TUniquePtr<FProperty> KeyProperty;
    TUniquePtr<FProperty> ValueProperty;
};

// TSet<T>: entries in ascending order; an entry is never changed in place.
class FSetProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Set; }

    const FProperty* GetElementProperty() const { return ElementProperty.get(); }

    virtual int32 Num(const void* Set) const = 0;
    virtual void Empty(void* Set) const = 0;
    // Every entry, in the set's order.
    virtual void ForEachElement(const void* Set, BwReflection::TFunctionRef<void(const void* Element)> Visit) const = 0;
    virtual bool Contains(const void* Set, const void* Element) const = 0;
    // Adds a copy of the entry; false when an equal one was there already.
    virtual bool Add(void* Set, const void* Element) const = 0;
    // False when the entry was not there.
    virtual bool Remove(void* Set, const void* Element) const = 0;

    uint8 GetReferenceKinds() const override { return ElementProperty->GetReferenceKinds(); }

protected:
    FSetProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InElement, int32 InSize,
                 int32 InAlignment);
    FString ComputeCPPType() const override;

private:
    TUniquePtr<FProperty> ElementProperty;
};

// TOptional<T>: a value or none.
class FOptionalProperty : public FProperty
{
public:
    static bool IsKind(EPropertyKind Kind) { return Kind == EPropertyKind::Optional; }

    const FProperty* GetValueProperty() const { return ValueProperty.get(); }

    virtual bool IsSet(const void* Optional) const = 0;
    // The value, or null when there is none.
    virtual void* GetValuePtr(void* Optional) const = 0;
    virtual const void* GetValuePtr(const void* Optional) const = 0;
    // Replaces whatever was held with a value with its defaults, and returns it.
    virtual void* Emplace(void* Optional) const = 0;
    virtual void Reset(void* Optional) const = 0;

    bool Identical(const void* A, const void* B) const override;
    uint8 GetReferenceKinds() const override { return ValueProperty->GetReferenceKinds(); }

protected:
    FOptionalProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InValue, int32 InSize,
                      int32 InAlignment);
    FString ComputeCPPType() const override;

private:
    TUniquePtr<FProperty> ValueProperty;
};
