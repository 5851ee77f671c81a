#pragma once

// What the header tool's generated sources (and the hand-made tables of the core structures) build the
// reflected types with. Nothing else includes this.
#include "UObject/Class.h"
#include "UObject/CoreStructs.h"
#include "UObject/Enum.h"
#include "UObject/Function.h"
#include "UObject/PropertyFactory.h"
#include "UObject/ScriptStruct.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace BwReflection
{
struct FStructParams
{
    // Without the "F".
    const char* Name;
    const char* PackageName;
    UScriptStruct* (*SuperFunction)();
    FLinkFunction LinkFunction;
    FMetaDataParams MetaData;
};

struct FClassParams
{
    // Without the prefix letter.
    const char* Name;
    char Prefix;
    const char* PackageName;
    UClass* (*SuperFunction)();
    FLinkFunction LinkFunction;
    EClassFlags Flags;
    // UCLASS(Config = Name), or null.
    const char* ConfigName;
    FMetaDataParams MetaData;
};

struct FFunctionParams
{
    const char* Name;
    EFunctionFlags Flags;
    UFunction::FInvoker Invoker;
    FMetaDataParams MetaData;
};

UScriptStruct* ConstructScriptStruct(const FStructParams& Params, const FStructOps& Ops, int32 Size, int32 Alignment);
template <class T>
UScriptStruct* ConstructScriptStruct(const FStructParams& Params)
{
    return ConstructScriptStruct(Params, MakeStructOps<T>(), sizeof(T), alignof(T));
}

UClass* ConstructClass(const FClassParams& Params, UClass::FClassConstructor Constructor, int32 Size, int32 Alignment);
template <class T>
UClass* ConstructClass(const FClassParams& Params)
{
    UClass::FClassConstructor Constructor = nullptr;
    if constexpr (!std::is_abstract_v<T>)
    {
        Constructor = [](void* Memory) -> UObject* { return new (Memory) T(); };
    }
    return ConstructClass(Params, Constructor, sizeof(T), alignof(T));
}

UEnum* ConstructEnum(const FEnumParams& Params);

// Adds a function's parameters, in order.
class FFunctionBuilder
{
public:
    explicit FFunctionBuilder(UFunction& InFunction) : Function(InFunction) {}

    template <class T>
    void AddParameter(const FPropertyParams& Params)
    {
        AddParameter(MakeProperty<T>(Params));
    }

private:
    void AddParameter(TUniquePtr<FProperty> Property);

    UFunction& Function;
};

// Adds a type's fields and functions, in declaration order.
class FTypeBuilder
{
public:
    explicit FTypeBuilder(UStruct& InOwner) : Owner(InOwner) {}

    template <class T>
    void AddProperty(const FPropertyParams& Params)
    {
        AddProperty(MakeProperty<T>(Params));
    }
    // TParms is the parameter block, or void for a function without parameters.
    template <class TParms>
    FFunctionBuilder AddFunction(const FFunctionParams& Params)
    {
        if constexpr (std::is_void_v<TParms>)
        {
            return AddFunction(Params, nullptr, 0, 1);
        }
        else
        {
            static constexpr FStructOps Ops = MakeStructOps<TParms>();
            return AddFunction(Params, &Ops, sizeof(TParms), alignof(TParms));
        }
    }

private:
    void AddProperty(TUniquePtr<FProperty> Property);
    FFunctionBuilder AddFunction(const FFunctionParams& Params, const FStructOps* ParmsOps, int32 ParmsSize,
                                 int32 ParmsAlignment);

    UStruct& Owner;
};

// A function's parameter and return types, from the type of a pointer to it.
template <class F>
struct TFunctionTraits;
template <class R, class... A>
struct TFunctionTraits<R (*)(A...)>
{
    using Return = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct TFunctionTraits<R (*)(A...) noexcept> : TFunctionTraits<R (*)(A...)>
{
};
template <class R, class C, class... A>
struct TFunctionTraits<R (C::*)(A...)> : TFunctionTraits<R (*)(A...)>
{
};
template <class R, class C, class... A>
struct TFunctionTraits<R (C::*)(A...) const> : TFunctionTraits<R (*)(A...)>
{
};
template <class R, class C, class... A>
struct TFunctionTraits<R (C::*)(A...) noexcept> : TFunctionTraits<R (*)(A...)>
{
};
template <class R, class C, class... A>
struct TFunctionTraits<R (C::*)(A...) const noexcept> : TFunctionTraits<R (*)(A...)>
{
};

template <class F, int Index>
using TFunctionArgType = std::tuple_element_t<Index, typename TFunctionTraits<F>::Args>;
// What the parameter block holds for the parameter: its value type.
template <class F, int Index>
using TFunctionArg = std::remove_cvref_t<TFunctionArgType<F, Index>>;
template <class F>
using TFunctionReturn = std::remove_cvref_t<typename TFunctionTraits<F>::Return>;

// A parameter's flags as the engine sets them: out for a non-const reference, const for a const one.
template <class F, int Index>
struct TFunctionArgFlags
{
    using Type = TFunctionArgType<F, Index>;
    static_assert(!std::is_rvalue_reference_v<Type>, "a reflected function's parameter can't be an rvalue reference");
    static constexpr bool bReference = std::is_lvalue_reference_v<Type>;
    static constexpr bool bConst = std::is_const_v<std::remove_reference_t<Type>>;
    static constexpr EPropertyFlags Value = CPF_Parm | (bReference ? CPF_ReferenceParm : CPF_None) |
                                            (bReference && !bConst ? CPF_OutParm : CPF_None) |
                                            (bConst ? CPF_ConstParm : CPF_None);
};

// Registers a type from the static initialisers of the library that declares it, and reads its fields
// then, so a table's mistakes are reported when the library loads.
struct FTypeRegistrant
{
    explicit FTypeRegistrant(UScriptStruct* (*Get)()) { Get()->GetProperties(); }
    explicit FTypeRegistrant(UClass* (*Get)()) { Get()->GetProperties(); }
    explicit FTypeRegistrant(UEnum* (*Get)()) { Get(); }
};
} // namespace BwReflection
