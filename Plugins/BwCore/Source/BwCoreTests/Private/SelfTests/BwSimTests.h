#pragma once

#include "Containers/Containers.h"
#include "SelfTests/BwSelfTestCases.h"
#include "Text/String.h"

#include <span>

using FBwSimCase = FBwSelfTestCase;

// The 112 rows in their fixed order, "Walking" first and "AttackModifiers" last.
std::span<const FBwSimCase> BwSimSelfTestCases();

// Runs every built simulation case (or the one named by Only) through the tally "SimSelfTest"; an unknown name
// fails with "No simulation case %s.".
bool BwRunSimSelfTest(const TOptional<FString>& Only);
