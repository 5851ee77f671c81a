// Marks on the ground: the ring cosmetic a player wears under each of their towers, and the spots of every
// player's savings goals with a numbered label, so a team sees what each of them is saving for and where.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwHudColours.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <cmath>
#include <map>
#include <numbers>

namespace BwHUDWorldMarkersPrivate
{
// The ring styles of the ring cosmetics.
constexpr uint8 ThinRing = 1;
constexpr uint8 DoubleRing = 2;
constexpr uint8 GlowRing = 3;
constexpr uint8 GildedRing = 4;
// Goals from this one on get a light marker and a bare number, so a long queue doesn't cover the map.
constexpr int32 FullGoalMarks = 10;

// What a player's towers share, worked out once per player rather than once per tower.
struct FBwWornRing
{
    uint8 Style = 0;
    FLinearColor Colour;
};

// Whether a tower can be drawn around: it exists, isn't being destroyed, and its spec has traits.
// Both drawing methods ask this before they read the tower's footprint or place.
bool HasSpec(const ABwTowerBase* const Tower)
{
    return Tower && !Tower->IsActorBeingDestroyed() && !Tower->Spec.Traits.empty();
}

// The footprint of a tower that isn't built yet. An index outside the rules' list, or an empty
// entry in it, gives 0 rather than a read past the end.
float NewTowerFootprint(const UBwGameRules& Rules, const int32 TowerIndex)
{
    if (TowerIndex < 0 || TowerIndex >= static_cast<int32>(Rules.Towers.size()) || !Rules.Towers[TowerIndex])
    {
        return 0.0f;
    }
    return Rules.Towers[TowerIndex]->Spec.FootprintRadius;
}
} // namespace BwHUDWorldMarkersPrivate

// Works in two passes: first it gathers who wears a ring, then it goes through the towers and
// looks up each one's owner.
void ABwHUD::DrawTowerRings(const ABwGameState& GameState)
{
    using namespace BwHUDWorldMarkersPrivate;
    if (!GameState.Rules || !Canvas)
    {
        return;
    }
    std::map<const APlayerState*, FBwWornRing> Worn;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        // Style 0 means no ring, and entries that aren't ABwPlayerState count as that too. Only
        // real rings enter the map, so a failed lookup later means nothing to draw.
        const uint8 Style = Player ? BwRingStyle(Player->Cosmetics.Ring) : 0;
        if (Style != 0)
        {
            const FLinearColor Own = BwPlayerColour(GameState.Rules->PlayerColors, Player->ColorIndex);
            Worn[Player] = {Style, BwRingColour(Player->Cosmetics.Ring, Own)};
        }
    }
    // Nobody wears a ring: the towers are not visited at all.
    if (Worn.empty())
    {
        return;
    }
    // Real time runs on during a pause, so the glow keeps moving then. At 2.4 radians a second,
    // one shimmer takes about 2.6 seconds.
    const float T = static_cast<float>(Clock.RealSeconds * 2.4);
    const float S = UIScale;
    // Counts only towers that get a ring; the ones skipped below don't use up a step of the glow's
    // phase.
    int32 K = 0;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!HasSpec(Tower))
        {
            continue;
        }
        // Towers without an owner end here as well, since a null player is never put into the map.
        const auto Found = Worn.find(Tower->GetOwningPlayerState());
        if (Found == Worn.end())
        {
            continue;
        }
        const FVector L = Tower->GetRootComponent() ? Tower->GetActorLocation() : FVector::ZeroVector;
        const float F = Tower->Spec.FootprintRadius;
        const float R = 1.15f * F;
        const FLinearColor& C = Found->second.Colour;
        switch (Found->second.Style)
        {
        case ThinRing:
            DrawGroundMarker(L, R, WithAlpha(C, 0.7f), 1.5f, 24);
            break;
        case DoubleRing:
            DrawGroundMarker(L, R, WithAlpha(C, 0.75f), 1.5f, 24);
            // 1.3225 is 1.15 squared, so the outer ring stands off the inner one by the same ratio
            // as the inner one from the tower: a footprint of 100 gives rings of 115 and 132.25.
            DrawGroundMarker(L, 1.3225f * F, WithAlpha(C, 0.45f), 1.5f, 24);
            break;
        case GlowRing:
        {
            // Each tower a step out of phase with the one before, so a row shimmers rather than blinks.
            const float O = std::sin(0.7f * static_cast<float>(K) + T);
            // O swings between -1 and 1, so the alpha runs from 0.35 to 0.85 and the thickness
            // from 2 to 4.
            DrawGroundMarker(L, R, WithAlpha(C, 0.6f + 0.25f * O), 3.0f + O, 24);
            break;
        }
        case GildedRing:
            DrawGroundMarker(L, R, WithAlpha(C, 0.85f), 2.5f, 32);
            for (int32 Spoke = 0; Spoke < 8; ++Spoke)
            {
                // Eight spokes, 45 degrees apart, each reaching 14 units outward from the ring and
                // raised 5 units above the tower's location.
                const double A = Spoke * std::numbers::pi / 4.0;
                const FVector In = Canvas->Project(L + FVector(R * std::cos(A), R * std::sin(A), 5.0));
                const FVector Out =
                    Canvas->Project(L + FVector((R + 14.0) * std::cos(A), (R + 14.0) * std::sin(A), 5.0));
                // A point behind the camera has no usable screen position, so a spoke is drawn
                // only if both of its ends are in front.
                if (In.Z > 0.0 && Out.Z > 0.0)
                {
                    Canvas->K2_DrawLine(FVector2D(In.X, In.Y), FVector2D(Out.X, Out.Y), 2.5f * S, WithAlpha(C, 0.85f));
                }
            }
            break;
        default:
            break;
        }
        ++K;
    }
}

