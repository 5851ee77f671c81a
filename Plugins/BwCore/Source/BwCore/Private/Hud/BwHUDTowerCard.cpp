// The details card ("Card"): what the player picked, explained. This file chooses the card and draws the tower card
// of a placed tower or of a tower kind on the bar: its name, cost and tiers, damage, traits, unique skills, income,
// signatures and fusions, masteries, next levels, what it did this game, the auras and Reaches it gets and its sale,
// most of them foldable parts; or its role chart in graph mode.

#include "Hud/BwCardLine.h"
#include "Hud/BwCardSearch.h"
#include "Hud/BwHUD.h"
#include "Hud/BwTowerCardSubject.h"
#include "Hud/BwTowerCardTexts.h"

#include "Engine/Canvas.h"
#include "Hud/BwDamageSources.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberRows.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwHitEffectTexts.h"
#include "TowerNumbers/BwMasteryTexts.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "TowerNumbers/BwRoleWeights.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwStatChangeRows.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerNames.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "TowerNumbers/BwUniqueSkillTexts.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwAuraSourceViews.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDTowerCardPrivate
{
// The side of the card's turning model picture, before the interface scale.
constexpr float ModelSize = 128.0f;
// Text colours for the parts of this file: Gold heads the "This game" part, Green the auras and a
// paid-back income tower, Violet the Reach part.
const FLinearColor Gold(1.0f, 0.85f, 0.3f, 1.0f);
const FLinearColor Green(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor Violet(0.75f, 0.6f, 1.0f, 1.0f);
const FLinearColor Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FBwDpsTarget CardTarget{0.0f, 0.2f, 0.0f, 1.0f};
// Goes into the damage texts only. BwTowerDps is not handed this number, so changing it alters the
// words "vs 5 bunched" and not the Group figure beside them.
constexpr int32 Bunched = 5;
const FName CardKey("Card");

// Every part open: the ids the card uses run from 1 to 699.
constexpr int32 LastPartId = 699;

// Turns a fragment of a longer sentence into a line of its own: "slows by 20%" becomes "Slows by
// 20%.". It works on a copy, so the caller's text stays as it was. The stop is added without
// looking for one, so fragments must come without their own.
FString UpperFirstWithStop(FString Line)
{
    Line.TrimStartAndEndInline();
    if (Line.IsEmpty())
    {
        // An empty or blank fragment stays empty instead of becoming a lone "."; AddGroupPart
        // relies on that to skip it.
        return Line;
    }
    // Plain ASCII letters only: a line that starts with a digit, a "+" or a capital keeps its
    // first character.
    if (Line[0] >= 'a' && Line[0] <= 'z')
    {
        Line[0] = static_cast<char>(Line[0] - 'a' + 'A');
    }
    return Line + ".";
}

// Names the tower behind an aura or Reach row. The view may outlast its tower, so the pointer is
// tested first and Lost stands in as the name, such as "An aura". With a known owner the result
// reads "<owner>'s <tower>".
FString SourceName(const FBwAuraSourceView& View, const UObject* Context, const char* Lost)
{
    const ABwTowerBase* const Giver = View.Tower.Get();
    if (!Giver)
    {
        return Lost;
    }
    const FString Name = BwGetTowerDisplayName(Giver->Spec, Context);
    return Giver->OwnerName.IsEmpty() ? Name : FString::Printf("%s's %s", *Giver->OwnerName, *Name);
}
} // namespace BwHUDTowerCardPrivate

// Picks at most one card for this call, in a fixed order: merge preview, enemy, summon, placed
// tower, tower kind on the bar. Each branch that draws returns or ends the chain, so a new kind of
// card must take its place in that order. With nothing picked, nothing is drawn.
void ABwHUD::DrawDetailsCard(ABwGameState& GameState, ABwPlayerController& Controller)
{
    // A merge source without a preview spec does not end the method: the area is covered below and
    // the usual card is still chosen.
    if (Controller.MergeSourceTower.IsValid())
    {
        if (Controller.MergePreviewSpec)
        {
            // The flip inverts the setting: details show when exactly one of the two is true. With
            // the setting on and the flip on, the result is false.
            AddMergePreviewSection(GameState, Controller, *Controller.MergePreviewSpec,
                                   FBwPlayerSettings::Get().bChangeDetails != bMergePreviewFlipped);
            return;
        }
        // The pointer is busy with a merge: the wheel goes nowhere else, while the pointer still picks partners.
        AddCoveredArea(FBox2D(FVector2D(0.0, 0.0), ScreenSize), true, true);
    }
    ShowCardBySwitch(Controller);
    // The enemy card and the summon card take the slot while one of them is picked; the tower card stays shut.
    // An enemy that died or a summon that is gone closes its card.
    if (Controller.CloseGoneCardSubject())
    {
        return;
    }
    if (Controller.InspectedEnemy.IsValid() || Controller.CardEnemyKind.IsValid())
    {
        DrawEnemyCard(GameState, Controller);
        return;
    }
    if (Controller.CardSummonTower.IsValid())
    {
        DrawSummonCard(GameState, Controller);
        return;
    }
    const UBwGameRules* const Rules = GameState.Rules.Get();
    // A placed tower wins over a bar pick. One that has no spec yet is passed over, and the bar
    // index gets its chance.
    if (ABwTowerBase* const Tower = Controller.CardTower.Get(); Tower && Tower->HasSpec())
    {
        DrawTowerCard(GameState, Controller, Tower, -1);
    }
    else if (Rules && Controller.CardBarIndex >= 0 &&
             Controller.CardBarIndex < static_cast<int32>(Rules->Towers.size()) &&
             Rules->Towers[Controller.CardBarIndex])
    {
        // The tests just above are the bounds and null checks for this index; GetTowerCardSubject
        // uses it without repeating them.
        DrawTowerCard(GameState, Controller, nullptr, Controller.CardBarIndex);
    }
}

// Gathers what the card's sections read, so that they work alike for a placed tower and for a kind
// on the bar. Sections tell the two apart by whether Subject.Tower is set. With a null Tower,
// Rules must exist and BarIndex must point at a filled entry of Rules->Towers, as DrawDetailsCard
// has checked.
FBwTowerCardSubject ABwHUD::GetTowerCardSubject(const ABwGameState& GameState, const ABwPlayerController& Controller,
                                                ABwTowerBase* const Tower, const int32 BarIndex) const
{
    FBwTowerCardSubject Subject;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (Tower)
    {
        Subject.Tower = Tower;
        Subject.Spec = Tower->Spec;
        Subject.Level = Tower->Tier;
        Subject.Rank = Tower->MasteryRank;
        Subject.Training = Tower->Training;
        Subject.Stats = Tower->GetStats();
        // The bonus is a fraction and Aura is a factor: a bonus of 0.25 gives 1.25.
        Subject.Aura = 1.0f + Tower->GetAuraBonus();
        return Subject;
    }
    // A kind on the bar is shown as the looking player would build it now: level 1, with that
    // player's skill rank and training.
    Subject.Spec = Rules->Towers[BarIndex]->Spec;
    Subject.Level = 1;
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    // Without a player state the card still works, with rank 1 and empty training.
    Subject.Rank = Player ? Player->GetSkillRank(Subject.Spec.Mastery.SkillNode) : 1;
    Subject.Training = Player ? Player->GetTraining() : FBwTraining();
    Subject.Stats = BwGetTrainedTowerStats(Subject.Spec, 1, Subject.Rank, Rules, &Subject.Training);
    return Subject;
}

// Adds the name, the lore if the theme has any, and the cost or tier line. Graph view and text
// view both call it, and graph view later keeps just the first line, so the name must come first.
void ABwHUD::AddTowerCardHead(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject)
{
    const FBwTowerSpec& Spec = Subject.Spec;
    // Upgrades holds the steps after the first tier, so three upgrades make four tiers.
    const int32 Tiers = static_cast<int32>(Spec.Upgrades.size()) + 1;
    Card.Paragraph(BwTowerNameWithDefault(Spec, this), 1.5f, AccentColor, 0.0f);
    if (const FString Lore = BwThemeTowerLore(Spec, this); !Lore.IsEmpty())
    {
        Card.Paragraph(Lore, 1.0f, MutedTextColor, 0.0f);
    }
    FString Tier;
    // Three wordings. A bar kind shows its cost and tier span. A placed tower with four tiers
    // reads "Tier ... of ..." up to level 4, and at level 5, past the last tier, plain "Level 5".
    // A tower with a single tier reads "Level" from the start.
    if (!Subject.Tower)
    {
        Tier = FString::Printf("Costs %s gold  |  tiers I-%s, then levels that never run out",
                               *BwCountText(static_cast<double>(Spec.Cost)), *Spec.LevelLabel(Tiers));
    }
    else if (Tiers <= 1 || Tiers < Subject.Level)
    {
        Tier = FString::Printf("Level %d", Subject.Level);
    }
    else
    {
        Tier = FString::Printf("Tier %s of %s, then levels that never run out", *Spec.LevelLabel(Subject.Level),
                               *Spec.LevelLabel(Tiers));
    }
    Card.Paragraph(Tier, 1.0f, MutedTextColor, 0.0f);
    // Done here because the head is built in both views, so the card's key is registered whichever
    // one is showing.
    FlipSections.push_back(BwHUDTowerCardPrivate::CardKey);
}

// Collects the card as a list of lines, then draws the panel from it, then puts picture, chart and
// buttons on top. Pass either a Tower with BarIndex -1, or a null Tower with a valid BarIndex.
void ABwHUD::DrawTowerCard(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase* const Tower,
                           const int32 BarIndex)
{
    using namespace BwHUDTowerCardPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    const FBwTowerCardSubject Subject = GetTowerCardSubject(GameState, Controller, Tower, BarIndex);
    TArray<FBwCardLine>& Lines = CardLinesScratch;
    // The scratch list is a member that outlives the call, so the lines of the previous card must
    // go before new ones are added.
    Lines.clear();
    const FString Query = GetCardSearchQuery();
    // Counts as searching only when the query yields at least one word.
    FBwCardBuilder Card{*this, Lines, !BwSplitSearchWords(Query).empty()};
    const float S = UIScale;
    // The look's model turns at the card's top while the theme has it loaded (the card loads nothing); a search,
    // which drops lines, and the graph view show none.
    const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Subject.Spec.Look) : nullptr;
    UStaticMesh* const Model =
        Visuals && !bCardGraphView && !Card.bSearching ? Cast<UStaticMesh>(Visuals->Mesh.Get()) : nullptr;
    // Reserves room for the picture with an empty line: no text, scale 0, and a gap of 128 units
    // times the interface scale, so 192 at scale 1.5. It has to be the first line, because the
    // picture is later drawn at a fixed place near the card's top.
    if (Model)
    {
        FBwCardLine Spacer;
        Spacer.Colour = TextColor;
        Spacer.Scale = 0.0f;
        Spacer.GapAbove = ModelSize * S;
        Lines.push_back(Spacer);
    }
    AddTowerCardHead(Card, Subject);

    // Graph view builds its own short card and returns before the foldable parts are touched, so
    // the parts that were open are still open when the player flips back.
    if (bCardGraphView)
    {
        const TArray<FBwRoleWeight> Now = BwDescribeTowerRoles(Subject.Spec, Subject.Stats, Rules, Subject.Aura);
        TArray<FBwRoleWeight> Next;
        // The comparison needs a placed tower with a level to go to; a bar kind shows a single set
        // of values.
        const bool bNext = Tower && Tower->HasNextLevel();
        if (bNext)
        {
            // Just the level differs from the first set. Rank, training and aura stay the same, so
            // the chart shows what the level alone brings.
            Next = BwDescribeTowerRoles(
                Subject.Spec,
                BwGetTrainedTowerStats(Subject.Spec, Subject.Level + 1, Subject.Rank, Rules, &Subject.Training), Rules,
                Subject.Aura);
        }
        // Cuts the head down to its first line, which is the name's: no picture spacer stands
        // before it, since graph view has no model. The min keeps resize from adding a blank line
        // to an empty list.
        Lines.resize(std::min<size_t>(Lines.size(), 1));
        // Height of the line that was kept. At interface scale 1, and if the text scale leaves 1.5
        // as it is, that is 1.5 * 25 = 37.5 plus its gap of 0.
        const float H0 =
            Lines.empty() ? 0.0f : BwApplyTextScale(Lines[0].Scale, TextScale) * S * 25.0f + Lines[0].GapAbove;
        const FBwCardPanelRoom Room = GetCardPanelRoom(true, 0.0f);
        // What is left for the chart between the card's highest top and the room's bottom, less
        // margins and the name. At scale 1 with LeftControlsBottom 100, the top is max(110, 224) =
        // 224; with a bottom of 1000 and a name of 37.5 the chart gets 1000 - 224 - 36 - 37.5 - 10
        // = 692.5.
        const float RoomHeight =
            Room.Bottom - std::max(10.0f * S + LeftControlsBottom, 224.0f * S) - 36.0f * S - H0 - 10.0f * S;
        const float GraphWidth = GetStatGraphWidth(564.0f * S, RoomHeight, bNext);
        const float GraphHeight = GetStatGraphHeight(bNext, GraphWidth);
        FBwCardLine Spacer;
        Spacer.Text = FString();
        Spacer.Scale = 0.0f;
        // As with the picture, an empty line makes the panel tall enough; the chart itself is
        // painted over that gap afterwards.
        Spacer.GapAbove = 10.0f * S + GraphHeight;
        Spacer.Colour = TextColor;
        Lines.push_back(Spacer);
        DrawCardPanel(Lines, true, false, false, nullptr, 0.0f);
        // Centred in the card's 600 units and measured up from its bottom edge. At scale 1 a chart
        // 500 wide starts 50 in from the left and ends 18 above the bottom.
        DrawStatGraph(static_cast<float>(CardX) + (600.0f * S - GraphWidth) * 0.5f,
                      static_cast<float>(CardY) + CardHeight - 18.0f * S - GraphHeight, "At a glance", Now,
                      bNext ? &Next : nullptr, "next level", FString(), GraphWidth);
        DrawCardTopButtons(Controller, Tower);
        return;
    }

    // Another subject: every part folds again (or starts open with -BwCardPartsOpen).
    if (Tower != CardPartsTower.Get() || (Tower ? -1 : BarIndex) != CardPartsBarIndex)
    {
        OpenCardParts.clear();
        CardPartsTower = Tower;
        CardPartsBarIndex = Tower ? -1 : BarIndex;
        if (bCardPartsOpen)
        {
            // Ids that no part uses do no harm in the set, but a new part needs an id of at most
            // LastPartId to be opened here.
            for (int32 Id = 1; Id <= LastPartId; ++Id)
            {
                OpenCardParts.insert(Id);
            }
        }
    }
    // The order of these calls is the order on the card. Part ids do not follow it: the skills
    // part has id 11 and stands before part 2. Ids name what is open, so they must stay unique
    // across the sections.
    AddTowerCardDamage(Card, Subject, Rules);
    AddTowerCardTraits(Card, Subject, Rules);
    AddTowerCardSkills(Card, Subject, Rules);
    AddTowerCardIncome(Card, GameState, Subject);
    AddTowerCardFusions(Card, Subject, Rules);
    AddTowerCardMasteries(Card, Controller, Subject, Rules);
    if (Subject.Spec.Generation > 0)
    {
        Card.Paragraph(FString::Printf("Merge generation %d", Subject.Spec.Generation), 0.9f, MutedTextColor, 4.0f * S);
    }
    AddTowerCardNextLevels(Card, GameState, Controller, Subject, Rules);
    if (Tower)
    {
        AddTowerCardThisGame(Card, Controller, *Tower, Subject, Rules);
    }
    // Runs after the last section has added its lines and before the panel is drawn, so the search
    // sees the whole card and the panel gets the filtered list.
    ApplyCardSearch(Card, Query);
    DrawCardPanel(Lines, true, true, false, nullptr, 28.0f * S);
    if (Model && CardFirstLine == 0)
    {
        DrawModelPreview(Model, Cast<UMaterialInterface>(Visuals->Material.Get()), Visuals->MeshRotation,
                         static_cast<float>(CardX) + 18.0f * S, static_cast<float>(CardY) + 46.0f * S, ModelSize * S);
    }
    // Only the text has a search: a graph frame leaves the box unplaced, and the frame's end clears it.
    ShowCardSearch(Controller, DrawCardTopButtons(Controller, Tower) - 8.0f * UIScale);
}

