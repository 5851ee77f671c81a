#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

class AActor;
class ABwPlayerState;

// What the AI teammates do about players' actions that reach the host through the player controller, installed
// by the AI at start-up: the controller knows nothing of the AI.
struct FBwAIHooks
{
    // A person's quick-chat phrase after it was shown to everyone: the AI team answers it. About is a tower, an
    // enemy or null.
    TFunction<void(ABwPlayerState* Asker, uint8 Phrase, const FVector& Where, AActor* About)> QuickChat;
    // A person's yes or no to the AI team's plan of that id, and a yes taken back.
    TFunction<void(ABwPlayerState* Person, int32 PlanId, bool bYes)> PlanAnswer;
    TFunction<void(ABwPlayerState* Person, int32 PlanId)> PlanWithdraw;
    // A person's ask for more of a measure (0 damage, 1 crowd, 2 control, 3 support).
    TFunction<void(ABwPlayerState* Asker, uint8 Measure)> AskForMore;
};
FBwAIHooks& BwAIHooks();
