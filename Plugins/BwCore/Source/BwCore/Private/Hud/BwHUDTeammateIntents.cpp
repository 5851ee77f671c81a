// The other players' intents in the world, in each player's colour: the tower a teammate holds where their ghost
// stands, with its range and what a support tower would reach, and the merge a teammate sets up.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwHudColours.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

namespace BwHUDTeammateIntentsPrivate
{
// A merge tower that counts: live, not going, with its spec.
const ABwTowerBase* Present(const ABwTowerBase* Tower)
{
    // IsValid also turns down null, so callers can pass an unset pointer and may read Spec from
    // whatever comes back.
    return IsValid(Tower) && Tower->HasSpec() ? Tower : nullptr;
}
} // namespace BwHUDTeammateIntentsPrivate

void ABwHUD::DrawIntentLabel(const FString& Text, const FVector& Where, const FLinearColor& Colour)
{
    FVector2D Point;
    // A place that can't be projected gets no label. Half the measured width is taken off so the
    // text is centred over the point, which is why the measure must use the size and weight of the
    // drawing.
    if (ProjectAbove(Where, 260.0, Point))
    {
        DrawLabel(Text, static_cast<float>(Point.X) - MeasureLabel(Text, 0.9f, 0) / 2.0f, static_cast<float>(Point.Y),
                  Colour, 0.9f, 0, true);
    }
}

// Makes two separate passes: the first over the controller's ghosts for towers being placed, the
// second over the player array for merges. A teammate setting up a merge therefore needs no ghost
// to be shown.
void ABwHUD::DrawTeammateIntents(const ABwGameState& GameState, const ABwPlayerController& Controller)
{
    using namespace BwHUDTeammateIntentsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules)
    {
        return;
    }
    const float S = UIScale;
    for (const FBwRemoteGhost& Ghost : Controller.RemoteGhosts)
    {
        const ABwPlayerState* const Player = Ghost.Player.Get();
        // A ghost without a player gets -1, which fails the range check below like an index past
        // the end. Both, and an empty entry in Towers, leave Definition null and skip the ghost.
        const int32 Index = Player ? Player->Intent.BuildTowerIndex : -1;
        const UBwTowerDefinition* const Definition =
            Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) ? Rules->Towers[Index].Get() : nullptr;
        if (!Definition)
        {
            continue;
        }
        const FBwPlayerIntent& Intent = Player->Intent;
        // The spec is taken at the tier and branch the teammate has picked, so the ring, the range
        // and the name describe that tower and not the basic one.
        const FBwTowerSpec Spec = Definition->Spec.AtTier(Intent.BuildLevel, Intent.BuildBranch);
        const FBwTraining Training = Player->GetTraining();
        // Uses the teammate's training and skill rank, not the local player's, because the tower
        // would be theirs.
        const FBwTowerStats Stats = BwGetTrainedTowerStats(
            Spec, Intent.BuildLevel, Player->GetSkillRank(Spec.Mastery.SkillNode), Rules, &Training);
        const FLinearColor Colour = BwPlayerColour(Rules->PlayerColors, Player->ColorIndex);
        const bool bBot = Player->IsABot();
        // A bot's ghost gets just the footprint ring, a little fainter, and its label.
        if (!bBot)
        {
            // The reach bonus at the spot is a fraction on top of the range: a bonus of 0.2 turns
            // 1000 into 1200. A placement that isn't valid is drawn fainter.
            DrawWorldRing(Ghost.Location, (1.0f + GetReachBonusAt(Ghost.Location)) * Stats.Range,
                          WithAlpha(Colour, Intent.bValid ? 0.45f : 0.25f), 1.0f);
        }
        DrawWorldRing(Ghost.Location, Spec.FootprintRadius, WithAlpha(Colour, bBot ? 0.4f : 0.6f), 1.0f);
        if (!bBot && (Spec.HasTrait(EBwTrait::Aura) || Spec.HasTrait(EBwTrait::Reach)))
        {
            GetPlacementAuraLines(GameState, Spec, Stats, Ghost.Location);
        }
        DrawIntentLabel(FString::Printf("%s: %s %s%s", *Player->GetPlayerName(), *BwGetTowerDisplayName(Spec, this),
                                        *Spec.LevelLabel(Intent.BuildLevel), *Spec.BranchSuffix()),
                        Ghost.Location, Colour);
    }

    // Needed to leave out the local player's own merge in the loop below.
    const ABwPlayerState* const Me = BwGetPlayerState(&Controller);
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        const ABwTowerBase* const Source = Player && Player != Me ? Present(Player->Intent.MergeSource.Get()) : nullptr;
        if (!Source)
        {
            continue;
        }
        const FLinearColor Colour = WithAlpha(BwPlayerColour(Rules->PlayerColors, Player->ColorIndex), 0.7f);
        DrawWorldRing(Source->GetActorLocation(), Source->Spec.FootprintRadius + 40.0f, Colour, 1.0f);
        // The partner is optional: until one is picked, the source alone has its ring and label.
        if (const ABwTowerBase* const Partner = Present(Player->Intent.MergePartner.Get()))
        {
            DrawWorldRing(Partner->GetActorLocation(), Partner->Spec.FootprintRadius + 40.0f, Colour, 1.0f);
            FVector2D From;
            FVector2D To;
            // The link needs both ends on the screen plane; the rings and the label don't depend
            // on it.
            if (ProjectAbove(Source->GetActorLocation(), 60.0, From) &&
                ProjectAbove(Partner->GetActorLocation(), 60.0, To))
            {
                Canvas->K2_DrawLine(From, To, 3.0f * S, Colour);
            }
        }
        DrawIntentLabel(
            FString::Printf("%s: merging %s", *Player->GetPlayerName(), *BwGetTowerDisplayName(Source->Spec, this)),
            Source->GetActorLocation(), Colour);
    }
}