// Puts the damage figures in the header, so they can be read while the part is folded, and the
// explanation in the body.
void ABwHUD::AddTowerCardDamage(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject,
                                const UBwGameRules* const Rules)
{
    using namespace BwHUDTowerCardPrivate;
    const float S = UIScale;
    const FBwTowerSpec& Spec = Subject.Spec;
    // A tower that does not fight has no damage figures to head a part with, so its description
    // stands as a plain paragraph that cannot be folded.
    if (!Spec.IsFighter())
    {
        Card.Paragraph(BwDescribeTowerAttack(Spec, Subject.Stats, Rules), 1.0f, TextColor, 6.0f * S);
        return;
    }
    const FBwTowerDps Dps = BwTowerDps(Spec, Subject.Stats, CardTarget, Subject.Aura, Rules);
    // The note about auras appears above a factor of 1.001, so that a rounding remainder does not
    // trigger it: 1.05 shows it, 1.0005 does not.
    const FString Header = FString::Printf("Damage: %s a second alone  |  %s vs %d bunched%s%s",
                                           *BwStatNumberText(Dps.Single), *BwStatNumberText(Dps.Group), Bunched,
                                           *BwDpsDetailText(Dps), Subject.Aura > 1.001f ? " (with its auras)" : "");
    // AddPartHeader answers whether the part's body is wanted. The sections here share this
    // pattern: add the header, stop or skip on false, and build the body texts only when they will
    // be used.
    if (!Card.AddPartHeader(1, Header, AccentColor, 6.0f * S))
    {
        return;
    }
    FText ArmouredName;
    const FBwDpsTarget Armoured = BwReferenceArmouredEnemy(Rules, &ArmouredName);
    const FString Name = FString() + ArmouredName.ToString();
    // Without a name for the armoured enemy this row is dropped and the rest of the body follows
    // as usual.
    if (!Name.IsEmpty())
    {
        // The same calculation as in the header with another target, so the two rows can be
        // compared directly.
        const FBwTowerDps Against = BwTowerDps(Spec, Subject.Stats, Armoured, Subject.Aura, Rules);
        Card.AddPartBody(FString::Printf("vs a %s: %s alone  |  %s vs %d bunched", *Name,
                                         *BwStatNumberText(Against.Single), *BwStatNumberText(Against.Group), Bunched),
                         Transparent);
    }
    Card.AddPartBody(BwDescribeTowerAttack(Spec, Subject.Stats, Rules), TextColor);
    if (const FString Effects = BwDescribeHitEffects(Spec); !Effects.IsEmpty())
    {
        Card.AddPartBody(Effects, TextColor);
    }
    if (const FString Unique = BwDescribeUniqueSkills(Spec, Subject.Training); !Unique.IsEmpty())
    {
        Card.AddPartBody(Unique, Transparent);
    }
}

