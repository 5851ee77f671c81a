/*
 * Builds the texts, tabs and cards of the skill tree screen from the rules, the profile and, when
 * one is set, a View that can bring its own ranks. RebuildHeader runs the whole pass: it empties
 * the details box, writes the points and prestige texts, has FillNodeDetails describe the selected
 * node and ends with RebuildList, which remakes the tabs and cards. AddTabButton and MakeNodeCard
 * leave the null checks to RebuildList. Ranks start at 1 for nothing bought, so a shown rank is
 * the stored one less 1. What is selected or bought is read while building, so a change shows
 * after the next rebuild.
 */
#include "Events/InputEvents.h"
#include "GameFramework/MouseCursor.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwSkillsPanel.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateBrush.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwSkillBonusText.h"
#include "TowerNumbers/BwSkillNodeTexts.h"
#include "TowerNumbers/BwSkillTexts.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwCosmeticsCatalogue.h"

#include <algorithm>
#include <limits>

// SBwSkillsPanelRules.cpp uses the same namespace, and a key stands for one text within it. A key
// taken here, such as CardBought, can't carry other words there; the line there has the key
// CardBoughtLine.
#define LOCTEXT_NAMESPACE "BwSkills"

namespace BwSkillsPanelListPrivate
{
// What the next prestige unlocks in the locker, or a star.
FText PrestigeReward(const int32 Level)
{
    FString Names;
    for (const FBwCosmeticItem& Item : BwAllCosmetics())
    {
        if (Item.PrestigeNeeded == Level)
        {
            // Several items can share a level: "Red Hat" and "Blue Trail" become "red hat and blue
            // trail", in catalogue order, lowercased to sit inside a sentence.
            Names += (Names.IsEmpty() ? FString() : FString(" and ")) + Item.DisplayName.ToLower();
        }
    }
    // Names stays empty when no item needs exactly this level, so the star fills in and the
    // prestige texts are never left without a reward.
    return Names.IsEmpty() ? LOCTEXT("PrestigeStar", "another star by your name")
                           : FText::FromString(Names + " in the locker");
}

// Text that wraps to the width it is given. The colour is taken as an attribute, so callers can
// pass a fixed FSlateColor or one of the menu style's colour attributes.
TSharedRef<SWidget> Line(const FText& Text, const float Size, const bool bBold, const TAttribute<FSlateColor>& Colour)
{
    return SNew(STextBlock)
        .Text(Text)
        .Font(FBwMenuStyle::FontAttribute(Size, bBold))
        .ColorAndOpacity(Colour)
        .AutoWrapText(true);
}
} // namespace BwSkillsPanelListPrivate

