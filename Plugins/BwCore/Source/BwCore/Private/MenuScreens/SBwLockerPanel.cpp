/*
 * Lets the player pick cosmetics and carries each pick to the profile, the match and the tiles.
 * Show puts the panel into a holder; Construct reads the unlocks and the worn set once, lays out
 * the frame and has RebuildTiles fill it through MakeTile. A click comes back to OnItemChosen,
 * which updates Choice and the profile, tells the match's controller and rebuilds. A tile's look
 * is fixed when it is made, so a change to Choice or Unlocks shows only after another
 * RebuildTiles.
 */
#include "MenuScreens/SBwLockerPanel.h"

#include "BwLog.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Events/InputEvents.h"
#include "Kismet/GameplayStatics.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwLockerPreview.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwCosmeticsRules.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwLocker"

namespace BwLockerPanelLocal
{

// The player controller of the world's local player, when it is a match's.
ABwPlayerController* MatchController(UWorld* World)
{
    // The cast gives null for a controller of another class, so a caller must test the result
    // before using it.
    return World ? Cast<ABwPlayerController>(UGameplayStatics::GetPlayerController(World, 0)) : nullptr;
}

// The game's player state of the world's first player controller: in a match, whose colours the previews wear.
const ABwPlayerState* LocalPlayerState(UWorld* World)
{
    const APlayerController* const Controller = World ? UGameplayStatics::GetPlayerController(World, 0) : nullptr;
    return Controller ? Controller->GetPlayerState<ABwPlayerState>() : nullptr;
}
} // namespace BwLockerPanelLocal

void SBwLockerPanel::Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const Viewport,
                          const FLinearColor& InAccent, UBwGameRules* const InRules)
{
    // A second call while the holder is open does nothing, so panels can't stack up. InRules isn't
    // tested here because Construct copes with null.
    if (!Holder || Holder->IsOpen() || !Viewport)
    {
        return;
    }
    Holder->Open(Viewport, SNew(SBwLockerPanel)
                               .Accent(InAccent)
                               .Rules(InRules)
                               .World(TWeakObjectPtr<UWorld>(Viewport->GetWorld()))
                               .CloseLabel(LOCTEXT("Done", "Done"))
                               .OnClose(FBwViewportWidget::MakeCloseAction(Holder)));
}

void SBwLockerPanel::Close(const TSharedPtr<FBwViewportWidget>& Holder)
{
    FBwViewportWidget::RemoveAndFocusGame(Holder);
}

