#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class USaveGame;

// Save games in slot files: the slot S is the file SaveGames/S.sav under the saved folder, holding the
// object's bytes (SaveGameSerializer.h). A slot name is a plain file name: one that could reach another
// folder ("/", "\", "..", ":" or a control character in it), or longer than MaxSlotNameLength, names no slot
// and is refused. Game thread only.
class FSaveGameSlots
{
public:
    static constexpr int32 MaxSlotNameLength = 200;
    // A slot file larger than this is refused unread.
    static constexpr int64 MaxSlotBytes = 64 * 1024 * 1024;

    static bool IsValidSlotName(const FString& SlotName);
    // The slot's file; empty for a name that names no slot.
    static FString GetSlotPath(const FString& SlotName);

    // Writes the object to the slot: the bytes go to a temporary file that then replaces the slot's, so the
    // slot holds either its old content or the new, never part of it. False, with a warning, when the object
    // can't be written or the file can't be.
    static bool SaveGameToSlot(const USaveGame* SaveGame, const FString& SlotName);
    // The object the slot holds; null (with a warning, unless the slot is simply empty) when it can't be read.
    static USaveGame* LoadGameFromSlot(const FString& SlotName);
    static bool DoesSaveGameExist(const FString& SlotName);
    // True when the slot's file is gone afterwards.
    static bool DeleteGameInSlot(const FString& SlotName);
};
