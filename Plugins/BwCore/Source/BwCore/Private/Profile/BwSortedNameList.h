#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

// A set of names as one stable text: sorted without regard to case and joined by "," ("alpha,Beta,Gamma"), so
// the same set always reads the same whatever order it was built in. Empty for an empty set.
FString BwSortedNameList(const TSet<FName>& Names);
