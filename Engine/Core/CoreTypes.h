#pragma once

// Sized integer names as the game's data model spells them.
#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
// 64-bit integers are long long, as the engine's are, so "%lld" and "%llu" print them without casts.
using int64 = long long;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = unsigned long long;
using SIZE_T = std::size_t;
// Text is UTF-8, so the engine's character type is a plain char.
using TCHAR = char;

// Index value meaning "not found", as every Find in the platform layer returns it.
inline constexpr int32 INDEX_NONE = -1;

enum class ESearchCase : uint8
{
    CaseSensitive,
    IgnoreCase,
};

enum class ESearchDir : uint8
{
    FromStart,
    FromEnd,
};

#define BW_PRINTF_FORMAT(FormatIndex, FirstArg) __attribute__((format(printf, FormatIndex, FirstArg)))
