/*
 * Holds the constant table that ties each switch to a function run on the match's game mode, with
 * one lookup into that table and one over the engine's worlds. A caller walks the table or picks a
 * row by name, then calls the row's function with a game mode, which the world lookup can supply.
 * The table is constexpr and nothing here writes to it, so spans and row pointers stay valid for
 * as long as the module is loaded.
 */
#include "SelfTests/BwSelfTestSuites.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Reports/BwReportSuites.h"
#include "SelfTests/BwCurvesSelfTest.h"
#include "SelfTests/BwDpsSelfTest.h"
#include "SelfTests/BwEnemySelfTest.h"
#include "SelfTests/BwMergeSelfTest.h"
#include "SelfTests/BwRangeSelfTest.h"

namespace BwSelfTestSuitesPrivate
{
// The two flags are neighbouring bools, the route first and the automation listing second, so
// swapping them still compiles. BeaconBoard's true, false means it needs a route and isn't listed.
// A report's row names the FBwReportContext member to run as a template argument, which gives
// every report the plain function pointer that Run expects.
constexpr FBwSelfTestSuite Suites[] = {
    {"Merge", "BwMergeSelfTest", false, true, &BwRunMergeSelfTest},
    {"MergeSweep", "BwMergeSweep", false, false, &BwRunReport<&FBwReportContext::MergeSweep>},
    {"UpgradeVsMerge", "BwUpgradeVsMerge", false, false, &BwRunReport<&FBwReportContext::UpgradeVsMerge>},
    {"FrostReport", "BwFrostReport", false, false, &BwRunReport<&FBwReportContext::FrostReport>},
    {"BankReport", "BwBankReport", false, false, &BwRunReport<&FBwReportContext::BankReport>},
    {"MergeStandard", "BwMergeStandard", false, false, &BwRunReport<&FBwReportContext::MergeStandard>},
    {"LevelStandard", "BwLevelStandard", false, false, &BwRunReport<&FBwReportContext::LevelStandard>},
    {"StackStandard", "BwStackStandard", false, false, &BwRunReport<&FBwReportContext::StackStandard>},
    {"SignatureReport", "BwSignatureReport", false, false, &BwRunReport<&FBwReportContext::SignatureReport>},
    {"MergeGain", "BwMergeGain", false, false, &BwRunReport<&FBwReportContext::MergeGain>},
    {"CascadeExplorer", "BwCascadeExplorer", false, false, &BwRunReport<&FBwReportContext::CascadeExplorer>},
    {"GourmandWeb", "BwGourmandWeb", false, false, &BwRunReport<&FBwReportContext::GourmandWeb>},
    {"ChillReport", "BwChillReport", false, false, &BwRunReport<&FBwReportContext::ChillReport>},
    {"MergeValueReport", "BwMergeValueReport", false, false, &BwRunReport<&FBwReportContext::MergeValueReport>},
    {"CurveDump", "BwCurveDump", false, false, &BwRunReport<&FBwReportContext::CurveDump>},
    {"Curves", "BwCurvesSelfTest", false, false, &BwRunCurvesSelfTest},
    {"BeaconBoard", "BwBeaconBoard", true, false, &BwRunReport<&FBwReportContext::BeaconBoard>},
    {"Dps", "BwDpsSelfTest", true, true, &BwRunDpsSelfTest},
    {"Range", "BwRangeSelfTest", true, true, &BwRunRangeSelfTest},
    {"Enemy", "BwEnemySelfTest", true, true, &BwRunEnemySelfTest},
};
// A row added or removed stops the build here until the count is changed with it.
static_assert(std::size(Suites) == 20, "the suite table has 20 rows");
} // namespace BwSelfTestSuitesPrivate

std::span<const FBwSelfTestSuite> BwGetSelfTestSuites()
{
    return BwSelfTestSuitesPrivate::Suites;
}

const FBwSelfTestSuite* BwFindSelfTestSuite(const FString& Name)
{
    for (const FBwSelfTestSuite& Suite : BwGetSelfTestSuites())
    {
        // Only the name is compared, not the switch: "dps" finds the Dps row, "BwDpsSelfTest"
        // finds nothing.
        if (Name.Equals(Suite.Name, ESearchCase::IgnoreCase))
        {
            // The loop variable is a reference into the static table, so this address outlives the
            // call; with a copy it would dangle.
            return &Suite;
        }
    }
    return nullptr;
}

ABwGameMode* BwFindRunningGameMode()
{
    if (!GEngine)
    {
        return nullptr;
    }
    for (const TUniquePtr<FWorldContext>& Context : GEngine->GetWorldContexts())
    {
        // The context itself can be null as well as its world, so both are tested before the world
        // is asked anything.
        const UWorld* const World = Context ? Context->World() : nullptr;
        if (!World || !World->IsGameWorld() || !World->HasBegunPlay())
        {
            continue;
        }
        // A null here doesn't end the search: a later context may still hold a match.
        if (ABwGameMode* const GameMode = BwGetGameMode(World))
        {
            return GameMode;
        }
    }
    return nullptr;
}
