#include "Match/Saves/BwMatchSaves.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "BwLog.h"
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
#include "Rules/BwLevelRules.h"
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

// A resume point's payload, one named section per owner of match state, each with its Save and its Load:
//
//   1. "Mode"     the clock, the wave schedule, the pact counter, lanes and streams, the shared-gold turn, leeched
//                 gold, the spawn count, the cleared foliage, the current wave's figures, the automatic player
//   2. "State"    the game state's figures
//   3. "Players"  how many players, then each one's figures
//   4. "Towers"   how many towers, then each as a "Tower" section: its record and its simulation record
//   5. "Sim"      the simulation's tower order and its snapshot
//      (from here on, references are places in the table of towers, players and AI players)
//   6. "Refs"     the number of places in that table
//   7. "Away"     the purses and keys kept for players who left, and the gold split off for joiners
//   8. "AI"       how many AI players, then each one's part in seat order
//   9. "Team"     the AI team's part, its board reading last
//  10. "Log"      the balance log's last wave and the tower damage at its last line
//
// A Load reads exactly what its Save wrote, in the same order; a mismatch is noted as the point's refusal.
class FResumeSections
{
public:
    FResumeSections(ABwGameMode& InGameMode, ABwGameState& InState, UBwSimulationClock& InClock, FBwSimState& InSim)
        : GameMode(InGameMode), State(InState), Clock(InClock), Sim(InSim), Players(InGameMode.GetOtherPlayers(nullptr))
    {
    }

    using FPart = void (FResumeSections::*)(FArchive&);
    struct FSection
    {
        const char* Name;
        FPart Save;
        FPart Load;
    };

    void Run(FArchive& Ar, const FSection& Section)
    {
        BwArchiveSection(Ar, Section.Name,
                         TFunction<void(FArchive&, int64)>(
                             [this, &Section](FArchive& Body, const int64 End)
                             {
                                 SectionEnd = End;
                                 (this->*(Body.IsLoading() ? Section.Load : Section.Save))(Body);
                             }));
    }

    // Whether what is being read holds nothing more of its section: a point an older build wrote.
    bool IsSectionRead(const FArchive& Ar) const { return Ar.IsLoading() && Ar.Tell() >= SectionEnd; }

    // ---- 1. "Mode"
    void SaveMode(FArchive& Ar)
    {
        SerializeSchedule(Ar);
        TArray<int32> Cleared = GameMode.ClearedFoliage;
        BwBoundedSerializeIntArray(Ar, Cleared);
        SerializeWaveAndAutoPlay(Ar);
    }
    void LoadMode(FArchive& Ar)
    {
        SerializeSchedule(Ar);
        TArray<int32> Cleared;
        BwBoundedSerializeIntArray(Ar, Cleared);
        GameMode.ClearedFoliage.clear();
        GameMode.ClearFoliageAgain(Cleared);
        SerializeWaveAndAutoPlay(Ar);
        Sim.SimTime = Clock.SimTime;
    }

    // ---- 2. "State"
    void SaveState(FArchive& Ar) { State.SerializeResumeFields(Ar); }
    void LoadState(FArchive& Ar) { State.SerializeResumeFields(Ar); }

    // ---- 3. "Players"
    void SavePlayers(FArchive& Ar)
    {
        int32 Count = static_cast<int32>(Players.size());
        Ar << Count;
        for (ABwPlayerState* const Player : Players)
        {
            Player->SerializeResumeFields(Ar);
        }
    }
    void LoadPlayers(FArchive& Ar)
    {
        int32 Count = 0;
        Ar << Count;
        if (Count != static_cast<int32>(Players.size()))
        {
            BwNoteSerialRefusal(
                FString::Printf("%d players where %d were saved", static_cast<int32>(Players.size()), Count));
            return;
        }
        for (ABwPlayerState* const Player : Players)
        {
            Player->SerializeResumeFields(Ar);
        }
    }

