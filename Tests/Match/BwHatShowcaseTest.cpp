#include "Match/BwHatShowcase.h"
#include "BwMatchTestWorld.h"
#include "Match/BwRecordHooksSetup.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

TEST(BwHatShowcase, ThreeMergesLeaveOnlyTheirResultMadeOfTheKindsInTurn)
{
    FBwMatchTestWorld Match;
    TArray<FBwTowerSpec> Kinds;
    for (size_t Index = 0; Index < 4 && Index < Match.Rules->Towers.size(); ++Index)
    {
        Kinds.push_back(Match.Rules->Towers[Index]->Spec);
    }
    ASSERT_EQ(Kinds.size(), 4u);
    const BwHatShowcase Showcase(*Match.GameMode, Kinds);

    ABwTowerBase* const Impure = Showcase.MergeThrice(2, false);
    ASSERT_NE(Impure, nullptr);
    EXPECT_EQ(Impure->GetActorLocation().Z, -100000.0);
    const auto Live = [&Match]
    {
        int32 Standing = 0;
        for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Match.GetWorld()))
        {
            Standing += Tower->IsActorBeingDestroyed() ? 0 : 1;
        }
        return Standing;
    };
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(Impure->Spec.Generation, 3);
    // Kind 2's impure partners are kinds 3, 0 and 1, in that order.
    TArray<EBwTowerRole> Parts;
    for (const FBwMergedPart& Part : Impure->Spec.MergedParts)
    {
        Parts.push_back(Part.Role);
    }
    EXPECT_EQ(Parts, TArray<EBwTowerRole>({Kinds[2].Look, Kinds[3].Look, Kinds[0].Look, Kinds[1].Look}));

    // With one kind, pure and impure are the same.
    const BwHatShowcase Single(*Match.GameMode, {Kinds[0]});
    ABwTowerBase* const Pure = Single.MergeThrice(0, true);
    ABwTowerBase* const AlsoPure = Single.MergeThrice(0, false);
    ASSERT_NE(Pure, nullptr);
    ASSERT_NE(AlsoPure, nullptr);
    EXPECT_EQ(Pure->Spec.DisplayName.ToString(), AlsoPure->Spec.DisplayName.ToString());
    EXPECT_EQ(Pure->Spec.Recipe, AlsoPure->Spec.Recipe);
    EXPECT_EQ(Single.MergeThrice(5, true), nullptr);
}
