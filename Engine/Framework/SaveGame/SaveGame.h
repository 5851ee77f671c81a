#pragma once

#include "UObject/Object.h"

#include "SaveGame.generated.h"

// The base of what the game keeps between runs: a profile, a score ledger, a match. Its content is its
// reflected fields, every one that is not Transient (SaveGameSerializer.h).
UCLASS(Abstract)
class USaveGame : public UObject
{
    GENERATED_BODY()
};