// PointsText can be written three times in one pass, and the last write wins: first the profile's
// points, then the View's summary, then the enemy tree's points. Keep that order when adding a
// case.
void SBwSkillsPanel::RebuildHeader()
{
    using namespace BwSkillsPanelListPrivate;
    // FillNodeDetails and the prompt below only add slots, so without this each rebuild would
    // stack new details under the old ones.
    if (DetailsBox)
    {
        DetailsBox->ClearChildren();
    }
    // Everything below dereferences both pointers, so this has to come before the first count.
    if (!Rules || !Profile)
    {
        PointsText = LOCTEXT("NoRules", "The game's rules didn't load, so there's no skill tree to show.");
        return;
    }
    const int32 ToSpend = Profile->GetSkillPointsToSpend(*Rules);
    const int32 Earned = Profile->GetSkillPointsEarned(*Rules);
    // At least 1, because a zero here would make the remainder on the next line divide by zero.
    const int64 Per = std::max(Rules->ScorePerSkillPoint, 1);
    // Skill score still missing for the next point, from 1 to Per. With Per at 1000, a score of
    // 2300 leaves 700, and exactly 2000 leaves a full 1000, not 0. A negative score counts as 0,
    // since % keeps the sign and would push the result above Per.
    const int64 Left = Per - std::max<int64>(Profile->SkillScore, 0) % Per;
    PointsText =
        FText::Format(LOCTEXT("Points", "{0} skill points to spend  ({1} earned, {2} score in a game to the next)"),
                      ToSpend, Earned, Rules->GetScoreForSkillPoints(Left));
    // A View replaces the line with its own summary or, if that is empty, with a text made from
    // the points to spend alone, without the earned count and the score to the next point.
    if (View)
    {
        PointsText = !View->Summary.IsEmpty() ? View->Summary : BwSkillsViewPointsText(ToSpend);
    }

    const int32 Next = Profile->PrestigeLevel + 1;
    const FText Reward = PrestigeReward(Next);
    // Ends in a space because the formats below put it directly before their first word; below
    // prestige 1 it is empty and the sentence starts the line.
    const FText Prefix = Profile->PrestigeLevel < 1
                             ? FText::GetEmpty()
                             : FText::Format(LOCTEXT("PrestigeNow", "Prestige {0}. "), Profile->PrestigeLevel);
    const int32 Spent = Profile->GetSkillPointsSpent(*Rules);
    // What a prestige would give up. With 220 spent and 30 left it is 250; with 220 spent and -20
    // to spend it stays 220, as a shortfall isn't taken off. The sum is made in 64 bits so two
    // large counts can't overflow.
    const int64 All = ToSpend < 0 ? Spent : static_cast<int64>(Spent) + ToSpend;
    // 200 points at prestige 0, 400 at prestige 1, 600 at prestige 2. CanPrestige works out the
    // same threshold for itself, so change both together or this text will announce a prestige
    // that CanPrestige refuses.
    const int32 Need = 200 * std::max(Profile->PrestigeLevel, 0) + 200;
    // Armed is tested before the points spent, so the confirming text shows whatever the count is.
    if (bPrestigeArmed)
    {
        PrestigeText = FText::Format(LOCTEXT("PrestigeArmed", "{0}Prestige gives up all {1} of your skill points for "
                                                              "good and resets every skill to rank 1, for prestige "
                                                              "{2}: {3}. Looks only."),
                                     Prefix, All, Next, Reward);
    }
    else if (Spent < Need)
    {
        PrestigeText =
            FText::Format(LOCTEXT("PrestigeLater",
                                  "{0}Prestige at {1} points spent ({2} now): gives up all your skill points for {3}."),
                          Prefix, Need, Spent, Reward);
    }
    else
    {
        PrestigeText = FText::Format(
            LOCTEXT("PrestigeReady", "{0}You can prestige: give up all {1} of your skill points for {2}."), Prefix, All,
            Reward);
    }

    // Asks GetPointsToSpend, which follows the tree on show, because ToSpend above holds the
    // points of the tower skills.
    if (bEnemyTree)
    {
        const int32 EarnedEnemy = Profile->GetEnemySkillPointsEarned(*Rules);
        PointsText = FText::Format(
            LOCTEXT("EnemyPoints", "{0} enemy skill points to spend  ({1} earned in games with mutators)"),
            GetPointsToSpend(), EarnedEnemy);
    }

    // The selection is looked up only among the nodes of the tree on show. A SelectedNode that
    // isn't there, or none at all, leads to the prompt instead of details.
    const TArray<FBwSkillNode>& Shown = GetShownNodes();
    const auto Selected =
        std::find_if(Shown.begin(), Shown.end(), [this](const FBwSkillNode& Node) { return Node.Id == SelectedNode; });
    if (Selected != Shown.end())
    {
        FillNodeDetails(*Selected);
    }
    else if (DetailsBox)
    {
        DetailsBox->AddSlot()
            .AutoHeight()[Line(LOCTEXT("PickOne", "Click a node to see what it does and spend points on it."), 13.0f,
                               false, FBwMenuStyle::MutedTextColorAttribute())];
    }
    // Called for both trees, though RebuildList returns at once for the enemy tree and leaves the
    // tabs and cards alone.
    RebuildList();
}

