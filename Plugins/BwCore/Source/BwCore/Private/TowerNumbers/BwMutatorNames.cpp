/*
 * Hands out mutator ids by reference to function-local statics, so callers may keep the reference
 * without copying.
 */
#include "TowerNumbers/BwMutatorNames.h"

const FName& BwMutatorSecondWind()
{
    static const FName Name("SecondWind");
    return Name;
}

const FName& BwMutatorGoldDust()
{
    static const FName Name("GoldDust");
    return Name;
}

const FName& BwHardenedByVictoryId()
{
    static const FName Name("HardenedByVictory");
    return Name;
}
