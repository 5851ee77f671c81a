#include "BwSimGuardBoard.h"

#include "BwSimStateDigest.h"
#include "Math/Vector.h"
#include "Misc/AssertionMacros.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Serialization/Archive.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/StructSerialization.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/Movement/BwSimWalking.h"
#include "TowerNumbers/BwEnemySpawnStats.h"
#include "TowerNumbers/BwMutatorNames.h"
#include "UObject/ObjectGlobals.h"
#include "Waves/BwWaves.h"

#include <algorithm>
#include <iterator>

namespace BwSimGuardBoardPrivate
{
constexpr const char* RulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";
constexpr int32 Seed = 20261219;
constexpr float LaneLength = 6000.0f;
// Levels bought before the match, for Arms Race.
constexpr int64 LevelsBought = 40;

// One tower of the board: a shipped kind by display name at a tier and way, where it stands, how it aims, the
// traits a merge would have added to it (each secondary), whether its owner is the trained player, and the
// delivery it was given instead of its kind's.
struct FTowerPlace
{
    const char* Kind;
    int32 Tier;
    int32 Way;
    FVector Location;
    EBwTargetingMode Targeting;
    TArray<EBwTrait> Added;
    bool bTrained = false;
    TOptional<EBwDelivery> Delivery = {};
};

// Lane 0 runs along y = 0, lane 1 bends between y = 1100 and y = 1700; most towers reach one, some both. The
// trained player's towers carry every attack modifier.
TArray<FTowerPlace> TowerPlaces()
{
    using M = EBwTargetingMode;
    using T = EBwTrait;
    return {
        {"Marksman", 3, 0, FVector(800.0, 450.0, 0.0), M::First, {}, true},
        {"Mortar", 3, 1, FVector(1600.0, -500.0, 0.0), M::Strongest, {}, true},
        {"Frost", 3, 0, FVector(2400.0, 600.0, 0.0), M::First, {}, true},
        // Two beacons whose beam crosses lane 0, one that stretches ranges, and one that relays fusion triggers.
        {"Beacon", 3, 0, FVector(3000.0, 700.0, 0.0), M::First, {}},
        {"Beacon", 2, 0, FVector(3000.0, -700.0, 0.0), M::First, {}},
        {"Beacon", 3, 1, FVector(1700.0, 350.0, 0.0), M::First, {}},
        {"Beacon", 3, 2, FVector(4300.0, 650.0, 0.0), M::First, {T::Crit, T::Poison}},
        {"Tempest", 3, 0, FVector(1200.0, 700.0, 0.0), M::Closest, {}, true},
        {"Blaze", 3, 0, FVector(1900.0, 650.0, 0.0), M::Unafflicted, {}, true},
        {"Poison", 3, 1, FVector(3400.0, -450.0, 0.0), M::Unafflicted, {}, true},
        {"Summoner", 3, 0, FVector(2600.0, -400.0, 0.0), M::First, {}, true},
        {"Railgun", 3, 0, FVector(400.0, 700.0, 0.0), M::Last, {T::Ramp}, true},
        {"Bank", 2, 0, FVector(5200.0, 800.0, 0.0), M::First, {}, true},
        {"Gourmand", 3, 0, FVector(4400.0, 350.0, 0.0), M::First, {}, true},
        {"Detonator", 3, 0, FVector(3700.0, 500.0, 0.0), M::Weakest, {}, true},
        {"Boomerang", 3, 1, FVector(4800.0, -450.0, 0.0), M::Fastest, {}, true},
        // Signature fusions: Arclance, Meteor, Hellhounds, Cinderlance and Witchlight; a chain nova, an eater's
        // nova, an eater whose hits spread, eating summons, a leeching bank and a frost tower that pulses.
        {"Marksman", 3, 1, FVector(2100.0, 1100.0, 0.0), M::BossFirst, {T::Chain, T::Pierce}},
        {"Mortar", 3, 0, FVector(4000.0, 1000.0, 0.0), M::First, {T::Crit, T::Burn}},
        {"Summoner", 3, 1, FVector(5000.0, 1100.0, 0.0), M::First, {T::Splash, T::Burn}},
        {"Blaze", 3, 1, FVector(1000.0, -400.0, 0.0), M::GuardedLast, {T::Poison, T::Pierce}},
        {"Poison", 3, 0, FVector(5600.0, 500.0, 0.0), M::First, {T::Sunder, T::Crit}, true},
        {"Frost", 3, 1, FVector(3300.0, 1250.0, 0.0), M::First, {T::Chain}},
        {"Gourmand", 3, 1, FVector(700.0, 1100.0, 0.0), M::First, {T::FrostNova}},
        {"Gourmand", 2, 0, FVector(5800.0, -350.0, 0.0), M::First, {T::Chain, T::Splash}, true},
        {"Summoner", 3, 0, FVector(4200.0, -300.0, 0.0), M::First, {T::Eat}},
        {"Bank", 3, 1, FVector(2800.0, 350.0, 0.0), M::Strongest, {T::Crit, T::Chain}},
        {"Frost", 2, 0, FVector(1500.0, 1000.0, 0.0), M::First, {}, true, EBwDelivery::Pulse},
        // Summons whose bites carry chains, novas and pierces; a shattering nova; plaguefire.
        {"Summoner", 3, 1, FVector(3600.0, 1050.0, 0.0), M::First, {T::Chain, T::FrostNova}, true},
        {"Summoner", 2, 0, FVector(1300.0, -350.0, 0.0), M::First, {T::Pierce}},
        {"Frost", 3, 0, FVector(4600.0, 1100.0, 0.0), M::First, {T::Splash}},
        {"Blaze", 3, 0, FVector(5400.0, -400.0, 0.0), M::First, {T::Crit, T::Poison}, true},
    };
}

// What the shipped kinds do rarely or not at all, made to happen within the run: eaters earn a life for every
// enemy eaten (each life still raises the price of the next), and piercing shots leave strains.
void TuneForTheRun(FBwTowerSpec& Spec)
{
    const bool bPierces = Spec.HasTrait(EBwTrait::Pierce) != nullptr;
    auto Tune = [bPierces](FBwTowerStats& Stats)
    {
        Stats.EatsPerLife = std::min(Stats.EatsPerLife, 1);
        if (bPierces)
        {
            Stats.MaxHealthDamage = std::max(Stats.MaxHealthDamage, 0.04f);
        }
    };
    Tune(Spec.Stats);
    for (FBwTowerUpgrade& Upgrade : Spec.Upgrades)
    {
        Tune(Upgrade.Stats);
    }
}

// Built in the run where the tower sold before stood.
FTowerPlace LatePlace()
{
    return {"Tempest", 3, 1, FVector(2400.0, 600.0, 0.0), EBwTargetingMode::First, {EBwTrait::Burn}, true};
}

// The towers' changes, by the step before which they fall: the Mortar moves back, the first Frost is sold, and
// the late tower is built once the resume point has been taken.
constexpr int32 MoveStep = 3000;
constexpr int32 SellStep = 5400;
constexpr int32 BuildStep = 7800;
constexpr int32 MovedPlace = 1;
constexpr int32 SoldPlace = 2;
const FVector MovedTo(1600.0, -700.0, 0.0);

// The lanes' starts, where enemies enter open ground too.
const FVector LaneStarts[] = {FVector(0.0, 0.0, 0.0), FVector(0.0, 1400.0, 0.0)};

// Every attack modifier, and a tenth more damage.
FBwTraining FullTraining()
{
    FBwTraining Training;
    for (uint8 Modifier = static_cast<uint8>(EBwAttackModifier::FocusFire);
         Modifier <= static_cast<uint8>(EBwAttackModifier::Orbit); ++Modifier)
    {
        Training.AttackModifiers.push_back(static_cast<EBwAttackModifier>(Modifier));
    }
    Training.StatScales.assign(static_cast<size_t>(EBwStat::Damage) + 1, 1.0f);
    Training.StatScales[static_cast<size_t>(EBwStat::Damage)] = 1.1f;
    return Training;
}

const UBwTowerDefinition* FindKind(const UBwGameRules& Rules, const char* Name)
{
    for (const TObjectPtr<UBwTowerDefinition>& Kind : Rules.Towers)
    {
        if (Kind && Kind->Spec.DisplayName.ToString() == Name)
        {
            return Kind.Get();
        }
    }
    return nullptr;
}

TArray<FVector> BentLane()
{
    return {FVector(0.0, 1400.0, 0.0),    FVector(1500.0, 1400.0, 0.0), FVector(2500.0, 1700.0, 0.0),
            FVector(3500.0, 1100.0, 0.0), FVector(4500.0, 1400.0, 0.0), FVector(LaneLength, 1400.0, 0.0)};
}
} // namespace BwSimGuardBoardPrivate

