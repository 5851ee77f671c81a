#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include <span>

#include "BwCosmeticsCatalogue.generated.h"

// Which slot of FBwCosmetics an item fills; the numbers follow the order of its fields.
UENUM()
enum class EBwCosmeticKind : uint8
{
    Ping = 0,
    Pen = 1,
    Ring = 2,
    Banner = 3,
    Hat = 4,
    TowerLook = 5,
};

struct FBwCosmeticUnlocks;

// One cosmetic a player can wear, and what unlocks it.
USTRUCT()
struct FBwCosmeticItem
{
    GENERATED_BODY()

    // The player's counts reach every requirement (BwCosmeticsRules.cpp).
    bool IsUnlocked(const FBwCosmeticUnlocks& Unlocks) const;

    UPROPERTY() EBwCosmeticKind Kind = EBwCosmeticKind::Ping;
    // The value stored in the slot; none for the kind's default item.
    UPROPERTY() FName Id;
    UPROPERTY() FString DisplayName;
    UPROPERTY() int32 CombosNeeded = 0;
    UPROPERTY() int32 SignaturesNeeded = 0;
    UPROPERTY() int32 PrestigeNeeded = 0;
    // A pen's colour, the gilded ring's; white for the rest.
    UPROPERTY() FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY() uint8 PingShape = 0;
    UPROPERTY() uint8 RingStyle = 0;
};

// The engine's basic shapes that hat looks are built from.
UENUM()
enum class EBwBasicShape : uint8
{
    Cone = 0,
    Sphere = 1,
    Cylinder = 2,
};

// One shape of a built-in hat look, in units of the hat's size, from the hat's seat (z up).
USTRUCT()
struct FBwHatShapeLayer
{
    GENERATED_BODY()

    UPROPERTY() EBwBasicShape Shape = EBwBasicShape::Cone;
    // The shape's size along each axis.
    UPROPERTY() FVector Scale = FVector(1.0, 1.0, 1.0);
    // Where the shape's centre sits.
    UPROPERTY() FVector Offset = FVector(0.0, 0.0, 0.0);
    UPROPERTY() FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    UPROPERTY() FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
};

// Every cosmetic, in the locker's order; made on the first call and kept for the process.
const TArray<FBwCosmeticItem>& BwCosmeticsCatalogue();
// The catalogue as a read-only view, in its order: what screens that only list items read.
std::span<const FBwCosmeticItem> BwAllCosmetics();
// A hat item that only prestige unlocks.
FBwCosmeticItem BwMakeHatItem(FName Id, const FString& DisplayName, int32 PrestigeNeeded);
// The locker's name for a kind; an unknown value reads as pings.
FText BwCosmeticKindName(EBwCosmeticKind Kind);
// The shapes of a built-in hat; empty for none or an id it doesn't know.
const TArray<FBwHatShapeLayer>& BwHatLook(FName HatId);
// The highest top of the hat's shapes in hat units; 0 for a hat without shapes.
float BwHatTop(FName HatId);
// The tower look that turns a tower's model into a party hat.
bool BwIsPartyHatTower(FName TowerLook);
