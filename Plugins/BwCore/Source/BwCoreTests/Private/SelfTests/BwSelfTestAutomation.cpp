#include "AutomationLatentCommand.h"
#include "AutomationOpenMap.h"
#include "AutomationTest.h"
#include "Checks/BwProcessStateKeeper.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "SelfTests/BwSelfTestGuard.h"
#include "SelfTests/BwSelfTestSuites.h"

// The suites that need a real match, run from the automation framework: each run opens the test map afresh,
// waits for the match its own travel made to be ready, runs the suite's row on it once, and then puts back what
// opening a match changed in the process (the status-curve override, the saved folder's files).
namespace BwSelfTestAutomationPrivate
{
constexpr const char* TestMap = "/Game/Maps/L_Meadow";
constexpr double TimeLimitSeconds = 60.0;

class FBwWaitForSelfTestMatch : public IAutomationLatentCommand
{
public:
    FBwWaitForSelfTestMatch(const FBwSelfTestSuite& InSuite, FAutomationTestBase& InTest,
                            TSharedPtr<FAutomationOpenMap> InMap, FBwProcessStateKeeper InKept)
        : Suite(InSuite), Test(InTest), Map(std::move(InMap)), Kept(std::move(InKept))
    {
    }

    bool Update() override
    {
        const bool bDone = Wait();
        if (bDone)
        {
            Kept.PutBack();
        }
        return bDone;
    }

private:
    // True once the suite has run, or the wait is over.
    bool Wait()
    {
        if (!Map->GetError().IsEmpty())
        {
            Test.AddError(FString::Printf("%s: %s didn't open: %s", Suite.Name, TestMap, *Map->GetError()));
            return true;
        }
        const UWorld* const World = Map->GetWorld();
        ABwGameMode* const GameMode = World && World->HasBegunPlay() ? BwGetGameMode(World) : nullptr;
        if (GameMode && GameMode->LoadedRules && (!Suite.bNeedsRoute || GameMode->EnemyPath))
        {
            if (!BwRunGuarded(Suite.Name, *GameMode, [this, GameMode] { return Suite.Run(*GameMode); }))
            {
                Test.AddError(FString::Printf("%s: not every check passed (the log has each one).", Suite.Name));
            }
            return true;
        }
        if (StartTime > 0.0 && FPlatformTime::Seconds() - StartTime > TimeLimitSeconds)
        {
            Test.AddError(FString::Printf("%s: no match with rules%s after %.0f s in %s.", Suite.Name,
                                          Suite.bNeedsRoute ? " and a route" : "", TimeLimitSeconds, TestMap));
            return true;
        }
        return false;
    }

    const FBwSelfTestSuite& Suite;
    FAutomationTestBase& Test;
    TSharedPtr<FAutomationOpenMap> Map;
    FBwProcessStateKeeper Kept;
};
} // namespace BwSelfTestAutomationPrivate

IMPLEMENT_COMPLEX_AUTOMATION_TEST(FBwSelfTestAutomation, "Brambleward.SelfTests",
                                  EAutomationTestFlags::ClientContext | EAutomationTestFlags::ProductFilter)

void FBwSelfTestAutomation::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
    // A row whose suite is not built yet is not offered.
    for (const FBwSelfTestSuite& Suite : BwGetSelfTestSuites())
    {
        if (Suite.bAutomationListed && Suite.Run)
        {
            OutBeautifiedNames.push_back(Suite.Name);
            OutTestCommands.push_back(Suite.Name);
        }
    }
}

bool FBwSelfTestAutomation::RunTest(const FString& Parameters)
{
    using namespace BwSelfTestAutomationPrivate;
    const FBwSelfTestSuite* const Suite = BwFindSelfTestSuite(Parameters);
    if (!Suite)
    {
        AddError(FString::Printf("No self-test suite %s.", *Parameters));
        return false;
    }
    if (!Suite->Run)
    {
        AddError(FString::Printf("%s is not in this build of the game yet.", Suite->Name));
        return false;
    }
    FBwProcessStateKeeper Kept;
    FString Error;
    TSharedPtr<FAutomationOpenMap> Map = FAutomationOpenMap::Open(TestMap, Error);
    if (!Map)
    {
        AddError(FString::Printf("%s: %s can't be opened: %s", Suite->Name, TestMap, *Error));
        return false;
    }
    ADD_LATENT_AUTOMATION_COMMAND(FBwWaitForSelfTestMatch(*Suite, *this, std::move(Map), std::move(Kept)));
    return true;
}
