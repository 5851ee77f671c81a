#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <span>

struct FBwSelfTestTally;

// One row of the simulation case table: its name and its routine. A row whose case is not built yet has no
// routine; it is neither listed nor run.
struct FBwSimCase
{
    const char* Name = nullptr;
    void (*Run)(FBwSelfTestTally& Tally) = nullptr;
};

// The 112 rows in their fixed order, "Walking" first and "AttackModifiers" last.
std::span<const FBwSimCase> BwSimSelfTestCases();

// Runs, in table order, every built case whose name equals Only (letter case ignored), or every built case when
// Only is unset, through one tally "SimSelfTest", and returns whether every recorded check passed. A name that
// runs no case is an error ("No simulation case %s."), as is a case that records no check.
bool RunSimSelfTests(const TOptional<FString>& Only);
