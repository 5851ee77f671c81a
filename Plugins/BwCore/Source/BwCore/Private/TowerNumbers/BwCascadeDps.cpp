#include "TowerNumbers/BwCascadeDps.h"

#include "BwLog.h"
#include "HAL/CriticalSection.h"
#include "Hash/XxHash.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwFusionTable.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace BwCascadeDpsPrivate
{
// The cache is emptied rather than grown past this.
constexpr size_t MaxCachedEstimates = 4096;

// A reflected structure's fields as the key writes them, worked out once per type: runs of fields that lie next
// to each other in memory are copied as one, a bool is written as one byte 0 or 1.
class FKeyLayout
{
public:
    explicit FKeyLayout(const UScriptStruct& Type)
    {
        for (const FProperty* const Property : Type.GetProperties())
        {
            const size_t Offset = static_cast<size_t>(Property->GetOffset());
            if (Property->GetKind() == EPropertyKind::Bool)
            {
                Runs.push_back({Offset, 1, true});
                continue;
            }
            const size_t Size = static_cast<size_t>(Property->GetSize());
            if (!Runs.empty() && !Runs.back().bBool && Runs.back().Offset + Runs.back().Size == Offset)
            {
                Runs.back().Size += Size;
                continue;
            }
            Runs.push_back({Offset, Size, false});
        }
    }

    struct FRun
    {
        size_t Offset = 0;
        size_t Size = 0;
        bool bBool = false;
    };
    TArray<FRun> Runs;
};

template <class T>
const FKeyLayout& LayoutOf()
{
    static const FKeyLayout Layout(*StaticStruct<T>());
    return Layout;
}

// The key's bytes: on the stack for every ordinary tower, spilling to the heap only for a very long trait list.
class FKeyBytes
{
public:
    void Add(const void* const Data, const size_t Size)
    {
        const uint8* const Bytes = static_cast<const uint8*>(Data);
        if (Spill.empty() && Used + Size <= Inline.size())
        {
            std::memcpy(Inline.data() + Used, Bytes, Size);
            Used += Size;
            return;
        }
        if (Spill.empty())
        {
            Spill.assign(Inline.data(), Inline.data() + Used);
        }
        Spill.insert(Spill.end(), Bytes, Bytes + Size);
    }

    template <class T>
    void AddValue(const T& Value)
    {
        Add(&Value, sizeof(T));
    }

    // Each reflected property in order: a bool as one byte 0 or 1, anything else as its raw bytes.
    template <class T>
    void AddStruct(const T& Instance)
    {
        const uint8* const Bytes = reinterpret_cast<const uint8*>(&Instance);
        for (const FKeyLayout::FRun& Run : LayoutOf<T>().Runs)
        {
            if (Run.bBool)
            {
                AddValue<uint8>(*reinterpret_cast<const bool*>(Bytes + Run.Offset) ? 1 : 0);
                continue;
            }
            Add(Bytes + Run.Offset, Run.Size);
        }
    }

    uint64 Hash() const
    {
        const bool bSpilled = !Spill.empty();
        const void* const Data = bSpilled ? static_cast<const void*>(Spill.data()) : Inline.data();
        const size_t Size = bSpilled ? Spill.size() : Used;
        return FXxHash64::HashBuffer(Data, static_cast<int64>(Size)).Hash;
    }

private:
    std::array<uint8, 1024> Inline{};
    size_t Used = 0;
    TArray<uint8> Spill;
};

TMap<uint64, FBwTowerDps>& GetCache()
{
    static TMap<uint64, FBwTowerDps> Cache;
    return Cache;
}

std::mutex& GetRunnerLock()
{
    static std::mutex Lock;
    return Lock;
}

FBwTowerTrialRunner& GetRunner()
{
    static FBwTowerTrialRunner Runner;
    return Runner;
}

uint32 TraitBit(const EBwTrait Trait)
{
    return uint32(1) << (static_cast<uint32>(Trait) & 31u);
}

// A cascade row of the fusion table and the traits it needs as bits.
struct FCascadeRow
{
    uint32 Needed = 0;
    int32 Id = 0;
};

// The cascade rows, made once.
const TArray<FCascadeRow>& CascadeRows()
{
    static const TArray<FCascadeRow> Rows = []
    {
        TArray<FCascadeRow> Made;
        for (const FBwFusionRow& Row : BwFusionTable())
        {
            if (!Row.bCascade)
            {
                continue;
            }
            uint32 Needed = TraitBit(Row.TraitA) | TraitBit(Row.TraitB);
            Needed |= Row.bHasTraitC ? TraitBit(Row.TraitC) : 0u;
            Needed |= Row.bHasTraitD ? TraitBit(Row.TraitD) : 0u;
            Made.push_back({Needed, Row.Id});
        }
        return Made;
    }();
    return Rows;
}

// Whether any signature fusion of the table works for the spec under the rules. The spec's traits are read once
// as a set of bits, so that only the rows it holds the traits of are asked whether they work.
bool HasSignatureFusion(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    uint32 Held = 0;
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        Held |= TraitBit(Entry.Trait);
    }
    for (const FCascadeRow& Row : CascadeRows())
    {
        if ((Row.Needed & ~Held) == 0 && FusionWorks(Spec, Row.Id, Rules))
        {
            return true;
        }
    }
    return false;
}

// Each thread keeps the estimates it found last, so that asking again for the same tower takes no lock. An entry
// stands while the shared cache hasn't been emptied since it was taken (the cache's generation).
struct FMemoEntry
{
    uint64 Key = 0;
    uint64 Generation = 0;
    FBwTowerDps Result;
};
constexpr size_t MemoSize = 64;
std::atomic<uint64> CacheGeneration{1};

