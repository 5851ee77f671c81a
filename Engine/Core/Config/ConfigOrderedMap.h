/*
 * Keeps named values in a list, in the order they were added, beside a map from each name to its
 * place in that list: lookups go through the map, iteration through the list. Every change has to
 * touch both, or Find and Remove would follow stale iterators. List nodes do not move, so a
 * pointer or reference handed out survives the adding and removing of other entries.
 */
#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <list>
#include <utility>

// Entries by name in the order they were first added, as an ini file lists them. Names compare ignoring case
// (FString's order). Finding, adding and removing stay fast however many entries a file holds.
template <class TValue>
class TConfigOrderedMap
{
public:
    using FEntry = std::pair<FString, TValue>;

    TConfigOrderedMap() = default;
    // Copied iterators would point into Other's list, so the index is built anew.
    TConfigOrderedMap(const TConfigOrderedMap& Other) : Entries(Other.Entries) { Reindex(); }
    // A moved list takes its nodes along, so the moved iterators still fit.
    TConfigOrderedMap(TConfigOrderedMap&& Other) noexcept
        : Entries(std::move(Other.Entries)), Index(std::move(Other.Index))
    {
        // The standard leaves moved-from containers in an unspecified state; emptying both keeps
        // Other's list and index in step.
        Other.Empty();
    }
    TConfigOrderedMap& operator=(const TConfigOrderedMap& Other)
    {
        if (this != &Other)
        {
            Entries = Other.Entries;
            Reindex();
        }
        return *this;
    }
    TConfigOrderedMap& operator=(TConfigOrderedMap&& Other) noexcept
    {
        if (this != &Other)
        {
            Entries = std::move(Other.Entries);
            Index = std::move(Other.Index);
            Other.Empty();
        }
        return *this;
    }

    const TValue* Find(const FString& Name) const
    {
        const auto Found = Index.find(Name);
        return Found == Index.end() ? nullptr : &Found->second->second;
    }
    TValue* Find(const FString& Name)
    {
        const auto Found = Index.find(Name);
        return Found == Index.end() ? nullptr : &Found->second->second;
    }
    TValue& FindOrAdd(const FString& Name)
    {
        if (TValue* const Found = Find(Name))
        {
            return *Found;
        }
        Entries.emplace_back(Name, TValue());
        Index.emplace(Name, std::prev(Entries.end()));
        return Entries.back().second;
    }
    bool Remove(const FString& Name)
    {
        const auto Found = Index.find(Name);
        if (Found == Index.end())
        {
            return false;
        }
        // The list entry goes first, while Found still holds its iterator. Name is not read after
        // the lookup, so it may refer to the entry's own name.
        Entries.erase(Found->second);
        Index.erase(Found);
        return true;
    }
    void Empty()
    {
        Entries.clear();
        Index.clear();
    }
    bool IsEmpty() const { return Entries.empty(); }
    // Const, so that no name can be changed without the index knowing.
    const std::list<FEntry>& GetEntries() const { return Entries; }

private:
    void Reindex()
    {
        Index.clear();
        for (auto It = Entries.begin(); It != Entries.end(); ++It)
        {
            Index.emplace(It->first, It);
        }
    }

    std::list<FEntry> Entries;
    TMap<FString, typename std::list<FEntry>::iterator> Index;
};
