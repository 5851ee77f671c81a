/*
 * Records the order in which a map is set up, played and torn down, as lines of text in one list
 * shared by the game mode, the actors and the world subsystem. Overrides call their base class
 * before or after recording, and that choice decides whether steps recorded inside the base call
 * land before or after their own line. The controller's ticks and input set-ups and the HUD's
 * draws are counted on the object instead. The list lives as long as the process, so steps of an
 * earlier test stay in it until someone empties it.
 */
#include "TravelTestTypes.h"

#include "Components/SceneComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "Kismet/GameplayStatics.h"

TArray<FString>& BwTravelTest::GetSteps()
{
    // Made on the first call and handed out by reference, so a caller can empty the list as well
    // as read it.
    static TArray<FString> Steps;
    return Steps;
}

void BwTravelTest::RecordStep(const FString& Step)
{
    GetSteps().push_back(Step);
}

ATravelTestGameMode::ATravelTestGameMode()
{
    PlayerControllerClass = ATravelTestPlayerController::StaticClass();
    HUDClass = ATravelTestHUD::StaticClass();
    DefaultPawnClass = ATravelTestPawn::StaticClass();
}

void ATravelTestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    // Recorded before the option is looked at, so a refused start still shows its step: map "A"
    // with "?FailInit" leaves "InitGame A ?FailInit".
    BwTravelTest::RecordStep(FString::Printf("InitGame %s %s", *MapName, *Options));
    if (UGameplayStatics::HasOption(Options, "FailInit"))
    {
        ErrorMessage = "asked to fail";
    }
}

void ATravelTestGameMode::InitGameState()
{
    Super::InitGameState();
    // The line itself says whether the base call left a game state behind, so a test of the order
    // checks that too.
    BwTravelTest::RecordStep(GameState ? "InitGameState" : "InitGameState without a game state");
}

void ATravelTestGameMode::PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage)
{
    Super::PreLogin(Options, Address, ErrorMessage);
    BwTravelTest::RecordStep("PreLogin");
    if (UGameplayStatics::HasOption(Options, "RefuseLogin"))
    {
        // Replaces whatever the base call put into the message; the PreLogin step is already in
        // the list by then.
        ErrorMessage = "the game is full";
    }
}

APlayerController* ATravelTestGameMode::Login(UPlayer* NewPlayer, const ENetRole InRemoteRole, const FString& Options,
                                              FString& ErrorMessage)
{
    // Recorded first, so the step is there even when the base call returns no controller.
    BwTravelTest::RecordStep("Login");
    return Super::Login(NewPlayer, InRemoteRole, Options, ErrorMessage);
}

void ATravelTestGameMode::PostLogin(APlayerController* NewPlayer)
{
    // Recorded ahead of the base call, so steps that it sets off are listed after PostLogin.
    BwTravelTest::RecordStep("PostLogin");
    Super::PostLogin(NewPlayer);
}

void ATravelTestGameMode::HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer)
{
    BwTravelTest::RecordStep("HandleStartingNewPlayer");
    Super::HandleStartingNewPlayer_Implementation(NewPlayer);
}

void ATravelTestGameMode::Logout(AController* Exiting)
{
    BwTravelTest::RecordStep("Logout");
    Super::Logout(Exiting);
}

void ATravelTestGameMode::StartPlay()
{
    BwTravelTest::RecordStep("StartPlay");
    Super::StartPlay();
    // Together with the line before the base call this brackets it: what is listed between the two
    // happened inside StartPlay.
    BwTravelTest::RecordStep(GameState && GameState->HasBegunPlay() ? "StartPlay done" : "StartPlay done, not begun");
}

void ATravelTestPlayerController::PlayerTick(const float DeltaTime)
{
    Super::PlayerTick(DeltaTime);
    // Counted rather than recorded, as a line per tick would bury the set-up steps.
    ++PlayerTicks;
}

void ATravelTestPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    ++InputSetUps;
}

void ATravelTestPlayerController::PreClientTravel(const FString& PendingURL, const ETravelType TravelType,
                                                  const bool bIsSeamlessTravel)
{
    Super::PreClientTravel(PendingURL, TravelType, bIsSeamlessTravel);
    BwTravelTest::RecordStep(FString::Printf("PreClientTravel %s %d", *PendingURL, static_cast<int32>(TravelType)));
}

void ATravelTestHUD::DrawHUD()
{
    Super::DrawHUD();
    ++DrawCount;
}

ATravelTestPawn::ATravelTestPawn()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

ATravelTestActor::ATravelTestActor()
{
    // Without this flag the actor gets no ticks, and an address in OpenInTick would never be
    // tried.
    PrimaryActorTick.bCanEverTick = true;
}

void ATravelTestActor::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    FURL URL;
    if (!OpenInTick.IsEmpty() && GEngine && FURL::Parse(OpenInTick, URL, OpenInTickError))
    {
        // Emptied before Browse, so the address is tried once even if it is refused. One that
        // doesn't parse never gets here: it stays set and is parsed again in the next tick.
        OpenInTick.Empty();
        GEngine->Browse(*GEngine->GetGameWorldContext(), URL, OpenInTickError);
    }
}

void ATravelTestActor::BeginPlay()
{
    Super::BeginPlay();
    BwTravelTest::RecordStep(FString::Printf("%s BeginPlay", *GetName()));
}

void ATravelTestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Recorded before the base call, the reverse of BeginPlay, so the line comes ahead of what the
    // base class does to end play.
    BwTravelTest::RecordStep(FString::Printf("%s EndPlay %d", *GetName(), static_cast<int32>(EndPlayReason)));
    Super::EndPlay(EndPlayReason);
}

bool UTravelTestWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* const World = Cast<UWorld>(Outer);
    // The cast gives null for an outer that isn't a world, so the null test must stay ahead of the
    // map name. "L_TravelTestB" passes the prefix test, "L_Meadow" doesn't.
    return World && World->GetMapName().StartsWith("L_TravelTest") && Super::ShouldCreateSubsystem(Outer);
}

void UTravelTestWorldSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    BwTravelTest::RecordStep(FString::Printf("OnWorldBeginPlay %s", *InWorld.GetMapName()));
}

void UTravelTestWorldSubsystem::Deinitialize()
{
    // The name is read while the subsystem still has its world, before the base class takes it
    // down.
    BwTravelTest::RecordStep(FString::Printf("Deinitialize %s", *GetWorldRef().GetMapName()));
    Super::Deinitialize();
}
