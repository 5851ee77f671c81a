#pragma once

#include "Containers/Containers.h"
#include "Delegates/DelegateObjectOwner.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace BwDelegates
{
// What a delegate gives when it has nothing to call: nothing, or a value-initialised result.
template <class Ret>
Ret MakeEmptyResult()
{
    if constexpr (!std::is_void_v<Ret>)
    {
        return Ret{};
    }
}
} // namespace BwDelegates

template <class Signature>
class TDelegate;

// A single-cast delegate: at most one function, bound as a lambda, a static function, or a method of an
// owner held raw, weakly through a shared pointer, or weakly as a UObject. A weakly bound delegate reads as
// unbound once its owner is gone and then calls nothing. Extra arguments given when binding (payload) are
// kept by value and passed after the call's own. Game thread only.
template <class Ret, class... Args>
class TDelegate<Ret(Args...)>
{
public:
    TDelegate() = default;

    template <class LambdaType>
    static TDelegate CreateLambda(LambdaType&& Lambda)
    {
        return TDelegate(TFunction<Ret(Args...)>(std::forward<LambdaType>(Lambda)), nullptr, nullptr);
    }

    // Calls the lambda only while the UObject exists.
    template <class UserClass, class LambdaType>
    static TDelegate CreateWeakLambda(UserClass* Object, LambdaType&& Lambda)
    {
        return TDelegate(TFunction<Ret(Args...)>(std::forward<LambdaType>(Lambda)), Object,
                         BwDelegates::MakeObjectAliveCheck(Object));
    }

    template <class FunctionType, class... VarTypes>
    static TDelegate CreateStatic(FunctionType Function, VarTypes&&... Vars)
    {
        CheckCallable<FunctionType, Args..., std::decay_t<VarTypes>&...>();
        return TDelegate([Function, ... Payload = std::decay_t<VarTypes>(std::forward<VarTypes>(Vars))](
                             Args... InArgs) mutable -> Ret
                         { return std::invoke(Function, std::forward<Args>(InArgs)..., Payload...); },
                         nullptr, nullptr);
    }

    // The caller keeps the object alive for as long as the delegate may run. A null object binds nothing.
    template <class UserClass, class MethodType, class... VarTypes>
    static TDelegate CreateRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        if (!Object)
        {
            return TDelegate();
        }
        return TDelegate(BindMethod(Object, Method, std::forward<VarTypes>(Vars)...), Object, nullptr);
    }

    // Holds the owner weakly and keeps it alive while the method runs.
    template <class UserClass, class MethodType, class... VarTypes>
    static TDelegate CreateSP(const TSharedPtr<UserClass>& Object, MethodType Method, VarTypes&&... Vars)
    {
        return CreateWeakShared(TWeakPtr<UserClass>(Object), Object.get(), Method, std::forward<VarTypes>(Vars)...);
    }

    // For an object owned by a shared pointer that binds its own method (`this`); it must derive from
    // std::enable_shared_from_this. Not owned by any shared pointer, the delegate is bound to nothing.
    template <class UserClass, class MethodType, class... VarTypes>
    requires requires(UserClass* Object) { Object->weak_from_this(); }
    static TDelegate CreateSP(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return CreateWeakShared(Object->weak_from_this(), Object, Method, std::forward<VarTypes>(Vars)...);
    }

    template <class UserClass, class MethodType, class... VarTypes>
    static TDelegate CreateUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return TDelegate(BindMethod(Object, Method, std::forward<VarTypes>(Vars)...), Object,
                         BwDelegates::MakeObjectAliveCheck(Object));
    }

    template <class LambdaType>
    void BindLambda(LambdaType&& Lambda)
    {
        *this = CreateLambda(std::forward<LambdaType>(Lambda));
    }
    template <class UserClass, class LambdaType>
    void BindWeakLambda(UserClass* Object, LambdaType&& Lambda)
    {
        *this = CreateWeakLambda(Object, std::forward<LambdaType>(Lambda));
    }
    template <class FunctionType, class... VarTypes>
    void BindStatic(FunctionType Function, VarTypes&&... Vars)
    {
        *this = CreateStatic(Function, std::forward<VarTypes>(Vars)...);
    }
    template <class UserClass, class MethodType, class... VarTypes>
    void BindRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        *this = CreateRaw(Object, Method, std::forward<VarTypes>(Vars)...);
    }
    template <class OwnerType, class MethodType, class... VarTypes>
    void BindSP(const OwnerType& Object, MethodType Method, VarTypes&&... Vars)
    {
        *this = CreateSP(Object, Method, std::forward<VarTypes>(Vars)...);
    }
    template <class UserClass, class MethodType, class... VarTypes>
    void BindUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        *this = CreateUObject(Object, Method, std::forward<VarTypes>(Vars)...);
    }

    // Bound to a function whose owner, if it has one that can go away, still exists.
    bool IsBound() const { return Function && (!IsOwnerAlive || IsOwnerAlive()); }
    // Bound with this object as its owner (raw, shared or UObject), whether or not the owner still exists.
    bool IsBoundToObject(const void* Object) const { return Object && Owner == Object; }

    void Unbind() { *this = TDelegate(); }

    // Calls the bound function. Unbound, or with its owner gone, it calls nothing and gives a value-initialised
    // result, so a caller that must know checks IsBound first.
    Ret Execute(Args... InArgs) const
    {
        if (!IsBound())
        {
            return BwDelegates::MakeEmptyResult<Ret>();
        }
        return Function(std::forward<Args>(InArgs)...);
    }

    // Calls the function when bound; answers whether it did.
    bool ExecuteIfBound(Args... InArgs) const requires std::is_void_v<Ret>
    {
        if (!IsBound())
        {
            return false;
        }
        Function(std::forward<Args>(InArgs)...);
        return true;
    }

