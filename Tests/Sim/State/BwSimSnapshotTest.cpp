/*
 * Checks that the simulation state and its records survive being written to bytes and read back,
 * and that bad input is refused. SaveSnapshot and LoadSnapshot run the same BwSerializeSimSnapshot
 * in both directions. Some tests compare hand-picked values, byte offsets and field names; others
 * fill records through reflection, so a new field is covered without naming it here. A refusal is
 * reported through BwWasSerialRefused and its reason, which are not part of the state, so the
 * tests clear them around each load that looks at them.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/State/BwSimSnapshot.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace BwSimSnapshotTestPrivate
{
// Takes the state by a plain reference because the same function also reads into it; the archive
// decides the direction.
TArray<uint8> SaveSnapshot(FBwSimState& State)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwSerializeSimSnapshot(Writer, State);
    return Bytes;
}

void LoadSnapshot(const TArray<uint8>& Bytes, FBwSimState& State)
{
    FMemoryReader Reader(Bytes);
    BwSerializeSimSnapshot(Reader, State);
}

template <class T>
void PutAt(TArray<uint8>& Bytes, const size_t Offset, const T Value)
{
    // Copies in the machine's own byte order and without a bounds check, so Offset must leave room
    // for sizeof(T) bytes. Copying bytes also spares the offset from having to be aligned for T.
    std::memcpy(Bytes.data() + Offset, &Value, sizeof(T));
}

// Gives every number, flag and enumeration in the value a value of its own, nested structures and lists (two
// entries) included; texts and references keep theirs. Enumerations take 1, which every one of them has.
void GiveOwnValues(const FProperty& Property, void* const Value, int32& Next)
{
    // Next is passed by reference through the recursion, so nested fields and list entries go on
    // from the count their parent reached instead of starting again.
    if (const FNumericProperty* const Number = CastField<FNumericProperty>(&Property))
    {
        if (Number->IsFloatingPoint())
        {
            // The half shows up a value that went through an integer on the way: 3 becomes 3.5,
            // which would come back as 3.
            Number->SetFloatingPointPropertyValue(Value, Next++ + 0.5);
        }
        else
        {
            // Kept to 0 through 99 so that it fits the narrowest integer field, signed 8 bits
            // included. After a hundred numbers the values repeat.
            Number->SetIntPropertyValue(Value, static_cast<int64>(Next++ % 100));
        }
    }
    else if (const FBoolProperty* const Flag = CastField<FBoolProperty>(&Property))
    {
        // Flipped rather than set to true, so a flag that defaults to true also ends up different
        // from a fresh record's.
        Flag->SetPropertyValue(Value, !Flag->GetPropertyValue(Value));
    }
    else if (const FEnumProperty* const Enum = CastField<FEnumProperty>(&Property))
    {
        Enum->SetValue(Value, 1);
    }
    else if (const FStructProperty* const Struct = CastField<FStructProperty>(&Property))
    {
        for (const FProperty* const Field : Struct->GetStruct()->GetProperties())
        {
            // Value is the start of the enclosing structure here; each field finds its own place
            // relative to it.
            GiveOwnValues(*Field, Field->ContainerPtrToValuePtr(Value), Next);
        }
    }
    else if (const FArrayProperty* const List = CastField<FArrayProperty>(&Property))
    {
        // The entries have to exist before GetElementPtr can hand out pointers to them. Two of
        // them also check the step from one entry to the next.
        List->Resize(Value, 2);
        for (int32 Index = 0; Index < 2; ++Index)
        {
            GiveOwnValues(*List->GetInner(), List->GetElementPtr(Value, Index), Next);
        }
    }
}

template <class T>
void GiveOwnValues(T& Record)
{
    // Starts at 1 because a first value of 0 could not be told from a field that was never loaded.
    int32 Next = 1;
    for (const FProperty* const Field : StaticStruct<T>()->GetProperties())
    {
        GiveOwnValues(*Field, Field->ContainerPtrToValuePtr(&Record), Next);
    }
}

// A record with every reflected field its own value, written and read into a fresh record: the stored fields
// come back; those that skip serialisation keep the reader's, but for the ones the load itself sets.
template <class T>
void ExpectRecordRoundTrip(const TArray<FString>& SetByTheLoad = {})
{
    T Saved;
    GiveOwnValues(Saved);
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Saved.Serialize(Writer);
    }
    // Never loaded into, so it shows what a skipped field should still hold in Loaded.
    const T Fresh;
    T Loaded;
    {
        FMemoryReader Reader(Bytes);
        Loaded.Serialize(Reader);
        EXPECT_FALSE(Reader.IsError());
        // Reading must use up exactly what was written. A field that one direction handles and the
        // other leaves out would move the rest of the bytes and show here or as a read error.
        EXPECT_TRUE(Reader.AtEnd());
    }
    for (const FProperty* const Field : StaticStruct<T>()->GetProperties())
    {
        const FString& Name = Field->GetName();
        // A stored field is compared with the writer's record, a skipped one with the untouched
        // record.
        const void* const Expected = Field->HasAnyPropertyFlags(CPF_SkipSerialization)
                                         ? Field->ContainerPtrToValuePtr(&Fresh)
                                         : Field->ContainerPtrToValuePtr(&Saved);
        // Fields the load sets itself match neither record, so the caller names them and checks
        // them elsewhere.
        if (std::find(SetByTheLoad.begin(), SetByTheLoad.end(), Name) == SetByTheLoad.end())
        {
            EXPECT_TRUE(Field->Identical(Expected, Field->ContainerPtrToValuePtr(&Loaded))) << *Name;
        }
    }
}

// The names of the fields a record stores, in order.
template <class T>
TArray<FString> StoredFields()
{
    TArray<FString> Names;
    for (const FProperty* const Field : StaticStruct<T>()->GetProperties())
    {
        // Uses the same flag as the round trip above to decide what counts as stored.
        if (!Field->HasAnyPropertyFlags(CPF_SkipSerialization))
        {
            Names.push_back(Field->GetName());
        }
    }
    return Names;
}
} // namespace BwSimSnapshotTestPrivate

using namespace BwSimSnapshotTestPrivate;

TEST(BwSimSnapshot, AnEmptyStateIsItsTenFieldsThreeCountsAndTheLivesEatingEarned)
{
    FBwSimState State;
    State.SimTime = 2.5;
    State.NextTowerId = 7;
    State.LivesEarnedByEating = 3;
    const TArray<uint8> Bytes = SaveSnapshot(State);
    // 8 + 4 + 4 + 4 + 8 + 8 + 4 + 4 + 8 + 8 bytes of fields, three int32 counts, then the int32 of lives.
    ASSERT_EQ(Bytes.size(), 76u);
    // Copied out of the raw bytes rather than loaded, so the test pins the layout itself: the time
    // at 0, the next tower id at 8, the lives at 60 + 3 * 4 = 72.
    double SimTime = 0.0;
    int32 NextTowerId = 0;
    int32 Lives = 0;
    std::memcpy(&SimTime, Bytes.data(), sizeof(SimTime));
    std::memcpy(&NextTowerId, Bytes.data() + 8, sizeof(NextTowerId));
    std::memcpy(&Lives, Bytes.data() + 72, sizeof(Lives));
    EXPECT_EQ(SimTime, 2.5);
    EXPECT_EQ(NextTowerId, 7);
    EXPECT_EQ(Lives, 3);
}

TEST(BwSimSnapshot, TheLivesEatingEarnedComeBackAndANegativeCountIsRefused)
{
    FBwSimState Saved;
    Saved.LivesEarnedByEating = 4;
    TArray<uint8> Bytes = SaveSnapshot(Saved);

    FBwSimState Loaded;
    // A refusal outlasts the load that caused it, so an earlier one has to be cleared before the
    // flag can say anything about this load.
    BwClearSerialRefusal();
    LoadSnapshot(Bytes, Loaded);
    EXPECT_FALSE(BwWasSerialRefused());
    EXPECT_EQ(Loaded.LivesEarnedByEating, 4);

    // Overwrites the lives, the last int32 of an empty state's 76 bytes; the rest of the snapshot
    // stays valid.
    PutAt<int32>(Bytes, 72, -2);
    FBwSimState Corrupt;
    LoadSnapshot(Bytes, Corrupt);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(), "-2 lives earned by eating");
    // The refused count is not taken over: the field holds the 0 of a fresh state.
    EXPECT_EQ(Corrupt.LivesEarnedByEating, 0);
    BwClearSerialRefusal();
}

TEST(BwSimSnapshot, TheStatesFieldsComeBackAndTowerCachesRebuild)
{
    FBwSimState Saved;
    Saved.SimTime = 123.25;
    Saved.NextTowerId = 5;
    Saved.NextEnemyId = 40;
    Saved.NextSummonId = 3;
    Saved.ArmsRaceCount = 12;
    Saved.SurgeUntil = 130.0;
    Saved.SurgeMultiplier = 1.5f;
    Saved.MedicsHealPerSecond = 4.0f;
    Saved.MedicsNextLook = 124.0;
    Saved.NextConfettiTick = 123.5;
    FBwSimSummon Summon;
    Summon.Id = 2;
    Summon.TowerId = 4;
    Summon.Location = FVector(1.0, 2.0, 3.0);
    Summon.Health = 30.0f;
    Summon.LaneDistance = 250.0f;
    Summon.bHeadingToLane = true;
    Summon.Hold = FBwMouthSlot{9, 1.5f, true, 0.25f};
    Saved.Summons.push_back(Summon);
    Saved.BurningGround.push_back(FBwBurningPatch{4, FVector(5.0, 6.0, 0.0), 80.0f, 126.0, 123.5});
    Saved.ConfettiPatches.push_back(FBwConfettiPatch{FVector(7.0, 8.0, 0.0), 131.0});
    const TArray<uint8> Bytes = SaveSnapshot(Saved);

    FBwSimState Loaded;
    // Noted before the load: loading raises the loader's own version by one, which makes anything
    // built against the old version out of date.
    const int64 Version = Loaded.TowerVersion;
    LoadSnapshot(Bytes, Loaded);

    EXPECT_EQ(Loaded.SimTime, 123.25);
    EXPECT_EQ(Loaded.NextTowerId, 5);
    EXPECT_EQ(Loaded.NextEnemyId, 40);
    EXPECT_EQ(Loaded.NextSummonId, 3);
    EXPECT_EQ(Loaded.ArmsRaceCount, 12);
    EXPECT_EQ(Loaded.SurgeUntil, 130.0);
    EXPECT_EQ(Loaded.SurgeMultiplier, 1.5f);
    EXPECT_EQ(Loaded.MedicsHealPerSecond, 4.0f);
    EXPECT_EQ(Loaded.MedicsNextLook, 124.0);
    EXPECT_EQ(Loaded.NextConfettiTick, 123.5);
    ASSERT_EQ(Loaded.Summons.size(), 1u);
    EXPECT_EQ(Loaded.Summons[0].Location, Summon.Location);
    EXPECT_EQ(Loaded.Summons[0].LaneDistance, 250.0f);
    EXPECT_TRUE(Loaded.Summons[0].bHeadingToLane);
    EXPECT_EQ(Loaded.Summons[0].Hold.EnemyId, 9);
    EXPECT_TRUE(Loaded.Summons[0].Hold.bCrit);
    EXPECT_EQ(Loaded.Summons[0].Hold.BiteTimer, 0.25f);
    ASSERT_EQ(Loaded.BurningGround.size(), 1u);
    EXPECT_EQ(Loaded.BurningGround[0].Radius, 80.0f);
    EXPECT_EQ(Loaded.BurningGround[0].NextTickTime, 123.5);
    ASSERT_EQ(Loaded.ConfettiPatches.size(), 1u);
    EXPECT_EQ(Loaded.ConfettiPatches[0].EndTime, 131.0);
    EXPECT_EQ(Loaded.TowerVersion, Version + 1);
}

TEST(BwSimSnapshot, AnArrayCountPastTheBoundIsRefused)
{
    FBwSimState Saved;
    TArray<uint8> Bytes = SaveSnapshot(Saved);
    // The summons' count follows the 60 bytes of fields.
    PutAt<int32>(Bytes, 60, 67108865);

    FBwSimState Loaded;
    // Two entries of the loader's own show that the count is refused before the list is resized or
    // emptied: both are still there afterwards.
    Loaded.Summons.resize(2);
    BwClearSerialRefusal();
    LoadSnapshot(Bytes, Loaded);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(), "an array of 67108865");
    EXPECT_EQ(Loaded.Summons.size(), 2u);
    BwClearSerialRefusal();
}

TEST(BwSimSnapshot, ATowerRecordKeepsItsWrittenFieldsAndDropsItsCaches)
{
    FBwSimTower Saved;
    Saved.Id = 8;
    Saved.Location = FVector(10.0, 20.0, 30.0);
    Saved.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain, EBwTrait::Burn}, "Sparky");
    Saved.Spec.Stats.Damage = 33.0f;
    Saved.Tier = 4;
    Saved.Branch = 1;
    Saved.MasteryRank = 2;
    Saved.Training.StatScales = {1.0f, 1.25f};
    Saved.TotalSpent = 900;
    Saved.TargetingMode = EBwTargetingMode::Strongest;
    Saved.RampBonus = 0.4f;
    Saved.WavesStood = 6;
    Saved.IncomePaid = 75;
    Saved.bActed = true;
    Saved.DamageByKind = {0.0f, 12.0f, 3.5f};
    Saved.Kills = 14;
    Saved.SpecRevision = 5;
    Saved.PlacedTime = 42.0;
    Saved.Fatigue = 0.3f;
    Saved.AttackCooldown = 0.75f;
    Saved.ScanBackoffUntil = 50.0;
    Saved.EatsDone = 3;
    Saved.ChainHaste = 1.2f;
    Saved.AttackCount = 17;
    Saved.NovaCountdown = 4.0f;
    Saved.AuraPulseUntil = 51.0;
    Saved.FocusTargetId = 12;
    Saved.FocusStacks = 2;
    Saved.OrbitUntil = 60.0;
    Saved.Mouth.push_back(FBwMouthSlot{5});
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Saved.Serialize(Writer);
    }

    FBwSimTower Loaded;
    // The loader's own revision counts on, from 9 to the 10 expected below; the saved 5 is not
    // stored. The caches are filled here so that their being emptied can be seen.
    Loaded.SpecRevision = 9;
    Loaded.CachedTier = 4;
    Loaded.AuraSourceCache.Sources.push_back(FBwAuraSource{3});
    Loaded.AuraSourceCache.BuiltAtVersion = 6;
    Loaded.ReachSourceCache.Total = 0.5f;
    {
        FMemoryReader Reader(Bytes);
        Loaded.Serialize(Reader);
        EXPECT_FALSE(Reader.IsError());
    }

    EXPECT_EQ(Loaded.Location, Saved.Location);
    EXPECT_EQ(Loaded.Spec.DisplayName.ToString(), "Sparky");
    EXPECT_EQ(Loaded.Spec.Traits.size(), 2u);
    EXPECT_EQ(Loaded.Spec.Stats.Damage, 33.0f);
    EXPECT_EQ(Loaded.Tier, 4);
    EXPECT_EQ(Loaded.Branch, 1);
    EXPECT_EQ(Loaded.MasteryRank, 2);
    EXPECT_EQ(Loaded.Training.StatScales, Saved.Training.StatScales);
    EXPECT_EQ(Loaded.TotalSpent, 900);
    EXPECT_EQ(Loaded.TargetingMode, EBwTargetingMode::Strongest);
    EXPECT_EQ(Loaded.RampBonus, 0.4f);
    EXPECT_EQ(Loaded.WavesStood, 6);
    EXPECT_EQ(Loaded.IncomePaid, 75);
    EXPECT_TRUE(Loaded.bActed);
    EXPECT_EQ(Loaded.DamageByKind, Saved.DamageByKind);
    EXPECT_EQ(Loaded.Kills, 14);
    EXPECT_EQ(Loaded.PlacedTime, 42.0);
    EXPECT_EQ(Loaded.AttackCooldown, 0.75f);
    EXPECT_EQ(Loaded.ScanBackoffUntil, 50.0);
    EXPECT_EQ(Loaded.EatsDone, 3);
    EXPECT_EQ(Loaded.ChainHaste, 1.2f);
    EXPECT_EQ(Loaded.AttackCount, 17);
    EXPECT_EQ(Loaded.NovaCountdown, 4.0f);
    EXPECT_EQ(Loaded.AuraPulseUntil, 51.0);
    EXPECT_EQ(Loaded.FocusTargetId, 12);
    EXPECT_EQ(Loaded.FocusStacks, 2);

    // Not written: the loader's own values stand.
    EXPECT_EQ(Loaded.Id, 0);
    // The writer had 0.3 here and 60.0 in OrbitUntil; what is found are the defaults of a fresh
    // tower, since neither field is in the record.
    EXPECT_EQ(Loaded.Fatigue, 0.0f);
    EXPECT_EQ(Loaded.OrbitUntil, -1.0);
    EXPECT_TRUE(Loaded.Mouth.empty());
    // Loading counts as a change of spec: the caches rebuild.
    EXPECT_EQ(Loaded.SpecRevision, 10);
    EXPECT_EQ(Loaded.CachedTier, -1);
    EXPECT_TRUE(Loaded.AuraSourceCache.Sources.empty());
    EXPECT_EQ(Loaded.AuraSourceCache.BuiltAtVersion, 0);
    EXPECT_EQ(Loaded.ReachSourceCache.Total, 0.0f);
}

TEST(BwSimSnapshot, ATargetingModeTheGameLacksIsRefused)
{
    FBwSimTower Saved;
    // No such enumerator exists. Writing passes the raw value through; the check sits on the
    // reading side.
    Saved.TargetingMode = static_cast<EBwTargetingMode>(200);
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Saved.Serialize(Writer);
    }
    FBwSimTower Loaded;
    BwClearSerialRefusal();
    {
        FMemoryReader Reader(Bytes);
        Loaded.Serialize(Reader);
    }
    EXPECT_EQ(BwGetSerialRefusalReason(), "a targeting mode of 200");
    // After the refusal the tower has a valid mode, the one a fresh tower starts with, and not the
    // number 200.
    EXPECT_EQ(Loaded.TargetingMode, EBwTargetingMode::First);
    BwClearSerialRefusal();
}

TEST(BwSimSnapshot, EveryRecordFieldThatIsStoredComesBackAndTheOthersKeepTheReadersValues)
{
    ExpectRecordRoundTrip<FBwMouthSlot>();
    ExpectRecordRoundTrip<FBwSimSummon>();
    ExpectRecordRoundTrip<FBwBurningPatch>();
    ExpectRecordRoundTrip<FBwConfettiPatch>();
    // SpecRevision is excepted because the load raises it by one, so it equals neither the saved
    // value nor a fresh record's.
    ExpectRecordRoundTrip<FBwSimTower>({"SpecRevision"});
}

TEST(BwSimSnapshot, ATowerRecordStoresItsFieldsInTheirOrderWithoutItsIdTimersOfTheStepMouthAndOrbit)
{
    const TArray<FString> Expected = {
        "Location",         "Spec",           "Tier",          "Branch",         "MasteryRank",    "Training",
        "TotalSpent",       "TargetingMode",  "RampBonus",     "WavesStood",     "IncomePaid",     "bActed",
        "DamageByKind",     "Slows",          "Freezes",       "Kills",          "PlacedTime",     "AttackCooldown",
        "ScanBackoffUntil", "SummonCooldown", "EatsDone",      "EatsTowardLife", "EatHitCount",    "ChainHaste",
        "AttackCount",      "SummonHitCount", "NovaCountdown", "ChainJumpCount", "AuraPulseUntil", "LastAttackTime",
        "FocusTargetId",    "FocusStacks"};
    // The round trip can't notice fields that were reordered, added or dropped, since writer and
    // reader change together. This list can: a change to it means that bytes written earlier no
    // longer fit the record.
    EXPECT_EQ(StoredFields<FBwSimTower>(), Expected);
}

TEST(BwSimSnapshot, EveryFieldOfTheStatesListComesBack)
{
    FBwSimState Saved;
    int32 Next = 1;
    // The visitor hands over pointers to members, so one lambda can reach the same field in
    // several states. Numbers get a running count, lists get two filled entries.
    BwVisitSimSnapshotFields(
        [&Saved, &Next](auto Field)
        {
            auto& Value = Saved.*Field;
            using T = std::decay_t<decltype(Value)>;
            if constexpr (std::is_arithmetic_v<T>)
            {
                Value = static_cast<T>(Next++);
            }
            else
            {
                Value.resize(2);
                GiveOwnValues(Value[0]);
                GiveOwnValues(Value[1]);
            }
        });
    const TArray<uint8> Bytes = SaveSnapshot(Saved);
    FBwSimState Loaded;
    LoadSnapshot(Bytes, Loaded);
    int32 Checked = 0;
    BwVisitSimSnapshotFields(
        [&](auto Field)
        {
            const auto& Expected = Saved.*Field;
            const auto& Actual = Loaded.*Field;
            using T = std::decay_t<decltype(Expected)>;
            ++Checked;
            if constexpr (std::is_arithmetic_v<T>)
            {
                EXPECT_EQ(Actual, Expected) << Checked;
            }
            else
            {
                // An ASSERT leaves only the lambda, so the fields after a list of the wrong length
                // are still visited and compared.
                ASSERT_EQ(Actual.size(), Expected.size()) << Checked;
                for (size_t Index = 0; Index < Expected.size(); ++Index)
                {
                    using TEntry = typename T::value_type;
                    EXPECT_TRUE(StaticStruct<TEntry>()->CompareScriptStruct(&Actual[Index], &Expected[Index]))
                        << Checked;
                }
            }
        });
    // Ten plain fields, three lists and the lives earned by eating. Without this count, a visitor
    // that skipped a field in both passes would go unnoticed.
    EXPECT_EQ(Checked, 14);
}