// Goes through the players' queues in order and marks each goal, taking its label from a list kept
// across frames. Nothing is drawn in the sandbox or after the match has ended.
void ABwHUD::DrawSavingGoals(const ABwGameState& GameState, const ABwPlayerController& Controller)
{
    using namespace BwHUDWorldMarkersPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || !Canvas || GameState.bSandbox || GameState.Phase == EBwMatchPhase::Won ||
        GameState.Phase == EBwMatchPhase::Lost)
    {
        return;
    }
    // The labels are written again only when a goal, a name or a levelled tower changes.
    const uint32 Key = SavingsKey(GameState, true);
    // The flag covers the first call, when the stored key could equal the new one by chance
    // although no labels have been written.
    if (Key != SavingGoalLabelsKey || !bSavingGoalLabelsKept)
    {
        SavingGoalLabelsKept.clear();
        SavingGoalLabelsKey = Key;
        bSavingGoalLabelsKept = true;
    }
    // Runs on across all players, because labels are kept in drawing order and not by player or
    // goal. The same goals must be skipped until the key changes, or later goals would get their
    // neighbours' labels.
    size_t NextLabel = 0;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (!Player || Player->GetSavingQueue().empty())
        {
            continue;
        }
        const bool bOwn = Player == Controller.PlayerState.Get();
        const FLinearColor C = BwPlayerColour(Rules->PlayerColors, Player->ColorIndex);
        const TArray<FBwSavingFor>& Goals = Player->GetSavingQueue();
        for (int32 Index = 0; Index < static_cast<int32>(Goals.size()); ++Index)
        {
            const FBwSavingFor& Goal = Goals[Index];
            FVector Spot = Goal.Location;
            float Radius = 0.0f;
            if (Goal.bLevelUp)
            {
                // A goal whose tower is gone shows nothing, and the later goals keep their numbers.
                if (!HasSpec(Goal.Tower.Get()))
                {
                    continue;
                }
                Spot = Goal.Tower->GetActorLocation();
                // A level-up ring lies 30 units outside the standing tower's footprint.
                Radius = Goal.Tower->Spec.FootprintRadius + 30.0f;
            }
            else
            {
                Radius = NewTowerFootprint(*Rules, Goal.TowerIndex);
            }
            // The first goal in a queue stands out; those after it are fainter.
            const FLinearColor Colour = WithAlpha(C, Index == 0 ? 0.85f : 0.5f);
            // Indices 0 to 9, labelled 1 to 10, get the full marks; the goal labelled 11 is the
            // first light one.
            const bool bFull = Index < FullGoalMarks;
            if (bFull)
            {
                DrawWorldRing(Spot, Radius, Colour, 1.0f);
            }
            else
            {
                DrawGroundMarker(Spot, Radius, Colour, 2.0f, 16);
            }
            // True only while the list is being refilled after a clear; on later frames the label
            // is already there.
            if (NextLabel == SavingGoalLabelsKept.size())
            {
                const FString Owner = bOwn ? FString() : Player->GetPlayerName() + ": ";
                // A teammate's level-up in second place reads "^ 2 ", the name and ": ", then the
                // description. The player's own goals leave out the name.
                SavingGoalLabelsKept.push_back(
                    FString::Printf("%s%d %s%s", Goal.bLevelUp ? "^ " : "", Index + 1, *Owner,
                                    bFull ? *Player->SavingQueue.DescribeItem(Index, Rules, this) : ""));
            }
            const FString& Label = SavingGoalLabelsKept[NextLabel++];
            FVector2D Point;
            // The label was already taken above, so a goal whose spot can't be projected still
            // uses up its place in the list.
            if (ProjectAbove(Spot, 260.0, Point))
            {
                DrawLabel(Label, static_cast<float>(Point.X) - MeasureLabel(Label, 0.9f, 0) / 2.0f,
                          static_cast<float>(Point.Y), C, 0.9f, 0, true);
            }
        }
    }
}
