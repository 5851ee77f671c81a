/*
 * Plays gold events through the match's own purse code and compares how far each purse moved with
 * what the gold mode calls for. BwRunGoldSelfTest builds one FBwGoldSelfTest and calls Run, which
 * finds the two players and a tower kind, keeps the live gold, runs the checks that suit the mode
 * and puts the gold back. The kill and wave checks read the purses before and after, so they work
 * from whatever amounts the match holds, while the build and joiner checks set the purses
 * themselves. Every check reports through Check, whose two counters decide the result.
 */
#include "SelfTests/BwGoldSelfTest.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwKeptGold.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "UObject/Enum.h"
#include "WorldActors/BwTowerBase.h"

#include <cstdlib>
#include <utility>

namespace BwGoldSelfTestPrivate
{
// Far below any map.
const FVector TestPlace(0.0, 0.0, -100000.0);

// Three purses, or their ledgers' amounts of one source: host, guest, team.
struct FThree
{
    // The zero defaults matter: a plain FThree() stands for "no purse moved" when the wave bonus
    // is checked in a sandbox.
    int64 Host = 0;
    int64 Guest = 0;
    int64 Team = 0;
    // Taken field by field, so after minus before gives each purse's own change: {105, 5, 0} less
    // {100, 0, 0} is {5, 5, 0}.
    FThree operator-(const FThree& Other) const { return {Host - Other.Host, Guest - Other.Guest, Team - Other.Team}; }
    bool operator==(const FThree& Other) const = default;
};

// The purses around a joiner's split and its return.
struct FSplitResult
{
    int64 HostAfterSplit = 0;
    int64 GuestAfterSplit = 0;
    int64 HostAfterReturn = 0;
};

// One object serves one run: the counters start at zero and are never reset, and State, Host and
// Guest stay null until Run has found them. The check methods use those pointers without testing
// them, so they may be called only after Run's opening guard.
class FBwGoldSelfTest : public FBwSelfTestWorld
{
public:
    FBwGoldSelfTest(ABwGameMode& InGameMode, APlayerController& InNewPlayer)
        : FBwSelfTestWorld(InGameMode), NewPlayer(InNewPlayer)
    {
    }

    bool Run();

private:
    void Check(bool bPassed, const FString& Text);
    FThree Purses() const { return {Host->Gold, Guest->Gold, State->Gold}; }
    FThree Amounts(EBwGoldSource Source) const
    {
        return {Host->GoldLedger.GetAmount(Source), Guest->GoldLedger.GetAmount(Source),
                State->TeamGoldLedger.GetAmount(Source)};
    }
    // True for the two modes in which a joiner's gold comes out of the host's own purse. Run asks
    // this before the joiner checks, which have no rules to work with in another mode.
    bool OwnPurses() const
    {
        return State->GoldMode == EBwGoldMode::SharedIncome || State->GoldMode == EBwGoldMode::Split;
    }
    // Any mode other than SharedIncome gets the Split rules here, so the answer means something
    // only while OwnPurses is true.
    const FBwPurseRules& PurseRules() const
    {
        return State->GoldMode == EBwGoldMode::SharedIncome ? LoadedRules->SharedIncomeGold : LoadedRules->SplitGold;
    }

    void CheckKillGold(const UBwTowerDefinition& Tower);
    void CheckWaveBonus();
    void CheckUnaffordableBuild(const UBwTowerDefinition& Tower);
    // The host holding that much and the guest nothing, the guest splits gold off as a joiner and gets it back
    // as a returning player: the host's and guest's purses after the split, and the host's after the return.
    FSplitResult SplitAndReturn(int64 HostGold) const;
    void CheckJoinerSplit();
    void CheckJoinerMinimum(int64 Minimum);

