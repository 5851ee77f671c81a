/*
 * Chooses which lesson or field note fits a snapshot of the player's situation, and puts its words
 * before the player. The two pick functions judge only that snapshot and the set of known names.
 * Neither marks its own result as known, so the caller must add the name or the same one is picked
 * again. The two show functions stamp the tutor's LastShownTime, which the caller uses to space
 * them out.
 */
#include "AI/BwTutorLessons.h"

#include "AI/BwTutorSubsystem.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwFillBlanks.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTutorSituation.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Text/Text.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwShortScaleText.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace BwTutorLessonsPrivate
{
// The values index LessonTexts, so a new lesson needs its line at the same place there. IsMastered
// and IsDue treat each value they don't name as Merge.
enum ELesson : int32
{
    FirstTower = 0,
    BankedGold = 1,
    BeaconBeam = 2,
    Merge = 3,
};

// The values index both NoteNames and NoteTexts, so the three must keep one order.
enum ENote : int32
{
    BossNext = 0,
    LifeLost = 1,
};

// Each word in braces must be a key of the map in BwFillLessonText.
constexpr std::array<const char*, 4> LessonTexts = {
    "Pick a tower from the bar, then click beside the road. A tower near a bend sees enemies longest.",
    "You're holding {gold} gold, and unspent gold defends nothing. Build or upgrade before the next wave.",
    "Build two Beacons with a tower between them: they speed up nearby towers and make a beam across it.",
    "Your {tower} stands in a beam: select it, press {key}, then click another of your towers to merge them.",
};
// These names are stored in the profile as known, so a renamed note counts as new and is shown
// once more.
constexpr std::array<const char*, 2> NoteNames = {"FieldNote.BossNext", "FieldNote.LifeLost"};
constexpr std::array<const char*, 2> NoteTexts = {
    "A boss comes next wave: one enemy with huge health. Upgrade towers along its road and keep some gold ready.",
    "An enemy got through. Add a tower where it slipped past, or near the exit.",
};
// Nothing is due while the player finds their feet.
constexpr double FirstDueAt = 8.0;
// Seconds of world time, compared with the BankedFor that UpdateLessons works out.
constexpr double BankedGoldDueAfter = 25.0;
constexpr int32 BeaconLessonWave = 3;
// Gold from here up is written in the short-scale form.
constexpr double ShortScaleFrom = 1.0e12;
const FString FieldNoteLabel = "Field note";

// Whether the player has already done what the lesson teaches; such a lesson is passed over
// without being shown.
bool IsMastered(const int32 Lesson, const FBwTutorSituation& Situation)
{
    switch (Lesson)
    {
    case FirstTower:
        return Situation.Towers > 0;
    case BankedGold:
        // Either sign of spending is enough: one tower of tier 2 counts, one of tier 1 doesn't.
        return Situation.Towers >= 2 || Situation.HighestTier >= 2;
    case BeaconBeam:
        // A merged tower counts too, so the lesson doesn't come back when no tower stands in a
        // beam just now.
        return Situation.bTowerInBeam || Situation.MergedTowers >= 1;
    default:
        return Situation.MergedTowers > 0;
    }
}

// Whether the moment suits a lesson. BwPickTutorLesson asks this only for a lesson that is neither
// known nor mastered.
bool IsDue(const int32 Lesson, const FBwTutorSituation& Situation)
{
    if (Situation.Time < FirstDueAt)
    {
        return false;
    }
    switch (Lesson)
    {
    case FirstTower:
        // Without the test above 0, a cost of 0 would make the lesson due with no gold at all.
        return Situation.CheapestAttackerCost > 0 && Situation.SpendableGold >= Situation.CheapestAttackerCost;
    case BankedGold:
        return Situation.BankedFor >= BankedGoldDueAfter;
    // With an aura tower at 150 gold, none standing asks for 300 and one for 150. Three still ask
    // for 150, as 2 - 3 = -1 is raised to 1.
    case BeaconBeam:
        // Gold for the Beacons still missing of two, and for one at least.
        return Situation.WaveNumber >= BeaconLessonWave && Situation.AttackingTowers >= 1 &&
               Situation.AuraTowerCost > 0 &&
               Situation.SpendableGold >=
                   Situation.AuraTowerCost * std::max<int64>(1, 2 - static_cast<int64>(Situation.AuraTowers));
    default:
        return Situation.bTowerInBeam && Situation.bCanMergeInBeam;
    }
}

FString GoldText(const int64 Gold)
{
    // A double holds whole numbers exactly far beyond 1.0e12, so amounts written out in full lose
    // nothing here.
    const double Value = static_cast<double>(Gold);
    if (std::abs(Value) >= ShortScaleFrom)
    {
        return BwShortScaleText(Value, 3);
    }
    return FText::AsNumber(BwRoundToInt64(Value)).ToString();
}

// Where the lesson points: the tower for the beam and merge lessons.
TOptional<FVector> LessonLocation(const int32 Lesson, const ABwTowerBase* const LessonTower)
{
    // The other lessons get no place even when a tower is passed, so their text comes without a
    // ping.
    if ((Lesson == BeaconBeam || Lesson == Merge) && LessonTower)
    {
        return LessonTower->GetActorLocation();
    }
    return TOptional<FVector>();
}

// UpdateLessons compares LastShownTime with this same clock; a stamp in world time would upset the
// gap between lessons.
double RealTime(const UWorld* const World)
{
    return World ? World->GetRealTimeSeconds() : 0.0;
}
} // namespace BwTutorLessonsPrivate

