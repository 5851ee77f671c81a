#include "BwLog.h"
#include "Engine/World.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwLanSubsystem.h"
#include "Profile/BwBuildVersion.h"
#include "Theme/BwThemeSubsystem.h"
#include "TimerManager.h"

namespace BwMenuLanPrivate
{
constexpr float RefreshSeconds = 1.0f;

FBwHeardGame ToHeardGame(const FBwLanGame& Game)
{
    FBwHeardGame Heard;
    Heard.HostName = Game.Host;
    Heard.ThemeName = Game.Theme;
    Heard.MapName = Game.Map;
    Heard.Difficulty = Game.Difficulty;
    Heard.Address = Game.Address;
    Heard.Version = Game.Version;
    Heard.Wave = Game.Wave;
    Heard.Players = Game.Players;
    Heard.bEndless = Game.bEndless;
    Heard.bWatched = Game.bWatch;
    return Heard;
}
} // namespace BwMenuLanPrivate

void ABwMenuPlayerController::StartLanList()
{
    UWorld* const World = GetWorld();
    UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(this);
    if (!World || !Lan)
    {
        return;
    }
    Lan->StartListening();
    World->GetTimerManager().SetTimer(LanRefreshTimer, this, &ABwMenuPlayerController::RefreshLanGames,
                                      BwMenuLanPrivate::RefreshSeconds, true);
}

void ABwMenuPlayerController::StopLanList()
{
    if (UWorld* const World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(LanRefreshTimer);
    }
    if (UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(this))
    {
        Lan->DestroySocket();
    }
}

void ABwMenuPlayerController::RefreshLanGames()
{
    const UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(this);
    if (!Lan)
    {
        return;
    }
    const TArray<FBwLanGame> Games = Lan->GetGames();
    const FString Version = BwBuildVersion();
    if (MainMenu)
    {
        TArray<FBwHeardGame> Rows;
        for (const FBwLanGame& Game : Games)
        {
            Rows.push_back(BwMenuLanPrivate::ToHeardGame(Game));
        }
        TArray<FString> OwnThemes;
        if (const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
        {
            for (const FSoftObjectPath& Path : Themes->GetAvailableThemes())
            {
                OwnThemes.push_back(BwGetThemeDisplayName(Path).ToString());
            }
        }
        MainMenu->BuildGameRows(Rows, Version, OwnThemes);
    }
    if (!bJoinFirstLanGame)
    {
        return;
    }
    for (const FBwLanGame& Game : Games)
    {
        // As the rows allow: a game of another build can't be joined.
        if (Game.Version.Equals(Version, ESearchCase::IgnoreCase))
        {
            bJoinFirstLanGame = false;
            UE_LOG(LogBwCore, Log, "MenuTest: joining %s's game at %s, heard on the network.", *Game.Host,
                   *Game.Address);
            JoinGame(Game.Address);
            return;
        }
    }
}