// Gives each trait a foldable part of its own: a short form in the header, the full text and the
// training in the body.
void ABwHUD::AddTowerCardTraits(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject,
                                const UBwGameRules* const Rules)
{
    using namespace BwHUDTowerCardPrivate;
    const float S = UIScale;
    const TArray<FBwTowerTrait> Traits = Subject.Spec.GetSortedTraits();
    for (int32 Index = 0; Index < static_cast<int32>(Traits.size()); ++Index)
    {
        const EBwTrait Trait = Traits[Index].Trait;
        const FString Header =
            FString::Printf("%s (%s): %s", *BwTraitDisplayName(Trait), *BwTraitTierName(Traits[Index].Tier).ToLower(),
                            *BwDescribeTraitShort(Trait, Subject.Stats, Rules));
        // The id comes from the position in the sorted list, not from the trait. Ids from 300 on
        // belong to the fusion entries, so this range must stay below them. The first trait gets a
        // wider gap to set the group apart from the damage.
        if (!Card.AddPartHeader(100 + Index, Header, BwTraitColour(Trait), Index == 0 ? 6.0f * S : 2.0f * S))
        {
            continue;
        }
        FString Body = BwDescribeTrait(Trait, Subject.Stats, Rules);
        // The bonus built up so far exists only on a placed tower. A RampBonus of 0.35 is shown as
        // "(now +35%)".
        if (Trait == EBwTrait::Ramp && Subject.Tower)
        {
            Body += FString::Printf(" (now +%.0f%%)", Subject.Tower->RampBonus * 100.0f);
        }
        Card.AddPartBody(Body, TextColor);
        if (!Subject.Training.IsEmpty())
        {
            // The trait's enum value is its index in TraitScales. A table too short to hold it
            // means no change, shown as 100%; an entry of 1.2 shows as 120%.
            const int32 At = static_cast<int32>(Trait);
            const float Scale = At < static_cast<int32>(Subject.Training.TraitScales.size())
                                    ? Subject.Training.TraitScales[At] * 100.0f
                                    : 100.0f;
            // A placed tower carries its own training, hence "Its builder's"; a bar kind uses the
            // looking player's, hence "Your".
            Card.AddPartBody(FString::Printf("%s training: %.0f%%", Subject.Tower ? "Its builder's" : "Your", Scale),
                             Transparent);
        }
    }
}

