#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"

// The colours and shot flags that the towers' cosmetics and combat words share.
namespace BwCosmetic
{
inline const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
inline const FLinearColor Gold(1.0f, 0.85f, 0.2f, 1.0f);
inline const FLinearColor Ice(0.55f, 0.85f, 1.0f, 1.0f);
inline const FLinearColor Orange(1.0f, 0.42f, 0.08f, 1.0f);
inline const FLinearColor Green(0.55f, 0.95f, 0.25f, 1.0f);

// Bits of a shot's attack flags.
inline constexpr uint8 CritFlag = 1;
inline constexpr uint8 NovaFlag = 2;

// Seconds a one-off effect of a shot or fusion is kept.
inline constexpr float EffectLifetime = 1.5f;
} // namespace BwCosmetic
