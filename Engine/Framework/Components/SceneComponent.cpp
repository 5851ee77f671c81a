/*
 * Keeps a tree of attached components and works out each one's place in the world from its
 * relative location, rotation and scale and its parent's world transform. Transform setters here
 * write the relative fields and then call UpdateComponentToWorld, which works the move out at once
 * or, where nothing at or below the component listens, only marks it and everything below it as
 * behind. A later reading catches up through WorkOutComponentToWorld, parents first. Remembered
 * results are reused only while their inputs match bit for bit, and a global count of tree changes
 * helps tell when the search for listeners must be repeated.
 */
#include "Components/SceneComponent.h"

#include "Engine/EngineLogs.h"
#include "GameFramework/Actor.h"
#include "Math/MathUtility.h"

#include <algorithm>
#include <array>

namespace BwSceneComponentPrivate
{
// Shared by all components and only compared for equality with the count in a stamp: one
// attachment anywhere makes every stamp out of date, at the cost of one new look each.
uint64 GTreeChanges = 0;

// One part of the relative transform as the rule has it: unchanged, the value that keeps the world one, or the
// target's own.
template <class T>
void ApplyAttachmentRule(const EAttachmentRule Rule, T& RelativeValue, const T& KeepWorldValue, const T& SnapValue)
{
    switch (Rule)
    {
    case EAttachmentRule::KeepRelative:
        break;
    case EAttachmentRule::KeepWorld:
        RelativeValue = KeepWorldValue;
        break;
    case EAttachmentRule::SnapToTarget:
        RelativeValue = SnapValue;
        break;
    }
}
} // namespace BwSceneComponentPrivate

USceneComponent::USceneComponent() = default;
USceneComponent::~USceneComponent() = default;

void USceneComponent::SetupAttachment(USceneComponent* InParent, const FName InSocketName)
{
    // The result is dropped, so a refused parent shows only as the log line and the component
    // stays as it was.
    AttachToComponent(InParent, FAttachmentTransformRules::KeepRelativeTransform, InSocketName);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                                        const FName SocketName)
{
    // Refusing a parent from below keeps the tree free of loops, which the walks up through
    // parents and down through children need in order to end. With B attached to A, attaching A to
    // B stops here because B->IsAttachedTo(A) is true.
    if (!Parent || Parent == this || Parent->IsAttachedTo(this))
    {
        UE_LOG(LogActor, Warning, "AttachToComponent: %s can't be attached to %s", *GetFullName(),
               Parent ? (Parent == this ? "itself" : "a component attached below it") : "nothing");
        return false;
    }
    // Already in place: the rules are not applied again, so SnapToTarget moves nothing here. The
    // same parent with another socket goes on and is detached first.
    if (AttachParent.Get() == Parent && AttachSocketName == SocketName)
    {
        return true;
    }
    if (AttachParent)
    {
        // This writes the world values into the relative fields, so a KeepRelative rule below
        // keeps those, not the values held under the old parent. With relative X 10 under an
        // unturned, unscaled parent at X 100, the new relative X is 110.
        DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    // Read before the parent changes: a move that waited is worked out under no parent.
    const FTransform World = GetComponentTransform();
    AttachParent = Parent;
    AttachSocketName = SocketName;
    Parent->AttachChildren.push_back(this);
    // Stamps taken above the new parent may say that nothing listens, while this component or one
    // below it has a binding.
    NoteTreeChanged();

    // The values that would leave the component where it stands. World X 150 under an unturned,
    // unscaled parent at X 100 gives 50 for KeepWorld; SnapToTarget would give 0.
    const FTransform Relative = World.GetRelativeTransform(GetParentToWorld());
    BwSceneComponentPrivate::ApplyAttachmentRule(AttachmentRules.LocationRule, RelativeLocation, Relative.GetLocation(),
                                                 FVector::ZeroVector);
    // With an absolute rotation the relative field holds the world rotation itself, so the
    // parent's turn must not be taken out of it.
    const FRotator KeepWorldRotation = bAbsoluteRotation ? World.Rotator() : Relative.Rotator();
    BwSceneComponentPrivate::ApplyAttachmentRule(AttachmentRules.RotationRule, RelativeRotation, KeepWorldRotation,
                                                 FRotator::ZeroRotator);
    BwSceneComponentPrivate::ApplyAttachmentRule(AttachmentRules.ScaleRule, RelativeScale3D, Relative.GetScale3D(),
                                                 FVector::OneVector);
    UpdateComponentToWorld();
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
    if (!AttachParent)
    {
        return;
    }
    // Read while the parent is still set: a move that waited has to be worked out under the old
    // parent, not under none.
    const FTransform World = GetComponentTransform();
    RemoveFromParent();
    // A part that isn't kept leaves its relative value alone, and that value now counts in the
    // world. Relative X 10 under an unturned, unscaled parent at X 100 becomes 110 with KeepWorld
    // and stays 10 otherwise.
    if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
    {
        RelativeLocation = World.GetLocation();
    }
    if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
    {
        RelativeRotation = World.Rotator();
    }
    if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
    {
        RelativeScale3D = World.GetScale3D();
    }
    UpdateComponentToWorld();
}

// Needs a parent, as it follows AttachParent without a check. It cuts both ends of the link and
// leaves the relative values and the world transform to the caller; the other siblings keep their
// order.
void USceneComponent::RemoveFromParent()
{
    TArray<TObjectPtr<USceneComponent>>& Siblings = AttachParent->AttachChildren;
    Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    NoteTreeChanged();
}

void USceneComponent::GetChildrenComponents(const bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.clear();
    // A lambda can't name itself, so it is handed itself as Self to go deeper. Children A (with
    // its child A1) and B come out as A, A1, B.
    const auto Collect = [&Children, bIncludeAllDescendants](const USceneComponent& Component, const auto& Self) -> void
    {
        for (const TObjectPtr<USceneComponent>& Child : Component.AttachChildren)
        {
            Children.push_back(Child.Get());
            if (bIncludeAllDescendants)
            {
                Self(*Child, Self);
            }
        }
    };
    Collect(*this, Collect);
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
    // The walk starts at the parent, so a component doesn't count as attached to itself; a null
    // Other gives false.
    for (const USceneComponent* Parent = AttachParent.Get(); Other && Parent; Parent = Parent->AttachParent.Get())
    {
        if (Parent == Other)
        {
            return true;
        }
    }
    return false;
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D);
}

