#include "WorldActors/BwPathActorRoute.h"

#include "Components/SplineComponent.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "WorldActors/BwEnemyPath.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace BwPathActorRoutePrivate
{
// The places kept at most (2 MB of them): a level's ten waves stand on about 37,000 distances, and the files of
// later waves step on the distances of earlier ones. Once full they are all forgotten and kept afresh.
constexpr uint32 MaxKnownPlaces = 65536;
// Entries of the index (a power of two), at least twice the places, so that the next free entry is near.
constexpr uint32 KnownPlaceIndexBits = 17;
// Distances asked lately, one for each hash (a power of two): more than the distances a crowd stands on between
// one enemy of a file and the next.
constexpr uint32 RecentPlaceBits = 13;
// The places after one asked for that are noted as asked lately: whoever stands on a place most likely steps
// next on the places worked out after it, as the one who first walked there did.
constexpr uint32 NextPlacesNoted = 2;
// The places after a cursor's that are tried before the recent ones and the index: the places worked out between
// two of a file's first enemy's steps, by the enemies walking the lane's new distances meanwhile.
constexpr uint32 PlacesAfterCursor = 5;
// The place number of a recent entry that holds none.
constexpr uint32 NoPlace = ~0u;
// The low bits of an index entry hold its place's number plus one; the bits above, a tag from another hash of the
// place's distance, so that a search passes the entries of other distances without reading their places'.
constexpr uint32 IndexPlaceBits = 17;
constexpr uint32 IndexPlaceMask = (1u << IndexPlaceBits) - 1;
// The places worked out last that wait to enter the index, all at once: their entries are fetched together
// instead of one after another. Until then a search reads their distances, which lie in the cache.
constexpr uint32 PlacesWaitingForIndex = 16;
// Bits of the filter in front of the index (a power of two, 32 KB of them): small enough to stay in the cache
// between asks where the index is not, and four bits for each place when the most are kept.
constexpr uint32 FilterBits = 18;

// The samples kept at most (1.5 MB of them, a lane 3,000 km long); a longer lane is searched sample by sample.
constexpr size_t MaxKeptSamples = size_t{1} << 16;
static_assert(MaxKeptSamples <= static_cast<size_t>(BwMaxRouteSamples), "a kept lane is searched to its end");

static_assert(MaxKnownPlaces * 2 <= 1u << KnownPlaceIndexBits, "the index would fill up");
static_assert(MaxKnownPlaces <= IndexPlaceMask, "an index entry holds every place's number plus one");
static_assert(MaxKnownPlaces - 1 <= std::numeric_limits<decltype(FBwRouteCursor::Place)>::max(),
              "a cursor holds every place's number");

uint32 DistanceBits(const float Distance)
{
    return std::bit_cast<uint32>(Distance);
}

uint32 HashOf(const uint32 Bits)
{
    return Bits * 0x9E3779B1u;
}

// The entry of the index where the search for the distance's place begins, and the one after an entry.
uint32 IndexEntryOf(const uint32 Bits)
{
    return HashOf(Bits) >> (32 - KnownPlaceIndexBits);
}

uint32 NextIndexEntry(const uint32 Entry)
{
    return (Entry + 1) & ((1u << KnownPlaceIndexBits) - 1);
}

// The tag of the distance's index entry, in the entry's bits above its place's number.
uint32 IndexTagOf(const uint32 Bits)
{
    return ((Bits * 0x85EBCA6Bu) >> IndexPlaceBits) << IndexPlaceBits;
}

// The filter's bit for the distance: set once any place whose distance has this bit is kept.
uint32 FilterBitOf(const uint32 Bits)
{
    return (Bits * 0x85EBCA6Bu) >> (32 - FilterBits);
}

size_t RecentSlotOf(const uint32 Bits)
{
    return HashOf(Bits) >> (32 - RecentPlaceBits);
}
} // namespace BwPathActorRoutePrivate

FBwPathActorRoute::FBwPathActorRoute(ABwEnemyPath* InPath) : Path(InPath), LastTurnYaw(LastTurn.GetRotatorYaw()) {}

