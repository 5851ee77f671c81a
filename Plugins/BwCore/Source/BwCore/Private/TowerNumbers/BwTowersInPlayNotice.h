#pragma once

#include "Text/String.h"

struct FBwRoleInPlay;

// What the tower book tells a player who takes a kind out of the game's towers while towers of it still stand:
// how many stand and what to do first. Empty when nothing of the kind is in play.
FString BwDescribeStandingTowers(const FString& KindName, const FBwRoleInPlay& InPlay);
