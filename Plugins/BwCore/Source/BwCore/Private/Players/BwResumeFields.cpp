/*
 * Saves and loads match and player state through the same statements, so their order is the stored
 * layout: moving, adding or dropping one shifts everything read after it. The two member functions
 * at the end only hand their object to the free functions.
 */
#include "Players/BwResumeFields.h"

#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"

namespace BwResumeFieldsPrivate
{
// A list of reflected records under the snapshot's bound: a refused count leaves the list as it was.
template <class T>
void SerializeRecordList(FArchive& Ar, TArray<T>& List)
{
    int32 Count = static_cast<int32>(List.size());
    Ar << Count;
    if (Ar.IsLoading())
    {
        // Checked before the list is resized, so a damaged count can't ask for a huge allocation.
        // A record is taken to need at least one byte: with 40 bytes left, a count of 41 is
        // refused.
        if (Count < 0 || static_cast<uint32>(Count) > BwMaxSerialCount || Count > Ar.TotalSize() - Ar.Tell())
        {
            BwNoteSerialRefusal(FString::Printf("an array of %d", Count));
            return;
        }
        // Starts from default records, so nothing of the old list survives.
        List.assign(static_cast<size_t>(Count), T());
    }
    for (T& Record : List)
    {
        BwSerializeRecord(Ar, Record);
    }
}
} // namespace BwResumeFieldsPrivate

void BwSerializeResumeStateFields(FArchive& Ar, ABwGameState& State)
{
    Ar << State.Gold;
    Ar << State.Lives;
    Ar << State.Score;
    Ar << State.Leaks;
    BwBoundedSerialize(Ar, State.WaveScores);
    BwBoundedSerialize(Ar, State.Pacts);
    BwSerializeRecord(Ar, State.LifeLog);
    BwSerializeRecord(Ar, State.RunReport);
    BwSerializeRecord(Ar, State.TeamGoldLedger);
    Ar << State.SurgeKillsToGo;
    BwResumeFieldsPrivate::SerializeRecordList(Ar, State.Forecast);
}

void BwSerializeResumePlayerFields(FArchive& Ar, ABwPlayerState& Player)
{
    Ar << Player.Gold;
    BwSerializeRecord(Ar, Player.GoldLedger);
    Ar << Player.FocusKillsToGo;
    Ar << Player.ExtractKillsToGo;
    Ar << Player.DamageDealt;
    Ar << Player.TowersBuilt;
    Ar << Player.KillScore;
    Ar << Player.FavouriteTower;
    Ar << Player.FavouriteBuilt;
    BwBoundedSerialize(Ar, Player.BuiltPerName);
    Ar << Player.MergesApproved;
}

void ABwGameState::SerializeResumeFields(FArchive& Ar)
{
    BwSerializeResumeStateFields(Ar, *this);
}

void ABwPlayerState::SerializeResumeFields(FArchive& Ar)
{
    BwSerializeResumePlayerFields(Ar, *this);
    if (Ar.IsLoading())
    {
        // Loading changed the values outside normal play, so an update is asked for at once.
        ForceNetUpdate();
    }
}
