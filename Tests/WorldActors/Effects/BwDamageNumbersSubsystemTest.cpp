/*
 * Follows damage numbers through both halves of their subsystem. On the sending side, hits are
 * merged in Pending until their batch is due; on the showing side, received numbers are filtered
 * by the player's settings, given a sideways offset and kept in Shown until they age out. The
 * cases read those containers and counters directly. The player settings are shared by the whole
 * process, so the fixture saves them and puts them back.
 */
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Profile/BwPlayerSettings.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwDamageNumbersSubsystemTestPrivate
{
class BwDamageNumbersSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion below can end the setup, because TearDown still runs then and
        // writes this copy back.
        Saved = FBwPlayerSettings::Get();
        Numbers = World->GetSubsystem<UBwDamageNumbersSubsystem>();
        ASSERT_NE(Numbers, nullptr);
        Target = World->SpawnActor<AActor>();
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Saved;
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    // Builds a batch as if it had been received, one number of 5 for each kind, all from the same
    // player.
    static TArray<FBwDamageNumber> Received(const TArray<EBwDamageNumberKind>& Kinds, const int32 PlayerId = 0)
    {
        TArray<FBwDamageNumber> Result;
        for (const EBwDamageNumberKind Kind : Kinds)
        {
            FBwDamageNumber& Number = Result.emplace_back();
            Number.Amount = 5.0f;
            Number.Kind = Kind;
            Number.PlayerId = PlayerId;
        }
        return Result;
    }

    FBwPlayerSettings Saved;
    FTestWorld World;
    UBwDamageNumbersSubsystem* Numbers = nullptr;
    AActor* Target = nullptr;
};
} // namespace BwDamageNumbersSubsystemTestPrivate

using BwDamageNumbersSubsystemTestPrivate::BwDamageNumbersSubsystemTest;

TEST_F(BwDamageNumbersSubsystemTest, HitsOnOneTargetOfOneKindByOnePlayerMerge)
{
    for (int32 Hit = 0; Hit < 10; ++Hit)
    {
        // Ten hits of 5 add up to 50, and the last one lands at x = 90. The merged entry takes
        // that place with 200 added to its height.
        Numbers->AddDamage(Target, 5.0f, EBwDamageNumberKind::Hit, 2, FVector(Hit * 10.0, 0.0, 0.0));
    }
    ASSERT_EQ(Numbers->Pending.size(), 1u);
    const FBwPendingDamage& Merged = Numbers->Pending.begin()->second;
    EXPECT_FLOAT_EQ(Merged.Amount, 50.0f);
    EXPECT_TRUE(Merged.Location.Equals(FVector(90.0, 0.0, 200.0))) << "the last hit's place, raised";

    // The burn and the other player's hit each open an entry of their own, while the amounts of 0
    // and -1 open none: 1 + 2 = 3.
    Numbers->AddDamage(Target, 3.0f, EBwDamageNumberKind::Burn, 2);
    Numbers->AddDamage(Target, 3.0f, EBwDamageNumberKind::Hit, 3);
    Numbers->AddDamage(Target, 0.0f, EBwDamageNumberKind::Crit, 2);
    Numbers->AddDamage(Target, -1.0f, EBwDamageNumberKind::Crit, 2);
    EXPECT_EQ(Numbers->Pending.size(), 3u) << "kinds and players apart; nothing for no damage";
}

TEST_F(BwDamageNumbersSubsystemTest, BatchesFlushAfterTheirMergeTimeEvenWithoutAGameState)
{
    Numbers->AddDamage(Target, 5.0f, EBwDamageNumberKind::Hit, 0);
    // Five frames of 0.02 s reach 0.1 s, short of the 0.15 s merge time; three more reach 0.16 s
    // and pass it.
    World.TickFrames(5, 0.02f);
    EXPECT_EQ(Numbers->Pending.size(), 1u) << "0.1 s in";
    World.TickFrames(3, 0.02f);
    EXPECT_TRUE(Numbers->Pending.empty()) << "due at 0.15 s, dropped without a game state to send them";
}

