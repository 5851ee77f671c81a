#include "UObject/Struct.h"

#include "UObject/ContainerProperties.h"
#include "UObject/GeneratedCodeHelpers.h"
#include "UObject/ObjectLog.h"

#include <algorithm>
#include <limits>
#include <mutex>

UStruct::UStruct(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData,
                 UStruct* InSuperStruct, BwReflection::FLinkFunction InLinkFunction, int32 InSize, int32 InAlignment)
    : UField(InName, InPackageName, InMetaData), SuperStruct(InSuperStruct), LinkFunction(InLinkFunction), Size(InSize),
      Alignment(InAlignment)
{
    if (SuperStruct)
    {
        Chain = SuperStruct->Chain;
    }
    Chain.push_back(this);
    Depth = static_cast<int32>(Chain.size()) - 1;
    // A type without a table and without a parent (a function's parameters) is filled in directly.
    bLinked = !LinkFunction && !SuperStruct;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
    for (FProperty* Property : GetProperties())
    {
        if (Property->GetFName() == Name)
        {
            return Property;
        }
    }
    return nullptr;
}

void UStruct::Link()
{
    bLinked = true;
    if (SuperStruct)
    {
        SuperStruct->EnsureLinked();
        Properties = SuperStruct->Properties;
    }
    FirstOwnProperty = Properties.size();
    if (LinkFunction)
    {
        BwReflection::FTypeBuilder Builder(*this);
        LinkFunction(Builder);
    }
    PostLink();
}

FProperty* UStruct::AddOwnedProperty(TUniquePtr<FProperty> Property)
{
    Property->Owner = this;
    for (const FProperty* Existing : Properties)
    {
        if (Existing->GetFName() == Property->GetFName())
        {
            UE_LOG(LogObj, Error, "%s%s::%s hides the field of that name of %s%s: rename one of them", GetPrefixCPP(),
                   *GetName(), *Property->GetName(), Existing->GetOwnerStruct()->GetPrefixCPP(),
                   *Existing->GetOwnerStruct()->GetName());
        }
    }
    FProperty* Added = Property.get();
    Properties.push_back(Added);
    OwnedProperties.push_back(std::move(Property));
    return Added;
}

namespace BwStructReferencesPrivate
{
// The types whose reference kinds are being worked out, outermost first, and the outermost of them met again from
// inside one of the others: what the types after it on the list found is partial until it is known.
struct FReferenceWork
{
    TArray<const UStruct*> Computing;
    size_t LowestRevisited = std::numeric_limits<size_t>::max();
};

FReferenceWork& GetReferenceWork()
{
    static FReferenceWork Work;
    return Work;
}

void NoteRevisited(const UStruct& Struct)
{
    FReferenceWork& Work = GetReferenceWork();
    const size_t Place =
        static_cast<size_t>(std::find(Work.Computing.begin(), Work.Computing.end(), &Struct) - Work.Computing.begin());
    Work.LowestRevisited = std::min(Work.LowestRevisited, Place);
}
} // namespace BwStructReferencesPrivate

uint8 UStruct::GetReferenceKinds() const
{
    if (ReferenceState == EReferenceState::Known)
    {
        return ReferenceKinds;
    }
    if (ReferenceState == EReferenceState::Computing)
    {
        // A type that holds itself through a container adds nothing by it: its kinds are counted where it is
        // being worked out, and the types between are answered again once it is known. So a tree of plain values
        // holds no references, and the garbage collector never walks it.
        BwStructReferencesPrivate::NoteRevisited(*this);
        return BwReflection::REF_None;
    }
    ComputeReferenceProperties();
    return ReferenceKinds;
}

std::span<const FProperty* const> UStruct::GetReferenceProperties(uint8 Kinds) const
{
    GetReferenceKinds();
    const TArray<const FProperty*>& List =
        (Kinds & BwReflection::REF_Weak) ? AnyReferenceProperties : ObjectReferenceProperties;
    return {List.data(), List.size()};
}

void UStruct::ComputeReferenceProperties() const
{
    BwStructReferencesPrivate::FReferenceWork& Work = BwStructReferencesPrivate::GetReferenceWork();
    ReferenceState = EReferenceState::Computing;
    const size_t Place = Work.Computing.size();
    Work.Computing.push_back(this);
    const size_t OuterLowest = Work.LowestRevisited;
    Work.LowestRevisited = std::numeric_limits<size_t>::max();
    // Fills both lists from the fields' kinds, and gives the kinds of them all.
    const auto ListFields = [this]
    {
        uint8 Kinds = 0;
        ObjectReferenceProperties.clear();
        AnyReferenceProperties.clear();
        for (const FProperty* Property : GetProperties())
        {
            const uint8 PropertyKinds = Property->GetReferenceKinds();
            Kinds |= PropertyKinds;
            if (PropertyKinds & BwReflection::REF_Object)
            {
                ObjectReferenceProperties.push_back(Property);
            }
            if (PropertyKinds != 0)
            {
                AnyReferenceProperties.push_back(Property);
            }
        }
        return Kinds;
    };
    const uint8 Kinds = ListFields();
    Work.Computing.pop_back();
    // A type met again from here that is still being worked out further out: this answer waits for it.
    const bool bPartial = Work.LowestRevisited < Place;
    // This one met again from inside itself: the kinds are whole, but a field whose type holds this one back
    // answered without it (and may have seemed to hold nothing), so the fields are listed again now it is known.
    const bool bMetWithin = Work.LowestRevisited == Place;
    Work.LowestRevisited = std::min(OuterLowest, Work.LowestRevisited);
    ReferenceKinds = Kinds;
    ReferenceState = bPartial ? EReferenceState::Unknown : EReferenceState::Known;
    if (bMetWithin && !bPartial)
    {
        ListFields();
    }
}

