/*
 * Keeps what the AI players of a match share: seat order, leans, gold lent between seats, the
 * joint project, a reading of the board, cached tower measures and who speaks at a moment. Upkeep
 * drives the periodic part, sampling the front on every call and doing the rest once per think
 * interval. The board and the measures are instead made when asked for, and go stale by tower
 * version, time or wave. The wave's turn is noticed by NoteWave, which the measure getters and
 * CountThink call first. The serialize functions write and read this state in one fixed order for
 * resume points.
 */
#include "AI/BwAITeam.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAIRoadGrid.h"
#include "AI/BwAIRules.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwMomentBlanks.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwWaveTypes.h"
#include "Serialization/Archive.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace BwAITeamPrivate
{
// Per moment kind, the team reacts at most once in this many real seconds, by a speaker silent for the second.
constexpr double MomentGap = 8.0;
// Compared with a player's GetSilence, so one who has just spoken leaves the line to the next in
// turn.
constexpr double SpeakerSilence = 3.0;
// The most front samples a resume point may hold.
constexpr int32 MaxFrontSamples = 1048576;
// A front sample's bytes in a resume point: its location, health and road point.
constexpr int64 FrontSampleBytes = 3 * 8 + 4 + 4;

// Height is ignored, and the distance stays squared: compare it with a squared range, never with
// the range itself.
float DistSq2D(const FVector& A, const FVector& B)
{
    return static_cast<float>(FVector::DistSquared2D(A, B));
}

// Entries in the order of their keys' places, those of equal place as they were.
template <class E, class FPlaceOf>
void SortByPlace(TArray<E>& Entries, const FPlaceOf& PlaceOf)
{
    // Only the key, the pair's first member, is looked at. Entries whose keys have no place all
    // get the same one, so stability keeps their order as it was.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [&PlaceOf](const E& A, const E& B) { return PlaceOf(A.first) < PlaceOf(B.first); });
}

// Entries keyed by players in the order the resume point's table holds the players: the game state's.
template <class V>
void SortByPlayerPlace(TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, V>>& Entries, const ABwGameState* const State)
{
    // Without a game state there is no table to follow, and the entries stay in the order they
    // have.
    if (!State)
    {
        return;
    }
    const auto PlaceOf = [State](const TWeakObjectPtr<ABwPlayerState>& Player)
    {
        const auto Found = std::find_if(State->PlayerArray.begin(), State->PlayerArray.end(),
                                        [&Player](const auto& Entry) { return Entry.Get() == Player.Get(); });
        return static_cast<size_t>(Found - State->PlayerArray.begin());
    };
    SortByPlace(Entries, PlaceOf);
}

// Entries keyed by AI players in seat order, as the world lists its AI players; one no longer listed goes last.
template <class V>
void SortBySeat(TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, V>>& Entries, const TArray<ABwAIPlayer*>& Seats)
{
    const auto PlaceOf = [&Seats](const TWeakObjectPtr<ABwAIPlayer>& Player)
    { return static_cast<size_t>(std::find(Seats.begin(), Seats.end(), Player.Get()) - Seats.begin()); };
    SortByPlace(Entries, PlaceOf);
}

// Used for both saving and loading, so the order of these four lines is the stored format.
void SerializeMix(FArchive& Ar, FBwMeasureMix& Mix)
{
    Ar << Mix.Damage;
    Ar << Mix.Crowd;
    Ar << Mix.Control;
    Ar << Mix.Support;
}
} // namespace BwAITeamPrivate

// Compares all four fields in turn. The caches are ordered maps, which take two keys as equal when
// neither is less, so a field left out here would let different towers or levels share an entry.
bool FBwMeasureKey::operator<(const FBwMeasureKey& Other) const
{
    return std::tie(Id, Level, Spent, Extra) < std::tie(Other.Id, Other.Level, Other.Spent, Other.Extra);
}

FBwMeasureKey BwMakeMeasureKey(const ABwTowerBase& Tower, const int32 Extra)
{
    // A great tower is known by its owner and primary trait, so its growth through a wave keeps its entries.
    constexpr uint32 NoTrait = 255;
    FBwMeasureKey Key;
    Key.Extra = Extra;
    // Spent and level are fixed for a great tower, so gold put into it during a wave doesn't
    // change its key and its cached measures stay in use until NoteWave clears them.
    if (Tower.HasSpec() && Tower.Spec.Generation >= BwAIGreatGeneration)
    {
        const ABwPlayerState* const Owner = Tower.GetOwningPlayer();
        const uint32 OwnerHash = Owner ? FCrc::Strihash_DEPRECATED(Owner->GetPlayerName()) : 0;
        const TOptional<EBwTrait> Primary = Tower.Spec.GetPrimaryTrait();
        Key.Id = static_cast<int32>(HashCombine(OwnerHash, Primary ? static_cast<uint32>(*Primary) : NoTrait));
        Key.Level = -1;
        Key.Spent = 0;
        return Key;
    }
    // An ordinary tower gets a new key as soon as its tier or the gold spent on it changes. The
    // old entry is then no longer found and stays behind until the wave turns.
    Key.Id = Tower.SimId;
    Key.Level = Tower.Tier;
    Key.Spent = Tower.TotalSpent;
    return Key;
}

