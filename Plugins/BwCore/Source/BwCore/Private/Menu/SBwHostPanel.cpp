/*
 * Builds the "Host a game" page and redraws its choices as the settings change. The page holds its
 * own copy of the settings, but a click on a theme, map, mode, gold or skill tree button just
 * fires a delegate; the highlight moves once the owner calls the matching setter. Those setters
 * store the value and call RefreshChoices, which empties the rows and builds their buttons afresh.
 * StateVersion ties in the explanatory notes: they are cached against it, so a change has to raise
 * it to be seen. Construct has to create the rows before the first refresh can fill them.
 */
#include "Menu/SBwHostPanel.h"

#include "Application/SlateApplication.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwMapList.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "BwHostPanel"

namespace BwHostPanelPrivate
{
// Shared by the "No themes found." line and by messages that SetMessage marks as errors.
const FLinearColor ErrorColour(1.0f, 0.45f, 0.35f, 1.0f);
} // namespace BwHostPanelPrivate

// Gives the choice rows the same look: buttons flow onto a new line when the allotted width runs
// out, with 6 units between them.
TSharedRef<SWrapBox> BwMakeChoiceWrap()
{
    return SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(6.0, 6.0));
}

// Text is an attribute, so it takes a fixed text, as SetThemes passes, or a bound one from
// MakeStateText that follows the settings.
TSharedRef<SWidget> BwMakeHintText(const TAttribute<FText>& Text, const float FontSize)
{
    // The font size is cut to a whole number, so 12.9 would be drawn at 12.
    return SNew(STextBlock)
        .Text(Text)
        .Font(FBwMenuStyle::FontAttribute(std::trunc(FontSize), false))
        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
        .AutoWrapText(true);
}