// Inline: every ask comes here first, and a call would cost as much as the check.
[[gnu::always_inline]] inline const ABwEnemyPath* FBwPathActorRoute::FindPath() const
{
    return KnownPath.IsKept() ? KnownPath.GetKept() : FindPathAgain();
}

[[gnu::noinline]] const ABwEnemyPath* FBwPathActorRoute::FindPathAgain() const
{
    KnownPath.Keep(Path.Get());
    return KnownPath.GetKept();
}

[[gnu::always_inline]] inline const ABwEnemyPath* FBwPathActorRoute::GetPathIfCurveKnown(const FCurveSeen& Seen) const
{
    const ABwEnemyPath* const Found = KnownPath.GetKept();
    if (!KnownPath.IsKept() || !Found)
    {
        return nullptr;
    }
    const USplineComponent* const Spline = Found->Spline;
    return Spline == Seen.Spline && Spline->IsUnchangedSince(Seen.ChangeNumber) ? Found : nullptr;
}

bool FBwPathActorRoute::IsCurveSeen(const USplineComponent& Spline, FCurveSeen& Seen)
{
    // A change that left the world curve as it stood (a point set to where it was) keeps what was worked out.
    if (&Spline != Seen.Spline || Spline.GetWorldCurveVersion() != Seen.Version)
    {
        return false;
    }
    Seen.ChangeNumber = Spline.GetChangeNumber();
    return true;
}

FBwPathActorRoute::FCurveSeen FBwPathActorRoute::SeeCurve(const USplineComponent& Spline)
{
    const uint32 Version = Spline.GetWorldCurveVersion();
    return {&Spline, Version, Spline.GetChangeNumber()};
}

const ABwEnemyPath* FBwPathActorRoute::GetPathWithItsPlaces() const
{
    const ABwEnemyPath* const Found = FindPath();
    if (!Found)
    {
        return nullptr;
    }
    const USplineComponent& Spline = *Found->Spline;
    if (!IsCurveSeen(Spline, PlacesCurve))
    {
        ForgetPlaces(Spline);
    }
    return Found;
}

float FBwPathActorRoute::GetLength() const
{
    // The walk asks for each file of enemies every step: with the curve known, the length measured on it.
    return GetPathIfCurveKnown(LengthCurve) ? KnownLength : MeasureLength();
}

[[gnu::noinline]] float FBwPathActorRoute::MeasureLength() const
{
    const ABwEnemyPath* const Found = FindPath();
    if (!Found)
    {
        return 0.0f;
    }
    // Kept apart from the places: a lane asked only for its length makes no room for them.
    const USplineComponent& Spline = *Found->Spline;
    if (!IsCurveSeen(Spline, LengthCurve))
    {
        KnownLength = Found->GetLength();
        LengthCurve = SeeCurve(Spline);
    }
    return KnownLength;
}

FVector FBwPathActorRoute::GetLocationAtDistance(const float Distance) const
{
    const ABwEnemyPath* const Found = FindPath();
    return Found ? Found->GetLocationAtDistance(Distance) : FVector::ZeroVector;
}

FRotator FBwPathActorRoute::GetRotationAtDistance(const float Distance) const
{
    const ABwEnemyPath* const Found = FindPath();
    return Found ? FRotator(0.0, Found->GetRotationAtDistance(Distance).Yaw, 0.0) : FRotator::ZeroRotator;
}

void FBwPathActorRoute::GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const
{
    const ABwEnemyPath* Found = GetPathIfCurveKnown(PlacesCurve);
    Found = Found ? Found : GetPathWithItsPlaces();
    if (!Found)
    {
        OutLocation = FVector::ZeroVector;
        OutRotation = FRotator::ZeroRotator;
        return;
    }
    GivePlace(FindOrWorkOutPlace(*Found, Distance), OutLocation, OutRotation);
}

