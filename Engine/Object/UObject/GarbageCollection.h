#pragma once

#include "CoreTypes.h"

// Frees every object nothing keeps, and returns how many it freed. The main loop calls it through
// CollectGarbageIfDue; travel and shut-down call it straight, and tests may call it at any time on the game thread
// (never from inside an object's own code). It returns at once when nothing happened since the last collection that
// could leave an object unreachable (no object made, unrooted or marked, no strong reference let go); otherwise it
// reads every object's reflected references, at about half a microsecond an object.
//
// An object is kept when it is rooted, when a strong reference (TObjectPtr, TStrongObjectPtr) outside the
// reflected fields of objects holds it (a local, a C++ member, a structure on the stack), when a reflected
// strong reference of a kept object holds it, or when an object it is the outer of is kept: an object keeps
// its outer, never its inners. So groups of objects that only hold each other are freed too.
//
// Before anything is freed, reflected references (strong or plain) to objects marked for destruction are
// cleared, and plain T* fields that point at an object being freed are set to null: a reflected field never
// points at freed memory. BeginDestroy runs on each object before any of them is freed.
//
// A plain C++ member (not UPROPERTY) that holds a TObjectPtr is seen only as a holder: what it holds stays
// while its object lives, and goes at the collection after that object is freed.
int32 CollectGarbage();

// The main loop's collection, at the end of a frame. A full collection reads every object, so garbage waits to
// be collected in batches: when garbage is all but sure (an object marked for destruction or unrooted, an
// unrooted object's last strong reference let go since the last one), once GarbageCollectionIntervalFrames calls
// have passed since the last full collection, or at once when GarbageCollectionMaxMarkedObjects objects wait
// marked, which bounds the memory that garbage holds. When anything else happened that may have left an object
// unreachable (objects made, references let go among objects that may hold each other), once
// GarbageCollectionIntervalSeconds have passed since the last full collection. So a frame that only copies
// references costs no collection. Counting calls rather than time keeps a fixed-step run's collections, and so
// the places its objects take, the same on every machine. Returns how many it freed.
int32 CollectGarbageIfDue();
// A minute between collections either way (frames at 60 a second): a full collection reads every object however
// little it finds, and a headless fixed-step match runs some 20,000 frames. The cap on marked objects still bounds
// a busy match's dead actors.
inline constexpr double GarbageCollectionIntervalSeconds = 60.0;
inline constexpr int32 GarbageCollectionIntervalFrames = 3600;
inline constexpr int32 GarbageCollectionMaxMarkedObjects = 1024;

// Full collections run since the process started (calls that returned at once not counted).
int64 GetGarbageCollectionCount();