TArray<ABwAIPlayer*> BwGetAIPlayers(const UObject* const WorldContextObject)
{
    TArray<ABwAIPlayer*> Players;
    UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (!World)
    {
        return Players;
    }
    for (TActorIterator<ABwAIPlayer> It(World); It; ++It)
    {
        // Players on their way out or without a player state are left out, so the lists the team
        // works with hold players that had a state when the list was made.
        if (!It->IsActorBeingDestroyed() && It->GetAIPlayerState())
        {
            Players.push_back(*It);
        }
    }
    // The seat order fixed here is what seat indices, leans and funding entries are lined up with.
    std::stable_sort(Players.begin(), Players.end(),
                     [](const ABwAIPlayer* A, const ABwAIPlayer* B) { return A->Seat < B->Seat; });
    return Players;
}

UBwAITeam::~UBwAITeam() = default;

UBwAITeam* UBwAITeam::Get(const UObject* const WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    return World ? World->GetSubsystem<UBwAITeam>() : nullptr;
}

// Simulation time, which paces upkeep and the board. The moments' gaps are measured in real time
// instead.
double UBwAITeam::GetMatchTime() const
{
    return UBwSimulationClock::GetSimTime(GetWorld());
}

// ---- Upkeep

void UBwAITeam::Upkeep()
{
    using namespace BwAITeamPrivate;
    // Comes before the interval check on purpose: the front is sampled at every call, the rest
    // only when a think interval has passed.
    SampleFront();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? BwGetRules(this) : nullptr;
    if (!Rules)
    {
        return;
    }
    const double Now = GetMatchTime();
    // A negative time means there has been no upkeep yet, so the first call goes through. With an
    // interval of 0.5 and the last run at 10.0, a call at 10.3 returns and one at 10.5 goes on.
    if (LastUpkeepTime >= 0.0 && Now - LastUpkeepTime < static_cast<double>(Rules->AIThinkSeconds))
    {
        return;
    }
    LastUpkeepTime = Now;
    const TArray<ABwAIPlayer*> Players = BwGetAIPlayers(this);
    // All the steps from here work on the one list of players fetched above, so their indices
    // agree. The project is published last, after FollowProject has had its say.
    RebuildSeatIndex(Players);
    UpdateLeans(Players);
    if (IsSeatFundingOn())
    {
        FundSavingSeats(Players);
    }
    FollowProject(Players);
    PublishProject();
}

void UBwAITeam::RebuildSeatIndex(const TArray<ABwAIPlayer*>& Players)
{
    SeatIndex.clear();
    for (int32 Index = 0; Index < static_cast<int32>(Players.size()); ++Index)
    {
        // The index is the place in the sorted list, not the Seat number: seats 2 and 5 alone
        // become 0 and 1. That leaves no gaps when the road is shared out by index.
        SeatIndex.emplace_back(Players[Index], Index);
    }
}

void UBwAITeam::UpdateLeans(const TArray<ABwAIPlayer*>& Players)
{
    // A wave of more enemies than this is a crowd.
    constexpr int32 CrowdCount = 14;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    bool bBossAhead = false;
    bool bCrowdAhead = false;
    // At most the next two forecast waves are looked at, and none without a game state.
    const size_t Look = State ? std::min<size_t>(State->Forecast.size(), 2) : 0;
    for (size_t Index = 0; Index < Look; ++Index)
    {
        int32 Count = 0;
        for (const FBwWaveGroup& Group : State->Forecast[Index].Wave.Groups)
        {
            if (Group.Enemy)
            {
                Count += Group.Count;
                bBossAhead = bBossAhead || Group.IsBossGroup();
            }
        }
        // The count starts anew for each wave. Two waves of 10 are no crowd, and neither is one of
        // 14, but a single wave of 15 is.
        bCrowdAhead = bCrowdAhead || Count > CrowdCount;
    }
    TArray<const FBwAIPersonality*> Personalities;
    for (const ABwAIPlayer* const Player : Players)
    {
        Personalities.push_back(&Player->Personality);
    }
    // The personalities were gathered in the players' order, and the loop below relies on the
    // answer having one mix per player in that same order.
    const TArray<FBwMeasureMix> ByPlayer = BwAITeamLeans(Personalities, bBossAhead, bCrowdAhead);
    Leans.clear();
    for (size_t Index = 0; Index < Players.size(); ++Index)
    {
        Leans.emplace_back(Players[Index], ByPlayer[Index]);
    }
}

