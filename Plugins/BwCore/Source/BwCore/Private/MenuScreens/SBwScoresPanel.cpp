/*
 * Builds the scores screen as one Slate tree and turns stored records into lines of text. Show
 * opens the panel in its holder, and Construct then fills two vertical boxes, the boards and the
 * records, before it puts the tree around them. The records are read while the tree is built and
 * not again, so a change made later shows at the next opening. BuildOnlineBox stores two delegate
 * handles on the services, and the destructor takes them off again. Both ways of closing run the
 * OnClose action, which can destroy the panel, so no member may be used after it.
 */
#include "MenuScreens/SBwScoresPanel.h"

#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwMatchRecord.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScoresSections.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>

// The online half of the class uses this namespace too, so a key used in both files must stand for
// the same text.
#define LOCTEXT_NAMESPACE "BwScores"

namespace BwScoresPanelLocal
{
const FLinearColor ScoreGrey(0.9f, 0.9f, 0.9f, 1.0f);
const FLinearColor LabelGrey(0.8f, 0.8f, 0.8f, 1.0f);

// Groups the digits as the current culture does: 1234567 reads 1,234,567 in English. It takes an
// int64, so a large lifetime total isn't cut short.
FString Grouped(const int64 Value)
{
    return FText::AsNumber(Value).ToString();
}
} // namespace BwScoresPanelLocal

// Collects the pieces in the order they are read and joins them at the end, so an optional piece
// such as the theme can be left out without a stray separator.
FString BwScoreRecordLine(const FBwScoreRecord& Record)
{
    TArray<FString> Pieces;
    Pieces.push_back(BwMapDisplayName(BwMapTypeFromKey(FName(Record.Map))).ToString());
    const char* const Mode = Record.bEndless ? "Endless" : "Quick game";
    // The order of the tests decides the wording. A game that was left says so whatever its other
    // flags hold, and an endless one never gets to the won or lost texts. With bLeft, bEndless and
    // Wave 12 the piece is "Endless, left on wave 12"; without bLeft it is "Endless, wave 12".
    if (Record.bLeft)
    {
        Pieces.push_back(FString::Printf("%s, left on wave %d", Mode, Record.Wave));
    }
    else if (Record.bEndless)
    {
        Pieces.push_back(FString::Printf("Endless, wave %d", Record.Wave));
    }
    else if (Record.bWon)
    {
        Pieces.push_back("Quick game, won");
    }
    else
    {
        Pieces.push_back(FString::Printf("Quick game, lost on wave %d", Record.Wave));
    }
    // Difficulty, purity and run tags share one piece, parted by commas and not by the bar that
    // parts the pieces.
    FString Difficulty = BwDifficultyLabel(Record.Difficulty, Record.SkillLevel);
    if (Record.bPure)
    {
        Difficulty += ", pure";
    }
    // The record holds the AI flag apart from its tag bits. Folding it into the mask lets one call
    // word them all, and a bit that is already set stays a single tag.
    const int32 Tags = Record.Tags | (Record.bWithAI ? 1 << static_cast<int32>(EBwRunTag::WithAI) : 0);
    const FString TagWords = BwRunTagsText(Tags);
    // Without this test a game with no tag words would end its difficulty in a bare comma.
    if (!TagWords.IsEmpty())
    {
        Difficulty += ", " + TagWords;
    }
    Pieces.push_back(Difficulty);
    // One player reads "1 player"; other counts take the s, as in "3 players".
    Pieces.push_back(FString::Printf("%d player%s", Record.Players, Record.Players == 1 ? "" : "s"));
    if (!Record.Theme.IsEmpty())
    {
        Pieces.push_back(Record.Theme);
    }
    Pieces.push_back(FText::AsDate(Record.When).ToString());
    return FString::Join(Pieces, "  |  ");
}

// Cuts the key at its first space, so the map part can't hold a space itself. "Valley (Endless)
// [Hard]" gives "Valley" and "(Endless) [Hard]"; the first part is swapped for the map's display
// name and the rest is put back as it was.
FString BwBestKeyLabel(const FString& Key)
{
    FString MapPart;
    FString Rest;
    // A key with no space is a map alone: the whole key is looked up, and the label becomes the
    // map's name with " [Medium]" after it.
    if (!Key.Split(" ", &MapPart, &Rest))
    {
        MapPart = Key;
        Rest = FString();
    }
    // When no map comes back, the raw text from the key stands in for the name, so the row still
    // has a label.
    const FBwMapInfo* const Map = BwFindMapOrFirst(MapPart);
    FString Label = Map ? Map->DisplayName.ToString() : MapPart;
    // Split dropped the space between the two parts, so it is added again here.
    if (!Rest.IsEmpty())
    {
        Label += " " + Rest;
    }
    if (!Label.Contains("["))
    {
        Label += " [Medium]";
    }
    return Label;
}

