// The enemy card: one enemy on the map, or an enemy kind as a coming wave will send it, explained in the card slot:
// what it is, its health, speed and worth, its defences and abilities, a boss version, its affixes and resists
// and, on the map, what is happening to it right now; its icon at the top.

#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"

#include "Hud/BwEnemyCardSubject.h"
#include "Hud/BwEnemyTexts.h"
#include "Hud/BwTowerCardTexts.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "UObject/Casts.h"
#include "WorldActors/BwEnemy.h"

#include <algorithm>
#include <cmath>

namespace BwHUDEnemyCardPrivate
{
const FLinearColor HealthGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor DefenceGrey(0.62f, 0.64f, 0.68f, 1.0f);
const FLinearColor StatusOrange(1.0f, 0.45f, 0.1f, 1.0f);

// The wave group a kind card describes: the first of the card's wave whose kind and boss test match.
const FBwWaveGroup* FindCardGroup(const ABwGameState& GameState, const int32 Wave, const UBwEnemyDefinition& Kind,
                                  const bool bBoss)
{
    // Kinds are compared by address, so the group must name the very same definition. The result
    // points into GameState.Forecast and is good only as long as that list is left alone.
    for (const FBwForecastWave& Forecast : GameState.Forecast)
    {
        if (Forecast.WaveNumber != Wave)
        {
            continue;
        }
        for (const FBwWaveGroup& Group : Forecast.Wave.Groups)
        {
            if (Group.Enemy == &Kind && Group.IsBossGroup() == bBoss)
            {
                return &Group;
            }
        }
        // The wave was found but holds no matching group. The search ends here instead of going on
        // to other waves.
        return nullptr;
    }
    return nullptr;
}
} // namespace BwHUDEnemyCardPrivate

// Without a game state this answers with a default difficulty, so callers need no null test.
FBwDifficulty ABwHUD::GetDifficulty() const
{
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    return GameState ? GameState->Difficulty : FBwDifficulty();
}

// Settles what the card describes, from one of two sources. An inspected enemy comes first and
// brings its own live stats. Otherwise the card's kind is used, and its stats are worked out for
// the wave it will come in. A null Kind in the result means there is nothing to draw.
FBwEnemyCardSubject ABwHUD::GetEnemyCardSubject(const ABwGameState& GameState,
                                                const ABwPlayerController& Controller) const
{
    FBwEnemyCardSubject Subject;
    Subject.Enemy = Controller.InspectedEnemy.Get();
    Subject.Kind = Subject.Enemy ? Subject.Enemy->Definition.Get() : Controller.CardEnemyKind.Get();
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Subject.Kind || !Rules)
    {
        // Kind is cleared even when only the rules are missing, so that callers have one thing to
        // test. AddEnemyCardLines dereferences both Kind and Rules and relies on this.
        Subject.Kind = nullptr;
        return Subject;
    }
    const UBwEnemyDefinition& Kind = *Subject.Kind;
    if (const ABwEnemy* const Enemy = Subject.Enemy)
    {
        Subject.bBoss = Enemy->Stats.bBoss;
        Subject.Stats = Enemy->Stats;
        Subject.Resists = Enemy->Stats.Resists;
        Subject.ResistShare = Enemy->Stats.ResistAmount;
    }
    else
    {
        // A kind can be a boss by nature or be sent as one by the wave. This has to be settled
        // before the group search, which matches on it.
        Subject.bBoss = Controller.bCardBoss || Kind.bIsBoss;
        TArray<FName> Affixes;
        if (const FBwWaveGroup* const Group =
                BwHUDEnemyCardPrivate::FindCardGroup(GameState, Controller.CardWave, Kind, Subject.bBoss))
        {
            // When no group is found, for example because the wave is not in the forecast, affixes
            // and resists stay empty and the stats are made without them.
            Affixes = Group->Affixes;
            Subject.Resists = Group->Resists;
        }
        Subject.Stats = BwMakeWaveEnemyStats(*Rules, &Kind, Controller.CardHealthScale, Subject.bBoss, Affixes,
                                             Controller.CardWave, GetDifficulty());
        // A share of 0 keeps the resist section off the card when there is nothing to resist.
        Subject.ResistShare = Subject.Resists.empty() ? 0.0f : BwResistShare(Controller.CardWave);
    }
    // The boss multiplier applies only to an ordinary kind sent as a boss. A kind that is a boss
    // by nature is taken at its own MaxHealth.
    const float BossFactor = Subject.bBoss && !Kind.bIsBoss ? Kind.Boss.HealthMultiplier : 1.0f;
    // Finds the wave's share of the health by dividing out the other multipliers. A kind with 100
    // health, a boss factor of 5 and affixes worth 1.5 has a base of 750, so a maximum of 1500
    // gives a factor of 2. The floor of 1 prevents a division by zero for a kind without health.
    Subject.WaveFactor = Subject.Stats.MaxHealth /
                         std::max(1.0f, Kind.MaxHealth * BossFactor * BwAffixesHealthMultiplier(Subject.Stats.Affixes));
    return Subject;
}

