/*
 * Turns a tower's turntable towards its target and briefly swells its model as a pulse. FaceTarget
 * and StartPulse only store a goal, a yaw or a remaining time, and switch the actor's tick on;
 * both do nothing on a dedicated server. Tick then advances the two together and switches itself
 * off once the yaw is reached and no pulse time is left. The stored yaw is in degrees relative to
 * the actor, because the turntable hangs under the actor's root.
 */
#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/Enum.h"
#include "WorldActors/BwTowerBase.h"

#include <cmath>

namespace BwTowerFacingPrivate
{
constexpr float TurnDegreesPerSecond = 360.0f;
constexpr float PulseSeconds = 0.35f;
constexpr float PulsePeak = 0.12f;

bool FaceTargetsSwitch()
{
    // The command line is parsed on the first call only and the answer is kept in the static.
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwFaceTargets");
    return bOn;
}

bool LogFacingSwitch()
{
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwLogFacing");
    return bOn;
}

// Into (-180, 180].
float Wrap(const float Degrees)
{
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so a single turn added
    // or taken away is enough: 270 becomes -90, and -180 becomes 180.
    float Result = std::fmod(Degrees, 360.0f);
    if (Result <= -180.0f)
    {
        Result += 360.0f;
    }
    else if (Result > 180.0f)
    {
        Result -= 360.0f;
    }
    return Result;
}

float YawOf(const double X, const double Y)
{
    return static_cast<float>(FMath::RadiansToDegrees(std::atan2(Y, X)));
}
} // namespace BwTowerFacingPrivate

// Signed shortest turn between two yaws, within [-180, 180]; the inputs need not be wrapped. From
// 170 to -170 the raw difference is -340, Rest is 160 and the result is 20, so the turn crosses
// the seam instead of going the long way round.
float BwFindDeltaAngle(const float From, const float To)
{
    const float Delta = To - From;
    if (Delta < -180.0f)
    {
        const float Rest = std::fmod(-180.0f - Delta, 360.0f);
        return Rest == 0.0f ? -180.0f : 180.0f - Rest;
    }
    if (Delta > 180.0f)
    {
        const float Rest = std::fmod(Delta - 180.0f, 360.0f);
        return Rest == 0.0f ? 180.0f : Rest - 180.0f;
    }
    return Delta;
}

bool ABwTowerBase::FaceTarget(const FVector& Point)
{
    using namespace BwTowerFacingPrivate;
    const UWorld* const World = GetWorld();
    const bool bMayTurn =
        World && !World->IsNetMode(NM_DedicatedServer) && HasSpec() && Spec.Delivery == EBwDelivery::Projectile;
    const FBwTowerVisuals* const Visuals = bMayTurn ? FindThemeVisuals() : nullptr;
    if (!Visuals || !(Visuals->bFacesTarget || FaceTargetsSwitch()))
    {
        return false;
    }
    const FVector Root = GetActorLocation();
    const FVector Plan(Point.X - Root.X, Point.Y - Root.Y, 0.0);
    // A point straight above or below the root has no bearing, so the earlier yaw stands and the
    // call still counts as handled.
    if (Plan.IsNearlyZero(0.0001))
    {
        return true;
    }
    // Subtracting FrontYaw brings the model's front, not its +X axis, onto the target: bearing 90,
    // actor yaw 30 and FrontYaw -90 give 150.
    TargetYaw = Wrap(YawOf(Plan.X, Plan.Y) - static_cast<float>(GetActorRotation().Yaw) - Visuals->FrontYaw);
    TargetLocation = Point;
    SetActorTickEnabled(true);
    return true;
}

void ABwTowerBase::StartPulse()
{
    const UWorld* const World = GetWorld();
    if (World && !World->IsNetMode(NM_DedicatedServer) && MeshComponent->GetStaticMesh() &&
        FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Full)
    {
        PulseSecondsLeft = BwTowerFacingPrivate::PulseSeconds;
        SetActorTickEnabled(true);
    }
}

void ABwTowerBase::Tick(const float DeltaSeconds)
{
    using namespace BwTowerFacingPrivate;
    Super::Tick(DeltaSeconds);
    // The application's frame time is used in place of DeltaSeconds, so world time dilation does
    // not alter the turn or the pulse.
    const float Step = static_cast<float>(FApp::GetDeltaTime());
    const bool bPulsing = PulseSecondsLeft > 0.0f;
    if (bPulsing)
    {
        PulseSecondsLeft = FMath::Max(PulseSecondsLeft - Step, 0.0f);
        // Half a sine wave: with 0.175 s left the model is 12 % larger, and at zero it is exactly
        // BaseScale again.
        const float Swell =
            PulseSecondsLeft > 0.0f ? PulsePeak * std::sin(UE_PI - PulseSecondsLeft * UE_PI / PulseSeconds) : 0.0f;
        MeshComponent->SetRelativeScale3D(BaseScale * (1.0 + Swell));
    }
    const float Yaw = static_cast<float>(Turntable->GetRelativeRotation().Yaw);
    const float Delta = BwFindDeltaAngle(Yaw, TargetYaw);
    // At 60 frames a second a step is 6 degrees. A remainder within one step snaps to the goal,
    // which prevents swinging around it.
    if (std::abs(Delta) > TurnDegreesPerSecond * Step)
    {
        const float Turn = Delta > 0.0f ? TurnDegreesPerSecond * Step : -TurnDegreesPerSecond * Step;
        Turntable->SetRelativeRotation(FRotator(0.0, Yaw + Turn, 0.0));
        return;
    }
    Turntable->SetRelativeRotation(FRotator(0.0, TargetYaw, 0.0));
    if (PulseSecondsLeft <= 0.0f)
    {
        SetActorTickEnabled(false);
    }
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    // Ticks that merely drive a pulse on an already aligned tower are not logged.
    if (!LogFacingSwitch() || (bPulsing && std::abs(Delta) <= 1e-8f) || !Visuals)
    {
        return;
    }
    const float ActorYaw = static_cast<float>(GetActorRotation().Yaw);
    const float ModelYaw = Wrap(TargetYaw + ActorYaw);
    const float Front = Wrap(ModelYaw + Visuals->FrontYaw);
    const FVector At = GetActorLocation();
    const float Bearing = YawOf(TargetLocation.X - At.X, TargetLocation.Y - At.Y);
    UE_LOG(LogBwCore, Log,
           "Facing: %s (%s) at (%.0f, %.0f): model +X %.0f, front %.0f (FrontYaw %.0f, MeshRotation yaw %.0f); target "
           "at (%.0f, %.0f), bearing %.0f (%.0f off).",
           *GetName(), *StaticEnum<EBwTowerRole>()->GetNameByValue(static_cast<int64>(Spec.Look)).ToString(), At.X,
           At.Y, ModelYaw, Front, Visuals->FrontYaw, Visuals->MeshRotation.Yaw, TargetLocation.X, TargetLocation.Y,
           Bearing, std::abs(BwFindDeltaAngle(Front, Bearing)));
}