bool UBwAITeam::IsSeatFundingOn() const
{
    // Being static, the switch is read once and keeps its value for the rest of the process. 1
    // turns funding on, -1 leaves it to the rules, and another value turns it off. With shared
    // gold it stays off even at 1, as there are no separate purses to lend between.
    static const int32 Switch = BwReadSwitchValue("BwAIFund");
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? BwGetRules(this) : nullptr;
    return Rules && State->GoldMode != EBwGoldMode::Shared &&
           (Switch == 1 || (Switch == -1 && Rules->bAISeatsFundEachOther));
}

void UBwAITeam::FundSavingSeats(const TArray<ABwAIPlayer*>& Players)
{
    TArray<FBwSeatFunds> Seats;
    for (const ABwAIPlayer* const Player : Players)
    {
        const int64 Spendable = Player->GetSpendableGold();
        const int64 Reserve = Player->GetBossReserve();
        FBwSeatFunds& Funds = Seats.emplace_back();
        // Negative when a seat holds less than its boss reserve.
        Funds.Spare = Spendable - Reserve;
        // The reserve is added to the target, so a seat isn't helped by eating into it. A target
        // of 300 with a reserve of 50 and 200 to spend is 150 short. A target below 1 means the
        // seat isn't saving and asks for nothing.
        Funds.Shortfall =
            Player->SavingTarget >= 1 ? std::max<int64>(0, Player->SavingTarget + Reserve - Spendable) : 0;
    }
    // The gifts' From and To are used as indices into Players, which works because the loop above
    // adds exactly one entry per player and skips none.
    for (const FBwSeatGift& Gift : BwPlanSeatFunding(Seats))
    {
        if (ABwPlayerState* const Receiver = Players[Gift.To]->GetAIPlayerState())
        {
            Players[Gift.From]->LendGold(Receiver, Gift.Amount);
        }
    }
}

// A project lives while its lead and anchor exist, someone is there to share it, and its part is
// either a standing tower or a kind still to build. A PartDefIndex of -1 stands for no kind, so
// losing the part tower then ends it.
bool UBwAITeam::IsProjectAlive(const FBwTeamProject& InProject) const
{
    return InProject.LeadAI.IsValid() && InProject.Anchor.IsValid() &&
           (InProject.PartnerAI.IsValid() || InProject.Person.IsValid()) &&
           (InProject.Part.IsValid() || InProject.PartDefIndex != -1);
}

ABwPlayerState* UBwAITeam::GetProjectPartner(const FBwTeamProject& InProject) const
{
    // A person comes before an AI partner when both are set.
    if (ABwPlayerState* const Person = InProject.Person.Get())
    {
        return Person;
    }
    return InProject.PartnerAI.IsValid() ? InProject.PartnerAI->GetAIPlayerState() : nullptr;
}

bool UBwAITeam::IsProjectTower(const ABwTowerBase* const Tower) const
{
    return Tower && IsProjectAlive(Project) && (Project.Anchor.Get() == Tower || Project.Part.Get() == Tower);
}

// ---- Seats and leans

int32 UBwAITeam::GetSeatIndex(const ABwAIPlayer* const Player) const
{
    // The list holds weak pointers and is as old as the last upkeep. A player who joined since
    // then isn't found and gets -1.
    for (const auto& [Seat, Index] : SeatIndex)
    {
        if (Seat.Get() == Player)
        {
            return Index;
        }
    }
    return -1;
}

FBwMeasureMix UBwAITeam::GetLean(const ABwAIPlayer* const Player) const
{
    for (const auto& [Seat, Lean] : Leans)
    {
        if (Seat.Get() == Player)
        {
            return Lean;
        }
    }
    // A player without an entry gets equal weights, so nothing is favoured until the next upkeep
    // works out the leans.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void UBwAITeam::GetSeatRoad(const ABwAIPlayer* const Player, const int32 Points, int32& OutFirst, int32& OutLast) const
{
    BwRoadShare(GetSeatIndex(Player), GetSeatCount(), Points, OutFirst, OutLast);
}

// ---- The board

const FBwAIBoard& UBwAITeam::GetBoard()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? BwGetRules(this) : nullptr;
    const UBwTowerRegistry* const Registry = GetWorld() ? GetWorld()->GetSubsystem<UBwTowerRegistry>() : nullptr;
    // Without rules or registry the last board is handed out as it stands, which is an empty one
    // if none was made.
    if (!Rules || !Registry)
    {
        return Board;
    }
    const double Now = GetMatchTime();
    const double Interval = BwAIThinkInterval(&Rules->AIThinkSeconds);
    // Remade when a tower change has raised the registry's version, when there was no reading yet,
    // or when the think interval has run out. Otherwise calls share one reading. The returned
    // reference is to the member itself, so a later call can change what it shows.
    if (Registry->TowerVersion != BoardVersion || BoardTime < 0.0 || Now >= BoardTime + Interval)
    {
        BoardVersion = Registry->TowerVersion;
        BoardTime = Now;
        ++BoardWork;
        RemakeBoard(*Rules);
    }
    return Board;
}