void ABwHUD::DrawEnemyCard(ABwGameState& GameState, ABwPlayerController& Controller)
{
    const FBwEnemyCardSubject Subject = GetEnemyCardSubject(GameState, Controller);
    if (!Subject.Kind)
    {
        return;
    }
    // The array is a member used again on each draw. It must be cleared first, or the lines of the
    // last card would stay on this one.
    TArray<FBwCardLine>& Lines = CardLinesScratch;
    Lines.clear();
    AddEnemyCardLines(Lines, GameState, Controller, Subject);
    DrawCardPanel(Lines, true, true, false, nullptr, 0.0f);
    if (CardFirstLine > 0)
    {
        return;
    }
    const float S = UIScale;
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    // The icon starts 18 in and is 128 wide, so it ends at 146. The model below starts at 158,
    // which leaves a gap of 12.
    DrawEnemyIcon(Theme, *Subject.Kind, Subject.bBoss, static_cast<float>(CardX) + 18.0f * S,
                  static_cast<float>(CardY) + 18.0f * S, 128.0f * S, 1.0f);
    // The kind's model turning beside its icon, when the theme's mesh for it is loaded; the card loads nothing.
    if (!Theme)
    {
        // The icon is drawn with or without a theme; only the model needs one.
        return;
    }
    const auto Found = Theme->EnemyVisuals.find(Subject.Kind->VisualId);
    if (Found == Theme->EnemyVisuals.end())
    {
        return;
    }
    const FBwEnemyVisuals& Visuals = Found->second;
    // A mesh that is absent or of another class makes the cast fail, and the card simply goes
    // without the model.
    if (UStaticMesh* const Mesh = Cast<UStaticMesh>(Visuals.Mesh.Get()))
    {
        DrawModelPreview(Mesh, Cast<UMaterialInterface>(Visuals.Material.Get()), Visuals.MeshRotation,
                         static_cast<float>(CardX) + 158.0f * S, static_cast<float>(CardY) + 18.0f * S, 128.0f * S);
    }
}

