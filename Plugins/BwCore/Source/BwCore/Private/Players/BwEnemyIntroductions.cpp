/*
 * Decides which enemy of a wave gets an introduction card and records the kinds a player has met.
 * BwPickBestiaryEntry chooses a forecast wave by phase, and BwFindEnemyToIntroduce walks its
 * groups for the first unmet kind that the endless lists hold and IsShown accepts.
 * FBwIntroductionSearch wraps that walk and repeats its last answer while the inputs look
 * unchanged. NoteMetEnemies adds met kinds to the controller's SeenEnemies and to the saved
 * profile.
 */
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

// Keeps one entry for a definition: a repeat can only lower its wave. Listed at 14 and then at 11,
// a kind holds its place in the list with wave 11.
void ListAt(TArray<FBwBestiaryEntry>& Listing, UBwEnemyDefinition* const Definition, const int32 Wave)
{
    const auto Found = std::find_if(Listing.begin(), Listing.end(),
                                    [Definition](const FBwBestiaryEntry& Entry) { return Entry.Enemy == Definition; });
    if (Found == Listing.end())
    {
        Listing.push_back({Definition, Wave});
        return;
    }
    Found->FirstWave = std::min(Found->FirstWave, Wave);
}
// The wave the listing of BwAllEnemyDefinitions gives the definition, without making it; false when not listed.
bool FindFirstWave(const UBwEnemyDefinition* const Definition, const UBwGameRules& Rules, int32& OutWave)
{
    bool bListed = false;
    // The first hit overwrites whatever OutWave held, and later ones can only lower it. Without a
    // hit OutWave is left untouched, so the return value has to be checked first.
    const auto Note = [&bListed, &OutWave](const int32 Wave)
    {
        OutWave = bListed ? std::min(OutWave, Wave) : Wave;
        bListed = true;
    };
    // These two loops use the same filters as BwAllEnemyDefinitions. They must change together, or
    // cards and listing would disagree on a kind's first wave.
    for (const FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
    {
        if (Entry.Enemy && Entry.Enemy.Get() == Definition)
        {
            Note(Entry.FirstWave);
        }
    }
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Rules.Endless.Bosses)
    {
        if (Boss && Boss->bIsBoss && Boss.Get() == Definition)
        {
            Note(Rules.Endless.BossEvery);
        }
    }
    return bListed;
}
} // namespace BwEnemyIntroductionsLocal

bool FBwBestiaryEntry::IsShown() const
{
    // A boss passes at a wave below 10 too; another enemy passes from wave 10 itself.
    return Enemy && (FirstWave >= BwEnemyIntroductionsLocal::NotableFromWave || Enemy->bIsBoss);
}

TArray<FBwBestiaryEntry> BwAllEnemyDefinitions(const UBwGameRules& Rules)
{
    TArray<FBwBestiaryEntry> Listing;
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
            // The bosses list gives no wave per boss, so BossEvery stands as the first wave of
            // each.
            BwEnemyIntroductionsLocal::ListAt(Listing, Boss.Get(), Rules.Endless.BossEvery);
        }
    }
    std::stable_sort(Listing.begin(), Listing.end(),
                     [](const FBwBestiaryEntry& A, const FBwBestiaryEntry& B) { return A.FirstWave < B.FirstWave; });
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

const FBwForecastWave* BwPickBestiaryEntry(const EBwMatchPhase Phase, const int32 WaveNumber,
                                           const TArray<FBwForecastWave>& Forecast,
                                           const TMap<int32, FBwForecastWave>& KnownWaves)
{
    switch (Phase)
    {
    case EBwMatchPhase::Building:
        return BwPickForecastWave(0, WaveNumber, Forecast, KnownWaves);
    case EBwMatchPhase::WaveInProgress:
        return BwPickForecastWave(1, WaveNumber, Forecast, KnownWaves);
    default:
        return nullptr;
    }
}

int32 BwLastFinishedWave(const EBwMatchPhase Phase, const int32 WaveNumber)
{
    // During wave 5 this gives 4, as that wave is still running; once the match has ended at wave
    // 5 it gives 5.
    return Phase == EBwMatchPhase::Won || Phase == EBwMatchPhase::Lost ? WaveNumber : WaveNumber - 1;
}

UBwEnemyDefinition* BwFindEnemyToIntroduce(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                           const UBwGameRules& Rules)
{
    return BwFindEnemyToIntroduce(Wave, Seen, {}, Rules);
}

