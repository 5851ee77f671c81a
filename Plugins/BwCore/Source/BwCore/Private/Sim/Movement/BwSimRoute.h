#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Where an asker last stood among the places a route keeps: the number of the place it was given last. Only a hint,
// kept by the asker: a route reads the place there and the few after it, and answers from one only when its
// distance is the very one asked, so a cursor from another route or from before a change costs a look and no more.
struct FBwRouteCursor
{
    uint16 Place = 0;
};

// Searches along a route weigh its locations every this many units from the start.
constexpr float BwRouteSampleStep = 50.0f;
// A route longer than this many samples is malformed: its far part is not searched.
constexpr int32 BwMaxRouteSamples = 1 << 20;

// The shape an enemy walks: a lane of the map or a route of its own. Held through shared pointers: a lane by
// the state, an enemy's own route by the enemy and its body segments. The routes themselves (points, path
// actors, the trial's straight line) implement it beside the movement code.
class IBwSimRoute
{
public:
    virtual ~IBwSimRoute() = default;

    virtual float GetLength() const = 0;
    virtual FVector GetLocationAtDistance(float Distance) const = 0;
    // The heading at that distance: yaw only, pitch and roll 0.
    virtual FRotator GetRotationAtDistance(float Distance) const = 0;
    // The route's point list where it is made of points; null otherwise.
    virtual const TArray<FVector>* GetPoints() const { return nullptr; }
    // The locations at every BwRouteSampleStep from the start up to the length, each as GetLocationAtDistance
    // gives it, where the route keeps them; null where it doesn't, and its samples are worked out one by one.
    virtual const TArray<FVector>* GetSampleLocations() const { return nullptr; }
    // GetLocationAtDistance and GetRotationAtDistance together, as they answer apart; a route that finds both
    // from one look-up answers them at once (the walk asks for both, for every enemy, every step).
    virtual void GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const
    {
        OutLocation = GetLocationAtDistance(Distance);
        OutRotation = GetRotationAtDistance(Distance);
    }
    // GetPlaceAtDistance for an asker with a cursor, which a route that keeps its places reads first and moves to
    // the place it answered; the answer is GetPlaceAtDistance's whatever the cursor held. Cold, as the lanes and the
    // points routes answer it themselves: where this body is the only one in sight, the compiler would otherwise
    // guess it at each call and test the guess, a compare and a branch on every walker's call that never hit.
    [[gnu::cold]] virtual void GetPlaceAtDistanceFrom(FBwRouteCursor& /*Cursor*/, const float Distance,
                                                      FVector& OutLocation, FRotator& OutRotation) const
    {
        GetPlaceAtDistance(Distance, OutLocation, OutRotation);
    }
};

// Visit(Distance, Location) for the route's samples in order: every BwRouteSampleStep from the start up to its
// length (none for a negative one), at most BwMaxRouteSamples + 1.
template <class FVisit>
void BwVisitRouteSamples(const IBwSimRoute& Route, FVisit&& Visit)
{
    if (const TArray<FVector>* const Kept = Route.GetSampleLocations())
    {
        for (size_t Sample = 0; Sample < Kept->size(); ++Sample)
        {
            Visit(static_cast<float>(Sample) * BwRouteSampleStep, (*Kept)[Sample]);
        }
        return;
    }
    const float Length = Route.GetLength();
    for (int32 Sample = 0; Sample <= BwMaxRouteSamples; ++Sample)
    {
        const float Distance = static_cast<float>(Sample) * BwRouteSampleStep;
        if (!(Distance <= Length))
        {
            return;
        }
        Visit(Distance, Route.GetLocationAtDistance(Distance));
    }
}

// The distance, sampled every BwRouteSampleStep from the start, whose location lies nearest the point in the ground
// plane (ties to the earlier sample); 0 for a negative length.
float BwNearestDistanceOnRoute(const IBwSimRoute& Route, const FVector& Point);

// What a spread worked out last, kept by one who spreads things often: the sideways offset of the index it was
// for and the side of the heading it stood on. The things spread along a lane mostly stand on its straight
// stretches, on one heading; answers are the very ones worked out afresh.
struct FBwSpreadMemo
{
    int32 Index = 0;
    float Side = 0.0f;
    uint64 YawBits = 0;
    double SideX = -0.0;
    double SideY = 1.0;
};

// The location at the distance (kept within the route) moved sideways by sin(Index × 2.39996) × 35, so that
// things placed by index fan out across the route instead of standing in one file. One who asks often may bring
// its cursor on the route's kept places and its memo of the last spread, which change nothing in the answer.
FVector BwSpreadOnRoute(const IBwSimRoute& Route, float Distance, int32 Index, FBwRouteCursor* Cursor = nullptr,
                        FBwSpreadMemo* Memo = nullptr);
// BwSpreadOnRoute for a distance its caller has already kept within the route, as BwSpreadOnRoute keeps it (from 0
// up to a length of 0 or more, else 0): the same answer without asking the route its length again.
FVector BwSpreadOnRouteWithin(const IBwSimRoute& Route, float Along, int32 Index, FBwRouteCursor* Cursor,
                              FBwSpreadMemo* Memo);