// Appends the card's text from top to bottom, so the order of the calls is the reading order.
// Subject.Kind and GameState.Rules must both be set; DrawEnemyCard makes sure of that by returning
// early on a null Kind. Sections whose text or list is empty add nothing.
void ABwHUD::AddEnemyCardLines(TArray<FBwCardLine>& Lines, const ABwGameState& GameState,
                               const ABwPlayerController& Controller, const FBwEnemyCardSubject& Subject)
{
    using namespace BwHUDEnemyCardPrivate;
    const float S = UIScale;
    const UBwEnemyDefinition& Kind = *Subject.Kind;
    const UBwGameRules& Rules = *GameState.Rules;
    const ABwEnemy* const Enemy = Subject.Enemy;
    const FBwEnemyStats& Stats = Subject.Stats;
    const FBwThemeVoice* const Voice = BwGetActiveThemeVoice(this);
    const auto Add = [&](const FString& Text, const FLinearColor& Colour, const float Size, const float Gap)
    { DrawParagraph(Lines, Text, Size, Colour, Gap); };

    // Room for the icon at the top.
    FBwCardLine Spacer;
    // An empty line of scale 0 whose gap of 128 * S equals the icon's size. It has to be the first
    // line, since the icon is drawn at the top of the card, and the two sizes must change
    // together.
    Spacer.Colour = TextColor;
    Spacer.Scale = 0.0f;
    Spacer.GapAbove = 128.0f * S;
    Lines.push_back(Spacer);

    // The announcement belongs to kind cards only; an enemy already picked on the map never shows
    // it.
    if (Controller.bCardIntroducesEnemy && !Enemy)
    {
        // "In this wave" needs both a running wave and a card wave that has been reached. A card
        // for wave 7 reads so while wave 7 runs; during wave 6, or between waves, it reads "coming
        // next wave".
        const bool bNow =
            GameState.Phase == EBwMatchPhase::WaveInProgress && Controller.CardWave <= GameState.WaveNumber;
        Add(bNow ? "NEW ENEMY, in this wave" : "NEW ENEMY, coming next wave", AccentColor, 1.1f, 0.0f);
    }
    Add(BwGetEnemyTitle(Kind, Subject.bBoss, true, Voice), Subject.bBoss ? AccentColor : TextColor, 1.5f, 8.0f * S);
    if (const FString Lore = BwThemeEnemyLore(Kind, this); !Lore.IsEmpty())
    {
        Add(Lore, MutedTextColor, 1.0f, 0.0f);
    }
    // The live enemy is tested first, so a boss on the map shows its current health and not the
    // line naming its wave.
    if (Enemy)
    {
        Add(FString::Printf("On the map: health %s of %s", *BwEnemyHealthNumber(Enemy->Health),
                            *BwEnemyHealthNumber(Stats.MaxHealth)),
            MutedTextColor, 1.0f, 0.0f);
    }
    else if (Subject.bBoss)
    {
        Add(FString::Printf("The boss of wave %d", Controller.CardWave), MutedTextColor, 1.0f, 0.0f);
    }
    else
    {
        Add(FString::Printf("Wave %d: %d of them", Controller.CardWave, Controller.CardGroupCount), MutedTextColor,
            1.0f, 0.0f);
    }
    if (const FString Description = Kind.Description.ToString(); !Description.IsEmpty())
    {
        Add(Description, TextColor, 1.0f, 6.0f * S);
    }
    Add(BwDescribeEnemyHealth(Kind, Stats, Subject.WaveFactor), HealthGreen, 1.0f, 8.0f * S);
    Add(BwDescribeEnemySpeed(Stats), TextColor, 1.0f, 0.0f);
    Add(BwDescribeEnemyWorth(Stats), AccentColor, 1.0f, 0.0f);
    for (const FString& Line : BwDescribeEnemyDefences(Kind, Stats, Voice))
    {
        Add(Line, DefenceGrey, 1.0f, 4.0f * S);
    }
    for (const FString& Line : BwDescribeEnemyAbilities(Stats, Voice))
    {
        Add(Line, TextColor, 1.0f, 4.0f * S);
    }
    if (Subject.bBoss)
    {
        // The boss text may come back empty, and then no blank line is added.
        if (const FString Boss = BwDescribeBossVersion(Kind, Rules.BossMinFreezeResistance, Rules.LifeCosts.Boss);
            !Boss.IsEmpty())
        {
            Add(Boss, AccentColor, 1.0f, 6.0f * S);
        }
    }
    if (!Stats.Affixes.empty())
    {
        Add("Affixes: " + BwJoinAffixNames(Stats.Affixes), AccentColor, 1.1f, 6.0f * S);
        for (const FName& Id : Stats.Affixes)
        {
            // An id without a matching affix gets no detail line.
            if (const FBwBossAffix* const Affix = BwFindBossAffix(Id))
            {
                Add(Affix->DisplayName.ToString() + ": " + BwEnemyBoostText(*Affix) + ".", Affix->Colour, 1.0f,
                    3.0f * S);
            }
        }
    }
    if (!Subject.Resists.empty() && Subject.ResistShare > 0.0f)
    {
        Add("Resists: " + BwDamageTypeListText(Subject.Resists), AccentColor, 1.1f, 6.0f * S);
        // Rounds half up instead of cutting off: a share of 0.125 gives floor(12.5 + 0.5) = 13,
        // where a plain cast would give 12.
        const int32 Percent = static_cast<int32>(std::floor(Subject.ResistShare * 100.0 + 0.5));
        for (const EBwDamageType Type : Subject.Resists)
        {
            const FString Name = BwDamageTypeName(Type);
            Add(FString::Printf("%s: takes %d%% less damage from %s.", *Name, Percent, *Name.ToLower()),
                BwDamageTypeColor(Type), 1.0f, 3.0f * S);
        }
    }
    if (Enemy)
    {
        // The statuses come from the live enemy, so this section is absent from kind cards. An
        // empty list still gets a line, in the muted colour.
        const TArray<FString> Statuses = BwListEnemyStatuses(*Enemy);
        Add(Statuses.empty() ? FString("Right now: nothing on it") : "Right now: " + FString::Join(Statuses, ", "),
            Statuses.empty() ? MutedTextColor : StatusOrange, 1.0f, 8.0f * S);
    }
}
