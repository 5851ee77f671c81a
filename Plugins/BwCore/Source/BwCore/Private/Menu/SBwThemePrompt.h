#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Math/Color.h"
#include "Styling/ButtonStyle.h"
#include "Text/Text.h"
#include "Types/Attribute.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SWidget;

// A joiner's answer to the host's theme. Stored as a byte.
enum class EBwThemePromptChoice : uint8
{
    Download = 0,
    Always = 1,
    Decline = 2,
};

DECLARE_DELEGATE_OneParam(FBwOnThemePromptChoice, EBwThemePromptChoice);

// What the theme download prompt and the theme loading overlay share. Texts "BwThemePrompt".
struct SBwThemePrompt
{
    // A size for the player: whole KB below 1 MiB (at least 1), else MB or GB with at most one decimal.
    static FText FormatSize(int64 Bytes);
    // A dimmed backdrop that takes every press, and a panel of the width centred on it holding the content.
    static TSharedRef<SWidget> MakeFrame(float Width, float BackdropAlpha, const TSharedRef<SWidget>& Content);
};

// "Download the host's theme?": the host plays a theme this PC lacks (or has in another version); Download,
// Always download, or Use mine. Answered once, by a click, Enter (Download) or Escape (Use mine); every key stops
// here. Whoever shows it takes it down on the answer.
class SBwThemeDownloadPrompt : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwThemeDownloadPrompt)
    BW_ARGUMENT(FText, ThemeName)
    BW_ARGUMENT(int64, DownloadSize, 0)
    // The joiner has this theme in another version.
    BW_ARGUMENT(bool, bUpdate, false)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(bool, bSigned, false)
    // A release key is configured: the signature line shows.
    BW_ARGUMENT(bool, bCanCheckSignature, false)
    BW_EVENT(FBwOnThemePromptChoice, OnChoice)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }

    bool bAnswered = false;

private:
    TSharedRef<SWidget> MakeChoiceButton(const FText& Label, const FButtonStyle* Style, EBwThemePromptChoice Choice);
    void Answer(EBwThemePromptChoice Choice);

    FBwOnThemePromptChoice OnChoice;
    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;
};

// While a theme loads or downloads: the caption, a progress bar (moving while the share is unset) and a detail
// line, each read every frame. Takes no keyboard focus.
class SBwThemeLoading : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwThemeLoading)
    BW_ATTRIBUTE(FText, Caption)
    BW_ATTRIBUTE(TOptional<float>, Percent)
    BW_ATTRIBUTE(FText, Detail)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
};