// Works in a fixed order: copy the arguments, create the empty rows, add them to the column, wrap
// the column in the panel, then fill the rows. The callbacks made here capture this and read the
// fields when they run, not as they stand now.
void SBwHostPanel::Construct(const FArguments& InArgs)
{
    using namespace BwHostPanelPrivate;
    LanAddress = InArgs._LanAddress;
    FindLanAddress = InArgs._FindLanAddress;
    bEndless = InArgs._bEndless;
    bSandbox = InArgs._bSandbox;
    GoldMode = InArgs._GoldMode;
    DifficultyPresets = InArgs._DifficultyPresets;
    DifficultyScoreWeights = InArgs._DifficultyScoreWeights;
    DifficultyName = InArgs._DifficultyName;
    DifficultyValues = InArgs._DifficultyValues;
    SkillLevel = InArgs._SkillLevel;
    MySkillPoints = InArgs._MySkillPoints;
    bPure = InArgs._bPure;
    AIOptions = InArgs._AIOptions;
    ChosenAI = InArgs._ChosenAI;
    ChosenMutators = InArgs._ChosenMutators;
    Map = InArgs._Map;
    bInternet = InArgs._bInternet;
    RunCode = InArgs._RunCode;
    OnHost = InArgs._OnHost;
    OnWatch = InArgs._OnWatch;
    OnBack = InArgs._OnBack;
    OnThemeChosen = InArgs._OnThemeChosen;
    OnMapChosen = InArgs._OnMapChosen;
    OnModeChosen = InArgs._OnModeChosen;
    OnSandboxClicked = InArgs._OnSandboxClicked;
    OnGoldModeChosen = InArgs._OnGoldModeChosen;
    OnSkillTreesChosen = InArgs._OnSkillTreesChosen;
    OnDifficultyChosen = InArgs._OnDifficultyChosen;
    OnAITeammateClicked = InArgs._OnAITeammateClicked;
    OnViewAISkills = InArgs._OnViewAISkills;
    OnMutatorClicked = InArgs._OnMutatorClicked;
    OnNetworkChosen = InArgs._OnNetworkChosen;
    OnCopyCode = InArgs._OnCopyCode;
    OnRunCodeCommitted = InArgs._OnRunCodeCommitted;

    RefreshLanLine();
    // The containers are kept as members so that a refresh can empty and refill one in place,
    // without rebuilding the column or losing its position in it. ThemeBox stays empty here;
    // SetThemes fills it.
    SAssignNew(ThemeBox, SVerticalBox);
    MapTypeRow = BwMakeChoiceWrap();
    MapsRow = BwMakeChoiceWrap();
    DifficultyRow = BwMakeChoiceWrap();
    AIRow = BwMakeChoiceWrap();
    SeeSkillsRow = BwMakeChoiceWrap();
    MutatorsRow = BwMakeChoiceWrap();
    SAssignNew(ModeRow, SHorizontalBox);
    SAssignNew(GoldRow, SHorizontalBox);
    SAssignNew(SkillTreesRow, SHorizontalBox);
    // Visibility is asked for through the lambda, so SetNetwork has only to store the new state.
    // State 0 takes the row out of the layout.
    SAssignNew(NetworkRow, SHorizontalBox)
        .Visibility_Lambda([this] { return OnlineState != 0 ? EVisibility::Visible : EVisibility::Collapsed; });

    // Has to exist before AddSection and AddPaddedRow are called, as both append to it. The order
    // of the calls below is the order on the page.
    SAssignNew(Column, SVerticalBox);
    AddSection(LOCTEXT("ThemeLabel", "THEME"));
    AddPaddedRow(ThemeBox, 8.0f);
    AddSection(LOCTEXT("MapLabel", "MAP"));
    AddPaddedRow(MapTypeRow, 6.0f);
    AddPaddedRow(MapsRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetMapText), 12.0f), 8.0f);
    AddSection(LOCTEXT("ModeLabel", "MODE"));
    AddPaddedRow(ModeRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetModeAboutText), 12.0f), 8.0f);
    AddSection(LOCTEXT("DifficultyLabel", "DIFFICULTY"));
    AddPaddedRow(DifficultyRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetDifficultyText), 13.0f), 6.0f);
    // An empty par text collapses the line. The visibility check calls GetParText directly, while
    // the displayed text goes through the cache of MakeStateText, so the getter should stay cheap.
    AddPaddedRow(SNew(STextBlock)
                     .Text(MakeStateText(&SBwHostPanel::GetParText))
                     .Font(FBwMenuStyle::FontAttribute(13.0f, false))
                     .ColorAndOpacity(FBwMenuStyle::AccentColorAttribute())
                     .AutoWrapText(true)
                     .Visibility_Lambda(
                         [this] { return GetParText().IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible; }),
                 8.0f);
    AddPaddedRow(BuildSkillSection(), 8.0f);
    AddSection(LOCTEXT("GoldLabel", "GOLD"));
    AddPaddedRow(GoldRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetGoldText), 12.0f), 8.0f);
    AddSection(LOCTEXT("SkillsLabel", "SKILL TREES"));
    AddPaddedRow(SkillTreesRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetSkillTreesText), 12.0f), 8.0f);
    AddPaddedRow(BuildAITeammatesBlock(), 0.0f);
    AddSection(LOCTEXT("MutatorsLabel", "MUTATORS"));
    AddPaddedRow(MutatorsRow, 6.0f);
    AddPaddedRow(BwMakeHintText(MakeStateText(&SBwHostPanel::GetMutatorsText), 13.0f), 8.0f);
    AddSection(LOCTEXT("RunCodeLabel", "RUN CODE"));
    AddPaddedRow(BuildRunCodeBox(), 8.0f);
    AddSection(LOCTEXT("WhereLabel", "WHERE FRIENDS JOIN FROM"));
    AddPaddedRow(NetworkRow, 8.0f);
    AddPaddedRow(BuildJoinLine(), 0.0f);

    const TSharedRef<SWrapBox> Buttons = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(10.0, 8.0));
    // The selected style is used here to make the main button stand out; it does not mark a
    // choice.
    const TSharedRef<SWidget> Host = BwMakeMenuButton(
        LOCTEXT("Host", "Host game"), 20, FSimpleDelegate::CreateLambda([this] { OnHost.ExecuteIfBound(); }),
        &FBwMenuStyle::GetSelectedButtonStyle(), 28.0f);
    // This cast is not checked at run time, so BwMakeMenuButton has to go on returning an SButton.
    // The pointer is kept for FocusHostButton.
    HostButton = std::static_pointer_cast<SButton>(Host);
    const TSharedRef<SWidget> Watch =
        BwMakeMenuButton(LOCTEXT("Watch", "Watch the AI"), 18,
                         FSimpleDelegate::CreateLambda([this] { OnWatch.ExecuteIfBound(); }), nullptr, 18.0f);
    // The tooltip heading repeats the button's "Watch" key, so both texts must be changed
    // together: one key in a namespace stands for one source text.
    Watch->SetToolTip(BwMakeMenuTooltip(
        LOCTEXT("Watch", "Watch the AI"),
        LOCTEXT("WatchTip",
                "The map and AI teammates picked here play endless while you watch (three if none picked)."),
        true));
    Buttons->AddSlot()[Host];
    Buttons->AddSlot()[Watch];
    Buttons->AddSlot()[BwMakeMenuButton(LOCTEXT("Back", "Back"), 18,
                                        FSimpleDelegate::CreateLambda([this] { OnBack.ExecuteIfBound(); }), nullptr,
                                        18.0f)];

    // The outer border dims what lies behind and handles mouse presses that the panel's own
    // widgets leave, so they do not fall through to widgets below. Inside, the scroll box has the
    // one FillHeight slot: when the page is taller than the 960 limit the choices scroll, while
    // the title, message and buttons keep their places.
    ChildSlot
        [SNew(SBorder)
             .BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))
             .BorderBackgroundColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.45f))
             .Padding(24.0f)
             .HAlign(HAlign_Center)
             .VAlign(VAlign_Center)
             .OnMouseButtonDown_Lambda([](const FGeometry&, const FPointerEvent&)
                                       { return FReply::Handled(); })[SNew(SBox).WidthOverride(880.0f).MaxDesiredHeight(
                 960.0f)[SNew(SBorder)
                             .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                             .Padding(FMargin(40.0f, 32.0f))
                                 [SNew(SVerticalBox) +
                                  SVerticalBox::Slot()
                                      .AutoHeight()[SNew(STextBlock)
                                                        .Text(LOCTEXT("Title", "Host a game"))
                                                        .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                                        .ColorAndOpacity(FBwMenuStyle::AccentColorAttribute())] +
                                  SVerticalBox::Slot().AutoHeight().Padding(
                                      0, 4, 0, 0)[SNew(STextBlock)
                                                      .Text(LOCTEXT("Subtitle", "Set up the new game. What you pick is "
                                                                                "remembered for next time."))
                                                      .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                      .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                                      .AutoWrapText(true)] +
                                  SVerticalBox::Slot().FillHeight(
                                      1.0f)[SAssignNew(ScrollBox, SScrollBox) + SScrollBox::Slot()[Column]] +
                                  SVerticalBox::Slot().AutoHeight().Padding(
                                      0, 12, 0, 0)[SAssignNew(MessageLine, STextBlock)
                                                       .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                       .AutoWrapText(true)
                                                       .Visibility_Lambda(
                                                           [this] {
                                                               // The null test covers a call made before SAssignNew
                                                               // has stored the pointer. From then on an empty
                                                               // message collapses the line.
                                                               return !MessageLine || !MessageLine->GetText().IsEmpty()
                                                                          ? EVisibility::Visible
                                                                          : EVisibility::Collapsed;
                                                           })] +
                                  SVerticalBox::Slot().AutoHeight().Padding(0, 14, 0, 0)[Buttons]]]]];
    // Comes last because the rows are still empty up to this point and the refresh needs them all
    // to exist.
    RefreshChoices();
}