// The close action is made from the same holder that opens the screen, so Done and Escape take
// down what was opened here. The services may be null: the panel is then built without its online
// section.
void SBwScoresPanel::Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* const Viewport,
                          const FLinearColor& InAccent, UBwGameRules* const Rules)
{
    if (!Holder || Holder->IsOpen() || !Viewport)
    {
        return;
    }
    Holder->Open(Viewport, SNew(SBwScoresPanel)
                               .Accent(InAccent)
                               .Rules(Rules)
                               .Online(UBwEpicOnlineSubsystem::Get(Viewport))
                               .OnClose(FBwViewportWidget::MakeCloseAction(Holder)));
}

void SBwScoresPanel::Close(const TSharedPtr<FBwViewportWidget>& Holder)
{
    FBwViewportWidget::RemoveAndFocusGame(Holder);
}

// The services are held weakly, as they may be gone before the screen is. If BuildOnlineBox
// returned early, both handles are still unset and there is nothing to remove.
SBwScoresPanel::~SBwScoresPanel()
{
    if (UBwEpicOnlineSubsystem* const Services = Online.Get())
    {
        Services->OnStatusChanged.Remove(StatusChangedHandle);
        Services->OnBoardsChanged.Remove(BoardsChangedHandle);
    }
}

void SBwScoresPanel::Construct(const FArguments& InArgs)
{
    using namespace BwScoresPanelLocal;
    // These members are set before the boxes are built, because BuildOnlineBox and BuildRecords
    // read Online, Accent and ButtonStyle.
    OnClose = InArgs._OnClose;
    // Buttons are given a pointer to this style, so it is kept as a member that lives as long as
    // they do, not as a local.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    Accent = InArgs._Accent;
    Online = InArgs._Online;
    const UBwGameRules* const Rules = InArgs._Rules;
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // With no profile the line shows a score of 0. The skill points need the rules as well, so
    // that part is left out when either is null.
    FString Lifetime = "Lifetime score " + Grouped(Profile ? Profile->LifetimeScore : 0);
    if (Profile && Rules)
    {
        Lifetime += FString::Printf("  |  %d skill points earned, %d to spend", Profile->GetSkillPointsEarned(*Rules),
                                    Profile->GetSkillPointsToSpend(*Rules));
    }
    const TSharedRef<SVerticalBox> OnlineBox = SNew(SVerticalBox);
    const TSharedRef<SVerticalBox> RecordsBox = SNew(SVerticalBox);
    // This may add nothing, when the services are off; the empty box then takes no room above the
    // records.
    BuildOnlineBox(*OnlineBox);
    BuildRecords(*RecordsBox, Rules);
    // The width is fixed at 820 and the height stops growing at 900. The list sits in the one slot
    // that fills, so a long list scrolls inside it while the title and the Done button stay in
    // view.
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(820.0f).MaxDesiredHeight(
        900.0f)[SNew(SBorder)
                    .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                    .Padding(FMargin(40.0f, 32.0f, 40.0f, 32.0f))
                        [SNew(SVerticalBox) +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 6)[SNew(STextBlock)
                                             .Text(LOCTEXT("Title", "Scores"))
                                             .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                             .ColorAndOpacity(Accent)] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 4)[SNew(STextBlock)
                                             .Text(FText::FromString(Lifetime))
                                             .Font(FBwMenuStyle::FontAttribute(16.0f, true))
                                             .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())] +
                         SVerticalBox::Slot()
                             .AutoHeight()[SNew(STextBlock)
                                               .Text(LOCTEXT("ThisPC", "Kept on this PC. Every game you finish, won or "
                                                                       "lost, adds to your lifetime score."))
                                               .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                               .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
                         SVerticalBox::Slot().FillHeight(
                             1.0f)[SAssignNew(ScrollBox, SScrollBox) + SScrollBox::Slot()[OnlineBox] +
                                   SScrollBox::Slot()[RecordsBox]] +
                         SVerticalBox::Slot()
                             .AutoHeight()
                             .HAlign(HAlign_Left)
                             .Padding(0, 16, 0, 0)[SNew(SButton)
                                                       .ButtonStyle(&ButtonStyle)
                                                       .ContentPadding(FMargin(18.0f, 8.0f, 18.0f, 8.0f))
                                                       .OnClicked_Lambda([this] { return OnCloseClicked(); })
                                                           [SNew(STextBlock)
                                                                .Text(LOCTEXT("Done", "Done"))
                                                                .Font(FBwMenuStyle::FontAttribute(18.0f, true))]]]])];
    // Read last, since the scroll box and both headings exist only once the tree above is built.
    FString Section;
    if (FParse::Value(*FCommandLine::Get(), "BwMenuScores=", Section))
    {
        // Case doesn't matter in the section's name. A name other than these two gives a null
        // target, and the list stays at its top.
        const TSharedPtr<SWidget> Target = Section.Equals("CrewBook", ESearchCase::IgnoreCase) ? CrewBookHeading
                                           : Section.Equals("Rivals", ESearchCase::IgnoreCase) ? RivalsHeading
                                                                                               : nullptr;
        if (Target)
        {
            ScrollBox->ScrollDescendantIntoView(Target, EDescendantScrollDestination::TopOrLeft, 0.0f);
        }
    }
}

