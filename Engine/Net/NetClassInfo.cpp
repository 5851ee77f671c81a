#include "NetClassInfo.h"

#include "Components/ActorComponent.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "Hash/Crc.h"
#include "NetLogs.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Function.h"
#include "UObject/Property.h"
#include "UObject/TypeRegistry.h"

#include <algorithm>

namespace BwNetClassInfoPrivate
{
// The items array of a fast array structure: its one TArray of FFastArraySerializerItem entries.
const FArrayProperty* FindFastArrayItems(const FProperty& Property)
{
    const FStructProperty* const StructProperty = CastField<FStructProperty>(&Property);
    if (!StructProperty || !StructProperty->GetStruct()->IsChildOf(FFastArraySerializer::StaticStruct()))
    {
        return nullptr;
    }
    for (const FProperty* const Field : StructProperty->GetStruct()->GetProperties())
    {
        const FArrayProperty* const Array = CastField<FArrayProperty>(Field);
        const FStructProperty* const Inner = Array ? CastField<FStructProperty>(Array->GetInner()) : nullptr;
        if (Inner && Inner->GetStruct()->IsChildOf(FFastArraySerializerItem::StaticStruct()))
        {
            return Array;
        }
    }
    return nullptr;
}

TArray<FLifetimeProperty> ListLifetimeProperties(const UClass* Class)
{
    TArray<FLifetimeProperty> Listed;
    UObject* const Default = Class->GetDefaultObject();
    if (const AActor* const Actor = Cast<AActor>(Default))
    {
        Actor->GetLifetimeReplicatedProps(Listed);
    }
    else if (const UActorComponent* const Component = Cast<UActorComponent>(Default))
    {
        Component->GetLifetimeReplicatedProps(Listed);
    }
    return Listed;
}

void HashText(uint32& Crc, const FString& Text)
{
    Crc = FCrc::StrCrc32(Text, Crc);
    Crc = FCrc::MemCrc32("\n", 1, Crc);
}

void HashStruct(uint32& Crc, const UStruct* Struct, TSet<const UStruct*>& Seen);
uint32 SumReplicatedTypes();

void HashProperty(uint32& Crc, const FProperty& Property, TSet<const UStruct*>& Seen)
{
    HashText(Crc, Property.GetName());
    HashText(Crc, Property.GetCPPType());
    HashText(Crc, FString::Printf("%d", Property.HasAnyPropertyFlags(CPF_RepSkip) ? 1 : 0));
    if (const FStructProperty* const StructProperty = CastField<FStructProperty>(&Property))
    {
        HashStruct(Crc, StructProperty->GetStruct(), Seen);
    }
    else if (const FArrayProperty* const Array = CastField<FArrayProperty>(&Property))
    {
        HashProperty(Crc, *Array->GetInner(), Seen);
    }
}

void HashStruct(uint32& Crc, const UStruct* Struct, TSet<const UStruct*>& Seen)
{
    if (!Seen.insert(Struct).second)
    {
        return;
    }
    for (const FProperty* const Property : Struct->GetProperties())
    {
        HashProperty(Crc, *Property, Seen);
    }
}
} // namespace BwNetClassInfoPrivate

const FNetClassInfo* FNetClassInfo::Get(const UClass* Class)
{
    static TMap<const UClass*, TUniquePtr<FNetClassInfo>> Cache;
    if (!Class || !(Class->IsChildOf(AActor::StaticClass()) || Class->IsChildOf(UActorComponent::StaticClass())))
    {
        return nullptr;
    }
    TUniquePtr<FNetClassInfo>& Entry = Cache[Class];
    if (!Entry)
    {
        Entry.reset(new FNetClassInfo(Class));
    }
    return Entry.get();
}

FNetClassInfo::FNetClassInfo(const UClass* InClass) : Class(InClass)
{
    using namespace BwNetClassInfoPrivate;
    const FProperty* const RoleProperty = AActor::StaticClass()->FindPropertyByName(FName("Role"));
    const FProperty* const RemoteRoleProperty = AActor::StaticClass()->FindPropertyByName(FName("RemoteRole"));
    for (const FLifetimeProperty& Listed : ListLifetimeProperties(Class))
    {
        if (!Listed.Property || Listed.Property == RoleProperty || Listed.Property == RemoteRoleProperty)
        {
            continue;
        }
        FNetFieldInfo Field;
        Field.Property = Listed.Property;
        Field.Condition = Listed.Condition;
        Field.FastArrayItems = FindFastArrayItems(*Listed.Property);
        if (const FName Notify = Listed.Property->GetRepNotifyFunc(); !Notify.IsNone())
        {
            Field.RepNotify = Class->FindFunctionByName(Notify);
            if (!Field.RepNotify)
            {
                UE_LOG(LogNet, Error, "%s.%s names %s to run when it arrives, which %s has no function of",
                       *Class->GetName(), *Listed.Property->GetName(), *Notify.ToString(), *Class->GetName());
            }
        }
        Fields.push_back(Field);
    }
    // The parent's calls first, so that a class's numbers extend its parent's.
    TArray<const UClass*> Chain;
    for (const UClass* Link = Class; Link; Link = Link->GetSuperClass())
    {
        Chain.push_back(Link);
    }
    std::reverse(Chain.begin(), Chain.end());
    for (const UClass* const Link : Chain)
    {
        for (UFunction* const Function : Link->GetFunctions())
        {
            if (Function->HasAnyFunctionFlags(FUNC_Net))
            {
                RemoteFunctions.push_back(Function);
            }
        }
    }
}

int32 FNetClassInfo::IndexOfFunction(const UFunction* Function) const
{
    const auto Found = std::find(RemoteFunctions.begin(), RemoteFunctions.end(), Function);
    return Found != RemoteFunctions.end() ? static_cast<int32>(Found - RemoteFunctions.begin()) : INDEX_NONE;
}

uint32 BwComputeNetChecksum()
{
    // The types are all registered once the libraries have loaded, so the sum never changes after.
    static const uint32 Checksum = BwNetClassInfoPrivate::SumReplicatedTypes();
    return Checksum;
}

uint32 BwNetClassInfoPrivate::SumReplicatedTypes()
{
    uint32 Crc = 0;
    TSet<const UStruct*> Seen;
    for (const UClass* const Class : BwReflection::FTypeRegistry::Get().GetClasses())
    {
        bool bNamed = false;
        const auto NameClass = [&]
        {
            if (!bNamed)
            {
                bNamed = true;
                HashText(Crc, Class->GetPathName());
            }
        };
        for (const FProperty* const Property : Class->GetOwnProperties())
        {
            if (Property->HasAnyPropertyFlags(CPF_Net))
            {
                NameClass();
                HashProperty(Crc, *Property, Seen);
            }
        }
        for (const UFunction* const Function : Class->GetFunctions())
        {
            if (Function->HasAnyFunctionFlags(FUNC_Net))
            {
                NameClass();
                HashText(Crc, Function->GetName());
                HashText(Crc, FString::Printf("%u", static_cast<uint32>(Function->GetFunctionFlags())));
                HashStruct(Crc, Function, Seen);
            }
        }
    }
    return Crc;
}
