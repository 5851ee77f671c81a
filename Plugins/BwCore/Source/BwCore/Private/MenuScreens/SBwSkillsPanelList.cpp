#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwSkillsPanel.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Styling/SlateBrush.h"
#include "TowerNumbers/BwSkillTexts.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwCosmeticsCatalogue.h"

#include <algorithm>
#include <limits>

#define LOCTEXT_NAMESPACE "BwSkills"

namespace BwSkillsPanelListPrivate
{
// What the next prestige unlocks in the locker, or a star.
FText PrestigeReward(const int32 Level)
{
    FString Names;
    for (const FBwCosmeticItem& Item : BwCosmeticsCatalogue())
    {
        if (Item.PrestigeNeeded == Level)
        {
            Names += (Names.IsEmpty() ? FString() : FString(" and ")) + Item.DisplayName.ToLower();
        }
    }
    return Names.IsEmpty() ? LOCTEXT("PrestigeStar", "another star by your name")
                           : FText::FromString(Names + " in the locker");
}

TSharedRef<SWidget> Line(const FText& Text, const float Size, const bool bBold, const TAttribute<FSlateColor>& Colour)
{
    return SNew(STextBlock)
        .Text(Text)
        .Font(FBwMenuStyle::FontAttribute(Size, bBold))
        .ColorAndOpacity(Colour)
        .AutoWrapText(true);
}
} // namespace BwSkillsPanelListPrivate

void SBwSkillsPanel::RebuildHeader()
{
    using namespace BwSkillsPanelListPrivate;
    if (DetailsBox)
    {
        DetailsBox->ClearChildren();
    }
    if (!Rules || !Profile)
    {
        PointsText = LOCTEXT("NoRules", "The game's rules didn't load, so there's no skill tree to show.");
        return;
    }
    const int32 ToSpend = Profile->GetSkillPointsToSpend(*Rules);
    const int32 Earned = Profile->GetSkillPointsEarned(*Rules);
    const int64 Per = std::max(Rules->ScorePerSkillPoint, 1);
    const int64 Left = Per - std::max<int64>(Profile->SkillScore, 0) % Per;
    PointsText =
        FText::Format(LOCTEXT("Points", "{0} skill points to spend  ({1} earned, {2} score in a game to the next)"),
                      ToSpend, Earned, Rules->GetScoreForSkillPoints(Left));
    if (View)
    {
        PointsText =
            !View->Summary.IsEmpty() ? View->Summary
            : ToSpend > 0
                ? FText::Format(NSLOCTEXT("BwSkillsView", "Points",
                                          "{0} skill {0}|plural(one=point,other=points) unspent. They can't "
                                          "change this game: spend them from the end screen or the main menu."),
                                ToSpend)
                : NSLOCTEXT("BwSkillsView", "NoPoints",
                            "No unspent skill points. This game's score turns into points when it ends.");
    }

    const int32 Next = Profile->PrestigeLevel + 1;
    const FText Reward = PrestigeReward(Next);
    const FText Prefix = Profile->PrestigeLevel < 1
                             ? FText::GetEmpty()
                             : FText::Format(LOCTEXT("PrestigeNow", "Prestige {0}. "), Profile->PrestigeLevel);
    const int32 Spent = Profile->GetSkillPointsSpent(*Rules);
    const int64 All = ToSpend < 0 ? Spent : static_cast<int64>(Spent) + ToSpend;
    const int32 Need = 200 * std::max(Profile->PrestigeLevel, 0) + 200;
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

    if (bEnemyTree)
    {
        const int32 EarnedEnemy = Profile->GetEnemySkillPointsEarned(*Rules);
        PointsText = FText::Format(
            LOCTEXT("EnemyPoints", "{0} enemy skill points to spend  ({1} earned in games with mutators)"),
            GetPointsToSpend(), EarnedEnemy);
    }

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
    RebuildList();
}

void SBwSkillsPanel::FillNodeDetails(const FBwSkillNode& Node)
{
    using namespace BwSkillsPanelListPrivate;
    if (!DetailsBox || !Rules)
    {
        return;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    const int32 Rank = std::max(std::min(GetNodeRank(Node.Id), MaxRank), 1);
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    DetailsBox->AddSlot().AutoHeight().Padding(0, 0, 0,
                                               6)[Line(BwSkillNodeTitle(Node), 22.0f, true, FSlateColor(AccentColor))];
    if (!Node.Description.IsEmpty())
    {
        DetailsBox->AddSlot().AutoHeight().Padding(
            0, 0, 0, 8)[Line(Node.Description, 14.0f, false, FBwMenuStyle::TextColorAttribute())];
    }
    DetailsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)[Line(
        FText::FromString(BwSkillNodeRankLine(Node, Rank, MaxRank)), 14.0f, true, FBwMenuStyle::TextColorAttribute())];
    const FText Card = GetNodeCardText(Node);
    if (!Card.IsEmpty())
    {
        DetailsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)[Line(Card, 13.0f, false, Muted)];
    }
    const FText Refusal = View ? FText::GetEmpty() : GetTakeBackRefusal(Node.Id);
    if (!Refusal.IsEmpty())
    {
        DetailsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)[Line(Refusal, 13.0f, false, Muted)];
    }
}

