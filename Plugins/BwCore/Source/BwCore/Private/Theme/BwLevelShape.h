#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

class AActor;
class UStaticMeshComponent;
class UWorld;

// What of a level the theme's ground and home base follow. The level's actors stand above the theme: its enemy
// paths and its arena layout implement these, and the terrain and the home base find them among the world's
// actors, in actor order.

// A lane the ground lays a valley floor along.
class IBwValleyLine
{
public:
    virtual ~IBwValleyLine() = default;

    // The line's length, and its world location at a distance along it.
    virtual float GetValleyLength() const = 0;
    virtual FVector GetValleyLocation(float Distance) const = 0;
    // A number read now that IsValleyUnchangedSince compares later: while it holds, so do the length and every
    // location along the line, to the bit.
    virtual uint32 GetValleyChangeNumber() const = 0;
    virtual bool IsValleyUnchangedSince(uint32 ChangeNumber) const = 0;
};

// The middle of an open arena, where a theme's home base stands in place of the game's own core models.
class IBwArenaCore
{
public:
    virtual ~IBwArenaCore() = default;

    // The actor whose root gives the core's place and turn.
    virtual const AActor& GetCoreActor() const = 0;
    // The level is laid out as an arena round a core (a layout of another map type has none).
    virtual bool HasArenaCore() const = 0;
    // The game's own core models, which a theme's home base hides.
    virtual TArray<UStaticMeshComponent*> GetCoreModels() const = 0;
};

// The world's first arena layout in actor order, whether or not it has a core; null without one.
const IBwArenaCore* BwFindArenaCore(const UWorld& World);
