#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

// One mutator a host can switch on for a game.
struct FBwMutatorInfo
{
    // As it appears in "Mutators=", run codes and the game state's Mutators.
    FName Id;
    FText Name;
    FText Description;
    // What the mutator multiplies a game's points by.
    float ScoreMultiplier = 1.0f;
    // Ids it can't be on together with.
    TArray<FName> Clashes;
};

// Whether two mutators can't be on together: either lists the other in its Clashes, so the relation holds both
// ways.
bool BwMutatorsClash(const FBwMutatorInfo& A, const FBwMutatorInfo& B);

// The built-in catalogue in its order.
TArray<FBwMutatorInfo> BwMakeMutatorList();
// The catalogue, made once on first use.
std::span<const FBwMutatorInfo> BwMutatorList();
// The catalogue's entry of that id, or null.
const FBwMutatorInfo* BwFindMutator(FName Id);

// Every list of mutators, wherever it comes from, is used in its canonical form: only ids of the catalogue, each
// once, no two that conflict (of two, the one given first stays), in the catalogue's order.
TArray<FName> BwMutatorEntries(std::span<const FBwMutatorInfo> Catalogue, std::span<const FName> Ids);
// BwMutatorEntries over the built-in catalogue.
TArray<FName> BwFindMutators(std::span<const FName> Ids);
// The canonical list of a comma-separated text of ids (matched ignoring case, pieces trimmed, empty ones dropped).
TArray<FName> BwParseMutators(const FString& Text);
// The score board a set of mutators plays on: "mutators" for none or the enemy skill tree alone, else
// "mutators: " and the known ids in catalogue order joined by "+".
FString BwMutatorSummary(std::span<const FName> Ids);
// The canonical list after switching the id: off when it was on; otherwise on, in place of those it conflicts
// with. An id the catalogue lacks changes nothing.
TArray<FName> BwToggleMutatorIn(std::span<const FBwMutatorInfo> Catalogue, std::span<const FName> Current, FName Id);
TArray<FName> BwToggleMutator(std::span<const FName> Current, FName Id);
// The two retired names a run code may still carry outside the catalogue: "MergeByValue" and "TamedScaling".
bool BwIsCoreMutatorName(const FString& Text);
// The product of the mutators' score multipliers; an unknown id counts 1.
float BwMutatorScoreMultiplier(std::span<const FName> Ids);
// The mutators' names joined with ", " and, before the last, " and ".
FString BwMutatorNamesText(std::span<const FName> Ids);

// The ids the match flow asks about.
const FName& BwMutatorEnemySkillTree();
const FName& BwClassicMergingId();
const FName& BwClassicScalingId();
const FName& BwFatigueId();
const FName& BwStampedeId();
const FName& BwConfettiId();
const FName& BwArmsRaceId();
const FName& BwFieldMedicsId();
const FName& BwRandomSkillTreeId();