void SBwSkillsPanel::AddTabButton(const FName Spoke, const FString& Title, const FString& Subtitle)
{
    const bool bSelected = Spoke == SelectedSpoke;
    const TAttribute<FSlateColor> TitleColour =
        bSelected ? FSlateColor(AccentColor) : FSlateColor(FLinearColor(0.85f, 0.85f, 0.85f, 1.0f));
    const TAttribute<FSlateColor> SubColour =
        bSelected ? TAttribute<FSlateColor>(FSlateColor(AccentColor)) : FBwMenuStyle::MutedTextColorAttribute();
    TabsBox->AddSlot().Padding(
        FMargin(0.0f, 0.0f, 6.0f,
                6.0f))[SNew(SButton)
                           .ButtonStyle(&ButtonStyle)
                           .ContentPadding(FMargin(12.0f, 5.0f, 12.0f, 5.0f))
                           .OnClicked_Lambda(
                               [this, Spoke]
                               {
                                   BwPlayInterfaceSound("Interface.Click");
                                   SelectSpoke(Spoke);
                                   return FReply::Handled();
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

TSharedRef<SWidget> SBwSkillsPanel::MakeNodeCard(const FBwSkillNode& Node)
{
    using namespace BwSkillsPanelListPrivate;
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    const int32 Rank = std::min(GetNodeRank(Node.Id), MaxRank);
    const bool bNotBought = Rank < 2;
    FText Tag;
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
    const FLinearColor Frame = Node.Id == SelectedNode ? FLinearColor::White
                               : bNotBought            ? FLinearColor(1.0f, 1.0f, 1.0f, 0.25f)
                                                       : AccentColor;
    const FLinearColor TitleColour = bNotBought ? FLinearColor(0.9f, 0.9f, 0.9f, 1.0f) : AccentColor;
    const TAttribute<FSlateColor> TagColour =
        bNotBought ? FBwMenuStyle::MutedTextColorAttribute() : TAttribute<FSlateColor>(FSlateColor(AccentColor));
    const FName Id = Node.Id;
    return SNew(SBox).WidthOverride(260.0f).MinDesiredHeight(86.0f)
        [SNew(SButton)
             .ButtonStyle(&ButtonStyle)
             .ButtonColorAndOpacity(FSlateColor(Frame))
             .ContentPadding(FMargin(10.0f, 6.0f, 10.0f, 6.0f))
             .OnClicked_Lambda(
                 [this, Id]
                 {
                     BwPlayInterfaceSound("Interface.Click");
                     SelectNode(Id);
                     return FReply::Handled();
                 })[SNew(SVerticalBox) +
                    SVerticalBox::Slot().AutoHeight()
                        [SNew(SHorizontalBox) +
                         SHorizontalBox::Slot().FillWidth(1.0f)[SNew(STextBlock)
                                                                    .Text(BwSkillNodeTitle(Node))
                                                                    .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                                                    .ColorAndOpacity(FSlateColor(TitleColour))] +
                         SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock)
                                                                .Text(Tag)
                                                                .Font(FBwMenuStyle::FontAttribute(11.0f, true))
                                                                .ColorAndOpacity(TagColour)]] +
                    SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 0)[Line(
                        GetNodeCardText(Node), 11.0f, false, FBwMenuStyle::MutedTextColorAttribute())]]];
}

void SBwSkillsPanel::RebuildList()
{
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
        if (!Node.Spoke.IsNone() && std::find(Spokes.begin(), Spokes.end(), Node.Spoke) == Spokes.end())
        {
            Spokes.push_back(Node.Spoke);
        }
    }
    AddTabButton(NAME_None, "All towers", FString::Printf("%d skills", AllTowers));
    for (const FName Spoke : Spokes)
    {
        AddTabButton(Spoke, BwSpokeDisplayName(*Rules, Spoke),
                     FString::Printf("%d spent", Rules->GetSpokePointsSpent(Spoke, RankSource())));
    }
    const TSharedRef<SWrapBox> Cards = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(8.0, 8.0));
    for (const FBwSkillNode& Node : Rules->SkillNodes)
    {
        const bool bOfTab = SelectedSpoke.IsNone() ? Node.bAllTowers : Node.Spoke == SelectedSpoke && !Node.bAllTowers;
        if (bOfTab)
        {
            Cards->AddSlot()[MakeNodeCard(Node)];
        }
    }
    ListBox->SetContent(SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) + SScrollBox::Slot()[Cards]);
}

#undef LOCTEXT_NAMESPACE