const FQuat& USceneComponent::GetRelativeRotationQuat() const
{
    // Bits, not values: -0 and +0 are equal angles whose quaternions differ in a zero's sign.
    if (!bRelativeQuatKnown || !FMath::SameBits(RotationOfRelativeQuat, RelativeRotation))
    {
        RelativeRotationQuat = RelativeRotation.Quaternion();
        RotationOfRelativeQuat = RelativeRotation;
        bRelativeQuatKnown = true;
    }
    return RelativeRotationQuat;
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation)
{
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation)
{
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation)
{
    // Rotation is stored as a rotator, so the quaternion worked out from it later may differ in
    // its last bits from the one given.
    SetRelativeRotation(NewRotation.Rotator());
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    // Both fields are set before the single update, so a listener never hears of a half-made move.
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
    RelativeScale3D = NewScale3D;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
    RelativeLocation = NewTransform.GetLocation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld();
}

void USceneComponent::SetWorldLocationNow(const FVector& NewLocation)
{
    if (AttachParent)
    {
        SetRelativeLocation(WorldToRelativeLocation(GetParentToWorld(), NewLocation));
        return;
    }
    // A root needs no copy of the identity.
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation)
{
    SetWorldRotation(NewRotation.Quaternion());
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation)
{
    SetRelativeRotation(WorldToRelativeRotation(GetParentToWorld(), NewRotation));
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
    // Every moving actor's root comes here every frame: under the world its relative values are the world's,
    // without a copy of the identity to undo.
    if (!AttachParent)
    {
        // The rotation takes the same trip through a quaternion as under a parent, and its result
        // is remembered for the next call with the same rotation.
        SetRelativeLocationAndRotation(NewLocation, WorldToRelativeRotator(FTransform::Identity, NewRotation));
        return;
    }
    const FTransform ParentToWorld = GetParentToWorld();
    SetRelativeLocationAndRotation(WorldToRelativeLocation(ParentToWorld, NewLocation),
                                   WorldToRelativeRotator(ParentToWorld, NewRotation));
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale3D)
{
    // Undoes the parent's scale axis by axis: a world scale of 6 under a parent scaled by 2 is
    // kept as 3.
    SetRelativeScale3D(NewScale3D * FTransform::GetSafeScaleReciprocal(GetParentToWorld().GetScale3D()));
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform)
{
    FTransform Relative = NewTransform.GetRelativeTransform(GetParentToWorld());
    if (bAbsoluteRotation)
    {
        Relative.SetRotation(NewTransform.GetRotation());
    }
    SetRelativeTransform(Relative);
}

void USceneComponent::SetUsingAbsoluteRotation(const bool bInAbsoluteRotation)
{
    // RelativeRotation isn't converted, only read differently, so the component may turn. Under a
    // parent at yaw 90, relative yaw 30 gives world yaw 120; switched to absolute it gives 30.
    bAbsoluteRotation = bInAbsoluteRotation;
    UpdateComponentToWorld();
}

