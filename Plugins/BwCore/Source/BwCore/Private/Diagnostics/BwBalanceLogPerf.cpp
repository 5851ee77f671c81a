/*
 * Samples the cost of frames and condenses the samples into the "perf" object of wave and end
 * lines. SampleFrame adds to the sums, the frame list and the worst hitches; MakePerfObject turns
 * them into figures and empties them, so a summary covers the stretch since the one before. The
 * lag ledger itself only grows as seen from here: two stored copies, one moved on per sampled
 * frame and one per summary, are subtracted from it. MakeLagObject adds costs by tower, enemy kind
 * and AI player, sorted after they leave their hash maps so that the output's order repeats.
 */
#include "Diagnostics/BwBalanceLog.h"

#include "Diagnostics/BwDiagnosticFigures.h"
#include "Diagnostics/BwMachineInfo.h"
#include "Engine/World.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "RenderStats.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameTypes.h"
#include "UObject/Enum.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

// The performance summary that the wave and end lines carry, from the frames sampled since the last one and
// what the lag ledger gained meanwhile.

namespace BwBalanceLogPerfPrivate
{
// A frame this long (in single precision) is a hitch.
constexpr float HitchSeconds = 0.1f;
// Limits only the list of details; HitchCount goes on counting hitches that aren't kept.
constexpr size_t MaxHitches = 10;
// Towers beyond the 24 costliest are missing from the "towers" list of the lag object, but their
// costs are still part of "kinds".
constexpr size_t MaxLagTowers = 24;
// How often the tower and summon passes and the enemy passes are sampled.
constexpr int32 SummonSampleEvery = 4;
// Like the value above, only written into the lag object for its reader; changing it here changes
// no sampling in this code.
constexpr int32 EnemySampleEvery = 8;

// The enum entry's short name, without the enum's own name before it; empty for a number the enum
// doesn't have.
FString RoleName(const int32 Role)
{
    return StaticEnum<EBwTowerRole>()->GetNameStringByValue(Role);
}

// The phase, else the tower role, that cost the most in a stretch; a role must beat every phase.
void FindCostliestPart(const FBwLagLedger& Growth, FString& OutPart, double& OutSeconds)
{
    // Both loops share OutSeconds as the value to beat, and only a strictly greater one wins, so
    // the earlier entry keeps a tie. With phases at 4 and 9 ms and a role at 9 ms, the second
    // phase is named; a role at 10 ms would win.
    OutPart.Empty();
    OutSeconds = 0.0;
    for (int32 Phase = 0; Phase < BwFramePhaseCount; ++Phase)
    {
        if (Growth.PhaseSeconds[Phase] > OutSeconds)
        {
            OutSeconds = Growth.PhaseSeconds[Phase];
            OutPart = BwLagPhaseName(static_cast<uint8>(Phase));
        }
    }
    for (int32 Role = 0; Role < BwFrameRoleCount; ++Role)
    {
        if (Growth.RoleSeconds[Role] > OutSeconds)
        {
            OutSeconds = Growth.RoleSeconds[Role];
            OutPart = RoleName(Role);
        }
    }
    if (OutPart.IsEmpty())
    {
        OutPart = "untimed";
        OutSeconds = 0.0;
    }
}

// Keeps the ten slowest: a new hitch takes the place of the first fastest kept one only when it is slower.
void KeepHitch(TArray<FBwHitch>& Hitches, FBwHitch Hitch)
{
    if (Hitches.size() < MaxHitches)
    {
        Hitches.push_back(std::move(Hitch));
        return;
    }
    // The list isn't sorted at this point, so the fastest has to be searched for. If that is 110
    // ms, a new hitch of 110 ms is dropped and one of 120 ms takes its place.
    const auto Fastest = std::min_element(Hitches.begin(), Hitches.end(),
                                          [](const FBwHitch& A, const FBwHitch& B) { return A.Ms < B.Ms; });
    if (Hitch.Ms > Fastest->Ms)
    {
        *Fastest = std::move(Hitch);
    }
}

// Turns the sums over a stretch into averages per frame. Without frames the object stays empty,
// which avoids a division by zero: sums of 1670 ms over 100 frames give 16.7.
TSharedRef<FJsonObject> MakeThreads(const double GameMs, const double RenderMs, const double GpuMs, const size_t Frames)
{
    const TSharedRef<FJsonObject> Threads = MakeShared<FJsonObject>();
    if (Frames > 0)
    {
        const double Count = static_cast<double>(Frames);
        Threads->SetNumberField("game", BwRoundDecimals(GameMs / Count, 1));
        Threads->SetNumberField("render", BwRoundDecimals(RenderMs / Count, 1));
        Threads->SetNumberField("gpu", BwRoundDecimals(GpuMs / Count, 1));
    }
    return Threads;
}

// Sorts the caller's list in place, slowest first; MakePerfObject clears it right afterwards.
// Count can be larger than the list: 37 hitches give a "count" of 37 and ten entries under
// "worst".
TSharedRef<FJsonObject> MakeHitches(TArray<FBwHitch>& Hitches, const int32 Count)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetNumberField("count", Count);
    std::stable_sort(Hitches.begin(), Hitches.end(), [](const FBwHitch& A, const FBwHitch& B) { return A.Ms > B.Ms; });
    TArray<TSharedPtr<FJsonValue>> Worst;
    for (const FBwHitch& Hitch : Hitches)
    {
        const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetNumberField("t", Hitch.T);
        Entry->SetNumberField("ms", Hitch.Ms);
        Entry->SetStringField("part", Hitch.Part);
        Entry->SetNumberField("partMs", Hitch.PartMs);
        Worst.push_back(MakeShared<FJsonValueObject>(Entry));
    }
    Object->SetArrayField("worst", Worst);
    return Object;
}