// Adds title, description, effect, rank line, cost and warning to DetailsBox, in that order. It
// never clears the box, so the caller has to.
void SBwSkillsPanel::FillNodeDetails(const FBwSkillNode& Node)
{
    using namespace BwSkillsPanelListPrivate;
    if (!DetailsBox || !Rules)
    {
        return;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    // Capped, so a stored rank above the node's top, say 9 where the rules allow 6, reads as 6.
    const int32 Rank = std::min(GetNodeRank(Node.Id), MaxRank);
    const bool bNotBought = Rank < 2;
    // The texts describe at least rank 1, so a node that isn't bought shows its starting effect.
    const int32 Shown = bNotBought ? 1 : Rank;
    const int32 Cost = GetNextRankCost(Node.Id);
    const int32 ToSpend = GetPointsToSpend();
    // Points missing for the next rank; 0 or less means it can be paid. A cost of 5 with -3 to
    // spend gives 8. The subtraction is done in 64 bits because a very negative balance would
    // overflow 32.
    const int64 Short = static_cast<int64>(Cost) - ToSpend;

    FString RankLine;
    // A fixed price is checked before the rank count, so a node bought once reads as bought or
    // not, whatever its MaxRank.
    if (Node.FixedPrice >= 1)
    {
        RankLine = bNotBought ? FString::Printf("Not bought: %d points once", Node.FixedPrice) : FString("Bought");
    }
    else if (MaxRank > 11)
    {
        // Above ten buyable ranks (MaxRank over 11) a number stands in for the row of squares.
        RankLine = FString::Printf("Rank %d", bNotBought ? 0 : Rank - 1);
    }
    else if (MaxRank > 1)
    {
        // One square for each rank that can be bought, so counting starts at 2. With MaxRank 6 and
        // rank 3 there are five squares, the first two filled.
        for (int32 Step = 2; Step <= MaxRank; ++Step)
        {
            RankLine += Step <= Shown ? "\u25A0" : "\u25A1";
        }
    }
    else
    {
        RankLine = "No ranks: the same for everyone";
    }
    // Only the tower tree's description takes the theme's voice; enemy nodes are described from
    // the rules alone.
    const FString Effect = bEnemyTree
                               ? BwDescribeNodeRankEffect(*Rules, Node, Shown, MaxRank)
                               : BwDescribeSkillNode(*Rules, Node, Shown, MaxRank, BwGetActiveThemeVoiceOnly(nullptr));
    // The text says "you have 0" for a negative balance, while the missing amount still counts the
    // debt: a cost of 5 with -3 to spend reads as 0 held, 8 short.
    const int32 Have = std::max(ToSpend, 0);
    const int64 ShortShown = std::min<int64>(Short, std::numeric_limits<int32>::max());
    FText CostLine;
    // Built even at the top rank, where GetNextRankCost gives 0; the row is collapsed below, so
    // that price of 0 isn't seen.
    if (Node.FixedPrice < 1)
    {
        CostLine = Short < 1
                       ? FText::Format(LOCTEXT("NextCost", "Next rank costs {0} {0}|plural(one=point,other=points); "
                                                           "each rank costs a fifth more."),
                                       Cost)
                       : FText::Format(LOCTEXT("NextCostShort",
                                               "Next rank costs {0} {0}|plural(one=point,other=points); you have "
                                               "{1}, {2} short. Each rank costs a fifth more."),
                                       Cost, Have, ShortShown);
    }
    else
    {
        CostLine = Short < 1
                       ? FText::Format(LOCTEXT("OnceCost", "Costs {0} {0}|plural(one=point,other=points), once."), Cost)
                       : FText::Format(LOCTEXT("OnceCostShort", "Costs {0} {0}|plural(one=point,other=points), "
                                                                "once; you have {1}, {2} short."),
                                       Cost, Have, ShortShown);
    }
    const FText Lock = GetLockText(&Node);
    // One warning at a time: a lock comes first, and only an open node says which other node keeps
    // its ranks from being taken back.
    const FText Warning = !Lock.IsEmpty() ? Lock : GetTakeBackRefusal(Node.Id);

    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    const FLinearColor TitleColour = bNotBought ? FLinearColor(0.9f, 0.9f, 0.9f, 1.0f) : AccentColor;
    // Each row gets its slot whether shown or not. A hidden one is collapsed rather than hidden,
    // so it takes up no room and leaves no gap.
    const auto Add = [this](const float Bottom, TSharedRef<SWidget> Widget, const bool bShown)
    {
        Widget->SetVisibility(bShown ? EVisibility::Visible : EVisibility::Collapsed);
        DetailsBox->AddSlot().AutoHeight().Padding(0, 0, 0, Bottom)[Widget];
    };
    Add(4.0f,
        SNew(STextBlock)
            .Text(BwSkillNodeTitle(Node))
            .Font(FBwMenuStyle::FontAttribute(22.0f, true))
            .ColorAndOpacity(FSlateColor(TitleColour)),
        true);
    Add(10.0f, Line(Node.Description, 12.0f, false, Muted), true);
    Add(14.0f, Line(FText::FromString(Effect), 14.0f, false, FBwMenuStyle::TextColorAttribute()), !Effect.IsEmpty());
    Add(4.0f, Line(FText::FromString(RankLine), 18.0f, false, FSlateColor(AccentColor)), true);
    // Cost and warning are about spending, and CanChangeRank refuses every change while a View is
    // set, so both rows are dropped then.
    Add(12.0f, Line(CostLine, 12.0f, false, Muted), Shown < MaxRank && !View);
    Add(12.0f, Line(Warning, 13.0f, true, FSlateColor(FLinearColor(1.0f, 0.7f, 0.45f, 1.0f))),
        !Warning.IsEmpty() && !View);
}

// Adds one tab to TabsBox, which must exist. NAME_None as Spoke stands for the tab with all
// towers, and it matches a SelectedSpoke of None.
void SBwSkillsPanel::AddTabButton(const FName Spoke, const FString& Title, const FString& Subtitle)
{
    const bool bSelected = Spoke == SelectedSpoke;
    const TAttribute<FSlateColor> TitleColour =
        bSelected ? FSlateColor(AccentColor) : FSlateColor(FLinearColor(0.85f, 0.85f, 0.85f, 1.0f));
    // Both sides of the choice must have one type, and the muted colour comes as an attribute, so
    // the accent colour is wrapped to match.
    const TAttribute<FSlateColor> SubColour =
        bSelected ? TAttribute<FSlateColor>(FSlateColor(AccentColor)) : FBwMenuStyle::MutedTextColorAttribute();
    TabsBox->AddSlot().Padding(
        FMargin(0.0f, 0.0f, 6.0f,
                6.0f))[SNew(SButton)
                           .ButtonStyle(&ButtonStyle)
                           .ContentPadding(FMargin(12.0f, 5.0f, 12.0f, 5.0f))
                           .OnClicked_Lambda(
                               [this, Spoke] {
                                   return OnSpokeClicked(Spoke);
                               })[SNew(SVerticalBox) +
                                  SVerticalBox::Slot().AutoHeight().HAlign(
                                      HAlign_Center)[SNew(STextBlock)
                                                         .Text(FText::FromString(Title))
                                                         .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                                         .ColorAndOpacity(TitleColour)] +
                                  SVerticalBox::Slot().AutoHeight().HAlign(
                                      HAlign_Center)[SNew(STextBlock)
                                                         .Text(FText::FromString(Subtitle))
                                                         .Font(FBwMenuStyle::FontAttribute(10.0f, false))
                                                         .ColorAndOpacity(SubColour)]]];
}

// Makes the clickable card of one node. A Width above 0 fixes the card's width, as for the left
// column's 250; 0 leaves it to the slot, as in the grid and the row of unique skills. Rules is
// used unchecked, so call it only where Rules is known to be set.
TSharedRef<SWidget> SBwSkillsPanel::MakeNodeCard(const FBwSkillNode& Node, const float Width)
{
    using namespace BwSkillsPanelListPrivate;
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    const int32 Rank = std::min(GetNodeRank(Node.Id), MaxRank);
    const bool bNotBought = Rank < 2;
    const int32 Shown = bNotBought ? 1 : Rank;
    // Asked with RankSource, so a View's ranks decide whether the card is faded, just as they
    // decide the rank on it.
    const bool bOpen = Rules->IsSkillNodeOpen(Node.Id, RankSource());
    FString Effect = BwDescribeSkillNode(*Rules, Node, Shown, MaxRank, BwGetActiveThemeVoiceOnly(nullptr));
    // Some nodes have no effect text to show; their plain description keeps the middle of the card
    // from being blank.
    if (Effect.IsEmpty())
    {
        Effect = Node.Description.ToString();
    }
    const FText Title = BwSkillNodeTitle(Node);
    FText Tag;
    // The same order as in FillNodeDetails: fixed price, then ranks, then a node with nothing to
    // buy. A stored rank of 4 is tagged "rank 3".
    if (Node.FixedPrice >= 1)
    {
        Tag = bNotBought ? LOCTEXT("CardNotBought", "not bought") : LOCTEXT("CardBought", "bought");
    }
    else if (MaxRank > 1)
    {
        Tag = FText::Format(LOCTEXT("CardRank", "rank {0}"), bNotBought ? 0 : Rank - 1);
    }
    else
    {
        Tag = LOCTEXT("CardSwitch", "switch");
    }
    const FText PriceLine = GetNodeCardText(Node);
    // Selection wins over ownership, so a bought node that is selected has a white frame and not
    // the accent colour.
    const FLinearColor Frame = Node.Id == SelectedNode ? FLinearColor::White
                               : bNotBought            ? FLinearColor(1.0f, 1.0f, 1.0f, 0.25f)
                                                       : AccentColor;
    const FLinearColor& Panel = FBwMenuStyle::Get().Panel;
    // The fill lies on top of the frame's border, so its alpha is set to 1; with a see-through
    // panel colour the frame would tint the whole card instead of only its edge.
    const FLinearColor Fill =
        bNotBought ? FLinearColor(Panel.R, Panel.G, Panel.B, 1.0f)
                   : FLinearColor(AccentColor.R * 0.18f, AccentColor.G * 0.18f, AccentColor.B * 0.18f, 1.0f);
    const FLinearColor TitleColour = bNotBought ? FLinearColor(0.9f, 0.9f, 0.9f, 1.0f) : AccentColor;
    const TAttribute<FSlateColor> TagColour =
        bNotBought ? FBwMenuStyle::MutedTextColorAttribute() : TAttribute<FSlateColor>(FSlateColor(AccentColor));
    const FSlateBrush* const White = FCoreStyle::Get().GetBrush("WhiteBrush");
    // The click handler outlives this call, so it keeps a copy of the id and not the Node
    // reference.
    const FName Id = Node.Id;
    // Two nested borders make the frame: the outer one is filled with the frame colour, and its
    // padding of 2 leaves a thin rim around the inner fill.
    const TSharedRef<SBorder> Card =
        SNew(SBorder)
            .BorderImage(White)
            .BorderBackgroundColor(FSlateColor(Frame))
            .Padding(FMargin(2.0f))
            .Cursor(EMouseCursor::Hand)
            .OnMouseButtonDown_Lambda(
                [this, Id](const FGeometry&, const FPointerEvent& Event) {
                    return OnNodeRowClicked(Event, Id);
                })[SNew(SBorder)
                       .BorderImage(White)
                       .BorderBackgroundColor(FSlateColor(Fill))
                       .Padding(FMargin(12.0f, 8.0f, 12.0f, 8.0f))
                       // A closed node's texts fade; its frame and fill keep their colours.
                       .ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, bOpen ? 1.0f : 0.55f))
                           [SNew(SVerticalBox) +
                            SVerticalBox::Slot()
                                .AutoHeight()[SNew(SHorizontalBox) +
                                              SHorizontalBox::Slot().FillWidth(
                                                  1.0f)[SNew(STextBlock)
                                                            .Text(Title)
                                                            .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                                            .ColorAndOpacity(FSlateColor(TitleColour))
                                                            // A long name in a narrow card wraps
                                                            // rather than run under its tag.
                                                            .AutoWrapText(true)] +
                                              SHorizontalBox::Slot().AutoWidth().VAlign(
                                                  VAlign_Center)[SNew(STextBlock)
                                                                     .Text(Tag)
                                                                     .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                                     .ColorAndOpacity(TagColour)]] +
                            SVerticalBox::Slot().AutoHeight().Padding(
                                0, 4, 0, 0)[Line(FText::FromString(Effect), 12.0f, false,
                                                 FSlateColor(FLinearColor(0.62f, 0.83f, 0.62f, 1.0f)))] +
                            SVerticalBox::Slot().AutoHeight().Padding(
                                0, 3, 0, 0)[SNew(STextBlock)
                                                .Text(PriceLine)
                                                .Font(FBwMenuStyle::FontAttribute(11.0f, false))
                                                .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                                .AutoWrapText(true)
                                                .Visibility(PriceLine.IsEmpty() ? EVisibility::Collapsed
                                                                                : EVisibility::Visible)]]];
    // Only stat nodes that work on all towers get a tooltip, which carries the text about their
    // reach.
    if (Node.bStatNode && Node.bAllTowers)
    {
        Card->SetToolTip(BwMakeMenuTooltip(Title,
                                           FText::FromString(BwSkillNodeReachTooltip(
                                               *Rules, Node, Shown, MaxRank, BwGetActiveThemeVoiceOnly(nullptr))),
                                           false));
    }
    // A least height, not a fixed one: short cards come out equal, and a card with wrapped text
    // can still grow.
    const TSharedRef<SBox> Box = SNew(SBox).MinDesiredHeight(86.0f)[Card];
    if (Width > 0.0f)
    {
        Box->SetWidthOverride(Width);
    }
    return Box;
}

