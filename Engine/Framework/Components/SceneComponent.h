#pragma once

#include "Components/ActorComponent.h"
#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineTypes.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "UObject/ObjectPtr.h"

#include "SceneComponent.generated.h"

class USceneComponent;

namespace BwSceneComponentPrivate
{
// Counts the changes of any component's parent or children (and registrations, after which fields set from
// outside, a map's or a copy's, may have changed them).
extern uint64 GTreeChanges;
} // namespace BwSceneComponentPrivate

// How a component may change while the game runs, for the renderer and its lighting. Saved with maps and read by
// the game's lighting records, so the numbers are fixed.
UENUM()
enum class EComponentMobility : uint8
{
    // Placed once; its lighting may be worked out ahead.
    Static = 0,
    // Stays put, but its light's colour and brightness may change.
    Stationary = 1,
    // May move at any time.
    Movable = 2,
};

// The transform-updated notice: the component whose world transform changed, why, and how it reached physics.
DECLARE_MULTICAST_DELEGATE_ThreeParams(FTransformUpdated, USceneComponent*, EUpdateTransformFlags, ETeleportType);

// A component with a place: a transform relative to the component it is attached to (or to the world when it
// has no parent). Its world transform follows every change of its own or its parents' relative transforms.
UCLASS()
class USceneComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    USceneComponent();
    ~USceneComponent() override;

    // For constructors: the parent the component is attached to, keeping its relative transform.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    // Attaches to the parent (detaching from any other first, keeping the world transform), applying the rules
    // to the relative transform. False, with a log line, for a null parent, the component itself or a parent
    // attached below it.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent.Get(); }
    FName GetAttachSocketName() const { return AttachSocketName; }
    const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
    // The children in attachment order; with bIncludeAllDescendants, theirs after each, depth first.
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    // The component is attached, at any depth, below the other.
    bool IsAttachedTo(const USceneComponent* Other) const;

    const FVector& GetRelativeLocation() const { return RelativeLocation; }
    const FRotator& GetRelativeRotation() const { return RelativeRotation; }
    const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(const FVector& NewLocation);
    void SetRelativeRotation(const FRotator& NewRotation);
    void SetRelativeRotation(const FQuat& NewRotation);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
    void SetRelativeScale3D(const FVector& NewScale3D);
    void SetRelativeTransform(const FTransform& NewTransform);

    // A component that moved, or whose parent moved, catches up here when first read (UpdateComponentToWorld).
    const FTransform& GetComponentTransform() const
    {
        if (bTransformBehind)
        {
            WorkOutComponentToWorld(EUpdateTransformFlags::PropagateFromParent);
        }
        return ComponentToWorld;
    }
    // Changes each time the world transform does: while it stays the same, so does every bit of
    // GetComponentTransform(). Whoever keeps what it worked out from the transform compares one number.
    uint32 GetTransformVersion() const
    {
        GetComponentTransform();
        return TransformVersion;
    }
    // GetTransformVersion() == Version, known without catching up: false while the component is behind a move
    // (its own or a parent's), whatever the move did. For whoever checks often and can take the long way then.
    bool IsKnownTransformVersion(const uint32 Version) const
    {
        return !bTransformBehind && TransformVersion == Version;
    }
    // Raised as soon as the world transform may change (a move of the component or of a parent, even one that
    // waits to be worked out) and by a kind of component when what it holds in its own space changes: while it
    // stays the same, whatever the component places in the world stands where it did. One number to compare for
    // whoever checks every step.
    uint32 GetChangeNumber() const { return ChangeNumber; }
    FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
    FRotator GetComponentRotation() const { return GetComponentTransform().Rotator(); }
    FQuat GetComponentQuat() const { return GetComponentTransform().GetRotation(); }
    FVector GetComponentScale() const { return GetComponentTransform().GetScale3D(); }
    // World values: turned into the relative ones the component keeps.
    void SetWorldLocation(const FVector& NewLocation)
    {
        // A root walking every frame that is behind with nothing listening only notes its move, as
        // UpdateComponentToWorld would find: inline, as the call would cost as much as the rest.
        if (!AttachParent && bTransformBehind && IsUnheardStill())
        {
            RelativeLocation = NewLocation;
            return;
        }
        SetWorldLocationNow(NewLocation);
    }
    void SetWorldRotation(const FRotator& NewRotation);
    void SetWorldRotation(const FQuat& NewRotation);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
    void SetWorldScale3D(const FVector& NewScale3D);
    void SetWorldTransform(const FTransform& NewTransform);
    // With an absolute rotation the component keeps its own rotation in the world, whatever its parent's (its
    // place still follows the parent).
    void SetUsingAbsoluteRotation(bool bInAbsoluteRotation);
    bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }

    void SetMobility(const EComponentMobility NewMobility) { Mobility = NewMobility; }
    EComponentMobility GetMobility() const { return Mobility; }

    // Visible when its own flag is set and it is not hidden in game.
    bool IsVisible() const { return bVisible && !bHiddenInGame; }
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);

    // The world transform of a named place on the component (components with sockets say where theirs
    // are); the component's own for any other name.
    virtual FTransform GetSocketTransform(FName InSocketName) const;
    // Works out the world transform from the relative one and the parent's, then the children's. Where nobody
    // hears of the move (no binding to the notice at or below the component) that waits until the transform is
    // first read: most moving things are moved every frame, and only a picture reads their meshes.
    void UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None);
    // After the world transform changed (the component's own change, or its parent's), before the notice. For
    // a move that waited it comes when the new transform is first read.
    virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport);
    // The world transform is worked out again: the relative one may have been set from outside (a map, a copy).
    void OnRegister() override;
    // Detaches from the parent and lets the children go, each keeping its world transform.
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

    // Raised whenever the world transform changes: for the component's own moves and when a parent's move
    // carries it (PropagateFromParent), after its children have moved. A binding here makes the component (and
    // what it is attached to) move at once instead of when read.
    FTransformUpdated TransformUpdated;
    UPROPERTY() bool bVisible = true;
    UPROPERTY() bool bHiddenInGame = false;
    // What the renderer may assume; moving is allowed whatever it says.
    UPROPERTY() EComponentMobility Mobility = EComponentMobility::Movable;