void SBwHostPanel::AddSection(const FText& Heading)
{
    Column->AddSlot().AutoHeight().Padding(0, 22, 0, 8)[BwMakeMutedText(Heading)];
}

// Takes the space below as a parameter so that a note sits close to the row it explains; the
// larger space above a section comes from its heading.
void SBwHostPanel::AddPaddedRow(const TSharedRef<SWidget>& Widget, const float SpaceBelow)
{
    Column->AddSlot().AutoHeight().Padding(0, 0, 0, SpaceBelow)[Widget];
}

// Returns the address of a style owned by FBwMenuStyle, so the caller must not free it. The choice
// is made when a button is built, which is why a changed selection needs the row rebuilt.
const FButtonStyle* SBwHostPanel::StyleFor(const bool bSelected) const
{
    return bSelected ? &FBwMenuStyle::GetSelectedButtonStyle() : &FBwMenuStyle::GetButtonStyle();
}

// Keys reach this handler when the page or a widget inside it has the focus and that widget did
// not use the key. Escape does the same as the Back button and is consumed even if OnBack is
// unbound.
FReply SBwHostPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::Escape)
    {
        OnBack.ExecuteIfBound();
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

// Does nothing before Construct has made the button. Focus inside the page is also what lets
// OnKeyDown see Escape.
void SBwHostPanel::FocusHostButton()
{
    if (HostButton)
    {
        FSlateApplication::Get().SetKeyboardFocus(HostButton, EFocusCause::SetDirectly);
    }
}

// ---- Setters

void SBwHostPanel::SetThemes(const TArray<FBwThemeOption>& Options, const FSoftObjectPath& Current)
{
    using namespace BwHostPanelPrivate;
    // Refreshes the other rows and the notes; the theme buttons are not part of RefreshChoices and
    // are rebuilt below from the options passed in, which are not stored.
    RefreshChoices();
    ThemeBox->ClearChildren();
    const TSharedRef<SWrapBox> Row = BwMakeChoiceWrap();
    FText Chosen;
    for (const FBwThemeOption& Option : Options)
    {
        const bool bCurrent = Option.Theme == Current;
        // The path is captured by value because Options need not outlive this call, while the
        // button does.
        const TSharedRef<SWidget> Button = BwMakeMenuButton(
            Option.DisplayName, 16,
            FSimpleDelegate::CreateLambda([this, Path = Option.Theme] { OnThemeChosen.ExecuteIfBound(Path); }),
            StyleFor(bCurrent), 18.0f);
        if (!Option.Description.IsEmpty())
        {
            Button->SetToolTipText(Option.Description);
        }
        Row->AddSlot()[Button];
        // If no option matches Current, Chosen stays empty, so no button is highlighted and no
        // description line is added.
        if (bCurrent)
        {
            Chosen = Option.Description;
        }
    }
    // The wrap box is attached only when it has buttons. An empty list leaves just the error line
    // added at the end.
    if (!Options.empty())
    {
        ThemeBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)[Row];
    }
    if (!Chosen.IsEmpty())
    {
        ThemeBox->AddSlot().AutoHeight().Padding(2, 0, 0, 0)[BwMakeHintText(Chosen, 13.0f)];
    }
    if (Options.empty())
    {
        ThemeBox->AddSlot().AutoHeight()[SNew(STextBlock)
                                             .Text(LOCTEXT("NoThemes", "No themes found."))
                                             .Font(FBwMenuStyle::FontAttribute(16.0f, false))
                                             .ColorAndOpacity(ErrorColour)];
    }
}

