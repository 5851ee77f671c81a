#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"

// The trait whose numbers a stat belongs to; unset for Damage, Range, FireInterval and unknown stats. Tells
// whether a modifier, a skill or a text concerns a trait that a tower has.
TOptional<EBwTrait> BwTraitOfStat(EBwStat Stat);