std::array<FMemoEntry, MemoSize>& GetMemo()
{
    thread_local std::array<FMemoEntry, MemoSize> Memo;
    return Memo;
}

void Remember(const uint64 Key, const uint64 Generation, const FBwTowerDps& Result)
{
    GetMemo()[Key % MemoSize] = FMemoEntry{Key, Generation, Result};
}

bool CanCascade(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    if (!Rules || !Rules->SignatureFusions.bCascades)
    {
        return false;
    }
    if (!Spec.IsFighter())
    {
        return false;
    }
    return HasSignatureFusion(Spec, Rules);
}

double RunTrial(const FBwTrialTower& Tower, const FBwDpsTarget& Target, const UBwGameRules* const Rules,
                const int32 EnemyCount, const bool bCascades)
{
    FBwTowerTrialRunner Runner;
    {
        const std::lock_guard<std::mutex> Guard(GetRunnerLock());
        Runner = GetRunner();
    }
    if (!Runner)
    {
        static std::once_flag Warned;
        std::call_once(
            Warned,
            [] { UE_LOG(LogBwCore, Warning, "No tower trial is set up: signature cascades count as no damage."); });
        return 0.0;
    }
    const TArray<FBwTrialTower> Towers = {Tower};
    return Runner(Towers, Target.Armor, Target.MinDamageShare, Rules, EnemyCount, bCascades);
}
} // namespace BwCascadeDpsPrivate

void BwSetTowerTrialRunner(FBwTowerTrialRunner Runner)
{
    const std::lock_guard<std::mutex> Guard(BwCascadeDpsPrivate::GetRunnerLock());
    BwCascadeDpsPrivate::GetRunner() = std::move(Runner);
}

bool BwHasTowerTrialRunner()
{
    const std::lock_guard<std::mutex> Guard(BwCascadeDpsPrivate::GetRunnerLock());
    return static_cast<bool>(BwCascadeDpsPrivate::GetRunner());
}

FCriticalSection& BwTrialLock()
{
    static FCriticalSection Lock;
    return Lock;
}

uint64 BwCascadeKey(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                    const float RateScale, const UBwGameRules* const Rules, const int32 CrowdCount)
{
    BwCascadeDpsPrivate::FKeyBytes Key;
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        Key.AddValue(Entry.Trait);
        Key.AddValue(Entry.Tier);
    }
    Key.AddValue(Spec.Delivery);
    Key.AddStruct(Stats);
    Key.AddStruct(BwGetSignatureFusions(Rules));
    Key.AddValue(RateScale);
    Key.AddValue(Target.Armor);
    Key.AddValue(Target.MinDamageShare);
    Key.AddValue(CrowdCount);
    // Each rules object keeps entries of its own.
    const uint64 RulesAddress = reinterpret_cast<uintptr_t>(Rules);
    Key.AddValue(RulesAddress);
    return Key.Hash();
}

float BwCascadeTrialGain(const FBwTrialTower& Tower, const FBwDpsTarget Target, const UBwGameRules* const Rules,
                         const int32 EnemyCount)
{
    using namespace BwCascadeDpsPrivate;
    const double Without = RunTrial(Tower, Target, Rules, EnemyCount, false);
    const double With = RunTrial(Tower, Target, Rules, EnemyCount, true);
    return With > Without ? static_cast<float>(With - Without) : 0.0f;
}

FBwTowerDps BwEstimateCascadeDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                                 const float RateScale, const UBwGameRules* const Rules, const int32 CrowdCount)
{
    using namespace BwCascadeDpsPrivate;
    if (!CanCascade(Spec, Rules))
    {
        return FBwTowerDps();
    }
    const uint64 Key = BwCascadeKey(Spec, Stats, Target, RateScale, Rules, CrowdCount);
    const FMemoEntry& Memo = GetMemo()[Key % MemoSize];
    if (Memo.Generation != 0 && Memo.Key == Key && Memo.Generation == CacheGeneration.load(std::memory_order_acquire))
    {
        return Memo.Result;
    }
    {
        FScopeLock Guard(&BwTrialLock());
        const TMap<uint64, FBwTowerDps>& Cache = GetCache();
        const auto Found = Cache.find(Key);
        if (Found != Cache.end())
        {
            const FBwTowerDps Result = Found->second;
            Remember(Key, CacheGeneration.load(std::memory_order_relaxed), Result);
            return Result;
        }
    }
    // Measured without the lock: two callers that miss at once both measure, and the later one is kept.
    FBwTrialTower Tower;
    Tower.Spec = Spec;
    Tower.Stats = Stats;
    Tower.RateScale = RateScale;
    FBwTowerDps Result;
    Result.Single = BwCascadeTrialGain(Tower, Target, Rules, 1);
    Result.Group = BwCascadeTrialGain(Tower, Target, Rules, 5);
    Result.CrowdSize = std::max(5, CrowdCount);
    Result.Crowd = Result.CrowdSize > 5 ? BwCascadeTrialGain(Tower, Target, Rules, Result.CrowdSize) : Result.Group;
    Result.Start = Result.Single;
    {
        FScopeLock Guard(&BwTrialLock());
        TMap<uint64, FBwTowerDps>& Cache = GetCache();
        if (Cache.size() > MaxCachedEstimates - 1)
        {
            Cache.clear();
            CacheGeneration.fetch_add(1, std::memory_order_release);
        }
        Cache[Key] = Result;
        Remember(Key, CacheGeneration.load(std::memory_order_relaxed), Result);
    }
    return Result;
}