    // ---- 4. "Towers"
    void SaveTowers(FArchive& Ar)
    {
        const TArray<ABwTowerBase*> Standing = UBwTowerRegistry::GetTowers(&GameMode);
        int32 Count = static_cast<int32>(Standing.size());
        Ar << Count;
        for (ABwTowerBase* const Tower : Standing)
        {
            BwArchiveSection(Ar, "Tower", [this, Tower](FArchive& Body) { SaveTower(Body, *Tower); });
        }
    }
    void LoadTowers(FArchive& Ar)
    {
        int32 Count = 0;
        Ar << Count;
        if (Count < 0 || Count > BwResumeMaxTowers)
        {
            BwNoteSerialRefusal(FString::Printf("%d towers", Count));
            return;
        }
        for (int32 Index = 0; Index < Count; ++Index)
        {
            BwArchiveSection(Ar, "Tower", [this](FArchive& Body) { LoadTower(Body); });
            // The first refusal is the one kept: building on after it only costs time.
            if (BwWasSerialRefused())
            {
                return;
            }
        }
    }

    // ---- 5. "Sim"
    void SaveSim(FArchive& Ar)
    {
        TArray<int32> TowerIds = Sim.TowerIds;
        BwBoundedSerializeIntArray(Ar, TowerIds);
        BwSerializeSimSnapshot(Ar, Sim);
    }
    void LoadSim(FArchive& Ar)
    {
        TArray<int32> TowerIds;
        BwBoundedSerializeIntArray(Ar, TowerIds);
        BwSerializeSimSnapshot(Ar, Sim);
        if (TowerIds != Sim.TowerIds)
        {
            BwNoteSerialRefusal("the towers stand in another order than they did");
        }
    }

    // ---- 6. "Refs" (Places is the table's size, set once the table is made)
    int32 Places = 0;
    void SaveRefs(FArchive& Ar) { Ar << Places; }
    void LoadRefs(FArchive& Ar)
    {
        int32 Saved = 0;
        Ar << Saved;
        if (Saved != Places)
        {
            BwNoteSerialRefusal(FString::Printf("a table of %d places where %d were saved", Places, Saved));
        }
    }

    // ---- 7. "Away"
    void SaveAway(FArchive& Ar) { SerializeAway(Ar); }
    void LoadAway(FArchive& Ar) { SerializeAway(Ar); }

    // ---- 8. "AI": how many AI players, then each one's part in seat order
    void SaveAI(FArchive& Ar)
    {
        int32 Count = CountAIPlayers(GameMode);
        Ar << Count;
        SerializeSeats(Ar);
    }
    void LoadAI(FArchive& Ar)
    {
        int32 Count = 0;
        Ar << Count;
        if (const int32 Present = CountAIPlayers(GameMode); Count != Present)
        {
            BwNoteSerialRefusal(FString::Printf("%d AI players where %d were saved", Present, Count));
            return;
        }
        // A point written before the seats kept a part holds only their number: they think on from fresh.
        if (Count > 0 && IsSectionRead(Ar))
        {
            UE_LOG(LogBwCore, Log,
                   "Resume: the point was written before AI players kept their part: %d AI player%s think%s on from "
                   "fresh.",
                   Count, Count == 1 ? "" : "s", Count == 1 ? "s" : "");
            return;
        }
        SerializeSeats(Ar);
    }
    void SerializeSeats(FArchive& Ar)
    {
        const TArray<ABwAIPlayer*> Seats = BwGetAIPlayers(&GameMode);
        for (ABwAIPlayer* const Seat : Seats)
        {
            BwSerializeAIPlayerResumeState(*Seat, Ar);
        }
        // The seats' asks follow every seat's part; a point written before the seats asked for merges ends here.
        if (Ar.IsLoading() && IsSectionRead(Ar))
        {
            return;
        }
        for (ABwAIPlayer* const Seat : Seats)
        {
            Seat->SerializeAsks(Ar);
        }
        // The seats' signature plans follow; a point written before the seats kept plans ends here.
        if (Ar.IsLoading() && IsSectionRead(Ar))
        {
            return;
        }
        for (ABwAIPlayer* const Seat : Seats)
        {
            Seat->SerializePlans(Ar);
        }
        // The seats' silences follow, so that their speech goes on as it would have; a point written before ends here.
        if (Ar.IsLoading() && IsSectionRead(Ar))
        {
            return;
        }
        for (ABwAIPlayer* const Seat : Seats)
        {
            Seat->SerializeSilence(Ar);
        }
    }

