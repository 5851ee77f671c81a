#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "UObject/ObjectPtr.h"

#include <array>
#include <type_traits>

class UClass;
class UObject;
class USubsystem;

// The subsystems of one world or game instance: made and initialised together, found by class, ended together.
// Classes are taken in the order of their paths, so every run makes them in the same order.
class FSubsystemCollectionBase
{
public:
    FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
    FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;

    // Makes and initialises a subsystem of every class derived from the base that is not abstract and whose
    // default object agrees to be made for NewOuter. Nothing when the collection is initialised already.
    void Initialize(UObject* NewOuter);
    // Deinitialises the subsystems, last started first, and lets them go: each reads as gone from then on.
    void Deinitialize();
    bool IsInitialized() const { return Outer != nullptr; }
    UObject* GetOuter() const { return Outer; }

    // From a subsystem's Initialize: the subsystem of that class, initialised first when it isn't yet; null
    // when none is made for this outer. Asked outside an Initialize it only finds.
    USubsystem* InitializeDependency(UClass* SubsystemClass);
    template <class T>
    T* InitializeDependency()
    {
        return static_cast<T*>(InitializeDependency(T::StaticClass()));
    }

    // The subsystem of that class, or else the first started whose class derives from it; null when none.
    USubsystem* GetSubsystem(const UClass* SubsystemClass) const;
    // The subsystems that have finished starting, in that order.
    const TArray<TObjectPtr<USubsystem>>& GetSubsystems() const { return Started; }
    // Moves at every change of that list: what a caller works out from the list holds until it moves.
    uint32 GetStartedChanges() const { return StartedChanges; }

protected:
    explicit FSubsystemCollectionBase(UClass* (*InGetBaseType)());
    ~FSubsystemCollectionBase();

private:
    USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);
    // GetSubsystem's answer worked out, without the answers kept.
    USubsystem* FindSubsystem(const UClass* SubsystemClass) const;
    // Every change of the subsystems made or started may change an answer.
    void ForgetAnswers() const { KnownAnswers.fill(FKnownAnswer()); }

    // A function rather than the class: collections are members of objects that exist before every type does.
    UClass* (*GetBaseType)();
    UObject* Outer = nullptr;
    // Every subsystem made, by class; some may still be in their Initialize.
    TMap<const UClass*, TObjectPtr<USubsystem>> ByClass;
    TArray<TObjectPtr<USubsystem>> Started;
    uint32 StartedChanges = 0;
    TSet<const UClass*> Starting;
    bool bPopulating = false;
    // GetSubsystem's last answers, one for each slot the class asked for hashes to: the same few subsystems
    // are asked for many times a frame, and the map's walk was the dearest part of each.
    struct FKnownAnswer
    {
        const UClass* Class = nullptr;
        USubsystem* Subsystem = nullptr;
    };
    static constexpr size_t KnownAnswerSlots = 32;
    mutable std::array<FKnownAnswer, KnownAnswerSlots> KnownAnswers{};
};

// A collection of the subsystems derived from TBaseType.
template <class TBaseType>
class FObjectSubsystemCollection : public FSubsystemCollectionBase
{
public:
    FObjectSubsystemCollection() : FSubsystemCollectionBase(&TBaseType::StaticClass) {}

    template <class T>
    T* GetSubsystem() const
    {
        static_assert(std::is_base_of_v<TBaseType, T>, "T is no subsystem of this collection's kind");
        return static_cast<T*>(FSubsystemCollectionBase::GetSubsystem(T::StaticClass()));
    }
};
