#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// A player's keys with every key linked to them: the player's own keys (empty ones dropped), then, until nothing
// changes, each group of KeyGroups (a key and its member keys) whose key or any member is among them adds its key
// and members. Keys compare without case; each is listed once, in the spelling first met, in the order found.
TArray<FString> BwExpandLinkedKeys(const TArray<FString>& PlayerKeys, const TMap<FString, TArray<FString>>& KeyGroups);