FString BwTutorLessonText(const int32 LessonKind)
{
    using namespace BwTutorLessonsPrivate;
    return LessonKind >= 0 && LessonKind < static_cast<int32>(LessonTexts.size()) ? FString(LessonTexts[LessonKind])
                                                                                  : FString();
}

FName BwFieldNoteName(const int32 NoteKind)
{
    using namespace BwTutorLessonsPrivate;
    return NoteKind >= 0 && NoteKind < static_cast<int32>(NoteNames.size()) ? FName(NoteNames[NoteKind]) : FName();
}

FString BwFieldNoteText(const int32 NoteKind)
{
    using namespace BwTutorLessonsPrivate;
    return NoteKind >= 0 && NoteKind < static_cast<int32>(NoteTexts.size()) ? FString(NoteTexts[NoteKind]) : FString();
}

// The first lesson neither known nor mastered decides alone. If the kinds come in the order of
// ELesson, a player with one tier 1 tower has mastered FirstTower. BankedGold is next, and with a
// BankedFor of 10 nothing is returned, even if the Beacon lesson would be due.
TOptional<int32> BwPickTutorLesson(const FBwTutorSituation& Situation, TSet<FName>& KnownNames,
                                   TArray<int32>* const OutMastered)
{
    using namespace BwTutorLessonsPrivate;
    for (const int32 Lesson : BwTutorLessonKinds())
    {
        const FName Name = BwTutorLessonName(Lesson);
        // Tested before mastery, so that a lesson enters OutMastered only when it is newly
        // learned.
        if (KnownNames.contains(Name))
        {
            continue;
        }
        if (IsMastered(Lesson, Situation))
        {
            // The set can grow even when no lesson is returned; the caller compares its size to
            // know when to save.
            KnownNames.insert(Name);
            if (OutMastered)
            {
                OutMastered->push_back(Lesson);
            }
            continue;
        }
        // A later lesson never goes ahead of one still waiting.
        return IsDue(Lesson, Situation) ? TOptional<int32>(Lesson) : TOptional<int32>();
    }
    return TOptional<int32>();
}

// The set is read only here, so the caller must add the note's name itself.
TOptional<int32> BwPickFieldNote(const FBwTutorSituation& Situation, const TSet<FName>& KnownNames)
{
    using namespace BwTutorLessonsPrivate;
    for (const int32 Note : BwFieldNoteKinds())
    {
        // With a boss next and a life lost, BossNext comes first if it leads the kinds, and
        // LifeLost follows on a later call once BossNext is known.
        const bool bHolds = Note == BossNext ? Situation.bBossNext : Situation.LivesLost > 0;
        if (bHolds && !KnownNames.contains(BwFieldNoteName(Note)))
        {
            return Note;
        }
    }
    return TOptional<int32>();
}

