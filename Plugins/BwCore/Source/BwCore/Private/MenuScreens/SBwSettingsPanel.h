#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Styling/ButtonStyle.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "Types/Attribute.h"
#include "Types/Margin.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SScrollBox;
class SVerticalBox;
class UGameViewportClient;
struct FBwPlayerSettings;
struct FBwSwitchableSound;
struct FBwViewportWidget;

// One row of the Settings page: a heading over a row of choice buttons or a stepped slider. The getter reads the
// choice the player settings hold now; the setter writes a choice and saves the settings (which applies them).
struct FBwSettingsRow
{
    FText Label;
    TArray<FText> Options;
    TFunction<int32()> GetIndex;
    TFunction<void(int32)> SetIndex;
    bool bSlider = false;
    // The hint under a slider; none for a row without.
    TFunction<FText(int32)> HintFor;
};

// The settings screen, over the main menu or a match: the Settings page (display, sound and interface
// choices), the Controls page (key bindings, with key capture) and the Advanced page (single sounds switched
// off). There is no apply step: every change is saved into the player settings at once and takes effect at
// once. Escape on the Controls or Advanced page goes back to the Settings page, on the Settings page it closes
// the screen; while the screen has the focus no key reaches what lies behind, nor a click on its backdrop, nor
// the wheel. Texts "BwSettings".
class SBwSettingsPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwSettingsPanel)
    BW_ARGUMENT(FLinearColor, Accent, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(uint8, StartPage, 0)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    enum : uint8
    {
        SettingsPage = 0,
        ControlsPage = 1,
        AdvancedPage = 2,
    };

    // Opens the screen in the holder on the viewport, unless the holder already shows one or there is no
    // viewport; Close takes it off.
    static void Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport,
                     const FLinearColor& Accent, uint8 StartPage);
    static void Close(const TSharedPtr<FBwViewportWidget>& Holder);

    void Construct(const FArguments& InArgs);

    FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    bool SupportsKeyboardFocus() const override { return true; }

    // ---- Frame and pages (SBwSettingsPanel.cpp)
    void SetPage(uint8 InPage);
    uint8 GetPage() const { return Page; }
    FName GetWaitingAction() const { return WaitingAction; }
    void RebuildSliders();
    FText GetTitle() const;
    FText GetOtherPageTitle(int32 N) const;
    static FText GetPageTitle(uint8 InPage);
    // The page button at position n (0 or 1) shows the n-th page other than the shown one.
    FReply OnPageClicked(int32 N);
    // The n-th page (0 or 1) among those other than the shown one, in page order.
    static uint8 GetOtherPage(uint8 Shown, int32 N);

    // ---- The Settings page (SBwSettingsPanelRows.cpp)
    static TArray<FBwSettingsRow> BuildRows();
    static void AddVolumeRow(TArray<FBwSettingsRow>& OutRows, const FText& Label, float FBwPlayerSettings::*Field);
    // The volume step (0 to 4) nearest the field's volume; halfway between two steps takes the lower.
    static int32 GetVolumeStep(float FBwPlayerSettings::*Field);
    // Writes the volume step of the index, clamped to the five steps, into the field; the row saves it.
    static void SetVolumeChoice(float FBwPlayerSettings::*Field, int32 Index);
    static int32 GetEffectsChoice();
    static void SetEffectsChoice(int32 Index);
    static FText GetEffectsHint(int32 Index);
    static FText GetSoundCapHint(int32 Index);
    float GetSliderFraction(int32 RowIndex, int32 Steps) const;
    void OnSliderChanged(float Value, int32 RowIndex);
    FText GetSliderValueText(int32 RowIndex) const;
    FText GetRowText(int32 RowIndex) const;
    const TArray<FBwSettingsRow>& GetRows() const { return Rows; }

    // ---- The Controls page (SBwSettingsPanelControls.cpp)
    void BuildControlsPage();
    void OnKeyButtonClicked(FName Action);
    void OnResetKeysClicked();

    // ---- The Advanced page (SBwSettingsPanelSounds.cpp)
    void BuildSoundsPage();
    TSharedRef<SWidget> MakeSoundSwitchButton(FName Key, bool bOffNow, int32 Value);
    void OnSoundSwitchClicked(FName Key, int32 Value);
    FReply OnUnmuteAllClicked();
    void OnPreviewSoundClicked(const FBwSwitchableSound& Sound) const;

private:
    TSharedRef<SWidget> MakePageButton(int32 N);
    void OnCloseClicked();
    // A button of the screen with its label in the bold menu font, in the selected choice's style or the
    // ordinary one; the handler plays its own sound.
    TSharedRef<SWidget> MakeLabelButton(const TAttribute<FText>& Label, float FontSize, const FMargin& Padding,
                                        bool bSelected, TFunction<void()> OnClicked, bool bEnabled = true);
    void DrawRows();
    void OnChoiceClicked(int32 RowIndex, int32 Choice);

    uint8 Page = SettingsPage;
    FName WaitingAction;
    FSimpleDelegate OnClose;
    FLinearColor Accent;
    TArray<FBwSettingsRow> Rows;
    TSharedPtr<SScrollBox> ScrollBox;
    TSharedPtr<SVerticalBox> RowsBox;
    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;
};