    // ---- 9. "Team": the AI team's part
    void SaveTeam(FArchive& Ar) { SerializeTeam(Ar); }
    void LoadTeam(FArchive& Ar)
    {
        // A point written before the AI team kept its part has the section empty: the team starts fresh.
        if (!IsSectionRead(Ar))
        {
            SerializeTeam(Ar);
        }
    }
    void SerializeTeam(FArchive& Ar)
    {
        if (UBwAITeam* const Team = UBwAITeam::Get(&GameMode))
        {
            Team->SerializeTeam(Ar);
            // The board reading ends the section; a point written before the team kept it has the board remade.
            if (!IsSectionRead(Ar))
            {
                Team->SerializeBoardReading(Ar);
            }
        }
        else if (Ar.IsSaving() || !IsSectionRead(Ar))
        {
            BwNoteSerialRefusal("the world has no AI team");
        }
    }

    // ---- 10. "Log"
    void SaveLog(FArchive& Ar) { SerializeLog(Ar); }
    void LoadLog(FArchive& Ar) { SerializeLog(Ar); }

private:
    ABwGameMode& GameMode;
    ABwGameState& State;
    // Where the section being read ends in the archive.
    int64 SectionEnd = -1;
    UBwSimulationClock& Clock;
    FBwSimState& Sim;
    const TArray<ABwPlayerState*> Players;

    // The part of "Mode" before the cleared foliage, the same both ways.
    void SerializeSchedule(FArchive& Ar)
    {
        Ar << Clock.SimTime;
        Ar << GameMode.WaveIndex;
        Ar << GameMode.NextWaveTime;
        Ar << GameMode.bAutoStarted;
        GameMode.GetVotes().SerializePactOfferedFor(Ar);
        GameMode.GetWaves().SerializeLanes(Ar);
        BwSerializeRandomStream(Ar, GameMode.MatchStream);
        GameMode.GetPurses().SerializeTeamGoldTurn(Ar);
        BwBoundedSerializeIntDoubleMap(Ar, GameMode.LeechGold);
        Ar << GameMode.NextSpawnSerial;
    }

    // The part of "Mode" after it: the wave's figures, and the automatic player's turn and plan, so that an
    // auto-played game goes on alike.
    void SerializeWaveAndAutoPlay(FArchive& Ar)
    {
        GameMode.GetWaves().SerializeFigures(Ar);
        GameMode.GetAutoPlayer().SerializeTurn(Ar);
    }

    void SaveTower(FArchive& Ar, ABwTowerBase& Tower)
    {
        FBwSavedTower Record = BwSaveTower(*GameMode.LoadedRules, Tower);
        int32 OwnerPlace = PlaceOf(Players, Tower.GetOwningPlayer());
        Record.SerializeResumeRecord(Ar, OwnerPlace);
        SerializeSimRecord(Ar, Record.SimId);
    }

