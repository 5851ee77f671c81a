#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

class UObject;
class UPackage;

// Loads the assets that the engine's object loading asks for (LoadObject, StaticLoadObject, soft references'
// LoadSynchronous and TryLoad, object references read from JSON and from save games): it is the object
// system's loader (SetObjectLoader), installed when this library loads.
//
// "/Game/X/Y.Y" is read from Content/X/Y.json (AssetFile.h): an object of the file's "Class" named Y in the
// package "/Game/X/Y", every field the "Properties" name set from JSON (an unknown field is an error), every
// other field keeping the class's default. References to other assets load them in turn; an asset that refers
// back to itself, through any chain, is refused. Built-in assets (BuiltInAssets.h) are made in code.
// "/Game/X/Y.Y:Inner" is the object Inner inside the loaded asset. Without Content/X/Y.json, a media file beside
// it (Content/X/Y.png) is read by the reader registered for its ending, the endings tried in name order.
//
// A loaded asset is held until UnloadAsset or the end of the process. Whatever can't be loaded gives a log
// line with the path and the reason, and null. Game thread only.
class FAssetLoader
{
public:
    // Deepest chain of assets that load each other, so that a long chain of references can't exhaust the stack.
    static constexpr int32 MaxNestedLoads = 64;

    // The asset of a valid object path, loaded now when it is not in memory yet (objects in memory are found
    // first, as StaticLoadObject does); null, with the reason logged, when it can't be.
    static UObject* LoadAsset(const FString& ObjectPath);
    // Lets go of a loaded asset, which is freed by a later CollectGarbage unless something else still holds
    // it; loading the path after that reads the file again. False when the path names no loaded asset.
    static bool UnloadAsset(const FString& ObjectPath);
    // The object system's loader is this one again (for code that had set another).
    static void Install();

    // Makes the asset Name in Package from the media file, or says why not. The engine's modules register
    // theirs as they load (the renderer its images).
    using FMediaReader = TFunction<UObject*(UPackage& Package, FName Name, const FString& Filename, FString& OutError)>;
    // Extension without its dot, in lower case ("png"); a second registration replaces the first.
    static void RegisterMediaReader(const FString& Extension, FMediaReader Reader);
};
