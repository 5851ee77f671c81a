// The rings around marked enemies, each in its marker's colour and gently pulsing, and while the player aims a
// mark, a fainter ring in their own colour around the enemy nearest the mouse.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BwHUDEnemyRingsPrivate
{
// Goes through the enemy registry to ring the marked enemies and, in mark-aiming mode, goes
// through it again for the living enemy closest to the mouse on screen. Both passes end in
// DrawEnemyRing, which projects the enemy to the canvas and strokes one shape twice, dark first
// and then coloured. An enemy can get both rings, since the search for the nearest ignores
// existing marks. DrawEnemyRing uses Canvas without testing it, so a caller has to do that first,
// as DrawEnemyMarks does.
constexpr int32 Segments = 28;
// How near the mouse an enemy must be for the aim ring, in pixels.
constexpr double AimReach = 70.0;
} // namespace BwHUDEnemyRingsPrivate

void ABwHUD::DrawEnemyMarks(const ABwGameState& GameState, const ABwPlayerController& Controller)
{
    using namespace BwHUDEnemyRingsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const UWorld* const World = GetWorld();
    const UBwEnemyRegistry* const Registry = World ? World->GetSubsystem<UBwEnemyRegistry>() : nullptr;
    if (!Rules || !Registry || !Canvas)
    {
        return;
    }
    // The sine moves this factor between 1.00 and 1.12, about once a second (2 pi / 6 = 1.05), so
    // a marked ring never shrinks below its base radius.
    const float Pulse = 1.06f + 0.06f * static_cast<float>(std::sin(6.0 * Clock.WorldSeconds));
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (Enemy && !Enemy->IsActorBeingDestroyed() && Enemy->MarkedBy != -1)
        {
            DrawEnemyRing(*Enemy, BwPlayerColour(Rules->PlayerColors, Enemy->MarkedBy), Pulse, 3.0f);
        }
    }
    if (!Controller.bFocusMarkMode || MousePosition.X < 0.0)
    {
        return;
    }
    const ABwEnemy* Nearest = nullptr;
    // Starting from the reach lets one comparison do both jobs: an enemy 70 pixels away or more
    // never wins, and of two equally near ones the first in the registry stays.
    double Best = AimReach;
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        FVector2D Point;
        if (!Enemy || !Enemy->IsAliveForShow() ||
            !ProjectAbove(Enemy->GetActorLocation(), Enemy->GetMarkHeight(), Point))
        {
            continue;
        }
        const double Distance = (Point - MousePosition).Size();
        if (Distance < Best)
        {
            Best = Distance;
            Nearest = Enemy;
        }
    }
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    if (Nearest && Player)
    {
        FLinearColor Own = BwPlayerColour(Rules->PlayerColors, Player->ColorIndex);
        Own.A = 0.7f;
        DrawEnemyRing(*Nearest, Own, 1.0f, 2.0f);
    }
}

void ABwHUD::DrawEnemyRing(const ABwEnemy& Enemy, const FLinearColor& Colour, const float SizeFactor,
                           const float Thickness)
{
    using namespace BwHUDEnemyRingsPrivate;
    FVector2D Centre;
    if (!ProjectAbove(Enemy.GetActorLocation(), Enemy.GetMarkHeight(), Centre))
    {
        return;
    }
    const float S = UIScale;
    // Sizes below 0.6 count as 0.6, which keeps small enemies' rings readable: at UIScale 1 and
    // factor 1, size 0.5 gives 34 * 0.6 = 20.4 pixels.
    const double R = S * 34.0 * std::max(Enemy.Stats.Size, 0.6f) * SizeFactor;
    const FLinearColor Shadow(0.0f, 0.0f, 0.0f, Colour.A * 0.55f);
    const auto Pass = [&](const FLinearColor& PassColour, const float Width)
    {
        const double Step = 2.0 * std::numbers::pi / Segments;
        for (int32 Segment = 0; Segment < Segments; ++Segment)
        {
            // Neighbouring segments share a corner, and the last one ends at a full turn, which
            // closes the ring.
            const double A0 = Step * Segment;
            const double A1 = Step * (Segment + 1);
            Canvas->K2_DrawLine(Centre + FVector2D(std::cos(A0), std::sin(A0)) * R,
                                Centre + FVector2D(std::cos(A1), std::sin(A1)) * R, Width, PassColour);
        }
        for (int32 Tick = 0; Tick < 4; ++Tick)
        {
            const FVector2D Along(std::cos(Tick * std::numbers::pi / 2.0), std::sin(Tick * std::numbers::pi / 2.0));
            Canvas->K2_DrawLine(Centre + Along * (1.25 * R), Centre + Along * (0.7 * R), Width, PassColour);
        }
    };
    // The shadow must go first: it is 2 * S wider, so the coloured pass on top leaves a dark rim
    // of S on both sides.
    Pass(Shadow, (Thickness + 2.0f) * S);
    Pass(Colour, Thickness * S);
}
