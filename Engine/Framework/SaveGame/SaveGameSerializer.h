#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class USaveGame;

// The engine's save-game serialisation: a save game object to bytes and back, in the form the slot files and
// the game's profile store keep. Little-endian, in the archive's forms (Serialization/Archive.h):
//
//   tag            the four bytes "GVAS"
//   int32          the format version, FileVersion
//   FString        the version of the build that wrote it ("0.1.0")
//   FString        the object's class path ("/Script/BwCore.BwPlayerProfile"), well within the first 4,096 bytes
//   fields         the object's tagged field list (TaggedSerialization.h): each field under its name, so that a
//                  class may gain fields (an older save loads with their defaults) and lose them (their values
//                  are skipped); object references as their paths, loaded again on reading; names as text
//
// Game thread only (reading may load the objects a save refers to).
class FSaveGameSerializer
{
public:
    static constexpr uint8 FileTypeTag[4] = {'G', 'V', 'A', 'S'};
    static constexpr int32 FileVersion = 1;

    // Replaces OutBytes with the object's bytes. False (OutBytes empty) for a null object or one that can't be
    // written whole.
    static bool SaveToMemory(const USaveGame* SaveGame, TArray<uint8>& OutBytes);
    // A new object, in the transient package, of the class the bytes name, its fields read from them. Null, with
    // a warning that says why, for bytes that are no save game, name a class that is no save game, come from a
    // newer format, or end before their fields do.
    static USaveGame* LoadFromMemory(const TArray<uint8>& Bytes);
};
