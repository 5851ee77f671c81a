/*
 * Records games with AI crews and puts the pages into words. RecordAndSave loads the book, lets
 * RecordGame change its two arrays in memory, then saves them. Pages are matched entry by entry,
 * so a crew has to be sorted before it is looked up or grouped.
 */
#include "Profile/BwCrewBook.h"

#include "BwLog.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwRecordHooks.h"
#include "Text/Text.h"
#include "UObject/Casts.h"

#include <algorithm>

namespace BwCrewBookPrivate
{
// A page is told apart by its crew (entry by entry) and its theme, ignoring case.
auto PageOf(const TArray<FString>& Crew, const FString& Theme)
{
    // The predicate holds references, so the crew and theme must outlive it. Sizes are compared
    // first because std::equal reads as many entries from Crew as the page has.
    return [&Crew, &Theme](const FBwCrewPage& Page)
    {
        return Page.Theme == Theme && Page.Crew.size() == Crew.size() &&
               std::equal(Page.Crew.begin(), Page.Crew.end(), Crew.begin());
    };
}

FString Grouped(const int64 Value)
{
    return FText::AsNumber(Value).ToString();
}

// "a", "a and b", "a, b and c".
FString JoinWithAnd(const TArray<FString>& Names)
{
    FString Joined;
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        Joined += Index == 0 ? FString() : (Index + 1 == Names.size() ? FString(" and ") : FString(", "));
        Joined += Names[Index];
    }
    return Joined;
}

FString DifficultyWords(const FBwScoreRecord& Best)
{
    return Best.Difficulty + (Best.bPure ? ", pure" : "");
}

FString MapDisplayName(const FBwScoreRecord& Best)
{
    return BwRecordMapDisplayName(BwRecordMapTypeFromKey(FName(Best.Map))).ToString();
}
} // namespace BwCrewBookPrivate

FString UBwCrewBook::SlotName()
{
    return BwSlotNameWithProfileSwitch("BwCrewBook");
}

UBwCrewBook* UBwCrewBook::Load()
{
    return CastChecked<UBwCrewBook>(FBwProfileStore::LoadOrNew(SlotName(), StaticClass()));
}

bool UBwCrewBook::Save(UBwCrewBook* Book)
{
    return Book && FBwProfileStore::Get().Save(Book, SlotName());
}

TArray<FBwCrewPage> UBwCrewBook::GetPages()
{
    return Load()->Pages;
}

FBwCrewPage* UBwCrewBook::FindPage(const FBwCrewPage& Key)
{
    // The key's crew is not sorted here, so an unsorted one misses its page. The pointer goes into
    // Pages and is no longer valid once pages are added, sorted or removed.
    const auto Found = std::find_if(Pages.begin(), Pages.end(), BwCrewBookPrivate::PageOf(Key.Crew, Key.Theme));
    return Found == Pages.end() ? nullptr : &*Found;
}

bool UBwCrewBook::RecordGame(TArray<FBwCrewPage>& Pages, TArray<FString>& SeenMatches, TArray<FString> Crew,
                             const FBwScoreRecord& Record)
{
    if (Crew.empty())
    {
        return false;
    }
    // Sorting makes "Bryn, Ash" and "Ash, Bryn" the same page.
    std::stable_sort(Crew.begin(), Crew.end());
    auto Page = std::find_if(Pages.begin(), Pages.end(), BwCrewBookPrivate::PageOf(Crew, Record.Theme));
    const bool bNewPage = Page == Pages.end();
    if (bNewPage)
    {
        Pages.push_back(FBwCrewPage{Crew, Record.Theme, Record, 0});
        // Adding the page may move the array's storage, so the iterator is taken anew.
        Page = Pages.end() - 1;
    }
    // Seen ids are shared by the whole book, not kept per page. A record without an id never
    // counts as seen, so it adds a game each time.
    const bool bSeen = !Record.MatchId.IsEmpty() &&
                       std::find(SeenMatches.begin(), SeenMatches.end(), Record.MatchId) != SeenMatches.end();
    if (!bSeen)
    {
        ++Page->Games;
    }
    if (!Record.MatchId.IsEmpty() && !bSeen)
    {
        SeenMatches.push_back(Record.MatchId);
        if (SeenMatches.size() > static_cast<size_t>(MaxSeenMatches))
        {
            // Drops from the front, where the oldest ids are: with 65 ids the first one goes and
            // 64 stay.
            SeenMatches.erase(SeenMatches.begin(), SeenMatches.end() - MaxSeenMatches);
        }
    }
    // A tie keeps the earlier game. A match already seen can still raise the best, so recording it
    // again with a higher score updates the page without adding to Games.
    const bool bNewBest = bNewPage || Record.Score > Page->Best.Score;
    if (bNewBest)
    {
        Page->Best = Record;
    }
    // Page must not be used after this, since sorting moves other pages into its place. Equal
    // scores keep their order, so a new page goes behind older ones with the same score.
    std::stable_sort(Pages.begin(), Pages.end(),
                     [](const FBwCrewPage& A, const FBwCrewPage& B) { return A.Best.Score > B.Best.Score; });
    if (Pages.size() > static_cast<size_t>(MaxPages))
    {
        Pages.resize(MaxPages);
    }
    // The page is looked up again because the cut above may have removed it: a new page with the
    // lowest of 101 scores is already gone.
    return bNewBest && std::any_of(Pages.begin(), Pages.end(), BwCrewBookPrivate::PageOf(Crew, Record.Theme));
}