FVector USceneComponent::WorldToRelativeLocation(const FTransform& ParentToWorld, const FVector& WorldLocation) const
{
    // Undoing the identity would change at most a zero's sign, which composing the world transform drops again.
    return AttachParent ? ParentToWorld.InverseTransformPosition(WorldLocation) : WorldLocation;
}

FQuat USceneComponent::WorldToRelativeRotation(const FTransform& ParentToWorld, const FQuat& WorldRotation) const
{
    return bAbsoluteRotation ? WorldRotation : ParentToWorld.InverseTransformRotation(WorldRotation);
}

FRotator USceneComponent::WorldToRelativeRotator(const FTransform& ParentToWorld, const FRotator& WorldRotation) const
{
    // Only the parent's rotation enters WorldToRelativeRotation.
    FRotatorUnderParent& Known = RelativeOfWorldRotation;
    // The absolute flag belongs to what is compared, since the same two rotations give another
    // result when it changes.
    if (!Known.bKnown || Known.bAbsolute != bAbsoluteRotation || !FMath::SameBits(Known.World, WorldRotation) ||
        !FMath::SameBits(Known.ParentRotation, ParentToWorld.GetRotation()))
    {
        Known.World = WorldRotation;
        Known.ParentRotation = ParentToWorld.GetRotation();
        Known.bAbsolute = bAbsoluteRotation;
        Known.Relative = WorldToRelativeRotation(ParentToWorld, WorldRotation.Quaternion()).Rotator();
        Known.bKnown = true;
    }
    return Known.Relative;
}

FTransform USceneComponent::ComposeWithParent(const FTransform& ParentToWorld) const
{
    // As GetRelativeTransform() * ParentToWorld, whose translation is the turned and scaled relative location
    // plus the parent's translation: everything but that sum is kept.
    const FQuat& Rotation = GetRelativeRotationQuat();
    const FQuat& ParentRotation = ParentToWorld.GetRotation();
    const FVector& ParentScale = ParentToWorld.GetScale3D();
    FComposedWithParent& Known = Composed;
    if (!Known.bKnown || !FMath::SameBits(Known.ParentRotation, ParentRotation) ||
        !FMath::SameBits(Known.ParentScale, ParentScale) || !FMath::SameBits(Known.Rotation, Rotation) ||
        !FMath::SameBits(Known.Location, RelativeLocation) || !FMath::SameBits(Known.Scale, RelativeScale3D))
    {
        Known.ParentRotation = ParentRotation;
        Known.ParentScale = ParentScale;
        Known.Rotation = Rotation;
        Known.Location = RelativeLocation;
        Known.Scale = RelativeScale3D;
        Known.WorldRotation = ParentRotation * Rotation;
        // Scale first, then turn. Relative (10, 0, 0) under a parent scaled by 2 and turned a
        // quarter from X to Y gives the offset (0, 20, 0). When the parent only moves, this is
        // reused and just its new translation is added.
        Known.Offset = ParentRotation.RotateVector(ParentScale * RelativeLocation);
        Known.WorldScale = RelativeScale3D * ParentScale;
        Known.bKnown = true;
    }
    return FTransform(Known.WorldRotation, Known.Offset + ParentToWorld.GetTranslation(), Known.WorldScale);
}

void USceneComponent::SetVisibility(const bool bNewVisibility, const bool bPropagateToChildren)
{
    // Only flags change. IsVisible doesn't ask the parent, so without propagation the children
    // keep their own state; with it, the flag of everything below is overwritten, at any depth.
    bVisible = bNewVisibility;
    if (bPropagateToChildren)
    {
        for (const TObjectPtr<USceneComponent>& Child : AttachChildren)
        {
            Child->SetVisibility(bNewVisibility, true);
        }
    }
}

void USceneComponent::SetHiddenInGame(const bool bNewHidden, const bool bPropagateToChildren)
{
    bHiddenInGame = bNewHidden;
    if (bPropagateToChildren)
    {
        for (const TObjectPtr<USceneComponent>& Child : AttachChildren)
        {
            Child->SetHiddenInGame(bNewHidden, true);
        }
    }
}

FTransform USceneComponent::GetSocketTransform(FName) const
{
    return GetComponentTransform();
}

