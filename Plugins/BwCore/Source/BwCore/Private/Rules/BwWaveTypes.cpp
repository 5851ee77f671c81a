#include "Rules/BwWaveTypes.h"

#include "Rules/BwEnemyDefinition.h"

#include <algorithm>

bool FBwWaveGroup::IsBossGroup() const
{
    return bBoss || (Enemy && Enemy->bIsBoss);
}

bool FBwWave::HasBoss() const
{
    return std::any_of(Groups.begin(), Groups.end(), [](const FBwWaveGroup& Group) { return Group.IsBossGroup(); });
}

FBwWaveGroup& FBwWave::AddGroup()
{
    return Groups.emplace_back();
}