void UBwAITeam::RemakeBoard(const UBwGameRules& Rules)
{
    using namespace BwAITeamPrivate;
    // Starting from an empty board matters because the code below only appends and counts up;
    // leftovers would be counted twice.
    Board = FBwAIBoard();
    Board.Beams = BwGetBeaconBeams(this, Rules.Merge);
    TArray<ABwTowerBase*> Fighters;
    TArray<ABwTowerBase*> Auras;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower->HasSpec())
        {
            continue;
        }
        const FBwTowerSpec& Spec = Tower->Spec;
        Board.Towers.push_back({Tower->GetActorLocation(), Spec.FootprintRadius});
        const bool bAura = Spec.HasTrait(EBwTrait::Aura);
        if (bAura)
        {
            Auras.push_back(Tower);
        }
        // A tower with an aura that also fights goes into Auras and Fighters but not into Beacons.
        // Only towers that do nothing but support are counted there and for their owner.
        if (Spec.IsFighter())
        {
            Fighters.push_back(Tower);
        }
        else if (bAura)
        {
            Board.Beacons.push_back(Tower->GetActorLocation());
            ABwPlayerState* const Owner = Tower->GetOwningPlayer();
            const auto Found = std::find_if(Board.BeaconsByOwner.begin(), Board.BeaconsByOwner.end(),
                                            [Owner](const auto& Entry) { return Entry.first.Get() == Owner; });
            if (Found != Board.BeaconsByOwner.end())
            {
                ++Found->second;
            }
            else
            {
                Board.BeaconsByOwner.emplace_back(Owner, 1);
            }
        }
        // Unmerged towers are counted by display name without regard to case, so "Frost" and
        // "frost" would be one entry.
        if (Spec.Generation == 0)
        {
            const FString Name = Spec.DisplayName.ToString();
            const auto Found =
                std::find_if(Board.UnmergedByName.begin(), Board.UnmergedByName.end(),
                             [&Name](const auto& Entry) { return Entry.first.Equals(Name, ESearchCase::IgnoreCase); });
            if (Found != Board.UnmergedByName.end())
            {
                ++Found->second;
            }
            else
            {
                Board.UnmergedByName.emplace_back(Name, 1);
            }
        }
    }
    // Built after the loop because it needs the complete list of towers.
    Board.TowerGrid.Build(Board.Towers);
    // A second pass, since a fighter's Beacons can only be counted once all the auras are known,
    // including those listed after it.
    for (ABwTowerBase* const Tower : Fighters)
    {
        FBwAIFighter& Fighter = Board.Fighters.emplace_back();
        Fighter.Location = Tower->GetActorLocation();
        const float Range = Tower->GetStats().Range;
        Fighter.RangeSq = Range * Range;
        const FBwMeasureMix Measures = GetTowerMeasures(*Tower);
        // Pressure scales what the tower can do by what comes past it. A fighter with no road in
        // reach has a pressure of 0 and so no worth, however strong it is.
        Fighter.Worth = GetFrontPressure(*Tower) * (Measures.Damage + Measures.Crowd);
        for (ABwTowerBase* const Aura : Auras)
        {
            const float AuraRange = Aura->GetStats().Range;
            // Both sides are squared, so no root is needed. A fighter with an aura of its own is
            // in Auras too and, at distance 0, counts itself.
            if (AuraRange * AuraRange >= DistSq2D(Aura->GetActorLocation(), Fighter.Location))
            {
                ++Fighter.Beacons;
            }
        }
        Fighter.bDealsDamage = !Tower->Spec.IsStatusTower();
    }
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    // An empty road to bind the reference to when there is no placement subsystem. The reach lists
    // then come out empty as well.
    const TArray<FVector> NoRoad;
    const TArray<FVector>& Road = Placement ? Placement->GetPathPoints() : NoRoad;
    // Both lists have one entry per road point, in the road's order. DamageReach counts a part of
    // the fighters FighterReach counts, so it can't be the larger of the two.
    Board.FighterReach.assign(Road.size(), 0);
    Board.DamageReach.assign(Road.size(), 0);
    for (size_t Point = 0; Point < Road.size(); ++Point)
    {
        for (const FBwAIFighter& Fighter : Board.Fighters)
        {
            if (Fighter.RangeSq >= DistSq2D(Fighter.Location, Road[Point]))
            {
                ++Board.FighterReach[Point];
                Board.DamageReach[Point] += Fighter.bDealsDamage ? 1 : 0;
            }
        }
    }
}

