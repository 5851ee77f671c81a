// Map files of Content/: the input is the map "/Game/Fuzz/L_Input", opened in a fresh world. A map that can't
// be opened says why and leaves nothing of itself in the world.
#include "BwFuzz.h"
#include "Engine/TestWorld.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/Actor.h"
#include "Maps/MapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Filename = FPaths::Combine(BwFuzz::GetFuzzContentDir(), "L_Input.json");
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, Data + Size), Filename), "couldn't write %s",
                  *Filename);
    {
        FTestWorld World;
        const size_t ActorsBefore = World->GetActors().size();
        FString Error;
        if (!FMapLoader::LoadMap(*World.Get(), "/Game/Fuzz/L_Input", Error))
        {
            BW_FUZZ_CHECK(!Error.IsEmpty(), "the map was refused without a reason");
            size_t ActorsLeft = 0;
            for (const TObjectPtr<AActor>& Actor : World->GetActors())
            {
                ActorsLeft += IsValid(Actor.Get()) ? 1 : 0;
            }
            BW_FUZZ_CHECK(ActorsLeft == ActorsBefore, "a refused map left %zu actors in the world (%s)",
                          ActorsLeft - ActorsBefore, *Error);
        }
    }
    IFileManager::Get().Delete(Filename, false, false, true);
    BwFuzz::CollectInputGarbage();
    return 0;
}
