/*
 * Gives living enemies their walking, hopping or floating look, and answers where they are and how
 * tall they stand for marks. The gait is worked out from distance shown and time, not stored, and
 * is applied to the mesh component only, so the actor's own location stays untouched. The crown
 * setting ties two methods together: it hides the crown in UpdateMotion and lowers the height that
 * GetMarkHeight reports.
 */
#include "Components/StaticMeshComponent.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwWaterDepth.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"

#include <cmath>

namespace BwEnemyMotionPrivate
{
// A tilt in degrees and a bob in centimetres.
struct FGait
{
    FRotator Tilt = FRotator::ZeroRotator;
    double Bob = 0.0;
};

// Stride and Idle are sines between -1 and 1. The bob of a stride uses its absolute value, so the
// body rises twice per stride and never sinks below its rest height: at Scale 1 a hop peaks at 22
// for a Stride of 1 and of -1. Floating uses the plain sine and does dip, by up to 8.
FGait GaitOf(const EBwEnemyMotion Motion, const double Stride, const double Idle, const double Scale)
{
    FGait Gait;
    switch (Motion)
    {
    case EBwEnemyMotion::Walk:
        Gait.Tilt.Roll = 7.0 * Stride;
        Gait.Bob = 6.0 * std::abs(Stride) * Scale;
        break;
    case EBwEnemyMotion::Hop:
        Gait.Tilt.Pitch = -8.0 * Stride;
        Gait.Bob = 22.0 * std::abs(Stride) * Scale;
        break;
    case EBwEnemyMotion::Flop:
        Gait.Tilt.Roll = 38.0 * Stride;
        Gait.Bob = 10.0 * std::abs(Stride) * Scale;
        break;
    case EBwEnemyMotion::Slither:
        Gait.Tilt.Yaw = 18.0 * Stride;
        break;
    case EBwEnemyMotion::Float:
        Gait.Tilt.Roll = 4.0 * Idle;
        Gait.Bob = 8.0 * Idle * Scale;
        break;
    case EBwEnemyMotion::None:
        break;
    }
    return Gait;
}
} // namespace BwEnemyMotionPrivate

void ABwEnemy::UpdateMotion(const float Time)
{
    using namespace BwEnemyMotionPrivate;
    UStaticMeshComponent* const Body = MeshComponent.Get();
    if (!Body || !IsAliveForShow())
    {
        return;
    }
    // At scale 1 the stride's sine is 1 after 22.5 units, 0 after 45 and -1 after 67.5. The lower
    // bound of 1 on the divisor keeps a tiny or zero scale from dividing by zero.
    const double Scale = GetDisplayScale();
    // The stride repeats every 90 display-scaled centimetres walked.
    const double Stride = std::sin((TravelledBefore + ShownDistance) / FMath::Max(45.0 * Scale, 1.0) * UE_PI);
    // Floating enemies bob out of step with one another.
    const double Idle = std::sin((GetUniqueID() % 97) * 0.37 + 2.0 * Time);
    FGait Gait = GaitOf(Motion, Stride, Idle, Scale);
    Gait.Tilt.Pitch *= MotionAmount;
    Gait.Tilt.Yaw *= MotionAmount;
    Gait.Tilt.Roll *= MotionAmount;
    Gait.Bob *= MotionAmount;
    const double Water = BwWaterDepthAt(this, GetActorLocation());
    const double Lift = Water + Gait.Bob;
    // The tilt turns about the actor's axes, after the look's own rotation.
    const FQuat Rotation = FQuat(Gait.Tilt) * BodyRotation;
    // Location and rotation are set from the stored offsets each time, not added to the current
    // ones, so the gait can't drift.
    Body->SetRelativeLocationAndRotation(FVector(BodyOffset.X, BodyOffset.Y, Lift + BodyOffset.Z), Rotation.Rotator());
    // The crown shares the body's lift but not its tilt, so it stays level while the body rocks.
    if (UStaticMeshComponent* const Crown = CrownComponent.Get())
    {
        Crown->SetRelativeLocation(FVector(CrownOffset.X, CrownOffset.Y, Lift + CrownOffset.Z));
        Crown->SetVisibility(CrownHeight > 0.0f && FBwPlayerSettings::Get().bBossCrowns, true);
    }
}

// Compares squared distances on the ground plane, so height doesn't count and the edge is
// included: with a radius of 500, an enemy 300 and 400 away gives 250000 <= 250000 and is found.
// Matches are appended to Out, which isn't cleared first.
void UBwEnemyRegistry::GetEnemiesInRadius(const FVector& Point, const float Radius, TArray<ABwEnemy*>& Out) const
{
    const double Reach = static_cast<double>(Radius) * Radius;
    for (const TObjectPtr<AActor>& Actor : Enemies)
    {
        ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (!Enemy || !Enemy->IsAliveForShow())
        {
            continue;
        }
        const FVector At = Enemy->GetActorLocation();
        if (FMath::Square(At.X - Point.X) + FMath::Square(At.Y - Point.Y) <= Reach)
        {
            Out.push_back(Enemy);
        }
    }
}

float ABwEnemy::GetMarkHeight() const
{
    // The crown's height is taken off only when the enemy has one and the setting hides it; with a
    // TopHeight of 200 and a CrownHeight of 40, a mark then sits at 160.
    return CrownHeight > 0.0f && !FBwPlayerSettings::Get().bBossCrowns ? TopHeight - CrownHeight : TopHeight;
}