std::shared_ptr<const FBwAIRoadGrid> UBwAITeam::GetRoadGrid(const TArray<FVector>& Road, const double Reach)
{
    // A grid for each tower kind's reach; a few more than the kinds, in case a map moves its road.
    constexpr size_t MostGrids = 24;
    const auto Found = std::find_if(RoadGrids.begin(), RoadGrids.end(),
                                    [&Road, Reach](const auto& Grid) { return Grid->IsFor(Road, Reach); });
    if (Found != RoadGrids.end())
    {
        // Moves the grid just used to the back, with the rest closing up: from A, B, C a hit on A
        // makes B, C, A. The front is thus the one unused for longest.
        std::rotate(Found, Found + 1, RoadGrids.end());
        return RoadGrids.back();
    }
    if (RoadGrids.size() >= MostGrids)
    {
        // Dropping a grid here doesn't take it from a caller that still holds it, because the
        // pointers share ownership.
        RoadGrids.erase(RoadGrids.begin());
    }
    RoadGrids.push_back(std::make_shared<const FBwAIRoadGrid>(Road, Reach));
    return RoadGrids.back();
}

bool UBwAITeam::HasEnoughBeacons()
{
    const FBwAIBoard& Current = GetBoard();
    // One Beacon is enough for three fighters: 2 cover 6, and a seventh fighter calls for a third.
    // With no fighters the answer is true even without Beacons.
    return static_cast<int64>(Current.Beacons.size()) * 3 >= static_cast<int64>(Current.Fighters.size());
}

// ---- Measures

int32 UBwAITeam::GetCurrentWave() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State ? State->WaveNumber : 0;
}

// Closes the books on the wave in StatsWave and opens them for the new one. It is called often and
// returns at once while the wave is the same, so the work below happens once per change of wave.
void UBwAITeam::NoteWave(const int32 Wave)
{
    if (Wave == StatsWave)
    {
        return;
    }
    // Guards the average's division, and leaves the last figures standing when a wave passed
    // without a think.
    if (ThinkCount > 0)
    {
        const double AverageMs = ThinkSeconds * 1000.0 / ThinkCount;
        UE_LOG(LogBwCore, Log, "AI thinking in wave %d: %d thinks, %.2f ms on average, %.2f ms at most.", StatsWave,
               ThinkCount, AverageMs, ThinkMaxSeconds * 1000.0);
        LastStatsWave = StatsWave;
        LastThinkCount = ThinkCount;
        LastAverageMs = AverageMs;
        MaxThinkMs = std::max(MaxThinkMs, ThinkMaxSeconds * 1000.0);
    }
    for (ABwAIPlayer* const Player : BwGetAIPlayers(this))
    {
        const ABwPlayerState* const Seat = Player->GetAIPlayerState();
        if (!Seat)
        {
            continue;
        }
        // Adds the gold each seat has at this moment to a running sum with a count, from which an
        // average can be taken. The addition saturates, so a very large sum stops at the limit and
        // doesn't wrap round.
        auto Entry = std::find_if(GoldAtWaveStarts.begin(), GoldAtWaveStarts.end(),
                                  [Player](const auto& Known) { return Known.first.Get() == Player; });
        if (Entry == GoldAtWaveStarts.end())
        {
            // The iterator has to be taken from insert, since growing the array can move its
            // entries and make the old one invalid.
            Entry = GoldAtWaveStarts.insert(GoldAtWaveStarts.end(), {Player, FBwGoldAtWaves()});
        }
        Entry->second.Sum = BwSaturatingAdd(Entry->second.Sum, Seat->Gold);
        ++Entry->second.Count;
    }
    // Set only after the log line and the Last figures have used the old wave number.
    StatsWave = Wave;
    MeasureCache.clear();
    NextLevelCache.clear();
    MergedPairCache.clear();
    ThinkCount = 0;
    ThinkSeconds = 0.0;
    ThinkMaxSeconds = 0.0;
}

FBwMeasureMix UBwAITeam::GetTowerMeasures(ABwTowerBase& Tower)
{
    // Must come before the lookup: when the wave has just changed it empties the cache, and
    // without it an entry from the wave before would be returned.
    NoteWave(GetCurrentWave());
    const FBwMeasureKey Key = BwMakeMeasureKey(Tower, 0);
    if (const auto Found = MeasureCache.find(Key); Found != MeasureCache.end())
    {
        return Found->second;
    }
    const UBwGameRules* const Rules = BwGetRules(this);
    // Without rules or a spec the mix is empty, and it is cached like any other result.
    const FBwMeasureMix Mix =
        Rules && Tower.HasSpec() ? BwTowerMeasures(Tower.Spec, Tower.GetStats(), Rules) : FBwMeasureMix();
    // Counts the measures worked out, not those found in the cache.
    ++MeasureWork;
    MeasureCache.emplace(Key, Mix);
    return Mix;
}

