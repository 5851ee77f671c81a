#pragma once

#include "Collision/CollisionTypes.h"
#include "Components/BoxSphereBounds.h"
#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "Text/Name.h"
#include "UObject/WeakObjectPtr.h"

#include "PrimitiveComponent.generated.h"

class UCollisionScene;
class UMaterialInstanceDynamic;
class UMaterialInterface;
struct FCollisionBody;
struct FCollisionQueryParams;
struct FHitResult;

// A component with a shape: what the renderer will draw (its bounds, materials, shadow and render-state
// flags) and what traces meet (its collision settings and bodies). While registered in a world it stands in
// the world's collision scene; whether traces meet it is decided as they run, so a change of its settings,
// or of its actor's collision switch, counts at once.
UCLASS(Abstract)
class UPrimitiveComponent : public USceneComponent
{
    GENERATED_BODY()
public:
    UPrimitiveComponent();
    ~UPrimitiveComponent() override;

    // Collision. A profile sets the collision switch, the object type and every channel's answer at once; a
    // change of one of them afterwards makes the profile "Custom". An unknown profile is refused with a warning.
    void SetCollisionProfileName(FName InCollisionProfileName);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionEnabled(ECollisionEnabled NewType);
    // The component's own setting, or NoCollision while its actor's collision is off.
    ECollisionEnabled GetCollisionEnabled() const;
    bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
    bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return CollisionResponses; }

    // The nearest hit of the segment on the component's collision bodies, whatever its collision settings.
    // Item, FaceIndex, Actor and Component are filled in; bBlockingHit is left to the caller.
    virtual bool LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                    const FCollisionQueryParams& Params);
    // The shapes traces meet, in the world (appended). Complex asks for triangles where the component has them.
    virtual void GetCollisionBodies(bool bTraceComplex, TArray<FCollisionBody>& OutBodies) const;

    // Flags kept for systems that come later (overlap events, navigation); nothing reads them yet.
    void SetGenerateOverlapEvents(const bool bInGenerateOverlapEvents)
    {
        bGenerateOverlapEvents = bInGenerateOverlapEvents;
    }
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    void SetCanEverAffectNavigation(const bool bRelevant) { bCanEverAffectNavigation = bRelevant; }
    bool CanEverAffectNavigation() const { return bCanEverAffectNavigation; }

    // Drawing.
    void SetCastShadow(bool bNewCastShadow);
    // Tells the renderer to take the component's data again (instances, sections, materials); each call
    // counts up the serial it compares with what it last took.
    void MarkRenderStateDirty() { ++RenderStateSerial; }
    uint32 GetRenderStateSerial() const { return RenderStateSerial; }

    // Materials, by slot. The base has none.
    virtual int32 GetNumMaterials() const;
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
    // The slot's material as a dynamic instance the caller can change: the slot's own when it is one already,
    // else a new instance of it (of SourceMaterial, set on the slot first, when given), put on the slot. Null,
    // with a warning, when the slot has no material.
    UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex,
                                                            UMaterialInterface* SourceMaterial = nullptr,
                                                            FName OptionalName = NAME_None);

    // Bounds in the world under the transform; the base is a point at the transform's location.
    virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
    // Bounds follow the component's moves and its data changes; this works them out again now.
    void UpdateBounds();
    // Where the component is in the world, as of its last move or data change. After a move they are worked out
    // when first asked for: most moving things are moved every frame, and only a picture or a trace asks.
    const FBoxSphereBounds& GetBounds() const
    {
        // A transform behind its parent's move catches up first, which marks the bounds moved.
        GetComponentTransform();
        if (bBoundsMoved)
        {
            WorkOutBounds();
        }
        return Bounds;
    }

    void OnRegister() override;
    void OnUnregister() override;
    // Works the bounds out again, for data set from outside (a map) after registration.
    void BeginPlay() override;
    void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport) override;
    void BeginDestroy() override;

    UPROPERTY() bool CastShadow = true;

protected:
    UPROPERTY() FName CollisionProfileName;
    UPROPERTY() ECollisionEnabled CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    UPROPERTY() ECollisionChannel ObjectType = ECC_WorldStatic;
    UPROPERTY() FCollisionResponseContainer CollisionResponses;
    UPROPERTY() bool bGenerateOverlapEvents = true;
    UPROPERTY() bool bCanEverAffectNavigation = true;

private:
    friend class UCollisionScene;

    void LeaveCollisionScene();
    void WorkOutBounds() const;

    // The scene it stands in and its place there, kept by the scene.
    TWeakObjectPtr<UCollisionScene> CollisionScene;
    int32 CollisionSceneIndex = INDEX_NONE;
    uint32 RenderStateSerial = 0;
    mutable FBoxSphereBounds Bounds;
    // Moved since the bounds were last worked out.
    mutable bool bBoundsMoved = false;
};
