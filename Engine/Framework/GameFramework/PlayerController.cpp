/*
 * Joins a player to the world: feeds their input to the bound actions and works out what they see
 * and point at. SetPlayer attaches the player and, for a local one, builds the input objects that
 * TickActor then drives through TickPlayerInput. The view queries stack up: GetViewTarget picks an
 * actor, GetPlayerView takes its camera, GetSceneView adds the viewport's size, and projection,
 * deprojection and the cursor traces rest on that. The viewport is reached through the local
 * player, so the queries that need it fail or give zero without one.
 */
#include "GameFramework/PlayerController.h"

#include "Collision/CollisionQueryParams.h"
#include "Components/CameraComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/HitResult.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/SceneView.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerState.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedPlayerInput.h"

APlayerController::APlayerController()
{
    bIsPlayerController = true;
    bReplicates = true;
    // Only its own player's machine needs to know it.
    bOnlyRelevantToOwner = true;
    PrimaryActorTick.bCanEverTick = true;
    // Its input must keep working while the game is paused, or nobody could unpause it.
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // The base class's initialisation may have destroyed this controller, hence the validity test.
    // A client makes no player state of its own, since those come from the authority.
    if (IsValid(this) && !IsNetMode(NM_Client))
    {
        InitPlayerState();
    }
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // The HUD is a separate actor that this controller spawned, so it has to be destroyed
    // explicitly. When play ends for another reason it is left alone.
    if (EndPlayReason == EEndPlayReason::Destroyed && MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    // A joiner who leaves takes their pawn along: a host that kept it would send it to every later joiner.
    if (EndPlayReason == EEndPlayReason::Destroyed && HasAuthority() && !IsLocalController())
    {
        // Held in a local because GetPawn no longer gives the pawn once it is released. Releasing
        // comes before destroying, so the pawn's own EndPlay finds no controller to let go.
        if (APawn* const LeavingPawn = GetPawn())
        {
            UnPossess();
            LeavingPawn->Destroy();
        }
    }
    Super::EndPlay(EndPlayReason);
}

void APlayerController::TickActor(const float DeltaTime, const ELevelTick TickType,
                                  FActorTickFunction& ThisTickFunction)
{
    // While paused only the player's input goes on.
    if (TickType == LEVELTICK_PauseTick)
    {
        if (Player && !IsActorBeingDestroyed())
        {
            TickPlayerInput(DeltaTime, true);
        }
        // Leaves before the base class's tick, so nothing but input advances during a pause.
        return;
    }
    if (Player && !IsActorBeingDestroyed())
    {
        // Input is processed before the base class's tick, which therefore sees this frame's input
        // rather than the last one's.
        PlayerTick(DeltaTime);
    }
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::PlayerTick(const float DeltaTime)
{
    TickPlayerInput(DeltaTime, false);
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    Player = InPlayer;
    // Null only detaches the player. The input objects stay and are used again if a local player
    // is attached later.
    if (!InPlayer)
    {
        return;
    }
    InPlayer->SetPlayerController(this);
    // A player on another machine has no devices here, so no input objects are built for them.
    // With PlayerInput unset, the key queries answer false or zero.
    if (Cast<ULocalPlayer>(InPlayer))
    {
        SetAsLocalPlayerController();
        // Runs once per controller, however often a player is set: a second SetupInputComponent
        // could bind the same actions twice.
        if (!bInputSetUp)
        {
            bInputSetUp = true;
            // An input object that is already there is kept. It has to exist before
            // SetupInputComponent, whose overrides may use it.
            if (!PlayerInput)
            {
                PlayerInput = NewObject<UEnhancedPlayerInput>(this, FName("PlayerInput"));
            }
            SetupInputComponent();
        }
    }
}

UNetConnection* APlayerController::GetNetConnection() const
{
    return NetConnection.Get();
}

UPlayer* APlayerController::GetPlayer() const
{
    return Player.Get();
}

AHUD* APlayerController::GetHUD() const
{
    return MyHUD.Get();
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(Player.Get());
}

bool APlayerController::IsLocalController() const
{
    if (bIsLocalPlayerController)
    {
        return true;
    }
    // Reached when SetPlayer hasn't marked the controller as local. The base class decides then,
    // except on a dedicated server, where no player is local.
    return !IsNetMode(NM_DedicatedServer) && Super::IsLocalController();
}

void APlayerController::SetupInputComponent()
{
    // An override can put its own component in place before calling this, and it is kept.
    if (!InputComponent)
    {
        InputComponent = NewObject<UEnhancedInputComponent>(this, FName("PC_InputComponent0"));
    }
}

bool APlayerController::InputKey(const FInputKeyParams& Params)
{
    return PlayerInput && PlayerInput->InputKey(Params);
}

void APlayerController::TickPlayerInput(const float DeltaSeconds, const bool bGamePaused)
{
    if (!PlayerInput)
    {
        return;
    }
    if (InputComponent)
    {
        InputStack.push_back(InputComponent.Get());
    }
    PlayerInput->ProcessInputStack(InputStack, DeltaSeconds, bGamePaused);
    // The stack is refilled for each call. Entries left in it would be processed again at the next
    // tick, and they are plain pointers that may have outlived their components.
    InputStack.clear();
}

bool APlayerController::IsInputKeyDown(const FKey Key) const
{
    return PlayerInput && PlayerInput->IsPressed(Key);
}

bool APlayerController::WasInputKeyJustPressed(const FKey Key) const
{
    return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(const FKey Key) const
{
    return PlayerInput && PlayerInput->WasJustReleased(Key);
}

float APlayerController::GetInputAnalogKeyState(const FKey Key) const
{
    return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.0f;
}

void APlayerController::FlushPressedKeys()
{
    if (PlayerInput)
    {
        PlayerInput->FlushPressedKeys();
    }
}

UGameViewportClient* APlayerController::GetViewportClient() const
{
    const ULocalPlayer* const LocalPlayer = GetLocalPlayer();
    return LocalPlayer ? LocalPlayer->GetViewportClient() : nullptr;
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
    FVector2D Position;
    // On failure the caller's two values stay as they were.
    if (!GetMousePosition(Position))
    {
        return false;
    }
    LocationX = static_cast<float>(Position.X);
    LocationY = static_cast<float>(Position.Y);
    return true;
}

bool APlayerController::GetMousePosition(FVector2D& OutPosition) const
{
    const UGameViewportClient* const Viewport = GetViewportClient();
    return Viewport && Viewport->GetMousePosition(OutPosition);
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    const UGameViewportClient* const Viewport = GetViewportClient();
    // Without a viewport the size is 0 by 0, so test it before dividing by it.
    const FIntPoint Size = Viewport ? Viewport->GetViewportSize() : FIntPoint::ZeroValue;
    SizeX = Size.X;
    SizeY = Size.Y;
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
    // Null is allowed: GetViewTarget then falls back to the pawn.
    ViewTarget = NewViewTarget;
}

AActor* APlayerController::GetViewTarget() const
{
    // Validity is tested at each call, so when the target is destroyed the view passes to the
    // pawn, or to the controller if there is none, with no one having to reset it.
    if (IsValid(ViewTarget.Get()))
    {
        return ViewTarget.Get();
    }
    if (APawn* const ControlledPawn = GetPawn(); IsValid(ControlledPawn))
    {
        return ControlledPawn;
    }
    // The last resort makes the result non-null, which GetPlayerView relies on. The cast is needed
    // because this method is const and its result isn't.
    return const_cast<APlayerController*>(this);
}

void APlayerController::GetPlayerView(FMinimalViewInfo& OutView) const
{
    const AActor* const Target = GetViewTarget();
    if (Target == this)
    {
        // A controller looks out from its own place along its control rotation.
        OutView = FMinimalViewInfo();
        OutView.Location = GetActorLocation();
        OutView.Rotation = GetControlRotation();
        return;
    }
    // Passes zero seconds, because this is a query that can run many times in a frame and no time
    // should go by for the camera.
    Target->CalcCamera(0.0f, OutView);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    FMinimalViewInfo View;
    GetPlayerView(View);
    OutLocation = View.Location;
    OutRotation = View.Rotation;
}

bool APlayerController::GetSceneView(FSceneView& OutView) const
{
    const UGameViewportClient* const Viewport = GetViewportClient();
    if (!Viewport)
    {
        return false;
    }
    FMinimalViewInfo View;
    GetPlayerView(View);
    OutView = FSceneView(View, Viewport->GetViewportSize());
    // OutView has been overwritten even when this gives false, so use it only on true.
    return OutView.IsValid();
}

bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation,
                                                     bool) const
{
    FSceneView View;
    // The whole view is worked out anew for each point. Code that projects many points in a frame
    // can call GetSceneView once and project with its result.
    return GetSceneView(View) && View.ProjectWorldToScreen(WorldLocation, ScreenLocation);
}

bool APlayerController::DeprojectScreenPositionToWorld(const float ScreenX, const float ScreenY, FVector& WorldLocation,
                                                       FVector& WorldDirection) const
{
    FSceneView View;
    return GetSceneView(View) &&
           View.DeprojectScreenToWorld(FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const
{
    FVector2D Mouse;
    return GetMousePosition(Mouse) &&
           DeprojectScreenPositionToWorld(static_cast<float>(Mouse.X), static_cast<float>(Mouse.Y), WorldLocation,
                                          WorldDirection);
}

bool APlayerController::DeprojectToRay(const FVector2D& ScreenPosition, FVector& OutStart, FVector& OutEnd) const
{
    FVector Direction;
    // The world is tested here on behalf of the callers, which use GetWorld() unchecked once this
    // has succeeded.
    if (!GetWorld() || !DeprojectScreenPositionToWorld(static_cast<float>(ScreenPosition.X),
                                                       static_cast<float>(ScreenPosition.Y), OutStart, Direction))
    {
        return false;
    }
    // From (0, 0, 50) along (0, 0, -1) with a trace distance of 1000, the end is (0, 0, -950). The
    // distance is the ray's true length only for a direction of length one.
    OutEnd = OutStart + Direction * HitResultTraceDistance;
    return true;
}

bool APlayerController::GetHitResultAtScreenPosition(const FVector2D& ScreenPosition,
                                                     const ECollisionChannel TraceChannel, const bool bTraceComplex,
                                                     FHitResult& HitResult) const
{
    // Reset first, so a failed deprojection leaves an empty hit rather than one from an earlier
    // call.
    HitResult = FHitResult();
    FVector Start;
    FVector End;
    // The order matters: Start and End are filled in by the first call, and the trace runs only if
    // that succeeds.
    return DeprojectToRay(ScreenPosition, Start, End) &&
           GetWorld()->LineTraceSingleByChannel(HitResult, Start, End, TraceChannel,
                                                FCollisionQueryParams(FName("ClickableTrace"), bTraceComplex));
}

bool APlayerController::GetHitResultAtScreenPosition(const FVector2D& ScreenPosition,
                                                     const TArray<EObjectTypeQuery>& ObjectTypes,
                                                     const bool bTraceComplex, FHitResult& HitResult) const
{
    HitResult = FHitResult();
    FVector Start;
    FVector End;
    // Follows the same ray as the channel version, but what it can hit is chosen by object type
    // instead of by the response to a channel.
    return DeprojectToRay(ScreenPosition, Start, End) &&
           GetWorld()->LineTraceSingleByObjectType(HitResult, Start, End, FCollisionObjectQueryParams(ObjectTypes),
                                                   FCollisionQueryParams(FName("ClickableTrace"), bTraceComplex));
}

bool APlayerController::GetHitResultUnderCursor(const ECollisionChannel TraceChannel, const bool bTraceComplex,
                                                FHitResult& HitResult) const
{
    FVector2D Mouse;
    // Reset here as well, because without a mouse position the inner call, which does its own
    // reset, is never reached.
    HitResult = FHitResult();
    return GetMousePosition(Mouse) && GetHitResultAtScreenPosition(Mouse, TraceChannel, bTraceComplex, HitResult);
}

bool APlayerController::GetHitResultUnderCursorForObjects(const TArray<EObjectTypeQuery>& ObjectTypes,
                                                          const bool bTraceComplex, FHitResult& HitResult) const
{
    FVector2D Mouse;
    HitResult = FHitResult();
    return GetMousePosition(Mouse) && GetHitResultAtScreenPosition(Mouse, ObjectTypes, bTraceComplex, HitResult);
}

void APlayerController::ClientSetHUD_Implementation(const TSubclassOf<AHUD> NewHUDClass)
{
    // The old HUD goes before the new class is looked at, so passing no class simply removes the
    // HUD.
    if (MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    UWorld* const World = GetWorld();
    if (!World || !NewHUDClass || !IsLocalController())
    {
        return;
    }
    FActorSpawnParameters SpawnParameters;
    // The owner has to be in the spawn parameters: the HUD looks it up while it initialises, and
    // setting it after SpawnActor would come too late.
    SpawnParameters.Owner = this;
    MyHUD = World->SpawnActor<AHUD>(NewHUDClass.Get(), FTransform::Identity, SpawnParameters);
}

void APlayerController::ClientTravel(const FString& URL, const ETravelType TravelType, const bool bSeamless)
{
    ClientTravelInternal(URL, TravelType, bSeamless);
}

void APlayerController::ClientTravelInternal_Implementation(const FString& URL, const ETravelType TravelType,
                                                            const bool bSeamless)
{
    // The engine call below moves this machine's world, so a host must not make it on behalf of a
    // player who sits elsewhere.
    if (!IsLocalController())
    {
        UE_LOG(LogGameMode, Log, "ClientTravel: %s plays on another machine, which travels by itself", *GetName());
        return;
    }
    // Overrides hear of the travel before the engine is told, while the current world is still in
    // place.
    PreClientTravel(URL, TravelType, bSeamless);
    if (UEngine* const Engine = UEngine::GetEngineForWorld(GetWorld()))
    {
        Engine->SetClientTravel(GetWorld(), URL, TravelType);
    }
}

// Does nothing by default. Overrides should expect it from a server travel too, where the game
// mode calls it for local players.
void APlayerController::PreClientTravel(const FString&, ETravelType, bool) {}

bool APlayerController::CanRestartPlayer() const
{
    // Also false while there is no player state, so a controller can't be given a pawn on this
    // answer before its state exists.
    return PlayerState && !PlayerState->IsOnlyASpectator();
}

void APlayerController::StartSpectatingOnly()
{
    if (PlayerState)
    {
        // CanRestartPlayer reads the second flag and answers false from then on. Without a player
        // state nothing is recorded, so call this after initialisation has made one.
        PlayerState->SetIsSpectator(true);
        PlayerState->SetIsOnlyASpectator(true);
    }
}
