#pragma once

#include "Text/String.h"

// The engine's map settings, from the engine config (Config/DefaultEngine.ini, with the player's Engine.ini
// over it):
//
//   [/Script/EngineSettings.GameMapsSettings]
//   GameDefaultMap=/Game/Maps/L_Menu
//   GlobalDefaultGameMode=/Script/Brambleward.BramblewardGameMode
class FGameMapsSettings
{
public:
    static constexpr const char* SectionName = "/Script/EngineSettings.GameMapsSettings";

    // The map the game opens at start; empty when none is set (or before the config system is up).
    static FString GetGameDefaultMap();
    // The path of the game mode class a map runs when neither the map nor the travel options name one; empty
    // when none is set.
    static FString GetGlobalDefaultGameMode();
};
