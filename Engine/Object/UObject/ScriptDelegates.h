#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/MulticastDelegate.h"
#include "Text/Name.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include <array>
#include <span>
#include <type_traits>

class UFunction;

// Dynamic multicast delegates: handlers are reflected functions (UFUNCTION) of objects, bound by name with
// AddDynamic(Object, &UBwClass::Function) and called through the class's function table. The object is held
// weakly: once it is gone its handler is skipped and dropped.
#define AddDynamic(UserObject, FuncName) Internal_AddDynamic(UserObject, FuncName, #FuncName)
#define RemoveDynamic(UserObject, FuncName) Internal_RemoveDynamic(UserObject, FuncName, #FuncName)
#define IsAlreadyBound(UserObject, FuncName) Internal_IsAlreadyBound(UserObject, FuncName, #FuncName)

// The parameter names document the handlers' signature; the handler's own reflected parameters are used.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) using DelegateName = TDynamicMulticastDelegate<void()>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, T1, N1)                                              \
    using DelegateName = TDynamicMulticastDelegate<void(T1)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2)                                     \
    using DelegateName = TDynamicMulticastDelegate<void(T1, T2)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3)                           \
    using DelegateName = TDynamicMulticastDelegate<void(T1, T2, T3)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4)                    \
    using DelegateName = TDynamicMulticastDelegate<void(T1, T2, T3, T4)>

namespace BwScriptDelegates
{
// "Function" of "&UBwClass::Function", the text AddDynamic is given.
FName GetFunctionNameFromText(const char* MethodText);

// The object's reflected function of that name, when its parameters have the sizes given in order and it
// returns nothing; else null, with an error line naming the object and the function.
UFunction* FindHandler(const UObject* Object, FName FunctionName, std::span<const int32> ParmSizes);

// One call's parameter block, built with the parameters' defaults and destroyed with the block.
class FParmsBlock
{
public:
    explicit FParmsBlock(const UFunction& InFunction);
    ~FParmsBlock();
    FParmsBlock(const FParmsBlock&) = delete;
    FParmsBlock& operator=(const FParmsBlock&) = delete;

    // Null for a function without parameters.
    void* GetMemory() const { return Memory; }
    void* GetParm(int32 Index) const;

private:
    const UFunction& Function;
    void* Memory = nullptr;
};

template <class Arg>
void CopyInParm(const FParmsBlock& Parms, const int32 Index, const std::remove_reference_t<Arg>& Value)
{
    *static_cast<std::remove_cvref_t<Arg>*>(Parms.GetParm(Index)) = Value;
}

// What the handler wrote to a non-const reference parameter goes back to the broadcast's caller.
template <class Arg>
void CopyOutParm(const FParmsBlock& Parms, const int32 Index, std::remove_reference_t<Arg>& Value)
{
    if constexpr (std::is_lvalue_reference_v<Arg> && !std::is_const_v<std::remove_reference_t<Arg>>)
    {
        Value = *static_cast<std::remove_cvref_t<Arg>*>(Parms.GetParm(Index));
    }
}

// Calls the handler through its class's function table with the broadcast's arguments.
template <class... Args>
void CallHandler(UObject* Object, UFunction* Function, std::remove_reference_t<Args>&... InArgs)
{
    const FParmsBlock Parms(*Function);
    int32 Index = 0;
    (CopyInParm<Args>(Parms, Index++, InArgs), ...);
    Object->ProcessEvent(Function, Parms.GetMemory());
    Index = 0;
    (CopyOutParm<Args>(Parms, Index++, InArgs), ...);
}

void WarnAlreadyBound(const UObject* Object, FName FunctionName);

template <class MethodType, class Signature>
struct TIsHandlerOf : std::false_type
{
};
template <class UserClass, class... Args>
struct TIsHandlerOf<void (UserClass::*)(Args...), void(Args...)> : std::true_type
{
};
template <class UserClass, class... Args>
struct TIsHandlerOf<void (UserClass::*)(Args...) const, void(Args...)> : std::true_type
{
};

// Which object and function each binding of a dynamic delegate calls, and the handle of its native binding.
class FScriptBindings
{
public:
    // The binding's handle while its object exists, else an invalid one.
    FDelegateHandle Find(const UObject* Object, FName FunctionName) const;
    void Add(const UObject* Object, FName FunctionName, FDelegateHandle Handle);
    // Forgets the binding; gives its handle (invalid when there was none).
    FDelegateHandle Remove(const UObject* Object, FName FunctionName);
    // Forgets the bindings whose objects are gone; gives their handles.
    TArray<FDelegateHandle> RemoveGone();
    void Empty() { Bindings.clear(); }

private:
    struct FBinding
    {
        FWeakObjectPtr Object;
        FName FunctionName;
        FDelegateHandle Handle;
    };

