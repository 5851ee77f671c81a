#include "Match/BwGatherRunReport.h"
#include "BwEconomyTestWorld.h"
#include "Players/BwMoment.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwTowerRegistry.h"

#include <tuple>

namespace BwGatherRunReportTest
{
using BwEconomyTest::EconomyWorld;

class GatherRunReport : public EconomyWorld
{
protected:
    // A tower of the builder's at its tier, its damage booked where the match books it. A tower without traits
    // is one whose spec hasn't arrived.
    ABwTowerBase* AddTower(const char* Name, const int32 Tier, const char* Builder, const float Damage,
                           const bool bWithTraits = true)
    {
        FBwTowerSpec Spec;
        Spec.DisplayName = FText::FromString(Name);
        if (bWithTraits)
        {
            Spec.Traits.push_back(FBwTowerTrait());
        }
        const FTransform Where(FVector(200.0 * static_cast<double>(++Placed), 0.0, 0.0));
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, 100);
        Tower->FinishSpawning(Where);
        Tower->Tier = Tier;
        Tower->OwnerName = Builder;
        if (FBwSimTower* const Record = Sim().FindTower(Tower->SimId))
        {
            Record->AddDamageByKind(static_cast<uint8>(EBwTrait::Crit), Damage);
            UBwSimSubsystem::Get(World.Get())->SyncTowerActors();
        }
        else
        {
            Tower->AddDamageByKind(static_cast<uint8>(EBwTrait::Crit), Damage);
        }
        return Tower;
    }

    int32 Placed = 0;
};
} // namespace BwGatherRunReportTest

using BwGatherRunReportTest::GatherRunReport;

TEST_F(GatherRunReport, TheThreeLeadersTheirShareOfEveryTowersDamageAndTheLivesLost)
{
    AddTower("Frost", 2, "Ana", 100.0f);
    AddTower("Poison", 5, "Builder", 500.0f);
    AddTower("Beacon", 3, "Ana", 0.0f);
    AddTower("marksman", 1, "", 100.0f);
    AddTower("Explosive Giga Marksman", 3, "Economist", 300.0f);
    // Its damage is nobody's yet: it counts neither among the leaders nor in the total.
    AddTower("Unseen", 9, "Ana", 4000.0f, false);
    ASSERT_EQ(UBwTowerRegistry::GetTowers(World.Get()).size(), 6u);
    // The host's run report hears the match's moments.
    for (const auto& [Kind, Wave, Lives] :
         {std::tuple("Grunt", 3, 1), std::tuple("Brute", 8, 3), std::tuple("Brute", 9, 3), std::tuple("Brute", 9, 3)})
    {
        FBwMoment Lost(EBwMoment::LifeLost, Wave);
        Lost.What = Kind;
        Lost.Count = Lives;
        State->MulticastMoment(Lost);
    }
    State->SetPhaseAndWave(EBwMatchPhase::Lost, 9);

    const TArray<FString> Lines = BwDescribeRunReportOfGame(*State);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_STREQ(*Lines[0], "What beat you: Brute. 3 got through for 9 of 10 lives, the last in wave 9.");
    // Frost and marksman tie at 100: by name, case aside.
    EXPECT_STREQ(*Lines[1], "Did the most damage: Poison L5, 50% (Builder)  |  Explosive Giga Marksman L3, 30% "
                            "(Economist)  |  Frost L2, 10% (Ana)");
}

TEST_F(GatherRunReport, AMatchWithoutDamageOrLeaksSaysNothing)
{
    AddTower("Beacon", 1, "Ana", 0.0f);
    State->SetPhaseAndWave(EBwMatchPhase::Won, 20);
    EXPECT_TRUE(BwDescribeRunReportOfGame(*State).empty());
}