    APlayerController& NewPlayer;
    ABwGameState* State = nullptr;
    ABwPlayerState* Host = nullptr;
    ABwPlayerState* Guest = nullptr;
    FString ModeName;
    int32 Checks = 0;
    int32 Passed = 0;
};

// A failed check is counted, reported and logged but doesn't stop the run, so the later checks and
// the putting back of the gold still happen.
void FBwGoldSelfTest::Check(const bool bPassed, const FString& Text)
{
    ++Checks;
    Passed += bPassed ? 1 : 0;
    BwReportCheckFailure(bPassed, Text);
    UE_LOG(LogBwCore, Log, "GoldSelfTest (%s): %s %s", *ModeName, bPassed ? "PASS" : "FAIL", *Text);
}

// Pays 10 gold for a tower owned by the host and expects it where the mode sends it: all 10 to the
// team when Shared, 5 to each player under SharedIncome, all 10 to the host otherwise. A second
// check wants the ledgers' Kills amounts to have grown by the same three numbers, so gold that
// reaches a purse without being booked fails.
void FBwGoldSelfTest::CheckKillGold(const UBwTowerDefinition& Tower)
{
    UWorld* const World = GameMode->GetWorld();
    const FTransform Transform(FRotator::ZeroRotator, TestPlace, FVector::OneVector);
    // The spawn is deferred so that Setup can hand over the spec and the owner before
    // FinishSpawning completes the actor. The host as owner is what makes the uneven 10 and 0 of
    // the last case predictable.
    ABwTowerBase* const TestTower = World->SpawnActorDeferred<ABwTowerBase>(
        ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    const FThree PursesBefore = Purses();
    const FThree KillsBefore = Amounts(EBwGoldSource::Kills);
    // If the spawn fails nothing is paid and the purses stand still, which would look right in a
    // sandbox; the check below therefore also asks for TestTower itself.
    if (TestTower)
    {
        TestTower->Setup(Tower.Spec, Host, 0);
        TestTower->FinishSpawning(Transform);
        GameMode->GetPurses().PayTowerGold(TestTower, 10, EBwGoldSource::Kills);
        TestTower->Destroy();
    }
    const FThree Changed = Purses() - PursesBefore;
    // A sandbox books no gold at all: its purses never move.
    const FThree Expected = State->bSandbox                                ? FThree{0, 0, 0}
                            : State->GoldMode == EBwGoldMode::Shared       ? FThree{0, 0, 10}
                            : State->GoldMode == EBwGoldMode::SharedIncome ? FThree{5, 5, 0}
                                                                           : FThree{10, 0, 0};
    Check(TestTower && Changed == Expected,
          FString::Printf("a %lld-gold kill by the host's tower: host +%lld, guest +%lld, team +%lld (expected +%lld, "
                          "+%lld, +%lld)",
                          10LL, static_cast<long long>(Changed.Host), static_cast<long long>(Changed.Guest),
                          static_cast<long long>(Changed.Team), static_cast<long long>(Expected.Host),
                          static_cast<long long>(Expected.Guest), static_cast<long long>(Expected.Team)));
    // Compared with the measured change and not with Expected, so this check tells a booking error
    // apart from a wrong payout.
    const FThree Booked = Amounts(EBwGoldSource::Kills) - KillsBefore;
    Check(Booked == Changed, FString::Printf("the ledgers count it as kills: host +%lld, guest +%lld, team +%lld",
                                             static_cast<long long>(Booked.Host), static_cast<long long>(Booked.Guest),
                                             static_cast<long long>(Booked.Team)));
}

// The bonus of 25 is odd on purpose of the comparison: two purses can't halve it evenly, so 13 and
// 12 pass either way round, while 15 and 10 fail because they differ by more than 1. With separate
// purses the team's must not move at all.
void FBwGoldSelfTest::CheckWaveBonus()
{
    const FThree Before = Purses();
    GameMode->GetPurses().AddTeamGold(25, EBwGoldSource::WaveBonus);
    const FThree Changed = Purses() - Before;
    const bool bPassed =
        State->bSandbox ? Changed == FThree()
        : State->GoldMode == EBwGoldMode::Shared
            ? Changed.Team == 25
            : Changed.Host + Changed.Guest == 25 && std::llabs(Changed.Host - Changed.Guest) <= 1 && Changed.Team == 0;
    Check(bPassed, FString::Printf("a %lld-gold wave bonus: host +%lld, guest +%lld, team +%lld", 25LL,
                                   static_cast<long long>(Changed.Host), static_cast<long long>(Changed.Guest),
                                   static_cast<long long>(Changed.Team)));
}

// Leaves the guest one coin short, so for a tower costing 100 the guest holds 99 and the host
// 100000. The build has to be refused for lack of gold with both purses untouched; a build paid
// from the host's purse, or from both together, would fail. The amounts set here stay in the
// purses until a later check or Run replaces them.
void FBwGoldSelfTest::CheckUnaffordableBuild(const UBwTowerDefinition& Tower)
{
    const int64 Cost = Tower.Spec.Cost;
    Host->SetGold(100000);
    Guest->SetGold(Cost - 1);
    const FString Refusal = GameMode->TryBuildTower(&NewPlayer, TestPlace, 0, 1, -1);
    const bool bPassed = Refusal.StartsWith("Not enough gold") && Host->Gold == 100000 && Guest->Gold == Cost - 1;
    Check(bPassed, FString::Printf("the guest with %lld gold asks for a %lld-gold tower while the host holds 100000: "
                                   "\"%s\"",
                                   static_cast<long long>(Cost - 1), static_cast<long long>(Cost), *Refusal));
}

// Const only as far as this object goes: the purses and ledgers of the match do change. The guest
// starts from 0 so that all it holds after the split came from the split.
FSplitResult FBwGoldSelfTest::SplitAndReturn(const int64 HostGold) const
{
    Host->SetGold(HostGold);
    Guest->SetGold(0);
    GameMode->GetPurses().SplitGoldForJoiner(Guest, PurseRules());
    // Both purses are read before the return, which changes them again; the third value is a
    // placeholder until ReturnSplitGold has run.
    FSplitResult Result{Host->Gold, Guest->Gold, 0};
    GameMode->GetPurses().ReturnSplitGold(Guest);
    Result.HostAfterReturn = Host->Gold;
    return Result;
}

// The ledger amounts are compared as differences because the match may already have booked gifts.
// They are read after the return as well as the split, so the 500 given and the 500 received must
// still stand in the ledgers once the gold has gone back.
void FBwGoldSelfTest::CheckJoinerSplit()
{
    const int64 GivenBefore = Host->GoldLedger.GetAmount(EBwGoldSource::GiftsGiven);
    const int64 ReceivedBefore = Guest->GoldLedger.GetAmount(EBwGoldSource::GiftsReceived);
    const auto [HostAfterSplit, GuestAfterSplit, HostAfterReturn] = SplitAndReturn(1000);
    const bool bBooked = Host->GoldLedger.GetAmount(EBwGoldSource::GiftsGiven) - GivenBefore == 500 &&
                         Guest->GoldLedger.GetAmount(EBwGoldSource::GiftsReceived) - ReceivedBefore == 500;
    Check(
        HostAfterSplit == 500 && GuestAfterSplit == 500 && bBooked && HostAfterReturn == 1000,
        FString::Printf("a joiner splits the money off: the host's 1,000 becomes %lld and the joiner's %lld (500 each, "
                        "a gift in both ledgers: %s), and the host has %lld back once the joiner proves to be a "
                        "returning player (1,000)",
                        static_cast<long long>(HostAfterSplit), static_cast<long long>(GuestAfterSplit),
                        bBooked ? "yes" : "no", static_cast<long long>(HostAfterReturn)));
}

// Tests a host too poor to halve its purse. With a minimum of 100 the host starts with 150, both
// players should hold 100 after the split, and the 50 that makes 200 out of 150 is new gold. The
// return must bring the host to 150 again and not to 200, so the made-up part may not end up with
// the host.
void FBwGoldSelfTest::CheckJoinerMinimum(const int64 Minimum)
{
    const auto [HostAfterSplit, GuestAfterSplit, HostAfterReturn] = SplitAndReturn(Minimum + 50);
    const long long M = static_cast<long long>(Minimum);
    Check(HostAfterSplit == Minimum && GuestAfterSplit == Minimum && HostAfterReturn == Minimum + 50,
          FString::Printf(
              "the %lld minimum: a host holding %lld keeps %lld (%lld) and the joiner holds %lld (%lld, 50 of "
              "it made up), and the host has %lld back (%lld)",
              M, M + 50, static_cast<long long>(HostAfterSplit), M, static_cast<long long>(GuestAfterSplit), M,
              static_cast<long long>(HostAfterReturn), M + 50));
}

// Returns false without running a check when a player or a tower kind is missing; otherwise the
// result is true only if each check that ran has passed.
bool FBwGoldSelfTest::Run()
{
    State = GameMode->GetBwGameState();
    Host = GameMode->GetHostPlayerState();
    Guest = BwGetPlayerState(&NewPlayer);
    const UBwTowerDefinition* const Tower =
        LoadedRules && !LoadedRules->Towers.empty() ? LoadedRules->Towers.front().Get() : nullptr;
    // Guest == Host catches a call with the host's own controller, for which every comparison
    // between two purses would be meaningless. Nothing has been changed yet, so this way out has
    // nothing to put back.
    if (!State || !Host || !Guest || Guest == Host || !Tower)
    {
        UE_LOG(LogBwCore, Warning, "GoldSelfTest: needs a host, a second player and a tower to build.");
        return false;
    }
    ModeName = StaticEnum<EBwGoldMode>()->GetNameStringByValue(static_cast<int64>(State->GoldMode));
    // Has to come before the first check, since each one pays, sets or splits live gold.
    const FBwKeptGold Kept = BwKeepGold(*GameMode);

    CheckKillGold(*Tower);
    CheckWaveBonus();
    // Under Shared the gold lies in the team's purse, so a poor guest beside a rich host can't be
    // set up.
    if (State->GoldMode != EBwGoldMode::Shared)
    {
        CheckUnaffordableBuild(*Tower);
    }
    if (OwnPurses() && !State->bSandbox)
    {
        CheckJoinerSplit();
        // With a minimum of 0 there is no lower bound to test.
        if (LoadedRules->JoinerMinimumGold > 0)
        {
            CheckJoinerMinimum(LoadedRules->JoinerMinimumGold);
        }
    }

    // No check returns early from Run, so this line is reached however many of them failed.
    BwPutBackGold(*GameMode, Kept);
    UE_LOG(LogBwCore, Log, "GoldSelfTest (%s): %d of %d checks passed.", *ModeName, Passed, Checks);
    return Passed == Checks;
}
} // namespace BwGoldSelfTestPrivate

bool BwRunGoldSelfTest(ABwGameMode& GameMode, APlayerController& NewPlayer)
{
    BwGoldSelfTestPrivate::FBwGoldSelfTest Suite(GameMode, NewPlayer);
    return Suite.Run();
}
