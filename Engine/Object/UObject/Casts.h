#pragma once

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

// The object as a To when it is one (its class is To or derived from it), else null. No RTTI: the class
// tree answers, here in line rather than through IsA, since casts run thousands of times a frame.
template <class To, class From>
std::conditional_t<std::is_const_v<From>, const To, To>* Cast(From* Object)
{
    using Result = std::conditional_t<std::is_const_v<From>, const To, To>;
    return Object && Object->GetClass()->IsChildOf(To::StaticClass()) ? static_cast<Result*>(Object) : nullptr;
}
template <class To, class From>
To* Cast(const TObjectPtr<From>& Object)
{
    return Cast<To>(Object.Get());
}

// As Cast; an object that is null or no To is a programming error and stops the process.
template <class To, class From>
std::conditional_t<std::is_const_v<From>, const To, To>* CastChecked(From* Object)
{
    auto* Result = Cast<To>(Object);
    checkf(Result, "CastChecked: %s is no %s", Object ? *Object->GetFullName() : "null", *To::StaticClass()->GetName());
    return Result;
}
template <class To, class From>
To* CastChecked(const TObjectPtr<From>& Object)
{
    return CastChecked<To>(Object.Get());
}

// The object as an interface it implements beside its class (a cross cast, which the class tree can't answer),
// else null. The answer for the last object asked is kept by a weak reference, so code that asks every frame
// about the same actor pays for the language's cast once; an object that takes a freed one's place is asked anew.
template <class Interface>
Interface* CastToInterface(UObject* Object)
{
    struct FKept
    {
        FWeakObjectPtr Object;
        Interface* Answer = nullptr;
    };
    thread_local FKept Kept;
    if (!Object)
    {
        return nullptr;
    }
    if (Kept.Object.Get(true) != Object)
    {
        Kept.Object = Object;
        Kept.Answer = dynamic_cast<Interface*>(Object);
    }
    return Kept.Answer;
}
