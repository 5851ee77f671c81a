/*
 * Sets up a piece of scenery as a replicated actor without a tick, and removes it on the host. The
 * root stays at the actor's origin while the mesh below it can be shifted to suit its model.
 */
#include "WorldActors/BwFoliage.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Net/UnrealNetwork.h"

namespace BwFoliagePrivate
{
constexpr float NetUpdatesPerSecond = 2.0f;
constexpr float SecondsAfterClearing = 0.5f;
} // namespace BwFoliagePrivate

ABwFoliage::ABwFoliage()
{
    PrimaryActorTick.bCanEverTick = false;
    SetReplicates(true);
    SetNetUpdateFrequency(BwFoliagePrivate::NetUpdatesPerSecond);
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    Mesh->SetupAttachment(Root);
    // Only cursor traces find it: it blocks the visibility channel and nothing else.
    Mesh->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Mesh->SetCollisionObjectType(ECC_WorldDynamic);
    // Must come before the visibility response, which it would otherwise reset to ignore.
    Mesh->SetCollisionResponseToAllChannels(ECR_Ignore);
    Mesh->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
}

void ABwFoliage::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // Initial-only values travel when the actor first reaches a joiner; a change made after that
    // isn't sent.
    DOREPLIFETIME_CONDITION(ABwFoliage, Index, COND_InitialOnly);
    DOREPLIFETIME_CONDITION(ABwFoliage, Kind, COND_InitialOnly);
    DOREPLIFETIME_CONDITION(ABwFoliage, Size, COND_InitialOnly);
}

void ABwFoliage::Clear()
{
    if (!HasAuthority())
    {
        return;
    }
    MulticastCleared();
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
    // Destroying the actor at once could close its channel before the multicast went out.
    SetLifeSpan(BwFoliagePrivate::SecondsAfterClearing);
}

FText ABwFoliage::GetThemedName() const
{
    static const char* const BuiltInNames[] = {"Tree", "Bush", "Rock"};
    // The second modulo brings negative kinds into range: -1 gives 2, a Rock.
    const int32 Look = ((Kind % 3) + 3) % 3;
    return FText::FromString(BuiltInNames[Look]);
}
