#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class UClass;
class UObject;

// Loads the assets that the engine's object loading asks for (LoadObject, StaticLoadObject, soft references'
// LoadSynchronous and TryLoad, object references read from JSON and from save games): it is the object
// system's loader (SetObjectLoader), installed when this library loads.
//
// "/Game/X/Y.Y" is read from Content/X/Y.json (AssetFile.h): an object of the file's "Class" named Y in the
// package "/Game/X/Y", every field the "Properties" name set from JSON (an unknown field is an error), every
// other field keeping the class's default. References to other assets load them in turn; an asset that refers
// back to itself, through any chain, is refused. Built-in assets (BuiltInAssets.h) are made in code.
// "/Game/X/Y.Y:Inner" is the object Inner inside the loaded asset.
//
// Media kinds (sounds, pictures) keep what they hold in a file of their own beside the JSON: Content/X/Y.wav
// next to Content/X/Y.json. The JSON then gives the asset's settings, and may be left out when the defaults
// do; either way the media reader of the kind fills the asset from the media file before it is handed out.
//
// A file that a mounted content package holds (Assets/PakMounts.h) is read from the package, and only as a data
// asset (a class derived from UDataAsset, without media): anything else it holds is refused with a reason.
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

    // Reads a media file into an asset of its kind; false, with the reason, when the file is refused.
    using FMediaReader = TFunction<bool(UObject& Asset, const FString& Filename, FString& OutError)>;
    // Assets of the class (or derived from it) read their media from the file of the extension (".wav")
    // beside them; the class is asked for only when an asset loads, so a library may register from its
    // static initialisers. A second registration of an extension replaces the first.
    static void RegisterMediaKind(const FString& Extension, UClass* (*GetClass)(), FMediaReader Reader);
    // The object system's loader is this one again (for code that had set another).
    static void Install();
};
