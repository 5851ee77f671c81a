// The summon card: one of a tower's summons, picked on the map, explained in the card slot: whose it is, its
// health left, whether it chews an enemy, what it does and how fast it walks, with an icon and its turning model at
// the top. Rebuilt every frame from the tower's replicated summons. Also the start-up switches that open either
// card.

#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"

#include "BwLog.h"
#include "EngineUtils.h"
#include "Hud/BwTowerTexts.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/BwTowerViews.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwSummonVisuals.h"

namespace BwHUDSummonCardPrivate
{
const FLinearColor HealthGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor Swatch(0.3f, 0.95f, 1.0f, 0.9f);
const FLinearColor SwatchLetter(0.05f, 0.05f, 0.05f, 1.0f);

// The theme's summon icon; where it names none, the icon of the tower's look. Only what is loaded already.
UTexture2D* FindSummonIcon(const UBwThemeDataAsset* Theme, const FBwTowerSpec& Spec)
{
    // Null here is a normal answer: the caller then draws a coloured swatch instead of an icon.
    if (!Theme)
    {
        return nullptr;
    }
    if (!Theme->SummonVisuals.Icon.IsNull())
    {
        // An icon that the theme names but that isn't loaded yet gives null here, not the tower's
        // own icon. The fallback below is only for a theme that names no summon icon at all.
        return Cast<UTexture2D>(Theme->SummonVisuals.Icon.Get());
    }
    const FBwTowerVisuals* const Look = Theme->FindTowerVisuals(Spec.Look);
    return Look ? Cast<UTexture2D>(Look->Icon.Get()) : nullptr;
}
} // namespace BwHUDSummonCardPrivate