// Remakes the tabs, then sorts the chosen tab's nodes into three groups: plain ones for the left
// column, a two-column grid, and a row of unique skills under a progress bar. The enemy tree has
// no such list, so nothing is touched for it.
void SBwSkillsPanel::RebuildList()
{
    using namespace BwSkillsPanelListPrivate;
    if (!TabsBox || !ListBox || !Rules || !Profile || bEnemyTree)
    {
        return;
    }
    TabsBox->ClearChildren();
    TArray<FName> Spokes;
    int32 AllTowers = 0;
    for (const FBwSkillNode& Node : Rules->SkillNodes)
    {
        AllTowers += Node.bAllTowers ? 1 : 0;
        // Tabs follow the order in which spokes first appear among the nodes, each once. Nodes
        // without a spoke are skipped, since None already means the tab with all towers.
        if (!Node.Spoke.IsNone() && std::find(Spokes.begin(), Spokes.end(), Node.Spoke) == Spokes.end())
        {
            Spokes.push_back(Node.Spoke);
        }
    }
    // Spent points are counted through this, so with a View the tabs show what its ranks cost.
    const TFunction<int32(FName)> RankOf = RankSource();
    AddTabButton(NAME_None, "All towers", FString::Printf("%d skills", AllTowers));
    for (const FName Spoke : Spokes)
    {
        AddTabButton(Spoke, BwSpokeDisplayName(*Rules, Spoke),
                     FString::Printf("%d spent", Rules->GetSpokePointsSpent(Spoke, RankOf)));
    }

    const bool bAllTab = SelectedSpoke.IsNone();
    // These point into Rules->SkillNodes and aren't kept after this call; the cards copy what they
    // need.
    TArray<const FBwSkillNode*> Unique;
    TArray<const FBwSkillNode*> Grid;
    TArray<const FBwSkillNode*> Plain;
    for (const FBwSkillNode& Node : Rules->SkillNodes)
    {
        // A node that works on all towers appears only on that tab, even if it also names a spoke,
        // so no card is on two tabs.
        const bool bOfTab = bAllTab ? Node.bAllTowers : Node.Spoke == SelectedSpoke && !Node.bAllTowers;
        if (!bOfTab)
        {
            continue;
        }
        // Unique is tested first, so a unique node stays out of the grid even when it is a stat or
        // trait node. On the tab with all towers everything else goes to the grid, which leaves
        // Plain empty there.
        if (Node.bUnique)
        {
            Unique.push_back(&Node);
        }
        else if (bAllTab || Node.bTraitNode || Node.bStatNode)
        {
            Grid.push_back(&Node);
        }
        else
        {
            Plain.push_back(&Node);
        }
    }
    // Attack modifiers come first and the rest keep their order: other, modifier, other becomes
    // modifier, other, other. A plain sort could shuffle equal nodes.
    std::stable_sort(Unique.begin(), Unique.end(),
                     [](const FBwSkillNode* A, const FBwSkillNode* B) {
                         return A->UniqueSkill == EBwUniqueSkill::AttackModifier &&
                                B->UniqueSkill != EBwUniqueSkill::AttackModifier;
                     });
    const int32 Spent = bAllTab ? 0 : Rules->GetSpokePointsSpent(SelectedSpoke, RankOf);
    // The highest threshold among the unique skills. With nodes that open at 10 and 25 points the
    // bar runs to 25, so it is full only once the last of them has its points.
    int32 Gate = 0;
    for (const FBwSkillNode* const Node : Unique)
    {
        Gate = std::max(Gate, Node->SpokePointsToOpen);
    }

    const TSharedRef<SVerticalBox> Left = SNew(SVerticalBox);
    Left->AddSlot().AutoHeight().Padding(
        0, 0, 0, 4)[SNew(STextBlock)
                        .Text(bAllTab ? LOCTEXT("AllTowersHeading", "All towers")
                                      : FText::FromString(BwSpokeDisplayName(*Rules, SelectedSpoke)))
                        .Font(FBwMenuStyle::FontAttribute(26.0f, true))
                        .ColorAndOpacity(FSlateColor(AccentColor))];
    const FText Note =
        bAllTab ? LOCTEXT("AllBranchNote", "Each of these lifts one kind of number on every tower that has it, at a "
                                           "fifth of what a tower's own skill gives. A card names the towers it "
                                           "reaches.")
                : FText::Format(LOCTEXT("BranchSpent", "{0} {0}|plural(one=point,other=points) spent on this tower's "
                                                       "skills."),
                                Spent);
    Left->AddSlot().AutoHeight().Padding(0, 0, 0,
                                         14)[Line(Note, 12.0f, false, FBwMenuStyle::MutedTextColorAttribute())];
    for (const FBwSkillNode* const Node : Plain)
    {
        // 250 wide inside the column's 260, which is set where the two columns are joined below;
        // change the two together.
        Left->AddSlot().AutoHeight().Padding(0, 0, 0, 12)[MakeNodeCard(*Node, 250.0f)];
    }

    const TSharedRef<SVerticalBox> Right = SNew(SVerticalBox);
    if (!Grid.empty())
    {
        const TSharedRef<SUniformGridPanel> Cells = SNew(SUniformGridPanel);
        for (size_t Index = 0; Index < Grid.size(); ++Index)
        {
            // Fills row by row: index 3 lands in column 1 of row 1. Only the left cell has a gap
            // on its right, so the grid ends flush with its edge.
            const int32 Column = static_cast<int32>(Index % 2);
            Cells->AddSlot(Column, static_cast<int32>(Index / 2))[SNew(SBox).Padding(
                FMargin(0.0f, 0.0f, Column == 0 ? 12.0f : 0.0f, 12.0f))[MakeNodeCard(*Grid[Index], 0.0f)]];
        }
        Right->AddSlot().AutoHeight()[Cells];
    }
    if (!Unique.empty())
    {
        // The share of the gate's points spent; a tab without a gate is open from the start.
        const float Share =
            Gate < 1 ? 1.0f : std::clamp(static_cast<float>(Spent) / static_cast<float>(Gate), 0.0f, 1.0f);
        const FSlateBrush* const White = FCoreStyle::Get().GetBrush("WhiteBrush");
        // The bar is two bordered boxes sharing 240 units by fill weight, Share against the rest.
        // The floor of 0.001 keeps both weights above zero at an empty or a full bar.
        Right->AddSlot().AutoHeight().Padding(
            0, 6, 0,
            8)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot()
                   .AutoWidth()
                   .VAlign(VAlign_Center)
                   .Padding(0, 0, 10, 0)
                       [SNew(STextBlock)
                            .Text(LOCTEXT("UniqueGate", "Unique skills open with points spent on this tower's skills:"))
                            .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                            .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
               SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(240.0f).HeightOverride(
                   10.0f)[SNew(SHorizontalBox) +
                          SHorizontalBox::Slot().FillWidth(std::max(Share, 0.001f))
                              [SNew(SBorder).BorderImage(White).BorderBackgroundColor(FSlateColor(AccentColor))] +
                          SHorizontalBox::Slot().FillWidth(
                              std::max(1.0f - Share, 0.001f))[SNew(SBorder).BorderImage(White).BorderBackgroundColor(
                              FSlateColor(FLinearColor(1.0f, 1.0f, 1.0f, 0.18f)))]]] +
               SHorizontalBox::Slot()
                   .AutoWidth()
                   .VAlign(VAlign_Center)
                   .Padding(10, 0, 0, 0)[SNew(STextBlock)
                                             .Text(FText::Format(LOCTEXT("UniqueGateCount", "{0} of {1}"), Spent, Gate))
                                             .Font(FBwMenuStyle::FontAttribute(12.0f, true))
                                             .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]];
        const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
        for (size_t Index = 0; Index < Unique.size(); ++Index)
        {
            // Equal weights give the unique cards the same width, with a gap after each but the
            // last. Index + 1 is compared so that nothing is subtracted from an unsigned size.
            Row->AddSlot().FillWidth(1.0f).Padding(0, 0, Index + 1 < Unique.size() ? 12.0f : 0.0f,
                                                   0)[MakeNodeCard(*Unique[Index], 0.0f)];
        }
        Right->AddSlot().AutoHeight()[Row];
    }
    // Replaces the old columns whole, so unlike TabsBox this box needs no clearing. The left
    // column keeps a fixed width and stays in place while the right one takes the remaining room
    // and scrolls.
    ListBox->SetContent(
        SNew(SHorizontalBox) +
        SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 24, 0)[SNew(SBox).WidthOverride(260.0f)[Left]] +
        SHorizontalBox::Slot().FillWidth(
            1.0f)[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) + SScrollBox::Slot()[Right]]);
}

#undef LOCTEXT_NAMESPACE
