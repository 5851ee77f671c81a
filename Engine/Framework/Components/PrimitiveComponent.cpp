/*
 * Holds the collision settings, material access and bounds that drawn components share. A real
 * change through a collision setter turns the profile name into the custom one, while loading a
 * profile fills in name and settings together. Registration puts the component into the world's
 * collision scene, and both unregistering and destruction take it out. Moves only flag the bounds
 * as stale, and the next reader works them out. Materials and collision bodies are empty here, for
 * subclasses to supply.
 */
#include "Components/PrimitiveComponent.h"

#include "Collision/CollisionBody.h"
#include "Collision/CollisionQueryParams.h"
#include "Collision/CollisionScene.h"
#include "Components/ComponentLogs.h"
#include "Engine/CollisionProfile.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"

UPrimitiveComponent::UPrimitiveComponent() : CollisionProfileName(UCollisionProfile::CustomCollisionProfileName) {}

UPrimitiveComponent::~UPrimitiveComponent() = default;

void UPrimitiveComponent::SetCollisionProfileName(const FName InCollisionProfileName)
{
    FCollisionResponseTemplate Template;
    if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetCollisionProfileName: %s has no collision profile %s",
               *GetFullName(), *InCollisionProfileName.ToString());
        return;
    }
    // Written straight to the fields, since the setters would turn the name back into the custom
    // one. A failed lookup has returned by now, so an unknown name leaves all four as they were.
    CollisionProfileName = Template.Name;
    CollisionEnabled = Template.CollisionEnabled;
    ObjectType = Template.ObjectType;
    CollisionResponses = Template.ResponseToChannels;
}

