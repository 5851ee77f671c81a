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
#include "Sim/Movement/BwPointsRoute.h"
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

// One tower of the board: a shipped kind by display name at a tier and way, where it stands, how it aims, and
// the traits a merge would have added to it (each secondary).
struct FTowerPlace
{
    const char* Kind;
    int32 Tier;
    int32 Way;
    FVector Location;
    EBwTargetingMode Targeting;
    TArray<EBwTrait> Added;
};

// Lane 0 runs along y = 0, lane 1 bends between y = 1100 and y = 1700; most towers reach one, some both.
TArray<FTowerPlace> TowerPlaces()
{
    using M = EBwTargetingMode;
    using T = EBwTrait;
    return {
        {"Marksman", 3, 0, FVector(800.0, 450.0, 0.0), M::First, {}},
        {"Mortar", 3, 1, FVector(1600.0, -500.0, 0.0), M::Strongest, {}},
        {"Frost", 3, 0, FVector(2400.0, 600.0, 0.0), M::First, {}},
        // Two beacons whose beam crosses lane 0.
        {"Beacon", 3, 0, FVector(3000.0, 700.0, 0.0), M::First, {}},
        {"Beacon", 2, 0, FVector(3000.0, -700.0, 0.0), M::First, {}},
        {"Tempest", 3, 0, FVector(1200.0, 700.0, 0.0), M::Closest, {}},
        {"Blaze", 3, 0, FVector(1900.0, 650.0, 0.0), M::Unafflicted, {}},
        {"Poison", 3, 1, FVector(3400.0, -450.0, 0.0), M::Unafflicted, {}},
        {"Summoner", 3, 0, FVector(2600.0, -400.0, 0.0), M::First, {}},
        {"Railgun", 3, 0, FVector(400.0, 700.0, 0.0), M::Last, {}},
        {"Bank", 2, 0, FVector(5200.0, 800.0, 0.0), M::First, {}},
        {"Gourmand", 3, 0, FVector(4400.0, 350.0, 0.0), M::First, {}},
        {"Detonator", 3, 0, FVector(3700.0, 500.0, 0.0), M::Weakest, {}},
        {"Boomerang", 3, 1, FVector(4800.0, -450.0, 0.0), M::Fastest, {}},
        // Signature fusions: Arclance, Meteor, Hellhounds, Cinderlance and Witchlight; a chain nova, an eater's
        // nova, eating summons and a leeching bank.
        {"Marksman", 3, 1, FVector(2100.0, 1100.0, 0.0), M::BossFirst, {T::Chain, T::Pierce}},
        {"Mortar", 3, 0, FVector(4000.0, 1000.0, 0.0), M::First, {T::Crit, T::Burn}},
        {"Summoner", 3, 1, FVector(5000.0, 1100.0, 0.0), M::First, {T::Splash, T::Burn}},
        {"Blaze", 3, 1, FVector(1000.0, -400.0, 0.0), M::GuardedLast, {T::Poison, T::Pierce}},
        {"Poison", 3, 0, FVector(5600.0, 500.0, 0.0), M::First, {T::Sunder, T::Crit}},
        {"Frost", 3, 1, FVector(3300.0, 1250.0, 0.0), M::First, {T::Chain}},
        {"Gourmand", 3, 1, FVector(700.0, 1100.0, 0.0), M::First, {T::FrostNova}},
        {"Summoner", 3, 0, FVector(4200.0, -300.0, 0.0), M::First, {T::Eat}},
        {"Bank", 3, 1, FVector(2800.0, 350.0, 0.0), M::Strongest, {T::Crit, T::Chain}},
    };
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
            Released->push_back(FReleased{Definition, Count, Enemy.Distance, Enemy.Lane});
        }
    }
};

