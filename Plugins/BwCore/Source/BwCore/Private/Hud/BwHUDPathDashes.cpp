// Between waves the enemies' ways are drawn on the ground as dashes that march on by one segment every quarter
// second, so that the players see where the next wave will walk.

#include "Hud/BwHUD.h"
#include "Hud/BwPathDashes.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "WorldActors/BwEnemyPath.h"

#include <algorithm>
#include <cmath>

namespace BwHUDPathDashesPrivate
{
const FLinearColor DashColour(1.0f, 0.9f, 0.35f, 0.85f);
constexpr double Lift = 20.0;
} // namespace BwHUDPathDashesPrivate

int32 BwPathDashMarch(const double WorldSeconds)
{
    return static_cast<int32>(std::floor(4.0 * WorldSeconds));
}

bool BwIsPathDashShown(const int32 Segment, const int32 March)
{
    return (Segment - March) % 3 != 0;
}

void ABwHUD::DrawPathDash(const FVector& A, const FVector& B, const int32 Segment, const int32 March)
{
    using namespace BwHUDPathDashesPrivate;
    if (!BwIsPathDashShown(Segment, March))
    {
        return;
    }
    FVector2D From;
    FVector2D To;
    if (ProjectAbove(A, Lift, From) && ProjectAbove(B, Lift, To))
    {
        DrawLine(static_cast<float>(From.X), static_cast<float>(From.Y), static_cast<float>(To.X),
                 static_cast<float>(To.Y), DashColour, 4.0f * UIScale);
    }
}

void ABwHUD::DrawPathDashes(const ABwGameState& GameState)
{
    using namespace BwHUDPathDashesPrivate;
    UWorld* const World = GetWorld();
    if (GameState.Phase != EBwMatchPhase::Building || !Canvas || !World)
    {
        return;
    }
    const int32 March = BwPathDashMarch(Clock.WorldSeconds);
    if (UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>())
    {
        for (const TArray<FVector>& Line : Placement->GetPathLines())
        {
            BwForEachLineDash(Line, [this, March](const FVector& A, const FVector& B, const int32 Segment)
                              { DrawPathDash(A, B, Segment, March); });
        }
    }
    // The enemies' ways, each sampled once into a line of points a dash apart; the stretch past the last whole dash
    // is left bare, so a way shorter than a dash shows none.
    int32 Seen = 0;
    for (TActorIterator<ABwEnemyPath> It(World); It; ++It)
    {
        const ABwEnemyPath& Path = **It;
        if (Path.IsActorBeingDestroyed())
        {
            continue;
        }
        const double Length = Path.GetLength();
        if (Seen >= static_cast<int32>(PathDashLines.size()))
        {
            PathDashLines.emplace_back();
        }
        FBwSampledPath& Sampled = PathDashLines[static_cast<size_t>(Seen)];
        if (Sampled.Path.Get() != &Path || Sampled.Length != Length)
        {
            Sampled.Path = &Path;
            Sampled.Length = Length;
            Sampled.Points.clear();
            for (double Along = 0.0; Along <= Length; Along += BwPathDashLength)
            {
                Sampled.Points.push_back(Path.GetLocationAtDistance(static_cast<float>(Along)));
            }
        }
        BwForEachLineDash(Sampled.Points, [this, March](const FVector& A, const FVector& B, const int32 Segment)
                          { DrawPathDash(A, B, Segment, March); });
        ++Seen;
    }
    PathDashLines.resize(static_cast<size_t>(Seen));
}
