#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FJsonObject;

// What a plug-in's descriptor (<Folder>/<Name>.uplugin, a JSON object) says, as the game features read it. The
// descriptor is outside input: it is read bounded, and what it says is never a path.
struct FGameFeaturePluginDescriptor
{
    // Descriptors are a few hundred bytes; anything much larger is no descriptor.
    static constexpr int64 MaxBytes = 1024 * 1024;

    // The plug-in's name: the descriptor's file name without ".uplugin", which is also its folder's name.
    FString Name;
    // Absolute paths of the descriptor, the plug-in's folder and its Content folder (each folder ending in "/").
    FString DescriptorFile;
    FString PluginDir;
    FString ContentDir;
    // "CanContainContent": its Content folder is mounted under "/<Name>/".
    bool bCanContainContent = false;
    // The whole descriptor, for the keys a game adds ("BwTheme").
    TSharedPtr<FJsonObject> Json;

    // The descriptor at the path; false, with the reason (a lower-case fragment), for a file that is missing,
    // too big, not JSON, not an object, or not named after its folder.
    static bool Read(const FString& DescriptorFile, FGameFeaturePluginDescriptor& Out, FString& OutError);
    // A string key of the descriptor; empty when it has none.
    FString GetString(const FString& Key) const;
};
