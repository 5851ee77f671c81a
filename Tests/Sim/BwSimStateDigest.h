#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Hash/Blake3.h"
#include "Text/String.h"

#include <cstring>
#include <type_traits>

struct FBwDamageOverTime;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimSummon;
struct FBwSimTower;
struct FRotator;
struct FVector;

// The determinism guard's digest of a simulation: every field the step changes, records in id order, numbers
// by their bytes (floats by their bits), folded into BLAKE3. A behaviour change anywhere in the step shows in
// some field of a record, a list or a counter, so it changes the digest.
//
// Left out on purpose, so that a change of how the step keeps its books, with the same outcome, keeps the
// digest: caches and their keys (the aura and reach source caches, the fusion and stats caches, TowerVersion,
// SpecRevision, the relaying towers, the tower context, the beam grid), scratch room, the spatial grid and the
// largest enemy radius (query bounds: they follow from where the enemies stand and have stood), and pointers
// (a definition counts by its path, an own route by its length). A thrown weapon's loop counts only while it
// is out. Fields the step never writes (tower specs and training, enemy stats) are the board's to add.
//
// A record that gains a field the step writes gains a line here, in declaration order.
class FBwSimStateDigest
{
public:
    void AddState(const FBwSimState& State);
    // Lines of a listener, each with its length.
    void AddLines(const TArray<FString>& Lines);
    // Bytes as they are, with their count.
    void AddBytes(const TArray<uint8>& Bytes);
    // 64 hexadecimal digits.
    FString ToString() const { return Hasher.Finalize().ToString(); }

private:
    template <class T>
    void Add(const T Value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "numbers and enumerations go in by bytes");
        unsigned char Bytes[sizeof(T)];
        std::memcpy(Bytes, &Value, sizeof(T));
        Hasher.Update(Bytes, sizeof(T));
    }
    void Add(const FVector& Value);
    void Add(const FRotator& Value);
    void Add(const FString& Value);
    void Add(const FBwDamageOverTime& Status);
    template <class T>
    void AddArray(const TArray<T>& Values)
    {
        Add(static_cast<uint64>(Values.size()));
        for (const T& Value : Values)
        {
            Add(Value);
        }
    }

    void AddTower(const FBwSimTower& Tower, double SimTime);
    void AddEnemy(const FBwSimEnemy& Enemy);
    void AddSummon(const FBwSimSummon& Summon);

    FBlake3 Hasher;
};
