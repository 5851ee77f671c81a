#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "CollisionTypes.generated.h"

// What a trace is for, or what kind of thing a colliding component is (its object type): each component says
// how it answers every channel. Stored in maps and profiles, so the numbers are fixed.
UENUM()
enum ECollisionChannel : uint8
{
    // Object types.
    ECC_WorldStatic = 0,
    ECC_WorldDynamic = 1,
    ECC_Pawn = 2,
    // Trace channels: what can be seen, what the camera may not pass through.
    ECC_Visibility = 3,
    ECC_Camera = 4,
    // Object types.
    ECC_PhysicsBody = 5,
    ECC_Vehicle = 6,
    ECC_Destructible = 7,
    ECC_MAX UMETA(Hidden),
};

inline constexpr int32 NumCollisionChannels = static_cast<int32>(ECC_MAX);

// How a component answers a channel. Ordered: a query takes the weaker of two answers.
UENUM()
enum ECollisionResponse : uint8
{
    ECR_Ignore = 0,
    // Reported by multi-hit traces, which go on through it.
    ECR_Overlap = 1,
    // Stops a trace.
    ECR_Block = 2,
};

// Whether a component takes part in queries (traces) and in physics (which this game has none of; kept as
// data for the engine's shape of the settings).
UENUM()
enum class ECollisionEnabled : uint8
{
    NoCollision = 0,
    QueryOnly = 1,
    PhysicsOnly = 2,
    QueryAndPhysics = 3,
};

inline constexpr bool CollisionEnabledHasQuery(const ECollisionEnabled Enabled)
{
    return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

inline constexpr bool CollisionEnabledHasPhysics(const ECollisionEnabled Enabled)
{
    return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

// The object types in the order of the engine's object-type list, for traces by object type.
UENUM()
enum EObjectTypeQuery : uint8
{
    ObjectTypeQuery1 = 0,
    ObjectTypeQuery2 = 1,
    ObjectTypeQuery3 = 2,
    ObjectTypeQuery4 = 3,
    ObjectTypeQuery5 = 4,
    ObjectTypeQuery6 = 5,
};

// The channel of an entry of the object-type list (WorldStatic, WorldDynamic, Pawn, PhysicsBody, Vehicle,
// Destructible, in that order), and back; ECC_MAX for a value outside the list.
ECollisionChannel ConvertToCollisionChannel(EObjectTypeQuery ObjectType);
// False for a trace channel (Visibility, Camera), which is no object type.
bool ConvertToObjectType(ECollisionChannel Channel, EObjectTypeQuery& OutObjectType);

// A component's answer to every channel.
USTRUCT()
struct FCollisionResponseContainer
{
    GENERATED_BODY()

    FCollisionResponseContainer() = default;
    explicit FCollisionResponseContainer(ECollisionResponse Response) { SetAllChannels(Response); }

    // Ignore for a channel out of range.
    ECollisionResponse GetResponse(ECollisionChannel Channel) const;
    // False (nothing changes) for a channel out of range.
    bool SetResponse(ECollisionChannel Channel, ECollisionResponse Response);
    void SetAllChannels(ECollisionResponse Response);
    // Every channel that answered OldResponse answers NewResponse.
    void ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);

    bool operator==(const FCollisionResponseContainer& Other) const;
    bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

    UPROPERTY() ECollisionResponse WorldStatic = ECR_Block;
    UPROPERTY() ECollisionResponse WorldDynamic = ECR_Block;
    UPROPERTY() ECollisionResponse Pawn = ECR_Block;
    UPROPERTY() ECollisionResponse Visibility = ECR_Block;
    UPROPERTY() ECollisionResponse Camera = ECR_Block;
    UPROPERTY() ECollisionResponse PhysicsBody = ECR_Block;
    UPROPERTY() ECollisionResponse Vehicle = ECR_Block;
    UPROPERTY() ECollisionResponse Destructible = ECR_Block;

private:
    // The field that holds the channel's answer; null out of range.
    ECollisionResponse* FindResponse(ECollisionChannel Channel);
};