// Adds average, 99th percentile and worst to an object that already has its "count"; with no
// frames, that count of 0 is all it holds. Seconds is reordered on the way, so the frames' order
// in time is lost to the caller.
void AddFrameFigures(FJsonObject& Frames, TArray<float>& Seconds)
{
    if (Seconds.empty())
    {
        return;
    }
    // Only two ranks are read: a partial order puts the 99th percentile in place, and the worst is after it.
    // The sum is exact in double for frames of any sane length, so it doesn't depend on the order either.
    const size_t Count = Seconds.size();
    // With 200 frames this is index 198, the second slowest. With 50 frames it is index 49, the
    // last, so the percentile and the worst are the same frame.
    const auto P99 = Seconds.begin() + static_cast<std::ptrdiff_t>(std::min(Count - 1, 99 * Count / 100));
    std::nth_element(Seconds.begin(), P99, Seconds.end());
    double Sum = 0.0;
    for (const float Frame : Seconds)
    {
        Sum += Frame;
    }
    Frames.SetNumberField("avgMs", BwSecondsToMs(Sum / static_cast<double>(Count)));
    Frames.SetNumberField("p99Ms", BwSecondsToMs(*P99));
    // After nth_element nothing behind P99 is smaller than it, so the search can start there: two
    // entries out of 200.
    Frames.SetNumberField("worstMs", BwSecondsToMs(*std::max_element(P99, Seconds.end())));
}

// Each phase gets its key, even at 0, so the set of keys is the same in each summary.
// MakeRoleTimes differs in this and leaves out roles without samples.
TSharedRef<FJsonObject> MakePhaseTimes(const FBwLagLedger& Growth)
{
    const TSharedRef<FJsonObject> Phases = MakeShared<FJsonObject>();
    for (int32 Phase = 0; Phase < BwFramePhaseCount; ++Phase)
    {
        Phases->SetNumberField(BwLagPhaseName(static_cast<uint8>(Phase)), BwSecondsToMs(Growth.PhaseSeconds[Phase]));
    }
    return Phases;
}

// The roles whose count grew, whatever their seconds did.
TSharedRef<FJsonObject> MakeRoleTimes(const FBwLagLedger& Growth)
{
    const TSharedRef<FJsonObject> Roles = MakeShared<FJsonObject>();
    for (int32 Role = 0; Role < BwFrameRoleCount; ++Role)
    {
        if (Growth.RoleSamples[Role] > 0)
        {
            Roles->SetNumberField(RoleName(Role), BwSecondsToMs(Growth.RoleSeconds[Role]));
        }
    }
    return Roles;
}

