/*
 * Converts between the object-type list and collision channels, and keeps one response per channel
 * in named fields. Both conversions read the same table, so they cannot disagree. The container's
 * methods reach the fields through FindResponse, whose switch alone ties a channel to its field.
 */
#include "Collision/CollisionTypes.h"

namespace BwCollisionTypesPrivate
{
// An entry's position is its EObjectTypeQuery value, so reordering changes what existing values
// mean. The two numberings part after Pawn: ObjectTypeQuery4 has the value 3 but stands for
// ECC_PhysicsBody, which is 5.
constexpr ECollisionChannel ObjectTypeChannels[] = {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn,
                                                    ECC_PhysicsBody, ECC_Vehicle,      ECC_Destructible};
constexpr int32 NumObjectTypes = static_cast<int32>(sizeof(ObjectTypeChannels) / sizeof(ObjectTypeChannels[0]));
} // namespace BwCollisionTypesPrivate

ECollisionChannel ConvertToCollisionChannel(const EObjectTypeQuery ObjectType)
{
    const int32 Index = static_cast<int32>(ObjectType);
    // The enum's underlying type is unsigned, so the index cannot be negative and the upper bound
    // is enough.
    return Index < BwCollisionTypesPrivate::NumObjectTypes ? BwCollisionTypesPrivate::ObjectTypeChannels[Index]
                                                           : ECC_MAX;
}

bool ConvertToObjectType(const ECollisionChannel Channel, EObjectTypeQuery& OutObjectType)
{
    for (int32 Index = 0; Index < BwCollisionTypesPrivate::NumObjectTypes; ++Index)
    {
        if (BwCollisionTypesPrivate::ObjectTypeChannels[Index] == Channel)
        {
            OutObjectType = static_cast<EObjectTypeQuery>(Index);
            return true;
        }
    }
    // OutObjectType is left as the caller had it.
    return false;
}

ECollisionResponse FCollisionResponseContainer::GetResponse(const ECollisionChannel Channel) const
{
    // The cast lets this const method share FindResponse; the result is only read, so the
    // container stays unchanged.
    const ECollisionResponse* const Response = const_cast<FCollisionResponseContainer*>(this)->FindResponse(Channel);
    return Response ? *Response : ECR_Ignore;
}

bool FCollisionResponseContainer::SetResponse(const ECollisionChannel Channel, const ECollisionResponse Response)
{
    ECollisionResponse* const Found = FindResponse(Channel);
    if (!Found)
    {
        return false;
    }
    *Found = Response;
    return true;
}

void FCollisionResponseContainer::SetAllChannels(const ECollisionResponse Response)
{
    for (int32 Channel = 0; Channel < NumCollisionChannels; ++Channel)
    {
        SetResponse(static_cast<ECollisionChannel>(Channel), Response);
    }
}

void FCollisionResponseContainer::ReplaceChannels(const ECollisionResponse OldResponse,
                                                  const ECollisionResponse NewResponse)
{
    for (int32 Channel = 0; Channel < NumCollisionChannels; ++Channel)
    {
        // Dereferenced below without a null test, which holds while every channel under
        // NumCollisionChannels has a case in FindResponse. A new channel needs its field and its
        // case together.
        ECollisionResponse* const Found = FindResponse(static_cast<ECollisionChannel>(Channel));
        if (*Found == OldResponse)
        {
            *Found = NewResponse;
        }
    }
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
    for (int32 Channel = 0; Channel < NumCollisionChannels; ++Channel)
    {
        if (GetResponse(static_cast<ECollisionChannel>(Channel)) !=
            Other.GetResponse(static_cast<ECollisionChannel>(Channel)))
        {
            return false;
        }
    }
    return true;
}

ECollisionResponse* FCollisionResponseContainer::FindResponse(const ECollisionChannel Channel)
{
    switch (Channel)
    {
    case ECC_WorldStatic:
        return &WorldStatic;
    case ECC_WorldDynamic:
        return &WorldDynamic;
    case ECC_Pawn:
        return &Pawn;
    case ECC_Visibility:
        return &Visibility;
    case ECC_Camera:
        return &Camera;
    case ECC_PhysicsBody:
        return &PhysicsBody;
    case ECC_Vehicle:
        return &Vehicle;
    case ECC_Destructible:
        return &Destructible;
    case ECC_MAX:
        break;
    }
    // Reached by ECC_MAX and by any number outside the enum.
    return nullptr;
}