// Joins two sources in one part: the attack modifiers from the training and the merge weight of
// the tower's primary trait. If neither gives a text, no header is added.
void ABwHUD::AddTowerCardSkills(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject,
                                const UBwGameRules* const Rules)
{
    const float S = UIScale;
    const FBwTowerSpec& Spec = Subject.Spec;
    TArray<FString> Details = BwDescribeAttackModifiers(Spec, Subject.Training, Rules);
    FString Weight;
    if (const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait())
    {
        // Stays 0 when the training has no entry for the primary trait.
        int32 Rank = 0;
        for (const FBwKindWeight& Entry : Subject.Training.KindWeights)
        {
            if (Entry.Primary == *Primary)
            {
                Rank = Entry.Rank;
                break;
            }
        }
        // The first rank counts as 0 steps, so ranks 0 and 1 give the same text and rank 3 passes
        // 2. Without rules, default merge rules are used.
        Weight = BwDescribeMergeWeight(std::max(Rank - 1, 0), Rules ? Rules->Merge : FBwMergeRules());
    }
    if (!Weight.IsEmpty())
    {
        Details.push_back(Weight);
    }
    if (Details.empty())
    {
        return;
    }
    TArray<FString> Names;
    for (const EBwAttackModifier Modifier : Subject.Training.AttackModifiers)
    {
        // A modifier that the training lists but that does not apply to this spec is still named,
        // marked "(idle)".
        Names.push_back(BwAttackModifierName(Modifier) +
                        (Subject.Training.HasAttackModifier(Spec, Modifier) ? "" : " (idle)"));
    }
    if (!Weight.IsEmpty())
    {
        Names.push_back("Weight");
    }
    // The plural depends on the modifiers alone. One modifier together with "Weight" still reads
    // "Unique skill".
    const FString Header =
        FString::Printf("%s: %s", Subject.Training.AttackModifiers.size() > 1 ? "Unique skills" : "Unique skill",
                        *FString::Join(Names, ", "));
    if (!Card.AddPartHeader(11, Header, AccentColor, 6.0f * S))
    {
        return;
    }
    for (const FString& Line : Details)
    {
        // Paragraph may add several lines for a long text. The count taken before it is the index
        // of the first new one, from which MarkPartBody assigns lines to the part. An index also
        // stays valid when the list grows and moves, which a pointer would not.
        const int32 First = static_cast<int32>(Card.Lines.size());
        Card.Paragraph("   " + Line, 0.9f, TextColor, 0.0f);
        Card.MarkPartBody(First);
    }
}

