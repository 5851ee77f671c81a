#pragma once

#include "Containers/Containers.h"
#include "SelfTests/BwSelfTestCases.h"
#include "Text/String.h"

#include <span>

using FBwNavCase = FBwSelfTestCase;

// The seven way-finding cases in their order, "OpenGround" first.
std::span<const FBwNavCase> BwNavCases();

// Runs every way-finding case (or the one named) through the tally "NavSelfTest"; an unknown name fails with
// "No nav case %s.".
bool BwRunNavSelfTest(const TOptional<FString>& Only);
