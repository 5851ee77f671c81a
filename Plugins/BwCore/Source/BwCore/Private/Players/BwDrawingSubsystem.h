#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"

#include "BwDrawingSubsystem.generated.h"

// One line a player drew on the ground, in the order it first appeared.
struct FBwDrawnStroke
{
    int32 PlayerId = 0;
    int32 LineId = 0;
    // The first points' colour; later points keep it.
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    TArray<FVector> Points;
    // World real time of the last points added.
    double Time = 0.0;
};

// One spot a player pinged.
struct FBwDrawnPing
{
    FVector Location = FVector::ZeroVector;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    int32 PlayerId = 0;
    // World real time when it appeared.
    double Time = 0.0;
};

// The lines and pings players draw on this machine's map, as the HUD shows them until they expire. Game thread.
UCLASS()
class UBwDrawingSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // Points added to a player's line (a new line for a new pair of player and line ids), stamped now. Bounded: a
    // line keeps at most BwMostStrokePoints points and the oldest line goes past BwMostStrokes lines.
    void AddLinePoints(int32 PlayerId, int32 LineId, const FLinearColor& Colour, const TArray<FVector>& Points);
    // A ping stamped now; the oldest goes past BwMostPings.
    void AddPing(const FVector& Location, const FLinearColor& Colour, int32 PlayerId);
    // Drops, in one stable pass over each list, the lines older than DrawingSeconds and the pings older than
    // PingSeconds.
    void Prune(float DrawingSeconds, float PingSeconds);

    TArray<FBwDrawnStroke> Strokes;
    TArray<FBwDrawnPing> Pings;

private:
    double Now() const;
};

// Bounds on what a machine keeps, whatever its peers send.
inline constexpr int32 BwMostStrokes = 64;
inline constexpr int32 BwMostStrokePoints = 400;
inline constexpr int32 BwMostPings = 64;
// The most points a drawing player sends in one batch: what the host takes for one token of its chatty budget.
inline constexpr int32 BwMostDrawBatchPoints = 24;
