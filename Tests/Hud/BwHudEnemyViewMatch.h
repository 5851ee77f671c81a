#pragma once

#include "BwHudRecordingMatch.h"
#include "Rules/BwEnemyDefinition.h"
#include "WorldActors/BwEnemy.h"

// An enemy at the origin of the recording match, seen from above and behind, for the marks drawn over it.
class FBwHudEnemyViewMatch : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        FMinimalViewInfo Eye;
        Eye.Location = FVector(-1500.0, 0.0, 1500.0);
        Eye.Rotation = FRotator(-45.0, 0.0, 0.0);
        Eye.FOV = 90.0f;
        View = FSceneView(Eye, FIntPoint(1280, 720));
        Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
        Enemy->Definition = Kind.Get();
        Enemy->Stats.MaxHealth = 100.0f;
        Enemy->Health = 100.0f;
        Enemy->Stats.Size = 1.0f;
    }
    // A frame through that eye.
    void Draw()
    {
        Canvas->BeginFrame(1280, 720, View);
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    }

    FSceneView View = FSceneView();
    TStrongObjectPtr<UBwEnemyDefinition> Kind{NewObject<UBwEnemyDefinition>()};
    ABwEnemy* Enemy = nullptr;
};
