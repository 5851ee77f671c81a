#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "NetTestPair.h"
#include "NetTestTypes.h"

#include <gtest/gtest.h>

namespace BwNetReplicationTestPrivate
{
class NetReplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    }

    // A test actor on the host, owned by the joiner's controller unless told otherwise.
    ANetTestActor* SpawnOnHost(AActor* Owner = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.Owner = Owner;
        return Pair.HostWorld()->SpawnActor<ANetTestActor>(FVector(10, 20, 30), FRotator(), Parameters);
    }

    ANetTestActor* WaitForCopy(const ANetTestActor* HostActor)
    {
        ANetTestActor* Copy = nullptr;
        Pair.TickUntil([&] { return (Copy = Pair.FindOnJoiner<ANetTestActor>(HostActor)) != nullptr; });
        return Copy;
    }

    FNetTestPair Pair;
};

TEST_F(NetReplicationTest, AnActorArrivesWithItsStateAndAServerCallComesBack)
{
    ANetTestActor* const HostActor = SpawnOnHost(Pair.JoinerControllerOnHost());
    HostActor->Health = 42;
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Health, 42);
    EXPECT_EQ(Copy->HealthAtBeginPlay, 42);
    EXPECT_EQ(Copy->GetLocalRole(), ROLE_SimulatedProxy);
    EXPECT_TRUE(Copy->GetActorLocation().Equals(FVector(10, 20, 30)));

    Copy->ServerSetHealth(7);
    EXPECT_EQ(Copy->Health, 42) << "a joiner's server call runs on the host, not here";
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Health == 7; }));
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Health == 7; }));
    EXPECT_EQ(HostActor->Heard, (TArray<FString>{"ServerSetHealth 7"}));
}
} // namespace BwNetReplicationTestPrivate
