#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Math/IntPoint.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Theme/BwThemeSubsystem.h"

// What the pictures of the built-in theme share.
namespace BwThemedPicture
{
// A game instance dressed in the project's default theme, as the game starts: its plug-in loads and its assets
// stream in over the first ticks.
inline UBwThemeSubsystem* StartThemed(UGameInstance& GameInstance)
{
    GameInstance.Init();
    UBwThemeSubsystem* const Themes = GameInstance.GetSubsystem<UBwThemeSubsystem>();
    for (int32 Tick = 0; Tick < 200 && Themes && !Themes->ActiveTheme; ++Tick)
    {
        FTSTicker::GetCoreTicker().Tick(0.0f);
    }
    return Themes;
}

// The average colour of a small square of the picture around a point.
inline FVector AverageAt(const TArray<uint8>& Rgba, const FIntPoint Size, const FVector2D Centre, const int32 Half = 2)
{
    FVector Sum(0.0, 0.0, 0.0);
    int32 Count = 0;
    for (int32 Y = static_cast<int32>(Centre.Y) - Half; Y <= static_cast<int32>(Centre.Y) + Half; ++Y)
    {
        for (int32 X = static_cast<int32>(Centre.X) - Half; X <= static_cast<int32>(Centre.X) + Half; ++X)
        {
            if (X < 0 || Y < 0 || X >= Size.X || Y >= Size.Y)
            {
                continue;
            }
            const uint8* const P = &Rgba[static_cast<size_t>((Y * Size.X + X) * 4)];
            Sum += FVector(P[0], P[1], P[2]);
            ++Count;
        }
    }
    return Count > 0 ? Sum / Count : Sum;
}
} // namespace BwThemedPicture
