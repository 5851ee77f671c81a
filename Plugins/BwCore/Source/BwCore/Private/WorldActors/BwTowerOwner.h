#pragma once

#include "CoreTypes.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwTraining.h"
#include "Text/Name.h"
#include "Text/String.h"

// What a tower reads of the player who owns it or merged into it. The tower holds its owner as the engine's
// player state; the game's player state stands above the world's actors and implements this
// (ABwTowerBase::GetTowerOwner finds it).
class IBwTowerOwner
{
public:
    virtual ~IBwTowerOwner() = default;

    // The rank of a skill node, which a tower's mastery takes; 1 when the player has none.
    virtual int32 GetSkillRank(FName Node) const = 0;
    // The training the tower is built with.
    virtual FBwTraining GetTraining() const = 0;
    // The key matches the player's key or one of their further keys, ignoring case.
    virtual bool HasKey(const FString& Key) const = 0;
    // What the player wears: the tower look and the hat of their towers.
    virtual const FBwCosmetics& GetChosenCosmetics() const = 0;
    // The host books damage the owner's towers dealt.
    virtual void AddDamageDealt(double Amount) = 0;
};