// Holds two sorts of numbers: the ledger's counters are growth over the stretch, while "summons"
// and "actors" are what exists at the moment of the summary. Without a world the actors are 0.
TSharedRef<FJsonObject> MakeCounts(const FBwLagLedger& Growth, const UWorld* World, const int64 Summons)
{
    const TSharedRef<FJsonObject> Counts = MakeShared<FJsonObject>();
    for (int32 Counter = 0; Counter < BwFrameCounterCount; ++Counter)
    {
        Counts->SetNumberField(BwLagCounterName(static_cast<uint8>(Counter)),
                               static_cast<double>(Growth.Counters[Counter]));
    }
    Counts->SetNumberField("summons", static_cast<double>(Summons));
    Counts->SetNumberField("actors", World ? static_cast<double>(World->GetActors().size()) : 0.0);
    return Counts;
}

// One role's sampled towers added up.
struct FRoleCost
{
    // Has to stay the first member, because MakeKinds sets it by position when it adds a new role.
    int32 Role = 0;
    double StepSeconds = 0.0;
    double SummonSeconds = 0.0;
    double CascadeSeconds = 0.0;
    int32 Towers = 0;
    int64 Steps = 0;
};

// The one definition of a tower's whole cost, used both for ranking the towers and for their "ms"
// figure, so the list's order always fits the time it is ranked by.
double TotalSeconds(const FBwTowerCost& Cost)
{
    return Cost.StepSeconds + Cost.SummonSeconds + Cost.CascadeSeconds;
}

// Adds up all sampled towers by role, including those that MakeLagTowers cuts off. Roles are
// collected in the order they are first met, which repeats from run to run because ById comes
// sorted by id.
TSharedRef<FJsonObject> MakeKinds(const TArray<std::pair<int32, FBwTowerCost>>& ById)
{
    TArray<FRoleCost> Roles;
    for (const auto& [Id, Cost] : ById)
    {
        const int32 Role = Cost.Role;
        auto Found = std::find_if(Roles.begin(), Roles.end(), [Role](const FRoleCost& R) { return R.Role == Role; });
        if (Found == Roles.end())
        {
            Roles.push_back(FRoleCost{Cost.Role});
            // push_back may move the array's storage and make the old iterator invalid, so it is
            // taken anew from the end.
            Found = Roles.end() - 1;
        }
        Found->StepSeconds += Cost.StepSeconds;
        Found->SummonSeconds += Cost.SummonSeconds;
        Found->CascadeSeconds += Cost.CascadeSeconds;
        Found->Towers += 1;
        Found->Steps += Cost.Steps;
    }
    const TSharedRef<FJsonObject> Kinds = MakeShared<FJsonObject>();
    for (const FRoleCost& Role : Roles)
    {
        const TSharedRef<FJsonObject> Kind = MakeShared<FJsonObject>();
        Kind->SetNumberField("stepMs", BwSecondsToMs(Role.StepSeconds));
        Kind->SetNumberField("summonMs", BwSecondsToMs(Role.SummonSeconds));
        Kind->SetNumberField("cascadeMs", BwSecondsToMs(Role.CascadeSeconds));
        Kind->SetNumberField("towers", Role.Towers);
        Kind->SetNumberField("steps", static_cast<double>(Role.Steps));
        Kinds->SetObjectField(RoleName(Role.Role), Kind);
    }
    return Kinds;
}

