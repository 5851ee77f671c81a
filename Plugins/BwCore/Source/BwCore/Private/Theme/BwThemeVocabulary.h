#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

struct FBwTowerSpec;

// The words that tie theme files and the slot registry to the game: the names theme files give tower looks,
// fusions and foliage, and the descriptions the registry's sound prompts are made from.

// A tower's fire and impact sounds described for a generator, by its primary trait (the default shot for none,
// or one without a row); a pulse tower's impact adds that it hits everything in range.
void BwDescribeTowerSounds(const FBwTowerSpec& Spec, FString& OutFire, FString& OutImpact);
// "WAV, 48 kHz, 16-bit, stereo, <Length>, one-shot, starting right away".
FString BwStereoSoundFormat(const FString& Length);
// "WAV, 48 kHz, 16-bit, mono, <Length>, one-shot, starting right away (no silence first)".
FString BwMonoSoundFormat(const FString& Length);
// The look's enumerator name ("SingleTarget", "Trapper").
FString BwTowerRoleName(EBwTowerRole Role);
// The traits a tower look stands for: Slow stands for FrostNova, Support for Aura and Reach, Trapper for none.
TArray<EBwTrait> BwTowerRoleTraits(EBwTowerRole Role);
// Whether "Fusion." and the name is a fusion table row's cue, ignoring case.
bool BwIsFusionCueName(const FString& Name);
// 0, 1 or 2 for "Tree", "Bush" or "Rock" (any case); -1 otherwise.
int32 BwFoliageKindIndex(const FString& Text);
// The foliage kinds, in their order.
inline constexpr const char* BwFoliageKinds[] = {"Tree", "Bush", "Rock"};
// The text with everything that is neither a letter nor a digit dropped ("Plague Doctor" gives
// "PlagueDoctor").
FString BwAlphanumericOnly(const FString& Text);