void FBwPathActorRoute::GetPlaceAtDistanceFrom(FBwRouteCursor& Cursor, const float Distance, FVector& OutLocation,
                                               FRotator& OutRotation) const
{
    using namespace BwPathActorRoutePrivate;
    // The common ask, answered without a call: the kept places still the spline's, and the one asked at the
    // cursor or just after it. With the places known to be the spline's, the others look in the index; anything
    // else goes the long way.
    if (GetPathIfCurveKnown(PlacesCurve))
    {
        if (!GivePlaceNearCursor(Cursor, Distance, OutLocation, OutRotation))
        {
            GivePlaceFromIndex(Cursor, Distance, OutLocation, OutRotation);
        }
        return;
    }
    GetPlaceAtDistanceFromAfresh(Cursor, Distance, OutLocation, OutRotation);
}

[[gnu::noinline]] void FBwPathActorRoute::GetPlaceAtDistanceFromAfresh(FBwRouteCursor& Cursor, const float Distance,
                                                                       FVector& OutLocation,
                                                                       FRotator& OutRotation) const
{
    using namespace BwPathActorRoutePrivate;
    const ABwEnemyPath* const Found = GetPathWithItsPlaces();
    if (!Found)
    {
        OutLocation = FVector::ZeroVector;
        OutRotation = FRotator::ZeroRotator;
        return;
    }
    if (!GivePlaceNearCursor(Cursor, Distance, OutLocation, OutRotation))
    {
        GivePlaceFromIndex(Cursor, Distance, OutLocation, OutRotation);
    }
}

[[gnu::always_inline]] inline bool FBwPathActorRoute::GivePlaceNearCursor(FBwRouteCursor& Cursor, const float Distance,
                                                                          FVector& OutLocation,
                                                                          FRotator& OutRotation) const
{
    using namespace BwPathActorRoutePrivate;
    const uint32 Place = FindPlaceNearCursor(Cursor, Distance);
    if (Place == NoPlace)
    {
        return false;
    }
    Cursor.Place = static_cast<uint16>(Place);
    GivePlace(Place, OutLocation, OutRotation);
    return true;
}

// Out of line, so that the ask the cursor answers needs no frame of its own; the path is read again here rather
// than passed, so that the ask needs no register kept across it either.
[[gnu::noinline]] void FBwPathActorRoute::GivePlaceFromIndex(FBwRouteCursor& Cursor, const float Distance,
                                                             FVector& OutLocation, FRotator& OutRotation) const
{
    using namespace BwPathActorRoutePrivate;
    const ABwEnemyPath& Found = *KnownPath.GetKept();
    // Straight to the index: the asks with cursors note no places as asked lately, so few are there.
    uint32 Place = FindKnownPlace(DistanceBits(Distance));
    if (Place == NoPlace)
    {
        Place = WorkOutPlace(Found, Distance);
    }
    Cursor.Place = static_cast<uint16>(Place);
    GivePlace(Place, OutLocation, OutRotation);
}

[[gnu::always_inline]] inline void FBwPathActorRoute::GivePlace(const uint32 Place, FVector& OutLocation,
                                                                FRotator& OutRotation) const
{
    const FKnownPlace& Known = KnownPlaces[Place];
    OutLocation = Known.Location;
    OutRotation = FRotator(0.0, Known.Yaw, 0.0);
}

[[gnu::always_inline]] inline uint32 FBwPathActorRoute::FindPlaceNearCursor(const FBwRouteCursor Cursor,
                                                                            const float Distance) const
{
    using namespace BwPathActorRoutePrivate;
    // Every kept place is the spline's as it stands now, and no two share a distance, so one whose distance is the
    // one asked is the answer, wherever the cursor came from and in whatever order the places are tried. An asker
    // with a cursor has nearly always moved on since its last ask, most often to the very next place: the places
    // after the cursor's are tried first, the cursor's own last.
    const uint32 Bits = DistanceBits(Distance);
    const uint32 Count = KnownPlaceCount;
    // The very next place, the most common answer by far, before the search that bounds the others.
    const uint32 Next = uint32{Cursor.Place} + 1;
    if (Next < Count && KnownPlaceBits[Next] == Bits)
    {
        return Next;
    }
    const uint32 End = std::min(Next + PlacesAfterCursor, Count);
    for (uint32 Place = Next + 1; Place < End; ++Place)
    {
        if (KnownPlaceBits[Place] == Bits)
        {
            return Place;
        }
    }
    return Cursor.Place < End && KnownPlaceBits[Cursor.Place] == Bits ? Cursor.Place : NoPlace;
}