// Lists the costliest towers. ById is passed by value because it is sorted and cut here, while the
// caller's list stays whole.
TArray<TSharedPtr<FJsonValue>> MakeLagTowers(TArray<std::pair<int32, FBwTowerCost>> ById,
                                             const TArray<ABwTowerBase*>& Live)
{
    // The list arrives in id order and the sort is stable, so of two towers with equal cost the
    // one with the lower id comes first. This also decides which of them survives the cut.
    std::stable_sort(ById.begin(), ById.end(),
                     [](const auto& A, const auto& B) { return TotalSeconds(A.second) > TotalSeconds(B.second); });
    if (ById.size() > MaxLagTowers)
    {
        ById.resize(MaxLagTowers);
    }
    TArray<TSharedPtr<FJsonValue>> Towers;
    for (const auto& [Id, Cost] : ById)
    {
        const TSharedRef<FJsonObject> Tower = MakeShared<FJsonObject>();
        Tower->SetNumberField("id", Id);
        Tower->SetStringField("kind", RoleName(Cost.Role));
        // A plain copy for the lambda, since before C++20 a lambda can't capture a name from a
        // structured binding.
        const int32 TowerId = Id;
        const auto Actor = std::find_if(Live.begin(), Live.end(),
                                        [TowerId](const ABwTowerBase* T) { return T && T->SimId == TowerId; });
        // Costs can belong to a tower that is no longer among the live ones. Its entry then has
        // id, kind and times, but neither "name" nor "level".
        if (Actor != Live.end())
        {
            Tower->SetStringField("name", (*Actor)->Spec.DisplayName.ToString());
            Tower->SetNumberField("level", (*Actor)->Tier);
        }
        Tower->SetNumberField("ms", BwSecondsToMs(TotalSeconds(Cost)));
        Tower->SetNumberField("stepMs", BwSecondsToMs(Cost.StepSeconds));
        Tower->SetNumberField("summonMs", BwSecondsToMs(Cost.SummonSeconds));
        Tower->SetNumberField("cascadeMs", BwSecondsToMs(Cost.CascadeSeconds));
        Towers.push_back(MakeShared<FJsonValueObject>(Tower));
    }
    return Towers;
}

// Kinds that share a name (ignoring case) are added together; names come in alphabetical order.
TSharedRef<FJsonObject> MakeUnits(const std::unordered_map<const UObject*, FBwEnemyCost>& Costs)
{
    // The map is keyed by object address, whose order changes from run to run: walked by name (exact bytes, then
    // figures) instead, so the key a case-differing pair shows under and every sum's order repeat.
    TArray<std::pair<FString, FBwEnemyCost>> Named;
    for (const auto& [Object, Cost] : Costs)
    {
        // The const_cast only serves the call to Cast; the object is read and not changed. Keys
        // that aren't enemy definitions all go under "unknown", where their costs are added
        // together.
        const UBwEnemyDefinition* const Definition = Cast<UBwEnemyDefinition>(const_cast<UObject*>(Object));
        Named.emplace_back(Definition ? Definition->DisplayName.ToString() : FString("unknown"), Cost);
    }
    std::sort(Named.begin(), Named.end(),
              [](const auto& A, const auto& B)
              {
                  // Case counts here although the map below ignores it, which gives names
                  // differing only in case a fixed order. "ORC" comes before "Orc", so the costs
                  // of both are added under "ORC".
                  const int32 Order = A.first.Compare(B.first, ESearchCase::CaseSensitive);
                  if (Order != 0)
                  {
                      return Order < 0;
                  }
                  // Reached by two definitions with exactly the same name. Floating-point sums can
                  // depend on the order of adding, so the figures decide it and not the objects'
                  // addresses.
                  return std::tie(A.second.StepSeconds, A.second.SyncSeconds, A.second.MotionSeconds) <
                         std::tie(B.second.StepSeconds, B.second.SyncSeconds, B.second.MotionSeconds);
              });
    TMap<FString, FBwEnemyCost> ByName;
    for (const auto& [Name, Cost] : Named)
    {
        FBwEnemyCost& Sum = ByName[Name];
        Sum.StepSeconds += Cost.StepSeconds;
        Sum.SyncSeconds += Cost.SyncSeconds;
        Sum.MotionSeconds += Cost.MotionSeconds;
    }
    const TSharedRef<FJsonObject> Units = MakeShared<FJsonObject>();
    for (const auto& [Name, Cost] : ByName)
    {
        const TSharedRef<FJsonObject> Unit = MakeShared<FJsonObject>();
        Unit->SetNumberField("stepMs", BwSecondsToMs(Cost.StepSeconds));
        Unit->SetNumberField("syncMs", BwSecondsToMs(Cost.SyncSeconds));
        Unit->SetNumberField("motionMs", BwSecondsToMs(Cost.MotionSeconds));
        Units->SetObjectField(Name, Unit);
    }
    return Units;
}