FBwMeasureMix UBwAITeam::GetNextLevelMeasures(ABwTowerBase& Tower, const int32 Branch)
{
    NoteWave(GetCurrentWave());
    // Shifting the branch by 2 gives every choice a key of its own: -1, no branch, becomes 1,
    // branch 0 becomes 2 and branch 1 becomes 3.
    const FBwMeasureKey Key = BwMakeMeasureKey(Tower, Branch + 2);
    if (const auto Found = NextLevelCache.find(Key); Found != NextLevelCache.end())
    {
        return Found->second;
    }
    const UBwGameRules* const Rules = BwGetRules(this);
    FBwMeasureMix Mix;
    if (Rules && Tower.HasSpec())
    {
        // The branch is tried on a separate spec, so asking what a level would bring doesn't
        // change the tower.
        const FBwTowerSpec Spec = Branch != -1 ? Tower.Spec.WithBranch(Branch) : Tower.Spec;
        const FBwTowerStats Stats =
            BwGetTrainedTowerStats(Spec, Tower.Tier + 1, Tower.MasteryRank, Rules, &Tower.Training);
        Mix = BwTowerMeasures(Spec, Stats, Rules);
    }
    ++MeasureWork;
    NextLevelCache.emplace(Key, Mix);
    return Mix;
}

float UBwAITeam::GetFrontPressure(ABwTowerBase& Tower) const
{
    if (Tower.Spec.HasTrait(EBwTrait::Summon))
    {
        return 1.0f;
    }
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    // A front of another length than the road can't be matched to it point by point, so the answer
    // is a neutral 1, as it is when there is no front yet.
    if (Front.empty() || !Placement || Placement->GetPathPoints().size() != Front.size())
    {
        return 1.0f;
    }
    const TArray<FVector>& Road = Placement->GetPathPoints();
    const float Range = Tower.GetStats().Range;
    for (size_t Point = 0; Point < Road.size(); ++Point)
    {
        if (BwAITeamPrivate::DistSq2D(Road[Point], Tower.GetActorLocation()) <= Range * Range)
        {
            // The first point within range in the road's order decides. Later points aren't looked
            // at, even if the front presses harder there.
            return Front[Point];
        }
    }
    return 0.0f;
}

// ---- Moments

void UBwAITeam::BindMoments()
{
    ABwGameState* const State = BwGetGameState(GetWorld());
    // Can be called again and again: it does nothing while there is no game state, and binds only
    // once when there is. A second binding would handle every moment twice.
    if (bMomentsBound || !State)
    {
        return;
    }
    State->OnMomentNoted.AddWeakLambda(this, [this](const FBwMoment& Moment) { HandleMoment(Moment); });
    bMomentsBound = true;
}

void UBwAITeam::HandleMoment(const FBwMoment& Moment)
{
    using namespace BwAITeamPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !GetWorld() || FBwPlayerSettings::Get().AIChatter == EBwAIChatter::Quiet)
    {
        return;
    }
    // Real time, so the pause between lines is as long for the listener at any game speed.
    const double Now = GetWorld()->GetRealTimeSeconds();
    auto Last = std::find_if(LastMomentAt.begin(), LastMomentAt.end(),
                             [&Moment](const auto& Entry) { return Entry.first == Moment.Kind; });
    if (Last != LastMomentAt.end() && Now - Last->second < MomentGap)
    {
        return;
    }
    const bool bLifeLine = Moment.Kind == EBwMoment::LifeLost || Moment.Kind == EBwMoment::LowLives;
    // Skips LifeLost when this loss takes the lives from 6 or more to 5 or fewer. With 5 left
    // after losing 2 it stays quiet; with 4 left after losing 1 there were 5 before, so it may
    // speak. With at most one life left, neither kind gets a line.
    if ((Moment.Kind == EBwMoment::LifeLost && State->Lives <= 5 && State->Lives + Moment.Count >= 6) ||
        (bLifeLine && State->Lives <= 1))
    {
        return;
    }
    const TArray<ABwAIPlayer*> Players = BwGetAIPlayers(this);
    const int32 Count = static_cast<int32>(Players.size());
    for (int32 Step = 0; Step < Count; ++Step)
    {
        // Goes once round the players from MomentTurn. The inner remainder plus Count keeps the
        // index from being negative. For a turn of 5 and 3 players the steps visit 2, 0 and 1.
        // With no players the loop doesn't run, so there is no division by zero.
        const int32 Index = ((MomentTurn % Count) + Count + Step) % Count;
        ABwAIPlayer* const Player = Players[Index];
        const TArray<FText>* const Lines = Player->Personality.Lines.ForMoment(Moment.Kind);
        // Passes over the player the moment is about, those with no lines for it, and those who
        // spoke too recently.
        if (Player->GetAIPlayerState() == Moment.Who.Get() || !Lines || Lines->empty() ||
            Player->GetSilence() < SpeakerSilence)
        {
            continue;
        }
        const TOptional<FVector> Where =
            Moment.Kind == EBwMoment::SignatureMade ? TOptional<FVector>(FVector(Moment.Where)) : TOptional<FVector>();
        // A player may still decline, and then the next is asked. The turn and the kind's time
        // move on only when someone has spoken, so a moment nobody took doesn't block the next of
        // its kind.
        if (Player->TrySay(*Lines, BwMomentBlanks(Moment, State->Lives), Where, true))
        {
            MomentTurn = Index + 1;
            if (Last != LastMomentAt.end())
            {
                Last->second = Now;
            }
            else
            {
                LastMomentAt.emplace_back(Moment.Kind, Now);
            }
            return;
        }
    }
}

