#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Styling/ButtonStyle.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SWrapBox;
class UBwGameRules;
class UGameViewportClient;
struct FBwThemeVoice;
struct FBwViewportWidget;

// What the tower book asks of the match it lies over; any may be unbound.
struct FBwTowerBookHooks
{
    // How many of the player's towers of that kind stand or sit in merges, with what to do first; empty when none.
    TFunction<FString(int32 TowerIndex)> GetStandingText;
    // Sends the benched set the player settings now hold to the host.
    TFunction<void()> SendBench;
};

// The tower book over a match: a card for every tower the match allows, framed while it is on the player's bar.
// A click puts a tower on the bar or takes it off, keeping 3 to 9 on it; the choice is the player settings'
// benched set, saved at once and sent to the host. Done and Escape close it; nothing behind it takes a click, a
// key or the wheel. Texts "BwTowerBook".
class SBwTowerBookPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwTowerBookPanel)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(const FBwThemeVoice*, Voice, nullptr)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(TArray<int32>, TowerIndices)
    BW_ARGUMENT(FBwTowerBookHooks, Hooks)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    static void Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport, FArguments Args);
    static void Close(const TSharedPtr<FBwViewportWidget>& Holder);

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    bool IsOnBar(int32 TowerIndex) const;
    int32 CountBarTowers() const;
    void ToggleOnBar(int32 TowerIndex);
    void RebuildCards();
    const FText& GetMessage() const { return Message; }

    // The bar keeps at least this many towers and at most that many.
    static constexpr int32 FewestOnBar = 3;
    static constexpr int32 MostOnBar = 9;

private:
    TSharedRef<SWidget> MakeCard(int32 TowerIndex);

    FLinearColor AccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    const FBwThemeVoice* Voice = nullptr;
    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<int32> TowerIndices;
    FBwTowerBookHooks Hooks;
    FSimpleDelegate OnClose;
    TSharedPtr<SWrapBox> CardsBox;
    FText Message;
    FButtonStyle ButtonStyle;
};
