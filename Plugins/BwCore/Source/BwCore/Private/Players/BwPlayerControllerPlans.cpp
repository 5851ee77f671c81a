/*
 * Carries a player's yes or no to a plan, or its withdrawal, from the calling machine to the host.
 * There the request passes the request budget before it reaches the AI's hook.
 */
#include "Players/BwPlayerController.h"

#include "Players/BwAIHooks.h"
#include "Players/BwPlayerState.h"

void ABwPlayerController::AnswerPlan(const int32 PlanId, const bool bYes)
{
    ServerAnswerPlan(PlanId, bYes);
}

void ABwPlayerController::WithdrawPlan(const int32 PlanId)
{
    ServerWithdrawPlan(PlanId);
}

void ABwPlayerController::ServerAnswerPlan_Implementation(const int32 PlanId, const bool bYes)
{
    // A spent budget or a missing player state leaves Person null, and the request is dropped
    // without a reply.
    ABwPlayerState* const Person = ConsumeRequestBudget(false) ? Cast<ABwPlayerState>(PlayerState) : nullptr;
    if (Person && BwAIHooks().PlanAnswer)
    {
        BwAIHooks().PlanAnswer(Person, PlanId, bYes);
    }
}

void ABwPlayerController::ServerWithdrawPlan_Implementation(const int32 PlanId)
{
    ABwPlayerState* const Person = ConsumeRequestBudget(false) ? Cast<ABwPlayerState>(PlayerState) : nullptr;
    if (Person && BwAIHooks().PlanWithdraw)
    {
        BwAIHooks().PlanWithdraw(Person, PlanId);
    }
}
