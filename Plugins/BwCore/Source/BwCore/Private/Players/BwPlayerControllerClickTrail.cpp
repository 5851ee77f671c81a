/*
 * Writes each key or mouse press to the click trail, with its time, input name, pointer position
 * and what the player was doing. InputKey filters the presses and hands them to RecordClick before
 * the engine handles them. RecordClick builds one entry, asks DescribeClickHit what lay under a
 * mouse button and DescribeIntent which action was under way, then pushes it to the trail. Without
 * a trail, nothing is recorded and input goes on as usual.
 */
#include "Players/BwPlayerController.h"

#include "Input/PlayerInput.h"
#include "Players/BwClickTrail.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwPlayerControllerClickTrailPrivate
{
// An enemy this near the cursor, in pixels, is what a click hit.
constexpr float EnemyPixels = 40.0f;

// Presses only: no release or repeat, no axis, and the wheel's notches aren't presses.
bool IsRecordedPress(const FInputKeyParams& Params)
{
    return Params.Event == IE_Pressed && !Params.Key.IsAnalog() && Params.Key != EKeys::MouseScrollUp &&
           Params.Key != EKeys::MouseScrollDown;
}
} // namespace BwPlayerControllerClickTrailPrivate

bool ABwPlayerController::InputKey(const FInputKeyParams& Params)
{
    // Recording comes before the parent call, so the entry describes the state the press met and
    // not what its handling made of it.
    if (BwPlayerControllerClickTrailPrivate::IsRecordedPress(Params))
    {
        RecordClick(Params.Key);
    }
    return Super::InputKey(Params);
}

UBwClickTrail* ABwPlayerController::GetClickTrail() const
{
    return UBwClickTrail::Get(this);
}

void ABwPlayerController::RecordClick(const FKey& Key)
{
    using namespace BwPlayerControllerClickTrailPrivate;
    UBwClickTrail* const Trail = GetClickTrail();
    if (!Trail)
    {
        return;
    }
    FBwClick Click;
    Click.Utc = FDateTime::UtcNow();
    Click.Input = Key.ToString();
    FVector2D Mouse = FVector2D::ZeroVector;
    const bool bMouse = GetPointerPosition(Mouse);
    // A failed pointer read is stored as zero, and bMouse goes on to DescribeClickHit so that this
    // zero isn't taken for a real position.
    Click.Screen = bMouse ? Mouse : FVector2D::ZeroVector;
    // Keyboard presses leave Hit unset, since only a mouse button points at something.
    if (Key.IsMouseButton())
    {
        Click.Hit = DescribeClickHit(bMouse, Mouse);
    }
    Click.Tool = DescribeIntent();
    Trail->Clicks.Push(std::move(Click));
}

// Tries the HUD, then towers, enemies and the ground, and the first match names the hit, so a
// click on a panel above a tower is a HUD hit.
FString ABwPlayerController::DescribeClickHit(const bool bMouse, const FVector2D& Mouse) const
{
    using namespace BwPlayerControllerClickTrailPrivate;
    if (const IBwMatchHud* const Hud = BwMatchHudOf(*this); Hud && bMouse)
    {
        const FString Area = Hud->DescribeClickArea(Mouse);
        if (!Area.IsEmpty())
        {
            return "hud: " + Area;
        }
    }
    if (bMouse)
    {
        const TArray<ABwTowerBase*> Towers = TowersUnderCursor(Mouse, nullptr);
        // The name below is made from the tower's Spec, so towers without one are passed over for
        // the next under the cursor.
        const auto Tower = std::find_if(Towers.begin(), Towers.end(),
                                        [](const ABwTowerBase* Each) { return IsValid(Each) && Each->HasSpec(); });
        if (Tower != Towers.end())
        {
            return FString::Printf("tower: %s %d", *BwGetTowerDisplayName((*Tower)->Spec, this), (*Tower)->SimId);
        }
    }
    float Distance = 0.0f;
    // This needs no bMouse check, as the search reads the pointer itself and finds nobody without
    // one. Such a click ends up as "nothing".
    if (const ABwEnemy* const Enemy = FindEnemyNearCursor(Distance, EnemyPixels); Enemy && Enemy->Definition)
    {
        return "enemy: " +
               BwGetEnemyTitle(*Enemy->Definition, Enemy->Definition->bIsBoss, false, BwGetActiveThemeVoice(this));
    }
    FVector Ground;
    return GetCursorGroundPoint(Ground) ? FString("ground") : FString("nothing");
}

FString ABwPlayerController::DescribeIntent() const
{
    // Several of these states can hold at once, and the first match wins: moving a tower outranks
    // merging, then come the pick modes, quick chat and last the tower in hand.
    if (const ABwTowerBase* const Moving = MovingTower.Get(); Moving && Moving->HasSpec())
    {
        return FString::Printf("%s %s %d", bTakingApart ? "extracting from" : "moving",
                               *BwGetTowerDisplayName(Moving->Spec, this), Moving->SimId);
    }
    if (const ABwTowerBase* const Source = MergeSourceTower.Get(); Source && Source->HasSpec())
    {
        return FString::Printf("merging %s %d", *BwGetTowerDisplayName(Source->Spec, this), Source->SimId);
    }
    if (bFocusMarkMode)
    {
        return "marking";
    }
    if (bExtractPickMode)
    {
        return "extracting";
    }
    if (bQuickChatOpen)
    {
        return "quick chat";
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    // An index of -1 (nothing in hand) or one past the rules' list gives null here, and the intent
    // is then an empty string.
    const UBwTowerDefinition* const InHand =
        Rules && BuildTowerIndex >= 0 && BuildTowerIndex < static_cast<int32>(Rules->Towers.size())
            ? Rules->Towers[static_cast<size_t>(BuildTowerIndex)].Get()
            : nullptr;
    if (!InHand)
    {
        return FString();
    }
    const FString Name = InHand->Spec.DisplayName.ToString();
    if (bDraggingRow)
    {
        // Counts just the spots the plan would build. A row of six spots with one blocked and one
        // past the gold reads "4 to build".
        const int32 ToBuild =
            static_cast<int32>(std::count_if(RowPlan.Spots.begin(), RowPlan.Spots.end(),
                                             [](const FBwRowSpot& Spot) { return Spot.State == FBwRowSpot::Build; }));
        return FString::Printf("dragging a row of %s at level %d (%d to build)", *Name, BuildLevel, ToBuild);
    }
    return FString::Printf("building %s at level %d", *Name, BuildLevel);
}
