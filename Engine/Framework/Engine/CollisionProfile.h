#pragma once

#include "Collision/CollisionTypes.h"
#include "Text/Name.h"
#include "UObject/Object.h"

#include "CollisionProfile.generated.h"

// The settings a collision profile gives a component at once.
struct FCollisionResponseTemplate
{
    FName Name;
    ECollisionEnabled CollisionEnabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer ResponseToChannels;
};

// The engine's named collision profiles, as its default settings define them:
//   "NoCollision"        no collision, world static, ignores every channel;
//   "BlockAll"           queries and physics, world static, blocks every channel;
//   "BlockAllDynamic"    queries and physics, world dynamic, blocks every channel;
//   "OverlapAll"         queries only, world static, overlaps every channel;
//   "OverlapAllDynamic"  queries only, world dynamic, overlaps every channel.
// A component whose settings were changed one by one has the profile "Custom".
UCLASS(Transient)
class UCollisionProfile : public UObject
{
    GENERATED_BODY()
public:
    static const FName NoCollision_ProfileName;
    static const FName BlockAll_ProfileName;
    static const FName BlockAllDynamic_ProfileName;
    static const FName OverlapAll_ProfileName;
    static const FName OverlapAllDynamic_ProfileName;
    static const FName CustomCollisionProfileName;

    static UCollisionProfile* Get();

    // False, leaving the out value alone, for a name that is no profile ("Custom" included).
    bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;
};
