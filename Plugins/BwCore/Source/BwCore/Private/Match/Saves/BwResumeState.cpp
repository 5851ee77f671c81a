#include "Match/Saves/BwMatchSaves.h"

#include "AI/BwAIPlayer.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/BwGameMode.h"
#include "Match/BwResumeFile.h"
#include "Match/BwSavedTower.h"
#include "Match/Leavers/BwLeavers.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwResumeFields.h"
#include "Profile/BwArchiveSection.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Serialization/Archive.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <utility>

namespace BwResumeStatePrivate
{
TArray<ABwPlayerState*> GetPlayers(const ABwGameState& State)
{
    TArray<ABwPlayerState*> Players;
    for (const TObjectPtr<APlayerState>& Entry : State.PlayerArray)
    {
        if (ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get()))
        {
            Players.push_back(Player);
        }
    }
    return Players;
}

int32 PlaceOf(const TArray<ABwPlayerState*>& Players, const ABwPlayerState* Player)
{
    const auto Found = std::find(Players.begin(), Players.end(), Player);
    return Player && Found != Players.end() ? static_cast<int32>(Found - Players.begin()) : -1;
}

TArray<FWeakObjectPtr> MakeReferenceTable(const ABwGameMode& GameMode, const ABwGameState& State)
{
    TArray<FWeakObjectPtr> Table;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        Table.emplace_back(Tower);
    }
    for (const TObjectPtr<APlayerState>& Entry : State.PlayerArray)
    {
        Table.emplace_back(Entry.Get());
    }
    for (const TWeakObjectPtr<ABwAIPlayer>& Seat : GameMode.AIPlayerSeats)
    {
        if (Seat.IsValid())
        {
            Table.emplace_back(Seat.Get());
        }
    }
    return Table;
}

int32 CountAIPlayers(const ABwGameMode& GameMode)
{
    return static_cast<int32>(std::count_if(GameMode.AIPlayerSeats.begin(), GameMode.AIPlayerSeats.end(),
                                            [](const TWeakObjectPtr<ABwAIPlayer>& Seat) { return Seat.IsValid(); }));
}
} // namespace BwResumeStatePrivate

