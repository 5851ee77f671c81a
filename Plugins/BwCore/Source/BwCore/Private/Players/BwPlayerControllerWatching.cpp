// Watching the AI play: the camera follows the action by itself (a move just announced, the boss, the front of
// the wave, the team plan)
// until the player takes the camera, and the watching banner's button turns it back on.

#include "BwLog.h"
#include "Engine/World.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"

namespace BwPlayerControllerWatchingPrivate
{
// How long a focus holds before the next pick, and the wait when there is nothing to follow.
constexpr double BossHold = 6.0;
constexpr double FrontHold = 4.0;
constexpr double PlanHold = 5.0;
constexpr double NothingHold = 1.0;
constexpr double MoveHold = 5.0;
// A move announced longer ago than this is old news.
constexpr double MoveFresh = 3.0;
// A newer move takes the camera from what it follows only after this long, so a chatty team doesn't jerk it about.
constexpr double MoveCutIn = 2.0;
// The camera's glide toward the focus.
constexpr float GlideSpeed = 2.5f;

// A tower's place: its root component's, the origin without one.
FVector RootLocation(const ABwTowerBase& Tower)
{
    return Tower.GetRootComponent() ? Tower.GetActorLocation() : FVector::ZeroVector;
}
} // namespace BwPlayerControllerWatchingPrivate

void ABwPlayerController::PickWatchFocus(const ABwGameState& GameState, const double Now)
{
    using namespace BwPlayerControllerWatchingPrivate;
    FollowTarget.Reset();
    LastFollowSwitchTime = Now;
    bFollowPoint = false;
    // A player's move comes first, while it is news.
    if (const FBwSpeechBubble* const Move = GameState.GetLatestMoveBubble();
        Move && Move->Time > FollowMoveTime && Now - Move->Time < MoveFresh)
    {
        FollowMoveTime = Move->Time;
        FollowPoint = Move->Where;
        bFollowPoint = true;
        NextFollowSwitchTime = Now + MoveHold;
        FollowName = FString::Printf("%s's move", *Move->SpeakerName);
        return;
    }
    ABwEnemy* Boss = nullptr;
    ABwEnemy* Front = nullptr;
    float FrontLeft = 0.0f;
    if (const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld()))
    {
        for (AActor* const Actor : Registry->Enemies)
        {
            ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor);
            if (!Enemy || Enemy->IsActorBeingDestroyed())
            {
                continue;
            }
            if (Enemy->Stats.bBoss && !Boss)
            {
                Boss = Enemy;
            }
            // The earliest in the registry's order keeps a tie.
            const float Left = Enemy->GetDistanceToGoal();
            if (!Front || Left < FrontLeft)
            {
                Front = Enemy;
                FrontLeft = Left;
            }
        }
    }
    if (Boss || Front)
    {
        FollowTarget = Boss ? Boss : Front;
        NextFollowSwitchTime = Now + (Boss ? BossHold : FrontHold);
        FollowName = Boss ? "the boss" : "the front of the wave";
        return;
    }
    const ABwTowerBase* const Anchor = GameState.TeamProject.Anchor.Get();
    if (!Anchor)
    {
        FollowName.Reset();
        NextFollowSwitchTime = Now + NothingHold;
        return;
    }
    const ABwTowerBase* const Part = GameState.TeamProject.Part.Get();
    FollowPoint = Part ? (RootLocation(*Anchor) + RootLocation(*Part)) * 0.5 : RootLocation(*Anchor);
    bFollowPoint = true;
    NextFollowSwitchTime = Now + PlanHold;
    FollowName = "the team plan";
}

void ABwPlayerController::NoteFollowChange(const FString& Before) const
{
    if (!FollowName.Equals(Before, ESearchCase::CaseSensitive) && !FollowName.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "Watch camera: following %s.", *FollowName);
    }
}

void ABwPlayerController::UpdateFollowCamera(const ABwGameState* const GameState)
{
    using namespace BwPlayerControllerWatchingPrivate;
    const UWorld* const World = GetWorld();
    APawn* const Camera = GetPawn();
    if (!GameState || !GameState->bWatching || !bFollowing || !Camera)
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    const bool bTargetGone = !FollowTarget.IsValid() && !bFollowPoint;
    const FBwSpeechBubble* const Move = GameState->GetLatestMoveBubble();
    const bool bNewerMove = Move && Move->Time > FollowMoveTime && Now - LastFollowSwitchTime >= MoveCutIn;
    if (Now >= NextFollowSwitchTime || bNewerMove || bTargetGone)
    {
        const FString Before = FollowName;
        PickWatchFocus(*GameState, Now);
        NoteFollowChange(Before);
    }
    const AActor* const Target = FollowTarget.Get();
    if (!Target && !bFollowPoint)
    {
        return;
    }
    FVector Goal = Target ? Target->GetActorLocation() : FollowPoint;
    // The camera keeps its height.
    const FVector From = Camera->GetActorLocation();
    Goal.Z = From.Z;
    Camera->SetActorLocation(FMath::VInterpTo(From, Goal, static_cast<float>(FApp::GetDeltaTime()), GlideSpeed));
}

void ABwPlayerController::ToggleFollowing()
{
    bFollowing = !bFollowing;
    NextFollowSwitchTime = 0.0;
    FollowName.Reset();
}

void ABwPlayerController::StopFollowing()
{
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    if (!GameState || !GameState->bWatching || !bFollowing)
    {
        return;
    }
    bFollowing = false;
    FollowName.Reset();
}
