/*
 * Builds and refreshes the rows for AI teammates and mutators, the run code box, and the line that
 * tells friends how to join. The button rows are cleared and made again from the current choices,
 * and a click only reports an id or a byte, with NAME_None standing for "none of them".
 * OnlineState decides together what the Internet button says, whether it can be clicked, which
 * join note is shown and whether Copy code is there. The row widgets must be created before the
 * refreshes run, and RefreshLanLine has to run before the home network note has any text.
 */
#include "Menu/SBwHostPanel.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Players/BwMutatorList.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"

// Shared with the panel's difficulty code, so keys must stay distinct across both.
#define LOCTEXT_NAMESPACE "BwHostPanel"

namespace BwHostPanelTeamPrivate
{
// The run code box holds at most this many characters.
constexpr int32 MaxRunCodeLength = 512;
} // namespace BwHostPanelTeamPrivate

// Places AIRow and SeeSkillsRow in its slots, so both must exist by now; RefreshAIRows can fill
// them later. With no AI options the whole block, heading included, takes no room.
TSharedRef<SWidget> SBwHostPanel::BuildAITeammatesBlock()
{
    return SNew(SVerticalBox)
               .Visibility_Lambda([this]
                                  { return AIOptions.empty() ? EVisibility::Collapsed : EVisibility::Visible; }) +
           SVerticalBox::Slot().AutoHeight().Padding(0, 22, 0, 8)[BwMakeMutedText(LOCTEXT("AILabel", "AI TEAMMATES"))] +
           SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 6)[AIRow] +
           SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 6)[SeeSkillsRow] +
           SVerticalBox::Slot().AutoHeight().Padding(
               0, 0, 0, 8)[BwMakeHintText(MakeStateText(&SBwHostPanel::GetAITeammatesText), 13.0f)];
}

void SBwHostPanel::RefreshAIRows()
{
    AIRow->ClearChildren();
    SeeSkillsRow->ClearChildren();
    // Marked as chosen when the list is empty, and it sends NAME_None where the other buttons send
    // an id.
    AIRow->AddSlot()[BwMakeMenuButton(
        LOCTEXT("NoAI", "No AI"), 14,
        FSimpleDelegate::CreateLambda([this] { OnAITeammateClicked.ExecuteIfBound(NAME_None); }),
        StyleFor(ChosenAI.empty()), 14.0f)];
    for (const FBwAIPersonality& Option : AIOptions)
    {
        // Several teammates can be chosen at once, so each button looks for its own id in the
        // list.
        const bool bChosen = std::find(ChosenAI.begin(), ChosenAI.end(), Option.Id) != ChosenAI.end();
        const TSharedRef<SWidget> Button = BwMakeMenuButton(
            Option.DisplayName, 14,
            FSimpleDelegate::CreateLambda([this, Id = Option.Id] { OnAITeammateClicked.ExecuteIfBound(Id); }),
            StyleFor(bChosen), 14.0f);
        if (!Option.Description.IsEmpty())
        {
            Button->SetToolTip(BwMakeMenuTooltip(Option.DisplayName, Option.Description, true));
        }
        AIRow->AddSlot()[Button];
        // Opens a look at the skills and leaves the choice alone: it fires its own event and has
        // no selected style.
        SeeSkillsRow->AddSlot()[BwMakeMenuButton(
            FText::Format(LOCTEXT("ViewAISkills", "See {0}'s skills"), Option.DisplayName), 14,
            FSimpleDelegate::CreateLambda([this, Id = Option.Id] { OnViewAISkills.ExecuteIfBound(Id); }), nullptr,
            14.0f)];
    }
}

