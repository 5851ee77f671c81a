#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace BwReflection
{
// A borrowed callable: what a property's visitors take, so a lambda passes without a copy or an allocation.
// It must not outlive the call it is given to.
template <class Signature>
class TFunctionRef;

template <class R, class... Args>
class TFunctionRef<R(Args...)>
{
public:
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TFunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        TFunctionRef(F&& Callable)
        : Object(const_cast<void*>(static_cast<const void*>(std::addressof(Callable)))),
          Call(&Invoke<std::remove_reference_t<F>>)
    {
    }

    R operator()(Args... Arguments) const { return Call(Object, std::forward<Args>(Arguments)...); }

private:
    template <class F>
    static R Invoke(void* Callable, Args... Arguments)
    {
        return (*static_cast<F*>(Callable))(std::forward<Args>(Arguments)...);
    }

    void* Object;
    R (*Call)(void*, Args...);
};
} // namespace BwReflection
