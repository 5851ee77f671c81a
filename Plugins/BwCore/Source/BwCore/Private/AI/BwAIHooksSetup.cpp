/*
 * Fills four hooks with functions that find the AI team of the player at hand and pass the call on
 * to it. The team is looked up at each call, so hooks installed once hold no pointer to a team
 * that may be gone later.
 */
#include "AI/BwAIHooksSetup.h"

#include "AI/BwAITeam.h"
#include "Players/BwAIHooks.h"
#include "Players/BwPlayerState.h"

void BwInstallAIHooks()
{
    BwAIHooks().QuickChat =
        [](ABwPlayerState* const Asker, const uint8 Phrase, const FVector& Where, AActor* const About)
    {
        // Without a player or a team the call does nothing.
        if (UBwAITeam* const Team = Asker ? UBwAITeam::Get(Asker) : nullptr)
        {
            Team->HandleQuickChat(Asker, Phrase, Where, About);
        }
    };
    BwAIHooks().PlanAnswer = [](ABwPlayerState* const Person, const int32 PlanId, const bool bYes)
    {
        if (UBwAITeam* const Team = Person ? UBwAITeam::Get(Person) : nullptr)
        {
            Team->HandlePlanAnswer(Person, PlanId, bYes);
        }
    };
    BwAIHooks().PlanWithdraw = [](ABwPlayerState* const Person, const int32 PlanId)
    {
        if (UBwAITeam* const Team = Person ? UBwAITeam::Get(Person) : nullptr)
        {
            Team->HandlePlanWithdraw(Person, PlanId);
        }
    };
    BwAIHooks().AskForMore = [](ABwPlayerState* const Asker, const uint8 Measure)
    {
        if (UBwAITeam* const Team = Asker ? UBwAITeam::Get(Asker) : nullptr)
        {
            Team->HandleAskForMore(Asker, Measure);
        }
    };
}
