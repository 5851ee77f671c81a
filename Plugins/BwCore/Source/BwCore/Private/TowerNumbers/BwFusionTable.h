#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

struct FBwTowerSpec;
class UBwGameRules;

// The fusion ids the damage model and the texts name; the others are cascade signatures.
namespace BwFusionId
{
inline constexpr int32 ChainNova = 0;
inline constexpr int32 ThermalShock = 1;
inline constexpr int32 Firestorm = 2;
inline constexpr int32 ArcStrike = 3;
inline constexpr int32 Plaguefire = 4;
} // namespace BwFusionId

// One row of the built-in fusion table: the traits a fusion needs and how it is named and heard.
struct FBwFusionRow
{
    // Equal to the row's place, 0 to 70.
    uint8 Id = 0;
    EBwTrait TraitA = EBwTrait::Splash;
    EBwTrait TraitB = EBwTrait::Splash;
    // A nova fusion also needs a projectile tower, or a summoner (Summon) without a delivery.
    bool bNova = false;
    FText DisplayName;
    // "Fusion." and the name without blanks or accents ("Fusion.ChainNova", "Fusion.Flambe").
    FString SoundCue;
    EBwTrait TraitC = EBwTrait::Splash;
    bool bHasTraitC = false;
    // A cascade signature: every row from Plaguefire on.
    bool bCascade = false;
    EBwTrait TraitD = EBwTrait::Splash;
    bool bHasTraitD = false;

    // The cue without its "Fusion." ("ChainNova"): how theme files name the fusion.
    FName GetCueName() const;
};

// The 71 rows, in id order; built once, on first use.
std::span<const FBwFusionRow> BwFusionTable();

// The row of an id (its low 8 bits index the table); null for a byte past the table.
const FBwFusionRow* BwFusionRow(int32 Id);
// The display name of an id's row (as BwFusionRow finds it); empty for a byte past the table.
FString BwFusionDisplayName(int32 Id);

// Whether a row of the fusion table works for the spec under the rules (or the built-in signature fusion numbers
// without rules).
bool FusionWorks(const FBwTowerSpec& Spec, int32 FusionId, const UBwGameRules* Rules);

// The tower spec holds the row's traits and, for a nova row, is a projectile tower or a summoner without a delivery.
bool BwSpecHasFusion(const FBwTowerSpec& Spec, int32 Id);

// The traits a fusion needs: its two traits, then its third and fourth when it has them.
TArray<EBwTrait> BwFusionTraits(const FBwFusionRow& Row);

// A signature fusion: a cascade row with a third trait.
bool BwIsSignatureRow(const FBwFusionRow& Row);
// One signature row's step for a merge: how many of the row's traits the merged spec holds beyond the larger count
// held by one of its two parts, or Result when that is more (a running best never drops).
int32 BwCountTraitsOfParts(const TArray<EBwTrait>& RowTraits, const FBwTowerSpec& Merged, const FBwTowerSpec& Leader,
                           const FBwTowerSpec& Other, int32 Result);
// How many traits of a signature a merge adds: the best step over the signature rows whose traits all lie in
// Wanted; 0 when none adds any.
int32 BwSignatureStepCount(const FBwTowerSpec& Merged, const FBwTowerSpec& Leader, const FBwTowerSpec& Other,
                           const TArray<EBwTrait>& Wanted);
// Adds to Out, once each and in table order, the traits of every signature row whose traits all lie in Traits.
void BwCollectSignatureRecipes(const TArray<EBwTrait>& Traits, TArray<EBwTrait>& Out);
// The traits of the signatures that can be made from Traits alone (crit, burn and poison give those three:
// Plaguefire).
TArray<EBwTrait> BwSignatureTraitsWithin(const TArray<EBwTrait>& Traits);