void UPrimitiveComponent::SetCollisionEnabled(const ECollisionEnabled NewType)
{
    if (CollisionEnabled != NewType)
    {
        CollisionEnabled = NewType;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

ECollisionEnabled UPrimitiveComponent::GetCollisionEnabled() const
{
    const AActor* const Owner = GetOwner();
    return Owner && !Owner->GetActorEnableCollision() ? ECollisionEnabled::NoCollision : CollisionEnabled;
}

void UPrimitiveComponent::SetCollisionObjectType(const ECollisionChannel Channel)
{
    if (static_cast<int32>(Channel) >= NumCollisionChannels)
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetCollisionObjectType: %s can't take channel %d", *GetFullName(),
               static_cast<int32>(Channel));
        return;
    }
    if (ObjectType != Channel)
    {
        ObjectType = Channel;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

void UPrimitiveComponent::SetCollisionResponseToChannel(const ECollisionChannel Channel,
                                                        const ECollisionResponse NewResponse)
{
    // The change is made on a copy, so that SetCollisionResponseToChannels can still see a
    // difference from the current answers; changed in place, they would compare equal and the
    // profile name would stay.
    FCollisionResponseContainer Responses = CollisionResponses;
    if (!Responses.SetResponse(Channel, NewResponse))
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetCollisionResponseToChannel: %s has no channel %d", *GetFullName(),
               static_cast<int32>(Channel));
        return;
    }
    SetCollisionResponseToChannels(Responses);
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(const ECollisionResponse NewResponse)
{
    SetCollisionResponseToChannels(FCollisionResponseContainer(NewResponse));
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    if (CollisionResponses != NewResponses)
    {
        CollisionResponses = NewResponses;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(const ECollisionChannel Channel) const
{
    return CollisionResponses.GetResponse(Channel);
}

bool UPrimitiveComponent::LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                             const FCollisionQueryParams& Params)
{
    TArray<FCollisionBody> Bodies;
    GetCollisionBodies(Params.bTraceComplex, Bodies);
    const FCollisionBody* Nearest = nullptr;
    FShapeHit NearestHit;
    for (const FCollisionBody& Body : Bodies)
    {
        FShapeHit Hit;
        // Strictly less, so of two bodies hit at the same time the earlier in the list is kept:
        // hits at 0.6, 0.3 and 0.3 give the second.
        if (Body.LineTrace(Start, End, Hit) && (!Nearest || Hit.Time < NearestHit.Time))
        {
            Nearest = &Body;
            NearestHit = Hit;
        }
    }
    if (!Nearest)
    {
        return false;
    }
    OutHit = UCollisionScene::MakeHitResult(*this, *Nearest, NearestHit, Start, End);
    return true;
}

void UPrimitiveComponent::GetCollisionBodies(bool, TArray<FCollisionBody>&) const {}

void UPrimitiveComponent::SetCastShadow(const bool bNewCastShadow)
{
    if (CastShadow != bNewCastShadow)
    {
        CastShadow = bNewCastShadow;
        MarkRenderStateDirty();
    }
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
    return 0;
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32) const
{
    return nullptr;
}

void UPrimitiveComponent::SetMaterial(int32, UMaterialInterface*) {}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(const int32 ElementIndex,
                                                                             UMaterialInterface* SourceMaterial,
                                                                             const FName OptionalName)
{
    // A given source replaces the slot's material even when that is already a dynamic instance.
    // The slot is then read back, because SetMaterial may refuse the index or, as in the base, do
    // nothing; a slot still empty ends in the warning below.
    if (SourceMaterial)
    {
        SetMaterial(ElementIndex, SourceMaterial);
    }
    UMaterialInterface* const Material = GetMaterial(ElementIndex);
    if (!Material)
    {
        UE_LOG(LogPrimitiveComponent, Warning, "CreateDynamicMaterialInstance on %s: material slot %d has no material",
               *GetFullName(), ElementIndex);
        return nullptr;
    }
    // An instance already on the slot is shared, not copied, so repeated calls give the same
    // object and OptionalName then has no effect.
    if (UMaterialInstanceDynamic* const Existing = Cast<UMaterialInstanceDynamic>(Material))
    {
        return Existing;
    }
    UMaterialInstanceDynamic* const Instance = UMaterialInstanceDynamic::Create(Material, this, OptionalName);
    if (Instance)
    {
        SetMaterial(ElementIndex, Instance);
    }
    return Instance;
}

FBoxSphereBounds UPrimitiveComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

void UPrimitiveComponent::UpdateBounds()
{
    WorkOutBounds();
}

void UPrimitiveComponent::WorkOutBounds() const
{
    // The transform is fetched first because catching up with a parent's move can set bBoundsMoved
    // again; clearing the flag any earlier would leave it set on fresh bounds.
    Bounds = CalcBounds(GetComponentTransform());
    bBoundsMoved = false;
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    // Bounds are up to date before the collision scene gets the component. In a world without that
    // scene the component is simply not added, and LeaveCollisionScene copes with that.
    UpdateBounds();
    if (UCollisionScene* const Scene = UWorld::GetSubsystem<UCollisionScene>(GetWorld()))
    {
        Scene->AddComponent(this);
    }
}

void UPrimitiveComponent::OnUnregister()
{
    LeaveCollisionScene();
    Super::OnUnregister();
}

void UPrimitiveComponent::BeginPlay()
{
    Super::BeginPlay();
    UpdateBounds();
}

void UPrimitiveComponent::OnUpdateTransform(const EUpdateTransformFlags UpdateTransformFlags,
                                            const ETeleportType Teleport)
{
    Super::OnUpdateTransform(UpdateTransformFlags, Teleport);
    // Ten moves between two reads of the bounds cost one CalcBounds, not ten.
    bBoundsMoved = true;
}

void UPrimitiveComponent::BeginDestroy()
{
    LeaveCollisionScene();
    Super::BeginDestroy();
}

// Runs on unregistering and again on destruction; the second run finds the pointer null and
// removes nothing. The removal comes before the reset because CollisionSceneIndex is the
// component's place in the scene, which the scene keeps.
void UPrimitiveComponent::LeaveCollisionScene()
{
    if (UCollisionScene* const Scene = CollisionScene.Get())
    {
        Scene->RemoveComponent(this);
    }
    CollisionScene = nullptr;
    CollisionSceneIndex = INDEX_NONE;
}
