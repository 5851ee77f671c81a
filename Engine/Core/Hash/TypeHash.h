#pragma once

#include "CoreTypes.h"

#include <bit>
#include <type_traits>

class FString;
class FName;

// The engine's 32-bit hash combine (Bob Jenkins' 96-bit mix of A, the golden ratio and C, returning C).
// The simulation and the wave builders chain it to seed every random draw, so it must stay bit-exact.
constexpr uint32 HashCombine(uint32 A, uint32 C)
{
    uint32 B = 0x9E3779B9u;
    A -= C;
    A ^= C >> 13;
    B -= C;
    B -= A;
    B ^= A << 8;
    C -= A;
    C -= B;
    C ^= B >> 13;
    A -= B;
    A -= C;
    A ^= C >> 12;
    B -= C;
    B -= A;
    B ^= A << 16;
    C -= A;
    C -= B;
    C ^= B >> 5;
    A -= B;
    A -= C;
    A ^= C >> 3;
    B -= C;
    B -= A;
    B ^= A << 10;
    C -= A;
    C -= B;
    C ^= B >> 15;
    return C;
}

// The 64-bit finaliser of MurmurHash3: spreads every input bit over the whole result.
constexpr uint64 MurmurFinalize64(uint64 Hash)
{
    Hash ^= Hash >> 33;
    Hash *= 0xFF51AFD7ED558CCDull;
    Hash ^= Hash >> 33;
    Hash *= 0xC4CEB9FE1A85EC53ull;
    Hash ^= Hash >> 33;
    return Hash;
}

// Integers up to 32 bits hash to their own value; 64-bit ones to the low half plus 23 times the high half.
template <class T>
requires std::is_integral_v<T>
constexpr uint32 GetTypeHash(T Value)
{
    if constexpr (sizeof(T) <= 4)
    {
        return static_cast<uint32>(Value);
    }
    else
    {
        const uint64 Bits = static_cast<uint64>(Value);
        return static_cast<uint32>(Bits) + static_cast<uint32>(Bits >> 32) * 23u;
    }
}

template <class T>
requires std::is_enum_v<T>
constexpr uint32 GetTypeHash(T Value)
{
    return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

// Floating-point numbers hash by their bit pattern.
constexpr uint32 GetTypeHash(float Value)
{
    return std::bit_cast<uint32>(Value);
}

constexpr uint32 GetTypeHash(double Value)
{
    return GetTypeHash(std::bit_cast<uint64>(Value));
}

// An address through the 64-bit Murmur finaliser, so that neighbouring objects hash far apart.
inline uint32 PointerHash(const void* Pointer)
{
    return GetTypeHash(MurmurFinalize64(reinterpret_cast<uintptr_t>(Pointer)));
}

// The engine's case-insensitive string hash (FCrc::Strihash_DEPRECATED), so that texts differing only in
// the case of a to z hash alike, as they compare alike.
uint32 GetTypeHash(const FString& Text);
// Stable within a process, the same for every spelling of the name.
uint32 GetTypeHash(const FName& Name);
