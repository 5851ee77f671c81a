#pragma once

#include "Containers/Containers.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameTypes.h"
#include "Styling/ButtonStyle.h"
#include "Theme/BwThemeTwist.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SButton;
class SEditableTextBox;
class SHorizontalBox;
class SScrollBox;
class STextBlock;
class SVerticalBox;
class SWrapBox;

// A theme the host (and the title screen) may pick.
struct FBwThemeOption
{
    FSoftObjectPath Theme;
    FText DisplayName;
    FText Description;
};

DECLARE_DELEGATE_OneParam(FBwOnThemeChosen, const FSoftObjectPath&);
DECLARE_DELEGATE_OneParam(FBwOnNameChosen, FName);
DECLARE_DELEGATE_OneParam(FBwOnByteChosen, uint8);
DECLARE_DELEGATE_OneParam(FBwOnStringChosen, const FString&);
DECLARE_DELEGATE_ThreeParams(FBwOnDifficultyChosen, const FString&, const FBwDifficulty&, int32);

// A wrapping row for choice buttons (6 units between them both ways) that uses the width it is given.
TSharedRef<SWrapBox> BwMakeChoiceWrap();
// A muted note in the regular font of the size (a whole number), wrapping at its width.
TSharedRef<SWidget> BwMakeHintText(const TAttribute<FText>& Text, float FontSize);

