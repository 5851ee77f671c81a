#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

struct FBwWaveGroup;

// A wave's groups in one line for the logs and the checks, "10 Grunt, 1 Runner boss [Bulky+Swift] {Fire}": each
// group's count, its kind's name ("?" without one), " boss" for a boss group of a kind that isn't itself a boss,
// its affix ids and its resisted damage types. The same groups always give the same line.
FString BwDescribeWaveGroups(const TArray<FBwWaveGroup>& Groups);
// What each group of a wave phrase opens with, "%d %s%s": its count, its kind's name ("?" without one) and " boss"
// when bBossWord. The phrases differ on which groups get the word, so the caller says.
FString BwDescribeWaveGroupHead(const FBwWaveGroup& Group, bool bBossWord);
