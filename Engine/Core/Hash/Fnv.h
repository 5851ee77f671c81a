#pragma once

#include "CoreTypes.h"

class FString;

// The published 32-bit FNV-1a hash (offset basis 2166136261, prime 16777619). Voice clip names and the daily
// run's seed, map and twist are made from it, so clips and days match between builds.
inline constexpr uint32 Fnv1a32OffsetBasis = 2166136261u;

// Continues from Hash, so that pieces can be fed one after another.
uint32 Fnv1a32(const void* Data, int64 Length, uint32 Hash = Fnv1a32OffsetBasis);
// Over the text's UTF-8 bytes, without a terminating zero.
uint32 Fnv1a32(const FString& Text);