// The "Host a game" screen over the title screen: one scrolling column of the new game's choices (theme, map,
// mode, difficulty with its sliders, gold, skill trees, AI teammates, mutators, run code, where friends join
// from) and Host game, Watch the AI and Back. It owns no choice: each control fires one event, the menu
// controller records the choice and hands the new state back through the setters, and the rows are made
// again from that mirror. Its only own state is whether the difficulty sliders are open. Texts "BwHostPanel".
class SBwHostPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwHostPanel)
    BW_ARGUMENT(FString, LanAddress)
    // Asked for this PC's address each time the screen opens, in place of LanAddress.
    BW_ARGUMENT(TFunction<FString()>, FindLanAddress)
    BW_ARGUMENT(bool, bEndless, false)
    BW_ARGUMENT(bool, bSandbox, false)
    BW_ARGUMENT(EBwGoldMode, GoldMode, EBwGoldMode::Shared)
    BW_ARGUMENT(TArray<FBwDifficultyPreset>, DifficultyPresets)
    BW_ARGUMENT(FBwDifficulty, DifficultyScoreWeights)
    BW_ARGUMENT(FString, DifficultyName)
    BW_ARGUMENT(FBwDifficulty, DifficultyValues)
    BW_ARGUMENT(int32, SkillLevel, 0)
    BW_ARGUMENT(int32, MySkillPoints, 0)
    BW_ARGUMENT(bool, bPure, false)
    BW_ARGUMENT(TArray<FBwAIPersonality>, AIOptions)
    BW_ARGUMENT(TArray<FName>, ChosenAI)
    BW_ARGUMENT(TArray<FName>, ChosenMutators)
    BW_ARGUMENT(FName, Map)
    BW_ARGUMENT(bool, bInternet, false)
    BW_ARGUMENT(FText, RunCode)
    BW_EVENT(FSimpleDelegate, OnHost)
    BW_EVENT(FSimpleDelegate, OnWatch)
    BW_EVENT(FSimpleDelegate, OnBack)
    BW_EVENT(FBwOnThemeChosen, OnThemeChosen)
    BW_EVENT(FBwOnNameChosen, OnMapChosen)
    BW_EVENT(FBwOnByteChosen, OnModeChosen)
    BW_EVENT(FSimpleDelegate, OnSandboxClicked)
    BW_EVENT(FBwOnByteChosen, OnGoldModeChosen)
    BW_EVENT(FBwOnByteChosen, OnSkillTreesChosen)
    BW_EVENT(FBwOnDifficultyChosen, OnDifficultyChosen)
    BW_EVENT(FBwOnNameChosen, OnAITeammateClicked)
    BW_EVENT(FBwOnNameChosen, OnViewAISkills)
    BW_EVENT(FBwOnNameChosen, OnMutatorClicked)
    BW_EVENT(FBwOnByteChosen, OnNetworkChosen)
    BW_EVENT(FSimpleDelegate, OnCopyCode)
    BW_EVENT(FBwOnStringChosen, OnRunCodeCommitted)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    // ---- The setters the menu controller answers with (through the title screen)
    void SetThemes(const TArray<FBwThemeOption>& Options, const FSoftObjectPath& Current);
    void SetAIOptions(const TArray<FBwAIPersonality>& Options);
    void SetChosenAI(const TArray<FName>& Ids);
    void SetDifficulty(const FString& Name, const FBwDifficulty& Values, int32 Level);
    void SetChosenMutators(const TArray<FName>& Ids);
    void SetNetwork(uint8 InOnlineState, const FText& InOnlineStatus, const FString& InJoinCode, bool bInInternet);
    void SetThemeTwist(const TOptional<FBwThemeTwist>& Twist, const FText& ToolTip);
    void SetMessage(const FText& Text, bool bError);
    void SetEndless(bool bValue);
    void SetSandbox(bool bValue);
    void SetPure(bool bValue);
    void SetGoldMode(EBwGoldMode Value);
    void SetMap(FName Value);
    void SetSlidersOpen(bool bOpen) { bSlidersOpen = bOpen; }
    bool AreSlidersOpen() const { return bSlidersOpen; }

    // Rebuilds every choice row from the mirror.
    void RefreshChoices();
    // The keyboard goes to Host game.
    void FocusHostButton();
    TSharedPtr<SButton> GetHostButton() const { return HostButton; }
    const TSharedPtr<SScrollBox>& GetScrollBox() const { return ScrollBox; }
    const TSharedPtr<SEditableTextBox>& GetRunCodeBox() const { return RunCodeBox; }

    // ---- The difficulty's rules (Part of the difficulty section)
    const FBwDifficultyPreset* FindChosenPreset() const;
    int32 GetSkillLevel() const;
    // The difficulty for that many skill points (named after a preset it matches, else "Custom").
    void ScaleToSkillPoints(int32 Points);
    void SetSkillPoints(int32 Points) { ScaleToSkillPoints(Points); }
    void OnSliderMoved(int32 SliderIndex, float Position);
    void OnSkillPointsCommitted(const FText& Text, ETextCommit::Type Cause);
    FText GetDifficultyText() const;
    FText GetParText() const;
    FSlateColor GetSliderValueColor(int32 SliderIndex) const;

    // ---- The notes
    FText GetMapText() const;
    FText GetModeAboutText() const;
    FText GetGoldText() const;
    FText GetSkillTreesText() const;
    FText GetAITeammatesText() const;
    FText GetMutatorsText() const;
    FText GetJoinCodeNote() const;
    // Looks this PC's address up again, when the screen opens rather than when the title screen is built:
    // reading the adapters is a system call on the game thread, and the network may have changed since.
    void RefreshLanAddress();

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    // The wheel goes no further than the screen: what it covers never scrolls.
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }

    // A slider of the difficulty: which value it moves, its range, and whether more is harder.
    using FSlider = FBwDifficultySlider;
    static const TArray<FSlider>& GetSliders();