FBwSimGuardBoard::FBwSimGuardBoard() : Events(MakeUnique<FEvents>())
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

    Mutators = {BwMutatorSecondWind(), BwHardenedByVictoryId(), BwMutatorAdvancedInvaders()};
    Context.Rules = Rules.Get();
    Context.bEndless = true;
    Context.Seed = Seed;
    Context.Mutators = Mutators;
    // The towers stand at their first to third tiers: at an eighth of their health, most enemies die.
    Context.HealthScale = 0.12f;

    Events->Released = &Released;
    State.Rules = Rules.Get();
    State.Events = Events.get();
    State.ArmsRaceCount = LevelsBought;
    State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(LaneLength));
    State.Lanes.push_back(MakeShared<FBwPointsRoute>(BentLane()));
    AddTowers();
    BuildTimetable();
}

FBwSimGuardBoard::~FBwSimGuardBoard() = default;

void FBwSimGuardBoard::AddTowers()
{
    using namespace BwSimGuardBoardPrivate;
    for (const FTowerPlace& Place : TowerPlaces())
    {
        const UBwTowerDefinition* const Kind = FindKind(*Rules, Place.Kind);
        checkf(Kind, "the shipped rules have no %s", Place.Kind);
        FBwTowerSpec Spec = Kind->Spec.AtTier(Place.Tier, Place.Way);
        for (const EBwTrait Trait : Place.Added)
        {
            FBwTowerTrait& Entry = Spec.Traits.emplace_back();
            Entry.Trait = Trait;
            Entry.Tier = EBwTraitTier::Secondary;
        }
        // Eaters earn their lives sooner than the shipped kind does, so that the run sees some.
        Spec.Stats.EatsPerLife = std::min(Spec.Stats.EatsPerLife, 3);
        for (FBwTowerUpgrade& Upgrade : Spec.Upgrades)
        {
            Upgrade.Stats.EatsPerLife = std::min(Upgrade.Stats.EatsPerLife, 3);
        }
        const int64 Spent = Spec.GetCostToTier(Place.Tier, Rules.Get());
        const int32 TowerId = State.AddTower(Spec, Place.Location, 1, FBwTraining(), Spent);
        FBwSimTower& Tower = *State.FindTower(TowerId);
        Tower.Tier = Place.Tier;
        Tower.Branch = Place.Tier >= 3 ? Place.Way : -1;
        Tower.TargetingMode = Place.Targeting;
    }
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
    SpawnDue();
    State.PurgeRemovedEnemies();
    Time += StepSeconds;
    State.Step(StepSeconds, Time);
    ++Steps;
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
        SpawnKind(Group.Enemy.Get(), Due.WaveIndex, &Group, 0.0f, Due.GroupIndex % 2);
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
            SpawnKind(Release.Definition, CurrentWave, nullptr, Release.Distance, Release.Lane);
        }
    }
}

int32 FBwSimGuardBoard::SpawnKind(UBwEnemyDefinition* const Definition, const int32 WaveIndex,
                                  const FBwWaveGroup* const Group, const float Distance, const int32 Lane)
{
    const int32 HeadId = SpawnOne(Definition, WaveIndex, Group, Distance, Lane);
    const FBwEnemySegments& Body = Definition->Segments;
    if (!Body.Body || Body.BodyCount <= 0)
    {
        return HeadId;
    }
    TArray<int32> SegmentIds;
    for (int32 Index = 0; Index < Body.BodyCount; ++Index)
    {
        SegmentIds.push_back(SpawnOne(Body.Body.Get(), WaveIndex, nullptr, Distance, Lane));
    }
    if (Body.Tail)
    {
        SegmentIds.push_back(SpawnOne(Body.Tail.Get(), WaveIndex, nullptr, Distance, Lane));
    }
    const float HeadArmor = State.FindEnemy(HeadId)->Stats.Armor;
    State.SetEnemySegments(HeadId, SegmentIds, Body.Spacing, HeadArmor / static_cast<float>(SegmentIds.size()));
    return HeadId;
}

int32 FBwSimGuardBoard::SpawnOne(UBwEnemyDefinition* const Definition, const int32 WaveIndex,
                                 const FBwWaveGroup* const Group, const float Distance, const int32 Lane)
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
    const int32 EnemyId = State.SpawnEnemy(Definition, Stats, Distance, SpawnCount++, nullptr, Lane);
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
