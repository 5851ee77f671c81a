#pragma once

class ABwTowerBase;
class UObject;
struct FBwTowerVolumes;

// The local player as the towers' sounds hear them: the volumes they turned towers down to and the tower they
// selected, which the sound focus follows. The game's player controller stands above the world's actors and
// implements this; a tower finds it through BwFindTowerListener.
class IBwTowerListener
{
public:
    virtual ~IBwTowerListener() = default;

    virtual FBwTowerVolumes& GetTowerVolumes() = 0;
    // Null when none is selected.
    virtual const ABwTowerBase* GetSelectedTower() const = 0;
};

// The first local player's controller when it is the game's; null otherwise.
IBwTowerListener* BwFindTowerListener(const UObject* WorldContextObject);