uint32 FBwPathActorRoute::FindOrWorkOutPlace(const ABwEnemyPath& Found, const float Distance) const
{
    using namespace BwPathActorRoutePrivate;
    const uint32 Bits = DistanceBits(Distance);
    FRecentPlace& Recent = RecentPlaces[RecentSlotOf(Bits)];
    uint32 Place = Recent.Place;
    if (Recent.DistanceBits != Bits || Place == NoPlace)
    {
        Place = FindKnownPlace(Bits);
        if (Place == NoPlace)
        {
            Place = WorkOutPlace(Found, Distance);
            RecentPlaces[RecentSlotOf(Bits)] = {Bits, Place};
            return Place;
        }
        Recent = {Bits, Place};
    }
    NoteNextPlaces(Place);
    return Place;
}

void FBwPathActorRoute::NoteNextPlaces(const uint32 Place) const
{
    using namespace BwPathActorRoutePrivate;
    const uint32 End = std::min(Place + 1 + NextPlacesNoted, static_cast<uint32>(KnownPlaces.size()));
    for (uint32 Next = Place + 1; Next < End; ++Next)
    {
        const uint32 Bits = KnownPlaceBits[Next];
        RecentPlaces[RecentSlotOf(Bits)] = {Bits, Next};
    }
    // The last of them on its way into the cache before it is asked for.
    if (End > Place + 1)
    {
        __builtin_prefetch(&KnownPlaces[End - 1]);
    }
}

uint32 FBwPathActorRoute::FindKnownPlace(const uint32 Bits) const
{
    using namespace BwPathActorRoutePrivate;
    // Most distances asked here were never asked before: their filter bit is clear, and the index, too big to stay
    // in the cache, is not read for them.
    if (!IsFilterBitSet(FilterBitOf(Bits)))
    {
        return NoPlace;
    }
    // The few places not in the index yet.
    for (uint32 Place = IndexedPlaces; Place < KnownPlaces.size(); ++Place)
    {
        if (KnownPlaceBits[Place] == Bits)
        {
            return Place;
        }
    }
    // Never more than half the entries are taken, so a free one ends every search.
    const uint32 Tag = IndexTagOf(Bits);
    for (uint32 Entry = IndexEntryOf(Bits);; Entry = NextIndexEntry(Entry))
    {
        const uint32 Held = KnownPlaceIndex[Entry];
        if (Held == 0)
        {
            return NoPlace;
        }
        const uint32 Place = (Held & IndexPlaceMask) - 1;
        if ((Held & ~IndexPlaceMask) == Tag && KnownPlaceBits[Place] == Bits)
        {
            return Place;
        }
    }
}

bool FBwPathActorRoute::IsFilterBitSet(const uint32 FilterBit) const
{
    return (KnownPlaceFilter[FilterBit / 64] >> (FilterBit % 64)) & 1u;
}

uint32 FBwPathActorRoute::WorkOutPlace(const ABwEnemyPath& Found, const float Distance) const
{
    using namespace BwPathActorRoutePrivate;
    if (KnownPlaces.size() == MaxKnownPlaces)
    {
        ClearPlaces();
    }
    // Worked out where it is kept: a place of its own on the stack would need the stack realigned. Only the
    // heading is kept: the turn's pitch and roll are never worked out.
    const uint32 Place = static_cast<uint32>(KnownPlaces.size());
    FKnownPlace& Known = KnownPlaces.emplace_back();
    FQuat Rotation;
    Found.GetPlaceAtDistance(Distance, Known.Location, Rotation);
    if (!FMath::SameBits(Rotation, LastTurn))
    {
        LastTurn = Rotation;
        LastTurnYaw = Rotation.GetRotatorYaw();
    }
    Known.Yaw = LastTurnYaw;
    const uint32 Bits = DistanceBits(Distance);
    KnownPlaceBits.push_back(Bits);
    KnownPlaceCount = Place + 1;
    const uint32 FilterBit = FilterBitOf(Bits);
    KnownPlaceFilter[FilterBit / 64] |= uint64{1} << (FilterBit % 64);
    if (KnownPlaces.size() - IndexedPlaces == PlacesWaitingForIndex)
    {
        IndexWaitingPlaces();
    }
    return Place;
}

