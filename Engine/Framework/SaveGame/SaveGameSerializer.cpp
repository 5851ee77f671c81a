/*
 * Writes a save game as tag, header and tagged fields, and reads it back in the same order.
 * SerializeHeader serves both directions, so writer and reader share one header layout. While
 * reading, the helpers hand back the reason for a refusal as a sentence fragment in OutError,
 * which LoadFromMemory completes into one warning.
 */
#include "SaveGame/SaveGameSerializer.h"

#include "Assets/ContentLogs.h"
#include "Misc/EngineVersion.h"
#include "SaveGame/SaveGame.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "Serialization/TaggedSerialization.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"

#include <cstring>

namespace BwSaveGameSerializerPrivate
{
// The header's fields after the tag; on loading, the class the bytes name.
bool SerializeHeader(FArchive& Ar, FString& InOutClassPath, FString& OutError)
{
    // These start as the values to write; a loading archive overwrites them with what the bytes
    // hold. The range check below therefore tests the stored version on loading and passes
    // trivially on saving.
    int32 Version = FSaveGameSerializer::FileVersion;
    FString BuildVersion = BwGetBuildVersion();
    Ar << Version;
    Ar << BuildVersion;
    Ar << InOutClassPath;
    if (Ar.IsError())
    {
        OutError = "its header is cut short";
        return false;
    }
    if (Version < 1 || Version > FSaveGameSerializer::FileVersion)
    {
        OutError = FString::Printf("it is of format version %d (build %s), and this build reads up to version %d",
                                   Version, *BuildVersion, FSaveGameSerializer::FileVersion);
        return false;
    }
    return true;
}

UClass* FindSaveGameClass(const FString& ClassPath, FString& OutError)
{
    UClass* const Class = UClass::FindClass(ClassPath);
    if (!Class)
    {
        OutError = FString::Printf("it names the class %s, which this build doesn't have", *ClassPath);
        return nullptr;
    }
    // USaveGame counts as a child of itself but is abstract, so bytes that name the base class are
    // refused here as well.
    if (!Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) ||
        !Class->CanConstruct())
    {
        OutError = FString::Printf("it names the class %s, which is no save game that can be made", *ClassPath);
        return nullptr;
    }
    return Class;
}

USaveGame* ReadSaveGame(const TArray<uint8>& Bytes, FString& OutError)
{
    // The size is tested first so that memcmp never reads past the end of a shorter array.
    if (Bytes.size() < sizeof(FSaveGameSerializer::FileTypeTag) ||
        std::memcmp(Bytes.data(), FSaveGameSerializer::FileTypeTag, sizeof(FSaveGameSerializer::FileTypeTag)) != 0)
    {
        OutError = "the bytes don't begin with \"GVAS\"";
        return nullptr;
    }
    FMemoryReader Reader(Bytes, true);
    Reader.Seek(sizeof(FSaveGameSerializer::FileTypeTag));
    FString ClassPath;
    if (!SerializeHeader(Reader, ClassPath, OutError))
    {
        return nullptr;
    }
    UClass* const Class = FindSaveGameClass(ClassPath, OutError);
    USaveGame* const SaveGame = Class ? NewObject<USaveGame>(nullptr, Class) : nullptr;
    if (!SaveGame)
    {
        return nullptr;
    }
    // The flag is true here and false in SaveToMemory: only reading may have to load the objects
    // that the stored paths refer to.
    FObjectAndNameAsStringProxyArchive Fields(Reader, true);
    SerializeTaggedProperties(Fields, Class, SaveGame);
    // One check after all the fields is enough because an archive's error state persists. The
    // partly filled object is given up as garbage, so no caller receives half a save.
    if (Reader.IsError())
    {
        SaveGame->MarkAsGarbage();
        OutError = FString::Printf("its %s fields are cut short or damaged", *Class->GetName());
        return nullptr;
    }
    return SaveGame;
}
} // namespace BwSaveGameSerializerPrivate

bool FSaveGameSerializer::SaveToMemory(const USaveGame* SaveGame, TArray<uint8>& OutBytes)
{
    // Cleared before the first test, so that a refused object doesn't leave the caller's earlier
    // bytes in place.
    OutBytes.clear();
    if (!IsValid(SaveGame))
    {
        UE_LOG(LogSaveGame, Warning, "No save game to write.");
        return false;
    }
    FMemoryWriter Writer(OutBytes, true);
    // Serialize takes a mutable buffer because loading archives write into it, so the constant tag
    // is copied first.
    uint8 Tag[sizeof(FileTypeTag)];
    std::memcpy(Tag, FileTypeTag, sizeof(Tag));
    Writer.Serialize(Tag, sizeof(Tag));
    FString ClassPath = SaveGame->GetClass()->GetPathName();
    FString Error;
    // A failed write also shows in Writer.IsError() below, which covers the tag, header and fields
    // together.
    BwSaveGameSerializerPrivate::SerializeHeader(Writer, ClassPath, Error);
    FObjectAndNameAsStringProxyArchive Fields(Writer, false);
    // Saving only reads the fields.
    SerializeTaggedProperties(Fields, SaveGame->GetClass(), const_cast<USaveGame*>(SaveGame));
    if (Writer.IsError())
    {
        UE_LOG(LogSaveGame, Warning, "%s couldn't be written as a save game.", *SaveGame->GetFullName());
        OutBytes.clear();
        return false;
    }
    return true;
}

USaveGame* FSaveGameSerializer::LoadFromMemory(const TArray<uint8>& Bytes)
{
    FString Error;
    USaveGame* const SaveGame = BwSaveGameSerializerPrivate::ReadSaveGame(Bytes, Error);
    if (!SaveGame)
    {
        UE_LOG(LogSaveGame, Warning, "A save game of %d bytes couldn't be read: %s.", static_cast<int32>(Bytes.size()),
               *Error);
    }
    return SaveGame;
}
