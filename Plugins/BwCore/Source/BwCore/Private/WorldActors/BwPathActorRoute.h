#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Sim/Movement/BwSimRoute.h"
#include "UObject/WeakObjectPtr.h"

class ABwEnemyPath;
class USplineComponent;

// A lane over an enemy path placed in the level: its length, places and headings are the path's spline's. It
// holds the path weakly: once the path is gone the lane has no length and answers zero everywhere. The places
// the walk asks for are kept by their exact distance: enemies of one kind walk a lane in file at one pace, so
// each steps on the very distances the one ahead stood on, and the spline is worked out once for all of them.
class FBwPathActorRoute : public IBwSimRoute
{
public:
    explicit FBwPathActorRoute(ABwEnemyPath* InPath);

    float GetLength() const override;
    FVector GetLocationAtDistance(float Distance) const override;
    // The spline's heading at the distance: its yaw, with pitch and roll 0.
    FRotator GetRotationAtDistance(float Distance) const override;
    // Both from one look-up on the spline.
    void GetPlaceAtDistance(float Distance, FVector& OutLocation, FRotator& OutRotation) const override;
    // The same, trying first the few places kept after the cursor's, where the one who stood on the cursor's place
    // most likely steps next, then the cursor's own; the cursor is left on the place answered.
    void GetPlaceAtDistanceFrom(FBwRouteCursor& Cursor, float Distance, FVector& OutLocation,
                                FRotator& OutRotation) const override;
    // Kept from the first ask while the path's curve stands; null for a lane gone or too long to keep them.
    const TArray<FVector>* GetSampleLocations() const override;

    ABwEnemyPath* GetPath() const;

private:
    // A place worked out for GetPlaceAtDistance: where the spline puts the distance, and its heading's yaw. Aligned
    // to its size, so that reading one reads a single cache line.
    struct alignas(32) FKnownPlace
    {
        FVector Location = FVector::ZeroVector;
        double Yaw = 0.0;
    };
    static_assert(sizeof(FKnownPlace) == alignof(FKnownPlace), "a known place fills its alignment, no more");
    // A distance asked lately and the number of its place.
    struct FRecentPlace
    {
        uint32 DistanceBits = 0;
        uint32 Place = 0;
    };
    // A spline, its world curve's version and its change number, as something kept was worked out on them.
    struct FCurveSeen
    {
        const USplineComponent* Spline = nullptr;
        uint32 Version = 0;
        uint32 ChangeNumber = 0;
    };
    // The path as its weak pointer reads it; null once it is gone. Looked up again only after an object was freed
    // or marked for destruction: until then every weak pointer reads as it did.
    const ABwEnemyPath* FindPath() const;
    // FindPath when objects changed since its last look-up: reads Path and notes the changes.
    const ABwEnemyPath* FindPathAgain() const;
    // The path when it is known, without a call, to be as last found and its spline the one seen, its curve
    // unchanged since; null when it isn't known (which doesn't mean anything changed).
    const ABwEnemyPath* GetPathIfCurveKnown(const FCurveSeen& Seen) const;
    // Whether the spline's world curve is the one seen, and when it is, notes the spline's change number now.
    static bool IsCurveSeen(const USplineComponent& Spline, FCurveSeen& Seen);
    // The spline's world curve as it stands now.
    static FCurveSeen SeeCurve(const USplineComponent& Spline);
    // The path, with the places kept for it as its spline now stands; null once it is gone.
    const ABwEnemyPath* GetPathWithItsPlaces() const;
    // GetLength when the curve isn't known: measures the path's spline if it changed.
    float MeasureLength() const;
    // GetPlaceAtDistanceFrom when the places may not be the spline's as it stands.
    void GetPlaceAtDistanceFromAfresh(FBwRouteCursor& Cursor, float Distance, FVector& OutLocation,
                                      FRotator& OutRotation) const;
    // Gives the kept place at the cursor or among the few after it whose distance is the one asked, and moves the
    // cursor there; false, giving nothing, if none is.
    bool GivePlaceNearCursor(FBwRouteCursor& Cursor, float Distance, FVector& OutLocation, FRotator& OutRotation) const;
    // Gives the place at the distance as the index finds it, or worked out now on the path found last if it isn't
    // kept, and moves the cursor to it: for an asker whose cursor didn't answer, once the path was found.
    void GivePlaceFromIndex(FBwRouteCursor& Cursor, float Distance, FVector& OutLocation, FRotator& OutRotation) const;
    // The kept place's location and heading.
    void GivePlace(uint32 Place, FVector& OutLocation, FRotator& OutRotation) const;
    // The number of the kept place at the distance, worked out now if it isn't kept.
    uint32 FindOrWorkOutPlace(const ABwEnemyPath& Found, float Distance) const;
    // The number of the kept place at the cursor or among the few after it whose distance is the one asked;
    // none if none is.
    uint32 FindPlaceNearCursor(FBwRouteCursor Cursor, float Distance) const;
    // The number of the place kept for the distance's bits; none if it isn't kept.
    uint32 FindKnownPlace(uint32 DistanceBits) const;
    // Whether the filter bit is set: false when no place kept has a distance with this bit.
    bool IsFilterBitSet(uint32 FilterBit) const;
    // Notes the places worked out next after the place as asked lately.
    void NoteNextPlaces(uint32 Place) const;
    // Works out the place at the distance and keeps it; its number.
    uint32 WorkOutPlace(const ABwEnemyPath& Found, float Distance) const;
    // Enters the places waiting for the index into it.
    void IndexWaitingPlaces() const;
    // Forgets the places kept, which came from another spline or from its curve as it stood in the world before.
    void ForgetPlaces(const USplineComponent& Spline) const;
    // Forgets them all and makes room for as many again.
    void ClearPlaces() const;
    // GetSampleLocations when the curve isn't known: works the samples out again if it changed.
    const TArray<FVector>* KeepSampleLocations() const;

