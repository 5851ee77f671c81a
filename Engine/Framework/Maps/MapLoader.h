#pragma once

#include "Text/String.h"

class UWorld;

// Maps from Content/: the map package "/Game/Maps/L_Meadow" is the file Content/Maps/L_Meadow.json, a list of
// the actors to place and the world settings to set:
//
//   { "WorldSettings": { "<Field>": <JSON value>, ... },
//     "Actors": [ { "Class": "/Script/BwCore.BwEnemyPath", "Name": "Path_0",
//                   "Transform": { "Location": [x, y, z], "Rotation": [pitch, yaw, roll], "Scale": [x, y, z] },
//                   "Properties": { "<Field>": <JSON value>, ... },
//                   "Components": { "<ComponentName>": { "<Field>": <JSON value>, ... } } } ] }
//
// Only "Actors" and an actor's "Class" are required; a transform's parts default to the identity's, and a
// name left out is made up. Fields are set through the JSON converter as in assets (an unknown one is an
// error). Each actor is spawned with its construction deferred, its own fields and then its components' are
// set, and its spawning is finished with the transform, in the order of the list. Game thread only.
class FMapLoader
{
public:
    static constexpr int32 MaxActors = 100000;

    // The package of a map named by its package name ("/Game/Maps/L_Meadow"), its object path
    // ("/Game/Maps/L_Meadow.L_Meadow") or its short name ("L_Meadow", looked for anywhere in the Content folder,
    // the first by package name when several match). False, with the reason, when no such map exists.
    static bool FindMapPackage(const FString& MapName, FString& OutPackageName, FString& OutError);
    static bool DoesMapExist(const FString& MapName);

    // Places the map's actors in the world and sets its world settings. On failure nothing of the map stays in
    // the world (the actors placed so far are destroyed), the reason is logged and OutError gives it, naming
    // the map and the actor at fault.
    static bool LoadMap(UWorld& World, const FString& MapName, FString& OutError);
    // LoadMap for a package that FindMapPackage has just given, which it doesn't look for again: the engine's
    // travel finds the package before it makes the world, and the file's opening need not be read twice.
    static bool LoadFoundMap(UWorld& World, const FString& PackageName, FString& OutError);
};
