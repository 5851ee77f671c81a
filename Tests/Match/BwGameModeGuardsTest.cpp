#include "BwEconomyTestWorld.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Savings/BwSavings.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"

#include <utility>

namespace BwGameModeGuardsTest
{
const FString Watching = BwActionRefusals::Watching;
const FString Over = BwActionRefusals::MatchOver;

using BwEconomyTest::EconomyWorld;

// Ann (the host) and Bo with purses of their own beside a path; each holds a tower of their own.
class GuardsTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        AddGround();
        AddPath(-5000.0, 5000.0);
        Rules->bJoinerSplitsGold = false;
        SetGoldMode(EBwGoldMode::Split);
        AnnController = LogIn("Ann", false);
        BoController = LogIn("Bo");
        Ann = BwGetPlayerState(AnnController);
        Bo = BwGetPlayerState(BoController);
        Ann->SetGold(10000);
        Bo->SetGold(10000);
        const UBwTowerDefinition* const Kind = BwEconomyTest::MakeKind("Marksman", 100);
        Mine = SpawnTower(Kind->Spec, Ann, FVector(0.0, 1000.0, 0.0));
        Theirs = SpawnTower(Kind->Spec, Bo, FVector(600.0, 1000.0, 0.0));
    }

    using FAction = TFunction<FString(GuardsTest&, AController*)>;

    // The player actions that share the guards, each as the player's server call reaches it.
    static TArray<std::pair<const char*, FAction>> Actions()
    {
        return {
            {"build", [](GuardsTest& T, AController* C)
             { return T.GameMode->TryBuildTower(C, FVector(0.0, -1500.0, 0.0), 0, 1, -1); }},
            {"move", [](GuardsTest& T, AController* C)
             { return T.GameMode->TryMoveTower(C, T.Mine, FVector(0.0, -1500.0, 0.0)); }},
            {"sell", [](GuardsTest& T, AController* C) { return T.GameMode->TrySellTower(C, T.Mine); }},
            {"upgrade", [](GuardsTest& T, AController* C) { return T.GameMode->TryUpgradeTower(C, T.Mine, -1); }},
            {"upgrade as far as the gold goes",
             [](GuardsTest& T, AController* C) { return T.GameMode->TryUpgradeTowerBy(C, T.Mine, -1); }},
            {"upgrade a list",
             [](GuardsTest& T, AController* C) { return T.GameMode->TryUpgradeBatch(C, {T.Mine}, false, -1); }},
            {"merge",
             [](GuardsTest& T, AController* C) { return T.GameMode->GetMerges().TryMergeTower(C, T.Mine, T.Theirs); }},
            {"give a tower",
             [](GuardsTest& T, AController* C) { return T.GameMode->GetPurses().TryGiveTower(C, T.Mine, T.Bo); }},
            {"save for a build", [](GuardsTest& T, AController* C)
             { return T.GameMode->GetSavings().TrySaveForBuild(C, FVector(0.0, -1500.0, 0.0), 0, 1, -1, {}); }},
        };
    }

    APlayerController* AnnController = nullptr;
    APlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    ABwTowerBase* Mine = nullptr;
    ABwTowerBase* Theirs = nullptr;
};

} // namespace BwGameModeGuardsTest

using BwGameModeGuardsTest::GuardsTest;
using BwGameModeGuardsTest::Over;
using BwGameModeGuardsTest::Watching;

TEST_F(GuardsTest, APersonInAWatchedGameIsTurnedAwayFromEveryActionWithTheOneSentence)
{
    GameMode->bWatch = true;
    // The sell of a list checks once, before any tower.
    EXPECT_EQ(GameMode->TrySellBatch(AnnController, {Mine}), Watching);
    EXPECT_FALSE(Mine->IsActorBeingDestroyed());
    for (const auto& [Name, Act] : Actions())
    {
        EXPECT_EQ(Act(*this, AnnController), Watching) << Name;
        EXPECT_EQ(Act(*this, BoController), Watching) << Name;
        // The automatic player, with no controller, plays a watched game on.
        EXPECT_NE(Act(*this, nullptr), Watching) << Name;
    }
}

TEST_F(GuardsTest, AWonOrLostMatchRefusesEveryActionWithTheOneSentence)
{
    for (const EBwMatchPhase Phase : {EBwMatchPhase::Won, EBwMatchPhase::Lost})
    {
        State->SetPhaseAndWave(Phase, 10);
        for (const auto& [Name, Act] : Actions())
        {
            EXPECT_EQ(Act(*this, AnnController), Over) << Name;
            // Saving is a player's own: the automatic player has nothing to save with, over or not.
            EXPECT_EQ(Act(*this, nullptr), FString(Name) == "save for a build" ? "There's nothing to save with." : Over)
                << Name;
        }
    }
    EXPECT_FALSE(Mine->IsActorBeingDestroyed());
}

TEST_F(GuardsTest, AMatchWithoutItsRulesIsOverForEveryActionButTwoThatSayWhyTheirOwnWay)
{
    GameMode->LoadedRules = nullptr;
    const TMap<FString, FString> Besides = {
        {"build", "The game has no rules loaded, so nothing can be built."},
        {"save for a build", "There's nothing to save with."},
    };
    for (const auto& [Name, Act] : Actions())
    {
        const auto Found = Besides.find(Name);
        EXPECT_EQ(Act(*this, AnnController), Found != Besides.end() ? Found->second : Over) << Name;
    }
}

// The host asks only the ownership rule once its own watch guard has passed: the verdicts are the ones a client
// gets from the full check, in every gold mode and for every action.
TEST_F(GuardsTest, TheHostsOwnershipVerdictIsTheClientsVerdict)
{
    for (const EBwGoldMode Mode : {EBwGoldMode::Shared, EBwGoldMode::SharedIncome, EBwGoldMode::Split})
    {
        SetGoldMode(Mode);
        for (int32 Row = 0; Row <= static_cast<int32>(EBwTowerAction::Extract); ++Row)
        {
            const EBwTowerAction Action = static_cast<EBwTowerAction>(Row);
            for (ABwTowerBase* const Tower : {Mine, Theirs})
            {
                const FBwPermission Host = GameMode->GetOwnerVerdict(Action, Tower, AnnController);
                const FBwPermission Client = BwPermissions::CheckTowerAction(Action, Tower, Ann);
                EXPECT_EQ(Host.Kind, Client.Kind) << BwPermissions::GetVerb(Action) << " in mode " << Row;
                EXPECT_EQ(Host.Message, Client.Message) << BwPermissions::GetVerb(Action);
            }
        }
    }
}
