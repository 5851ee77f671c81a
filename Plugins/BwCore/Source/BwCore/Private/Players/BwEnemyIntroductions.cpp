#include "Players/BwEnemyIntroductions.h"

#include "BwLog.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"

#include <algorithm>

namespace BwEnemyIntroductionsLocal
{
// Enemies the endless lists bring from this wave on are worth an introduction.
constexpr int32 NotableFromWave = 10;

void ListAt(TArray<FBwListedEnemy>& Listing, UBwEnemyDefinition* const Definition, const int32 Wave)
{
    const auto Found =
        std::find_if(Listing.begin(), Listing.end(),
                     [Definition](const FBwListedEnemy& Entry) { return Entry.Definition == Definition; });
    if (Found == Listing.end())
    {
        Listing.push_back({Definition, Wave});
        return;
    }
    Found->FirstWave = std::min(Found->FirstWave, Wave);
}
} // namespace BwEnemyIntroductionsLocal

TArray<FBwListedEnemy> BwAllEnemyDefinitions(const UBwGameRules& Rules)
{
    TArray<FBwListedEnemy> Listing;
    for (const FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
    {
        if (Entry.Enemy)
        {
            BwEnemyIntroductionsLocal::ListAt(Listing, Entry.Enemy.Get(), Entry.FirstWave);
        }
    }
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Rules.Endless.Bosses)
    {
        if (Boss && Boss->bIsBoss)
        {
            BwEnemyIntroductionsLocal::ListAt(Listing, Boss.Get(), Rules.Endless.BossEvery);
        }
    }
    std::stable_sort(Listing.begin(), Listing.end(),
                     [](const FBwListedEnemy& A, const FBwListedEnemy& B) { return A.FirstWave < B.FirstWave; });
    return Listing;
}

const FBwForecastWave* BwPickForecastWave(const uint8 Kind, const int32 WaveNumber,
                                          const TArray<FBwForecastWave>& Forecast,
                                          const TMap<int32, FBwForecastWave>& KnownWaves)
{
    if (Kind == 0)
    {
        return Forecast.empty() ? nullptr : &Forecast.front();
    }
    if (Kind == 1)
    {
        const auto Found = KnownWaves.find(WaveNumber);
        return Found == KnownWaves.end() ? nullptr : &Found->second;
    }
    return nullptr;
}

UBwEnemyDefinition* BwFindEnemyToIntroduce(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                           const UBwGameRules& Rules)
{
    const TArray<FBwListedEnemy> Listing = BwAllEnemyDefinitions(Rules);
    for (const FBwWaveGroup& Group : Wave.Wave.Groups)
    {
        UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
        const auto Listed = std::find_if(Listing.begin(), Listing.end(),
                                         [Enemy](const FBwListedEnemy& Entry) { return Entry.Definition == Enemy; });
        const bool bNotable = Enemy && Listed != Listing.end() &&
                              (Listed->FirstWave >= BwEnemyIntroductionsLocal::NotableFromWave || Enemy->bIsBoss);
        if (bNotable && !Seen.contains(Enemy->VisualId))
        {
            return Enemy;
        }
    }
    return nullptr;
}

void ABwPlayerController::NoteMetEnemies(const TArray<UBwEnemyDefinition*>& Enemies, const TSet<FName>& Known)
{
    UBwPlayerProfile* Profile = nullptr;
    for (const UBwEnemyDefinition* const Enemy : Enemies)
    {
        if (!Enemy || Enemy->VisualId.IsNone() || Known.contains(Enemy->VisualId) ||
            MetEnemies.contains(Enemy->VisualId))
        {
            continue;
        }
        MetEnemies.insert(Enemy->VisualId);
        Profile = Profile ? Profile : UBwPlayerProfile::Get();
        if (std::find(Profile->SeenEnemies.begin(), Profile->SeenEnemies.end(), Enemy->VisualId) ==
            Profile->SeenEnemies.end())
        {
            Profile->SeenEnemies.push_back(Enemy->VisualId);
        }
        UE_LOG(LogBwCore, Log, "Met a new enemy: %s.", *Enemy->VisualId.ToString());
    }
}
