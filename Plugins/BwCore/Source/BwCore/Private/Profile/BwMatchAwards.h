#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

#include <span>

// One player's figures at the end of a match, for the end screen's crew lines and titles.
struct FBwCrewStats
{
    FString PlayerName;
    double DamageDealt = 0.0;
    int64 TowersBuilt = 0;
    // Summed over the player's live towers.
    int64 Slows = 0;
    int64 Freezes = 0;
    int64 GoldEarned = 0;
    int64 MergesApproved = 0;
    int64 KillScore = 0;
    FString FavouriteTower;
    int32 FavouriteBuilt = 0;
    // The player's live tower that dealt the most damage, by its name in the theme; empty when none.
    FString StrongestTower;
    float StrongestDamage = 0.0f;
};

// A small co-op award: the one figure in which a player stands out most. Values above 4 read as GoodCompany.
enum class EBwCrewTitle : uint8
{
    WreckingBall = 0,
    CrowdControl = 1,
    TeamPlayer = 2,
    Architect = 3,
    Treasurer = 4,
    // Everyone who earned no other title.
    GoodCompany = 5,
};

// One title per record, in the records' order: each title goes to the player who leads its figure by a tenth
// over the runner-up, each player keeps the title of the figure in which their share is largest, and everyone else
// is good company.
TArray<EBwCrewTitle> BwCrewAwards(std::span<const FBwCrewStats> Records);
// "Wrecking Ball", "Crowd Control", "Team Player", "Architect", "Treasurer", "Good Company".
FString BwCrewTitleName(EBwCrewTitle Title);
// "Ann:  12,345 damage  |  7 towers  |  1 slow, 2 freezes  |  3,000 gold  |  1 merge approved".
FString BwCrewStatsLine(const FBwCrewStats& Stats);
// "Score 5,000  |  Favorite tower: Frost (4 built)  |  Strongest tower: Mortar (9,000 damage)".
FString BwMatchAwardsLine(const FBwCrewStats& Stats);
