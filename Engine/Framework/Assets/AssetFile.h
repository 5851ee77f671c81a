#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FJsonObject;

// The files of Content/, as the content authors write them:
//
//   an asset   { "Class": "/Script/BwCore.BwTowerDefinition", "Properties": { "<Field>": <JSON value>, ... } }
//   a map      { "Actors": [ ... ], "WorldSettings": { ... } }  (Maps/MapLoader.h)
//
// Every read is bounded by MaxBytes.
class FAssetFile
{
public:
    static constexpr int64 MaxBytes = 32 * 1024 * 1024;

    enum class EKind : uint8
    {
        Unreadable,
        Asset,
        Map,
    };

    // The whole file as a JSON object. False, with the reason, for a missing file, one over MaxBytes, text that
    // is not JSON, or JSON that is not an object.
    static bool ReadJsonObject(const FString& Filename, TSharedPtr<FJsonObject>& OutObject, FString& OutError);
    // The same for a file's text already read (from a mounted package).
    static bool ParseJsonObject(const FString& Text, TSharedPtr<FJsonObject>& OutObject, FString& OutError);

    // What the file holds, from its first key when that is "Class" or "Actors" (the authors' order), read from
    // the first bytes alone; any other file is read whole to find out. For an asset, OutClassText is its
    // "Class" text. Unreadable for a file that is no asset or map.
    static EKind ReadHeader(const FString& Filename, FString& OutClassText);
};
