// Quick chat from the controller's side: Alt and the left button open a wheel of five phrases around the spot
// under the cursor, about the tower there or the enemy nearest it; the phrase aimed at goes to the host, which
// passes it to every machine.
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwQuickChat.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwPlayerControllerQuickChatLocal
{
// Multiples of the wheel's scale: past the outer radius the pointer aims at nothing, as inside the dead zone.
constexpr float OuterRadius = 290.0f;
constexpr float DeadZone = 36.0f;
// How near the cursor an enemy must be to be what a phrase is about, in pixels.
constexpr float SubjectPixels = 60.0f;
// The phrases the quick-chat test says about something: an enemy, the player's tower.
constexpr uint8 DangerPhrase = 1;
constexpr uint8 MergeThisPhrase = 2;
} // namespace BwPlayerControllerQuickChatLocal

bool ABwPlayerController::OpenQuickChat()
{
    using namespace BwPlayerControllerQuickChatLocal;
    bQuickChatFromPress = true;
    FVector Point;
    if (!GetCursorHitPoint(Point) && !GetCursorGroundPoint(Point))
    {
        return false;
    }
    AActor* About = HoveredTower.Get();
    if (!About)
    {
        float Distance = 0.0f;
        About = FindEnemyNearCursor(Distance, SubjectPixels);
    }
    FVector2D Centre;
    if (!ProjectWorldLocationToScreen(Point, Centre) && !GetPointerPosition(Centre))
    {
        return false;
    }
    bFocusMarkMode = false;
    bExtractPickMode = false;
    bQuickChatOpen = true;
    QuickChatCentre = Centre;
    QuickChatPoint = Point;
    QuickChatAbout = About;
    return true;
}

uint8 ABwPlayerController::GetQuickChatChoice() const
{
    using namespace BwPlayerControllerQuickChatLocal;
    const IBwMatchHud* const Hud = BwMatchHudOf(*this);
    FVector2D Cursor;
    if (!Hud || !bQuickChatOpen || !GetPointerPosition(Cursor))
    {
        return BwNoQuickChatPhrase;
    }
    const float Scale = Hud->GetQuickChatScale();
    const FVector2D Offset = Cursor - QuickChatCentre;
    if (Offset.Size() > OuterRadius * Scale)
    {
        return BwNoQuickChatPhrase;
    }
    return BwQuickChatChoiceFromDirection(Offset, DeadZone * Scale);
}

void ABwPlayerController::SendQuickChatChoice()
{
    const uint8 Phrase = GetQuickChatChoice();
    if (Phrase == BwNoQuickChatPhrase)
    {
        return;
    }
    bQuickChatOpen = false;
    SayQuickChat(Phrase, QuickChatPoint, QuickChatAbout.Get());
}

void ABwPlayerController::SayQuickChat(const uint8 Phrase, const FVector& Point, AActor* const About)
{
    if (Phrase >= BwNoQuickChatPhrase)
    {
        return;
    }
    ShowOwnPing(Point);
    // An enemy that died while the wheel was open is said about nothing.
    const ABwEnemy* const Enemy = Cast<ABwEnemy>(About);
    ServerQuickChat(Phrase, Point, Enemy && (Enemy->bDied || Enemy->IsActorBeingDestroyed()) ? nullptr : About);
}

void ABwPlayerController::RunQuickChatTest()
{
    using namespace BwPlayerControllerQuickChatLocal;
    UWorld* const World = GetWorld();
    if (!Automation || !World || Automation->QuickChatTestAt < 0.0 ||
        Automation->QuickChatTestNext >= BwNoQuickChatPhrase ||
        World->GetRealTimeSeconds() < Automation->QuickChatTestAt + 4.0 * Automation->QuickChatTestNext)
    {
        return;
    }
    const uint8 Phrase = Automation->QuickChatTestNext++;
    const UBwGameRules* const Rules = BwGetGameState(World) ? BwGetGameState(World)->Rules.Get() : nullptr;
    const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
    FVector Spot = FVector::ZeroVector;
    if (Rules && Placement && !Rules->Towers.empty() && Rules->Towers.front())
    {
        Placement->FindNearbySpot(Rules, Rules->Towers.front()->Spec, Spot);
    }
    AActor* About = nullptr;
    if (Phrase == DangerPhrase)
    {
        for (TActorIterator<ABwEnemy> It(World); It && !About; ++It)
        {
            About = It->bDied ? nullptr : *It;
        }
    }
    else if (Phrase == MergeThisPhrase)
    {
        const ABwPlayerState* const Player = BwGetPlayerState(this);
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World))
        {
            if (!About && Tower->GetOwningPlayer() == Player)
            {
                About = Tower;
            }
        }
    }
    if (About)
    {
        Spot = About->GetActorLocation();
    }
    UE_LOG(LogBwCore, Log, "QuickChatTest: saying %s at (%.0f, %.0f)%s.", *BwQuickChatText(Phrase), Spot.X, Spot.Y,
           About ? *FString::Printf(" about %s", *About->GetName()) : "");
    SayQuickChat(Phrase, Spot, About);
}
