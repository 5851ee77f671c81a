#pragma once

#include "Engine/World.h"
#include "GameFramework/Actor.h"

// The world's actors of class T (or derived from it), in spawn order, leaving out those being destroyed.
// Actors spawned after the iterator was made are not visited; destroying actors while iterating is safe.
//     for (TActorIterator<ABwTower> It(World); It; ++It) { It->...; }
template <class T>
class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* InWorld, const UClass* InClass = T::StaticClass())
        : World(InWorld), Class(InClass), Places(InWorld ? &InWorld->GetActorPlacesOfClass(InClass) : nullptr),
          End(Places ? Places->size() : 0)
    {
        Advance();
    }

    explicit operator bool() const { return Current != nullptr; }
    T* operator*() const { return Current; }
    T* operator->() const { return Current; }
    TActorIterator& operator++()
    {
        ++Index;
        Advance();
        return *this;
    }

private:
    void Advance()
    {
        Current = nullptr;
        for (; Index < End && Index < Places->size(); ++Index)
        {
            const TArray<TObjectPtr<AActor>>& Actors = World->GetActors();
            const size_t Place = (*Places)[Index];
            AActor* const Actor = Place < Actors.size() ? Actors[Place].Get() : nullptr;
            if (Actor && !Actor->IsActorBeingDestroyed() && Actor->IsA(Class))
            {
                Current = static_cast<T*>(Actor);
                return;
            }
        }
    }

    const UWorld* World;
    const UClass* Class;
    const TArray<size_t>* Places;
    size_t End;
    size_t Index = 0;
    T* Current = nullptr;
};