// Says when an income tower has earned back its price. Towers without the Income trait get nothing
// here.
void ABwHUD::AddTowerCardIncome(FBwCardBuilder& Card, const ABwGameState& GameState, const FBwTowerCardSubject& Subject)
{
    using namespace BwHUDTowerCardPrivate;
    const float S = UIScale;
    if (!Subject.Spec.HasTrait(EBwTrait::Income))
    {
        return;
    }
    if (!Subject.Tower)
    {
        // Not built yet, so nothing has been paid out and no wave has been stood through: the two
        // zeros.
        Card.Paragraph("Built now: " + BwBreakEvenText(GameState, Subject.Stats, Subject.Spec.Cost, 0, 0), 1.0f,
                       AccentColor, 6.0f * S);
        return;
    }
    const ABwTowerBase& Tower = *Subject.Tower;
    bool bPaidBack = false;
    // bPaidBack is filled by this call and picks the colour of the very text it returns.
    const FString Text =
        BwBreakEvenText(GameState, Subject.Stats, Tower.TotalSpent, Tower.IncomePaid, Tower.WavesStood, &bPaidBack);
    Card.Paragraph(Text, 1.0f, bPaidBack ? Green : AccentColor, 6.0f * S);
    // With a delay of 3 waves, a tower that has stood through 2 shows "2 of 3"; at 3 the
    // comparison fails and it reads as paying out.
    Card.Paragraph(
        Tower.WavesStood < Subject.Stats.IncomeDelayWaves
            ? FString::Printf("Has stood through %d of %d waves", Tower.WavesStood, Subject.Stats.IncomeDelayWaves)
            : FString("Paying out every cleared wave"),
        0.9f, MutedTextColor, 0.0f);
}

// Sorts the fused effects into four groups and hands each to AddGroupPart with its own part id and
// a block of 100 child ids. A group with 100 entries or more would run into the next block.
void ABwHUD::AddTowerCardFusions(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject,
                                 const UBwGameRules* const Rules)
{
    TArray<FBwCardGroupEntry> Signatures;
    TArray<FBwCardGroupEntry> Fusions;
    for (const FBwSignatureLine& Line : BwDescribeSignatureFusions(Subject.Spec, Subject.Stats, Rules))
    {
        FBwCardGroupEntry Entry;
        Entry.Title = FString::Printf("%s (from %s)", *Line.Name, *Line.Sources);
        Entry.Name = Line.Name;
        Entry.Colour = AccentColor;
        // Splits the sentence into one line per clause: "burns; slows" gives "burns" and "slows",
        // and empty pieces are dropped. AddGroupPart later adds the capital and the stop.
        Line.Sentence.ParseIntoArray(Entry.Lines, "; ", true);
        (Line.bSignature ? Signatures : Fusions).push_back(std::move(Entry));
    }
    AddGroupPart(Card, 2, 300, "Signatures", Signatures, AccentColor);
    AddGroupPart(Card, 3, 400, "Fusions", Fusions, AccentColor);
    const FLinearColor Crit = BwTraitColour(EBwTrait::Crit);
    AddGroupPart(Card, 4, 500, "Crit fusions",
                 BwSplitVariantEntries(BwDescribeCritVariants(Subject.Spec, Subject.Stats, Rules), Crit), Crit);
    const FLinearColor Nova = BwTraitColour(EBwTrait::FrostNova);
    AddGroupPart(Card, 5, 600, "Frost nova fusions",
                 BwSplitVariantEntries(BwDescribeNovaFusions(Subject.Spec, Subject.Stats, Rules), Nova), Nova);
}

