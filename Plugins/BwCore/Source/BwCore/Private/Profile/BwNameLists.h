#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

// A set of names as the settings store it in one text value: sorted ignoring case, joined by "," with no
// spaces ("alpha,Beta,Gamma"); an empty set is the empty text.
FString BwSortedNameList(const TSet<FName>& Names);

// The set a stored text names: split at ",", each piece trimmed, empty pieces dropped; equal names (ignoring
// case) are one.
TSet<FName> BwReadNameList(const FString& Text);
