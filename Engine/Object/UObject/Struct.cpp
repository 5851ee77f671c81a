#include "UObject/Struct.h"

#include "UObject/GeneratedCodeHelpers.h"
#include "UObject/ObjectLog.h"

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

uint8 UStruct::GetReferenceKinds() const
{
    if (ReferenceState == EReferenceState::Known)
    {
        return ReferenceKinds;
    }
    if (ReferenceState == EReferenceState::Computing)
    {
        // A type that holds itself through a container: assume the worst while its own answer is worked out.
        return BwReflection::REF_All;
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
    ReferenceState = EReferenceState::Computing;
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
    ReferenceKinds = Kinds;
    ReferenceState = EReferenceState::Known;
}
