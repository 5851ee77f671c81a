#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Profile/BwScoreRecord.h"
#include "SaveGame/SaveGame.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwCrewBook.generated.h"

// One crew of AI teammates in one theme, with its best game.
USTRUCT()
struct FBwCrewPage
{
    GENERATED_BODY()

    // The AI kind of each AI teammate (a teammate without one by its player name), sorted ignoring case;
    // repeated kinds stay repeated.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> Crew;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Theme;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FBwScoreRecord Best;
    // Games this crew played in the theme.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Games = 0;
};

// The player's best game with each crew of AI teammates in each theme, on this machine only (crew games never go
// on the online boards), in its own slot. Every Load reads the slot again; only RecordAndSave writes it.
UCLASS()
class UBwCrewBook : public USaveGame
{
    GENERATED_BODY()

public:
    static constexpr int32 MaxPages = 100;
    static constexpr int32 MaxSeenMatches = 64;

    // "BwCrewBook", or "BwCrewBook_" and the profile-slot switch's value.
    static FString SlotName();
    // The book from its slot, or a new empty one; never null.
    static UBwCrewBook* Load();
    static bool Save(UBwCrewBook* Book);
    // A copy of the pages, best score first.
    static TArray<FBwCrewPage> GetPages();

    // The page of the key's crew and theme (ignoring case); null when there is none.
    FBwCrewPage* FindPage(const FBwCrewPage& Key);

    // Enters one game of the crew: a page made for a new crew and theme, the game counted once per match id, a
    // higher score made the page's best; pages best first, at most 100. True when the game became its page's best
    // and the page is still in the book.
    static bool RecordGame(TArray<FBwCrewPage>& Pages, TArray<FString>& SeenMatches, TArray<FString> Crew,
                           const FBwScoreRecord& Record);
    // Loads the book, enters the game and saves; an empty crew (no AI teammates) touches nothing.
    static bool RecordAndSave(const TArray<FString>& Crew, const FBwScoreRecord& Record);

    // Best score first, at most MaxPages.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwCrewPage> Pages;
    // Match ids already counted, oldest first, at most the last MaxSeenMatches.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> SeenMatches;
};

// Runs of equal names in a sorted crew as one entry each: "Ash", or "Ash x2" for a longer run.
TArray<FString> BwGroupCrewNames(const TArray<FString>& Crew);
// The grouped names joined by ", ": "Ash x2, Bryn".
FString BwCrewLabel(const TArray<FString>& Crew);
// A game's outcome in words: "Endless, wave 14", "Quick game, won", "Quick game, lost on wave 7", or for a game the
// player left "Endless, left on wave 3".
FString BwCrewBookOutcomeText(const FBwScoreRecord& Record);
// The line the crew book's Copy button puts on the clipboard: "My crew book: Merger x2 and Scout in Meadow: quick
// game, won, 12,345 points (Hard, pure, Valley)."
FString BwCrewBookShareLine(const FBwCrewPage& Page);
// A page's details line: outcome, difficulty, map, the people beside the crew, games played, the best game's date,
// joined by "  |  ".
FString BwCrewPageDetails(const FBwCrewPage& Page);
