/*
 * Carries what an AI seat learns from the people it plays with into the player profile, and keeps
 * the seat's own Memory in step with it. At the end of a game FoldGameInto changes the seat's
 * record in the profile, the caller saves the profile, and only then does TellRemembered log how
 * that went. BwLearnFromGame does this for a whole crew with one save, LearnFromGame for a single
 * seat. During a game NoteTasteAtWave remarks on the people's builds without learning from them,
 * and RememberAnswer stores and saves a yes or no to a merge at once.
 */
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
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillTypes.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwAIPlayerLearningPrivate
{
// A game moves the remembered taste and skills half way to what the people showed.
constexpr float LearnRate = 0.5f;
// The refusals a crew member keeps.
constexpr int32 MostRefused = 12;

// Turns a share into a whole percentage, rounded: 0.347 becomes 35.
int32 Percent(const float Share)
{
    return static_cast<int32>(BwRoundToInt64(static_cast<double>(Share) * 100.0));
}
} // namespace BwAIPlayerLearningPrivate

FBwMeasureMix ABwAIPlayer::GetRememberedTaste() const
{
    return {Memory.TasteDamage, Memory.TasteCrowd, Memory.TasteControl, Memory.TasteSupport};
}

// Adds up the measures of the towers that people own, leaving out those of bots. These are totals,
// not shares, so more towers give larger numbers. Without a team the mix comes back as it was
// created.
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