void FBwPathActorRoute::IndexWaitingPlaces() const
{
    using namespace BwPathActorRoutePrivate;
    const uint32 End = static_cast<uint32>(KnownPlaces.size());
    for (uint32 Place = IndexedPlaces; Place < End; ++Place)
    {
        __builtin_prefetch(&KnownPlaceIndex[IndexEntryOf(KnownPlaceBits[Place])], 1);
    }
    // In the order they were worked out, as if each had entered on its own.
    for (uint32 Place = IndexedPlaces; Place < End; ++Place)
    {
        const uint32 Bits = KnownPlaceBits[Place];
        uint32 Entry = IndexEntryOf(Bits);
        while (KnownPlaceIndex[Entry] != 0)
        {
            Entry = NextIndexEntry(Entry);
        }
        KnownPlaceIndex[Entry] = IndexTagOf(Bits) | (Place + 1);
    }
    IndexedPlaces = End;
}

void FBwPathActorRoute::ForgetPlaces(const USplineComponent& Spline) const
{
    using namespace BwPathActorRoutePrivate;
    if (KnownPlaceIndex.empty())
    {
        // Room for every place at once, so that keeping one never allocates; the pages come as they fill.
        KnownPlaces.reserve(MaxKnownPlaces);
        KnownPlaceBits.reserve(MaxKnownPlaces);
        KnownPlaceIndex.resize(size_t{1} << KnownPlaceIndexBits);
        RecentPlaces.resize(size_t{1} << RecentPlaceBits);
        KnownPlaceFilter.resize((size_t{1} << FilterBits) / 64);
    }
    ClearPlaces();
    PlacesCurve = SeeCurve(Spline);
}

void FBwPathActorRoute::ClearPlaces() const
{
    using namespace BwPathActorRoutePrivate;
    KnownPlaces.clear();
    KnownPlaceBits.clear();
    KnownPlaceCount = 0;
    IndexedPlaces = 0;
    std::fill(KnownPlaceIndex.begin(), KnownPlaceIndex.end(), 0u);
    std::fill(KnownPlaceFilter.begin(), KnownPlaceFilter.end(), uint64{0});
    std::fill(RecentPlaces.begin(), RecentPlaces.end(), FRecentPlace{0, NoPlace});
}

const TArray<FVector>* FBwPathActorRoute::GetSampleLocations() const
{
    return GetPathIfCurveKnown(SamplesCurve) ? &SampleLocations : KeepSampleLocations();
}

[[gnu::noinline]] const TArray<FVector>* FBwPathActorRoute::KeepSampleLocations() const
{
    using namespace BwPathActorRoutePrivate;
    const ABwEnemyPath* const Found = FindPath();
    if (!Found)
    {
        return nullptr;
    }
    const USplineComponent& Spline = *Found->Spline;
    if (IsCurveSeen(Spline, SamplesCurve))
    {
        return &SampleLocations;
    }
    SamplesCurve = FCurveSeen();
    SampleLocations.clear();
    const float Length = GetLength();
    size_t Count = 0;
    while (Count <= MaxKeptSamples && static_cast<float>(Count) * BwRouteSampleStep <= Length)
    {
        ++Count;
    }
    if (Count > MaxKeptSamples)
    {
        return nullptr;
    }
    SampleLocations.reserve(Count);
    for (size_t Sample = 0; Sample < Count; ++Sample)
    {
        SampleLocations.push_back(Found->GetLocationAtDistance(static_cast<float>(Sample) * BwRouteSampleStep));
    }
    SamplesCurve = SeeCurve(Spline);
    return &SampleLocations;
}

ABwEnemyPath* FBwPathActorRoute::GetPath() const
{
    return Path.Get();
}

TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* const Path)
{
    return MakeShared<FBwPathActorRoute>(Path);
}