void ABwHUD::DrawSummonCard(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDSummonCardPrivate;
    ABwTowerBase* const Tower = Controller.CardSummonTower.Get();
    // Without a tower or its spec there is nothing to explain, so no panel is drawn and the pick
    // on the controller stays as it was.
    if (!Tower || !Tower->HasSpec())
    {
        return;
    }
    // Points into the tower's own array, so it holds only while that array is unchanged. It is
    // looked up afresh on each call and must not be kept.
    const FBwSummonView* Summon = nullptr;
    for (const FBwSummonView& View : Tower->Summons)
    {
        if (View.Id == Controller.CardSummonId)
        {
            Summon = &View;
            break;
        }
    }
    // The picked id is no longer among the tower's summons, so the card simply isn't drawn.
    if (!Summon)
    {
        return;
    }
    const FBwTowerSpec& Spec = Tower->Spec;
    const FBwTowerStats& Stats = Tower->GetStats();
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const bool bEats = Spec.HasEatingSummons(Rules);
    const float S = UIScale;
    TArray<FBwCardLine>& Lines = CardLinesScratch;
    // The list is a member reused between calls, so old lines have to go before new ones are
    // added.
    Lines.clear();
    // Room for the icon at the top.
    FBwCardLine Spacer;
    Spacer.Colour = TextColor;
    Spacer.Scale = 0.0f;
    // Matches the 128-unit side of the icon and of the model preview drawn further down. Change
    // one and the others must follow, or text and pictures overlap.
    Spacer.GapAbove = 128.0f * S;
    Lines.push_back(Spacer);
    DrawParagraph(Lines, FString::Printf("%s's summon", *BwTowerNameWithDefault(Spec, this)), 1.5f, TextColor,
                  8.0f * S);
    DrawParagraph(Lines,
                  Tower->OwnerName.IsEmpty() ? FString("The team's") : FString::Printf("%s's", *Tower->OwnerName), 1.0f,
                  MutedTextColor, 0.0f);
    // The view holds health as a share of 255, scaled here by the tower's full summon health. With
    // a stored 51 and a full health of 200, 51 * 200 / 255 gives 40, shown as "health 40 of 200".
    DrawParagraph(Lines,
                  FString::Printf("On the map: health %s of %s",
                                  *BwFormatNumber(Summon->Health * Stats.SummonHealth / 255.0f, 0),
                                  *BwFormatNumber(Stats.SummonHealth, 0)),
                  1.0f, HealthGreen, 8.0f * S);
    if (bEats && Summon->bChewing)
    {
        DrawParagraph(Lines, "Chewing an enemy", 1.0f, TextColor, 4.0f * S);
    }
    const FString What =
        bEats ? FString::Printf("An eater: it waits by its tower and goes after enemies anywhere that can be eaten; it "
                                "takes one, chews it where it stands (%s damage a second, up to %s s, never more than "
                                "its health in all) and lets go when it is eaten or spat out; what is merged into its "
                                "tower rides on the take",
                                *BwFormatNumber(Stats.EatDamagePerSecond, 0), *BwFormatNumber(Stats.EatSeconds, 0))
              : BwDescribeTrait(EBwTrait::Summon, Stats, nullptr);
    DrawParagraph(Lines, What, 1.0f, TextColor, 6.0f * S);
    DrawParagraph(Lines, FString::Printf("Walks at %.0f", Stats.SummonSpeed), 1.0f, MutedTextColor, 4.0f * S);
    // The panel goes first so that the icon and the model land on top of it.
    DrawCardPanel(Lines, true, true, false, nullptr, 0.0f);
    if (CardFirstLine > 0)
    {
        return;
    }
    // The same inset counts again in the model's position: at a scale of 1 the icon spans 18 to
    // 146 from the card's left edge and the model starts at 158, leaving a gap of 12.
    const float X = static_cast<float>(CardX) + 18.0f * S;
    const float Y = static_cast<float>(CardY) + 18.0f * S;
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    if (UTexture2D* const Icon = FindSummonIcon(Theme, Spec))
    {
        DrawTexture(Icon, X, Y, 128.0f * S, 128.0f * S, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    else
    {
        DrawRect(Swatch, X, Y, 128.0f * S, 128.0f * S);
        // A tower with an empty display name keeps the plain swatch, without a letter.
        if (const FString Name = BwGetTowerDisplayName(Spec, this); !Name.IsEmpty())
        {
            DrawLabel(BwFirstCharacter(Name), X + 15.36f * S, Y, SwatchLetter, 4.1846f, 0, true);
        }
    }
    // The summons' model as the map draws them now, turning beside the icon.
    const UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    // The subsystem, the visuals actor and its mesh may each be missing; the card then shows the
    // icon alone.
    const ABwSummonVisuals* const Bodies = Effects ? Effects->SummonVisuals.Get() : nullptr;
    UStaticMesh* const Mesh = Bodies ? Bodies->ShownMesh.Get() : nullptr;
    if (!Mesh)
    {
        return;
    }
    // The theme's rotation is meant for the theme's own mesh. If another mesh is being shown, or
    // there is no theme, the preview starts unrotated.
    const FRotator Rotation =
        Theme && Theme->SummonVisuals.Mesh.Get() == Mesh ? Theme->SummonVisuals.MeshRotation : FRotator(0.0, 0.0, 0.0);
    DrawModelPreview(Mesh, Bodies->ShownMaterial.Get(), Rotation, static_cast<float>(CardX) + 158.0f * S, Y,
                     128.0f * S);
}

// Makes at most one pick per call, the enemy before the summon. A switch stays on until its pick
// succeeds, so a later call tries again when nothing suitable is on the map yet. With both on and
// no living enemy, the same call goes on to the summons.
void ABwHUD::ShowCardBySwitch(ABwPlayerController& Controller)
{
    if (!bShowEnemyCard && !bShowSummonCard)
    {
        return;
    }
    if (bShowEnemyCard)
    {
        for (TActorIterator<ABwEnemy> It(GetWorld()); It; ++It)
        {
            if (It->IsAliveForShow() && !It->IsActorBeingDestroyed())
            {
                Controller.PickObject(*It);
                bShowEnemyCard = false;
                UE_LOG(LogBwCore, Log, "The enemy card shows %s.", *BwGetEnemyDisplayName(*It->Definition, this));
                return;
            }
        }
    }
    if (bShowSummonCard)
    {
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
        {
            // The emptiness test guards the front() calls below, and the spec test matches the one
            // in DrawSummonCard, which would draw nothing for such a tower.
            if (Tower && Tower->HasSpec() && !Tower->Summons.empty())
            {
                // Hands over the summon's id, not its place in the array, because DrawSummonCard
                // searches by id.
                Controller.PickSummon(Tower, Tower->Summons.front().Id);
                bShowSummonCard = false;
                UE_LOG(LogBwCore, Log, "The summon card shows %s's summon %d.",
                       *BwTowerNameWithDefault(Tower->Spec, this), Tower->Summons.front().Id);
                return;
            }
        }
    }
}
