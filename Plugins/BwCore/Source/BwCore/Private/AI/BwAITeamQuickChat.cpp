/*
 * Turns a person's quick chat phrase, or an ask for more of one tower measure, into an action and
 * a spoken line by one AI player. HandleQuickChat checks the asker, limits repeats, fills the
 * blanks for the line and hands the work to a chosen AI player; HandleAskForMore raises a team
 * weight instead. SpeakerTurn is shared by both ways of choosing a player, so talking and giving
 * move the same turn along. NoteHelper remembers who last helped an asker, so that later thanks
 * reach that player. Nearly every path that passes the opening checks ends in a queued answer,
 * refusals included.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <iterator>

namespace BwAITeamQuickChatPrivate
{
// Quick chat phrases, as the controller sends them.
enum class EBwPhrase : uint8
{
    // HandleQuickChat casts the incoming byte straight to this enum, so the numbers have to match
    // what the sender uses. A number outside the list falls to the default case and gets no
    // answer.
    BuildHere = 0,
    Danger = 1,
    MergeThis = 2,
    NeedGold = 3,
    Thanks = 4,
};
// The same phrase is answered at most once in this many real seconds.
constexpr double PhraseGap = 4.0;
// Each ask for more of a measure counts a quarter more, up to twice as much; asks are answered 4 s apart.
constexpr float AskStep = 1.25f;
constexpr float MostAskWeight = 2.0f;
constexpr double AskAnswerGap = 4.0;
// Indexed by measure, in the same order as the cases of AskWeightOf. HandleAskForMore also takes
// its upper bound from the length of this array.
constexpr const char* AskTexts[] = {"more towers that hit hard", "more towers for crowds", "more slowing",
                                    "more helping towers"};

// Returns a reference so that the caller changes the stored weight itself. Anything but 0, 1 or 2
// lands on Support, so the measure must be range-checked first.
float& AskWeightOf(FBwMeasureMix& Weights, const int32 Measure)
{
    switch (Measure)
    {
    case 0:
        return Weights.Damage;
    case 1:
        return Weights.Crowd;
    case 2:
        return Weights.Control;
    default:
        return Weights.Support;
    }
}

// Linear search by key. The pointer leads into the array, so it must not be used after SetEntry
// has added an entry, which can move the others.
template <class K, class V>
V* FindEntry(TArray<std::pair<K, V>>& Entries, const K& Key)
{
    const auto Found = std::find_if(Entries.begin(), Entries.end(),
                                    [&Key](const std::pair<K, V>& Entry) { return Entry.first == Key; });
    return Found != Entries.end() ? &Found->second : nullptr;
}

// Overwrites the value of a known key or appends a new pair, which keeps each key in the array
// once.
template <class K, class V>
void SetEntry(TArray<std::pair<K, V>>& Entries, const K& Key, const V& Value)
{
    if (V* const Found = FindEntry(Entries, Key))
    {
        *Found = Value;
        return;
    }
    Entries.emplace_back(Key, Value);
}
} // namespace BwAITeamQuickChatPrivate

// Tries the cases in order: a tower outside the beams gets a spoken refusal, a tower owned by an
// AI player is left to that player, and for other owners the AI player with the best partner tower
// makes the offer. Players must not be empty, because NextSpeaker would then return null and is
// used unchecked.
void UBwAITeam::AnswerMergePing(ABwPlayerState* const Asker, ABwTowerBase* const Tower,
                                const TArray<ABwAIPlayer*>& Players, TMap<FString, FString>& Blanks)
{
    const UBwGameRules* const Rules = BwGetRules(this);
    ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr;
    if (!Tower || !Tower->HasSpec() || !Owner || !Rules)
    {
        return;
    }
    Blanks["tower"] = BwGetTowerDisplayName(Tower->Spec, this);
    const FVector Where = Tower->GetActorLocation();
    if (!Tower->StandsInBeam(GetBoard().Beams, Rules->Merge))
    {
        ABwAIPlayer* const Speaker = NextSpeaker(Players);
        Speaker->QueueAnswer(Speaker->Personality.Lines.PingMergeBeam, Blanks, Where);
        return;
    }
    const auto OwnerAI = std::find_if(Players.begin(), Players.end(),
                                      [Owner](const ABwAIPlayer* AI) { return AI->GetAIPlayerState() == Owner; });
    if (OwnerAI != Players.end())
    {
        (*OwnerAI)->AnswerMergePing(Tower, Asker);
        return;
    }
    ABwAIPlayer* Best = nullptr;
    ABwTowerBase* BestPartner = nullptr;
    FBwMeasureGain BestGain;
    // Candidates are compared by plain Gain, not WeightedGain, so one personality's taste does not
    // outbid another's. On a tie the earlier player in the list stays.
    for (ABwAIPlayer* const AI : Players)
    {
        ABwTowerBase* Partner = nullptr;
        FBwMeasureGain Gain;
        if (AI->FindMergePartner(*Tower, Partner, Gain) && (!Best || Gain.Gain > BestGain.Gain))
        {
            Best = AI;
            BestPartner = Partner;
            BestGain = Gain;
        }
    }
    if (!Best)
    {
        ABwAIPlayer* const Speaker = NextSpeaker(Players);
        Speaker->QueueAnswer(Speaker->Personality.Lines.PingMergeNone, Blanks, Where);
        return;
    }
    Best->OfferMerge(*Tower, BestPartner, BestGain, true, nullptr);
    NoteHelper(Asker, Best);
}

// Starts at the player whose turn it is and moves on only for strictly more spare gold, so ties go
// by turn. With spare gold 50, 80, 80 and turn 2, the start is index 2, neither other player beats
// it, and the turn becomes 0.
ABwAIPlayer* UBwAITeam::PickRichestAI(const TArray<ABwAIPlayer*>& Players)
{
    const int32 Count = static_cast<int32>(Players.size());
    if (Count == 0)
    {
        return nullptr;
    }
    // Adding Count before the second remainder keeps the index in range even for a negative turn,
    // and the first remainder copes with a list that has shrunk since the last call.
    const int32 Start = ((SpeakerTurn % Count) + Count) % Count;
    int32 Chosen = Start;
    for (int32 Step = 1; Step < Count; ++Step)
    {
        const int32 Index = (Start + Step) % Count;
        if (Players[Index]->GetSpareGold() > Players[Chosen]->GetSpareGold())
        {
            Chosen = Index;
        }
    }
    SpeakerTurn = (Chosen + 1) % Count;
    return Players[Chosen];
}

// Keeps one helper per asker, the latest. Both sides are weak pointers, so the entry does not keep
// either object alive.
void UBwAITeam::NoteHelper(ABwPlayerState* const Asker, ABwAIPlayer* const Helper)
{
    BwAITeamQuickChatPrivate::SetEntry(LastHelper, TWeakObjectPtr<ABwPlayerState>(Asker),
                                       TWeakObjectPtr<ABwAIPlayer>(Helper));
}

// Plain round robin: returns the player whose turn it is and passes the turn on, wrapping at the
// end of the list. Null only for an empty list.
ABwAIPlayer* UBwAITeam::NextSpeaker(const TArray<ABwAIPlayer*>& Players)
{
    const int32 Count = static_cast<int32>(Players.size());
    if (Count == 0)
    {
        return nullptr;
    }
    const int32 Index = ((SpeakerTurn % Count) + Count) % Count;
    SpeakerTurn = (Index + 1) % Count;
    return Players[Index];
}

void UBwAITeam::HandleQuickChat(ABwPlayerState* const Asker, const uint8 Phrase, const FVector& Where,
                                AActor* const About)
{
    using namespace BwAITeamQuickChatPrivate;
    const TArray<ABwAIPlayer*> Players = BwGetAIPlayers(this);
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (Players.empty() || !State || !BwGetRules(this) || !Asker || Asker->IsABot() || !GetWorld())
    {
        return;
    }
    const double Now = GetWorld()->GetRealTimeSeconds();
    // The gap is kept per phrase and not per person, so two people sending the same phrase within
    // 4 seconds get one answer, while a different phrase is answered at once.
    if (const double* const Last = FindEntry(LastPhraseAnswer, Phrase); Last && Now - *Last < PhraseGap)
    {
        return;
    }
    SetEntry(LastPhraseAnswer, Phrase, Now);
    TMap<FString, FString> Blanks;
    Blanks["player"] = Asker->GetPlayerName();
    const TWeakObjectPtr<ABwPlayerState> AskerRef(Asker);
    switch (static_cast<EBwPhrase>(Phrase))
    {
    case EBwPhrase::BuildHere:
        PickRichestAI(Players)->BuildWhereAsked(Asker, Where);
        break;
    case EBwPhrase::Danger:
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(About);
        Blanks["enemy"] = Enemy && Enemy->Definition ? BwGetEnemyDisplayName(*Enemy->Definition, this) : "enemy";
        ABwAIPlayer* const Speaker = NextSpeaker(Players);
        Speaker->QueueAnswer(Speaker->Personality.Lines.PingDanger, Blanks, Where);
        break;
    }
    case EBwPhrase::NeedGold:
    {
        // Holds the wave in which this asker last got gold, which limits gifts to one per person
        // and wave. It is stored only after a gift succeeds, so a refused ask can be tried again
        // in the same wave.
        const int32* const Given = FindEntry(GoldGivenWave, AskerRef);
        const bool bRefused =
            State->GoldMode == EBwGoldMode::Shared || State->bWatching || (Given && *Given == State->WaveNumber);
        ABwAIPlayer* const Giver = bRefused ? nullptr : PickRichestAI(Players);
        if (Giver && Giver->GiveGoldOnAsk(Asker, Where) > 0)
        {
            SetEntry(GoldGivenWave, AskerRef, State->WaveNumber);
            NoteHelper(Asker, Giver);
            break;
        }
        // Reached when gifts are ruled out and also when the richest player gave nothing. In the
        // second case PickRichestAI has already moved the turn, so the refusal comes from the
        // player after the richest.
        ABwAIPlayer* const Speaker = NextSpeaker(Players);
        Speaker->QueueAnswer(Speaker->Personality.Lines.PingGoldNone, Blanks, Where);
        break;
    }
    case EBwPhrase::Thanks:
    {
        const TWeakObjectPtr<ABwAIPlayer>* const Helper = FindEntry(LastHelper, AskerRef);
        ABwAIPlayer* Speaker = Helper ? Helper->Get() : nullptr;
        // The remembered helper may be gone or no longer be among the AI players; then whoever is
        // next in turn takes the thanks.
        if (!Speaker || std::find(Players.begin(), Players.end(), Speaker) == Players.end())
        {
            Speaker = NextSpeaker(Players);
        }
        Speaker->QueueAnswer(Speaker->Personality.Lines.PingThanks, Blanks, Where);
        break;
    }
    case EBwPhrase::MergeThis:
        AnswerMergePing(Asker, Cast<ABwTowerBase>(About), Players, Blanks);
        break;
    default:
        break;
    }
}

// Tests the place with the available fighting tower of the smallest footprint, so the ask is
// refused only if not even that one fits. Either outcome queues its own answer, which lets
// HandleQuickChat ignore the result.
bool ABwAIPlayer::BuildWhereAsked(ABwPlayerState* const Asker, const FVector& Location)
{
    // A person's ask to build holds this many seconds of match time.
    constexpr double AskSeconds = 120.0;
    const UBwGameRules* const Rules = BwGetRules(this);
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!Rules || !State || !Asker)
    {
        return false;
    }
    const UBwTowerDefinition* Smallest = nullptr;
    for (const UBwTowerDefinition* const Kind : Rules->Towers)
    {
        if (Kind && Kind->Spec.IsFighter() && State->IsTowerAvailable(Kind) &&
            (!Smallest || Kind->Spec.FootprintRadius < Smallest->Spec.FootprintRadius))
        {
            Smallest = Kind;
        }
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Asker->GetPlayerName();
    const ABwPlayerState* const Player = GetAIPlayerState();
    const FString Name = Player ? Player->GetPlayerName() : FString();
    FVector Spot = FVector::ZeroVector;
    if (Smallest && FindSpotNear(Smallest->Spec, Location, Spot))
    {
        // Stores the place the person pointed at, not the spot found for the smallest tower; that
        // spot only places the answer. The deadline is in simulation time, unlike the chat gaps,
        // which use real time.
        AskedLocation = Location;
        AskedBy = Asker;
        AskedByName = Asker->GetPlayerName();
        AskedUntil = UBwSimulationClock::GetSimTime(GetWorld()) + AskSeconds;
        UE_LOG(LogBwCore, Log, "%s (%s) will build where %s asked, near (%.0f, %.0f).", *Name,
               *Personality.Id.ToString(), *AskedByName, Location.X, Location.Y);
        QueueAnswer(Personality.Lines.PingBuild, Blanks, Spot);
        NextThinkTime = 0.0;
        return true;
    }
    UE_LOG(LogBwCore, Log, "%s (%s): nothing fits where %s asked for a tower, near (%.0f, %.0f).", *Name,
           *Personality.Id.ToString(), *Asker->GetPlayerName(), Location.X, Location.Y);
    QueueAnswer(Personality.Lines.PingBuildNone, Blanks, Location);
    return false;
}

// Gives about half of the spare gold in steps of 5 and returns the amount, or 0 if nothing was
// given. Spare gold of 47 makes 4 tenths and a gift of 20; 39 makes 3 tenths and is kept.
int64 ABwAIPlayer::GiveGoldOnAsk(ABwPlayerState* const Asker, const FVector& Location)
{
    // A seat with this many tenths of spare gold or fewer keeps it.
    constexpr int64 KeptTenths = 3;
    const int64 Tenth = std::max<int64>(GetSpareGold(), 0) / 10;
    IBwMatchActions* const GameMode = GetMatchActions();
    if (!GameMode || !Asker || Tenth <= KeptTenths)
    {
        return 0;
    }
    const int64 Amount = 5 * Tenth;
    // An empty text from TryGiveGold means success. Any other text ends here without a spoken
    // line, and the caller answers instead.
    if (!GameMode->GetPurseActions().TryGiveGold(this, Asker, Amount).IsEmpty())
    {
        return 0;
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Asker->GetPlayerName();
    Blanks["gold"] = BwWholeNumberString(static_cast<double>(Amount));
    QueueAnswer(Personality.Lines.PingGold, Blanks, Location);
    return Amount;
}

void UBwAITeam::HandleAskForMore(ABwPlayerState* const Asker, const int32 Measure)
{
    using namespace BwAITeamQuickChatPrivate;
    const TArray<ABwAIPlayer*> Players = BwGetAIPlayers(this);
    if (Players.empty() || !Asker || Asker->IsABot() || Measure < 0 ||
        Measure >= static_cast<int32>(std::size(AskTexts)) || !GetWorld())
    {
        return;
    }
    // The weight changes before the answer gap is checked, so an ask that gets no reply still
    // counts. Starting from 1, four asks give 1.25, 1.56, 1.95 and then the cap of 2.
    float& Weight = AskWeightOf(AskWeights, Measure);
    Weight = std::min(Weight * AskStep, MostAskWeight);
    UE_LOG(LogBwCore, Log, "%s asks the AI players for %s: it counts %.2f times as much now.", *Asker->GetPlayerName(),
           AskTexts[Measure], static_cast<double>(Weight));
    const double Now = GetWorld()->GetRealTimeSeconds();
    // One gap covers all four measures, so asking for something else does not bring a quicker
    // reply.
    if (Now < LastAskAnswerTime + AskAnswerGap)
    {
        return;
    }
    LastAskAnswerTime = Now;
    TMap<FString, FString> Blanks;
    Blanks["player"] = Asker->GetPlayerName();
    Blanks["more"] = AskTexts[Measure];
    ABwAIPlayer* const Speaker = NextSpeaker(Players);
    Speaker->QueueAnswerNoPlace(Speaker->Personality.Lines.AskedForMore, Blanks);
}
