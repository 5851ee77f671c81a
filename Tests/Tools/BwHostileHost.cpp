// The game as a host that sends its joiners a hostile balance-log name, for the client log's two-process test:
//   BwHostileHost <name> <the game's own switches...>
// It plays as the game does (the same game mode, content and switches); once its balance log has named itself in
// the game state, every frame puts <name> there instead, so that every joiner is sent it.
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/WorldGameFramework.h"
#include "Launch.h"
#include "Modules/ModuleManager.h"
#include "Players/BwGameState.h"

#include <cstdio>

// The primary game module, as the game's own main registers it.
IMPLEMENT_MODULE(IModuleInterface, Brambleward)

int main(int ArgC, char** ArgV)
{
    if (ArgC < 2)
    {
        std::fprintf(stderr, "usage: BwHostileHost <host log name> <switches of the game>\n");
        return 2;
    }
    const FString Hostile = ArgV[1];
    FTSTicker::GetCoreTicker().AddTicker(
        "BwHostileHostLogName", 0.0f,
        [Hostile](float)
        {
            FWorldContext* const Context = GEngine ? GEngine->GetGameWorldContext() : nullptr;
            const UWorld* const World = Context ? Context->World() : nullptr;
            ABwGameState* const State = World ? Cast<ABwGameState>(BwWorldGameFramework::GetGameState(World)) : nullptr;
            if (State && !State->HostLogName.IsEmpty() &&
                !State->HostLogName.Equals(Hostile, ESearchCase::CaseSensitive))
            {
                State->HostLogName = Hostile;
            }
            return true;
        });
    // The name stands where the program's name was: what follows are the game's own switches.
    ArgV[1] = ArgV[0];
    return GuardedMain(ArgC - 1, ArgV + 1);
}