protected:
    // For a kind of component whose contents changed in its own space.
    void RaiseChangeNumber() const { ++ChangeNumber; }

private:
    // SetWorldLocation's way when its move is not only noted.
    void SetWorldLocationNow(const FVector& NewLocation);
    // The parent's world transform, or the identity.
    FTransform GetParentToWorld() const;
    void RemoveFromParent();
    // Each child follows the move, from a copy of the list.
    void UpdateChildTransforms();
    // Nothing at or below the component listens for its moves: known without a look while no delegate gained a
    // binding and no component tree changed since a look found it so.
    bool MayFallBehind() const;
    // A look that found nothing listening still holds: no delegate gained a binding and no tree changed since.
    bool IsUnheardStill() const
    {
        return Unheard.bKnown && Unheard.Bindings == GetMulticastBindingsMade() &&
               Unheard.Trees == BwSceneComponentPrivate::GTreeChanges;
    }
    // The look itself: no binding at or below the component.
    bool IsUnheardBelow() const;
    // Some component's parent or children changed, or a component registered (its fields may have been set from
    // outside): what was known unheard may no longer be.
    static void NoteTreeChanged();
    // The component and everything below it are behind their own and their parents' moves.
    void FallBehind();
    // UpdateComponentToWorld's work, done now; children that may fall behind wait until they are read.
    void WorkOutComponentToWorld(EUpdateTransformFlags UpdateTransformFlags) const;
    // RelativeRotation as a quaternion, worked out again only when the rotation's bits changed: a child that
    // rides on a moving parent keeps its rotation, and every frame asked for its quaternion afresh.
    const FQuat& GetRelativeRotationQuat() const;
    // The relative location that gives the world location under the parent's world transform: a root's own.
    FVector WorldToRelativeLocation(const FTransform& ParentToWorld, const FVector& WorldLocation) const;
    // The relative rotation that gives the world rotation under the parent's world transform.
    FQuat WorldToRelativeRotation(const FTransform& ParentToWorld, const FQuat& WorldRotation) const;
    // The same as a rotator, remembered for the last rotation asked: an actor that walks without turning is
    // set the same rotation every frame, and the round trip through a quaternion is the dearest part of it.
    FRotator WorldToRelativeRotator(const FTransform& ParentToWorld, const FRotator& WorldRotation) const;
    // The relative transform under the parent's world transform, with what the parent's turn and scale make
    // of the relative one remembered: a child of a moving actor that doesn't turn only adds the new place.
    FTransform ComposeWithParent(const FTransform& ParentToWorld) const;

    UPROPERTY() FVector RelativeLocation = FVector::ZeroVector;
    UPROPERTY() FRotator RelativeRotation = FRotator::ZeroRotator;
    // What GetRelativeRotationQuat last worked out, and from which rotation.
    mutable FQuat RelativeRotationQuat = FQuat::Identity;
    mutable FRotator RotationOfRelativeQuat = FRotator::ZeroRotator;
    mutable bool bRelativeQuatKnown = false;
    UPROPERTY() FVector RelativeScale3D = FVector::OneVector;
    UPROPERTY() TObjectPtr<USceneComponent> AttachParent;
    UPROPERTY() FName AttachSocketName;
    UPROPERTY() TArray<TObjectPtr<USceneComponent>> AttachChildren;
    UPROPERTY() bool bAbsoluteRotation = false;

    // Mutable: reading a transform that fell behind works it out.
    mutable FTransform ComponentToWorld;
    // The component or a parent moved since ComponentToWorld was worked out.
    mutable bool bTransformBehind = false;
    // Counts the changes of ComponentToWorld.
    mutable uint32 TransformVersion = 0;
    // See GetChangeNumber.
    mutable uint32 ChangeNumber = 0;
    // When MayFallBehind last found nothing listening: the binding and tree counts then, or none.
    struct FUnheardStamp
    {
        uint64 Bindings = 0;
        uint64 Trees = 0;
        bool bKnown = false;
    };
    mutable FUnheardStamp Unheard;

    // What WorldToRelativeRotator last worked out, and from what.
    struct FRotatorUnderParent
    {
        FRotator World = FRotator::ZeroRotator;
        FQuat ParentRotation = FQuat::Identity;
        bool bAbsolute = false;
        bool bKnown = false;
        FRotator Relative = FRotator::ZeroRotator;
    };
    mutable FRotatorUnderParent RelativeOfWorldRotation;
    // What ComposeWithParent last worked out, and from what; the result's translation is Offset plus the
    // parent's translation.
    struct FComposedWithParent
    {
        FQuat ParentRotation = FQuat::Identity;
        FVector ParentScale = FVector::OneVector;
        FQuat Rotation = FQuat::Identity;
        FVector Location = FVector::ZeroVector;
        FVector Scale = FVector::OneVector;
        bool bKnown = false;
        FQuat WorldRotation = FQuat::Identity;
        FVector Offset = FVector::ZeroVector;
        FVector WorldScale = FVector::OneVector;
    };
    mutable FComposedWithParent Composed;
};
