#include "BwLog.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Misc/Parse.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwReturnSeats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"

#include <cctype>

namespace BwGameModeJoinsPrivate
{
// A machine name's generated suffix: a dash and at least this many hexadecimal digits.
constexpr int32 GeneratedSuffixDigits = 6;
constexpr int32 MaxKeyLength = 64;
constexpr int64 SandboxPurse = 1'000'000'000;

// "Desk-7f3a9c01" becomes "Desk": the suffix that a machine name was given is no part of a player's name.
FString WithoutGeneratedSuffix(const FString& Name)
{
    const int32 Dash = Name.Find("-", ESearchCase::IgnoreCase, ESearchDir::FromEnd);
    if (Dash == INDEX_NONE)
    {
        return Name;
    }
    const FString Suffix = Name.RightChop(Dash + 1);
    return Suffix.Len() >= GeneratedSuffixDigits && BwIsHexDigits(Suffix) ? Name.Left(Dash) : Name;
}

bool IsNameTaken(const TArray<ABwPlayerState*>& Others, const FString& Name)
{
    for (const ABwPlayerState* const Other : Others)
    {
        if (Other->GetPlayerName().Equals(Name, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

FString MakeUniqueName(const TArray<ABwPlayerState*>& Others, const FString& Base)
{
    FString Candidate = Base;
    for (int32 Number = 2; IsNameTaken(Others, Candidate); ++Number)
    {
        Candidate = FString::Printf("%s %d", *Base, Number);
    }
    return Candidate;
}

int32 FirstFreeColour(const TArray<ABwPlayerState*>& Others)
{
    int32 Index = 0;
    while (std::any_of(Others.begin(), Others.end(),
                       [&Index](const ABwPlayerState* Other) { return Other->ColorIndex == Index; }))
    {
        ++Index;
    }
    return Index;
}

// 1 to 64 characters, each a letter, a digit or "-".
bool IsValidKey(const FString& Key)
{
    if (Key.IsEmpty() || Key.Len() > MaxKeyLength)
    {
        return false;
    }
    for (int32 Index = 0; Index < Key.Len(); ++Index)
    {
        const unsigned char Character = static_cast<unsigned char>(Key[Index]);
        if (!std::isalnum(Character) && Character != '-')
        {
            return false;
        }
    }
    return true;
}

// The players of the game state other than the one given, in array order.
TArray<ABwPlayerState*> OtherPlayers(const ABwGameState& GameState, const ABwPlayerState* Except)
{
    TArray<ABwPlayerState*> Others;
    for (APlayerState* const Entry : GameState.PlayerArray)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
        if (Player && Player != Except)
        {
            Others.push_back(Player);
        }
    }
    return Others;
}

bool IsKeyTaken(const TArray<ABwPlayerState*>& Others, const FString& Key)
{
    return std::any_of(Others.begin(), Others.end(),
                       [&Key](const ABwPlayerState* Other) { return Other->HasKey(Key); });
}

// The Epic code the host's own player reports: a valid -BwEpicCode= switch, else none while no online
// service runs in this build.
FString HostEpicCode()
{
    FString Code;
    if (FParse::Value(*FCommandLine::Get(), "BwEpicCode=", Code) && BwIsValidJoinCode(Code))
    {
        return Code.TrimStartAndEnd();
    }
    return FString();
}
} // namespace BwGameModeJoinsPrivate

int64 ABwGameMode::GetStartingGold() const
{
    if (!LoadedRules)
    {
        return 0;
    }
    return BwRoundToInt64(static_cast<double>(LoadedRules->StartingGold) *
                          static_cast<double>(Difficulty.StartingGold));
}

void ABwGameMode::PostLogin(APlayerController* NewPlayer)
{
    using namespace BwGameModeJoinsPrivate;
    Super::PostLogin(NewPlayer);
    ABwPlayerState* const Player = BwGetPlayerState(NewPlayer);
    ABwGameState* const State = GetBwGameState();
    if (!Player || !State)
    {
        return;
    }
    const TArray<ABwPlayerState*> Others = OtherPlayers(*State, Player);

    ChangeName(NewPlayer, MakeUniqueName(Others, WithoutGeneratedSuffix(Player->GetPlayerName())), false);
    Player->SetColorIndex(FirstFreeColour(Others));
    const bool bSpectator = MakeWatcher(Player);
    UE_LOG(LogBwCore, Log, "%s joined (colour %d)%s.", *Player->GetPlayerName(), Player->ColorIndex,
           bSpectator ? ", as a spectator watching the AI play" : "");

    if (LoadedRules)
    {
        GiveStartingPurse(*Player, *State, Others.size());
    }
    BwPlayerJoinedEvent().Broadcast(this, NewPlayer);
}

void ABwGameMode::GiveStartingPurse(ABwPlayerState& Player, ABwGameState& State, const size_t NumOthers)
{
    using namespace BwGameModeJoinsPrivate;
    const EBwGoldMode Mode = State.GoldMode;
    if (Mode == EBwGoldMode::Split || Mode == EBwGoldMode::SharedIncome)
    {
        if (!bWatch)
        {
            GiveOwnPurse(Player, Mode);
        }
        return;
    }
    // Shared gold: the team purse grows for each extra player who joins before the first wave.
    if (bSandbox || NumOthers == 0 || WaveIndex != -1 || LoadedRules->bJoinerSplitsGold)
    {
        return;
    }
    const int64 Extra = BwRoundToInt64(static_cast<double>(LoadedRules->SharedGoldPerExtraPlayer) *
                                       static_cast<double>(GetStartingGold()));
    State.SetGold(BwSaturatingAdd(State.Gold, Extra));
    UE_LOG(LogBwCore, Log, "%s adds %lld gold to the team's purse (shared gold, before the first wave).",
           *Player.GetPlayerName(), static_cast<long long>(Extra));
}

void ABwGameMode::GiveOwnPurse(ABwPlayerState& Player, const EBwGoldMode Mode)
{
    using namespace BwGameModeJoinsPrivate;
    const FBwPurseRules& PurseRules =
        Mode == EBwGoldMode::Split ? LoadedRules->SplitGold : LoadedRules->SharedIncomeGold;
    if (bSandbox)
    {
        Player.SetGold(SandboxPurse);
    }
    else if (LoadedRules->bJoinerSplitsGold)
    {
        SplitGoldForJoiner(&Player, PurseRules);
    }
    else
    {
        Player.SetGold(
            BwRoundToInt64(static_cast<double>(PurseRules.StartingGoldShare) * static_cast<double>(GetStartingGold())));
    }
}

FString ABwGameMode::GetUniquePlayerName(const ABwPlayerState* Player, const FString& Base) const
{
    using namespace BwGameModeJoinsPrivate;
    const ABwGameState* const State = GetBwGameState();
    return State ? MakeUniqueName(OtherPlayers(*State, Player), Base) : Base;
}

int32 ABwGameMode::GetFreeColourIndex(const ABwPlayerState* Player) const
{
    using namespace BwGameModeJoinsPrivate;
    const ABwGameState* const State = GetBwGameState();
    return State ? FirstFreeColour(OtherPlayers(*State, Player)) : 0;
}

void ABwGameMode::IdentifyPlayer(AController* Controller, const FString& PlayerId, const FString& EpicCode)
{
    using namespace BwGameModeJoinsPrivate;
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    ABwGameState* const State = GetBwGameState();
    if (!Player || !State || !Player->PlayerKey.IsEmpty())
    {
        return;
    }
    // Players reach this host over no network link that carries an Epic id yet, so the reported ids decide.
    const FString ConnectionEpicId;
    const bool bHost = IsHostController(Controller);
    const FString Code = bHost ? HostEpicCode() : EpicCode;
    TArray<FString> FormerIds;
    // What a joiner sends is only their word: a key players left under is theirs again only with the secret the
    // host gave that player. The host's own player and a key from the connection need no proof.
    const bool bTrusted = bHost || !ConnectionEpicId.IsEmpty();
    const bool bSendsSecret = !bTrusted && BwIsReturnSecret(PlayerId);
    if (bSendsSecret)
    {
        CloseSeatHoldingSecret(*Player, PlayerId);
    }
    const auto Secret = bSendsSecret ? ReturnSecrets.find(PlayerId) : ReturnSecrets.end();
    const bool bProven = Secret != ReturnSecrets.end();
    // A secret this match never gave, or gave and took back, is no id: it is never kept as a key.
    const FString Key = bProven        ? Secret->second
                        : bSendsSecret ? FString()
                                       : BwChoosePlayerId(PlayerId, Code, ConnectionEpicId, bHost, FormerIds);
    const auto IsGuarded = [this, bTrusted, bProven](const FString& Claimed)
    { return !bTrusted && !bProven && IsKeyLeftBehind(Claimed); };

    const TArray<ABwPlayerState*> Others = OtherPlayers(*State, Player);
    const bool bTaken = IsKeyTaken(Others, Key);
    const bool bClaimsLeaver = IsGuarded(Key);
    if (!IsValidKey(Key) || bTaken || bClaimsLeaver)
    {
        Player->PlayerKey = "match-" + FGuid::NewGuid().ToString(EGuidFormats::Digits);
        UE_LOG(LogBwCore, Log, "%s: %s, so they get a key for this match.", *Player->GetPlayerName(),
               bTaken          ? "their id is already in the game"
               : bClaimsLeaver ? "their id is a player's who left, and they didn't bring that player's proof"
               : bSendsSecret  ? "the proof they brought isn't one this match holds"
                               : "their id isn't one");
        IssueReturnSecret(Controller, *Player);
        return;
    }
    if (bProven)
    {
        ReturnSecrets.erase(Secret);
    }
    Player->PlayerKey = Key;
    for (const FString& Former : FormerIds)
    {
        if (IsValidKey(Former) && !IsKeyTaken(Others, Former) && !IsGuarded(Former))
        {
            Player->AddOtherKey(Former);
        }
    }
    IssueReturnSecret(Controller, *Player);
    OnPlayerIdentified(Player);
}

void ABwGameMode::IssueReturnSecret(AController* Controller, ABwPlayerState& Player) const
{
    Player.ReturnSecret = BwMakeReturnSecret();
    if (ABwPlayerController* const Person = Cast<ABwPlayerController>(Controller))
    {
        const ABwGameState* const State = GetBwGameState();
        Person->ClientReturnSecret(Player.ReturnSecret, State ? State->MatchId : FString());
    }
}

void ABwGameMode::CloseSeatHoldingSecret(ABwPlayerState& Newcomer, const FString& Secret)
{
    using namespace BwGameModeJoinsPrivate;
    const ABwGameState* const State = GetBwGameState();
    if (!State || ReturnSecrets.contains(Secret))
    {
        return;
    }
    for (ABwPlayerState* const Other : OtherPlayers(*State, &Newcomer))
    {
        APlayerController* const Stale = Other->ReturnSecret == Secret ? Other->GetPlayerController() : nullptr;
        // The host's own seat has no link to end.
        if (!Stale || Other->IsABot() || Stale->IsLocalController())
        {
            continue;
        }
        // Only the player the secret was given to has it: their old link is a game that ended without leaving
        // (it would time out in a while). It leaves now, so its seat waits for them as any leaver's does.
        UE_LOG(LogBwCore, Log, "%s is back on a new link: the old one is closed.", *Other->GetPlayerName());
        // What the new link's purse took from the old seat and the others goes back while the old seat stands.
        ReturnSplitGold(&Newcomer);
        if (UNetConnection* const Link = Stale->GetNetConnection())
        {
            Link->Close();
        }
        Stale->Destroy();
        return;
    }
}

ABwPlayerState* ABwGameMode::GetHostPlayerState() const
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    for (TActorIterator<APlayerController> It(World); It; ++It)
    {
        if (It->IsLocalController())
        {
            return BwGetPlayerState(*It);
        }
    }
    const ABwGameState* const State = GetBwGameState();
    if (!State || State->PlayerArray.empty())
    {
        return nullptr;
    }
    return Cast<ABwPlayerState>(State->PlayerArray.front());
}

ABwPlayerState* ABwGameMode::GetPurseOwner(const AController* Controller) const
{
    const ABwGameState* const State = GetBwGameState();
    if (!State || State->GoldMode == EBwGoldMode::Shared)
    {
        return nullptr;
    }
    ABwPlayerState* const Own = BwGetPlayerState(Controller);
    return Own ? Own : GetHostPlayerState();
}
