#pragma once

#include "UObject/Struct.h"

#include <new>
#include <type_traits>
#include <utility>

namespace BwReflection
{
// The value operations of a C++ type, as plain functions.
struct FStructOps
{
    void (*Construct)(void* Dest);
    void (*Destruct)(void* Dest);
    void (*Copy)(void* Dest, const void* Src);
    void (*Move)(void* Dest, void* Src);
};

template <class T>
constexpr FStructOps MakeStructOps()
{
    return {[](void* Dest) { new (Dest) T(); }, [](void* Dest) { static_cast<T*>(Dest)->~T(); },
            [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); },
            [](void* Dest, void* Src) { *static_cast<T*>(Dest) = std::move(*static_cast<T*>(Src)); }};
}
} // namespace BwReflection

// A reflected structure (USTRUCT, or one of the engine's core structures). Default construction is the C++
// default constructor, so its defaults are the default member initialisers.
class UScriptStruct final : public UStruct
{
public:
    UScriptStruct(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData,
                  UScriptStruct* InSuperStruct, BwReflection::FLinkFunction InLinkFunction,
                  const BwReflection::FStructOps& InOps, int32 InSize, int32 InAlignment);

    UScriptStruct* GetSuperStruct() const { return static_cast<UScriptStruct*>(UStruct::GetSuperStruct()); }
    const char* GetPrefixCPP() const override { return "F"; }

    // Constructs a value with its defaults in raw memory of the structure's size and alignment.
    void InitializeStruct(void* Dest) const { Ops.Construct(Dest); }
    // A value that nests without a bound is taken apart in a flat loop first (UObject/NestedValues.h).
    void DestroyStruct(void* Dest) const;
    void CopyScriptStruct(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
    void MoveScriptStruct(void* Dest, void* Src) const { Ops.Move(Dest, Src); }
    // Field by field, by each field's type.
    bool CompareScriptStruct(const void* A, const void* B) const;

    // By name with or without its prefix ("FBwTowerStats", "BwTowerStats") or by path
    // ("/Script/BwCore.BwTowerStats"), ignoring case; null when no structure has it.
    static UScriptStruct* FindStruct(const FString& NameOrPath);

private:
    BwReflection::FStructOps Ops;
};

// The engine's core structures (FVector, FGuid, ...) are reflected by hand: UObject/CoreStructs.h gives
// their specialisations.
template <class T>
struct TBaseStructure
{
    static constexpr bool bAvailable = false;
};

namespace BwReflection
{
// A type whose GENERATED_BODY names it as its own reflected structure (a plain structure derived from a
// reflected one inherits StaticStruct, but not this).
template <class T>
concept CGeneratedStruct = requires
{
    typename T::BwReflectedStruct;
    requires std::is_same_v<typename T::BwReflectedStruct, T>;
};

template <class T>
concept CReflectedStruct = CGeneratedStruct<T> || TBaseStructure<T>::bAvailable;
} // namespace BwReflection

// The reflected structure of T.
template <class T>
UScriptStruct* StaticStruct()
{
    static_assert(BwReflection::CReflectedStruct<T>, "this structure is not reflected: mark it USTRUCT() (a core "
                                                     "structure needs UObject/CoreStructs.h)");
    if constexpr (BwReflection::CGeneratedStruct<T>)
    {
        return T::StaticStruct();
    }
    else
    {
        return TBaseStructure<T>::Get();
    }
}