void SBwHostPanel::SetAIOptions(const TArray<FBwAIPersonality>& Options)
{
    AIOptions = Options;
    RefreshChoices();
}

void SBwHostPanel::SetChosenAI(const TArray<FName>& Ids)
{
    ChosenAI = Ids;
    RefreshChoices();
}

// Rebuilds the rows only when the name changes, since moving a value within the same difficulty
// leaves the choice as it was.
void SBwHostPanel::SetDifficulty(const FString& Name, const FBwDifficulty& Values, const int32 Level)
{
    // Has to be compared before DifficultyName is overwritten. Case is ignored, so going from
    // "hard" to "Hard" counts as no change.
    const bool bNameChanged = !Name.Equals(DifficultyName, ESearchCase::IgnoreCase);
    DifficultyName = Name;
    DifficultyValues = Values;
    SkillLevel = Level;
    // Needed here because RefreshChoices may be skipped. With the same name a version of 7 becomes
    // 8 and the notes are made again; with a new name the refresh raises it once more, to 9, which
    // does no harm.
    ++StateVersion;
    RefreshSkillPointsBox();
    if (bNameChanged)
    {
        RefreshChoices();
    }
}

void SBwHostPanel::SetChosenMutators(const TArray<FName>& Ids)
{
    ChosenMutators = Ids;
    RefreshChoices();
}

// Takes the four values together so that the rows are rebuilt once, from a matching set.
void SBwHostPanel::SetNetwork(const uint8 InOnlineState, const FText& InOnlineStatus, const FString& InJoinCode,
                              const bool bInInternet)
{
    OnlineState = InOnlineState;
    OnlineStatus = InOnlineStatus;
    JoinCode = InJoinCode;
    bInternet = bInInternet;
    RefreshChoices();
}

void SBwHostPanel::SetThemeTwist(const TOptional<FBwThemeTwist>& Twist, const FText& ToolTip)
{
    ThemeTwist = Twist;
    ThemeTwistToolTip = ToolTip;
    RefreshChoices();
}

// Leaves the rows and StateVersion alone, as the message is no part of the settings. Passing an
// empty text hides the line, and a call before Construct is dropped.
void SBwHostPanel::SetMessage(const FText& Text, const bool bError)
{
    if (MessageLine)
    {
        MessageLine->SetText(Text);
        MessageLine->SetColorAndOpacity(bError ? TAttribute<FSlateColor>(FSlateColor(BwHostPanelPrivate::ErrorColour))
                                               : FBwMenuStyle::TextColorAttribute());
    }
}