    TArray<FBinding> Bindings;
};
} // namespace BwScriptDelegates

template <class Signature>
class TDynamicMulticastDelegate;

// Handlers run in the order they were added; one (object, function) pair is bound at most once. Adding and
// removing during a Broadcast follow the native multicast delegate's rules. Game thread only.
template <class... Args>
class TDynamicMulticastDelegate<void(Args...)>
{
public:
    // Through AddDynamic. A function that isn't reflected, or whose parameters don't match, is refused with
    // an error line; binding the same pair twice leaves one binding, with a warning.
    template <class UserClass, class MethodType>
    void Internal_AddDynamic(UserClass* Object, MethodType Method, const char* MethodText)
    {
        CheckHandler<UserClass, MethodType>(Method);
        if (!Object)
        {
            return;
        }
        for (const FDelegateHandle Gone : Bindings.RemoveGone())
        {
            Native.Remove(Gone);
        }
        const FName FunctionName = BwScriptDelegates::GetFunctionNameFromText(MethodText);
        if (Bindings.Find(Object, FunctionName).IsValid())
        {
            BwScriptDelegates::WarnAlreadyBound(Object, FunctionName);
            return;
        }
        static constexpr std::array<int32, sizeof...(Args)> ParmSizes = {
            static_cast<int32>(sizeof(std::remove_cvref_t<Args>))...};
        UFunction* const Function = BwScriptDelegates::FindHandler(Object, FunctionName, ParmSizes);
        if (!Function)
        {
            return;
        }
        UObject* const Target = Object;
        const FDelegateHandle Handle =
            Native.AddWeakLambda(Target, [Target, Function](Args... InArgs)
                                 { BwScriptDelegates::CallHandler<Args...>(Target, Function, InArgs...); });
        // An object already marked for destruction is not bound.
        if (Handle.IsValid())
        {
            Bindings.Add(Object, FunctionName, Handle);
        }
    }

    // Through RemoveDynamic.
    template <class UserClass, class MethodType>
    void Internal_RemoveDynamic(UserClass* Object, MethodType Method, const char* MethodText)
    {
        CheckHandler<UserClass, MethodType>(Method);
        Native.Remove(Bindings.Remove(Object, BwScriptDelegates::GetFunctionNameFromText(MethodText)));
    }

    // Through IsAlreadyBound: the pair is bound and its object still exists.
    template <class UserClass, class MethodType>
    bool Internal_IsAlreadyBound(UserClass* Object, MethodType Method, const char* MethodText) const
    {
        CheckHandler<UserClass, MethodType>(Method);
        return Bindings.Find(Object, BwScriptDelegates::GetFunctionNameFromText(MethodText)).IsValid();
    }

    bool IsBound() const { return Native.IsBound(); }

    void Clear()
    {
        Native.Clear();
        Bindings.Empty();
    }

    void Broadcast(Args... InArgs) const { Native.Broadcast(InArgs...); }

private:
    template <class UserClass, class MethodType>
    static constexpr void CheckHandler(MethodType)
    {
        static_assert(std::is_base_of_v<UObject, std::remove_const_t<UserClass>>,
                      "dynamic delegates bind methods of UObjects");
        static_assert(BwScriptDelegates::TIsHandlerOf<MethodType, void(Args...)>::value,
                      "the handler must take exactly the delegate's parameters and return nothing");
        static_assert(std::is_invocable_v<MethodType, UserClass*, Args...>, "the handler is not the object's");
    }

    TMulticastDelegate<void(Args...)> Native;
    BwScriptDelegates::FScriptBindings Bindings;
};