// Lists the chosen teammates in the order of ChosenAI. For two named A and B it reads "With A
// (about A); B (about B)." and then the note on best scores.
FText SBwHostPanel::GetAITeammatesText() const
{
    if (ChosenAI.empty())
    {
        return LOCTEXT("NoAIAbout", "No AI teammates. Add some: each builds, merges and talks, with its own purse. "
                                    "Watch the AI picks three if none are.");
    }
    TArray<FString> Parts;
    for (const FName Id : ChosenAI)
    {
        const auto Option = std::find_if(AIOptions.begin(), AIOptions.end(),
                                         [Id](const FBwAIPersonality& Entry) { return Entry.Id == Id; });
        // An id that is not among the options is shown as it is, so a chosen teammate is never
        // left out of the text.
        Parts.push_back(Option != AIOptions.end() ? FString::Printf("%s (%s)", *Option->DisplayName.ToString(),
                                                                    *Option->Description.ToString())
                                                  : Id.ToString());
    }
    return FText::Format(LOCTEXT("AIAbout", "With {0}. Games with AI teammates keep their own best scores."),
                         FText::FromString(FString::Join(Parts, "; ")));
}

// Same pattern as the AI row, but the entries come from the global BwMutatorList and not from a
// member.
void SBwHostPanel::RefreshMutatorsRow()
{
    using namespace BwHostPanelTeamPrivate;
    MutatorsRow->ClearChildren();
    MutatorsRow->AddSlot()[BwMakeMenuButton(
        LOCTEXT("NoMutators", "No mutators"), 14,
        FSimpleDelegate::CreateLambda([this] { OnMutatorClicked.ExecuteIfBound(NAME_None); }),
        StyleFor(ChosenMutators.empty()), 14.0f)];
    for (const FBwMutatorInfo& Mutator : BwMutatorList())
    {
        const bool bChosen =
            std::find(ChosenMutators.begin(), ChosenMutators.end(), Mutator.Id) != ChosenMutators.end();
        const TSharedRef<SWidget> Button = BwMakeMenuButton(
            Mutator.Name, 14,
            FSimpleDelegate::CreateLambda([this, Id = Mutator.Id] { OnMutatorClicked.ExecuteIfBound(Id); }),
            StyleFor(bChosen), 14.0f);
        // Each mutator's tooltip ends with its own multiplier; the one for the whole combination
        // is in GetMutatorsText.
        Button->SetToolTip(
            BwMakeMenuTooltip(Mutator.Name,
                              FText::Format(LOCTEXT("MutatorTip", "{0} Points count x{1}."), Mutator.Description,
                                            BwTwoDecimalsText(Mutator.ScoreMultiplier)),
                              true));
        MutatorsRow->AddSlot()[Button];
    }
}

FText SBwHostPanel::GetMutatorsText() const
{
    using namespace BwHostPanelTeamPrivate;
    if (ChosenMutators.empty())
    {
        return LOCTEXT("NoMutatorsAbout", "No mutators. Pick any to twist the rules; they stack. A game with any keeps "
                                          "its own best scores (per combination) and earns enemy skill points.");
    }
    TArray<FString> Parts;
    for (const FName Id : ChosenMutators)
    {
        // An id with no known mutator adds no words to the list.
        if (const FBwMutatorInfo* const Mutator = BwFindMutator(Id))
        {
            Parts.push_back(FString::Printf("%s: %s", *Mutator->Name.ToString(), *Mutator->Description.ToString()));
        }
    }
    // The descriptions are joined with a space alone, so each one has to end with its own
    // punctuation.
    return FText::Format(LOCTEXT("MutatorsAbout", "{0} Points count x{1}; also earns enemy skill points."),
                         FText::FromString(FString::Join(Parts, " ")),
                         BwTwoDecimalsText(BwMutatorScoreMultiplier(ChosenMutators)));
}

// RunCode fills the box once, when it is built; a later change of that member does not show by
// itself.
TSharedRef<SWidget> SBwHostPanel::BuildRunCodeBox()
{
    using namespace BwHostPanelTeamPrivate;
    return SAssignNew(RunCodeBox, SEditableTextBox)
        .Text(RunCode)
        .Font(FBwMenuStyle::FontAttribute(14.0f, false))
        .HintText(LOCTEXT("RunCodeHint", "Run or duel code (optional): paste one to play the same waves"))
        .MaxTextLength(MaxRunCodeLength)
        .OnTextCommitted(this, &SBwHostPanel::OnRunCodeTextCommitted);
}

void SBwHostPanel::OnRunCodeTextCommitted(const FText& Text, ETextCommit::Type /*CommitType*/)
{
    // Empty text is sent as well, which is how the listener learns that the code was cleared.
    OnRunCodeCommitted.ExecuteIfBound(Text.ToString().TrimStartAndEnd());
}