FTransform USceneComponent::GetParentToWorld() const
{
    // Reading the parent makes it catch up first if it is behind, and so on up to the root.
    return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

void USceneComponent::UpdateComponentToWorld(const EUpdateTransformFlags UpdateTransformFlags)
{
    // The flags of a move that waits are not kept: the reading that catches up passes
    // PropagateFromParent to OnUpdateTransform.
    if (MayFallBehind())
    {
        FallBehind();
        return;
    }
    WorkOutComponentToWorld(UpdateTransformFlags);
}

void USceneComponent::WorkOutComponentToWorld(const EUpdateTransformFlags UpdateTransformFlags) const
{
    const FTransform ParentToWorld = GetParentToWorld();
    // After the parent caught up, which marks its children behind again.
    bTransformBehind = false;
    FTransform NewTransform = ComposeWithParent(ParentToWorld);
    if (bAbsoluteRotation)
    {
        NewTransform.SetRotation(GetRelativeRotationQuat());
    }
    // A change within the tolerance is not published: transform, version and children stay as they
    // are. The comparison is with the last published transform, so small steps add up: at 0.4 of
    // the tolerance each along one axis, the third gets through.
    if (NewTransform.Equals(ComponentToWorld, UE_SMALL_NUMBER))
    {
        return;
    }
    // Stored and counted before anything is called, so a handler that reads the transform gets the
    // new one. A move that waited raises ChangeNumber twice, on falling behind and here, but
    // TransformVersion once.
    ComponentToWorld = NewTransform;
    ++TransformVersion;
    ++ChangeNumber;
    // A reading that catches up moves the component as its move would have, only later.
    USceneComponent& Self = const_cast<USceneComponent&>(*this);
    Self.OnUpdateTransform(UpdateTransformFlags, ETeleportType::None);
    Self.UpdateChildTransforms();
    TransformUpdated.Broadcast(&Self, UpdateTransformFlags, ETeleportType::None);
}

void USceneComponent::UpdateChildTransforms()
{
    // A copy: a child's notice may attach or detach components. Most components have a child or two, and
    // every moving actor comes here every frame: a few are copied in place, without the heap.
    constexpr size_t InPlace = 8;
    if (AttachChildren.empty())
    {
        return;
    }
    if (AttachChildren.size() > InPlace)
    {
        const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
        // A child detached by an earlier child's notice is still updated, under whatever parent it
        // has by then.
        for (const TObjectPtr<USceneComponent>& Child : Children)
        {
            Child->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent);
        }
        return;
    }
    std::array<TObjectPtr<USceneComponent>, InPlace> Children;
    const size_t Count = AttachChildren.size();
    std::copy(AttachChildren.begin(), AttachChildren.end(), Children.begin());
    // Slots from Count on were never filled, so the loop must not run over the whole array.
    for (size_t Index = 0; Index < Count; ++Index)
    {
        Children[Index]->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent);
    }
}

bool USceneComponent::MayFallBehind() const
{
    // Every moving actor comes here every frame, and its tree and listeners hardly ever change: a look only
    // after they might have. An unheard tree whose binding went away is still unheard, so only that is kept.
    if (IsUnheardStill())
    {
        return true;
    }
    // Both counts are taken before the look, so a change made during it could only make the stamp
    // out of date, never hide behind it.
    const uint64 Bindings = GetMulticastBindingsMade();
    const uint64 Trees = BwSceneComponentPrivate::GTreeChanges;
    if (!IsUnheardBelow())
    {
        // Nothing is remembered for a tree with a listener, so it is searched again at its next
        // move.
        return false;
    }
    Unheard = FUnheardStamp{Bindings, Trees, true};
    return true;
}

bool USceneComponent::IsUnheardBelow() const
{
    // Only bindings at or below count, not those of parents or siblings. A bound grandchild makes
    // its whole line from the root move at once, while a branch beside it without bindings may
    // still wait.
    if (TransformUpdated.IsBound())
    {
        return false;
    }
    for (const TObjectPtr<USceneComponent>& Child : AttachChildren)
    {
        if (!Child->IsUnheardBelow())
        {
            return false;
        }
    }
    return true;
}

void USceneComponent::NoteTreeChanged()
{
    ++BwSceneComponentPrivate::GTreeChanges;
}

void USceneComponent::FallBehind()
{
    // Below a component that is behind, everything is behind already.
    if (bTransformBehind)
    {
        return;
    }
    bTransformBehind = true;
    // Raised once for each time of being behind: three moves before a reading add one here.
    ++ChangeNumber;
    for (const TObjectPtr<USceneComponent>& Child : AttachChildren)
    {
        Child->FallBehind();
    }
}

void USceneComponent::OnUpdateTransform(EUpdateTransformFlags, ETeleportType) {}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
    // Must come before the update, which might otherwise trust a stamp from before the fields were
    // set from outside.
    NoteTreeChanged();
    UpdateComponentToWorld();
}

void USceneComponent::OnComponentDestroyed(const bool bDestroyingHierarchy)
{
    Super::OnComponentDestroyed(bDestroyingHierarchy);
    // A copy, because each child's detaching erases it from AttachChildren during the loop.
    const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
    for (const TObjectPtr<USceneComponent>& Child : Children)
    {
        Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    if (AActor* const Owner = GetOwner(); Owner && Owner->GetRootComponent() == this)
    {
        Owner->SetRootComponent(nullptr);
    }
}
