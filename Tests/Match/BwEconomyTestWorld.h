#pragma once

// A hosted match to test the economy in: a listen-server world with the game mode and its game state, rules of
// the test's own (the shipped tower kinds, every other value a default), players logged in as the engine does,
// and optionally flat ground and a straight path.
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimState.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwEconomyTest
{
inline constexpr const char* ShippedRulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";

inline FWorldCreationParams ListenServer()
{
    FWorldCreationParams Params;
    Params.NetMode = NM_ListenServer;
    return Params;
}

// A tower kind of the test's own: a fighter with one trait, a cost and the footprint given.
inline UBwTowerDefinition* MakeKind(const char* Name, const int64 Cost, const float Radius = 110.0f)
{
    UBwTowerDefinition* const Kind = NewObject<UBwTowerDefinition>();
    Kind->Spec.DisplayName = FText::FromString(Name);
    Kind->Spec.Cost = Cost;
    Kind->Spec.FootprintRadius = Radius;
    Kind->Spec.Stats.Range = 600.0f;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Crit;
    Kind->Spec.Traits.push_back(Trait);
    return Kind;
}

// The AI personality understudies play and AI seats take in the tests: the id and display name "Builder".
inline FBwAIPersonality MakeBuilder()
{
    FBwAIPersonality Builder;
    Builder.Id = "Builder";
    Builder.DisplayName = FText::FromString("Builder");
    return Builder;
}

// A kind that branches at level 3 into the ways Glacier and Blizzard, its levels 2 to 6 costing 20, 30, ...
inline UBwTowerDefinition* MakeBranchingKind(const char* Name, const int64 Cost)
{
    UBwTowerDefinition* const Kind = MakeKind(Name, Cost);
    Kind->Spec.BranchTier = 3;
    for (const char* Way : {"Glacier", "Blizzard"})
    {
        FBwTowerBranch Branch;
        Branch.Name = FText::FromString(Way);
        Kind->Spec.Branches.push_back(Branch);
    }
    for (int32 Level = 2; Level <= 6; ++Level)
    {
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = 10 * Level;
        Kind->Spec.Upgrades.push_back(Upgrade);
    }
    return Kind;
}

class EconomyWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const UBwGameRules* const Shipped = LoadObject<UBwGameRules>(nullptr, ShippedRulesPath);
        ASSERT_NE(Shipped, nullptr) << "the shipped rules didn't load";
        Rules.Reset(NewObject<UBwGameRules>());
        Rules->Towers = Shipped->Towers;
        GameMode = World->SpawnActor<ABwGameMode>();
        ASSERT_NE(GameMode, nullptr);
        GameMode->LoadedRules = Rules.Get();
        State = GameMode->GetBwGameState();
        ASSERT_NE(State, nullptr);
        State->SetRules(Rules.Get(), false);
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    void SetGoldMode(const EBwGoldMode Mode) { State->SetGoldMode(Mode); }

    // The host's own player (a local controller) or a joiner, logged in as the engine does it.
    APlayerController* LogIn(const FString& Name, const bool bJoiner = true)
    {
        FString Error;
        APlayerController* const Controller =
            GameMode->Login(nullptr, bJoiner ? ROLE_AutonomousProxy : ROLE_SimulatedProxy, "?Name=" + Name, Error);
        EXPECT_TRUE(Error.IsEmpty()) << *Error;
        if (Controller)
        {
            GameMode->PostLogin(Controller);
        }
        return Controller;
    }
    ABwPlayerState* LogInPlayer(const FString& Name, const bool bJoiner = true)
    {
        return BwGetPlayerState(LogIn(Name, bJoiner));
    }

    // Flat static ground, 20,000 across, at the height.
    void AddGround(const double Height = 0.0)
    {
        AActor* const Owner = World->SpawnActor<AActor>();
        UStaticMeshComponent* const Ground = NewObject<UStaticMeshComponent>(Owner, "Ground");
        Ground->SetWorldTransform(
            FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, Height), FVector(200.0, 200.0, 1.0)));
        Ground->RegisterComponent();
        Ground->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane));
        Ground->SetCollisionProfileName("BlockAll");
    }

    // A straight path along the X axis at y = Y.
    ABwEnemyPath* AddPath(const double FromX, const double ToX, const double Y = 0.0)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints({FVector(FromX, Y, 0.0), FVector(ToX, Y, 0.0)}, ESplineCoordinateSpace::World);
        Path->Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Path->Spline->SetSplinePointType(1, ESplinePointType::Linear);
        return Path;
    }

    // Flat ground, a path along y = 0, an empty shared purse and two kinds to build: a plain one (index 0,
    // 100 gold) and one that branches at level 3 (index 1, 150 gold; levels cost 20, 30, ...), which it returns.
    UBwTowerDefinition* AddBuildingBoard()
    {
        AddGround();
        AddPath(-5000.0, 5000.0);
        Rules->Towers.clear();
        Rules->Towers.push_back(MakeKind("Marksman", 100));
        UBwTowerDefinition* const Branching = MakeBranchingKind("Frost", 150);
        Rules->Towers.push_back(Branching);
        SetGoldMode(EBwGoldMode::Shared);
        State->SetGold(0);
        return Branching;
    }

    // A level-1 tower of the spec for the owner at the location, spawned by the match.
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec, ABwPlayerState* Owner, const FVector& Location)
    {
        return GameMode->SpawnTower(Spec, nullptr, Location, Owner, 1, -1, -1, false);
    }

    FBwSimState& Sim() const { return UBwSimSubsystem::Get(World.Get())->Sim; }

    FTestWorld World{ListenServer()};
    TStrongObjectPtr<UBwGameRules> Rules;
    ABwGameMode* GameMode = nullptr;
    ABwGameState* State = nullptr;
};
} // namespace BwEconomyTest
