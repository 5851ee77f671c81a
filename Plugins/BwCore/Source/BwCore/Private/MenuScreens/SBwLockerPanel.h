#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Rules/BwCosmetics.h"
#include "Styling/ButtonStyle.h"
#include "Styling/SlateBrush.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"
#include "WorldActors/BwCosmeticsRules.h"

class SVerticalBox;
class UBwGameRules;
class UGameViewportClient;
class UWorld;
struct FBwCosmeticItem;
struct FBwViewportWidget;

// The locker: the cosmetics the player wears, one section of tiles per slot (ping, pen, ring, banner, hat, tower
// look), each tile a preview with its name and either "Wearing" or what it still needs. A click on an unlocked
// tile wears it: saved in the profile at once and, in a match, sent to the host. Looks only. Escape and the
// close button close it; nothing behind it takes a click, a key or the wheel. Texts "BwLocker".
class SBwLockerPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwLockerPanel)
    BW_ARGUMENT(FLinearColor, Accent, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(TWeakObjectPtr<UWorld>, World)
    BW_ARGUMENT(FText, CloseLabel)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    static void Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport,
                     const FLinearColor& Accent, UBwGameRules* Rules);
    static void Close(const TSharedPtr<FBwViewportWidget>& Holder);

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    void RebuildTiles();
    TSharedRef<SWidget> MakeTile(const FBwCosmeticItem& Item);
    FReply OnItemChosen(EBwCosmeticKind Slot, FName Id);
    // The close button: the click, then the close action (the one Escape runs).
    FReply OnCloseClicked();

    const FBwCosmetics& GetChoice() const { return Choice; }
    const FBwCosmeticUnlocks& GetUnlocks() const { return Unlocks; }

private:
    FLinearColor Accent;
    TStrongObjectPtr<UBwGameRules> Rules;
    TWeakObjectPtr<UWorld> World;
    FSimpleDelegate OnClose;
    FButtonStyle ButtonStyle;
    FSlateRoundedBoxBrush WornBrush{FLinearColor::Transparent, 4.0f};
    FBwCosmeticUnlocks Unlocks;
    FBwCosmetics Choice;
    FLinearColor PreviewColour = FLinearColor::White;
    TSharedPtr<SVerticalBox> ItemsBox;
};
