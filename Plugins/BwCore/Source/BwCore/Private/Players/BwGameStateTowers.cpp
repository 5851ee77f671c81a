#include "Players/BwGameState.h"

#include "Hud/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

TArray<int32> ABwGameState::GetAvailableTowers() const
{
    TArray<int32> Available;
    if (!Rules)
    {
        return Available;
    }
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        if (IsTowerAvailable(Rules->Towers[Index]))
        {
            Available.push_back(Index);
        }
    }
    return Available;
}

TArray<int32> ABwGameState::GetTowersOnBar() const
{
    if (!Rules)
    {
        return {};
    }
    return BwTowersOnBar(GetAvailableTowers(), Rules, FBwPlayerSettings::Get().BenchedTowers);
}
