#pragma once

#include "CoreTypes.h"
#include "Rules/BwCosmetics.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "WorldActors/BwCosmeticsCatalogue.h"

#include <span>

class UBwGameRules;
class UBwPlayerProfile;

// What a player has done that unlocks cosmetics, from their profile.
struct FBwCosmeticUnlocks
{
    // Combo keys in the profile.
    int32 Combos = 0;
    // The larger of Combos and the profile's combo unlock floor: what the combo requirements are held against.
    int32 ComboCredit = 0;
    // The rules' signature-tower achievements the player has earned.
    int32 Signatures = 0;
    int32 Prestige = 0;
};

// The six slots a player fills, in the locker's order: ping, pen, ring, banner, hat, tower look.
std::span<const EBwCosmeticKind> BwCosmeticSlots();
// The slot of the choice that a kind of item fills; an unknown kind gives the ping slot.
FName& BwCosmeticSlotOf(FBwCosmetics& Cosmetics, EBwCosmeticKind Kind);
// The first catalogue item of the kind with that id (none for the kind's default item); null when there is none.
const FBwCosmeticItem* BwFindCosmetic(EBwCosmeticKind Kind, FName Id);
FBwCosmeticUnlocks BwCosmeticUnlocksOf(const UBwPlayerProfile& Profile, const UBwGameRules& Rules);
// The choice with every slot that names no item of its kind set to the default, and Prestige within 0..1000; no
// unlock is checked. What the host keeps of what a player says they wear.
FBwCosmetics BwKnownCosmetics(const FBwCosmetics& Cosmetics);
// As BwKnownCosmetics, and every item the counts don't unlock set to the default too. What a player sends.
FBwCosmetics BwCleanCosmetics(const FBwCosmetics& Cosmetics, const FBwCosmeticUnlocks& Unlocks);
// The display name of the banner with that id; empty for none or an id the catalogue doesn't know. The catalogue's
// own text (or a lasting empty one), so a window naming banners every frame copies into room it keeps.
const FString& BwBannerName(FName BannerId);
// What the item asks for, the first of prestige, signature towers and combos that it needs; empty for none.
FText BwCosmeticRequirementText(const FBwCosmeticItem& Item);
// How to reach a still-locked prestige item; empty for an unlocked item or one that asks no prestige.
FText BwCosmeticUnlockHint(const FBwCosmeticItem& Item, const FBwCosmeticUnlocks& Unlocks);
// The pen's colour; the default for none or an unknown pen.
FLinearColor BwPenColour(FName Pen, const FLinearColor& Default);
// The colour of a ring drawn in its own colour (style 4); the default for every other ring.
FLinearColor BwRingColour(FName Ring, const FLinearColor& Default);
// The pen that runs through every colour.
bool BwIsRainbow(FName Pen);
// The shape number of the ping cosmetic; 0 (the classic ping) for none or an unknown ping.
uint8 BwPingShapeOf(FName Ping);
// The style number of the ring cosmetic (1 thin, 2 double, 3 glow, 4 gilded); 0 (no ring) for none or an unknown
// ring.
uint8 BwRingStyle(FName Ring);