// ---- Thinking statistics

void UBwAITeam::CountThink(const double Seconds)
{
    // Comes first so that a think at the start of a new wave is counted for that wave and not for
    // the one before.
    NoteWave(GetCurrentWave());
    ++ThinkCount;
    ThinkSeconds += Seconds;
    ThinkMaxSeconds = std::max(ThinkMaxSeconds, Seconds);
}

// ---- The resume point's "Team" section

FString UBwAITeam::GetMemoNote() const
{
    return MergeMemory.empty() ? FString() : FString("the team remembers why a person turned a merge down");
}

void UBwAITeam::SerializeTeam(FArchive& Ar)
{
    using namespace BwAITeamPrivate;
    // Sorting is for saving only; when loading, the order comes from the stored data.
    if (Ar.IsSaving())
    {
        const ABwGameState* const State = BwGetGameState(GetWorld());
        SortByPlayerPlace(LastAskedAt, State);
        SortByPlayerPlace(LastHelper, State);
        SortByPlayerPlace(GoldGivenWave, State);
        const TArray<ABwAIPlayer*> Seats = BwGetAIPlayers(this);
        SortBySeat(SeatIndex, Seats);
        SortBySeat(Leans, Seats);
        SortBySeat(GoldAtWaveStarts, Seats);
    }
    // The same statements write and read, so their order is the format. Adding, removing or moving
    // one changes what all later fields are read from.
    Ar << LastUpkeepTime;
    BwBoundedSerialize(Ar, SeatIndex);
    {
        TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, std::array<float, 4>>> Stored;
        for (const auto& [Player, Lean] : Leans)
        {
            Stored.emplace_back(Player, std::array<float, 4>{Lean.Damage, Lean.Crowd, Lean.Control, Lean.Support});
        }
        BwBoundedSerialize(Ar, Stored);
        // The leans are replaced only after an error-free read, so a broken resume point leaves
        // the present ones in place. The gold sums and the measure caches below follow the same
        // rule.
        if (Ar.IsLoading() && !Ar.IsError())
        {
            Leans.clear();
            for (const auto& [Player, Lean] : Stored)
            {
                Leans.emplace_back(Player, FBwMeasureMix{Lean[0], Lean[1], Lean[2], Lean[3]});
            }
        }
    }
    Ar << LastProjectId;
    Ar << NextProjectTime;
    Ar << NextProjectWave;
    Ar << ProjectCount;
    // Restored along with the caches further down. If it matches the current wave, NoteWave finds
    // nothing new and leaves the restored entries alone.
    Ar << StatsWave;
    BwSerializeAITeamProject(Ar, Project);
    SerializeMix(Ar, AskWeights);
    BwBoundedSerialize(Ar, LastAskedAt);
    BwBoundedSerialize(Ar, LastHelper);
    BwBoundedSerialize(Ar, GoldGivenWave);
    {
        TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, std::pair<int64, int32>>> Stored;
        for (const auto& [Player, Gold] : GoldAtWaveStarts)
        {
            Stored.emplace_back(Player, std::make_pair(Gold.Sum, Gold.Count));
        }
        BwBoundedSerialize(Ar, Stored);
        if (Ar.IsLoading() && !Ar.IsError())
        {
            GoldAtWaveStarts.clear();
            for (const auto& [Player, Gold] : Stored)
            {
                GoldAtWaveStarts.emplace_back(Player, FBwGoldAtWaves{Gold.first, Gold.second});
            }
        }
    }
    // The list's order is the order in the stream, so a new counter can't be slipped in between
    // without shifting the others.
    for (int32* const Counter : {&MergesMade, &MergeAsks, &MergeOffers, &ProjectsStarted, &ProjectsMerged,
                                 &ProjectsDropped, &LastStatsWave, &LastThinkCount})
    {
        Ar << *Counter;
    }
    Ar << LastAverageMs;
    Ar << MaxThinkMs;
    Ar << ThinkCount;
    Ar << ThinkSeconds;
    Ar << ThinkMaxSeconds;
    BwBoundedSerializeFloatArray(Ar, Front);
    BwBoundedSerializeFloatArray(Ar, HealthByPoint);
    Ar << HealthWave;
    Ar << SampledWave;
    Ar << LastSampleTime;
    SerializeFrontSamples(Ar);
    SerializeMeasureCache(Ar, MeasureCache);
    SerializeMeasureCache(Ar, NextLevelCache);
    SerializeMergedPairs(Ar);
}

