#pragma once

#include "Containers/Containers.h"
#include "Rules/BwSkillTypes.h"
#include "Text/String.h"

// One player of the game as the tower book at the start gate lists them, with the skill ranks they bring into it.
struct FBwTowerBookPlayer
{
    FString Name;
    // The asking controller's own player.
    bool bIsMe = false;
    // The game is pure: every tower at rank 1, so no ranks are listed.
    bool bPure = false;
    TArray<FBwSkillRank> SkillRanks;
};
