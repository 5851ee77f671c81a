#pragma once

#include "Delegates/Delegate.h"

#include <type_traits>
#include <utility>

// A widget's value that is either given once or read from a getter every time it is asked for (at each layout
// and paint): a text that follows the game, a colour that follows the theme. A getter bound weakly to its owner
// (CreateSP, a widget's own method) reads nothing once the owner is gone and the last value is kept. An
// attribute that was never set reads as the type's default, or as the default the caller gives.
template <class T>
class TAttribute
{
public:
    using FGetter = TDelegate<T()>;

    TAttribute() = default;
    TAttribute(const T& InValue) : Value(InValue), bIsSet(true) {}
    TAttribute(T&& InValue) : Value(std::move(InValue)), bIsSet(true) {}
    // Anything the value type is made from (a colour for a slate colour, a number for an optional size).
    template <class U>
    requires(!std::is_same_v<std::decay_t<U>, TAttribute> && !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, FGetter> && std::is_constructible_v<T, U&&>) TAttribute(U&& InValue)
        : Value(T(std::forward<U>(InValue))), bIsSet(true)
    {
    }
    // A widget's own method, bound weakly: TAttribute<FText>(this, &SMine::GetLabel).
    template <class UserClass>
    TAttribute(UserClass* Object, T (UserClass::*Method)() const)
        : Getter(FGetter::CreateSP(Object, Method)), bIsSet(true)
    {
    }

    static TAttribute Create(FGetter InGetter)
    {
        TAttribute Attribute;
        Attribute.Bind(std::move(InGetter));
        return Attribute;
    }
    template <class LambdaType>
    static TAttribute CreateLambda(LambdaType&& Lambda)
    {
        return Create(FGetter::CreateLambda(std::forward<LambdaType>(Lambda)));
    }
    template <class UserClass>
    static TAttribute CreateSP(UserClass* Object, T (UserClass::*Method)() const)
    {
        return TAttribute(Object, Method);
    }

    bool IsSet() const { return bIsSet; }
    bool IsBound() const { return Getter.IsBound(); }

    // The value now: a bound getter is asked again on every call.
    const T& Get() const
    {
        if (Getter.IsBound())
        {
            Value = Getter.Execute();
        }
        return Value;
    }
    const T& Get(const T& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

    void Set(const T& InValue)
    {
        Getter.Unbind();
        Value = InValue;
        bIsSet = true;
    }
    void Bind(FGetter InGetter)
    {
        Getter = std::move(InGetter);
        bIsSet = true;
    }

private:
    mutable T Value{};
    FGetter Getter;
    bool bIsSet = false;
};
