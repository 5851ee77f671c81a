#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "UObject/FunctionRef.h"

#include <initializer_list>
#include <limits>
#include <span>

struct FBwRankedEnemy;
struct FBwSimEnemy;
struct FBwSimState;

// Where a strip along a line begins.
enum class EBwLineStart : uint8
{
    // Enemies strictly ahead of the origin, up to the reach: a summon's bite, a lance.
    Ahead,
    // Enemies level with the origin or ahead of it, up to the reach plus their own radius: a shot's line, an
    // eater's rope.
    AtOrigin,
};

// A strip of ground along a horizontal line: the enemies whose distance along Direction (the dot product of their
// offset from Origin with it, heights ignored) lies within its reach and whose distance across it is at most
// HalfWidth plus their radius.
struct FBwLineStrip
{
    FVector Origin = FVector::ZeroVector;
    // A horizontal unit vector.
    FVector Direction = FVector(1.0, 0.0, 0.0);
    double Reach = 0.0;
    double HalfWidth = 0.0;
    EBwLineStart Start = EBwLineStart::Ahead;
    // An enemy that belongs to the strip wherever it stands (a line's first target), at its distance along.
    int32 AlwaysId = 0;
};

// Appends to Out, ranked by their distance along the line, the candidates that exist, pass the filter and stand in
// the strip, each once, nearest first (equal distances keep the candidates' order). The candidates are the lists'
// ids in turn, which may repeat. The filter only reads: it adds and purges no record. With a MaxCount only the
// nearest MaxCount are kept (the first of the whole list), and the filter is not asked about an enemy that could not
// be among them.
void BwFindEnemiesAlongLine(const FBwSimState& State, const FBwLineStrip& Strip,
                            std::initializer_list<std::span<const int32>> Candidates,
                            BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter, TArray<FBwRankedEnemy>& Out,
                            size_t MaxCount = std::numeric_limits<size_t>::max());