    TWeakObjectPtr<ABwEnemyPath> Path;
    // What Path read last (nothing yet: it is read on the first ask).
    mutable TKeptWhileNothingFreed<const ABwEnemyPath*> KnownPath;
    // The path's length, and the curve it was measured on.
    mutable float KnownLength = 0.0f;
    mutable FCurveSeen LengthCurve;
    // The places in the order they were first worked out, with their distances' bits beside them: the enemies of
    // a file read them one after another, as the first of the file wrote them. Made on first use.
    mutable TArray<FKnownPlace> KnownPlaces;
    mutable TArray<uint32> KnownPlaceBits;
    // Their count, as the cursor's ask reads it: one number where the size is the difference of two.
    mutable uint32 KnownPlaceCount = 0;
    // Each place's number plus one, with a tag of its distance, by a hash of its distance's bits (0 where none
    // stands), or in the next free entry on from a taken one: a quarter of the places' size, for the asks the
    // recent ones don't answer.
    mutable TArray<uint32> KnownPlaceIndex;
    // The places before this number are in the index; the few after it wait to enter it together.
    mutable uint32 IndexedPlaces = 0;
    // A bit by another hash of each kept place's distance's bits: a distance whose bit is clear isn't kept, and the
    // index isn't searched for it.
    mutable TArray<uint64> KnownPlaceFilter;
    // The distances asked lately without a cursor, one by each hash: the askers of a file ask the very distances
    // the one ahead asked a few steps before, and find them here without looking in the index.
    mutable TArray<FRecentPlace> RecentPlaces;
    // The curve the places are from.
    mutable FCurveSeen PlacesCurve;
    // The locations at the samples every search along the lane weighs (summons placed, summons back to their
    // lane), and the curve they are from: a search weighs hundreds of them, the same each time.
    mutable TArray<FVector> SampleLocations;
    mutable FCurveSeen SamplesCurve;
    // The turn of the place worked out last and its yaw: the places along a straight stretch all turn alike, and
    // the yaw comes from the turn alone.
    mutable FQuat LastTurn = FQuat::Identity;
    mutable double LastTurnYaw;
};

// The shared lane of a path actor, holding the path weakly; never null.
TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* Path);
