#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwTeamSkillRanks.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRunReport.h"
#include "Profile/BwCrewMember.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillTypes.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwAIPlayerLearningPrivate
{
// A game moves the remembered taste and skills half way to what the people showed.
constexpr float LearnRate = 0.5f;

const ABwPlayerState* FirstHuman(const ABwGameState& State)
{
    for (const APlayerState* const Entry : State.PlayerArray)
    {
        if (const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry); Player && !Player->IsABot())
        {
            return Player;
        }
    }
    return nullptr;
}

float ShareOf(const FBwMeasureMix& Mix, const FString& Word)
{
    const char* const Words[] = {"hard-hitting", "crowd-clearing", "slowing", "support"};
    const float Values[] = {Mix.Damage, Mix.Crowd, Mix.Control, Mix.Support};
    for (int32 Measure = 0; Measure < 4; ++Measure)
    {
        if (Word.Equals(Words[Measure], ESearchCase::IgnoreCase))
        {
            return std::max(Values[Measure], 0.0f);
        }
    }
    return 0.0f;
}

int32 Percent(const float Share)
{
    return static_cast<int32>(BwRoundToInt64(static_cast<double>(Share) * 100.0));
}
} // namespace BwAIPlayerLearningPrivate

FBwMeasureMix ABwAIPlayer::GetRememberedTaste() const
{
    return {CrewMember.TasteDamage, CrewMember.TasteCrowd, CrewMember.TasteControl, CrewMember.TasteSupport};
}

FBwMeasureMix ABwAIPlayer::GetHumansBuildMix()
{
    FBwMeasureMix Mix;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return Mix;
    }
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        if (Owner && !Owner->IsABot() && Tower->HasSpec())
        {
            Mix += Team->GetTowerMeasures(*Tower);
        }
    }
    return Mix;
}

void ABwAIPlayer::LearnFromGame()
{
    using namespace BwAIPlayerLearningPrivate;
    ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Human = State ? FirstHuman(*State) : nullptr;
    if (!bHasCrewMember || !State || State->bWatching || State->MatchId.IsEmpty() || !Human)
    {
        return;
    }
    // A match played on after a win ends twice: the second end still counts its best wave, but the taste and
    // skills are learned from a game once.
    const bool bLearns = Personality.bLearns && !bLearnedFromGame;
    bLearnedFromGame = true;
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    FBwCrewMember& Record = Profile->FindOrAddCrewMember(CrewMember.Kind, CrewMember.Seat, Personality.CrewNames);
    if (!Record.LastMatchId.Equals(State->MatchId, ESearchCase::IgnoreCase))
    {
        Record.LastMatchId = State->MatchId;
        ++Record.Games;
    }
    Record.BestWave = std::max(Record.BestWave, State->WaveNumber);
    const FString Name = GetAIPlayerState() ? GetAIPlayerState()->GetPlayerName() : Personality.DisplayName.ToString();
    if (bLearns)
    {
        const FBwMeasureMix Built = GetHumansBuildMix();
        if (Built.Damage + Built.Crowd + Built.Control + Built.Support > 0.0f)
        {
            const FBwMeasureMix Old{Record.TasteDamage, Record.TasteCrowd, Record.TasteControl, Record.TasteSupport};
            const FBwMeasureMix Taste = BwLeanTowardBuild(Old, Built, LearnRate);
            ++Record.TasteGames;
            Record.TasteDamage = Taste.Damage;
            Record.TasteCrowd = Taste.Crowd;
            Record.TasteControl = Taste.Control;
            Record.TasteSupport = Taste.Support;
            float Share = 0.0f;
            const FString Word = BwLeadingMeasure(Taste, Share);
            if (!Word.IsEmpty())
            {
                FBwApprenticeNote& Note = State->RunReport.Apprentices.emplace_back();
                Note.Who = Name;
                Note.Word = Word;
                Note.Percent = Percent(Share);
                Note.Before = Percent(ShareOf(Old, Word));
                Note.Text = PickLine(Personality.Lines.NoteLearned, {{"player", Human->GetPlayerName()},
                                                                     {"taste", Word},
                                                                     {"before", FString::FromInt(Note.Before)},
                                                                     {"percent", FString::FromInt(Note.Percent)}});
            }
            UE_LOG(LogBwCore, Log,
                   "%s learned from game %d: its taste is damage %.0f%%, crowd %.0f%%, control %.0f%%, support %.0f%%.",
                   *Name, Record.TasteGames, Taste.Damage * 100.0f, Taste.Crowd * 100.0f, Taste.Control * 100.0f,
                   Taste.Support * 100.0f);
        }
        const TArray<FBwSkillRank> Seen = BwHumansAverageSkillRanks(*State);
        if (!Seen.empty() || !Record.LearnedSkills.empty())
        {
            Record.LearnedSkills = BwLearnApprenticeSkills(Record.LearnedSkills, Seen, LearnRate);
            ++Record.SkillGames;
            UE_LOG(LogBwCore, Log, "%s learned the skills from game %d: %d skills at rank 2 or more.", *Name,
                   Record.SkillGames, static_cast<int32>(Record.LearnedSkills.size()));
        }
    }
    CrewMember = Record;
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "%s couldn't keep the game in the profile: saving it failed.", *Name);
        return;
    }
    UE_LOG(LogBwCore, Log, "%s remembers the game: %d together, best wave %d.", *Name, Record.Games, Record.BestWave);
}
