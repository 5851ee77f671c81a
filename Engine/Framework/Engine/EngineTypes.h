#pragma once

#include "CoreTypes.h"

// Why an actor or a component leaves play (EndPlay).
namespace EEndPlayReason
{
enum Type : uint8
{
    // Destroy was called on it.
    Destroyed,
    // Its world ends because the game travels to another map.
    LevelTransition,
    // Play in the editor ended.
    EndPlayInEditor,
    // Its level was taken out of the world.
    RemovedFromWorld,
    // The process is ending.
    Quit,
};
} // namespace EEndPlayReason

// What becomes of a component's location, rotation or scale when it is attached.
enum class EAttachmentRule : uint8
{
    // The relative value stays, so the world value follows the new parent.
    KeepRelative,
    // The world value stays; the relative value is worked out from the parent.
    KeepWorld,
    // The component moves onto the parent: relative zero (scale one).
    SnapToTarget,
};

struct FAttachmentTransformRules
{
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;

    constexpr FAttachmentTransformRules(const EAttachmentRule InRule, const bool bInWeldSimulatedBodies)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
    constexpr FAttachmentTransformRules(const EAttachmentRule InLocationRule, const EAttachmentRule InRotationRule,
                                        const EAttachmentRule InScaleRule, const bool bInWeldSimulatedBodies)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }

    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    // For the physics of simulated bodies, which come later; attachment itself ignores it.
    bool bWeldSimulatedBodies;
};

inline constexpr FAttachmentTransformRules
    FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld,
                                                                                         false);
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
inline constexpr FAttachmentTransformRules
    FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

// What becomes of a component's transform when it is detached.
enum class EDetachmentRule : uint8
{
    // The relative value becomes the world value (the component jumps by its old parent's transform).
    KeepRelative,
    // The component stays where it is in the world.
    KeepWorld,
};

struct FDetachmentTransformRules
{
    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;

    constexpr FDetachmentTransformRules(const EDetachmentRule InRule, const bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
    {
    }

    EDetachmentRule LocationRule;
    EDetachmentRule RotationRule;
    EDetachmentRule ScaleRule;
    // For the editor's undo, which this game has none of; kept for the engine's shape of the call.
    bool bCallModify;
};

inline constexpr FDetachmentTransformRules
    FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld,
                                                                                         true);

// How a move reaches physics: as a move, or as a jump that keeps (or resets) velocity.
enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

// Why a component's world transform changed, as its transform-updated notice tells.
enum class EUpdateTransformFlags : int32
{
    None = 0x0,
    SkipPhysicsUpdate = 0x1,
    // The component moved because its parent did.
    PropagateFromParent = 0x2,
    OnlyUpdateIfUsingSocket = 0x4,
};

// What spawning does when the new actor would overlap something that blocks it. The choice is the caller's;
// it decides only against colliding components, so while nothing in the world collides every method spawns.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
    // The actor class's own choice (always spawn, until a class says otherwise).
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};
