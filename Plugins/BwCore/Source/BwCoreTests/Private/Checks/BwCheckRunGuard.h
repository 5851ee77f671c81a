#pragma once

#include "AutomationTestFramework.h"
#include "Containers/Containers.h"
#include "Text/String.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "UObject/StrongObjectPtr.h"

class UBwGameRules;

// Holds the game's process-wide state steady across automation checks: the player settings, the status-curve
// override, the loaded shipped rules (as text) and the saved folder's files (logs aside) must be after a run as
// they were before it, or the run gets the error "<run> left <what> changed". A check that changes one of them
// must put it back itself, so that checks may run in any order with the same results. The guard loads the
// shipped rules before the first run and keeps them, so that a check loading them changes nothing.
class FBwCheckRunGuard : public IAutomationRunGuard
{
public:
    FBwCheckRunGuard();
    ~FBwCheckRunGuard() override;

    // What the guard compares; each part is a text or a digest, equal when nothing changed.
    struct FSnapshot
    {
        FString PlayerSettings;
        FBwStatusCurveOverride StatusCurve;
        FString Rules;
        // Each file below the saved folder but its logs, by path: its size and digest.
        TMap<FString, FString> SavedFiles;
    };

    static FSnapshot TakeSnapshot();
    // The names of what differs, in the order above ("the player settings", "the status-curve override",
    // "the loaded rules", "the saved folder's files").
    static TArray<FString> Differences(const FSnapshot& Before, const FSnapshot& After);

    void BeforeRun(const FString& RunName) override;
    void AfterRun(const FString& RunName, FAutomationTestBase& Test) override;

private:
    FSnapshot Before;
    TStrongObjectPtr<UBwGameRules> ShippedRules;
    bool bTriedRules = false;
};