// Writes every event as the shared board does and keeps what enemies release for after the step.
struct FBwSimGuardBoard::FEvents : public FBwRecordingSimEvents
{
    TArray<FReleased>* Released = nullptr;

    void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, const int32 Count,
                              const bool bPeriodic) override
    {
        FBwRecordingSimEvents::OnEnemySpawnsEnemies(Enemy, Definition, Count, bPeriodic);
        if (Definition && Count > 0)
        {
            Released->push_back(FReleased{Definition, Count, Enemy.Distance, Enemy.Lane, Enemy.Location});
        }
    }
};

FBwSimGuardBoard::FBwSimGuardBoard(const EBwGuardMap InMap) : Map(InMap), Events(MakeUnique<FEvents>())
{
    using namespace BwSimGuardBoardPrivate;
    // A copy, so that the mutators switched on here stay out of the other tests' rules.
    const UBwGameRules* const Shipped = LoadObject<UBwGameRules>(nullptr, RulesPath);
    check(Shipped);
    Rules.Reset(DuplicateObject(Shipped, nullptr));
    FBwMutatorRules& Mutating = Rules->MutatorRules;
    Mutating.bStampede = true;
    Mutating.bArmsRace = true;
    Mutating.bFieldMedics = true;
    Mutating.bConfetti = true;
    Mutating.bFatigue = true;
    // Burns and poisons past their caps combust.
    Rules->bBurnPoisonCombust = true;

    Mutators = {BwMutatorSecondWind(), BwHardenedByVictoryId(), BwMutatorAdvancedInvaders()};
    Context.Rules = Rules.Get();
    Context.bEndless = true;
    Context.Seed = Seed;
    Context.Mutators = Mutators;
    // The towers stand at their second and third tiers: with three tenths of their health, most enemies die
    // and some get through.
    Context.HealthScale = 0.3f;

    Events->Released = &Released;
    State.Rules = Rules.Get();
    State.Events = Events.get();
    State.ArmsRaceCount = LevelsBought;
    if (Map == EBwGuardMap::Lanes)
    {
        State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(LaneLength));
        State.Lanes.push_back(MakeShared<FBwPointsRoute>(BentLane()));
    }
    AddTowers();
    if (Map == EBwGuardMap::OpenGround)
    {
        MakeOpenGround();
    }
    BuildTimetable();
}

