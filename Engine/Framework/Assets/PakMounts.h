#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class IPakFile;

// The content packages mounted in this process, each over the content folder of the plug-in it lies in: a package
// at "<Plugin>/Content/Paks/<folder>/<name>.pak" serves its entries as the files of "<Plugin>/Content/", so its
// assets load under the plug-in's mount point ("/<Plugin>/..."). Read only: nothing writes through a mount. The
// asset loader takes only data assets from a package (AssetLoader.h). This is the pak file system: it binds
// FCoreDelegates::MountPak when this library loads. Mounting is for the game thread; reads for any thread.
class FPakMounts
{
public:
    // Mounts the package (the mount hook's body); a higher order wins where two packages hold one path, and
    // among equal orders the later mount. Null, with a warning saying why, for a file that isn't a package or
    // doesn't lie in a plug-in's Content/Paks. Mounting a mounted package again gives it back.
    static IPakFile* Mount(const FString& PakFile, int32 Order);
    // False when it wasn't mounted.
    static bool Unmount(const FString& PakFile);

    enum class ERead : uint8
    {
        // No mounted package holds the file: it is read from disk as ever.
        NotMounted,
        Read,
        // A package holds it but it couldn't be read (too large, the package's file failing).
        Failed,
    };
    // The bytes a mounted package holds for the file (an absolute path under a mount point), at most MaxBytes.
    static ERead ReadFile(const FString& Filename, int64 MaxBytes, TArray<uint8>& OutBytes, FString& OutError);
    // Whether a mounted package holds the file.
    static bool HoldsFile(const FString& Filename);
};