void FBwMatchSaves::SerializeResumeState(FArchive& Ar)
{
    using namespace BwResumeStatePrivate;
    ABwGameState* const State = GameMode.GetBwGameState();
    UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(GameMode.GetWorld());
    UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(&GameMode);
    if (!State || !Clock || !Simulation || !GameMode.LoadedRules)
    {
        BwNoteSerialRefusal("the match has no game state, clock, simulation or rules");
        return;
    }
    FBwSimState& Sim = Simulation->Sim;

    BwArchiveSection(Ar, "Mode",
                     [this, Clock, &Sim](FArchive& Body)
                     {
                         Body << Clock->SimTime;
                         Body << GameMode.WaveIndex;
                         Body << GameMode.NextWaveTime;
                         Body << GameMode.bAutoStarted;
                         GameMode.GetVotes().SerializePactOfferedFor(Body);
                         GameMode.GetWaves().SerializeLanes(Body);
                         BwSerializeRandomStream(Body, GameMode.MatchStream);
                         GameMode.GetPurses().SerializeTeamGoldTurn(Body);
                         BwBoundedSerializeIntDoubleMap(Body, GameMode.LeechGold);
                         Body << GameMode.NextSpawnSerial;
                         TArray<int32> Cleared = GameMode.ClearedFoliage;
                         BwBoundedSerializeIntArray(Body, Cleared);
                         if (Body.IsLoading())
                         {
                             GameMode.ClearedFoliage.clear();
                             GameMode.ClearFoliageAgain(Cleared);
                         }
                         GameMode.GetWaves().SerializeFigures(Body);
                         // The automatic player's turn and plan, so that an auto-played game goes on alike.
                         GameMode.GetAutoPlayer().SerializeTurn(Body);
                         if (Body.IsLoading())
                         {
                             Sim.SimTime = Clock->SimTime;
                         }
                     });

    BwArchiveSection(Ar, "State", [State](FArchive& Body) { BwSerializeResumeStateFields(Body, *State); });

    const TArray<ABwPlayerState*> Players = GetPlayers(*State);
    BwArchiveSection(Ar, "Players",
                     [&Players](FArchive& Body)
                     {
                         int32 Count = static_cast<int32>(Players.size());
                         Body << Count;
                         if (Body.IsLoading() && Count != static_cast<int32>(Players.size()))
                         {
                             BwNoteSerialRefusal(FString::Printf("%d players where %d were saved",
                                                                 static_cast<int32>(Players.size()), Count));
                             return;
                         }
                         for (ABwPlayerState* const Player : Players)
                         {
                             BwSerializeResumePlayerFields(Body, *Player);
                         }
                     });

    BwArchiveSection(
        Ar, "Towers",
        [this, &Sim, &Players](FArchive& Body)
        {
            const TArray<ABwTowerBase*> Standing = UBwTowerRegistry::GetTowers(&GameMode);
            int32 Count = static_cast<int32>(Standing.size());
            Body << Count;
            if (Body.IsLoading() && (Count < 0 || Count > BwResumeMaxTowers))
            {
                BwNoteSerialRefusal(FString::Printf("%d towers", Count));
                return;
            }
            for (int32 Index = 0; Index < Count; ++Index)
            {
                BwArchiveSection(
                    Body, "Tower",
                    [this, &Sim, &Players, &Standing, Index](FArchive& Tower)
                    {
                        FBwSavedTower Record;
                        int32 OwnerPlace = -1;
                        if (Tower.IsSaving())
                        {
                            Record = BwSaveTower(*GameMode.LoadedRules, *Standing[Index]);
                            OwnerPlace = PlaceOf(Players, Standing[Index]->GetOwningPlayer());
                        }
                        Record.SerializeResumeRecord(Tower, OwnerPlace);
                        if (Tower.IsLoading())
                        {
                            Sim.NextTowerId = Record.SimId;
                            ABwPlayerState* const Owner =
                                OwnerPlace >= 0 && OwnerPlace < static_cast<int32>(Players.size()) ? Players[OwnerPlace]
                                                                                                   : nullptr;
                            ABwTowerBase* const Built = BwBuildSavedTower(GameMode, Record, Owner, EBwSavedSpec::Saved);
                            if (!Built || Built->SimId != Record.SimId)
                            {
                                BwNoteSerialRefusal(FString::Printf("tower %d was built again as %d", Record.SimId,
                                                                    Built ? Built->SimId : 0));
                                return;
                            }
                            Built->MergedFromIds = Record.MergedFromIds;
                            Built->AddGoldEarned(Record.GoldEarned);
                            BwRestoreMergedBy(*Built, Record.MergedByKeys, Players);
                        }
                        FBwSimTower* const SimRecord = Sim.FindTower(Record.SimId);
                        if (!SimRecord)
                        {
                            BwNoteSerialRefusal(FString::Printf("tower %d is not in the simulation", Record.SimId));
                            return;
                        }
                        SimRecord->Serialize(Tower);
                        if (Tower.IsLoading())
                        {
                            for (ABwTowerBase* const Actor : UBwTowerRegistry::GetTowers(&GameMode))
                            {
                                if (Actor->SimId == Record.SimId)
                                {
                                    Actor->SyncFromSim(*SimRecord);
                                }
                            }
                        }
                    });
            }
        });

    BwArchiveSection(Ar, "Sim",
                     [&Sim](FArchive& Body)
                     {
                         TArray<int32> TowerIds = Sim.TowerIds;
                         BwBoundedSerializeIntArray(Body, TowerIds);
                         BwSerializeSimSnapshot(Body, Sim);
                         if (Body.IsLoading() && TowerIds != Sim.TowerIds)
                         {
                             BwNoteSerialRefusal("the towers stand in another order than they did");
                         }
                     });

    const FBwPointerTableScope Table(MakeReferenceTable(GameMode, *State));
    const int32 Places = static_cast<int32>(MakeReferenceTable(GameMode, *State).size());
    BwArchiveSection(Ar, "Refs",
                     [Places](FArchive& Body)
                     {
                         int32 Saved = Places;
                         Body << Saved;
                         if (Body.IsLoading() && Saved != Places)
                         {
                             BwNoteSerialRefusal(
                                 FString::Printf("a table of %d places where %d were saved", Places, Saved));
                         }
                     });

    BwArchiveSection(Ar, "Away",
                     [this](FArchive& Body)
                     {
                         GameMode.GetPurses().SerializeKeptGold(Body);
                         GameMode.GetLeavers().SerializeKeyLinks(Body);
                         GameMode.GetLeavers().SerializeLeftKeys(Body);
                         GameMode.GetPurses().SerializeSplitGifts(Body);
                     });

    // The AI seats keep no state of their own between waves yet: their part is their number.
    const int32 AIPlayers = CountAIPlayers(GameMode);
    BwArchiveSection(Ar, "AI",
                     [AIPlayers](FArchive& Body)
                     {
                         int32 Count = AIPlayers;
                         Body << Count;
                         if (Body.IsLoading() && Count != AIPlayers)
                         {
                             BwNoteSerialRefusal(
                                 FString::Printf("%d AI players where %d were saved", AIPlayers, Count));
                         }
                     });
    BwArchiveSection(Ar, "Team", [](FArchive&) {});

    UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode);
    BwArchiveSection(Ar, "Log",
                     [BalanceLog](FArchive& Body)
                     {
                         if (BalanceLog)
                         {
                             Body << BalanceLog->LastWave;
                             BwBoundedSerializeIntDoubleMap(Body, BalanceLog->TowerDamageAtLastLine);
                         }
                     });
}
