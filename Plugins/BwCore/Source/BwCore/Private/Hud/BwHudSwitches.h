#pragma once

#include "Math/Vector2D.h"
#include "Text/String.h"

class ABwHUD;

// The HUD's start-up switches (-BwShowTrait=, -BwGraphView, -BwCaster, -BwCardPartsOpen, -BwShowGold,
// -BwShowWaves, -BwShowLives, -BwShowPlayers, -BwShowChat, -BwShowEnemyCard, -BwShowSummonCard, -BwWindowOffset=,
// -BwShowStats[=], -BwShowUpgradePreview), read once from the command line when play begins: they open windows and
// choose views without clicks.
void BwReadHudSwitches(ABwHUD& Hud);

// "-BwWindowOffset=" 's value: a window name, x and y separated by commas. False unless it has exactly those three
// parts; a number that can't be read, or isn't finite, reads 0.
bool BwParseWindowOffset(const FString& Value, FString& OutName, FVector2D& OutOffset);

// The numbers window's tab by its name, ignoring case: "Yours" 1, "Team" 2, "Bestiary" 3, "All" 4, else 0.
int32 BwStatsScopeByName(const FString& Name);