    // The tower is built again from its saved spec under the id it had, so that its simulation record fits it.
    void LoadTower(FArchive& Ar)
    {
        FBwSavedTower Record;
        int32 OwnerPlace = -1;
        Record.SerializeResumeRecord(Ar, OwnerPlace);
        // A record read out of step (a count below 0 in its spec, say) is refused before anything is built of it.
        if (Ar.IsError() || BwWasSerialRefused())
        {
            BwNoteSerialRefusal(FString::Printf("tower %d's record can't be read", Record.SimId));
            return;
        }
        if (!BwIsSavedTierValid(Record.Tier))
        {
            BwNoteSerialRefusal(FString::Printf("tower %d stands at level %d, outside 1 to %d", Record.SimId,
                                                Record.Tier, BwMostTowerLevel));
            return;
        }
        if (Record.SimId <= 0)
        {
            BwNoteSerialRefusal(FString::Printf("a tower has the id %d, which no tower can have", Record.SimId));
            return;
        }
        Sim.NextTowerId = Record.SimId;
        ABwPlayerState* const Owner =
            OwnerPlace >= 0 && OwnerPlace < static_cast<int32>(Players.size()) ? Players[OwnerPlace] : nullptr;
        ABwTowerBase* const Built = BwBuildSavedTower(GameMode, Record, Owner, EBwSavedSpec::Saved);
        if (!Built || Built->SimId != Record.SimId)
        {
            BwNoteSerialRefusal(
                FString::Printf("tower %d was built again as %d", Record.SimId, Built ? Built->SimId : 0));
            return;
        }
        Built->MergedFromIds = Record.MergedFromIds;
        Built->AddGoldEarned(Record.GoldEarned);
        BwRestoreMergedBy(*Built, Record.MergedByKeys, Players);
        if (FBwSimTower* const SimRecord = SerializeSimRecord(Ar, Record.SimId))
        {
            for (ABwTowerBase* const Actor : UBwTowerRegistry::GetTowers(&GameMode))
            {
                if (Actor->SimId == Record.SimId)
                {
                    Actor->SyncFromSim(*SimRecord);
                }
            }
        }
    }

    // The tower's record in the simulation; null, noted, when it has none.
    FBwSimTower* SerializeSimRecord(FArchive& Ar, const int32 SimId)
    {
        FBwSimTower* const SimRecord = Sim.FindTower(SimId);
        if (!SimRecord)
        {
            BwNoteSerialRefusal(FString::Printf("tower %d is not in the simulation", SimId));
            return nullptr;
        }
        SimRecord->Serialize(Ar);
        return SimRecord;
    }

    void SerializeAway(FArchive& Ar)
    {
        GameMode.GetPurses().SerializeKeptGold(Ar);
        GameMode.GetLeavers().SerializeKeyLinks(Ar);
        GameMode.GetLeavers().SerializeLeftKeys(Ar);
        GameMode.GetPurses().SerializeSplitGifts(Ar);
    }

    void SerializeLog(FArchive& Ar)
    {
        if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode))
        {
            Ar << BalanceLog->LastWave;
            BwBoundedSerializeIntDoubleMap(Ar, BalanceLog->TowerDamageAtLastLine);
        }
    }
};

using FSection = FResumeSections::FSection;

// The sections written before the reference table is made, and those written while it is current.
const FSection BeforeTheTable[] = {
    {"Mode", &FResumeSections::SaveMode, &FResumeSections::LoadMode},
    {"State", &FResumeSections::SaveState, &FResumeSections::LoadState},
    {"Players", &FResumeSections::SavePlayers, &FResumeSections::LoadPlayers},
    {"Towers", &FResumeSections::SaveTowers, &FResumeSections::LoadTowers},
    {"Sim", &FResumeSections::SaveSim, &FResumeSections::LoadSim},
};
const FSection WithTheTable[] = {
    {"Refs", &FResumeSections::SaveRefs, &FResumeSections::LoadRefs},
    {"Away", &FResumeSections::SaveAway, &FResumeSections::LoadAway},
    {"AI", &FResumeSections::SaveAI, &FResumeSections::LoadAI},
    {"Team", &FResumeSections::SaveTeam, &FResumeSections::LoadTeam},
    {"Log", &FResumeSections::SaveLog, &FResumeSections::LoadLog},
};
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
    FResumeSections Sections(GameMode, *State, *Clock, Simulation->Sim);
    for (const FSection& Section : BeforeTheTable)
    {
        Sections.Run(Ar, Section);
    }
    // Made after the towers were built again, so that both sides hold the same places.
    TArray<FWeakObjectPtr> Table = MakeReferenceTable(GameMode, *State);
    Sections.Places = static_cast<int32>(Table.size());
    const FBwPointerTableScope Current(std::move(Table));
    for (const FSection& Section : WithTheTable)
    {
        Sections.Run(Ar, Section);
    }
}