FBwSimGuardBoard::~FBwSimGuardBoard() = default;

void FBwSimGuardBoard::AddTowers()
{
    for (int32 PlaceIndex = 0; PlaceIndex < static_cast<int32>(BwSimGuardBoardPrivate::TowerPlaces().size());
         ++PlaceIndex)
    {
        PlacedIds.push_back(AddTower(PlaceIndex));
    }
}

int32 FBwSimGuardBoard::AddTower(const int32 PlaceIndex)
{
    using namespace BwSimGuardBoardPrivate;
    const TArray<FTowerPlace> Places = TowerPlaces();
    const FTowerPlace Place =
        PlaceIndex < static_cast<int32>(Places.size()) ? Places[static_cast<size_t>(PlaceIndex)] : LatePlace();
    const UBwTowerDefinition* const Kind = FindKind(*Rules, Place.Kind);
    checkf(Kind, "the shipped rules have no %s", Place.Kind);
    FBwTowerSpec Spec = Kind->Spec.AtTier(Place.Tier, Place.Way);
    for (const EBwTrait Trait : Place.Added)
    {
        FBwTowerTrait& Entry = Spec.Traits.emplace_back();
        Entry.Trait = Trait;
        Entry.Tier = EBwTraitTier::Secondary;
    }
    TuneForTheRun(Spec);
    if (Place.Delivery)
    {
        Spec.Delivery = *Place.Delivery;
    }
    const int64 Spent = Spec.GetCostToTier(Place.Tier, Rules.Get());
    const FBwTraining Training = Place.bTrained ? FullTraining() : FBwTraining();
    const int32 TowerId = State.AddTower(Spec, Place.Location, 1, Training, Spent);
    FBwSimTower& Tower = *State.FindTower(TowerId);
    Tower.Tier = Place.Tier;
    Tower.Branch = Place.Tier >= 3 ? Place.Way : -1;
    Tower.TargetingMode = Place.Targeting;
    return TowerId;
}

void FBwSimGuardBoard::ChangeTowers()
{
    using namespace BwSimGuardBoardPrivate;
    if (Steps == MoveStep)
    {
        State.MoveTower(PlacedIds[MovedPlace], MovedTo);
    }
    if (Steps == SellStep)
    {
        State.RemoveTower(PlacedIds[SoldPlace]);
    }
    if (Steps == BuildStep)
    {
        AddTower(static_cast<int32>(TowerPlaces().size()));
    }
}