private:
    TDelegate(TFunction<Ret(Args...)> InFunction, const void* InOwner, TFunction<bool()> InIsOwnerAlive)
        : Function(std::move(InFunction)), IsOwnerAlive(std::move(InIsOwnerAlive)), Owner(InOwner)
    {
    }

    template <class CallableType, class... CallTypes>
    static constexpr void CheckCallable()
    {
        static_assert(std::is_invocable_r_v<Ret, CallableType, CallTypes...>,
                      "the function does not take the delegate's arguments (then the payload) or give its result");
    }

    template <class UserClass, class MethodType, class... VarTypes>
    static TFunction<Ret(Args...)> BindMethod(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        static_assert(std::is_member_function_pointer_v<MethodType>, "bind a method of the object's class");
        CheckCallable<MethodType, UserClass*, Args..., std::decay_t<VarTypes>&...>();
        return [Object, Method,
                ... Payload = std::decay_t<VarTypes>(std::forward<VarTypes>(Vars))](Args... InArgs) mutable -> Ret
        { return std::invoke(Method, Object, std::forward<Args>(InArgs)..., Payload...); };
    }

    template <class WeakType, class UserClass, class MethodType, class... VarTypes>
    static TDelegate CreateWeakShared(WeakType Weak, UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        TFunction<Ret(Args...)> Call = BindMethod(Object, Method, std::forward<VarTypes>(Vars)...);
        TFunction<bool()> IsAlive = [Weak] { return !Weak.expired(); };
        return TDelegate(
            [Weak, Call = std::move(Call)](Args... InArgs) -> Ret
            {
                const auto Pinned = Weak.lock();
                if (!Pinned)
                {
                    return BwDelegates::MakeEmptyResult<Ret>();
                }
                return Call(std::forward<Args>(InArgs)...);
            },
            Object, std::move(IsAlive));
    }

    TFunction<Ret(Args...)> Function;
    // Null when the owner cannot go away (lambdas, static functions, raw owners).
    TFunction<bool()> IsOwnerAlive;
    // Identifies the owner for IsBoundToObject and a multicast delegate's RemoveAll; never dereferenced.
    const void* Owner = nullptr;
};