bool UBwCrewBook::RecordAndSave(const TArray<FString>& Crew, const FBwScoreRecord& Record)
{
    if (Crew.empty())
    {
        return false;
    }
    UBwCrewBook* const Book = Load();
    const bool bBest = RecordGame(Book->Pages, Book->SeenMatches, Crew, Record);
    if (!Save(Book))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the crew book.");
        // False even for a new best, because the entry didn't reach the slot and the next Load
        // won't have it.
        return false;
    }
    TArray<FString> Sorted = Crew;
    // RecordGame sorted only its own copy, and the label groups only neighbouring equal names.
    std::stable_sort(Sorted.begin(), Sorted.end());
    UE_LOG(LogBwCore, Log, "Crew book: %s in %s, score %lld%s.", *BwCrewLabel(Sorted), *Record.Theme,
           static_cast<long long>(Record.Score), bBest ? " (the crew's best)" : "");
    return bBest;
}

TArray<FString> BwGroupCrewNames(const TArray<FString>& Crew)
{
    TArray<FString> Groups;
    // Each round takes one run: for Ash, Ash, Bryn it goes from 0 to 2 and adds "Ash x2", then
    // from 2 to 3 and adds "Bryn".
    for (size_t Start = 0; Start < Crew.size();)
    {
        size_t End = Start + 1;
        while (End < Crew.size() && Crew[End] == Crew[Start])
        {
            ++End;
        }
        const int32 Run = static_cast<int32>(End - Start);
        Groups.push_back(Run == 1 ? Crew[Start] : FString::Printf("%s x%d", *Crew[Start], Run));
        Start = End;
    }
    return Groups;
}

FString BwCrewLabel(const TArray<FString>& Crew)
{
    return FString::Join(BwGroupCrewNames(Crew), ", ");
}

FString BwCrewBookOutcomeText(const FBwScoreRecord& Record)
{
    // Tested first, so a game that was left is never worded as won or lost.
    if (Record.bLeft)
    {
        return FString::Printf("%s, left on wave %d", Record.bEndless ? "Endless" : "Quick game", Record.Wave);
    }
    if (Record.bEndless)
    {
        return FString::Printf("Endless, wave %d", Record.Wave);
    }
    return Record.bWon ? FString("Quick game, won") : FString::Printf("Quick game, lost on wave %d", Record.Wave);
}

FString BwCrewBookShareLine(const FBwCrewPage& Page)
{
    using namespace BwCrewBookPrivate;
    const FString Theme = Page.Theme.IsEmpty() ? FString() : " in " + Page.Theme;
    return FString::Printf("My crew book: %s%s: %s, %s points (%s).", *JoinWithAnd(BwGroupCrewNames(Page.Crew)), *Theme,
                           *BwCrewBookOutcomeText(Page.Best).ToLower(), *Grouped(Page.Best.Score),
                           *(DifficultyWords(Page.Best) + ", " + MapDisplayName(Page.Best)));
}

FString BwCrewPageDetails(const FBwCrewPage& Page)
{
    using namespace BwCrewBookPrivate;
    TArray<FString> Parts = {BwCrewBookOutcomeText(Page.Best), DifficultyWords(Page.Best), MapDisplayName(Page.Best)};
    // Players less the crew leaves the people: 5 players with a crew of 3 give "2 people". One
    // person alone gets no entry.
    const int32 People = Page.Best.Players - static_cast<int32>(Page.Crew.size());
    if (People > 1)
    {
        Parts.push_back(FString::Printf("%d people", People));
    }
    Parts.push_back(FString::Printf("%d game%s", Page.Games, Page.Games == 1 ? "" : "s"));
    Parts.push_back(FText::AsDate(Page.Best.When).ToString());
    return FString::Join(Parts, "  |  ");
}