// Lists the AI players by ascending number, because a hash map's own order isn't fixed. The
// numbers are the map's keys and so can't repeat, which is why a plain sort is enough.
TArray<TSharedPtr<FJsonValue>> MakeAIs(const std::unordered_map<int32, FBwAICost>& Costs)
{
    TArray<std::pair<int32, FBwAICost>> ByNumber(Costs.begin(), Costs.end());
    std::sort(ByNumber.begin(), ByNumber.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    TArray<TSharedPtr<FJsonValue>> AIs;
    for (const auto& [Number, Cost] : ByNumber)
    {
        const TSharedRef<FJsonObject> AI = MakeShared<FJsonObject>();
        AI->SetNumberField("number", Number);
        AI->SetStringField("name", Cost.Name);
        AI->SetNumberField("thinkMs", BwSecondsToMs(Cost.ThinkSeconds));
        AI->SetNumberField("thinks", static_cast<double>(Cost.Thinks));
        AIs.push_back(MakeShared<FJsonValueObject>(AI));
    }
    return AIs;
}
} // namespace BwBalanceLogPerfPrivate

// Has to run once per frame, as it books the engine's last frame time and thread times as one
// sample. The averages in MakeThreads divide by the number of entries in FrameSeconds, so each
// frame must add to the list and to the three sums alike.
void UBwBalanceLog::SampleFrame()
{
    using namespace BwBalanceLogPerfPrivate;
    const float Frame = static_cast<float>(FApp::GetDeltaTime());
    FrameSeconds.push_back(Frame);
    double GameMs = 0.0;
    double RenderMs = 0.0;
    double GpuMs = 0.0;
    BwGetThreadFrameMs(GameMs, RenderMs, GpuMs);
    GameThreadMsSum += GameMs;
    RenderThreadMsSum += RenderMs;
    GpuMsSum += GpuMs;
    const FBwLagLedger& Ledger = BwGetLagLedger();
    // A frame of exactly the limit already counts. The engine's time is cast to float before it is
    // compared, so both sides have the same precision.
    if (Frame >= HitchSeconds)
    {
        FBwHitch Hitch;
        const UWorld* const World = GetWorld();
        Hitch.T = World ? BwRoundDecimals(World->GetTimeSeconds(), 2) : 0.0;
        Hitch.Ms = BwSecondsToMs(Frame);
        double PartSeconds = 0.0;
        // Growth since the previous sample, so only this frame is blamed: a phase that went from
        // 2.00 to 2.15 s counts with 0.15 s, not with its total.
        FindCostliestPart(Ledger.Since(LedgerAtLastFrame), Hitch.Part, PartSeconds);
        Hitch.PartMs = BwSecondsToMs(PartSeconds);
        ++HitchCount;
        KeepHitch(WorstHitches, std::move(Hitch));
    }
    // Copied after each frame, not only after a hitch. Otherwise the next hitch would be blamed on
    // whatever grew most over all the frames in between.
    LedgerAtLastFrame = Ledger;
}

// Reads and resets in one go: samples, ledger copy and memory baseline start again from here. Call
// it only for a line that will be written, since a discarded result takes its stretch of the match
// with it.
TSharedRef<FJsonObject> UBwBalanceLog::MakePerfObject()
{
    using namespace BwBalanceLogPerfPrivate;
    // The growth has to be taken before the stored copy is moved on in the next statement; the
    // other way round there would be none to report. The parts below share this one result and so
    // cover the same stretch.
    const FBwLagLedger Growth = BwGetLagLedger().Since(LedgerAtLastSummary);
    LedgerAtLastSummary = BwGetLagLedger();
    const UWorld* const World = GetWorld();

    const TSharedRef<FJsonObject> Perf = MakeShared<FJsonObject>();
    const TSharedRef<FJsonObject> Frames = MakeShared<FJsonObject>();
    // Set apart from the other frame figures, so that a stretch without frames still shows a count
    // of 0.
    Frames->SetNumberField("count", static_cast<double>(FrameSeconds.size()));
    // Needs the number of samples, so it has to come before FrameSeconds is cleared further down.
    Perf->SetObjectField("threadsMs", MakeThreads(GameThreadMsSum, RenderThreadMsSum, GpuMsSum, FrameSeconds.size()));
    GameThreadMsSum = 0.0;
    RenderThreadMsSum = 0.0;
    GpuMsSum = 0.0;
    Perf->SetObjectField("hitches", MakeHitches(WorstHitches, HitchCount));
    WorstHitches.clear();
    HitchCount = 0;
    AddFrameFigures(*Frames, FrameSeconds);
    FrameSeconds.clear();
    Perf->SetObjectField("frames", Frames);
    Perf->SetObjectField("ms", MakePhaseTimes(Growth));
    Perf->SetObjectField("towersMs", MakeRoleTimes(Growth));
    Perf->SetObjectField("lag", MakeLagObject());

    // What the measuring itself costs. The price of a clock reading and of a ledger entry is
    // measured anew for each summary, and ScopeCost applies it to this stretch's growth to
    // estimate the total.
    const FBwClockCost Cost = BwMeasureClockCost();
    const TSharedRef<FJsonObject> Self = MakeShared<FJsonObject>();
    Self->SetNumberField("clockNs", BwRoundDecimals(Cost.ClockNs, 1));
    Self->SetNumberField("ledgerNs", BwRoundDecimals(Cost.LedgerNs, 1));
    Self->SetNumberField("estMs", BwSecondsToMs(Growth.ScopeCost(Cost)));
    Perf->SetObjectField("self", Self);

    Perf->SetObjectField("counts", MakeCounts(Growth, World, BwCountSimRecords(this).Summons));
    // One reading of the operating system's figures serves the summary and the baseline: memory growth is
    // measured afresh from each summary.
    const FPlatformMemoryStats Memory = FPlatformMemory::GetStats();
    Perf->SetObjectField("memory", BwMakeMemoryObject(World, Memory));
    // CheckMemory goes on from this value: with 5200 MiB in use here, its next line comes at 5950,
    // or earlier if use falls first and pulls the baseline down.
    MemBaselineMB = static_cast<double>(Memory.UsedPhysical) / 1048576.0;
    const ABwGameState* const GameState = BwGetGameState(World);
    // Without a game state, normal speed is written.
    Perf->SetNumberField("speed", GameState ? GameState->GameSpeed : 1.0f);
    return Perf;
}