void SBwLockerPanel::Construct(const FArguments& InArgs)
{
    using namespace BwLockerPanelLocal;
    Accent = InArgs._Accent;
    // The strong pointer keeps the rules from being garbage collected while the panel lives. The
    // world is held weakly, so each use has to ask for it again and expect null.
    Rules.Reset(InArgs._Rules);
    World = InArgs._World;
    OnClose = InArgs._OnClose;
    const FText CloseLabel = InArgs._CloseLabel.IsEmpty() ? LOCTEXT("Back", "Back to combos") : InArgs._CloseLabel;
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    // MakeTile draws this outline on a border 3 units outside the button, so the corner radius
    // grows by the same 3 to run parallel to it: a menu radius of 6, say, gives 9.
    WornBrush = FSlateRoundedBoxBrush(FLinearColor::Transparent, FBwMenuStyle::GetCornerRadius() + 3.0f, Accent, 3.0f);
    int32 SignatureTowers = 0;
    // Without rules the unlocks and the choice keep their defaults, the tower count stays 0 and
    // the previews stay white.
    if (const UBwGameRules* const GameRules = Rules.Get())
    {
        if (const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get())
        {
            // The unlocks come first, because the saved choice is cleaned against them.
            Unlocks = BwCosmeticUnlocksOf(*Profile, *GameRules);
            Choice = BwCleanCosmetics(Profile->Cosmetics, Unlocks);
        }
        // The total for the progress line: three achievements of this kind among ten make it read
        // "of 3".
        SignatureTowers = static_cast<int32>(std::count_if(
            GameRules->Achievements.begin(), GameRules->Achievements.end(),
            [](const FBwAchievement& Achievement) { return Achievement.Kind == EBwAchievementKind::SignatureTower; }));
        PreviewColour = GameRules->GetPlayerColour(0);
        if (const ABwPlayerState* const State = LocalPlayerState(World.Get()))
        {
            PreviewColour = GameRules->GetPlayerColour(State->ColorIndex);
        }
    }
    // The first number also picks the word: 1 gives "1 combo found", 2 gives "2 combos found". The
    // text is built once and doesn't follow later changes.
    const FText Progress = FText::Format(
        LOCTEXT("Progress", "{0} {0}|plural(one=combo,other=combos) found, {1} of {2} signature towers made"),
        Unlocks.Combos, Unlocks.Signatures, SignatureTowers);
    // Creates ItemsBox, still empty, inside the scroll box. The title, the explanation and the
    // close button lie outside it, so they stay in place while the tiles scroll.
    ChildSlot[BwMakeScreenBackdrop(
        SNew(SBox).WidthOverride(1200.0f).MaxDesiredHeight(900.0f)
            [SNew(SBorder)
                 .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                 .Padding(FMargin(36.0f, 28.0f, 36.0f, 28.0f))
                     [SNew(SVerticalBox) +
                      SVerticalBox::Slot().AutoHeight()
                          [SNew(SHorizontalBox) +
                           SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock)
                                                                  .Text(LOCTEXT("Title", "Locker"))
                                                                  .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                                                  .ColorAndOpacity(Accent)] +
                           SHorizontalBox::Slot()
                               .AutoWidth()
                               .VAlign(VAlign_Bottom)
                               .Padding(18, 0, 0,
                                        4)[SNew(STextBlock)
                                               .Text(Progress)
                                               .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                               .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]] +
                      SVerticalBox::Slot().AutoHeight().Padding(0, 6, 0, 14)
                          [SNew(STextBlock)
                               .Text(LOCTEXT("How", "What others in your games see of you. Looks only: nothing here "
                                                    "changes a tower, gold or score. More unlock with combos and "
                                                    "signature towers; hats and the party hat tower with prestige "
                                                    "(Skills)."))
                               .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                               .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                               .AutoWrapText(true)] +
                      SVerticalBox::Slot().FillHeight(1.0f)[SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) +
                                                            SScrollBox::Slot()[SAssignNew(ItemsBox, SVerticalBox)]] +
                      SVerticalBox::Slot()
                          .AutoHeight()
                          .HAlign(HAlign_Left)
                          .Padding(0, 14, 0, 0)[SNew(SButton)
                                                    .ButtonStyle(&ButtonStyle)
                                                    .ContentPadding(FMargin(14.0f, 6.0f, 14.0f, 6.0f))
                                                    .OnClicked_Lambda([this] { return OnCloseClicked(); })
                                                        [SNew(STextBlock)
                                                             .Text(CloseLabel)
                                                             .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                                                             .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())]]]])];
    // Has to follow the layout, which creates ItemsBox, and the steps that settle the unlocks, the
    // choice and the preview colour.
    RebuildTiles();
}

void SBwLockerPanel::RebuildTiles()
{
    using namespace BwLockerPanelLocal;
    if (!ItemsBox)
    {
        return;
    }
    // Without this, every choice would add another full set of sections below the old one.
    ItemsBox->ClearChildren();
    // The slot list orders the sections, and the catalogue orders the tiles within each. A slot
    // with no items would still get its heading.
    for (const EBwCosmeticKind Slot : BwCosmeticSlots())
    {
        const TSharedRef<SWrapBox> Tiles = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(10.0, 10.0));
        for (const FBwCosmeticItem& Item : BwAllCosmetics())
        {
            if (Item.Kind == Slot)
            {
                Tiles->AddSlot()[MakeTile(Item)];
            }
        }
        ItemsBox->AddSlot().AutoHeight().Padding(0, 4, 0, 6)[SNew(STextBlock)
                                                                 .Text(BwCosmeticKindName(Slot))
                                                                 .Font(FBwMenuStyle::FontAttribute(18.0f, true))
                                                                 .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())];
        ItemsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 16)[Tiles];
    }
}

