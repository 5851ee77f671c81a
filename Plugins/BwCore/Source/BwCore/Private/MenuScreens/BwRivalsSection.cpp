/*
 * Appends the list of people the player has played with to a box: a heading, then either a note
 * that there is no one yet or a row for each rival up to MaxRows. The profile supplies the rivals,
 * and the player's own best scores are fetched once to compare each rival's with. The texts are
 * worked out during the call, so later changes to the profile show only when the section is built
 * again.
 */
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScoresSections.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwRivals.h"
#include "Profile/BwScoreRecord.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwRivals"

// Slots are only added and the box is never cleared, so calling this twice on one box would show
// the section twice. The highlight colour is copied into the names and, unlike the bound palette
// colours, doesn't follow a later change of theme.
TSharedRef<STextBlock> BwRivalsSection::Build(SVerticalBox& Box, const FLinearColor& Highlight,
                                              const UBwPlayerProfile* const Profile)
{
    // Assigned by SAssignNew before either return, so the reference handed back is never made from
    // a null pointer.
    TSharedPtr<STextBlock> Heading;
    Box.AddSlot().AutoHeight().Padding(0, 12, 0, 4)[SAssignNew(Heading, STextBlock)
                                                        .Text(LOCTEXT("PlayedWith", "PLAYED WITH"))
                                                        .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
    // A missing profile is treated like an empty list of rivals. Returning here also skips
    // fetching the scores, which only the rows need.
    if (!Profile || Profile->Rivals.empty())
    {
        Box.AddSlot().AutoHeight().Padding(
            0, 0, 0,
            8)[SNew(STextBlock)
                   .Text(LOCTEXT("NoRivals", "No one yet: friends you play a game with land here, with their best on "
                                             "each map against yours."))
                   .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                   .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                   .AutoWrapText(true)];
        return Heading;
    }
    TMap<FString, int64> Bests;
    TArray<FBwScoreRecord> TopGames;
    BwGetBestScoresAndTopGames(Bests, TopGames);
    // Made before the loop, so that every row is compared with the same bests.
    const TArray<FBwMapBest> OwnBests = BwMakeMapBests(Bests);
    // Rivals past MaxRows are left out without a mark. The rows follow the profile's order and
    // nothing is sorted here, so that order decides who is shown.
    const int32 Shown = std::min(static_cast<int32>(Profile->Rivals.size()), MaxRows);
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        const FBwRival& Rival = Profile->Rivals[Index];
        // One game reads "1 game together", four read "4 games together". The date is formatted
        // for the player's culture, but the words round it are plain English and aren't localised.
        const FString Together =
            FString::Printf("%d game%s together, the last %s", Rival.Games, Rival.Games == 1 ? "" : "s",
                            *FText::AsDate(Rival.LastPlayed).ToString());
        // A row has two lines: the name beside the games played together, then the comparison of
        // bests, which wraps because its length depends on the maps.
        Box.AddSlot().AutoHeight().Padding(
            0, 0, 0,
            8)[SNew(SVerticalBox) +
               SVerticalBox::Slot()
                   .AutoHeight()[SNew(SHorizontalBox) +
                                 SHorizontalBox::Slot()
                                     .AutoWidth()
                                     .VAlign(VAlign_Center)
                                     .Padding(0, 0, 12, 0)[SNew(STextBlock)
                                                               .Text(FText::FromString(Rival.Name))
                                                               .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                                               .ColorAndOpacity(Highlight)] +
                                 SHorizontalBox::Slot().AutoWidth().VAlign(
                                     VAlign_Center)[SNew(STextBlock)
                                                        .Text(FText::FromString(Together))
                                                        .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]] +
               SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                                     .Text(FText::FromString(BwDescribeRivalBests(Rival, OwnBests)))
                                                     .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                     .ColorAndOpacity(FLinearColor(0.85f, 0.85f, 0.85f, 1.0f))
                                                     .AutoWrapText(true)]];
    }
    // The heading is returned on both paths, so the caller gets it whether or not there were
    // rivals.
    return Heading;
}

#undef LOCTEXT_NAMESPACE
