/*
 * Builds a small test world with known contents and checks the counts BwMakeMemoryObject reports
 * for it, then pins the rounding of bytes to whole MiB. The counts are taken from the world as it
 * is at the call, so the empty world is measured first and the filled one again afterwards.
 */
#include "Diagnostics/BwMachineInfo.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Diagnostics/BwDiagnosticFigures.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Particles/NiagaraComponent.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonObject.h"

#include <gtest/gtest.h>

TEST(BwMachineInfo, TheMemoryObjectCountsTheWorldsInstancesAndItsRunningEffects)
{
    FWorldCreationParams Params;
    Params.Map = "L_MemoryTest";
    FTestWorld World(Params);
    const TSharedRef<FJsonObject> Empty = BwMakeMemoryObject(World.Get());
    EXPECT_EQ(Empty->GetNumberField("instances"), 0);
    EXPECT_EQ(Empty->GetNumberField("effects"), 0);

    AActor* const Actor = World.Get()->SpawnActor<AActor>();
    ASSERT_NE(Actor, nullptr);
    UInstancedStaticMeshComponent* const Meshes = NewObject<UInstancedStaticMeshComponent>(Actor);
    Meshes->RegisterComponent();
    for (int32 Instance = 0; Instance < 3; ++Instance)
    {
        Meshes->AddInstance(FTransform(FVector(10.0 * Instance, 0.0, 0.0)));
    }
    // Of the three effects only this one is still running when the object is made, so the count is
    // 1.
    UNiagaraComponent* const Running = NewObject<UNiagaraComponent>(Actor);
    Running->RegisterComponent();
    Running->Activate();
    UNiagaraComponent* const Finished = NewObject<UNiagaraComponent>(Actor);
    Finished->RegisterComponent();
    Finished->Activate();
    Finished->DeactivateImmediate();
    UNiagaraComponent* const NeverStarted = NewObject<UNiagaraComponent>(Actor);
    // Turned off before registering, so that registering can't start the effect.
    NeverStarted->SetAutoActivate(false);
    NeverStarted->RegisterComponent();

    const TSharedRef<FJsonObject> Memory = BwMakeMemoryObject(World.Get());
    EXPECT_EQ(Memory->GetNumberField("instances"), 3);
    EXPECT_EQ(Memory->GetNumberField("effects"), 1);
    EXPECT_GT(Memory->GetNumberField("actors"), 0);

    // Without a world its counts are all 0, but the memory in use is still reported.
    const TSharedRef<FJsonObject> NoWorld = BwMakeMemoryObject(nullptr);
    EXPECT_EQ(NoWorld->GetNumberField("actors"), 0);
    EXPECT_EQ(NoWorld->GetNumberField("instances"), 0);
    EXPECT_EQ(NoWorld->GetNumberField("effects"), 0);
    EXPECT_GT(NoWorld->GetNumberField("usedMB"), 0);
}

TEST(BwMachineInfo, MegabytesAreWholeHalvesUp)
{
    // 1572864 bytes are exactly 1.5 MiB and round up to 2; one byte less rounds down to 1.
    const std::pair<double, double> Cases[] = {{1572864.0, 2.0}, {1572863.0, 1.0}, {0.0, 0.0}, {1048576.0, 1.0}};
    for (const auto& [Bytes, MiB] : Cases)
    {
        EXPECT_EQ(BwWholeMiB(Bytes), MiB) << Bytes;
    }
}
