#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"

namespace BwGameModeForecastPrivate
{
// How many waves ahead the players are shown.
constexpr int32 ForecastWaves = 10;
} // namespace BwGameModeForecastPrivate

void ABwGameMode::UpdateForecast()
{
    ABwGameState* const State = GetBwGameState();
    if (!State || !LoadedRules)
    {
        return;
    }
    TArray<FBwForecastWave> Waves;
    const int32 First = WaveIndex + 2;
    for (int32 Number = First; Number < First + BwGameModeForecastPrivate::ForecastWaves; ++Number)
    {
        FBwForecastWave Forecast;
        Forecast.WaveNumber = Number;
        Forecast.Wave = GetWaves().GetWaveGroups(Number);
        if (Forecast.Wave.Groups.empty())
        {
            continue;
        }
        // The first forecast of a wave stays: the forecast check compares the wave that comes with it.
        FirstForecasts.emplace(Number, DescribeWaveGroups(Forecast.Wave));
        Waves.push_back(std::move(Forecast));
    }
    State->SetForecast(Waves);
}