// Like the setters after it, stores the value and redraws without firing the matching delegate, so
// the owner can call it from its own handler without starting a loop.
void SBwHostPanel::SetEndless(const bool bValue)
{
    bEndless = bValue;
    RefreshChoices();
}

// Leaves bEndless untouched. While sandbox is on it takes precedence in the mode row and its note,
// and the earlier mode shows again when it goes off.
void SBwHostPanel::SetSandbox(const bool bValue)
{
    bSandbox = bValue;
    RefreshChoices();
}

void SBwHostPanel::SetPure(const bool bValue)
{
    bPure = bValue;
    RefreshChoices();
}

void SBwHostPanel::SetGoldMode(const EBwGoldMode Value)
{
    GoldMode = Value;
    RefreshChoices();
}

void SBwHostPanel::SetMap(const FName Value)
{
    Map = Value;
    RefreshChoices();
}

// ---- The rows

TAttribute<FText> SBwHostPanel::MakeStateText(FText (SBwHostPanel::*Make)() const)
{
    // Each attribute carries its own cache inside the lambda, hence mutable. The getter is run for
    // a given StateVersion and its text reused until that number changes, so code that alters a
    // field read by a note must raise the version too.
    return TAttribute<FText>::CreateLambda(
        [this, Make, Cache = TBwCachedText<uint32>()]() mutable
        { return Cache.Get(StateVersion, [this, Make](uint32) { return (this->*Make)(); }); });
}

// Rebuilds the choice rows from the stored fields. Raising the version comes before the early
// return, so the cached notes are marked stale even when there are no rows to fill yet.
void SBwHostPanel::RefreshChoices()
{
    ++StateVersion;
    if (!ModeRow || !GoldRow)
    {
        return;
    }
    RefreshMapRows();
    RefreshModeRow();
    RefreshGoldRow();
    RefreshDifficultyRow();
    RefreshSkillTreesRow();
    RefreshAIRows();
    RefreshMutatorsRow();
    RefreshNetworkRow();
}

// Fills two rows from one key: the type row highlights the type of the chosen map, and the second
// row lists the maps sharing that type.
void SBwHostPanel::RefreshMapRows()
{
    const FBwMapInfo* const Chosen = BwFindMap(Map);
    MapTypeRow->ClearChildren();
    for (const EBwMapType Type : {EBwMapType::Valley, EBwMapType::Chaos, EBwMapType::OpenPath})
    {
        // A type button reports a map key, not a type, so the owner handles it through the same
        // OnMapChosen as a click on a single map.
        MapTypeRow->AddSlot()[BwMakeMenuButton(
            BwMapDisplayName(Type), 16,
            FSimpleDelegate::CreateLambda([this, Type] { OnMapChosen.ExecuteIfBound(BwMapKey(Type)); }),
            StyleFor(Chosen->Type == Type), 18.0f)];
    }
    MapsRow->ClearChildren();
    TArray<const FBwMapInfo*> SameType;
    for (const FBwMapInfo& Info : BwMapList())
    {
        if (Info.Type == Chosen->Type)
        {
            SameType.push_back(&Info);
        }
    }
    // With a single map of this type the type button already picks it, so the second row stays
    // empty; with three, three buttons follow.
    if (SameType.size() < 2)
    {
        return;
    }
    for (const FBwMapInfo* const Info : SameType)
    {
        // The highlight compares pointers, so it relies on BwFindMap returning an entry of the
        // same list that BwMapList gives.
        MapsRow->AddSlot()[BwMakeMenuButton(
            Info->DisplayName, 14,
            FSimpleDelegate::CreateLambda([this, Key = Info->Key] { OnMapChosen.ExecuteIfBound(Key); }),
            StyleFor(Info == Chosen), 18.0f)];
    }
}

// Reports 1 for endless and 0 for the quick game. Neither is highlighted in sandbox, whatever
// bEndless holds, so one button of the row is lit at a time.
void SBwHostPanel::AddModeButton(const FText& Label, const bool bEndlessValue)
{
    ModeRow->AddSlot().FillWidth(1.0f).Padding(0, 0, 6, 0)[BwMakeMenuButton(
        Label, 16,
        FSimpleDelegate::CreateLambda([this, bEndlessValue] { OnModeChosen.ExecuteIfBound(bEndlessValue ? 1 : 0); }),
        StyleFor(!bSandbox && bEndless == bEndlessValue), 18.0f)];
}

