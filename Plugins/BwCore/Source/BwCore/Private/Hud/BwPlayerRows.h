#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Text/String.h"

class APlayerState;

// One row of the players window: another player of the match, or an owner who left while towers of theirs stand.
struct FBwPlayerRow
{
    // The big line: the player's gold when every player has a purse, else their tower count; "Away" for an owner
    // who left.
    FString Summary;
    FString Name;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    bool bAway = false;
    // The banner's display name; empty for none.
    FString Banner;
    int32 Prestige = 0;
    bool bBot = false;
    // The player's index in the game state's player array when a bot, else -1.
    int32 BotIndex = -1;
};

// One pill of the savings window: a player's first goal, or the line of the local player's later goals.
struct FBwSavingRow
{
    FString Text;
    // The local player's own.
    bool bOwn = false;
    // The gold available covers the goal.
    bool bAffordable = false;
    // The goal's id; -1 for the row that lists the later goals.
    int32 Id = -1;
    // "Cancel" or "Clear".
    FString Button;
};

// The state exists and is not only a spectator, not a bot and not inactive.
bool BwIsPlayingHuman(const APlayerState* Player);
