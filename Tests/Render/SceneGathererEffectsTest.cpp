/*
 * Checks how a particle effect reaches the scene draw list. The fixture builds a two-emitter
 * system; the test spawns it in a test world, ticks once and gathers through a fixed view, then
 * reads the draws and the instances they index. A second gather after the effect is shut down
 * shows that the same list is refilled from the world's present state.
 */
#include "Scene/SceneGatherer.h"
#include "UObject/ObjectGlobals.h"

#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraFunctionLibrary.h"
#include "Particles/NiagaraSystem.h"
#include "RenderTestSupport.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwSceneGathererEffectsTest
{
using namespace BwRenderTest;

// The eye 1000 behind the origin on X, looking along +X, with an effect of two emitters: an additive burst of
// sparks and a translucent beam.
class SceneGathererEffectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        System = NewObject<UNiagaraSystem>();
        FNiagaraEmitterSpec Sparks;
        Sparks.BurstCount = 5;
        // Equal ends leave no spread or fade, so size, colour and lifetime are exact numbers; two
        // seconds outlasts the single 0.05 s tick.
        Sparks.LifetimeMin = Sparks.LifetimeMax = 2.0f;
        Sparks.SizeStart = Sparks.SizeEnd = 50.0f;
        Sparks.ColorStart = Sparks.ColorEnd = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);
        FNiagaraEmitterSpec Beam;
        Beam.Kind = ENiagaraEmitterKind::Beam;
        // Not additive, so its blend mode differs from the sparks', which is how the test tells
        // the two draws apart.
        Beam.bAdditive = false;
        Beam.ColorStart = FLinearColor(0.0f, 1.0f, 0.0f, 1.0f);
        System->Emitters = {Sparks, Beam};
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    UNiagaraSystem* System = nullptr;
    FSceneGatherer Gatherer;
    FSceneDrawList DrawList;
    FSceneView View = MakeViewLookingAt(FVector(-1000.0, 0.0, 0.0), FVector::ZeroVector, FIntPoint(400, 200));
};
} // namespace BwSceneGathererEffectsTest

using BwSceneGathererEffectsTest::SceneGathererEffectsTest;

TEST_F(SceneGathererEffectsTest, SpritesFaceTheEyeAndBeamsSpanTheirPointsOneDrawPerEmitter)
{
    UNiagaraComponent* const Effect =
        UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector);
    ASSERT_NE(Effect, nullptr);
    Effect->SetVariableVec3("BeamStart", FVector(0.0, -300.0, 0.0));
    Effect->SetVariableVec3("BeamEnd", FVector(0.0, 300.0, 0.0));
    Effect->SetVariableFloat("BeamWidth", 20.0f);
    World.TickFrames(1, 0.05f);
    Gatherer.Gather(*World.Get(), View, DrawList);

    EXPECT_TRUE(DrawList.OpaqueDraws.empty());
    ASSERT_EQ(DrawList.TranslucentDraws.size(), 2u);
    const FMeshDraw* Sparks = nullptr;
    const FMeshDraw* Beam = nullptr;
    // The order of the draws is not assumed. Were both of one blend mode, one pointer would stay
    // null and fail the assertions below.
    for (const FMeshDraw& Draw : DrawList.TranslucentDraws)
    {
        (Draw.BlendMode == BLEND_Additive ? Sparks : Beam) = &Draw;
    }
    ASSERT_NE(Sparks, nullptr);
    ASSERT_NE(Beam, nullptr);
    EXPECT_EQ(Beam->BlendMode, BLEND_Translucent);
    EXPECT_TRUE(Sparks->bTwoSided);
    EXPECT_EQ(Sparks->ShadingModel, EMaterialShadingModel::Unlit);
    ASSERT_EQ(Sparks->NumInstances, 5u);
    ASSERT_EQ(Beam->NumInstances, 1u);

    // A sprite's plane turns its face (+Z) to the eye (-X here) and is 50 cm across: 0.5 plane widths.
    const FMeshInstanceData& Spark = DrawList.Instances[Sparks->FirstInstance];
    // Columns holds three rows of four floats, indexed row * 4 + column: columns 0 to 2 are the
    // plane's axes and column 3 its position. Index 2 is thus the X part of the Z axis.
    EXPECT_NEAR(Spark.Columns[0 * 4 + 2], -1.0f, 1e-5f) << "the face's X";
    EXPECT_NEAR(Spark.Columns[1 * 4 + 0], 0.5f, 1e-5f) << "across, on Y";
    EXPECT_NEAR(Spark.Columns[2 * 4 + 0], 0.0f, 1e-5f);
    EXPECT_NEAR(Spark.Color[0], 1.0f, 1e-5f);
    EXPECT_NEAR(Spark.Color[1], 0.5f, 1e-5f);
    EXPECT_NEAR(Spark.Params[2], 1.0f, 1e-5f) << "sprites are round";

    // The beam: 600 long on Y (6 plane widths), 20 wide (0.2), centred on the origin, green, solid.
    const FMeshInstanceData& Strip = DrawList.Instances[Beam->FirstInstance];
    EXPECT_NEAR(Strip.Columns[1 * 4 + 0], 6.0f, 1e-4f);
    // The sign is dropped because the width axis may point either way along Z.
    EXPECT_NEAR(std::abs(Strip.Columns[2 * 4 + 1]), 0.2f, 1e-4f);
    EXPECT_NEAR(Strip.Columns[0 * 4 + 3], 0.0f, 1e-4f);
    EXPECT_NEAR(Strip.Columns[1 * 4 + 3], 0.0f, 1e-4f);
    EXPECT_NEAR(Strip.Color[1], 1.0f, 1e-5f);
    EXPECT_NEAR(Strip.Params[2], 0.0f, 1e-5f);

    // Pooled away, it draws nothing.
    Effect->DeactivateImmediate();
    // The pointers and references taken above lead into DrawList, so they must not be read once
    // this gather refills it.
    Gatherer.Gather(*World.Get(), View, DrawList);
    EXPECT_TRUE(DrawList.TranslucentDraws.empty());
}