// Draws a part within a part: a header that lists the entry names, and under it one foldable
// header per entry with its lines. ChildBase plus the entry's position is the entry's id, so the
// ranges of two groups must not overlap.
void ABwHUD::AddGroupPart(FBwCardBuilder& Card, const int32 Id, const int32 ChildBase, const FString& Title,
                          const TArray<FBwCardGroupEntry>& Entries, const FLinearColor& Colour)
{
    if (Entries.empty())
    {
        return;
    }
    TArray<FString> Names;
    for (const FBwCardGroupEntry& Entry : Entries)
    {
        Names.push_back(Entry.Name);
    }
    const float S = UIScale;
    if (!Card.AddPartHeader(Id, FString::Printf("%s: %s", *Title, *FString::Join(Names, ", ")), Colour, 6.0f * S))
    {
        return;
    }
    for (int32 Index = 0; Index < static_cast<int32>(Entries.size()); ++Index)
    {
        const FBwCardGroupEntry& Entry = Entries[Index];
        // A nested part's header: the search keeps it with its own lines, apart from its siblings.
        const bool bOpen = Card.AddPartHeader(ChildBase + Index, Entry.Title, Entry.Colour, 2.0f * S, 16.0f);
        // A folded entry hides its own lines; its siblings are still listed.
        if (!bOpen)
        {
            continue;
        }
        for (const FString& Line : Entry.Lines)
        {
            const FString Text = BwHUDTowerCardPrivate::UpperFirstWithStop(Line);
            if (Text.IsEmpty())
            {
                continue;
            }
            const int32 Body = static_cast<int32>(Card.Lines.size());
            // Indented 32 against 16 for the entry's header, which shows the nesting.
            Card.Paragraph(Text, 0.9f, TextColor, 0.0f, 32.0f);
            Card.MarkPartBody(Body);
        }
    }
}

// The flat form of a variant group: a single paragraph with the title and the names. It has no
// part id, so it cannot be folded, and the entries' lines are not shown.
void ABwHUD::AddVariantSummary(FBwCardBuilder& Card, const FString& Title, const TArray<FString>& Texts,
                               const FLinearColor& Colour)
{
    if (Texts.empty())
    {
        return;
    }
    TArray<FString> Names;
    for (const FBwCardGroupEntry& Entry : BwSplitVariantEntries(Texts, Colour))
    {
        Names.push_back(Entry.Name);
    }
    Card.Paragraph(FString::Printf("%s: %s", *Title, *FString::Join(Names, ", ")), 1.0f, Colour, 4.0f * UIScale);
}

// Covers the spec's own mastery and those it got from merges. The header sums up how many are
// reached, and the body gives one text per mastery, so the counting here and the rows below must
// use the same conditions.
void ABwHUD::AddTowerCardMasteries(FBwCardBuilder& Card, const ABwPlayerController& Controller,
                                   const FBwTowerCardSubject& Subject, const UBwGameRules* const Rules)
{
    const float S = UIScale;
    const FBwTowerSpec& Spec = Subject.Spec;
    // A mastery without a skill node or without modifiers does not count as one.
    const bool bOwn = !Spec.Mastery.SkillNode.IsNone() && !Spec.Mastery.Modifiers.empty();
    const int32 Total = (bOwn ? 1 : 0) + static_cast<int32>(Spec.MergedMasteries.size());
    if (Total == 0)
    {
        return;
    }
    // A kind on the bar has reached nothing, whatever its level says: the header then reads "not
    // yet" or "0 of N".
    const bool bPlaced = Subject.Tower != nullptr;
    const bool bOwnReached = bOwn && bPlaced && Spec.HasMasteryAt(Subject.Level);
    int32 Reached = bOwnReached ? 1 : 0;
    for (const FBwMergedMastery& Merged : Spec.MergedMasteries)
    {
        Reached += bPlaced && Subject.Level >= Merged.Mastery.Level ? 1 : 0;
    }
    FString Header;
    if (Total == 1)
    {
        // With a total of 1 and no own mastery, the one counted is a merged one, so front() has an
        // element to return.
        const int32 Level = bOwn ? Spec.Mastery.Level : Spec.MergedMasteries.front().Mastery.Level;
        Header = FString::Printf("Mastery at Lv %d: %s", Level, Reached >= 1 ? "has it" : "not yet");
    }
    else
    {
        Header = FString::Printf("Masteries: %d of %d so far", Reached, Total);
    }
    if (!Card.AddPartHeader(6, Header, Reached >= 1 ? AccentColor : MutedTextColor, 6.0f * S))
    {
        return;
    }
    const auto Body = [&](const FString& Text, const bool bReached)
    {
        const int32 First = static_cast<int32>(Card.Lines.size());
        Card.Paragraph("   " + Text, 0.9f, bReached ? AccentColor : MutedTextColor, 0.0f);
        Card.MarkPartBody(First);
    };
    if (bOwn)
    {
        // The own mastery uses the rank in the subject, which for a placed tower is the rank
        // stored on it. Without rules the effect is described at scale 1.
        const float Scale = Rules ? Rules->GetSkillRankScale(Spec.Mastery.SkillNode, Subject.Rank) : 1.0f;
        Body(FString::Printf("Lv %d: %s, skill rank %d%s", Spec.Mastery.Level, *BwDescribeMastery(Spec, Scale),
                             Subject.Rank, bOwnReached ? "" : " (not yet)"),
             bOwnReached);
    }
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    for (const FBwMergedMastery& Merged : Spec.MergedMasteries)
    {
        const bool bReached = bPlaced && Subject.Level >= Merged.Mastery.Level;
        // Each merged mastery has its own skill node, so its rank is looked up separately, with 1
        // when there is no player state.
        const int32 Rank = Player ? Player->GetSkillRank(Merged.Mastery.SkillNode) : 1;
        const float Scale = Rules ? Rules->GetSkillRankScale(Merged.Mastery.SkillNode, Rank) : 1.0f;
        FString What = BwDescribeMasteryForSpec(Spec, Merged, Rules, Scale);
        // Keeps a row for a mastery that does nothing for this spec, so that the rows match the
        // total in the header.
        if (What.IsEmpty())
        {
            What = "nothing here";
        }
        Body(FString::Printf("Lv %d, %s's: %s%s", Merged.Mastery.Level, *BwMasteryKey(Merged.Mastery.SkillNode), *What,
                             bReached ? "" : " (not yet)"),
             bReached);
    }
}