// OnNetworkChosen gets 0 for the home network and 1 for the internet.
void SBwHostPanel::RefreshNetworkRow()
{
    NetworkRow->ClearChildren();
    NetworkRow->AddSlot().FillWidth(1.0f).Padding(0, 0, 6, 0)[BwMakeMenuButton(
        LOCTEXT("HomeNetwork", "Home network"), 14,
        FSimpleDelegate::CreateLambda([this] { OnNetworkChosen.ExecuteIfBound(0); }), StyleFor(!bInternet), 6.0f)];
    FText Internet = LOCTEXT("Internet", "Internet");
    // OnlineState 1 reads as signing in, while 0 and 2 keep the plain label. Any other value, such
    // as 3, reads as unavailable.
    if (OnlineState == 1)
    {
        Internet = LOCTEXT("InternetSigningIn", "Internet (signing in)");
    }
    else if (OnlineState != 0 && OnlineState != 2)
    {
        Internet = LOCTEXT("InternetUnavailable", "Internet (unavailable)");
    }
    const TSharedRef<SWidget> InternetButton =
        BwMakeMenuButton(Internet, 14, FSimpleDelegate::CreateLambda([this] { OnNetworkChosen.ExecuteIfBound(1); }),
                         StyleFor(bInternet), 6.0f);
    // Only state 2 can be clicked, so with state 0 the button has its plain label but is disabled.
    InternetButton->SetEnabled(OnlineState == 2);
    NetworkRow->AddSlot().FillWidth(1.0f)[InternetButton];
}

// Without a FindLanAddress function the address given at construction stays. With one, the line is
// made again at once, since LanLine holds finished text and not the address.
void SBwHostPanel::RefreshLanAddress()
{
    if (FindLanAddress)
    {
        LanAddress = FindLanAddress();
        RefreshLanLine();
    }
}

void SBwHostPanel::RefreshLanLine()
{
    // An empty address gives a general sentence, so the line never ends in a bare colon.
    LanLine = LanAddress.IsEmpty() ? LOCTEXT("NoAddress", "Friends on your network join with your PC's address.")
                                   : FText::Format(LOCTEXT("YourAddress", "Friends on your network join with: {0}"),
                                                   FText::FromString(LanAddress));
}

// With the internet chosen, state 2 shows the join code and any other state but 0 shows the status
// text. State 0 falls back to the home network line even when bInternet is set.
FText SBwHostPanel::GetJoinCodeNote() const
{
    if (bInternet && OnlineState != 0)
    {
        return OnlineState == 2
                   ? FText::Format(LOCTEXT("JoinCodeNote", "Over the internet, friends join with your code: {0}"),
                                   FText::FromString(JoinCode))
                   : OnlineStatus;
    }
    return LanLine;
}

TSharedRef<SWidget> SBwHostPanel::MakeCopyCodeButton()
{
    const TSharedRef<SWidget> Copy =
        BwMakeMenuButton(LOCTEXT("CopyCode", "Copy code"), 14,
                         FSimpleDelegate::CreateLambda([this] { OnCopyCode.ExecuteIfBound(); }), nullptr, 12.0f);
    // The same condition under which GetJoinCodeNote shows the code, so the button is there only
    // beside a code to copy. Keep the two in step. It is read as a lambda, so signing in brings
    // the button up without a rebuild.
    Copy->SetVisibility(TAttribute<EVisibility>::CreateLambda(
        [this] { return bInternet && OnlineState == 2 ? EVisibility::Visible : EVisibility::Collapsed; }));
    return Copy;
}

// The note takes all the width the button leaves and wraps within it.
TSharedRef<SWidget> SBwHostPanel::BuildJoinLine()
{
    const TSharedRef<SWidget> Copy = MakeCopyCodeButton();
    return SNew(SHorizontalBox) +
           SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
               VAlign_Center)[BwMakeHintText(MakeStateText(&SBwHostPanel::GetJoinCodeNote), 13.0f)] +
           SHorizontalBox::Slot().AutoWidth().Padding(10, 0, 0, 0)[Copy];
}

#undef LOCTEXT_NAMESPACE