// Fetches the sampled costs into local maps and sorts them into lists. No member of the log
// changes, hence the const, but the costs are taken from their collectors: a second call for the
// same summary would find only what was sampled since the first.
TSharedRef<FJsonObject> UBwBalanceLog::MakeLagObject() const
{
    using namespace BwBalanceLogPerfPrivate;
    std::unordered_map<int32, FBwTowerCost> TowerCosts;
    BwTakeTowerCosts(TowerCosts);
    // By simulation id, so that "first met" and equal totals have one order.
    TArray<std::pair<int32, FBwTowerCost>> ById(TowerCosts.begin(), TowerCosts.end());
    std::sort(ById.begin(), ById.end(), [](const auto& A, const auto& B) { return A.first < B.first; });

    const TSharedRef<FJsonObject> Lag = MakeShared<FJsonObject>();
    Lag->SetNumberField("summonSampleEvery", SummonSampleEvery);
    Lag->SetObjectField("kinds", MakeKinds(ById));
    Lag->SetArrayField("towers", MakeLagTowers(ById, UBwTowerRegistry::GetTowers(this)));

    std::unordered_map<const UObject*, FBwEnemyCost> EnemyCosts;
    BwTakeEnemyCosts(EnemyCosts);
    Lag->SetObjectField("units", MakeUnits(EnemyCosts));
    Lag->SetNumberField("enemySampleEvery", EnemySampleEvery);

    std::unordered_map<int32, FBwAICost> AICosts;
    BwTakeAICosts(AICosts);
    Lag->SetArrayField("ais", MakeAIs(AICosts));
    return Lag;
}

// Converts the engine's cycle counts of the last frame to milliseconds. The game and render
// threads are read from engine globals and the GPU from the RHI.
void BwGetThreadFrameMs(double& OutGameMs, double& OutRenderMs, double& OutGpuMs)
{
    // Worked in single precision, as the engine's cycle counters are read.
    const auto ToMs = [](const uint32 Cycles)
    {
        const float Ms = static_cast<float>(Cycles * FPlatformTime::GetSecondsPerCycle() * 1000.0);
        // Rounds to the nearest tenth: 16.67 ms becomes 166.7, with 0.5 added and the fraction cut
        // off 167, and so 16.7.
        return static_cast<double>(std::floor(Ms * 10.0f + 0.5f) * 0.1f);
    };
    OutGameMs = ToMs(GGameThreadTime);
    OutRenderMs = ToMs(GRenderThreadTime);
    OutGpuMs = ToMs(RHIGetGPUFrameCycles());
}
