#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "EngineBaseTypes.generated.h"

// What one frame of a world does.
enum ELevelTick : uint8
{
    // Time moves on; nothing ticks and no timer runs.
    LEVELTICK_TimeOnly = 0,
    // As TimeOnly for the world: only the viewports are drawn.
    LEVELTICK_ViewportsOnly = 1,
    // Everything ticks.
    LEVELTICK_All = 2,
    // Told to what ticks in a paused world (only what ticks even when paused runs then).
    LEVELTICK_PauseTick = 3,
};

// How a world takes part in a networked game. Stored and compared, so the numbers are fixed.
enum ENetMode : uint8
{
    // No network: the one machine is the authority.
    NM_Standalone = 0,
    // A server without a local player.
    NM_DedicatedServer = 1,
    // A server with a local player (the host).
    NM_ListenServer = 2,
    // A joiner connected to a server.
    NM_Client = 3,
    NM_MAX = 4,
};

// What a machine may do with an actor: the authority owns its state; proxies show what it replicates.
// Replicated, so the numbers are fixed.
UENUM()
enum ENetRole : uint8
{
    ROLE_None = 0,
    // A joiner's copy that follows what the server sends.
    ROLE_SimulatedProxy = 1,
    // A joiner's copy that the joiner drives (its own pawn or controller).
    ROLE_AutonomousProxy = 2,
    // The copy that decides (the server's, or the only one without a network).
    ROLE_Authority = 3,
};

// Whether and how an actor or a component ticks. The owner's constructor sets the switches; the tick runs
// from BeginPlay to EndPlay while it is enabled.
struct FTickFunction
{
    // False: the tick never runs, whatever else asks for it.
    bool bCanEverTick = false;
    // Whether the tick is on at BeginPlay when nothing switched it before.
    bool bStartWithTickEnabled = true;
    // Ticks in a paused world too.
    bool bTickEvenWhenPaused = false;

    void SetTickFunctionEnable(const bool bInEnabled) { State = bInEnabled ? EState::Enabled : EState::Disabled; }
    bool IsTickFunctionEnabled() const
    {
        return State == EState::Unset ? bStartWithTickEnabled : State == EState::Enabled;
    }

private:
    // Unset until someone switches the tick, so that the constructor's bStartWithTickEnabled decides.
    enum class EState : uint8
    {
        Unset,
        Enabled,
        Disabled,
    };
    EState State = EState::Unset;
};

struct FActorTickFunction : public FTickFunction
{
};

struct FActorComponentTickFunction : public FTickFunction
{
};
