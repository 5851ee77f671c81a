/*
 * Checks the static helpers that read travel options out of a "?Key=Value" string and those that
 * look up controllers, actors, the game mode and the game state from a context object. The option
 * half needs no world and runs from a table. The actor half spawns into a test world, destroys one
 * controller and then queries what is left, so its results depend on the order of the spawns.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwGameplayStaticsTest
{
struct FOptionCase
{
    const char* Key;
    bool bHas;
    const char* Value;
    int32 IntValue;
};

TEST(GameplayStaticsTest, ReadsTravelOptions)
{
    const FString Options = "?listen?Mode=Endless?Seed=42abc?SkillLevel=?Difficulty=Custom?Gold=Split?Seed=7";
    // Seed appears twice and gives 42abc, so the first one wins, and as a number it reads up to
    // the first letter: 42. Text without leading digits gives 0, while an empty or absent value
    // gives the default, here -1. "Mod" is only the beginning of "Mode" and must not match it.
    const FOptionCase Cases[] = {
        {"listen", true, "", -1},    {"LISTEN", true, "", -1},     {"mode", true, "Endless", 0},
        {"Seed", true, "42abc", 42}, {"SkillLevel", true, "", -1}, {"Gold", true, "Split", 0},
        {"Watch", false, "", -1},    {"Mod", false, "", -1},       {"", false, "", -1},
    };
    for (const FOptionCase& Case : Cases)
    {
        EXPECT_EQ(UGameplayStatics::HasOption(Options, Case.Key), Case.bHas) << Case.Key;
        EXPECT_EQ(UGameplayStatics::ParseOption(Options, Case.Key).ToStdString(), Case.Value) << Case.Key;
        EXPECT_EQ(UGameplayStatics::GetIntOption(Options, Case.Key, -1), Case.IntValue) << Case.Key;
    }
    // Options start after a "?": what comes before the first is none.
    EXPECT_FALSE(UGameplayStatics::HasOption("listen?Mode=Endless", "listen"));
    EXPECT_TRUE(UGameplayStatics::HasOption("listen?Mode=Endless", "Mode"));
}

TEST(GameplayStaticsTest, FindsTheWorldsActorsInSpawnOrder)
{
    {
        FTestWorld World;
        APlayerController* const First = World->SpawnActor<APlayerController>();
        APlayerStart* const Start = World->SpawnActor<APlayerStart>();
        APlayerController* const Second = World->SpawnActor<APlayerController>();
        // Destroyed before the queries, so that index 2 finds no controller and the list below
        // holds two.
        APlayerController* const Gone = World->SpawnActor<APlayerController>();
        Gone->Destroy();

        // An actor serves as the context object as well as the world does. Start was spawned
        // between the controllers, so index 1 below counts controllers, not actors.
        EXPECT_EQ(UGameplayStatics::GetPlayerController(Start, 0), First);
        EXPECT_EQ(UGameplayStatics::GetPlayerController(World.Get(), 1), Second);
        EXPECT_EQ(UGameplayStatics::GetPlayerController(World.Get(), 2), nullptr);
        EXPECT_EQ(UGameplayStatics::GetPlayerController(World.Get(), -1), nullptr);
        TArray<AActor*> Actors;
        UGameplayStatics::GetAllActorsOfClass(World.Get(), APlayerController::StaticClass(), Actors);
        EXPECT_EQ(Actors, (TArray<AActor*>{First, Second}));
        // Actors still holds two entries from the call before: with no class to look for, the call
        // has to empty the array, not leave it as it was.
        UGameplayStatics::GetAllActorsOfClass(World.Get(), nullptr, Actors);
        EXPECT_TRUE(Actors.empty());
        EXPECT_EQ(UGameplayStatics::GetGameMode(World.Get()), nullptr);
        EXPECT_EQ(UGameplayStatics::GetGameState(nullptr), nullptr);
    }
    CollectGarbage();
}
} // namespace BwGameplayStaticsTest