// Every blank is worked out for every lesson, whether or not its line uses it.
FString BwFillLessonText(const int32 LessonKind, const FBwTutorSituation& Situation,
                         const ABwTowerBase* const LessonTower)
{
    using namespace BwTutorLessonsPrivate;
    const TMap<FString, FString> Blanks = {
        {"gold", GoldText(Situation.SpendableGold)},
        {"key", BwKeyNameFor("Merge")},
        {"tower", LessonTower && LessonTower->HasSpec() ? BwGetTowerDisplayName(LessonTower->Spec, LessonTower)
                                                        : FString("tower")},
    };
    return BwFillBlanks(BwTutorLessonText(LessonKind), Blanks);
}

// Without an explainer or a game state the text goes to the bubble function, which does its own
// stamping and pinging.
void BwShowLesson(UBwTutorSubsystem& Tutor, const int32 LessonKind, const FBwTutorSituation& Situation,
                  ABwPlayerState* const Explainer, const ABwTowerBase* const LessonTower)
{
    using namespace BwTutorLessonsPrivate;
    UWorld* const World = Tutor.GetWorld();
    const TOptional<FVector> Where = LessonLocation(LessonKind, LessonTower);
    const FString Text = BwFillLessonText(LessonKind, Situation, LessonTower);
    const FString Name = BwTutorLessonName(LessonKind).ToString();
    // Stamped before the two ways part, so the gap counts for a spoken lesson as well.
    Tutor.LastShownTime = RealTime(World);
    ABwGameState* const State = World ? BwGetGameState(World) : nullptr;
    if (!Explainer || !State)
    {
        UE_LOG(LogBwCore, Log, "Field note %s: %s", *Name, *Text);
        BwShowFieldNoteBubble(Tutor, Text, Where);
        return;
    }
    UE_LOG(LogBwCore, Log, "Tutor lesson %s: %s", *Name, *Text);
    // On this machine only: the lesson is for this machine's player.
    State->MulticastSay_Implementation(Explainer, Text, Where.value_or(FVector::ZeroVector), Where.has_value(), false);
    UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(World);
    // The ping needs a place, the drawing subsystem and the rules' colours; without one of them
    // the lesson is still said.
    if (Where && Drawing && State->Rules)
    {
        Drawing->AddPing(*Where, BwPlayerColour(State->Rules->PlayerColors, Explainer->ColorIndex),
                         Explainer->GetPlayerId());
    }
}

// Used for field notes and for lessons that no teammate can tell.
void BwShowFieldNoteBubble(UBwTutorSubsystem& Tutor, const FString& Text, const TOptional<FVector>& Location)
{
    using namespace BwTutorLessonsPrivate;
    UWorld* const World = Tutor.GetWorld();
    // Stamped even when no game state is found and nothing appears, so the next try waits out the
    // gap too.
    Tutor.LastShownTime = RealTime(World);
    ABwGameState* const State = World ? BwGetGameState(World) : nullptr;
    if (!State)
    {
        return;
    }
    // The flag tells a missing place from a real one at the origin, since both arrive as a zero
    // vector.
    State->AddLessonBubble(FieldNoteLabel, Text, Location.value_or(FVector::ZeroVector), Location.has_value());
    UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(World);
    // Each missing piece ends in a null Player, which leaves out the ping but not the bubble
    // already added.
    const ABwPlayerController* const Local = Location && Drawing && State->Rules ? BwTutorLocalPlayer(*World) : nullptr;
    const ABwPlayerState* const Player = Local ? BwGetPlayerState(Local) : nullptr;
    if (Player)
    {
        Drawing->AddPing(*Location, BwPlayerColour(State->Rules->PlayerColors, Player->ColorIndex),
                         Player->GetPlayerId());
    }
}