void FBwSimGuardBoard::MakeOpenGround()
{
    // 100-unit cells over x 0 to 6000 and y -1000 to 1800, the last column the goal.
    constexpr int32 Width = 60;
    constexpr int32 Height = 28;
    const TSharedPtr<FBwGroundGrid> Grid = MakeShared<FBwGroundGrid>();
    Grid->Init(FVector2D(0.0, -1000.0), Width, Height, 100.0f);
    for (int32 Y = 0; Y < Height; ++Y)
    {
        for (int32 X = 0; X < Width; ++X)
        {
            Grid->SetCell(FIntPoint(X, Y), 1);
        }
        Grid->MarkCell(FIntPoint(Width - 1, Y));
    }
    Grid->Rebuild();
    State.SetWalkableGround(Grid, nullptr);
}

void FBwSimGuardBoard::BuildTimetable()
{
    for (int32 WaveIndex = 0; WaveIndex < static_cast<int32>(std::size(WaveNumbers)); ++WaveIndex)
    {
        const FBwWave& Wave = Waves.emplace_back(BwBuildWaveGroups(Context, nullptr, WaveNumbers[WaveIndex]));
        for (int32 GroupIndex = 0; GroupIndex < static_cast<int32>(Wave.Groups.size()); ++GroupIndex)
        {
            const FBwWaveGroup& Group = Wave.Groups[static_cast<size_t>(GroupIndex)];
            for (int32 Index = 0; Index < Group.Count; ++Index)
            {
                const double At = WaveStarts[WaveIndex] + Group.StartDelay + Index * Group.SpawnInterval;
                Timetable.push_back(FTimedSpawn{At, WaveIndex, GroupIndex});
            }
        }
    }
    // Ties keep the waves' and groups' order.
    std::stable_sort(Timetable.begin(), Timetable.end(),
                     [](const FTimedSpawn& A, const FTimedSpawn& B) { return A.Time < B.Time; });
}

void FBwSimGuardBoard::Step()
{
    ChangeTowers();
    SpawnDue();
    State.PurgeRemovedEnemies();
    Time += StepSeconds;
    State.Step(StepSeconds, Time);
    ++Steps;
    if (FirstStaleKeptSpeedId == 0)
    {
        FirstStaleKeptSpeedId = BwFirstStaleKeptSpeed(State);
    }
    SpawnReleased();
}

void FBwSimGuardBoard::StepTo(const int32 StepCount)
{
    while (Steps < StepCount)
    {
        Step();
    }
}

bool FBwSimGuardBoard::StepToQuiet(const int32 StepCount)
{
    while (!State.WhyNotQuiet().IsEmpty())
    {
        if (Steps >= StepCount)
        {
            return false;
        }
        Step();
    }
    return true;
}

TArray<FString> FBwSimGuardBoard::RunToCheckpoints(const int32 StepCount)
{
    TArray<FString> Digests;
    while (Steps < StepCount)
    {
        StepTo(std::min(StepCount, (Steps / CheckpointSteps + 1) * CheckpointSteps));
        Digests.push_back(TakeDigest());
    }
    return Digests;
}

FString FBwSimGuardBoard::TakeDigest()
{
    FBwSimStateDigest Digest;
    Digest.AddBytes(SpawnRecord);
    Digest.AddLines(Events->Lines);
    Digest.AddState(State);
    for (const FString& Line : Events->Lines)
    {
        const int32 NameEnd = Line.Find(" ");
        ++Told[NameEnd < 0 ? Line : Line.Left(NameEnd)];
    }
    SpawnRecord.clear();
    Events->Clear();
    return Digest.ToString();
}

void FBwSimGuardBoard::SpawnDue()
{
    while (NextSpawn < Timetable.size() && Timetable[NextSpawn].Time <= Time)
    {
        const FTimedSpawn& Due = Timetable[NextSpawn++];
        if (Due.WaveIndex > CurrentWave)
        {
            // The wave before is over for the books: the towers stood it and are paid.
            for (const int32 TowerId : State.TowerIds)
            {
                State.PayTowerIncome(TowerId);
            }
            CurrentWave = Due.WaveIndex;
        }
        const FBwWaveGroup& Group =
            Waves[static_cast<size_t>(Due.WaveIndex)].Groups[static_cast<size_t>(Due.GroupIndex)];
        const int32 Lane = Due.GroupIndex % 2;
        SpawnKind(Group.Enemy.Get(), Due.WaveIndex, &Group, 0.0f, Lane, BwSimGuardBoardPrivate::LaneStarts[Lane]);
    }
}

