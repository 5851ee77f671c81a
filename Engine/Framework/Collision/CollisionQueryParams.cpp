/*
 * Holds what a trace passes over and which object types it asks for. The Add methods of the first
 * type fill two pointer lists, dropping null and repeats, and IsIgnored reads them back when a
 * scene considers a component. The object query keeps a bit mask instead, which its constructors
 * fill through AddObjectTypesToQuery, so that one range check guards the bits they set.
 */
#include "Collision/CollisionQueryParams.h"

#include "Components/PrimitiveComponent.h"

#include <algorithm>

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(const FName InTraceTag, const bool bInTraceComplex,
                                             const AActor* InIgnoreActor)
    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
    // The default null actor adds nothing, so a tag alone gives empty lists.
    AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
    // Repeats are kept out because IsIgnored walks the list from the front, and a longer list
    // slows that search.
    if (InIgnoreActor && !IsIgnored(InIgnoreActor))
    {
        IgnoredActors.push_back(InIgnoreActor);
    }
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
    for (const AActor* const Actor : InIgnoreActors)
    {
        AddIgnoredActor(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
    if (InIgnoreComponent && !IsIgnored(InIgnoreComponent))
    {
        IgnoredComponents.push_back(InIgnoreComponent);
    }
}

bool FCollisionQueryParams::IsIgnored(const AActor* Actor) const
{
    return Actor && std::find(IgnoredActors.begin(), IgnoredActors.end(), Actor) != IgnoredActors.end();
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
    // Most traces ignore nothing: they need not look up every component's owner.
    if (!Component || (IgnoredActors.empty() && IgnoredComponents.empty()))
    {
        return false;
    }
    // The owner is looked up at the time of the query, so a component the actor gains after it was
    // added is passed over too. Without an owner the first test is false and the second list
    // decides.
    return IsIgnored(Component->GetOwner()) ||
           std::find(IgnoredComponents.begin(), IgnoredComponents.end(), Component) != IgnoredComponents.end();
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(const InitType QueryType)
{
    switch (QueryType)
    {
    case AllObjects:
        // Sets bits 0, 1, 2, 5, 6 and 7, a mask of 0xE7. Visibility (3) and Camera (4) stay clear,
        // being no object types.
        for (const ECollisionChannel Channel :
             {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible})
        {
            AddObjectTypesToQuery(Channel);
        }
        break;
    case AllStaticObjects:
        AddObjectTypesToQuery(ECC_WorldStatic);
        break;
    case AllDynamicObjects:
        for (const ECollisionChannel Channel :
             {ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible})
        {
            AddObjectTypesToQuery(Channel);
        }
        break;
    }
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(const TArray<EObjectTypeQuery>& ObjectTypes)
{
    for (const EObjectTypeQuery ObjectType : ObjectTypes)
    {
        // An entry outside the object-type list converts to ECC_MAX, which is dropped, so the
        // other entries still count.
        AddObjectTypesToQuery(ConvertToCollisionChannel(ObjectType));
    }
}

void FCollisionObjectQueryParams::AddObjectTypesToQuery(const ECollisionChannel QueryChannel)
{
    // ECC_MAX is 8, so the shift stays between 0 and 7; a shift of 32 or more would be undefined
    // on this mask.
    if (static_cast<int32>(QueryChannel) < NumCollisionChannels)
    {
        ObjectTypesToQuery |= 1u << static_cast<uint32>(QueryChannel);
    }
}

void FCollisionObjectQueryParams::RemoveObjectTypesToQuery(const ECollisionChannel QueryChannel)
{
    if (static_cast<int32>(QueryChannel) < NumCollisionChannels)
    {
        ObjectTypesToQuery &= ~(1u << static_cast<uint32>(QueryChannel));
    }
}

bool FCollisionObjectQueryParams::HasObjectType(const ECollisionChannel Channel) const
{
    return static_cast<int32>(Channel) < NumCollisionChannels &&
           (ObjectTypesToQuery & (1u << static_cast<uint32>(Channel))) != 0;
}
