#include "Launch.h"
#include "Modules/ModuleManager.h"

// The primary game module has no start-up work of its own.
IMPLEMENT_MODULE(IModuleInterface, Brambleward)

int main(int ArgC, char** ArgV)
{
    return GuardedMain(ArgC, ArgV);
}
