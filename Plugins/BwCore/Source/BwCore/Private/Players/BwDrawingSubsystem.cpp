/*
 * Keeps two bounded lists, drawn strokes and pings, stamping entries with the world's real time as
 * they come in. Adding to a full list drops its front entry, and Prune, which a caller has to run,
 * drops what has outlived its time. Stamps and pruning read the same clock through Now, so an age
 * is a plain difference.
 */
#include "Players/BwDrawingSubsystem.h"

#include "Engine/World.h"

#include <algorithm>

double UBwDrawingSubsystem::Now() const
{
    const UWorld* const World = GetWorld();
    return World ? World->GetRealTimeSeconds() : 0.0;
}

void UBwDrawingSubsystem::AddLinePoints(const int32 PlayerId, const int32 LineId, const FLinearColor& Colour,
                                        const TArray<FVector>& Points)
{
    if (Points.empty())
    {
        return;
    }
    // A known pair of ids extends its stroke in place, so the list stays in order of first
    // appearance, whichever stroke got points last.
    auto Found = std::find_if(Strokes.begin(), Strokes.end(),
                              [PlayerId, LineId](const FBwDrawnStroke& Stroke)
                              { return Stroke.PlayerId == PlayerId && Stroke.LineId == LineId; });
    if (Found == Strokes.end())
    {
        if (static_cast<int32>(Strokes.size()) >= BwMostStrokes)
        {
            Strokes.erase(Strokes.begin());
        }
        FBwDrawnStroke Stroke;
        Stroke.PlayerId = PlayerId;
        Stroke.LineId = LineId;
        Stroke.Colour = Colour;
        Strokes.push_back(std::move(Stroke));
        Found = Strokes.end() - 1;
    }
    // A line holding 390 of its 400 points takes 10 of a batch of 24 and drops the rest; a full
    // one takes 0, yet its time is still renewed below.
    const int32 Room = std::max(BwMostStrokePoints - static_cast<int32>(Found->Points.size()), 0);
    const int32 Taken = std::min(Room, static_cast<int32>(Points.size()));
    Found->Points.insert(Found->Points.end(), Points.begin(), Points.begin() + Taken);
    Found->Time = Now();
}

void UBwDrawingSubsystem::AddPing(const FVector& Location, const FLinearColor& Colour, const int32 PlayerId)
{
    if (static_cast<int32>(Pings.size()) >= BwMostPings)
    {
        Pings.erase(Pings.begin());
    }
    Pings.push_back({Location, Colour, PlayerId, Now()});
}

void UBwDrawingSubsystem::Prune(const float DrawingSeconds, const float PingSeconds)
{
    const double Time = Now();
    std::erase_if(Strokes, [Time, DrawingSeconds](const FBwDrawnStroke& Stroke)
                  { return Time - Stroke.Time > static_cast<double>(DrawingSeconds); });
    std::erase_if(Pings, [Time, PingSeconds](const FBwDrawnPing& Ping)
                  { return Time - Ping.Time > static_cast<double>(PingSeconds); });
}