// Lists what the coming levels cost and change. While the modifier key is held, it shows instead
// how far the player's gold would reach, if that is at least two levels.
void ABwHUD::AddTowerCardNextLevels(FBwCardBuilder& Card, const ABwGameState& GameState,
                                    const ABwPlayerController& Controller, const FBwTowerCardSubject& Subject,
                                    const UBwGameRules* const Rules)
{
    const float S = UIScale;
    const FBwTowerSpec& Spec = Subject.Spec;
    const int32 L = Subject.Level;
    const int32 Tiers = static_cast<int32>(Spec.Upgrades.size()) + 1;
    const auto LevelName = [&](const int32 Level)
    {
        // Levels past the last tier, and those of a tower with just one tier, are called "Level";
        // the others go by tier label.
        return Tiers < Level || Tiers < 2 ? FString::Printf("Level %d", Level)
                                          : FString::Printf("Tier %s", *Spec.LevelLabel(Level));
    };
    int32 Run = 0;
    int64 RunCost = 0;
    const ABwTowerBase* const Tower = Subject.Tower;
    if (Tower && Controller.IsModifierHeld() && Tower->HasNextLevel())
    {
        // A tower with traits that stands at a branch point gets no run of levels, and neither
        // does one the player may not upgrade. Run then stays 0 and the plain "Next" header is
        // used.
        const bool bAtWayPoint = !Spec.Traits.empty() && Spec.IsBranchPointAt(Tower->Tier);
        const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
        if (!bAtWayPoint && !BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, Tower, Player).IsRefusal())
        {
            const FBwAffordableLevels Levels = Spec.GetAffordableLevels(L, -1, GameState.GetGoldFor(Player), Rules);
            Run = Levels.Levels;
            RunCost = Levels.Cost;
        }
    }
    // A run of one level is the same as the next level, so the "Max" form starts at two.
    const bool bMax = Run >= 2;
    const FString Header = bMax ? FString::Printf("Max: +%d levels to %s for %s gold", Run, *Spec.LevelLabel(L + Run),
                                                  *BwCountText(static_cast<double>(RunCost)))
                                : FString::Printf("Next: %s for %s gold", *LevelName(L + 1),
                                                  *BwCountText(static_cast<double>(Spec.GetLevelCost(L, Rules))));
    if (!Card.AddPartHeader(7, Header, bMax ? AccentColor : TextColor, 6.0f * S))
    {
        return;
    }
    const auto Body = [&](const FString& Text, const FLinearColor& Colour)
    {
        const int32 First = static_cast<int32>(Card.Lines.size());
        Card.Paragraph("   " + Text, 0.9f, Colour, 0.0f);
        Card.MarkPartBody(First);
    };
    const auto Changes = [&](const FBwTowerStats& Before, const FBwTowerStats& After)
    {
        TArray<FString> Rows;
        BwTowerStatRows(Rows, Spec, Before, After, true, Rules);
        return Rows.empty() ? FString("no change") : FString::Join(Rows, ", ");
    };
    // The last level to list: the rest of the tiers, or one level once the tiers are used up, and
    // at least the whole run. With 4 tiers, level 2 lists up to 4 and level 6 up to 7; level 2
    // with a run of 5 gives max(7, 4) = 7.
    const int32 End = std::max(L + Run, L + 1 < Tiers ? Tiers : L + 1);
    // Moves along with the loop, so each row shows the change from the level before it and not
    // from the current one.
    FBwTowerStats Before = Subject.Stats;
    for (int32 Level = L + 1; Level <= End; ++Level)
    {
        const FBwTowerStats After = BwGetTrainedTowerStats(Spec, Level, Subject.Rank, Rules, &Subject.Training);
        // GetLevelCost takes the level being left, so the price of reaching Level is asked for
        // with Level - 1. Rows within the affordable run are highlighted.
        Body(FString::Printf("%s (%s gold): %s", *LevelName(Level),
                             *BwCountText(static_cast<double>(Spec.GetLevelCost(Level - 1, Rules))),
                             *Changes(Before, After)),
             bMax && Level <= L + Run ? AccentColor : TextColor);
        Before = After;
    }
    if (bMax)
    {
        // Measured from the tower's present stats, unlike the rows above, so it gives the sum of
        // the whole run.
        const FBwTowerStats Top = BwGetTrainedTowerStats(Spec, L + Run, Subject.Rank, Rules, &Subject.Training);
        Body(FString::Printf("Max, all %d together: %s", Run, *Changes(Subject.Stats, Top)), AccentColor);
    }
    // With a growth of 1.5, a level for 100 gold is followed by one for 150. That factor also
    // stands in when there are no rules.
    Body(FString::Printf("Each level after costs x%g the last.", Rules ? Rules->Levels.CostGrowth : 1.5f),
         MutedTextColor);
}

