// Introduction cards: the first time this player meets a notable kind of enemy, its card opens by itself, for the
// coming wave while building or the running one. The kinds met are kept in the profile across matches.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwEnemyIntroductions.h"
#include "Players/BwGameState.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"

#include <algorithm>
#include <climits>

namespace BwPlayerControllerIntrosPrivate
{
// -BwForgetEnemies empties the profile's met kinds once in a process, not again for each match.
bool bForgotEnemies = false;

TArray<UBwEnemyDefinition*> KindsOf(const FBwForecastWave& Wave)
{
    TArray<UBwEnemyDefinition*> Kinds;
    for (const FBwWaveGroup& Group : Wave.Wave.Groups)
    {
        if (Group.Enemy)
        {
            Kinds.push_back(Group.Enemy.Get());
        }
    }
    return Kinds;
}

// Whether the cache holds every forecast wave from the running one on. Most frames it does, and that is known
// without a walk: distinct wave numbers as many as the span from the first to the last are every number between.
bool KeepsEveryWave(const TMap<int32, FBwForecastWave>& Cache, const TArray<FBwForecastWave>& Forecast,
                    const int32 FromWave)
{
    int32 Lowest = INT32_MAX;
    int32 Highest = INT32_MIN;
    for (const FBwForecastWave& Wave : Forecast)
    {
        if (Wave.WaveNumber >= FromWave)
        {
            Lowest = std::min(Lowest, Wave.WaveNumber);
            Highest = std::max(Highest, Wave.WaveNumber);
        }
    }
    if (Lowest > Highest)
    {
        return true;
    }
    if (Cache.empty())
    {
        return false;
    }
    const int64 First = Cache.begin()->first;
    const int64 Last = Cache.rbegin()->first;
    return Last - First + 1 == static_cast<int64>(Cache.size()) && First <= Lowest && Highest <= Last;
}
} // namespace BwPlayerControllerIntrosPrivate

void ABwPlayerController::UpdateEnemyIntro(const ABwGameState* const State)
{
    using namespace BwPlayerControllerIntrosPrivate;
    if (!State || !State->Rules || State->bWatching)
    {
        return;
    }
    if (!bSeenLoaded)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        if (!bForgotEnemies && FParse::Param(FCommandLine::Get(), "BwForgetEnemies"))
        {
            bForgotEnemies = true;
            Profile->SeenEnemies.clear();
            UBwPlayerProfile::Save(Profile);
        }
        SeenEnemies.clear();
        SeenEnemies.insert(Profile->SeenEnemies.begin(), Profile->SeenEnemies.end());
        IntroSearch.Forget();
        bSeenLoaded = true;
    }
    TakeInForecast(*State);
    NoteMetWaves(*State);
    OpenEnemyIntroCard(*State);
}

void ABwPlayerController::ShowEnemyCard(UBwEnemyDefinition* const Kind, const float HealthScale, const int32 Wave,
                                        const bool bBoss, const int32 Count)
{
    PickForecastEnemy(Kind, HealthScale, Wave, bBoss, Count);
    bCardIntroducesEnemy = true;
}

void ABwPlayerController::TakeInForecast(const ABwGameState& State)
{
    using namespace BwPlayerControllerIntrosPrivate;
    if (KeepsEveryWave(ForecastCache, State.Forecast, State.WaveNumber))
    {
        return;
    }
    // The forecast comes in wave order, as the cache keeps it: one walk along both finds the waves not kept yet,
    // without a search for each every frame. Out of order it is still right, the hint only misses.
    auto Kept = ForecastCache.begin();
    for (const FBwForecastWave& Wave : State.Forecast)
    {
        if (Wave.WaveNumber < State.WaveNumber)
        {
            continue;
        }
        while (Kept != ForecastCache.end() && Kept->first < Wave.WaveNumber)
        {
            ++Kept;
        }
        if (Kept == ForecastCache.end() || Kept->first != Wave.WaveNumber)
        {
            Kept = ForecastCache.try_emplace(Kept, Wave.WaveNumber, Wave);
        }
    }
}

void ABwPlayerController::NoteMetWaves(const ABwGameState& State)
{
    using namespace BwPlayerControllerIntrosPrivate;
    const UBwGameRules& Rules = *State.Rules;
    UBwPlayerProfile* Profile = nullptr;
    // The running wave's ordinary kinds are met at once; its notable unseen ones wait for their card.
    TSet<FName> Waiting;
    if (State.Phase == EBwMatchPhase::WaveInProgress && State.WaveNumber != LastIntroWave)
    {
        if (const auto Running = ForecastCache.find(State.WaveNumber); Running != ForecastCache.end())
        {
            LastIntroWave = State.WaveNumber;
            // Made once a wave, not every frame: the kinds met before and those whose card showed this match.
            TSet<FName> Scratch = SeenEnemies;
            Scratch.insert(IntroducedThisMatch.begin(), IntroducedThisMatch.end());
            while (const UBwEnemyDefinition* const Notable = BwFindEnemyToIntroduce(Running->second, Scratch, Rules))
            {
                Scratch.insert(Notable->VisualId);
                Waiting.insert(Notable->VisualId);
            }
            NoteMetEnemiesIn(KindsOf(Running->second), Waiting, Profile);
        }
    }
    // Waves gone by: every kind in them is met, whether its card showed or not. The cache is in wave order, so
    // they are at its front.
    const int32 Limit = BwLastFinishedWave(State.Phase, State.WaveNumber);
    while (!ForecastCache.empty() && ForecastCache.begin()->first <= Limit)
    {
        NoteMetEnemiesIn(KindsOf(ForecastCache.begin()->second), {}, Profile);
        ForecastCache.erase(ForecastCache.begin());
    }
    // Saved once for all that this frame met.
    if (Profile)
    {
        UBwPlayerProfile::Save(Profile);
    }
}

void ABwPlayerController::OpenEnemyIntroCard(const ABwGameState& State)
{
    const FBwForecastWave* const Entry =
        BwPickBestiaryEntry(State.Phase, State.WaveNumber, State.Forecast, ForecastCache);
    // Most frames there is no kind to introduce: that is known before asking what the player has open.
    UBwEnemyDefinition* const Enemy =
        Entry ? IntroSearch.Find(*Entry, SeenEnemies, IntroducedThisMatch, *State.Rules) : nullptr;
    if (!Enemy || IsCardShown() || IsInMode() || bFocusMarkMode || bExtractPickMode || BuildTowerIndex != -1 ||
        MergeSourceTower.IsValid() || MovingTower.IsValid())
    {
        return;
    }
    IntroducedThisMatch.insert(Enemy->VisualId);
    int32 Count = 0;
    bool bBoss = false;
    float HealthScale = 1.0f;
    for (const FBwWaveGroup& Group : Entry->Wave.Groups)
    {
        if (Group.Enemy == Enemy)
        {
            Count = Group.Count;
            bBoss = Group.IsBossGroup();
            HealthScale = Group.HealthScale;
            break;
        }
    }
    ShowEnemyCard(Enemy, HealthScale * Entry->Wave.HealthMultiplier, Entry->WaveNumber, bBoss, Count);
    UE_LOG(LogBwCore, Log, "Enemy intro: %s, %s wave %d.", *Enemy->VisualId.ToString(),
           State.Phase == EBwMatchPhase::Building ? "coming in" : "in", Entry->WaveNumber);
}
