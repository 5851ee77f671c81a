/*
 * Runs the tutor's steps: Tick calls UpdateLessons, which completes the situation with figures
 * only this class can track, lets the pick functions choose, and shows the result. KnownLessons is
 * the working copy of the profile's list; it is filled on the first update that gets as far as
 * reading the situation and only grows afterwards. Names are written back to the profile when an
 * update has made it grow. The starting lives, the last gold and the start of the banking time
 * carry over from one update to the next.
 */
#include "AI/BwTutorSubsystem.h"

#include "AI/BwPersonaPacks.h"
#include "AI/BwTutorLessons.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTutorSituation.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

namespace BwTutorSubsystemPrivate
{
// Lessons and notes come at least this far apart in the world's real time.
constexpr double ShowGap = 20.0;
// The forgetting switch empties the profile's list once per process, not once per map.
bool bForgotLessons = false;

// Empties the profile's known names once per process when the switch is given.
void ForgetWhenAsked(UBwPlayerProfile& Profile)
{
    // The flag is tested first, so once the list has been emptied the names learned later in this
    // process stay.
    if (bForgotLessons || !FParse::Param(FCommandLine::Get(), BwForgetLessonsSwitch))
    {
        return;
    }
    // Set before the save, so a failed save doesn't lead to a second emptying on the next map.
    bForgotLessons = true;
    Profile.TutorLessons.clear();
    if (UBwPlayerProfile::Save(&Profile))
    {
        UE_LOG(LogBwCore, Log, "Tutor: the profile's lessons are forgotten.");
    }
}

// Adds to the profile every known name it lacks, in the order it was learned, and saves when any was added.
void RememberInProfile(const TArray<FName>& Learned, const TSet<FName>& Known)
{
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (!Profile)
    {
        return;
    }
    bool bAdded = false;
    const auto Add = [Profile, &bAdded](const FName Name)
    {
        // Keeps the list free of duplicates: a name in both Learned and Known is added once.
        if (std::find(Profile->TutorLessons.begin(), Profile->TutorLessons.end(), Name) == Profile->TutorLessons.end())
        {
            Profile->TutorLessons.push_back(Name);
            bAdded = true;
        }
    };
    // This map's names in the order learned, then any known name a freshly read profile lost (a failed save).
    for (const FName Name : Learned)
    {
        Add(Name);
    }
    for (const FName Name : Known)
    {
        Add(Name);
    }
    if (bAdded && !UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Tutor: couldn't save the lessons the player knows.");
    }
}
} // namespace BwTutorSubsystemPrivate

void UBwTutorSubsystem::Tick(const float DeltaTime)
{
    Super::Tick(DeltaTime);
    const UWorld* const World = GetWorld();
    // A dedicated server has no player of its own to teach.
    if (!World || World->GetNetMode() == NM_DedicatedServer || World->GetTimeSeconds() < NextUpdateTime)
    {
        return;
    }
    // Counted from now and not from the time that was due, so a long frame brings one update and
    // not a burst of them.
    NextUpdateTime = World->GetTimeSeconds() + 1.0;
    UpdateLessons();
}

TStatId UBwTutorSubsystem::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwTutorSubsystem, Tickables);
}

ABwPlayerState* UBwTutorSubsystem::FindExplainer() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    if (!Rules)
    {
        return nullptr;
    }
    UBwPersonaSubsystem* const Personas = UBwPersonaSubsystem::Get(GetWorld());
    for (APlayerState* const Each : State->PlayerArray)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Each);
        // A bot without a kind has no personality to look up.
        if (!Player || !Player->IsABot() || Player->AIKind.IsEmpty())
        {
            continue;
        }
        const FName Kind(Player->AIKind);
        // The persona subsystem is asked when there is one, since it may answer for kinds in its
        // own way; else the rules answer alone.
        const FBwAIPersonality* const Personality =
            Personas ? Personas->FindPersonality(*Rules, Kind) : Rules->FindAIPersonality(Kind);
        if (Personality && Personality->bExplains)
        {
            return Player;
        }
    }
    return nullptr;
}

