/*
 * Takes a copy of the match's gold, ledgers, split gifts and score, and writes it back later, so
 * that a self test can spend freely in between. Without a game state the copy stays empty and
 * putting back does nothing.
 */
#include "SelfTests/BwKeptGold.h"

#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

FBwKeptGold BwKeepGold(const ABwGameMode& GameMode)
{
    FBwKeptGold Kept;
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!State)
    {
        return Kept;
    }
    Kept.Team = State->Gold;
    Kept.TeamLedger = State->TeamGoldLedger;
    Kept.SplitGifts = GameMode.GetPurses().GetSplitGifts();
    Kept.Score = State->Score;
    // Entries of another player state class are skipped, so their gold is neither kept nor
    // restored.
    for (APlayerState* const Entry : State->PlayerArray)
    {
        if (ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry))
        {
            Kept.Players.push_back({Player, Player->Gold, Player->GoldLedger});
        }
    }
    return Kept;
}

void BwPutBackGold(ABwGameMode& GameMode, const FBwKeptGold& Kept)
{
    ABwGameState* const State = GameMode.GetBwGameState();
    if (!State)
    {
        return;
    }
    for (const FBwKeptPurse& Purse : Kept.Players)
    {
        if (ABwPlayerState* const Player = Purse.Player.Get())
        {
            // The ledger is assigned after SetGold, so the kept one has the last word.
            Player->SetGold(Purse.Gold);
            Player->GoldLedger = Purse.Ledger;
        }
    }
    State->SetGold(Kept.Team);
    State->TeamGoldLedger = Kept.TeamLedger;
    State->SetScore(Kept.Score);
    GameMode.GetPurses().SetSplitGifts(Kept.SplitGifts);
}
