#include "MenuScreens/SBwTowerBookPanel.h"

#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Match/BwMatchSave.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Players/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Styling/CoreStyle.h"
#include "Theme/BwThemedNames.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwTowerBook"

void SBwTowerBookPanel::Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const Viewport,
                             FArguments Args)
{
    if (!Holder || Holder->IsOpen() || !Viewport)
    {
        return;
    }
    Holder->Open(Viewport,
                 BwMakeWidget<SBwTowerBookPanel>() <<= Args.OnClose(FBwViewportWidget::MakeCloseAction(Holder)));
}

void SBwTowerBookPanel::Close(const TSharedPtr<FBwViewportWidget>& Holder)
{
    FBwViewportWidget::RemoveAndFocusGame(Holder);
}

void SBwTowerBookPanel::Construct(const FArguments& InArgs)
{
    AccentColor = InArgs._AccentColor;
    Voice = InArgs._Voice;
    Rules.Reset(InArgs._Rules);
    TowerIndices = InArgs._TowerIndices;
    Hooks = InArgs._Hooks;
    OnClose = InArgs._OnClose;
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(1200.0f).MaxDesiredHeight(
        900.0f)[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(FMargin(36.0f, 28.0f, 36.0f, 28.0f))
                        [SNew(SVerticalBox) +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 6)[SNew(STextBlock)
                                             .Text(LOCTEXT("Title", "Tower book"))
                                             .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                             .ColorAndOpacity(AccentColor)] +
                         SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 14)
                             [SNew(STextBlock)
                                  .Text_Lambda(
                                      [this]
                                      {
                                          return FText::Format(LOCTEXT("Bar", "{0} towers on your bar. Click a card to "
                                                                              "put a tower on it or take it off."),
                                                               CountBarTowers());
                                      })
                                  .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                  .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
                         SVerticalBox::Slot().FillHeight(1.0f)
                             [SNew(SScrollBox) + SScrollBox::Slot()[SAssignNew(CardsBox, SWrapBox)
                                                                        .UseAllottedSize(true)
                                                                        .InnerSlotPadding(FVector2D(10.0, 10.0))]] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 10, 0, 0)[SNew(STextBlock)
                                              .Text_Lambda([this] { return Message; })
                                              .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                              .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())
                                              .AutoWrapText(true)] +
                         SVerticalBox::Slot()
                             .AutoHeight()
                             .HAlign(HAlign_Left)
                             .Padding(0, 14, 0, 0)[BwMakeMenuButton(LOCTEXT("Done", "Done"), 18,
                                                                    FSimpleDelegate::CreateLambda(
                                                                        [this]
                                                                        {
                                                                            const FSimpleDelegate Close = OnClose;
                                                                            Close.ExecuteIfBound();
                                                                        }),
                                                                    &ButtonStyle)]]])];
    RebuildCards();
}

bool SBwTowerBookPanel::IsOnBar(const int32 TowerIndex) const
{
    if (!Rules)
    {
        return false;
    }
    const TArray<int32> Bar = BwTowersOnBar(TowerIndices, Rules.Get(), FBwPlayerSettings::Get().BenchedTowers);
    return std::find(Bar.begin(), Bar.end(), TowerIndex) != Bar.end();
}

int32 SBwTowerBookPanel::CountBarTowers() const
{
    return Rules ? static_cast<int32>(
                       BwTowersOnBar(TowerIndices, Rules.Get(), FBwPlayerSettings::Get().BenchedTowers).size())
                 : 0;
}

void SBwTowerBookPanel::ToggleOnBar(const int32 TowerIndex)
{
    if (!Rules)
    {
        return;
    }
    const bool bOn = IsOnBar(TowerIndex);
    const int32 Count = CountBarTowers();
    if (bOn && Hooks.GetStandingText)
    {
        const FString Standing = Hooks.GetStandingText(TowerIndex);
        if (!Standing.IsEmpty())
        {
            Message = FText::FromString(Standing);
            BwPlayInterfaceSound("Interface.Denied");
            return;
        }
    }
    if ((bOn && Count < FewestOnBar + 1) || (!bOn && Count > MostOnBar - 1))
    {
        Message = bOn ? FText::Format(LOCTEXT("TooFew", "At least {0} towers stay on your bar."), FewestOnBar)
                      : FText::Format(LOCTEXT("TooMany", "At most {0} towers fit on your bar: take one off first."),
                                      MostOnBar);
        BwPlayInterfaceSound("Interface.Denied");
        return;
    }
    Message = FText::GetEmpty();
    const FName Name = BwTowerKindNameAt(*Rules, TowerIndex);
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    if (bOn)
    {
        Settings.BenchedTowers.insert(Name);
    }
    else
    {
        Settings.BenchedTowers.erase(Name);
    }
    Settings.Save();
    if (Hooks.SendBench)
    {
        Hooks.SendBench();
    }
    BwPlayInterfaceSound("Interface.Click");
    RebuildCards();
}

void SBwTowerBookPanel::RebuildCards()
{
    if (!CardsBox)
    {
        return;
    }
    CardsBox->ClearChildren();
    if (!Rules)
    {
        return;
    }
    for (const int32 Index : TowerIndices)
    {
        if (Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) && Rules->Towers[Index])
        {
            CardsBox->AddSlot()[MakeCard(Index)];
        }
    }
}

TSharedRef<SWidget> SBwTowerBookPanel::MakeCard(const int32 TowerIndex)
{
    const bool bOn = IsOnBar(TowerIndex);
    const FString Name = BwGetThemedTowerName(Voice, Rules->Towers[TowerIndex]->Spec);
    TWeakPtr<SWidget> Weak = AsShared();
    return SNew(SBorder)
        .BorderImage(&FCoreStyle::Get().GetWhiteBrush())
        .BorderBackgroundColor(bOn ? AccentColor : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f))
        .Padding(FMargin(3.0f))[SNew(SBox).WidthOverride(170.0f).HeightOverride(
            90.0f)[SNew(SButton)
                       .ButtonStyle(&ButtonStyle)
                       .ContentPadding(FMargin(8.0f))
                       .OnClicked_Lambda(
                           [this, Weak, TowerIndex]
                           {
                               if (Weak.lock())
                               {
                                   ToggleOnBar(TowerIndex);
                               }
                               return FReply::Handled();
                           })[SNew(SVerticalBox).RenderOpacity(bOn ? 1.0f : 0.4f) +
                              SVerticalBox::Slot().AutoHeight().HAlign(
                                  HAlign_Center)[SNew(STextBlock)
                                                     .Text(FText::FromString(Name))
                                                     .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                                     .ColorAndOpacity(bOn ? FBwMenuStyle::TextColorAttribute()
                                                                          : FBwMenuStyle::MutedTextColorAttribute())] +
                              SVerticalBox::Slot()
                                  .AutoHeight()
                                  .HAlign(HAlign_Center)
                                  .Padding(0, 4, 0, 0)
                                      [SNew(STextBlock)
                                           .Text(bOn ? LOCTEXT("On", "On your bar") : LOCTEXT("Off", "Off your bar"))
                                           .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                           .ColorAndOpacity(bOn ? TAttribute<FSlateColor>(FSlateColor(AccentColor))
                                                                : FBwMenuStyle::MutedTextColorAttribute())]]]];
}

FReply SBwTowerBookPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (BwCloseOnEscape(InKeyEvent, OnClose))
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
