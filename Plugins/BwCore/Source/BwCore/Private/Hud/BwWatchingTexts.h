#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// The watching banner's texts: "Watching %s play" with the AI players' names ("the AI" without one; the last
// after " and "), and the follow button's label.
FString BwWatchingTitle(const TArray<FString>& BotNames);
FString BwFollowLabel(bool bFollowing, const FString& FollowName);