// Shows what exists only for a placed tower: its record in this game, the auras and Reaches that
// act on it, and what it sells for. DrawTowerCard calls it only when there is a tower.
void ABwHUD::AddTowerCardThisGame(FBwCardBuilder& Card, const ABwPlayerController& Controller, ABwTowerBase& Tower,
                                  const FBwTowerCardSubject& Subject, const UBwGameRules* const Rules)
{
    using namespace BwHUDTowerCardPrivate;
    const float S = UIScale;
    const FBwTowerSpec& Spec = Subject.Spec;
    const bool bShoots = Spec.Delivery != EBwDelivery::None;
    const bool bSummonsOrEats = Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
    // A tower that neither attacks, summons, eats nor earns has no record worth a header.
    if (bShoots || bSummonsOrEats || Spec.HasTrait(EBwTrait::Income))
    {
        const FString Resource = BwResourceName(GetActiveTheme()).ToLower();
        const FString Header = FString::Printf("This game: earned %s %s, dealt %s damage",
                                               *BwCountText(static_cast<double>(Tower.GoldEarned)), *Resource,
                                               *BwCountText(Tower.GetTotalDamage()));
        if (Card.AddPartHeader(8, Header, Gold, 6.0f * S))
        {
            if (const FString Share = BwTowerShareOfTeam(this, Tower, BwGetPlayerState(&Controller)); !Share.IsEmpty())
            {
                Card.AddPartBody(Share, MutedTextColor);
            }
            // Damage is split by source for merged towers only. Each row takes the colour of the
            // trait whose number is the source's Kind.
            if (Spec.Generation > 0)
            {
                for (const FBwDamageSource& Source : BwDamageSources(Rules, Spec, Tower.DamageByKind))
                {
                    const int32 First = static_cast<int32>(Card.Lines.size());
                    Card.Paragraph(FString::Printf("   %s, %s: %s (%.0f%%)", *Source.PartName, *Source.Source,
                                                   *BwCountText(Source.Damage), Source.Share * 100.0f),
                                   0.9f, BwTraitColour(static_cast<EBwTrait>(Source.Kind)), 0.0f);
                    Card.MarkPartBody(First);
                }
            }
        }
    }
    // Writes out the sum behind each source: a Bonus of 0.2 with a Share of 0.5 reads "+20% at
    // 50.0% = +10.0%". Lost is the name for a giver that is gone.
    const auto SourceLines = [&](const TArray<FBwAuraSourceView>& Views, const char* Lost)
    {
        for (const FBwAuraSourceView& View : Views)
        {
            Card.AddPartBody(FString::Printf("%s: +%.0f%% at %.1f%% = +%.1f%%", *SourceName(View, this, Lost),
                                             View.Bonus * 100.0f, View.Share * 100.0f,
                                             View.Bonus * View.Share * 100.0f),
                             MutedTextColor);
        }
    };
    // Aura bonuses are shown as attack bonuses, so a tower that only earns income gets no such
    // part. The Reach part below has no such condition.
    if (bShoots || bSummonsOrEats)
    {
        const TArray<FBwAuraSourceView> Auras = Tower.GetAuraSourceViews();
        if (!Auras.empty() &&
            Card.AddPartHeader(9, FString::Printf("Auras: +%.0f%% attacks in all", Tower.GetAuraBonus() * 100.0f),
                               Green, 2.0f * S))
        {
            // The halving shown here is fixed text, while the shares in the rows come from the
            // tower. If the rule for the shares changes, this sentence must change with it.
            Card.AddPartBody("Strongest first: the 1st counts 100%, the 2nd 50%, the 3rd 25%...", MutedTextColor);
            SourceLines(Auras, "An aura");
        }
    }
    const TArray<FBwAuraSourceView> Reaches = Tower.GetReachSourceViews();
    // The header sets the range in the tower's stats against the range with the Reaches applied.
    if (!Reaches.empty() &&
        Card.AddPartHeader(
            10, FString::Printf("Reach: range %.0f -> %.0f (cm)", Subject.Stats.Range, Tower.GetEffectiveRange()),
            Violet, 2.0f * S))
    {
        Card.AddPartBody(FString::Printf("+%.0f%% in all, strongest first", Tower.GetAuraRangeBonus() * 100.0f),
                         MutedTextColor);
        SourceLines(Reaches, "A Reach");
    }
    const FString Sale = BwCountText(static_cast<double>(Tower.GetSellValue()));
    // The extra words go away once the tower has acted.
    const char* const Whole = Tower.bActed ? "" : " (all of it until it fires)";
    // A tower without an owner name shows just its price. With one, the builder is named too,
    // marked "(away)" when no owning player is found.
    const FString Line = Tower.OwnerName.IsEmpty()
                             ? FString::Printf("Sells for %s gold%s", *Sale, Whole)
                             : FString::Printf("Built by %s%s  |  sells for %s gold%s", *Tower.OwnerName,
                                               Tower.GetOwningPlayer() ? "" : " (away)", *Sale, Whole);
    Card.Paragraph(Line, 0.9f, MutedTextColor, 10.0f * S);
}

// Draws the view switch and, for a placed tower, the speaker button, and returns the left edge of
// the switch so that the caller can fit the search box beside it. It needs the card's current
// position, so it is called after the panel has been drawn.
float ABwHUD::DrawCardTopButtons(ABwPlayerController& Controller, ABwTowerBase* const Tower)
{
    const float S = UIScale;
    const float Right = static_cast<float>(CardX) + 600.0f * S - 38.0f * S;
    // Laid out from the right. At scale 1 Right is 562 from the card's left edge; the speaker
    // button covers 524 to 554 and the switch 386 to 516. Without a tower the switch moves right
    // by the 38 units the speaker would take, to 424.
    const float GraphX = Right - 8.0f * S - 130.0f * S - (Tower ? 38.0f * S : 0.0f);
    const float Top = static_cast<float>(CardY) + 8.0f * S;
    DrawButton(bCardGraphView ? "Numbers" : "Graph", GraphX, Top, 130.0f * S, 30.0f * S, EBwHudAction::ToggleGraph, 1,
               true, bCardGraphView, {}, BwKeyNameFor(FName("FlipGraph")));
    if (Tower)
    {
        DrawSpeakerButton(Controller, *Tower, Right - 8.0f * S - 30.0f * S, Top, 30.0f * S, 1, 19.2f * S, 5.4f * S);
    }
    return GraphX;
}
