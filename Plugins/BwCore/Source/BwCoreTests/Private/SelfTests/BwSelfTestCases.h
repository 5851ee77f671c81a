#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <span>

struct FBwSelfTestTally;

// One row of a self test's case table: its name and its routine. A row whose case is not built yet has no
// routine; it is neither listed nor run.
struct FBwSelfTestCase
{
    const char* Name = nullptr;
    void (*Run)(FBwSelfTestTally& Tally) = nullptr;
};

// Runs, in table order, every built case whose name equals Only (ASCII letter case ignored), or every built case
// when Only is unset, through one tally of the suite's name, and returns whether every recorded check passed. A
// case that records no check fails ("Case %s recorded no check."); a name that runs no case fails with
// NoCaseFormat filled with the name ("No simulation case %s."), as a Warning line and an error of the running
// automation check.
bool BwRunSelfTestCases(std::span<const FBwSelfTestCase> Cases, const TOptional<FString>& Only, const FString& Suite,
                        const char* NoCaseFormat);

// The names of the built cases, in table order: the runs a complex check offers.
TArray<FString> BwBuiltSelfTestCaseNames(std::span<const FBwSelfTestCase> Cases);
