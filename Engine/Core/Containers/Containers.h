#pragma once

// The containers of the data model are the standard library's, under the names the game's types use.
// TMap and TSet are ordered, so iteration is deterministic wherever order can show.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

template <class T>
using TArray = std::vector<T>;

template <class K, class V, class Less = std::less<K>>
using TMap = std::map<K, V, Less>;

template <class T, class Less = std::less<T>>
using TSet = std::set<T, Less>;

template <class T>
using TOptional = std::optional<T>;

template <class T>
using TUniquePtr = std::unique_ptr<T>;

template <class T>
using TSharedPtr = std::shared_ptr<T>;

// A shared pointer that is never null by convention.
template <class T>
using TSharedRef = std::shared_ptr<T>;

template <class T>
using TWeakPtr = std::weak_ptr<T>;

template <class Signature>
using TFunction = std::function<Signature>;

template <class T, class... Args>
TSharedRef<T> MakeShared(Args&&... InArgs)
{
    return std::make_shared<T>(std::forward<Args>(InArgs)...);
}

template <class T, class... Args>
TUniquePtr<T> MakeUnique(Args&&... InArgs)
{
    return std::make_unique<T>(std::forward<Args>(InArgs)...);
}
