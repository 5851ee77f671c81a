/*
 * Builds one end-of-match record for each player in the awards and writes the crew's lines and
 * titles to the log. AwardPlayers picks the players through CountsForAwards, and BwGatherCrewStats
 * makes their records in that order before adding the figures of their towers. BwLogCrewAwards
 * picks the players again to put names beside the records. Only the index ties a player, a record
 * and a title together, so nothing may reorder or filter one of these lists alone.
 */
#include "Players/BwGatherCrewStats.h"

#include "BwLog.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <span>

namespace BwGatherCrewStatsPrivate
{
// Copies what the player state counted. The slows, the freezes and the strongest tower are left at
// their defaults, for BwGatherCrewStats to fill from the towers.
FBwCrewStats StatsOf(const ABwPlayerState& Player)
{
    FBwCrewStats Stats;
    Stats.PlayerName = Player.GetPlayerName();
    Stats.DamageDealt = Player.DamageDealt;
    Stats.TowersBuilt = Player.TowersBuilt;
    Stats.GoldEarned = Player.GoldLedger.GetTotalEarned();
    Stats.MergesApproved = Player.MergesApproved;
    Stats.KillScore = Player.KillScore;
    Stats.FavouriteTower = Player.FavouriteTower;
    Stats.FavouriteBuilt = Player.FavouriteBuilt;
    return Stats;
}

// The name the end screen shows: with the player's prestige and their banner's name when they have them.
FString ShownName(const ABwPlayerState& Player)
{
    FString Name = Player.GetPlayerName();
    if (Player.Cosmetics.Prestige > 0)
    {
        Name += FString::Printf(" (prestige %d)", Player.Cosmetics.Prestige);
    }
    // The comma is added only with a banner name to follow it: "Player1" with prestige 2 and a
    // banner named "Oak" becomes "Player1 (prestige 2), Oak".
    if (const FString Banner = BwBannerName(Player.Cosmetics.Banner); !Banner.IsEmpty())
    {
        Name += ", " + Banner;
    }
    return Name;
}

TArray<const ABwPlayerState*> AwardPlayers(const ABwGameState& GameState)
{
    TArray<const ABwPlayerState*> Players;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (Player && GameState.CountsForAwards(Player))
        {
            Players.push_back(Player);
        }
    }
    return Players;
}
} // namespace BwGatherCrewStatsPrivate

// Spectators never count. While bWatching is set only bots do, so a person watching a match of AI
// players gets no record.
bool ABwGameState::CountsForAwards(const APlayerState* const Player) const
{
    if (!Player || Player->IsOnlyASpectator())
    {
        return false;
    }
    return !bWatching || Player->IsABot();
}

TArray<FBwCrewStats> BwGatherCrewStats(const ABwGameState* const GameState)
{
    using namespace BwGatherCrewStatsPrivate;
    TArray<FBwCrewStats> Records;
    if (!GameState)
    {
        return Records;
    }
    const TArray<const ABwPlayerState*> Players = AwardPlayers(*GameState);
    for (const ABwPlayerState* const Player : Players)
    {
        Records.push_back(StatsOf(*Player));
    }
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(GameState))
    {
        // The owner's position in Players is also the position of their record. Players holds no
        // null, so a tower without an owner finds no match and is passed over, like one whose
        // owner is not in the awards.
        const auto Owner = std::find(Players.begin(), Players.end(), Tower->GetOwningPlayer());
        if (Tower->Spec.Traits.empty() || Owner == Players.end())
        {
            continue;
        }
        FBwCrewStats& Record = Records[static_cast<size_t>(Owner - Players.begin())];
        Record.Slows += Tower->Slows;
        Record.Freezes += Tower->Freezes;
        const float Damage = static_cast<float>(Tower->GetTotalDamage());
        // Strictly greater, so of two towers with equal damage the one met first in the registry
        // keeps the place.
        if (Damage > Record.StrongestDamage)
        {
            Record.StrongestDamage = Damage;
            Record.StrongestTower = BwGetTowerDisplayName(Tower->Spec, Tower);
        }
    }
    return Records;
}

void BwLogCrewAwards(const ABwGameState& GameState)
{
    using namespace BwGatherCrewStatsPrivate;
    const TArray<const ABwPlayerState*> Players = AwardPlayers(GameState);
    const TArray<FBwCrewStats> Crew = BwGatherCrewStats(&GameState);
    const TArray<EBwCrewTitle> Titles = BwCrewAwards(std::span<const FBwCrewStats>(Crew));
    // Crew was gathered from the same PlayerArray by the same picker, so Index means the same
    // player in both lists.
    for (size_t Index = 0; Index < Crew.size() && Index < Players.size(); ++Index)
    {
        // A crew of one has nobody to stand out from.
        const FString Title = Crew.size() >= 2 ? "  |  " + BwCrewTitleName(Titles[Index]) : FString();
        UE_LOG(LogBwCore, Log, "Crew: %s%s", *BwCrewStatsLine(Crew[Index]), *Title);
        UE_LOG(LogBwCore, Log, "  %s:  %s", *ShownName(*Players[Index]), *BwMatchAwardsLine(Crew[Index]));
    }
}