private:
    // The frame's column: a heading, and a row or note with the room below it.
    void AddSection(const FText& Heading);
    void AddPaddedRow(const TSharedRef<SWidget>& Widget, float SpaceBelow);
    void AddModeButton(const FText& Label, bool bEndlessValue);
    void AddGoldButton(const FText& Label, EBwGoldMode Value);
    TSharedRef<SWidget> BuildSkillSection();
    // A text of the screen's choices (one of the Get*Text), made again only when a choice changes.
    TAttribute<FText> MakeStateText(FText (SBwHostPanel::*Make)() const);
    // Counts the changes of the choices the texts are made from.
    uint32 StateVersion = 0;
    // The note under the skill level track for that level.
    FText SkillLevelNote(int32 Level) const;
    TSharedRef<SWidget> BuildAITeammatesBlock();
    TSharedRef<SWidget> BuildRunCodeBox();
    // Enter or losing focus: the code, trimmed, goes to the controller whatever ended the edit.
    void OnRunCodeTextCommitted(const FText& Text, ETextCommit::Type CommitType);
    TSharedRef<SWidget> BuildJoinLine();
    // Shown only over the internet once signed in.
    TSharedRef<SWidget> MakeCopyCodeButton();

    void RefreshMapRows();
    void RefreshModeRow();
    void RefreshGoldRow();
    void RefreshDifficultyRow();
    void RefreshSkillTreesRow();
    void RefreshAIRows();
    void RefreshMutatorsRow();
    void RefreshNetworkRow();
    void RefreshLanLine();
    void RefreshSkillPointsBox();
    const FButtonStyle* StyleFor(bool bSelected) const;
    bool IsCustomScaled() const;
    int32 GetTopPresetPoints() const;

    // The mirror of the host choices.
    FString LanAddress;
    bool bEndless = false;
    bool bSandbox = false;
    EBwGoldMode GoldMode = EBwGoldMode::Shared;
    TArray<FBwDifficultyPreset> DifficultyPresets;
    FBwDifficulty DifficultyScoreWeights;
    FString DifficultyName;
    FBwDifficulty DifficultyValues;
    int32 SkillLevel = 0;
    int32 MySkillPoints = 0;
    bool bPure = false;
    TArray<FBwAIPersonality> AIOptions;
    TArray<FName> ChosenAI;
    TArray<FName> ChosenMutators;
    FName Map;
    bool bInternet = false;
    FText RunCode;
    TOptional<FBwThemeTwist> ThemeTwist;
    FText ThemeTwistToolTip;
    uint8 OnlineState = 0;
    FText OnlineStatus;
    FString JoinCode;
    bool bSlidersOpen = false;
    FText LanLine;
    TFunction<FString()> FindLanAddress;

    // Events.
    FSimpleDelegate OnHost;
    FSimpleDelegate OnWatch;
    FSimpleDelegate OnBack;
    FBwOnThemeChosen OnThemeChosen;
    FBwOnNameChosen OnMapChosen;
    FBwOnByteChosen OnModeChosen;
    FSimpleDelegate OnSandboxClicked;
    FBwOnByteChosen OnGoldModeChosen;
    FBwOnByteChosen OnSkillTreesChosen;
    FBwOnDifficultyChosen OnDifficultyChosen;
    FBwOnNameChosen OnAITeammateClicked;
    FBwOnNameChosen OnViewAISkills;
    FBwOnNameChosen OnMutatorClicked;
    FBwOnByteChosen OnNetworkChosen;
    FSimpleDelegate OnCopyCode;
    FBwOnStringChosen OnRunCodeCommitted;

    // The widgets rebuilt or read later.
    TSharedPtr<SVerticalBox> Column;
    TSharedPtr<SVerticalBox> ThemeBox;
    TSharedPtr<SWrapBox> MapTypeRow;
    TSharedPtr<SWrapBox> MapsRow;
    TSharedPtr<SHorizontalBox> ModeRow;
    TSharedPtr<SHorizontalBox> GoldRow;
    TSharedPtr<SWrapBox> DifficultyRow;
    TSharedPtr<SHorizontalBox> SkillTreesRow;
    TSharedPtr<SWrapBox> AIRow;
    TSharedPtr<SWrapBox> SeeSkillsRow;
    TSharedPtr<SWrapBox> MutatorsRow;
    TSharedPtr<SHorizontalBox> NetworkRow;
    TSharedPtr<SEditableTextBox> SkillPointsBox;
    TSharedPtr<SEditableTextBox> RunCodeBox;
    TSharedPtr<STextBlock> MessageLine;
    TSharedPtr<SButton> HostButton;
    TSharedPtr<SScrollBox> ScrollBox;
};
