#pragma once

#include "Containers/Containers.h"

class FJsonObject;
class UWorld;
struct FPlatformMemoryStats;

// What the computer is: the build, system, processor, memory, graphics and the game's view, so that a log or
// a report can be read knowing what machine wrote it.
TSharedRef<FJsonObject> BwWriteMachineInfo();

// How much memory the process uses and how big the world's scene is (the counts are 0 without a world).
TSharedRef<FJsonObject> BwMakeMemoryObject(const UWorld* World);
// The same from memory figures the caller read, for a caller that needs them too.
TSharedRef<FJsonObject> BwMakeMemoryObject(const UWorld* World, const FPlatformMemoryStats& Stats);