void SBwScoresPanel::BuildRecords(SVerticalBox& Box, const UBwGameRules* const Rules)
{
    using namespace BwScoresPanelLocal;
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    TMap<FString, int64> Bests;
    TArray<FBwScoreRecord> TopGames;
    // One call fills both: the top games for the numbered list, and the best score under each key
    // for the last section.
    BwGetBestScoresAndTopGames(Bests, TopGames);
    // The goals are worked out from the rules, which are passed by reference, so a null pointer
    // skips the section. The profile is passed on as a pointer and may be null.
    if (Rules)
    {
        BwGoalLadder::BuildAchievementsSection(Box, *Rules, Profile, TopGames, Accent);
    }
    AddHeader(Box, LOCTEXT("TopGames", "YOUR BEST GAMES"));
    if (TopGames.empty())
    {
        AddRow(Box, Accent, FString(), FString(), "None yet: finish a game and it lands here.", false);
    }
    // The games keep the order they came in, and the rank is just the place in it: index 0 shows
    // as "#1" and is the one row with its score in the accent colour.
    for (int32 Index = 0; Index < static_cast<int32>(TopGames.size()); ++Index)
    {
        AddRow(Box, Accent, FString::Printf("#%d", Index + 1), Grouped(TopGames[Index].Score),
               BwScoreRecordLine(TopGames[Index]), Index == 0);
    }
    // The returned headings are kept as scroll targets for Construct.
    CrewBookHeading = BwCrewBookSection::Build(Box, Accent, &ButtonStyle);
    RivalsHeading = BwRivalsSection::Build(Box, Accent, Profile);
    AddHeader(Box, LOCTEXT("Bests", "BEST FOR EACH MODE"));
    // A map can't be ordered by its values, so its pairs are copied out and sorted with the
    // highest score first. The sort is stable, so equal scores keep the map's order: 500, 900, 500
    // becomes 900 and then the two 500s as they stood.
    TArray<std::pair<FString, int64>> Sorted(Bests.begin(), Bests.end());
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
    if (Sorted.empty())
    {
        AddRow(Box, Accent, FString(), FString(), "None yet.", false);
    }
    for (const auto& [Key, Score] : Sorted)
    {
        AddRow(Box, Accent, FString(), Grouped(Score), BwBestKeyLabel(Key), false);
    }
}

void SBwScoresPanel::AddHeader(SVerticalBox& Box, const FText& Text)
{
    Box.AddSlot().AutoHeight().Padding(0, 12, 0, 8)[SNew(STextBlock)
                                                        .Text(Text)
                                                        .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
}

// One text over the full width, without the rank and score columns of AddRow. It wraps, so a long
// status or reason isn't cut off.
void SBwScoresPanel::AddTextRow(SVerticalBox& Box, const FString& Text, const FLinearColor& Colour)
{
    Box.AddSlot().AutoHeight().Padding(0, 0, 0, 6)[SNew(STextBlock)
                                                       .Text(FText::FromString(Text))
                                                       .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                       .ColorAndOpacity(Colour)
                                                       .AutoWrapText(true)];
}

// Each row is a box of its own, so the fixed widths of 44 and 130 are what line the columns up
// from row to row. An empty rank or score still holds its column. The highlight colours the score
// alone, and a long label wraps in the width that is left.
void SBwScoresPanel::AddRow(SVerticalBox& Box, const FLinearColor& InAccent, const FString& Rank, const FString& Score,
                            const FString& Label, const bool bHighlight)
{
    using namespace BwScoresPanelLocal;
    Box.AddSlot().AutoHeight().Padding(
        0, 0, 0, 6)[SNew(SHorizontalBox) +
                    SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(
                        44.0f)[SNew(STextBlock)
                                   .Text(FText::AsCultureInvariant(Rank))
                                   .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                   .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]] +
                    SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(
                        130.0f)[SNew(STextBlock)
                                    .Text(FText::AsCultureInvariant(Score))
                                    .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                                    .ColorAndOpacity(bHighlight ? InAccent : ScoreGrey)]] +
                    SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
                        VAlign_Center)[SNew(STextBlock)
                                           .Text(FText::FromString(Label))
                                           .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                           .ColorAndOpacity(LabelGrey)
                                           .AutoWrapText(true)]];
}

FReply SBwScoresPanel::OnCloseClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    // The close action drops the screen: run a copy.
    const FSimpleDelegate Close = OnClose;
    // Nothing after this call may touch a member, since the panel can be gone by then.
    Close.ExecuteIfBound();
    return FReply::Handled();
}

FReply SBwScoresPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // A key the helper doesn't take goes on to the base class.
    if (BwCloseOnEscape(InKeyEvent, OnClose))
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
