// Lines drawn on the ground and pings, on the drawing player's machine: the stroke sampled from the cursor, shown
// here at once and sent to the host in small batches that fit the host's caps; a stroke without a second point is
// a ping.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <algorithm>
#include <array>
#include <utility>

namespace BwPlayerControllerDrawingPrivate
{
constexpr double SendInterval = 0.1;
constexpr double MinPointStepSquared = 1600.0;
// The scripted test's line and ping, as world x and y over the road's start, and their game seconds after a
// second player is listed.
constexpr std::array<std::pair<double, double>, 3> DrawTestLine = {
    {{-2200.0, -1900.0}, {-1800.0, -1500.0}, {-1400.0, -1100.0}}};
constexpr std::pair<double, double> DrawTestPing = {-1000.0, -1500.0};
constexpr double DrawTestLineAfter = 3.0;
constexpr double DrawTestPingAfter = 5.0;
} // namespace BwPlayerControllerDrawingPrivate

bool ABwPlayerController::GetDrawPoint(FVector& OutPoint) const
{
    if (ScriptedDrawPoint)
    {
        OutPoint = *ScriptedDrawPoint;
        return true;
    }
    return GetCursorHitPoint(OutPoint);
}

bool ABwPlayerController::BeginStroke()
{
    FVector Point;
    const UWorld* const World = GetWorld();
    if (!World || !GetDrawPoint(Point))
    {
        return false;
    }
    ++DrawLineId;
    bDrawing = true;
    PendingPoints = {Point};
    LastDrawPoint = Point;
    DrawStartPoint = Point;
    PointsThisLine = 1;
    NextDrawFlushTime = World->GetRealTimeSeconds() + BwPlayerControllerDrawingPrivate::SendInterval;
    return true;
}

void ABwPlayerController::UpdateLineDrawing()
{
    using namespace BwPlayerControllerDrawingPrivate;
    if (!bDrawing)
    {
        return;
    }
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    if (!State || !State->Rules)
    {
        return;
    }
    FVector Point;
    if (PointsThisLine < State->Rules->DrawingMaxPointsPerLine && GetDrawPoint(Point) &&
        FVector::DistSquared(Point, LastDrawPoint) >= MinPointStepSquared)
    {
        PendingPoints.push_back(Point);
        LastDrawPoint = Point;
        ++PointsThisLine;
    }
    if (World->GetRealTimeSeconds() >= NextDrawFlushTime)
    {
        SendDrawBatch();
    }
}

bool ABwPlayerController::SendDrawBatch()
{
    using namespace BwPlayerControllerDrawingPrivate;
    UWorld* const World = GetWorld();
    if (!World)
    {
        return false;
    }
    NextDrawFlushTime = World->GetRealTimeSeconds() + SendInterval;
    // A stroke's first point waits for its second: a stroke that never takes one is a ping.
    if (PendingPoints.empty() || PointsThisLine < 2)
    {
        return false;
    }
    const ABwGameState* const State = BwGetGameState(World);
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(World);
    if (!State || !State->Rules || !Player || !Drawing)
    {
        return false;
    }
    // A batch the host takes for one token of its chatty budget; what's left goes with the next batch.
    const int32 Sent = std::min<int32>(static_cast<int32>(PendingPoints.size()), BwMostDrawBatchPoints);
    const TArray<FVector> Batch(PendingPoints.begin(), PendingPoints.begin() + Sent);
    Drawing->AddLinePoints(Player->GetPlayerId(), DrawLineId,
                           BwPlayerColour(State->Rules->PlayerColors, Player->ColorIndex), Batch);
    ServerDrawPoints(DrawLineId, TArray<FVector_NetQuantize>(Batch.begin(), Batch.end()));
    // The drawing subsystem and the host add a batch to the line of its id, so no point is sent twice.
    PendingPoints.erase(PendingPoints.begin(), PendingPoints.begin() + Sent);
    return true;
}

void ABwPlayerController::EndStroke()
{
    if (!bDrawing)
    {
        return;
    }
    bDrawing = false;
    if (PointsThisLine >= 2)
    {
        // Everything left goes, a batch at a time.
        while (SendDrawBatch())
        {
        }
        return;
    }
    ShowOwnPing(DrawStartPoint);
    ServerPing(DrawStartPoint);
}

void ABwPlayerController::ShowOwnPing(const FVector& Point) const
{
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(World);
    if (State && State->Rules && Player && Drawing)
    {
        Drawing->AddPing(Point, BwPlayerColour(State->Rules->PlayerColors, Player->ColorIndex), Player->GetPlayerId());
    }
}

void ABwPlayerController::RunDrawTest()
{
    using namespace BwPlayerControllerDrawingPrivate;
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    if (!Automation || !Automation->bDrawTest || !World || !State)
    {
        return;
    }
    FBwControllerAutomation& Test = *Automation;
    const double Now = World->GetTimeSeconds();
    if (Test.DrawTestStartedAt < 0.0)
    {
        // A drawing is for someone else to see.
        if (State->PlayerArray.size() > 1)
        {
            Test.DrawTestStartedAt = Now;
        }
        return;
    }
    // One point a frame, through the same sampling the cursor's points take.
    const int32 LinePoints = static_cast<int32>(DrawTestLine.size());
    if (Test.DrawTestStep == 0 && Now >= Test.DrawTestStartedAt + DrawTestLineAfter)
    {
        UE_LOG(LogBwCore, Log, "DrawTest: drawing a line.");
        ScriptedDrawPoint = GroundPointAt(DrawTestLine[0].first, DrawTestLine[0].second);
        BeginStroke();
        Test.DrawTestStep = 1;
    }
    else if (Test.DrawTestStep > 0 && Test.DrawTestStep < LinePoints)
    {
        const auto& [X, Y] = DrawTestLine[static_cast<size_t>(Test.DrawTestStep)];
        ScriptedDrawPoint = GroundPointAt(X, Y);
        ++Test.DrawTestStep;
    }
    else if (Test.DrawTestStep == LinePoints)
    {
        EndStroke();
        ScriptedDrawPoint.reset();
        ++Test.DrawTestStep;
    }
    else if (Test.DrawTestStep > LinePoints && Now >= Test.DrawTestStartedAt + DrawTestPingAfter)
    {
        UE_LOG(LogBwCore, Log, "DrawTest: pinging.");
        ScriptedDrawPoint = GroundPointAt(DrawTestPing.first, DrawTestPing.second);
        BeginStroke();
        EndStroke();
        ScriptedDrawPoint.reset();
        Test.bDrawTest = false;
    }
}