void UBwAITeam::SerializeBoardReading(FArchive& Ar)
{
    Ar << BoardTime;
    BwSerializeAIMemory(Board, Ar);
    // The towers it read were put back with the point: the registry counts their changes anew.
    if (Ar.IsLoading())
    {
        const UBwTowerRegistry* const Registry = GetWorld() ? GetWorld()->GetSubsystem<UBwTowerRegistry>() : nullptr;
        // Taking over the registry's present version keeps GetBoard from remaking the restored
        // board at once. It stays in use until a tower changes or its interval runs out, as it
        // would have without the break.
        BoardVersion = Registry ? Registry->TowerVersion : BoardVersion;
    }
}

void BwSerializeAITeamProject(FArchive& Ar, FBwTeamProject& Project)
{
    BwSerializeObjectRef(Ar, Project.LeadAI);
    BwSerializeObjectRef(Ar, Project.Anchor);
    BwSerializeObjectRef(Ar, Project.PartnerAI);
    BwSerializeObjectRef(Ar, Project.Person);
    BwSerializeObjectRef(Ar, Project.Part);
    Ar << Project.PartDefIndex;
    Ar << Project.Merged;
    Ar << Project.Gain;
    Ar << Project.StartWave;
    Ar << Project.Id;
    Ar << Project.bPersonAgreed;
}

void UBwAITeam::SerializeFrontSamples(FArchive& Ar)
{
    using namespace BwAITeamPrivate;
    int32 Count = static_cast<int32>(FrontSamples.size());
    Ar << Count;
    if (Ar.IsLoading())
    {
        const int64 Left = Ar.TotalSize() - Ar.Tell();
        // Checked before memory is set aside, so a bad count can't ask for a huge array. A count
        // of 1000 needs 32,000 bytes still to come. The product is taken in 64 bits so that it
        // can't overflow.
        if (Count < 0 || Count > MaxFrontSamples || static_cast<int64>(Count) * FrontSampleBytes > Left)
        {
            BwNoteSerialRefusal(FString::Printf("a front of %d samples", Count));
            Ar.SetError();
            return;
        }
        // Gives the loop below the right number of samples to read into; when saving, the same
        // loop writes those already there.
        FrontSamples.assign(static_cast<size_t>(Count), FBwFrontSample());
    }
    for (FBwFrontSample& Sample : FrontSamples)
    {
        Ar << Sample.Location;
        Ar << Sample.Health;
        Ar << Sample.Point;
    }
}

void UBwAITeam::SerializeMeasureCache(FArchive& Ar, TMap<FBwMeasureKey, FBwMeasureMix>& Cache)
{
    using FStored = std::pair<std::tuple<int32, int32, int64, int32>, std::array<float, 4>>;
    // The map is stored as a flat list of keys and mixes made of plain tuples and arrays, in the
    // map's key order, so equal caches give equal lists.
    TArray<FStored> Stored;
    for (const auto& [Key, Mix] : Cache)
    {
        Stored.emplace_back(std::make_tuple(Key.Id, Key.Level, Key.Spent, Key.Extra),
                            std::array<float, 4>{Mix.Damage, Mix.Crowd, Mix.Control, Mix.Support});
    }
    BwBoundedSerialize(Ar, Stored);
    if (Ar.IsLoading() && !Ar.IsError())
    {
        Cache.clear();
        for (const auto& [Key, Mix] : Stored)
        {
            // The tuple's order must match the one it was packed in above: id, level, spent,
            // extra. Swapping the two on one side only would file measures under the wrong tower.
            Cache[FBwMeasureKey{std::get<0>(Key), std::get<1>(Key), std::get<2>(Key), std::get<3>(Key)}] =
                FBwMeasureMix{Mix[0], Mix[1], Mix[2], Mix[3]};
        }
    }
}
