#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "Math/MathUtility.h"
#include "UObject/ObjectMacros.h"

#include <cmath>

#include "BwEnemyProgress.generated.h"

// Where an enemy is along its lane or route and how it moves, as the host last sent it. Joiners extrapolate
// from it, so it is sent only when their guess would drift.
USTRUCT()
struct FBwEnemyProgress
{
    GENERATED_BODY()

    // Along the current lane path or route at the moment of sending.
    UPROPERTY() float Distance = 0.0f;
    // Units per second at that moment (0 while stunned).
    UPROPERTY() float Speed = 0.0f;
    // While thrown: seconds of the flight already gone, and the flight's whole length; else both 0.
    UPROPERTY() float FlightElapsed = 0.0f;
    UPROPERTY() float FlightSeconds = 0.0f;
    // Counts the updates sent: 0 means none yet; after 255 comes 1.
    UPROPERTY() uint8 Sequence = 0;
    // 0 while the enemy walks its lane path; else the route revision its Distance belongs to.
    UPROPERTY() uint16 RouteRevision = 0;
    // Covered on earlier routes, before the last re-route.
    UPROPERTY() float Travelled = 0.0f;
    // Index into the world's enemy paths, clamped to 0..255.
    UPROPERTY() uint8 Lane = 0;
};

// The route an enemy follows when it has one of its own.
USTRUCT()
struct FBwEnemyRoute
{
    GENERATED_BODY()

    UPROPERTY() TArray<FVector_NetQuantize10> Points;
    // 0 while the enemy has no route of its own; else one more than the simulation's route serial.
    UPROPERTY() uint16 Revision = 0;
};

// ---- The host's side

// The shield's fill in 255ths of the maximum, rounded up; 0 without a maximum.
uint8 BwShieldLeftOf(float Shield, float ShieldMax);
// The update counter after Sequence: 1 follows 255, so 0 only ever means "never sent".
uint8 BwNextProgressSequence(uint8 Sequence);
// A lane number as the progress carries it.
uint8 BwProgressLaneOf(int32 Lane);
// Joiners may drift this far from the host before an update is sent, and wait at most this long.
inline constexpr float BwProgressTolerance = 2.0f;
inline constexpr double BwProgressMaxAgeSeconds = 2.0;
// Whether the last progress still describes the enemy well enough that nothing need be sent: one was sent,
// speed, flight, route and lane are as then, the joiners' extrapolation is within BwProgressTolerance of
// Distance, and less than BwProgressMaxAgeSeconds passed since (SecondsSinceSent). Inline: the host asks it of
// every enemy every frame.
bool BwIsProgressCurrent(const FBwEnemyProgress& Progress, float Distance, float Speed, bool bInFlight,
                         uint16 RouteRevision, uint8 Lane, double SecondsSinceSent);

// ---- The joiners' side

// How far the new progress lies behind the distance shown (faded out instead of jumped): none before the
// first placement or when the progress belongs to another route than the last one did.
float BwProgressCorrection(float ShownDistance, const FBwEnemyProgress& Progress, bool bPlacedOnce,
                           uint16 LastRouteRevision);
// A correction after DeltaSeconds of fading: e^(-12 t) of itself.
float BwFadeCorrection(float Correction, float DeltaSeconds);
// The distance to show: the progress extrapolated by its age, plus what is left of the correction, each
// kept within 0..Length.
float BwShownDistanceOf(const FBwEnemyProgress& Progress, float ProgressAge, float Correction, float Length);
// The height of a thrown enemy's arc above its way: 260 × sin(π t) over the flight, 0 when not thrown.
float BwFlightArcHeight(const FBwEnemyProgress& Progress, float ProgressAge);

// The -BwProgressStats report: how far joiners would have jumped without fading, written every 5 seconds.
class FBwProgressStats
{
public:
    static constexpr double ReportEverySeconds = 5.0;

    // Counts one correction received at the wall-clock time; once the report is due, writes it and starts
    // counting afresh. Returns whether a report was due.
    bool Note(float Correction, double NowSeconds);

    int32 Count = 0;
    double Sum = 0.0;
    float Largest = 0.0f;
    // Due at once, initially.
    double NextReportTime = 0.0;
};

inline uint8 BwProgressLaneOf(const int32 Lane)
{
    return static_cast<uint8>(FMath::Clamp(Lane, 0, 255));
}

inline bool BwIsProgressCurrent(const FBwEnemyProgress& Progress, const float Distance, const float Speed,
                                const bool bInFlight, const uint16 RouteRevision, const uint8 Lane,
                                const double SecondsSinceSent)
{
    if (Progress.Sequence == 0 || Progress.Speed != Speed || bInFlight != (Progress.FlightSeconds > 0.0f) ||
        Progress.RouteRevision != RouteRevision || Progress.Lane != Lane)
    {
        return false;
    }
    const double Drift = SecondsSinceSent * Progress.Speed + Progress.Distance - Distance;
    return std::fabs(Drift) <= BwProgressTolerance && SecondsSinceSent < BwProgressMaxAgeSeconds;
}