void UBwTutorSubsystem::UpdateLessons()
{
    using namespace BwTutorSubsystemPrivate;
    UWorld* const World = GetWorld();
    const ABwGameState* const State = World ? BwGetGameState(World) : nullptr;
    if (!State)
    {
        return;
    }
    ABwPlayerState* const Explainer = FindExplainer();
    // Counts every bot, also one without a kind that FindExplainer passes over.
    const bool bAnyBot = std::any_of(State->PlayerArray.begin(), State->PlayerArray.end(),
                                     [](const APlayerState* Player) { return Player && Player->IsABot(); });
    // AI teammates play but none of them explains: the tutor keeps quiet.
    if (!Explainer && bAnyBot)
    {
        return;
    }
    FBwTutorSituation Situation;
    ABwTowerBase* LessonTower = nullptr;
    if (!BwTutorReadSituation(World, Situation, LessonTower))
    {
        return;
    }
    if (!bKnownLoaded)
    {
        // Set even when there is no profile, so the loading is tried once per world; the known set
        // then starts empty.
        bKnownLoaded = true;
        if (UBwPlayerProfile* const Profile = UBwPlayerProfile::Get())
        {
            // Must come before the copy below, or the forgotten names would still be known on this
            // map.
            ForgetWhenAsked(*Profile);
            KnownLessons.insert(Profile->TutorLessons.begin(), Profile->TutorLessons.end());
        }
    }
    // With 20 lives at the first update and 17 now, 3 are lost. Lives above the starting number
    // count as 0 lost.
    StartLives = StartLives == -1 ? State->Lives : StartLives;
    Situation.LivesLost = std::max(0, StartLives - State->Lives);

    const double Now = World->GetTimeSeconds();
    // Being too poor for the cheapest attacker, or having less gold than at the last update,
    // starts the time anew. If the player was last too poor at 39 s and gold hasn't fallen since,
    // BankedFor is 25 at 64 s.
    if (BankStartTime < 0.0 || Situation.SpendableGold < Situation.CheapestAttackerCost ||
        Situation.SpendableGold < LastGold)
    {
        BankStartTime = Now;
    }
    LastGold = Situation.SpendableGold;
    Situation.BankedFor = Now - BankStartTime;

    // Taken before the pick, which itself adds mastered lessons to the set.
    const size_t KnownBefore = KnownLessons.size();
    TArray<FName> Learned;
    TArray<int32> Mastered;
    const TOptional<int32> Lesson = BwPickTutorLesson(Situation, KnownLessons, &Mastered);
    for (const int32 Kind : Mastered)
    {
        Learned.push_back(BwTutorLessonName(Kind));
        UE_LOG(LogBwCore, Log, "Tutor lesson %s: the player already knows it.", *BwTutorLessonName(Kind).ToString());
    }

    const FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Tested after the pick, so mastered lessons are learned even while lessons are switched off.
    // Quiet chatter holds lessons back only when a teammate would have to say them.
    const bool bAllowed = Settings.bTutorLessons && (!Explainer || Settings.AIChatter != EBwAIChatter::Quiet) &&
                          World->GetRealTimeSeconds() - LastShownTime >= ShowGap;
    // A field note gets its turn only when no lesson is due.
    if (Lesson && bAllowed)
    {
        KnownLessons.insert(BwTutorLessonName(*Lesson));
        Learned.push_back(BwTutorLessonName(*Lesson));
        BwShowLesson(*this, *Lesson, Situation, Explainer, LessonTower);
    }
    else if (!bAnyBot && bAllowed)
    {
        // Field notes are never shown while AI teammates play.
        if (const TOptional<int32> Note = BwPickFieldNote(Situation, KnownLessons))
        {
            const FName Name = BwFieldNoteName(*Note);
            KnownLessons.insert(Name);
            Learned.push_back(Name);
            UE_LOG(LogBwCore, Log, "Field note %s.", *Name.ToString());
            BwShowFieldNoteBubble(*this, BwFieldNoteText(*Note));
        }
    }
    // Covers mastered lessons as well as the one just shown, so the profile isn't saved on updates
    // that teach nothing new.
    if (KnownLessons.size() > KnownBefore)
    {
        RememberInProfile(Learned, KnownLessons);
    }
}
