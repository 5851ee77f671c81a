/*
 * Points Rules at the shipped asset by soft path, which loads nothing here.
 */
#include "BramblewardGameMode.h"

#include "UObject/SoftObjectPath.h"

ABramblewardGameMode::ABramblewardGameMode()
{
    Rules = TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
}