namespace BwStructPrivate
{
// The structures a field's values hold in place or in containers; object references hold none.
void ForEachHeldStruct(const FProperty& Property, BwReflection::TFunctionRef<void(const UStruct&)> Visit)
{
    switch (Property.GetKind())
    {
    case EPropertyKind::Struct:
        Visit(*CastFieldChecked<FStructProperty>(&Property)->GetStruct());
        return;
    case EPropertyKind::Array:
        ForEachHeldStruct(*CastFieldChecked<FArrayProperty>(&Property)->GetInner(), Visit);
        return;
    case EPropertyKind::FixedArray:
        ForEachHeldStruct(*CastFieldChecked<FFixedArrayProperty>(&Property)->GetInner(), Visit);
        return;
    case EPropertyKind::Map:
        ForEachHeldStruct(*CastFieldChecked<FMapProperty>(&Property)->GetKeyProperty(), Visit);
        ForEachHeldStruct(*CastFieldChecked<FMapProperty>(&Property)->GetValueProperty(), Visit);
        return;
    case EPropertyKind::Set:
        ForEachHeldStruct(*CastFieldChecked<FSetProperty>(&Property)->GetElementProperty(), Visit);
        return;
    case EPropertyKind::Optional:
        ForEachHeldStruct(*CastFieldChecked<FOptionalProperty>(&Property)->GetValueProperty(), Visit);
        return;
    default:
        return;
    }
}

std::mutex& GetNestingLock()
{
    static std::mutex Lock;
    return Lock;
}
} // namespace BwStructPrivate

bool UStruct::HasUnboundedNesting() const
{
    const ENestingState Known = NestingState.load(std::memory_order_acquire);
    if (Known != ENestingState::Unknown)
    {
        return Known == ENestingState::Unbounded;
    }
    const std::lock_guard<std::mutex> Guard(BwStructPrivate::GetNestingLock());
    TArray<const UStruct*> Path;
    return ReachesNestingCycle(Path);
}

bool UStruct::ReachesNestingCycle(TArray<const UStruct*>& Path) const
{
    const ENestingState Known = NestingState.load(std::memory_order_acquire);
    if (Known != ENestingState::Unknown)
    {
        return Known == ENestingState::Unbounded;
    }
    if (std::find(Path.begin(), Path.end(), this) != Path.end())
    {
        return true;
    }
    // Every type on the path reaches this one, so a cycle found from here is reached from all of them; a type
    // that finds none reaches no cycle at all.
    Path.push_back(this);
    bool bUnbounded = false;
    for (const FProperty* Property : GetProperties())
    {
        BwStructPrivate::ForEachHeldStruct(*Property, [&](const UStruct& Held)
                                           { bUnbounded = Held.ReachesNestingCycle(Path) || bUnbounded; });
    }
    Path.pop_back();
    NestingState.store(bUnbounded ? ENestingState::Unbounded : ENestingState::Bounded, std::memory_order_release);
    return bUnbounded;
}

int32 UStruct::GetInlineNesting() const
{
    int32 Known = InlineNesting.load(std::memory_order_relaxed);
    if (Known >= 0)
    {
        return Known;
    }
    // Structures hold each other in place only finitely deep, so this ends without a guard.
    Known = 0;
    for (const FProperty* Property : GetProperties())
    {
        Known = std::max(Known, 1 + BwReflection::GetInlineNesting(*Property));
    }
    InlineNesting.store(Known, std::memory_order_relaxed);
    return Known;
}

namespace BwReflection
{
int32 GetInlineNesting(const FProperty& Property)
{
    switch (Property.GetKind())
    {
    case EPropertyKind::Struct:
        return CastFieldChecked<FStructProperty>(&Property)->GetStruct()->GetInlineNesting();
    case EPropertyKind::FixedArray:
        return 1 + GetInlineNesting(*CastFieldChecked<FFixedArrayProperty>(&Property)->GetInner());
    default:
        return 0;
    }
}
} // namespace BwReflection
