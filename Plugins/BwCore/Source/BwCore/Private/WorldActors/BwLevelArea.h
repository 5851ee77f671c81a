#pragma once

#include "Math/Box2D.h"

class UWorld;

// Where a level's match is played, on the ground plane: its enemy paths and core with the ground beside them
// that towers are built on (an arena's whole circle, an open path's corridor, or a strip beside a valley's
// roads). False for a level without any.
bool BwFindPlayArea(const UWorld& World, FBox2D& OutArea);
// The level's whole ground: its play area and its static scenery (the ground the level lays out). False for a
// level with neither. The camera pawn keeps inside it until the terrain gives the map's bounds.
bool BwFindLevelBounds(const UWorld& World, FBox2D& OutBounds);
// Where a map lies for the camera: the union of its terrains' rectangles, or without a terrain the level's ground
// and paths (BwFindLevelBounds). False when neither gives one.
bool BwFindTerrainBounds(const UWorld& World, FBox2D& OutBounds);