void FBwSimGuardBoard::SpawnReleased()
{
    // Spawning tells nothing that releases more, but take the list first all the same.
    TArray<FReleased> Batch = std::move(Released);
    Released.clear();
    for (const FReleased& Release : Batch)
    {
        for (int32 Index = 0; Index < Release.Count; ++Index)
        {
            SpawnKind(Release.Definition, CurrentWave, nullptr, Release.Distance, Release.Lane, Release.Location);
        }
    }
}

int32 FBwSimGuardBoard::SpawnKind(UBwEnemyDefinition* const Definition, const int32 WaveIndex,
                                  const FBwWaveGroup* const Group, const float Distance, const int32 Lane,
                                  const FVector& Location)
{
    const int32 HeadId = SpawnOne(Definition, WaveIndex, Group, Distance, Lane, Location);
    const FBwEnemySegments& Body = Definition->Segments;
    if (!Body.Body || Body.BodyCount <= 0)
    {
        return HeadId;
    }
    TArray<int32> SegmentIds;
    for (int32 Index = 0; Index < Body.BodyCount; ++Index)
    {
        SegmentIds.push_back(SpawnOne(Body.Body.Get(), WaveIndex, nullptr, Distance, Lane, Location));
    }
    if (Body.Tail)
    {
        SegmentIds.push_back(SpawnOne(Body.Tail.Get(), WaveIndex, nullptr, Distance, Lane, Location));
    }
    const float HeadArmor = State.FindEnemy(HeadId)->Stats.Armor;
    State.SetEnemySegments(HeadId, SegmentIds, Body.Spacing, HeadArmor / static_cast<float>(SegmentIds.size()));
    return HeadId;
}

int32 FBwSimGuardBoard::SpawnOne(UBwEnemyDefinition* const Definition, const int32 WaveIndex,
                                 const FBwWaveGroup* const Group, const float Distance, const int32 Lane,
                                 const FVector& Location)
{
    const FBwWave& Wave = Waves[static_cast<size_t>(WaveIndex)];
    FBwSpawnScales Scales;
    Scales.Wave = WaveNumbers[WaveIndex];
    Scales.BountyScale = Wave.BountyMultiplier;
    const float HealthScale = Wave.HealthMultiplier * (Group ? Group->HealthScale : 1.0f);
    const bool bBoss = Group && Group->IsBossGroup();
    const TArray<FName> NoAffixes;
    const TArray<EBwDamageType> NoResists;
    FBwEnemyStats Stats = BwMakeSpawnEnemyStats(Context, Scales, Definition, HealthScale, bBoss,
                                                Group ? Group->Affixes : NoAffixes, Group ? Group->Resists : NoResists);
    const int32 EnemyId =
        Map == EBwGuardMap::OpenGround
            ? State.SpawnEnemy(Definition, Stats, 0.0f, SpawnCount++, State.FindRouteFrom(FVector2D(Location)), 0)
            : State.SpawnEnemy(Definition, Stats, Distance, SpawnCount++, nullptr, Lane);
    FMemoryWriter Writer(SpawnRecord);
    int32 Id = EnemyId;
    Writer << Id;
    SerializeBin(Writer, Stats);
    return EnemyId;
}

void FBwSimGuardBoard::SerializeResumePoint(FArchive& Ar)
{
    TArray<int32> TowerIds = State.TowerIds;
    Ar << TowerIds;
    if (Ar.IsLoading())
    {
        for (const int32 TowerId : TArray<int32>(State.TowerIds))
        {
            if (std::find(TowerIds.begin(), TowerIds.end(), TowerId) == TowerIds.end())
            {
                State.RemoveTower(TowerId);
            }
        }
    }
    for (const int32 TowerId : TowerIds)
    {
        FBwSimTower* const Tower = State.FindTower(TowerId);
        if (!Tower)
        {
            BwNoteSerialRefusal(FString::Printf("tower %d, which the board doesn't have", TowerId));
            return;
        }
        Tower->Serialize(Ar);
    }
    BwSerializeSimSnapshot(Ar, State);
}

void FBwSimGuardBoard::TakeClockFrom(const FBwSimGuardBoard& Other)
{
    Time = Other.Time;
    Steps = Other.Steps;
    NextSpawn = Other.NextSpawn;
    SpawnCount = Other.SpawnCount;
    CurrentWave = Other.CurrentWave;
}
