/*
 * Supplies two inputs of the damage model: how armour strengthens a bleed, and which enemy damage
 * is measured against.
 */
#include "TowerNumbers/BwDpsTarget.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Text/Text.h"

#include <algorithm>

float BwBleedArmorFactor(const float Armor, const UBwGameRules* const Rules)
{
    const UBwGameRules& InForce = BwGetRulesOrDefaults(Rules);
    const float Bonus = InForce.BleedArmorBonus;
    const float HalfPoint = InForce.BleedArmorHalf;
    // Also catches NaN. With bonus 2 and half point 20, armour 20 gives 1 + 40 / 40 = 2, and the
    // factor nears 3 as armour grows.
    if (!(Armor > 0.0f) || !(Bonus > 0.0f))
    {
        return 1.0f;
    }
    return 1.0f + Bonus * Armor / (std::max(HalfPoint, 0.0001f) + Armor);
}

FBwDpsTarget BwReferenceArmouredEnemy(const UBwGameRules* const Rules, FText* const OutName)
{
    if (Rules)
    {
        for (const FBwEndlessEnemy& Entry : Rules->Endless.Enemies)
        {
            const UBwEnemyDefinition* const Kind = Entry.Enemy.Get();
            if (Kind && Kind->Armor > 0.0f && !Kind->bIsBoss)
            {
                if (OutName)
                {
                    *OutName = Kind->DisplayName;
                }
                return FBwDpsTarget{Kind->Armor, Kind->MinDamageFraction, 0.0f, 1.0f};
            }
        }
    }
    // Here OutName is left untouched, so the caller's text must already hold its fallback.
    return FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f};
}
