#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Text/String.h"

class ABwPlayerState;
class ABwTowerBase;
class UBwTutorSubsystem;
struct FBwTutorSituation;

// A lesson's line by kind (its blanks unfilled); empty for a kind that is no lesson.
FString BwTutorLessonText(int32 LessonKind);
// The field notes, 0 "FieldNote.BossNext" and 1 "FieldNote.LifeLost": name and line; None and empty past them.
FName BwFieldNoteName(int32 NoteKind);
FString BwFieldNoteText(int32 NoteKind);

// The lesson to teach now, if any. Lessons come in order and a later one never goes ahead of one still waiting;
// a lesson the situation shows the player has mastered joins the known names (and OutMastered) on the way.
TOptional<int32> BwPickTutorLesson(const FBwTutorSituation& Situation, TSet<FName>& KnownNames,
                                   TArray<int32>* OutMastered = nullptr);
// The first field note not yet known whose trigger holds: a boss next wave, then a life lost.
TOptional<int32> BwPickFieldNote(const FBwTutorSituation& Situation, const TSet<FName>& KnownNames);

// The lesson's line with its blanks filled ({gold}, {key}, {tower}).
FString BwFillLessonText(int32 LessonKind, const FBwTutorSituation& Situation, const ABwTowerBase* LessonTower);
// Tells the lesson: said by the explaining teammate when there is one (bubble and voice, a ping at the tower),
// else shown as a "Field note" bubble.
void BwShowLesson(UBwTutorSubsystem& Tutor, int32 LessonKind, const FBwTutorSituation& Situation,
                  ABwPlayerState* Explainer, const ABwTowerBase* LessonTower);
// A "Field note" bubble of the text, at the location when one is given (with the local player's ping there).
void BwShowFieldNoteBubble(UBwTutorSubsystem& Tutor, const FString& Text,
                           const TOptional<FVector>& Location = TOptional<FVector>());