void SBwHostPanel::RefreshModeRow()
{
    ModeRow->ClearChildren();
    AddModeButton(LOCTEXT("Endless", "Endless"), true);
    AddModeButton(LOCTEXT("Quick", "Quick game"), false);
    ModeRow->AddSlot().FillWidth(1.0f)[BwMakeMenuButton(
        LOCTEXT("Sandbox", "Sandbox"), 16, FSimpleDelegate::CreateLambda([this] { OnSandboxClicked.ExecuteIfBound(); }),
        StyleFor(bSandbox), 18.0f)];
}

// The gap to the right is left out for Split because RefreshGoldRow adds it last; a new order
// there needs this test changed as well. The delegate gets the mode as its uint8 value.
void SBwHostPanel::AddGoldButton(const FText& Label, const EBwGoldMode Value)
{
    GoldRow->AddSlot().FillWidth(1.0f).Padding(0, 0, Value == EBwGoldMode::Split ? 0.0f : 6.0f, 0)[BwMakeMenuButton(
        Label, 14,
        FSimpleDelegate::CreateLambda([this, Value] { OnGoldModeChosen.ExecuteIfBound(static_cast<uint8>(Value)); }),
        StyleFor(GoldMode == Value), 6.0f)];
}

void SBwHostPanel::RefreshGoldRow()
{
    GoldRow->ClearChildren();
    AddGoldButton(LOCTEXT("SharedGold", "Shared gold"), EBwGoldMode::Shared);
    AddGoldButton(LOCTEXT("SharedIncome", "Shared income"), EBwGoldMode::SharedIncome);
    AddGoldButton(LOCTEXT("SplitGold", "Split gold"), EBwGoldMode::Split);
}

// The number sent is the value for pure mode, not for the skill trees: "on" sends 0 and "Pure"
// sends 1.
void SBwHostPanel::RefreshSkillTreesRow()
{
    SkillTreesRow->ClearChildren();
    SkillTreesRow->AddSlot().FillWidth(1.0f).Padding(0, 0, 6, 0)[BwMakeMenuButton(
        LOCTEXT("SkillTreesOn", "Skill trees on"), 14,
        FSimpleDelegate::CreateLambda([this] { OnSkillTreesChosen.ExecuteIfBound(0); }), StyleFor(!bPure), 6.0f)];
    SkillTreesRow->AddSlot().FillWidth(1.0f)[BwMakeMenuButton(
        LOCTEXT("PureMode", "Pure (skill trees off)"), 14,
        FSimpleDelegate::CreateLambda([this] { OnSkillTreesChosen.ExecuteIfBound(1); }), StyleFor(bPure), 6.0f)];
}

// ---- The notes

FText SBwHostPanel::GetMapText() const
{
    return BwFindMap(Map)->Description;
}

FText SBwHostPanel::GetModeAboutText() const
{
    // Tested before bEndless, which keeps its value during sandbox and would otherwise choose the
    // wrong note.
    if (bSandbox)
    {
        return LOCTEXT("SandboxAbout",
                       "Sandbox: endless waves to try things out in, with gold without limit. Nothing is scored.");
    }
    if (bEndless)
    {
        return LOCTEXT("EndlessAbout", "Endless: the waves never run out, and score is how you win.");
    }
    return LOCTEXT("QuickAbout", "Quick game: ten waves.");
}

FText SBwHostPanel::GetGoldText() const
{
    switch (GoldMode)
    {
    case EBwGoldMode::SharedIncome:
        return LOCTEXT("SharedIncomeAbout",
                       "A purse each, a joiner gets an equal share of everyone's; all gold earned is split evenly.");
    case EBwGoldMode::Split:
        return LOCTEXT(
            "SplitAbout",
            "A purse each: whoever joins is given an equal share of everyone's; your towers' gold is yours alone.");
    // Covers Shared, and would also serve a mode added later without a case of its own.
    default:
        return LOCTEXT("SharedAbout", "One purse for the team, the same size whoever joins.");
    }
}

FText SBwHostPanel::GetSkillTreesText() const
{
    return bPure ? LOCTEXT("PureAbout", "Pure: everyone plays untrained, so scores compare.")
                 : LOCTEXT("SkillTreesAbout", "Everyone plays with the skill points they have spent.");
}

#undef LOCTEXT_NAMESPACE
