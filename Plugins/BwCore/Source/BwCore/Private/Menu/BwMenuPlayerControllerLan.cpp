/*
 * Keeps the title screen's list of games on the local network current, and joins one of them in
 * test runs. StartLanBrowsing starts the listener and a looping timer; at each tick
 * RefreshLanGames reads what UBwLanSubsystem has gathered, converts it to rows and passes them to
 * the main menu. StopLanList undoes both. JoinFirstLanGame reads the same gathered list but starts
 * no listening itself, so it must run some time after StartLanBrowsing.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwLanSubsystem.h"
#include "Profile/BwBuildVersion.h"
#include "Theme/BwThemeSubsystem.h"
#include "TimerManager.h"

#include <algorithm>

namespace BwMenuLanPrivate
{
// A looping timer first fires after a full interval, so the list is first filled one second after
// browsing starts.
constexpr float RefreshSeconds = 1.0f;

// Copied field by field: a field added to FBwLanGame reaches the menu's rows once it is copied
// here too.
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

void ABwMenuPlayerController::StartLanBrowsing()
{
    UWorld* const World = GetWorld();
    // Both are needed before anything starts, so the timer isn't left running without a listener.
    UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(this);
    if (!World || !Lan)
    {
        return;
    }
    Lan->StartListening();
    // Reusing the handle means a second call replaces the running timer instead of adding another.
    World->GetTimerManager().SetTimer(LanRefreshTimer, this, &ABwMenuPlayerController::RefreshLanGames,
                                      BwMenuLanPrivate::RefreshSeconds, true);
}

void ABwMenuPlayerController::StopLanList()
{
    // The two halves are checked apart, so a missing world doesn't keep the socket from being
    // closed.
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
        // Stays empty when there is no theme subsystem; the rows are built all the same.
        TArray<FString> OwnThemes;
        if (const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
        {
            for (const FSoftObjectPath& Path : Themes->GetAvailableThemes())
            {
                OwnThemes.push_back(BwGetThemeDisplayName(Path).ToString());
            }
        }
        // Passed on even when empty, so a game that has dropped out of GetGames is absent from the
        // next set of rows.
        MainMenu->BuildGameRows(Rows, Version, OwnThemes);
    }
}

void ABwMenuPlayerController::JoinFirstLanGame(const FString& Port)
{
    const UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(this);
    const TArray<FBwLanGame> Games = Lan ? Lan->GetGames() : TArray<FBwLanGame>();
    for (const FBwLanGame& Game : Games)
    {
        UE_LOG(LogBwCore, Log, "MenuTest: heard %s's game at %s (%s, wave %d, %d player(s), version %s).", *Game.Host,
               *Game.Address, *Game.Theme, Game.Wave, Game.Players, *Game.Version);
    }
    // The colon makes the whole port count: "777" gives ":777", which an address ending in ":7777"
    // doesn't match. An empty port takes the first game in the list.
    const FString Ending = ":" + Port;
    const auto Joinable =
        std::find_if(Games.begin(), Games.end(),
                     [&Port, &Ending](const FBwLanGame& Game)
                     { return Port.IsEmpty() || Game.Address.EndsWith(Ending, ESearchCase::IgnoreCase); });
    if (Joinable == Games.end())
    {
        UE_LOG(LogBwCore, Warning, "MenuTest: no game found on the network.");
        return;
    }
    UE_LOG(LogBwCore, Log, "MenuTest: joining %s's game at %s.", *Joinable->Host, *Joinable->Address);
    JoinGame(Joinable->Address);
}
