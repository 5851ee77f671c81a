#include "AI/BwAIHooksSetup.h"

#include "AI/BwAITeam.h"
#include "Players/BwAIHooks.h"
#include "Players/BwPlayerState.h"

void BwInstallAIHooks()
{
    BwAIHooks().QuickChat =
        [](ABwPlayerState* const Asker, const uint8 Phrase, const FVector& Where, AActor* const About)
    {
        if (UBwAITeam* const Team = Asker ? UBwAITeam::Get(Asker) : nullptr)
        {
            Team->HandleQuickChat(Asker, Phrase, Where, About);
        }
    };
}