// Changes the profile in memory only; true tells the caller that there is something to save. It
// returns false, with nothing touched, for a seat without memory, a watched match, a match without
// an id or one with no person in it.
bool ABwAIPlayer::FoldGameInto(UBwPlayerProfile& Profile)
{
    using namespace BwAIPlayerLearningPrivate;
    ABwGameState* const State = BwGetGameState(GetWorld());
    const FString Human = GetFirstHumanName();
    if (!bHasMemory || !State || State->bWatching || State->MatchId.IsEmpty() || Human.IsEmpty())
    {
        return false;
    }
    // A match played on after a win ends twice: the second end still counts its best wave, but the taste and
    // skills are learned from a game once.
    const bool bLearns = Personality.bLearns && !bLearnedFromGame;
    // Set after bLearns has been worked out, so this call can still learn and later ones can't.
    bLearnedFromGame = true;
    FBwCrewMember& Record = Profile.FindOrAddCrewMember(Memory.Kind, Memory.Seat, Personality.CrewNames);
    // The match id keeps one match from counting as two games. If it ends at wave 20 and again at
    // wave 27, Games goes up once while BestWave still rises to 27.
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
        // If the people built nothing measurable there is no taste to lean toward, so the old one
        // stays and the game isn't counted in TasteGames.
        if (Built.Damage + Built.Crowd + Built.Control + Built.Support > 0.0f)
        {
            // Copied before the record is overwritten, because the note below also reports the
            // share the leading measure had before this game.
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
                Note.Before = Percent(BwMeasureShare(Old, Word));
                Note.Text = PickLine(Personality.Lines.NoteLearned, {{"player", Human},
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
        // With nothing seen but something remembered the step still runs, so a game in which
        // people ranked no skills counts too. It is skipped only when both are empty.
        if (!Seen.empty() || !Record.LearnedSkills.empty())
        {
            Record.LearnedSkills = BwLearnApprenticeSkills(Record.LearnedSkills, Seen, LearnRate);
            ++Record.SkillGames;
            UE_LOG(LogBwCore, Log, "%s learned the skills from game %d: %d skills at rank 2 or more.", *Name,
                   Record.SkillGames, static_cast<int32>(Record.LearnedSkills.size()));
        }
    }
    // Record belongs to the profile. Copying it back lets the seat go on with the new taste and
    // skills, and TellRemembered reads its numbers from here.
    Memory = Record;
    return true;
}

void ABwAIPlayer::TellRemembered(const bool bSaved) const
{
    const FString Name = GetAIPlayerState() ? GetAIPlayerState()->GetPlayerName() : Personality.DisplayName.ToString();
    if (!bSaved)
    {
        UE_LOG(LogBwCore, Warning, "%s couldn't keep the game in the profile: saving it failed.", *Name);
        return;
    }
    UE_LOG(LogBwCore, Log, "%s remembers the game: %d together, best wave %d.", *Name, Memory.Games, Memory.BestWave);
}

void ABwAIPlayer::LearnFromGame()
{
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (FoldGameInto(*Profile))
    {
        TellRemembered(UBwPlayerProfile::Save(Profile));
    }
}

// Folds all the seats in before saving, so a crew costs one write. Seats that are gone or had
// nothing to fold are left out, and if none is left the profile isn't saved.
void BwLearnFromGame(const TArray<TWeakObjectPtr<ABwAIPlayer>>& Seats)
{
    // One profile for the whole crew, saved once.
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    TArray<ABwAIPlayer*> Learned;
    for (const TWeakObjectPtr<ABwAIPlayer>& Seat : Seats)
    {
        if (ABwAIPlayer* const AI = Seat.Get(); AI && AI->FoldGameInto(*Profile))
        {
            Learned.push_back(AI);
        }
    }
    if (Learned.empty())
    {
        return;
    }
    const bool bSaved = UBwPlayerProfile::Save(Profile);
    for (const ABwAIPlayer* const AI : Learned)
    {
        AI->TellRemembered(bSaved);
    }
}

void ABwAIPlayer::NoteTasteAtWave(const int32 Wave)
{
    using namespace BwAIPlayerLearningPrivate;
    ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Player = GetAIPlayerState();
    if (!Personality.bLearns || !State || !Player || State->bWatching)
    {
        return;
    }
    float Share = 0.0f;
    // Turned into shares first, so that Share can be shown as a percentage. An empty word means
    // that no measure leads, and then there is nothing to remark on.
    const FString Word = BwLeadingMeasure(BwMeasureShares(GetHumansBuildMix()), Share);
    if (Word.IsEmpty())
    {
        return;
    }
    const FString Human = GetFirstHumanName();
    FBwApprenticeNote Note;
    Note.Who = Player->GetPlayerName();
    Note.Wave = Wave;
    Note.Word = Word;
    Note.Percent = Percent(Share);
    // -1 marks a note with no earlier share to compare with, unlike the notes made at the end of a
    // game.
    Note.Before = -1;
    Note.Text = PickLine(Personality.Lines.NoteSeen, {{"player", Human},
                                                      {"wave", FString::FromInt(Wave)},
                                                      {"percent", FString::FromInt(Note.Percent)},
                                                      {"taste", Word}});
    // The quiet setting silences only the spoken line; the note still goes into the run report.
    if (FBwPlayerSettings::Get().AIChatter != EBwAIChatter::Quiet)
    {
        Say(Note.Text);
    }
    State->RunReport.Apprentices.push_back(Note);
}

void ABwAIPlayer::RememberAnswer(const bool bYes)
{
    using namespace BwAIPlayerLearningPrivate;
    TArray<FString>& Refused = Memory.Refused;
    // Any earlier entry goes first. A yes thus clears an old refusal, and a repeated no moves to
    // the newest end instead of standing there twice.
    Refused.erase(std::remove(Refused.begin(), Refused.end(), MergeInQuestion), Refused.end());
    if (!bYes)
    {
        Refused.push_back(MergeInQuestion);
        if (static_cast<int32>(Refused.size()) > MostRefused)
        {
            // New refusals go to the back, so the front one is the oldest: a thirteenth pushes it
            // out.
            Refused.erase(Refused.begin());
        }
    }
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // Only the refusals are written to the record. It has to match Memory, because FoldGameInto
    // later replaces Memory with the record and would otherwise lose this answer.
    Profile->FindOrAddCrewMember(Memory.Kind, Memory.Seat, Personality.CrewNames).Refused = Refused;
    const FString Name = GetAIPlayerState() ? GetAIPlayerState()->GetPlayerName() : Personality.DisplayName.ToString();
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "%s couldn't keep the answer in the profile: saving it failed.", *Name);
        return;
    }
    UE_LOG(LogBwCore, Log, "%s remembers %s: %s.", *Name, bYes ? "a yes" : "a no", *MergeInQuestion);
}
