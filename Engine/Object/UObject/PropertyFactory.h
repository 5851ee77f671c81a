/*
 * Maps a C++ type, at compile time, to a property object whose virtual functions work on values of
 * that type through void pointers. MakeProperty is a chain of compile-time tests helped by
 * TTypeInfo, which recognises the template types; for a container it first makes the properties of
 * what is held, by calling itself, and hands their ownership to the outer property. The Impl
 * templates then cast the address they are given back to the real type with TValueOps::Get and
 * call that type's own functions, while FRawObjectPropertyImpl copies bytes instead. Nothing
 * checks that cast, so an address must belong to a value of exactly the type the property was made
 * for.
 */
#pragma once

// How the generated tables turn a field's C++ type into its property: MakeProperty<decltype(Field)> picks
// the kind from the type, so no type is ever parsed from text. Included by generated sources and by the
// hand-made tables of the core structures only.
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/ObjectProperties.h"
#include "UObject/ObjectPtr.h"
#include "UObject/ScriptStruct.h"
#include "UObject/SoftClassPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace BwReflection
{
// Nested types recurse: TMap<FName, TArray<int32>> gives a map property that owns a name property
// and an array property, and the latter owns an int32 property.
template <class T>
TUniquePtr<FProperty> MakeProperty(const FPropertyParams& Params);

// What a container holds: the container's name, no offset, flags or declared text.
inline FPropertyParams MakeInnerParams(const FPropertyParams& Outer)
{
    // The offset is 0 because containers hand out the address of the entry itself, so
    // ContainerPtrToValuePtr on an inner property must give the same address back. The values are
    // positional and follow the order of FPropertyParams' members, so a member added or moved
    // there has to be matched here.
    return {Outer.Name, 0, nullptr, CPF_None, nullptr, {}};
}

// Gives code that knows only FArrayProperty access to a TArray of one entry type. Entry addresses
// last only until the array grows, shrinks or is destroyed, since its storage may move.
template <class TElement>
class TArrayPropertyImpl final : public TValueOps<TArray<TElement>, FArrayProperty>
{
    using Super = TValueOps<TArray<TElement>, FArrayProperty>;
    using Super::Get;

public:
    // The size and alignment are passed up because only this class knows the concrete type;
    // FProperty just stores them.
    TArrayPropertyImpl(const FPropertyParams& Params, TUniquePtr<FProperty> InInner)
        : Super(Params, std::move(InInner), sizeof(TArray<TElement>), alignof(TArray<TElement>))
    {
    }

    int32 Num(const void* Array) const override { return static_cast<int32>(Get(Array).size()); }
    // An empty array gives null explicitly: data() of an empty vector may be non-null, for
    // instance when it still has capacity left from earlier entries.
    void* GetData(void* Array) const override { return Get(Array).empty() ? nullptr : Get(Array).data(); }
    const void* GetData(const void* Array) const override { return Get(Array).empty() ? nullptr : Get(Array).data(); }
    // A negative count empties the array; cast to size_t unclamped, -1 would become the largest
    // size and resize would throw. Entries added by growing are value-initialised, and entries cut
    // off are destroyed.
    void Resize(void* Array, int32 Count) const override { Get(Array).resize(static_cast<size_t>(std::max(Count, 0))); }
    int32 AddValue(void* Array) const override
    {
        // The new entry is value-initialised at the end, so its index is the old count: with 3
        // entries present the result is 3. Growing may move the storage, so fetch GetData again
        // afterwards.
        Get(Array).emplace_back();
        return Num(Array) - 1;
    }
    void RemoveAt(void* Array, int32 Index, int32 Count) const override
    {
        // Out-of-range requests are trimmed to the entries that exist. With 5 entries, Index 3 and
        // Count 10 give First 3 and Last 5, removing entries 3 and 4. Last is computed from the
        // unclamped Index, so Index -1 and Count 2 give First 0 and Last 1, removing only entry 0.
        TArray<TElement>& Values = Get(Array);
        const int32 Size = static_cast<int32>(Values.size());
        const int32 First = std::clamp(Index, 0, Size);
        // First as the lower bound keeps the range from running backwards, which erase doesn't
        // allow: with 5 entries, Index 7 gives First 5 and Last 5, an empty range.
        const int32 Last = std::clamp(Index + std::max(Count, 0), First, Size);
        Values.erase(Values.begin() + First, Values.begin() + Last);
    }
};

// Takes the whole map type rather than its key and value, so the map's own comparison stays part
// of the type and decides the order and which keys count as equal.
template <class TMapType>
class TMapPropertyImpl final : public TValueOps<TMapType, FMapProperty>
{
    using Super = TValueOps<TMapType, FMapProperty>;
    using Super::Get;
    using KeyType = typename TMapType::key_type;

public:
    TMapPropertyImpl(const FPropertyParams& Params, TUniquePtr<FProperty> InKey, TUniquePtr<FProperty> InValue)
        : Super(Params, std::move(InKey), std::move(InValue), sizeof(TMapType), alignof(TMapType))
    {
    }

    int32 Num(const void* Map) const override { return static_cast<int32>(Get(Map).size()); }
    void Empty(void* Map) const override { Get(Map).clear(); }
    // Pairs come in the map's key order. Visit gets addresses inside the map and must not remove
    // the pair it is looking at, because the loop steps on from that pair.
    void ForEachPair(const void* Map, TFunctionRef<void(const void*, const void*)> Visit) const override
    {
        for (const auto& Pair : Get(Map))
        {
            Visit(&Pair.first, &Pair.second);
        }
    }
    // Only the value may be changed: the key stays const because its place in the tree depends on
    // it. To rename a key, remove the pair and add it again under the new one.
    void ForEachMutablePair(void* Map, TFunctionRef<void(const void*, void*)> Visit) const override
    {
        for (auto& Pair : Get(Map))
        {
            Visit(&Pair.first, &Pair.second);
        }
    }
    // Key must point at a KeyType. The result is null when the key is absent; otherwise it stays
    // valid while other pairs come and go, since a std::map never moves its nodes, and ends when
    // this pair is removed.
    void* FindValue(void* Map, const void* Key) const override
    {
        const auto Found = Get(Map).find(*static_cast<const KeyType*>(Key));
        return Found == Get(Map).end() ? nullptr : &Found->second;
    }
    const void* FindValue(const void* Map, const void* Key) const override
    {
        const auto Found = Get(Map).find(*static_cast<const KeyType*>(Key));
        return Found == Get(Map).end() ? nullptr : &Found->second;
    }
    void* FindOrAdd(void* Map, const void* Key) const override
    {
        // try_emplace copies the key and value-initialises the value only when the key is absent;
        // a value already there is left as it is. Its result is an iterator and an "inserted"
        // flag, and the address is taken from the iterator either way.
        return &Get(Map).try_emplace(*static_cast<const KeyType*>(Key)).first->second;
    }
    bool Remove(void* Map, const void* Key) const override
    {
        // Keys are unique, so erase reports 0 or 1 pairs removed, and false means the key wasn't
        // there.
        return Get(Map).erase(*static_cast<const KeyType*>(Key)) > 0;
    }
    // Compares through the key and value properties instead of the map's own ==, so that the
    // entries follow the rules of FProperty::Identical, such as text differing by letter case
    // alone being different.
    bool Identical(const void* A, const void* B) const override
    {
        const TMapType& MapA = Get(A);
        const TMapType& MapB = Get(B);
        // The equal sizes are what lets the loop below test only ItA: without this check ItB could
        // run past the end of a shorter map.
        if (MapA.size() != MapB.size())
        {
            return false;
        }
        // Both maps are sorted, so the pairs can be matched by position. Keys {1, 2} against {1,
        // 3} agree on the first pair and fail on the second.
        for (auto ItA = MapA.begin(), ItB = MapB.begin(); ItA != MapA.end(); ++ItA, ++ItB)
        {
            if (!this->GetKeyProperty()->Identical(&ItA->first, &ItB->first) ||
                !this->GetValueProperty()->Identical(&ItA->second, &ItB->second))
            {
                return false;
            }
        }
        return true;
    }
};

// As with maps, the whole set type is kept so that its own comparison decides order and equality.
// There is no mutable visit, since changing an entry in place could break the order.
template <class TSetType>
class TSetPropertyImpl final : public TValueOps<TSetType, FSetProperty>
{
    using Super = TValueOps<TSetType, FSetProperty>;
    using Super::Get;
    using ElementType = typename TSetType::value_type;

public:
    TSetPropertyImpl(const FPropertyParams& Params, TUniquePtr<FProperty> InElement)
        : Super(Params, std::move(InElement), sizeof(TSetType), alignof(TSetType))
    {
    }

    int32 Num(const void* Set) const override { return static_cast<int32>(Get(Set).size()); }
    void Empty(void* Set) const override { Get(Set).clear(); }
    // Entries come in the set's order. The address passed to Visit is of the entry inside the set,
    // so Visit must not remove that entry.
    void ForEachElement(const void* Set, TFunctionRef<void(const void*)> Visit) const override
    {
        for (const ElementType& Element : Get(Set))
        {
            Visit(&Element);
        }
    }
    bool Contains(const void* Set, const void* Element) const override
    {
        return Get(Set).count(*static_cast<const ElementType*>(Element)) > 0;
    }
    // Copies the entry in. False means an equal entry was already present; that one is kept and
    // the new one is dropped.
    bool Add(void* Set, const void* Element) const override
    {
        return Get(Set).insert(*static_cast<const ElementType*>(Element)).second;
    }
    bool Remove(void* Set, const void* Element) const override
    {
        return Get(Set).erase(*static_cast<const ElementType*>(Element)) > 0;
    }
    // Walks both sorted sets in step and leaves the comparison to the element property, as the map
    // version does; here too the size check keeps ItB within its set.
    bool Identical(const void* A, const void* B) const override
    {
        const TSetType& SetA = Get(A);
        const TSetType& SetB = Get(B);
        if (SetA.size() != SetB.size())
        {
            return false;
        }
        for (auto ItA = SetA.begin(), ItB = SetB.begin(); ItA != SetA.end(); ++ItA, ++ItB)
        {
            // The iterators aren't addresses, so &* turns each into a pointer to its entry for the
            // element property.
            if (!this->GetElementProperty()->Identical(&*ItA, &*ItB))
            {
                return false;
            }
        }
        return true;
    }
};

// The held value lies inside the optional itself, so its address is meaningful only while the
// optional is set.
template <class TValue>
class TOptionalPropertyImpl final : public TValueOps<TOptional<TValue>, FOptionalProperty>
{
    using Super = TValueOps<TOptional<TValue>, FOptionalProperty>;
    using Super::Get;

public:
    TOptionalPropertyImpl(const FPropertyParams& Params, TUniquePtr<FProperty> InValue)
        : Super(Params, std::move(InValue), sizeof(TOptional<TValue>), alignof(TOptional<TValue>))
    {
    }

    bool IsSet(const void* Optional) const override { return Get(Optional).has_value(); }
    // Tests first because dereferencing an empty optional is undefined; null therefore means "not
    // set".
    void* GetValuePtr(void* Optional) const override { return Get(Optional) ? &*Get(Optional) : nullptr; }
    const void* GetValuePtr(const void* Optional) const override { return Get(Optional) ? &*Get(Optional) : nullptr; }
    // Destroys a value already held, then value-initialises a new one and returns its address.
    // Calling it on a set optional therefore loses the old contents; use GetValuePtr to edit them.
    void* Emplace(void* Optional) const override { return &Get(Optional).emplace(); }
    void Reset(void* Optional) const override { Get(Optional).reset(); }
};

// TObjectPtr<T>: the pointer lies in its FObjectPtr whatever T is, so T may be only declared here.
template <class T>
class TObjectPtrPropertyImpl final : public TValueOps<TObjectPtr<T>, FObjectProperty>
{
    using Super = TValueOps<TObjectPtr<T>, FObjectProperty>;
    using Super::Get;

public:
    // The final argument is true here and false in FRawObjectPropertyImpl, which is how the base
    // shared by both learns which form of reference it has.
    TObjectPtrPropertyImpl(const FPropertyParams& Params, UClass* InClass) : Super(Params, InClass, true) {}

    UObject* GetObjectPropertyValue(const void* Value) const override
    {
        return static_cast<const FObjectPtr&>(Get(Value)).GetObject();
    }

protected:
    // Stores the object without looking at its class, so the caller must already know that it
    // suits the property's class; a null object is passed on as it is.
    void SetObjectPropertyValueUnchecked(void* Value, UObject* Object) const override
    {
        static_cast<FObjectPtr&>(Get(Value)).Reset(Object);
    }
};

// T*: every reflected class has UObject at its start (its first base is a reflected class, down to
// UObject), so the pointer's bits are the object's address whatever T is; copied as bytes, T may be only
// declared here.
class FRawObjectPropertyImpl final : public FObjectProperty
{
public:
    // One plain class serves every T*, so no template is instantiated per pointee. It doesn't
    // derive from TValueOps, hence the value operations written out below.
    FRawObjectPropertyImpl(const FPropertyParams& Params, UClass* InClass) : FObjectProperty(Params, InClass, false) {}

    UObject* GetObjectPropertyValue(const void* Value) const override
    {
        UObject* Object;
        // The field is declared as T*, not UObject*, so reading it through a UObject* lvalue would
        // break the aliasing rules; copying its bytes does not.
        std::memcpy(&Object, Value, sizeof(Object));
        return Object;
    }
    // Raw memory holds no usable pointer, so null is written before anything reads or compares the
    // field.
    void InitializeValue(void* Dest) const override { SetObjectPropertyValueUnchecked(Dest, nullptr); }
    void DestroyValue(void*) const override {}
    void CopyValue(void* Dest, const void* Src) const override { std::memcpy(Dest, Src, sizeof(UObject*)); }
    // Same as a copy: the source keeps its pointer, as moving from a plain pointer does in C++.
    void MoveValue(void* Dest, void* Src) const override { std::memcpy(Dest, Src, sizeof(UObject*)); }

protected:
    void SetObjectPropertyValueUnchecked(void* Value, UObject* Object) const override
    {
        std::memcpy(Value, &Object, sizeof(Object));
    }
};

template <class T>
class TWeakObjectPropertyImpl final : public TValueOps<TWeakObjectPtr<T>, FWeakObjectProperty>
{
    using Super = TValueOps<TWeakObjectPtr<T>, FWeakObjectProperty>;
    using Super::Get;

public:
    TWeakObjectPropertyImpl(const FPropertyParams& Params, UClass* InClass) : Super(Params, InClass) {}

    UObject* GetObjectPropertyValue(const void* Value) const override
    {
        return static_cast<const FWeakObjectPtr&>(Get(Value)).Get();
    }
    // Compares the weak references themselves by their own ==, not the objects that
    // GetObjectPropertyValue would return for them.
    bool Identical(const void* A, const void* B) const override
    {
        return static_cast<const FWeakObjectPtr&>(Get(A)) == static_cast<const FWeakObjectPtr&>(Get(B));
    }

protected:
    void SetObjectPropertyValueUnchecked(void* Value, UObject* Object) const override
    {
        static_cast<FWeakObjectPtr&>(Get(Value)) = Object;
    }
};

// TSoftObjectPtr<T>, and FSoftObjectPath as a soft reference to any object (T is UObject).
template <class TSlot>
class TSoftObjectPropertyImpl final : public TValueOps<TSlot, FSoftObjectProperty>
{
    using Super = TValueOps<TSlot, FSoftObjectProperty>;
    using Super::Get;
    // Selects the branch in the methods below. They use if constexpr because the two slot types
    // have different functions, and the branch for the other type wouldn't compile if it were
    // instantiated.
    static constexpr bool bPlainPath = std::is_same_v<TSlot, FSoftObjectPath>;

public:
    TSoftObjectPropertyImpl(const FPropertyParams& Params, UClass* InClass)
        : Super(EPropertyKind::SoftObject, Params, InClass, sizeof(TSlot), alignof(TSlot))
    {
    }

    const FSoftObjectPath& GetSoftObjectPath(const void* Value) const override
    {
        if constexpr (bPlainPath)
        {
            // The slot is the path, so the reference returned points into the value itself and
            // ends with it.
            return Get(Value);
        }
        else
        {
            return static_cast<const FSoftObjectPtr&>(Get(Value)).ToSoftObjectPath();
        }
    }
    void SetSoftObjectPath(void* Value, const FSoftObjectPath& Path) const override
    {
        if constexpr (bPlainPath)
        {
            Get(Value) = Path;
        }
        else
        {
            static_cast<FSoftObjectPtr&>(Get(Value)).SetPath(Path);
        }
    }
    UObject* GetObjectPropertyValue(const void* Value) const override
    {
        if constexpr (bPlainPath)
        {
            return Get(Value).ResolveObject();
        }
        else
        {
            return static_cast<const FSoftObjectPtr&>(Get(Value)).GetObject();
        }
    }

protected:
    FString ComputeCPPType() const override
    {
        // A plain path needs its own text: its class is UObject, so the general form would
        // describe it as a TSoftObjectPtr, which is a different C++ type.
        return bPlainPath ? FString("FSoftObjectPath") : "TSoftObjectPtr<" + this->ClassCPPName() + ">";
    }
    void SetObjectPropertyValueUnchecked(void* Value, UObject* Object) const override
    {
        // A null object stores a default-constructed path. Going through SetSoftObjectPath keeps
        // the choice between the two slot types in one place.
        SetSoftObjectPath(Value, Object ? FSoftObjectPath(Object) : FSoftObjectPath());
    }
};

// TSubclassOf<T>, and UClass* as a reference to any class (T is UObject).
template <class TSlot>
class TClassPropertyImpl final : public TValueOps<TSlot, FClassProperty>
{
    using Super = TValueOps<TSlot, FClassProperty>;
    using Super::Get;

public:
    TClassPropertyImpl(const FPropertyParams& Params, UClass* InMetaClass)
        : Super(Params, InMetaClass, sizeof(TSlot), alignof(TSlot))
    {
    }

    UClass* GetClassValue(const void* Value) const override
    {
        // A UClass* slot is the class pointer itself, while a TSubclassOf wraps it and has to be
        // asked through Get.
        if constexpr (std::is_pointer_v<TSlot>)
        {
            return Get(Value);
        }
        else
        {
            return Get(Value).Get();
        }
    }

protected:
    // Plain assignment suits both slot types. Nothing here compares Class with the meta class, so
    // that is left to the caller.
    void SetClassValueUnchecked(void* Value, UClass* Class) const override { Get(Value) = Class; }
};

// Reads and writes only the path, through the untyped FSoftClassPtr part of the value, so the same
// code serves any T.
template <class T>
class TSoftClassPropertyImpl final : public TValueOps<TSoftClassPtr<T>, FSoftClassProperty>
{
    using Super = TValueOps<TSoftClassPtr<T>, FSoftClassProperty>;
    using Super::Get;

public:
    TSoftClassPropertyImpl(const FPropertyParams& Params, UClass* InMetaClass)
        : Super(Params, InMetaClass, sizeof(TSoftClassPtr<T>), alignof(TSoftClassPtr<T>))
    {
    }

    const FSoftObjectPath& GetSoftObjectPath(const void* Value) const override
    {
        return static_cast<const FSoftClassPtr&>(Get(Value)).ToSoftObjectPath();
    }
    void SetSoftObjectPath(void* Value, const FSoftObjectPath& Path) const override
    {
        static_cast<FSoftClassPtr&>(Get(Value)).SetPath(Path);
    }
};

// Recognising the engine's template types.
template <class T>
struct TTypeInfo
{
    // Every flag exists and is false for an ordinary type, so MakeProperty can ask any of them
    // about any T. The specialisations inherit this set from TTypeInfo<void>, which none of them
    // matches, and hide the one flag that applies. Element, Key and Value exist only where the
    // matching flag is true.
    static constexpr bool bArray = false, bMap = false, bSet = false, bOptional = false, bObjectPtr = false,
                          bWeak = false, bSoft = false, bSubclass = false, bSoftClass = false, bStrong = false;
};
template <class E, class A>
struct TTypeInfo<std::vector<E, A>> : TTypeInfo<void>
{
    static constexpr bool bArray = true;
    using Element = E;
};
// Any comparison and allocator match, and MakeProperty passes the complete T on to
// TMapPropertyImpl.
template <class K, class V, class C, class A>
struct TTypeInfo<std::map<K, V, C, A>> : TTypeInfo<void>
{
    static constexpr bool bMap = true;
    using Key = K;
    using Value = V;
};
template <class E, class C, class A>
struct TTypeInfo<std::set<E, C, A>> : TTypeInfo<void>
{
    static constexpr bool bSet = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<std::optional<E>> : TTypeInfo<void>
{
    static constexpr bool bOptional = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<TObjectPtr<E>> : TTypeInfo<void>
{
    static constexpr bool bObjectPtr = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<TWeakObjectPtr<E>> : TTypeInfo<void>
{
    static constexpr bool bWeak = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<TSoftObjectPtr<E>> : TTypeInfo<void>
{
    static constexpr bool bSoft = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<TSubclassOf<E>> : TTypeInfo<void>
{
    static constexpr bool bSubclass = true;
    using Element = E;
};
template <class E>
struct TTypeInfo<TSoftClassPtr<E>> : TTypeInfo<void>
{
    static constexpr bool bSoftClass = true;
    using Element = E;
};
// Recognised only to be refused with a helpful message in MakeProperty, so it names no Element.
template <class E>
struct TTypeInfo<TStrongObjectPtr<E>> : TTypeInfo<void>
{
    static constexpr bool bStrong = true;
};

template <class T, class = void>
inline constexpr bool TIsComplete = false;
// Chosen when sizeof(T) is valid, which it isn't for a type that is merely declared. The answer is
// settled when first asked for a given T, so defining the type further down the same source
// doesn't reliably change it.
template <class T>
inline constexpr bool TIsComplete<T, std::void_t<decltype(sizeof(T))>> = true;

// Depends on T so that a static_assert using it fires only when its branch is really instantiated;
// a literal false could be rejected even in branches that are discarded.
template <class T>
inline constexpr bool TAlwaysFalse = false;

// The first test that matches decides, and the rest are discarded without being instantiated,
// which is why Info::Element can be named in branches where T has none. The structure test comes
// last, so a type with a branch of its own keeps that kind even if it is a reflected structure
// too.
template <class T>
TUniquePtr<FProperty> MakeProperty(const FPropertyParams& Params)
{
    using Info = TTypeInfo<T>;
    // decltype of a const or reference member keeps that part of the type, and the value
    // operations need to construct and assign the field in place.
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "reflected fields hold their own values");
    if constexpr (std::is_same_v<T, bool>)
    {
        return MakeUnique<FBoolProperty>(Params);
    }
    else if constexpr (CReflectedNumber<T>)
    {
        return MakeUnique<TNumericProperty<T>>(Params);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        static_assert(TEnumInfo<T>::bReflected, "this enumeration is not reflected: mark it UENUM() and include "
                                                "its header");
        using Underlying = std::underlying_type_t<T>;
        // An enumeration based on bool stops here: Bool comes before Int8 in EPropertyKind, so
        // bool isn't a CReflectedNumber.
        static_assert(CReflectedNumber<Underlying>, "a reflected enumeration's type is one of int8..uint64");
        // An enumeration based on uint8 gets a TNumericProperty<uint8> as its underlying property,
        // which does the reading and writing of the number.
        return MakeUnique<FEnumProperty>(Params, StaticEnum<T>(),
                                         MakeUnique<TNumericProperty<Underlying>>(MakeInnerParams(Params)));
    }
    else if constexpr (std::is_same_v<T, FString>)
    {
        return MakeUnique<FStrProperty>(Params);
    }
    else if constexpr (std::is_same_v<T, FName>)
    {
        return MakeUnique<FNameProperty>(Params);
    }
    else if constexpr (std::is_same_v<T, FText>)
    {
        return MakeUnique<FTextProperty>(Params);
    }
    else if constexpr (std::is_array_v<T>)
    {
        static_assert(std::rank_v<T> == 1, "a reflected C array has one dimension");
        // Strips the extent to get the entry type: int32 Counts[4] makes an int32 property and the
        // count 4. The count is part of the type and so never changes at run time.
        return MakeUnique<FFixedArrayProperty>(Params, MakeProperty<std::remove_extent_t<T>>(MakeInnerParams(Params)),
                                               static_cast<int32>(std::extent_v<T>));
    }
    else if constexpr (Info::bArray)
    {
        // Inner properties work on addresses, and a packed bit can't be pointed at.
        static_assert(!std::is_same_v<typename Info::Element, bool>,
                      "TArray<bool> packs its entries into bits, so they have no address: use TArray<uint8>");
        return MakeUnique<TArrayPropertyImpl<typename Info::Element>>(
            Params, MakeProperty<typename Info::Element>(MakeInnerParams(Params)));
    }
    else if constexpr (Info::bMap)
    {
        return MakeUnique<TMapPropertyImpl<T>>(Params, MakeProperty<typename Info::Key>(MakeInnerParams(Params)),
                                               MakeProperty<typename Info::Value>(MakeInnerParams(Params)));
    }
    else if constexpr (Info::bSet)
    {
        return MakeUnique<TSetPropertyImpl<T>>(Params, MakeProperty<typename Info::Element>(MakeInnerParams(Params)));
    }
    else if constexpr (Info::bOptional)
    {
        return MakeUnique<TOptionalPropertyImpl<typename Info::Element>>(
            Params, MakeProperty<typename Info::Element>(MakeInnerParams(Params)));
    }
    else if constexpr (Info::bObjectPtr)
    {
        return MakeUnique<TObjectPtrPropertyImpl<typename Info::Element>>(Params,
                                                                          ::StaticClass<typename Info::Element>());
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        // Tested before the general pointer case, which would otherwise treat a UClass* as a
        // reference to an ordinary object and lose its class kind.
        if constexpr (std::is_same_v<Pointee, UClass>)
        {
            return MakeUnique<TClassPropertyImpl<T>>(Params, ::StaticClass<UObject>());
        }
        else
        {
            // is_base_of needs a complete type, so the check is made only when the pointee is
            // defined here. A class that is only declared skips it and still gets its property,
            // while an int32* is complete, isn't a UObject and is refused.
            if constexpr (TIsComplete<Pointee>)
            {
                static_assert(std::is_base_of_v<UObject, Pointee>,
                              "a reflected pointer points at a UObject: mark other pointers BW_NOT_REFLECTED");
            }
            return MakeUnique<FRawObjectPropertyImpl>(Params, ::StaticClass<Pointee>());
        }
    }
    else if constexpr (Info::bWeak)
    {
        return MakeUnique<TWeakObjectPropertyImpl<typename Info::Element>>(Params,
                                                                           ::StaticClass<typename Info::Element>());
    }
    else if constexpr (Info::bSoft)
    {
        return MakeUnique<TSoftObjectPropertyImpl<T>>(Params, ::StaticClass<typename Info::Element>());
    }
    else if constexpr (std::is_same_v<T, FSoftObjectPath>)
    {
        // A bare path names no class, so UObject stands for "any object".
        return MakeUnique<TSoftObjectPropertyImpl<T>>(Params, ::StaticClass<UObject>());
    }
    else if constexpr (Info::bSubclass)
    {
        return MakeUnique<TClassPropertyImpl<T>>(Params, ::StaticClass<typename Info::Element>());
    }
    else if constexpr (Info::bSoftClass)
    {
        return MakeUnique<TSoftClassPropertyImpl<typename Info::Element>>(Params,
                                                                          ::StaticClass<typename Info::Element>());
    }
    else if constexpr (Info::bStrong)
    {
        // Without this branch the type would still be refused unless it were a reflected
        // structure, but with the general message below, which doesn't point to TObjectPtr.
        static_assert(TAlwaysFalse<T>, "TStrongObjectPtr is for holders that are not objects: a field is TObjectPtr");
    }
    else if constexpr (CReflectedStruct<T>)
    {
        // The fields aren't visited here: the property only refers to the UScriptStruct, which has
        // properties of its own.
        return MakeUnique<FStructProperty>(Params, ::StaticStruct<T>());
    }
    else
    {
        // An unsupported type is a compile error here, so a field can't be left out of the tables
        // unnoticed.
        static_assert(TAlwaysFalse<T>, "this field's type can't be reflected (a structure needs USTRUCT(); other "
                                       "types such as TFunction or TSharedPtr are marked BW_NOT_REFLECTED)");
    }
}
} // namespace BwReflection