TEST_F(BwDamageNumbersSubsystemTest, TheSettingsChooseWhatShows)
{
    FBwPlayerSettings::Get().DamageNumbers = EBwDamageNumbersMode::CritsOnly;
    Numbers->ShowNumbers(Received({EBwDamageNumberKind::Hit, EBwDamageNumberKind::Crit, EBwDamageNumberKind::Burn}));
    EXPECT_EQ(Numbers->Shown.size(), 1u);
    // The hit and the burn were left out. The critical hit refused while numbers are off and the
    // one from player 5 bring the count to 4 by the end.
    EXPECT_EQ(Numbers->LeftOutCount, 2);
    FBwPlayerSettings::Get().DamageNumbers = EBwDamageNumbersMode::Off;
    Numbers->ShowNumbers(Received({EBwDamageNumberKind::Crit}));
    EXPECT_EQ(Numbers->Shown.size(), 1u);
    FBwPlayerSettings::Get().DamageNumbers = EBwDamageNumbersMode::On;
    FBwPlayerSettings::Get().bOnlyMyDamageNumbers = true;
    Numbers->ShowNumbers(Received({EBwDamageNumberKind::Hit}, 5));
    EXPECT_EQ(Numbers->Shown.size(), 1u) << "another player's number";
    EXPECT_EQ(Numbers->LeftOutCount, 4);
}

TEST_F(BwDamageNumbersSubsystemTest, AtMostSixtyShowTakingTheirOffsetsInTurn)
{
    TArray<EBwDamageNumberKind> Kinds(61, EBwDamageNumberKind::Hit);
    Numbers->ShowNumbers(Received(Kinds));
    ASSERT_EQ(Numbers->Shown.size(), 60u);
    // ShownCount counts every number ever shown, so it goes on past the 60 that are kept.
    EXPECT_EQ(Numbers->ShownCount, 61);
    // Offsets run 0, -18, 18, -36, 36 and then repeat. The first number, with offset 0, was
    // dropped for the 61st, so the list now starts at -18 and the sixth shown sits at index 4 with
    // 0.
    const float Expected[] = {-18.0f, 18.0f, -36.0f, 36.0f, 0.0f, -18.0f};
    for (int32 Index = 0; Index < 6; ++Index)
    {
        EXPECT_FLOAT_EQ(Numbers->Shown[static_cast<size_t>(Index)].Offset, Expected[Index])
            << "the oldest went; the sixth shown took 0 again";
    }
    // Fifty frames of 0.02 s make one second, past the 0.8 s a number lasts.
    World.TickFrames(50, 0.02f);
    EXPECT_TRUE(Numbers->GetRecentNumbers().empty()) << "gone after 0.8 s";
}

TEST_F(BwDamageNumbersSubsystemTest, ANumberExactlyItsTimeOldStaysAndOneAMomentOlderGoes)
{
    // A fresh world's real time is 0, so ages are the spawn times' negatives, exact.
    ASSERT_EQ(World->GetRealTimeSeconds(), 0.0);
    struct FCase
    {
        double Age;
        float Amount;
        bool bStays;
    };
    // The ages are deliberately out of order, so expired entries lie between live ones and a
    // removal that stopped at the first live entry would fail. The amounts serve as labels for the
    // survivors.
    const FCase Cases[] = {{0.9, 1.0f, false}, {0.8, 2.0f, true}, {0.8000001, 3.0f, false},
                           {0.5, 4.0f, true},  {0.0, 5.0f, true}, {0.81, 6.0f, false}};
    for (const FCase& Case : Cases)
    {
        // Written straight into Shown, since ShowNumbers would stamp the current time and leave no
        // way to choose an age.
        Numbers->Shown.push_back({FVector::ZeroVector, Case.Amount, EBwDamageNumberKind::Hit, -Case.Age, 0.0f});
    }
    TArray<float> Kept;
    for (const FBwShownDamageNumber& Number : Numbers->GetRecentNumbers())
    {
        Kept.push_back(Number.Amount);
    }
    EXPECT_EQ(Kept, (TArray<float>{2.0f, 4.0f, 5.0f})) << "the rest keep their order";
}
