#include "Profile/BwDuels.h"

// Filled by the duel ghost text.
FString FBwDuelGhost::ToText() const
{
    return FString();
}