UBwEnemyDefinition* BwFindEnemyToIntroduce(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                           const TSet<FName>& AlsoSeen, const UBwGameRules& Rules)
{
    // Asked every frame: each unseen kind is looked up in the endless lists alone, without making the listing.
    for (const FBwWaveGroup& Group : Wave.Wave.Groups)
    {
        UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
        // Being met goes by VisualId, so two definitions that share one count as the same kind
        // here.
        if (!Enemy || Seen.contains(Enemy->VisualId) || AlsoSeen.contains(Enemy->VisualId))
        {
            continue;
        }
        FBwBestiaryEntry Listed;
        // A kind in neither endless list gets no card, even if it is a boss.
        if (BwEnemyIntroductionsLocal::FindFirstWave(Enemy, Rules, Listed.FirstWave))
        {
            Listed.Enemy = Enemy;
            if (Listed.IsShown())
            {
                return Enemy;
            }
        }
    }
    return nullptr;
}

UBwEnemyDefinition* FBwIntroductionSearch::Find(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                                const TSet<FName>& AlsoSeen, const UBwGameRules& Rules)
{
    if (IsKept(Wave, Seen, AlsoSeen, Rules))
    {
        return KeptAnswer;
    }
    // The flag is separate from KeptAnswer because null is a valid answer, nobody to introduce,
    // and is worth keeping too.
    bKept = true;
    KeptRules = &Rules;
    KeptKinds.clear();
    for (const FBwWaveGroup& Group : Wave.Wave.Groups)
    {
        // Null kinds are stored as well, so that the indices match the wave's groups in IsKept.
        KeptKinds.push_back(Group.Enemy.Get());
    }
    KeptSeen = Seen.size();
    KeptAlsoSeen = AlsoSeen.size();
    KeptAnswer = BwFindEnemyToIntroduce(Wave, Seen, AlsoSeen, Rules);
    return KeptAnswer;
}

void FBwIntroductionSearch::Forget()
{
    // Clearing the flag is enough: the next Find refills the other fields before they are read
    // again.
    bKept = false;
}

bool FBwIntroductionSearch::IsKept(const FBwForecastWave& Wave, const TSet<FName>& Seen, const TSet<FName>& AlsoSeen,
                                   const UBwGameRules& Rules) const
{
    // The sets are compared by size alone, which is cheap. The equal count of kinds and groups is
    // what lets the loop below index both arrays.
    if (!bKept || KeptRules != &Rules || KeptSeen != Seen.size() || KeptAlsoSeen != AlsoSeen.size() ||
        KeptKinds.size() != Wave.Wave.Groups.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < KeptKinds.size(); ++Index)
    {
        // Order counts, since the search returns the first match: the same kinds in another order
        // are searched again.
        if (KeptKinds[Index] != Wave.Wave.Groups[Index].Enemy.Get())
        {
            return false;
        }
    }
    return true;
}

void ABwPlayerController::NoteMetEnemies(const TArray<UBwEnemyDefinition*>& Enemies, const TSet<FName>& Known)
{
    UBwPlayerProfile* Profile = nullptr;
    NoteMetEnemiesIn(Enemies, Known, Profile);
    // The profile is a fresh copy of the slot: what was added is kept only once it is saved.
    if (Profile)
    {
        UBwPlayerProfile::Save(Profile);
    }
}

void ABwPlayerController::NoteMetEnemiesIn(const TArray<UBwEnemyDefinition*>& Enemies, const TSet<FName>& Known,
                                           UBwPlayerProfile*& Profile)
{
    for (const UBwEnemyDefinition* const Enemy : Enemies)
    {
        // SeenEnemies grows as the loop runs, so a kind listed twice is handled once.
        if (!Enemy || Enemy->VisualId.IsNone() || Known.contains(Enemy->VisualId) ||
            SeenEnemies.contains(Enemy->VisualId))
        {
            continue;
        }
        SeenEnemies.insert(Enemy->VisualId);
        // Loaded at the first new kind and handed back through the reference. A Profile still null
        // afterwards tells the caller there is nothing to save, and one passed in already loaded
        // is reused.
        Profile = Profile ? Profile : UBwPlayerProfile::Get();
        if (Profile->AddSeenEnemy(Enemy->VisualId))
        {
            UE_LOG(LogBwCore, Log, "Met a new enemy: %s.", *Enemy->VisualId.ToString());
        }
    }
}
