#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class ABwGameMode;
class AController;
class APlayerController;
class FArchive;
class UBwTowerDefinition;

// The switches the automatic player plays by, read from the command line at the start of play.
struct FBwAutoPlaySwitches
{
    // -BwAutoPlayAll: it also builds income towers (two, beside the fighting ones).
    bool bAutoPlayAll = false;
    // -BwAutoMerge: it also merges towers standing in Beacon beams, placing the Beacons it needs.
    bool bAutoMerge = false;
    // -BwMergePreview: as -BwAutoMerge, but it stops once only merged towers are left to merge.
    bool bMergePreview = false;
    // -BwBotNoLevels: it buys no level past a tower's listed upgrades.
    bool bBotNoLevels = false;
    // -BwBotBuildOnce: it builds before the first wave only.
    bool bBotBuildOnce = false;
    // -BwBotAsHost: it acts as the host's own player instead of as nobody.
    bool bBotAsHost = false;
    // -BwBotSkip=: tower kinds it never builds, by display name, joined by ",".
    TArray<FString> BotSkip;
    // -BwBotBranch=: the way it takes at a branch point.
    int32 BotBranch = 0;
    // -BwBotTowers=: how many fighting towers it builds.
    int32 BotTowers = 12;
};

// The automatic player of the test and showcase runs (-BwAutoPlay and its kin): a turn every two seconds of match
// time builds the rules' next fighting tower kind near the path until it has BotTowers of them, then (with the
// switches) income towers and merges of pairs in a Beacon beam (placing the Beacons first), else buys the cheapest
// level. It acts through the game mode's handlers as a player would: as nobody (the team's or the host's purse) or
// as the host's own player.
class FBwAutoPlayer
{
public:
    explicit FBwAutoPlayer(ABwGameMode& InGameMode);

    // The switches, from the command line.
    void ReadSwitches();
    FBwAutoPlaySwitches Switches;

    // The test bot plays: any of -BwAutoPlay, -BwAutoPlayAll, -BwAutoMerge, -BwMergePreview.
    bool IsTestBotPlaying() const;
    // The controller it acts through: the host's own with -BwBotAsHost, else none.
    APlayerController* GetAutoPlayController() const;

    // ---- Its turn (the game mode's building phase calls it every step)
    void StepAutoPlay(double SimSeconds);
    // The turn's merge, or the Beacons ordered for one; true when the turn ends with it.
    bool StepAutoMerge(AController* Controller);

    // ---- Where it stands, which a resume point carries so that an auto-played game goes on alike ("Mode")
    double GetNextAutoPlayTime() const { return NextAutoPlayTime; }
    int32 GetNextBotTowerIndex() const { return NextBotTowerIndex; }
    int32 GetAutoMergesDone() const { return AutoMergesDone; }
    void SerializeTurn(FArchive& Ar);

private:
    bool PlaceBeaconsForMerge(const UBwTowerDefinition* Beacon, int32 BeaconIndex);

    ABwGameMode& GameMode;
    double NextAutoPlayTime = 0.0;
    int32 NextBotTowerIndex = 0;
    int32 AutoMergesDone = 0;
};