// Item must outlive the tile, because the preview is handed its address. The click handler takes
// copies of the kind and the id instead.
TSharedRef<SWidget> SBwLockerPanel::MakeTile(const FBwCosmeticItem& Item)
{
    const bool bUnlocked = Item.IsUnlocked(Unlocks);
    // Looks at the slot of the item's own kind, so an equal id in another slot doesn't count. An
    // item with the None id is worn while its slot holds None.
    const bool bWorn = BwCosmeticSlotOf(Choice, Item.Kind) == Item.Id;
    const TAttribute<FSlateColor> Colour =
        bWorn ? TAttribute<FSlateColor>(FSlateColor(Accent)) : FBwMenuStyle::TextColorAttribute();
    const FText Requirement = BwCosmeticRequirementText(Item);
    TSharedPtr<SWidget> Icon;
    // A banner's title stands in for the picture, so the name line below reads just "Banner". The
    // None banner shows a dash here and its display name there.
    if (Item.Kind == EBwCosmeticKind::Banner)
    {
        Icon = SNew(SBox).WidthOverride(130.0f).HeightOverride(56.0f).VAlign(
            VAlign_Center)[SNew(STextBlock)
                               .Text(Item.Id.IsNone() ? FText::AsCultureInvariant("-")
                                                      : FText::FromString(Item.DisplayName))
                               .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                               .Justification(ETextJustify::Center)
                               .ColorAndOpacity(Colour)
                               .AutoWrapText(true)];
    }
    else
    {
        Icon = SNew(SBox).WidthOverride(56.0f).HeightOverride(
            56.0f)[SNew(SBwLockerPreview).Item(&Item).Colour(PreviewColour)];
    }
    const FText Name = Item.Kind == EBwCosmeticKind::Banner && !Item.Id.IsNone() ? LOCTEXT("BannerName", "Banner")
                                                                                 : FText::FromString(Item.DisplayName);
    // An unlocked tile that isn't worn leaves this line empty; a locked one shows its requirement
    // here and in the tooltip.
    const FText Status = bUnlocked ? (bWorn ? LOCTEXT("Worn", "Wearing") : FText::GetEmpty()) : Requirement;
    const EBwCosmeticKind Slot = Item.Kind;
    const FName Id = Item.Id;
    // The padding is the same with or without the outline, so a tile keeps its size when worn. The
    // outline brush and the button style are passed by address and so must stay members of the
    // panel.
    return SNew(SBorder)
        .BorderImage(bWorn ? &WornBrush : FCoreStyle::Get().GetBrush("NoBorder"))
        .Padding(FMargin(3.0f))[SNew(SBox).WidthOverride(146.0f).HeightOverride(
            120.0f)[SNew(SButton)
                        .ButtonStyle(&ButtonStyle)
                        .ContentPadding(FMargin(6.0f))
                        .IsEnabled(bUnlocked)
                        .ToolTipText(bUnlocked ? FText::GetEmpty() : Requirement)
                        .OnClicked_Lambda([this, Slot, Id] { return OnItemChosen(Slot, Id); })
                            [SNew(SVerticalBox).RenderOpacity(bUnlocked ? 1.0f : 0.45f) +
                             SVerticalBox::Slot().FillHeight(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)[Icon] +
                             SVerticalBox::Slot().AutoHeight().HAlign(
                                 HAlign_Center)[SNew(STextBlock)
                                                    .Text(Name)
                                                    .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                    .ColorAndOpacity(Colour)] +
                             SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)
                                 [SNew(STextBlock)
                                      .Text(Status)
                                      .Font(FBwMenuStyle::FontAttribute(11.0f, bWorn))
                                      .Justification(ETextJustify::Center)
                                      .ColorAndOpacity(bWorn ? Colour : FBwMenuStyle::MutedTextColorAttribute())
                                      .AutoWrapText(true)]]]];
}

FReply SBwLockerPanel::OnItemChosen(const EBwCosmeticKind Slot, const FName Id)
{
    using namespace BwLockerPanelLocal;
    const FBwCosmeticItem* const Item = BwFindCosmetic(Slot, Id);
    // A locked tile's button is disabled, but this method is public, so the test is made again
    // here. An unknown or locked id changes nothing and plays no sound.
    if (!Item || !Item->IsUnlocked(Unlocks))
    {
        return FReply::Handled();
    }
    // The accessor returns a reference, so this writes into Choice. Slot and Id came by value and
    // stay valid when the rebuild below drops the clicked tile.
    BwCosmeticSlotOf(Choice, Slot) = Id;
    if (UBwPlayerProfile* const Profile = UBwPlayerProfile::Get())
    {
        // Writes this slot alone: the profile's other slots keep what they hold, even where the
        // cleaned Choice differs.
        BwCosmeticSlotOf(Profile->Cosmetics, Slot) = Id;
        // A failed save is only logged; the choice stays in memory, and the sending and the
        // rebuild still follow.
        if (!UBwPlayerProfile::Save(Profile))
        {
            UE_LOG(LogBwCore, Warning, "Couldn't save the locker's choice: it shows this game, but not the next.");
        }
    }
    // Null outside a match, where nothing is sent. The call is handed neither slot nor id, so keep
    // it after the profile write.
    if (ABwPlayerController* const Controller = MatchController(World.Get()))
    {
        Controller->SendWornCosmetics();
    }
    RebuildTiles();
    BwPlayInterfaceSound("Interface.Click");
    return FReply::Handled();
}

FReply SBwLockerPanel::OnCloseClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    // A copy runs: closing drops this widget.
    const FSimpleDelegate Close = OnClose;
    // Does nothing when no action is bound. The widget may be gone afterwards, so no member may be
    // used from here on.
    Close.ExecuteIfBound();
    return FReply::Handled();
}

FReply SBwLockerPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // When this returns true the close action may have dropped the widget, so the method leaves
    // without touching a member.
    if (BwCloseOnEscape(InKeyEvent, OnClose))
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
