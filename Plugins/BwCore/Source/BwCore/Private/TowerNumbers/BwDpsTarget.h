#pragma once

#include "CoreTypes.h"

class FText;
class UBwGameRules;

// The enemy the effective-damage model hits. 16 bytes, passed by value.
struct FBwDpsTarget
{
    // Flat armour: positive subtracts from each hit, negative adds to it.
    float Armor = 0.0f;
    // The share of a hit that always gets through armour.
    float MinDamageShare = 0.0f;
    // For damage that scales with health; 0 means unknown.
    float Health = 0.0f;
    // The share of burn and poison damage over time that counts.
    float StatusShare = 0.0f;
};
static_assert(sizeof(FBwDpsTarget) == 16, "the damage model's enemy is four floats");

// How much harder a bleed bites an armoured enemy: 1 + bonus × armour / (half point + armour) for positive
// armour (bonus 2 and half point 20 without rules), else 1.
float BwBleedArmorFactor(float Armor, const UBwGameRules* Rules);

// The enemy the tower card and texts measure damage against: the first armoured endless enemy that is no boss
// ({its armour, its least damage share, 0, 1}, its name written out when asked), else {0, 0.2, 0, 1}.
FBwDpsTarget BwReferenceArmouredEnemy(const UBwGameRules* Rules, FText* OutName = nullptr);
