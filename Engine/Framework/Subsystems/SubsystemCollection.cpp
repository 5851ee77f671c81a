/*
 * Makes, starts, finds and ends the subsystems of one outer object. A subsystem's Initialize may
 * re-enter through InitializeDependency, so ByClass records it before it starts and Started only
 * once it has finished. Dependencies therefore normally come first in Started, and Deinitialize
 * works from the back. GetSubsystem keeps recent answers, which must be forgotten whenever ByClass
 * or Started changes.
 */
#include "Subsystems/SubsystemCollection.h"

#include "Engine/EngineLogs.h"
#include "Subsystems/Subsystem.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"

#include <cstdint>

FSubsystemCollectionBase::FSubsystemCollectionBase(UClass* (*InGetBaseType)()) : GetBaseType(InGetBaseType) {}

FSubsystemCollectionBase::~FSubsystemCollectionBase() = default;

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
    if (Outer || !NewOuter)
    {
        return;
    }
    Outer = NewOuter;
    bPopulating = true;
    TArray<UClass*> Classes;
    GetDerivedClasses(GetBaseType(), Classes, true);
    for (UClass* const SubsystemClass : Classes)
    {
        // A class already started as another's dependency is found in ByClass and not made twice.
        AddAndInitializeSubsystem(SubsystemClass);
    }
    bPopulating = false;
}

void FSubsystemCollectionBase::Deinitialize()
{
    // Last started first, so that a subsystem outlives those that depend on it.
    while (!Started.empty())
    {
        USubsystem* const Subsystem = Started.back().Get();
        ByClass.erase(Subsystem->GetClass());
        ForgetAnswers();
        Subsystem->Deinitialize();
        Subsystem->MarkAsGarbage();
        Started.pop_back();
        ++StartedChanges;
        // During its Deinitialize the subsystem was still in Started, so a lookup could find it
        // and keep the answer again. Without this second clearing, that pointer would outlast its
        // entry.
        ForgetAnswers();
    }
    ByClass.clear();
    ForgetAnswers();
    Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass)
{
    if (!SubsystemClass || !bPopulating)
    {
        return GetSubsystem(SubsystemClass);
    }
    // This only warns. The call below then returns the unfinished object from ByClass, which is
    // what ends the recursion.
    if (Starting.count(SubsystemClass) != 0)
    {
        UE_LOG(LogWorld, Warning, "%s depends on itself through its dependencies: it is not initialised yet",
               *SubsystemClass->GetName());
    }
    return AddAndInitializeSubsystem(SubsystemClass);
}

USubsystem* FSubsystemCollectionBase::GetSubsystem(const UClass* SubsystemClass) const
{
    if (!SubsystemClass)
    {
        return nullptr;
    }
    // The address's high bits after a multiplication by the golden ratio spread neighbouring classes apart.
    constexpr int32 SlotBits = 5;
    static_assert(KnownAnswerSlots == size_t{1} << SlotBits);
    const uint64 Hash = static_cast<uint64>(reinterpret_cast<uintptr_t>(SubsystemClass)) * 0x9E3779B97F4A7C15ull;
    // The top 5 bits of the 64-bit product give a slot from 0 to 31.
    FKnownAnswer& Known = KnownAnswers[static_cast<size_t>(Hash >> (64 - SlotBits))];
    // A null answer is kept too, so a class without a subsystem isn't searched for again until the
    // answers are forgotten or another class takes the slot.
    if (Known.Class != SubsystemClass)
    {
        Known.Class = SubsystemClass;
        Known.Subsystem = FindSubsystem(SubsystemClass);
    }
    return Known.Subsystem;
}

USubsystem* FSubsystemCollectionBase::FindSubsystem(const UClass* SubsystemClass) const
{
    const auto Found = ByClass.find(SubsystemClass);
    if (Found != ByClass.end())
    {
        return Found->second.Get();
    }
    // Reached when no subsystem has exactly this class. Only finished ones are matched by base
    // class, whereas the map above also returns one still in its Initialize.
    for (const TObjectPtr<USubsystem>& Subsystem : Started)
    {
        if (Subsystem->IsA(SubsystemClass))
        {
            return Subsystem.Get();
        }
    }
    return nullptr;
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
    const auto Found = ByClass.find(SubsystemClass);
    if (Found != ByClass.end())
    {
        return Found->second.Get();
    }
    if (!SubsystemClass->IsChildOf(GetBaseType()) || SubsystemClass->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    const USubsystem* const Default = SubsystemClass->GetDefaultObject<USubsystem>();
    if (!Default || !Default->ShouldCreateSubsystem(Outer))
    {
        return nullptr;
    }
    USubsystem* const Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
    if (!Subsystem)
    {
        return nullptr;
    }
    // Recorded before Initialize runs, so that a dependency cycle finds this object instead of
    // making another.
    ByClass[SubsystemClass] = Subsystem;
    ForgetAnswers();
    Starting.insert(SubsystemClass);
    Subsystem->Initialize(*this);
    Starting.erase(SubsystemClass);
    Started.push_back(Subsystem);
    ++StartedChanges;
    // Lookups made during Initialize may have kept a null for a base class that this subsystem now
    // answers.
    ForgetAnswers();
    return Subsystem;
}
