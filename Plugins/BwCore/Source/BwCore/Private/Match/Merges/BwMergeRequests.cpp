/*
 * Decides whether a merge may go ahead at once or has to wait for the owners of the towers in it.
 * TryMergeTowers checks the request and either merges straight away or stores an entry in
 * PendingMerges and asks the owners. Answers, timeouts and departures then shrink that entry
 * through DropFromPendingMerge until CompletePendingMerge carries it out or CloseMergeRequest
 * calls it off. Requests are passed around by id and looked up again after each step that may
 * change the list, since pointers into it don't survive an erase. Changes to the list are followed
 * by PublishPendingMerges, which gives the game state a fresh copy to show.
 */
#include "Match/Merges/BwMerges.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>

namespace BwMergeRequestsPrivate
{
// Owners have this many seconds of real time to answer, paused or not, at any game speed.
constexpr double ApprovalSeconds = 20.0;

bool IsLive(const ABwTowerBase* Tower)
{
    return IsValid(Tower) && !Tower->IsActorBeingDestroyed() && Tower->HasSpec();
}

// A tower that is missing or on its way out gives null, so its record isn't read while it is being
// destroyed.
const FBwSimTower* RecordOf(const ABwTowerBase* Tower)
{
    return IsValid(Tower) && !Tower->IsActorBeingDestroyed() ? &Tower->SimRecord : nullptr;
}

FString SpecName(const ABwTowerBase* Tower)
{
    return Tower ? Tower->Spec.DisplayName.ToString() : FString();
}

FString PlayerName(const ABwPlayerState* Player, const char* Fallback)
{
    return Player ? Player->GetPlayerName() : FString(Fallback);
}

FString JoinNames(const TArray<FString>& Names, const char* Separator)
{
    FString Joined;
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        Joined += (Index ? FString(Separator) : FString()) + Names[Index];
    }
    return Joined;
}

// Entries whose object is gone read as null, so a null Item matches any of them.
template <class T>
bool Holds(const TArray<TWeakObjectPtr<T>>& List, const T* Item)
{
    return std::any_of(List.begin(), List.end(),
                       [Item](const TWeakObjectPtr<T>& Entry) { return Entry.Get() == Item; });
}

// With a null Item this clears out all entries whose object is gone. DropFromPendingMerge depends
// on that when an approver no longer exists.
template <class T>
void Remove(TArray<TWeakObjectPtr<T>>& List, const T* Item)
{
    std::erase_if(List, [Item](const TWeakObjectPtr<T>& Entry) { return Entry.Get() == Item; });
}

// The pointer aims into the array itself, so it holds only until an entry is added or erased. Look
// the id up again after any call that might do so.
FBwPendingMerge* FindMerge(TArray<FBwPendingMerge>& Merges, const int32 Id)
{
    const auto Found =
        std::find_if(Merges.begin(), Merges.end(), [Id](const FBwPendingMerge& Merge) { return Merge.Id == Id; });
    return Found != Merges.end() ? &*Found : nullptr;
}

// The rules of the match as the game state plays them (mutators and switches included), else the loaded ones.
const UBwGameRules* MatchRules(const ABwGameMode& GameMode)
{
    const UBwGameRules* const Rules = BwGetRules(&GameMode);
    return Rules ? Rules : GameMode.LoadedRules.Get();
}
} // namespace BwMergeRequestsPrivate

FBwMerges::FBwMerges(ABwGameMode& InGameMode) : GameMode(InGameMode) {}

FString FBwMerges::TryMergeTower(AController* Controller, ABwTowerBase* Leader, ABwTowerBase* Feeder)
{
    return TryMergeTowers(Controller, Leader, TArray<ABwTowerBase*>{Feeder});
}

// An empty return means either that the merge was carried out or that it now waits for approval.
// All towers are checked before anything is stored or merged, so a refusal changes nothing.
FString FBwMerges::TryMergeTowers(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Partners)
{
    using namespace BwMergeRequestsPrivate;
    const UBwGameRules* const Rules = MatchRules(GameMode);
    // Rules is used below without another test, so this call has to refuse when it is told that
    // there are none.
    if (FString Refusal = GameMode.CheckPlayerAction(Controller, Rules != nullptr); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    if (Partners.empty())
    {
        return "Pick a tower to merge with.";
    }
    const TArray<FBwBeaconBeam> Beams = BwGetBeaconBeams(&GameMode, Rules->Merge);
    TSet<const ABwTowerBase*> Named;
    for (const ABwTowerBase* const Partner : Partners)
    {
        // Partners are tested against First one at a time, not against each other.
        if (FString Refusal = BwCheckMergePair(RecordOf(First), RecordOf(Partner), Beams, Rules->Merge);
            !Refusal.IsEmpty())
        {
            return Refusal;
        }
        // insert reports false in second when the tower was already there, which catches a partner
        // named twice.
        if (!Named.insert(Partner).second)
        {
            return FString::Printf("%s is in the merge twice.", *BwGetTowerDisplayName(Partner->Spec, &GameMode));
        }
    }

    TArray<ABwTowerBase*> Towers = {First};
    Towers.insert(Towers.end(), Partners.begin(), Partners.end());
    TArray<ABwPlayerState*> Approvers;
    for (ABwTowerBase* const Tower : Towers)
    {
        // A tower can be part of one waiting merge at a time, whether as First or as a partner.
        // Otherwise two requests could both count on it.
        if (FString Refusal = GetPendingMergeRefusal(Tower); !Refusal.IsEmpty())
        {
            return Refusal;
        }
        const FBwPermission Verdict = GameMode.GetOwnerVerdict(EBwTowerAction::Merge, Tower, Controller);
        // A message is a flat refusal and stops the whole merge. NeedsApproval leads on to asking
        // the owner, and any other verdict lets this tower through.
        if (!Verdict.Message.IsEmpty())
        {
            return Verdict.Message;
        }
        if (Verdict.Kind != EBwPermissionKind::NeedsApproval)
        {
            continue;
        }
        ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        // An owner whose team plan already contains this very merge has agreed in advance, so this
        // tower adds no one to ask.
        if (const UBwAITeam* const Team = UBwAITeam::Get(&GameMode);
            Owner && Team && Team->IsPlannedMerge(Owner, Controller, First, Partners))
        {
            UE_LOG(LogBwCore, Log, "%s agreed to this merge with the team's plan: no need to ask.",
                   *Owner->GetPlayerName());
            continue;
        }
        // PreApprovedBy is set only while TryAcceptMergeAsk runs, so this yes covers that one call
        // and no later request.
        if (Owner && Owner == PreApprovedBy.Get())
        {
            UE_LOG(LogBwCore, Log, "%s said yes to this merge already (a click on the ask): no need to ask.",
                   *Owner->GetPlayerName());
            continue;
        }
        const AController* const OwnerController = Owner ? Owner->GetOwningController() : nullptr;
        // Only a person or an AI player can answer. An owner with neither kind of controller isn't
        // added, so their tower doesn't hold up the merge.
        const bool bAskable = Cast<ABwPlayerController>(OwnerController) || Cast<ABwAIPlayer>(OwnerController);
        // An owner of several towers in the merge is asked once, and one answer covers them all.
        if (bAskable && std::find(Approvers.begin(), Approvers.end(), Owner) == Approvers.end())
        {
            Approvers.push_back(Owner);
        }
    }
    if (Approvers.empty())
    {
        return ExecuteMerge(Controller, First, Partners);
    }
    // The limit of one open request per requester applies only to merges that need approval; those
    // that don't have already been carried out above.
    const bool bAlreadyWaiting =
        std::any_of(PendingMerges.begin(), PendingMerges.end(),
                    [Controller](const FBwPendingMerge& Merge) { return Merge.Requester.Get() == Controller; });
    if (bAlreadyWaiting)
    {
        return "You're already waiting for a merge to be approved.";
    }

    FBwPendingMerge& Merge = PendingMerges.emplace_back();
    Merge.Id = NextMergeId++;
    Merge.Requester = Controller;
    Merge.First = First;
    for (ABwTowerBase* const Partner : Partners)
    {
        Merge.Partners.emplace_back(Partner);
    }
    for (ABwPlayerState* const Approver : Approvers)
    {
        Merge.Approvers.emplace_back(Approver);
    }
    // Waiting shrinks as answers come in, while Approvers keeps everyone who was asked. The final
    // message and the published view need both.
    Merge.Waiting = Merge.Approvers;
    // Real time keeps running while the game is paused. A request made at 105.0 has its deadline
    // at 125.0.
    Merge.Deadline = (GameMode.GetWorld() ? GameMode.GetWorld()->GetRealTimeSeconds() : 0.0) + ApprovalSeconds;
    // Copied out so that the code below needn't touch Merge, a reference into PendingMerges that
    // would dangle if asking an AI changed the list.
    const int32 Id = Merge.Id;

    const FString RequesterName = GameMode.GetActorName(Controller);
    TArray<FString> ApproverNames;
    for (ABwPlayerState* const Approver : Approvers)
    {
        ApproverNames.push_back(Approver->GetPlayerName());
        AController* const OwnerController = Approver->GetOwningController();
        if (ABwAIPlayer* const AI = Cast<ABwAIPlayer>(OwnerController))
        {
            AI->JudgeMergeRequest(Id, Controller, First, Partners);
        }
        else if (ABwPlayerController* const Person = Cast<ABwPlayerController>(OwnerController))
        {
            Person->ClientAskMergeApproval(Id, RequesterName, First, Partners, static_cast<float>(ApprovalSeconds));
        }
    }
    TArray<FString> PartnerNames;
    for (const ABwTowerBase* const Partner : Partners)
    {
        PartnerNames.push_back(SpecName(Partner));
    }
    UE_LOG(LogBwCore, Log, "%s asked %s to approve merging %s with %s.", *RequesterName,
           *JoinNames(ApproverNames, " and "), *SpecName(First), *JoinNames(PartnerNames, ", then "));
    PublishPendingMerges();
    return FString();
}

// Handles a player's yes to an AI teammate's suggestion. Whoever owns Into becomes the requester,
// because the merged tower goes to the requester; that way it stays with the owner of the tower it
// grows from.
FString FBwMerges::TryAcceptMergeAsk(AController* Controller, ABwPlayerState* Asker, ABwTowerBase* Into,
                                     ABwTowerBase* From)
{
    using namespace BwMergeRequestsPrivate;
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    AController* const AskerController = Asker ? Asker->GetOwningController() : nullptr;
    if (!Player || !Cast<ABwAIPlayer>(AskerController) || !IsLive(Into) || !IsLive(From))
    {
        return "That ask has gone: its towers have changed.";
    }
    // Ownership is read again now because it may have changed since the ask. Each side must own
    // exactly one of the two towers.
    const bool bPlayerOwnsInto = Into->GetOwningPlayer() == Player && From->GetOwningPlayer() == Asker;
    const bool bAskerOwnsInto = Into->GetOwningPlayer() == Asker && From->GetOwningPlayer() == Player;
    if (!bPlayerOwnsInto && !bAskerOwnsInto)
    {
        return "Those towers have changed hands since the ask.";
    }
    UE_LOG(LogBwCore, Log, "%s says yes to %s's ask: %s into %s.", *Player->GetPlayerName(), *Asker->GetPlayerName(),
           *SpecName(From), *SpecName(Into));
    if (bPlayerOwnsInto)
    {
        // The player merges into their own tower here, so the AI's tower goes through the usual
        // approval check.
        return TryMergeTower(Controller, Into, From);
    }
    // The AI is the requester in this case, and the player would be asked about a merge they just
    // accepted. Their yes is noted for the length of the call, then the earlier value is put back
    // so it can't leak into another request.
    const TWeakObjectPtr<ABwPlayerState> Before = PreApprovedBy;
    PreApprovedBy = Player;
    FString Result = TryMergeTower(AskerController, Into, From);
    PreApprovedBy = Before;
    return Result;
}

void FBwMerges::AnswerMergeApproval(AController* Controller, const int32 MergeId, const bool bApprove,
                                    const FBwMergeReason& Reason)
{
    using namespace BwMergeRequestsPrivate;
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    FBwPendingMerge* const Merge = FindMerge(PendingMerges, MergeId);
    // Answers count only from players still being waited for. A late answer, a second one or one
    // from somebody who wasn't asked is ignored.
    if (!Merge || !Player || !Holds(Merge->Waiting, Player))
    {
        return;
    }
    const bool bWithReason = !bApprove && Reason.Kind != EBwMergeReasonKind::None;
    UE_LOG(LogBwCore, Log, "%s %s the merge%s.", *Player->GetPlayerName(), bApprove ? "approved" : "declined",
           bWithReason ? *(" because of " + Reason.ToString()) : "");
    if (bApprove)
    {
        Player->AddMergeApproved();
    }
    else
    {
        if (bWithReason)
        {
            // Stored before the drop, because the drop may close the request at once and
            // CloseMergeRequest hands the reason to an AI requester.
            Merge->ReasonBy = Player;
            Merge->Reason = Reason;
        }
        // False means the request has been closed and its requester told, so nothing is left to
        // do.
        if (!DropFromPendingMerge(MergeId, Player, "declined"))
        {
            return;
        }
    }
    // Looked up afresh, since the earlier pointer may no longer be good after the calls above.
    FBwPendingMerge* const Still = FindMerge(PendingMerges, MergeId);
    if (!Still)
    {
        return;
    }
    // Needed for a yes; after a no, the drop has already taken the player off the list and this
    // does nothing.
    Remove(Still->Waiting, Player);
    // The last answer sets off the merge, whether it was a yes or a no. If A and B each own a
    // partner, A approves and B declines, B's tower is taken out and the merge goes ahead with
    // A's.
    if (Still->Waiting.empty())
    {
        CompletePendingMerge(MergeId);
    }
    else
    {
        PublishPendingMerges();
    }
}

void FBwMerges::WithdrawMerge(AController* Controller, const int32 MergeId)
{
    using namespace BwMergeRequestsPrivate;
    const FBwPendingMerge* const Merge = FindMerge(PendingMerges, MergeId);
    // Only the one who asked may withdraw; the approvers decline instead.
    if (!Merge || !Controller || Merge->Requester.Get() != Controller)
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "%s withdrew their merge.", *GameMode.GetActorName(Controller));
    CloseMergeRequest(MergeId, "You withdrew the merge.");
}

// The result points into PendingMerges and holds only until that list changes.
const FBwPendingMerge* FBwMerges::FindPendingMergeWith(const ABwTowerBase* Tower) const
{
    using namespace BwMergeRequestsPrivate;
    if (!Tower)
    {
        return nullptr;
    }
    for (const FBwPendingMerge& Merge : PendingMerges)
    {
        if (Merge.First.Get() == Tower || Holds(Merge.Partners, Tower))
        {
            return &Merge;
        }
    }
    return nullptr;
}

FString FBwMerges::GetPendingMergeRefusal(const ABwTowerBase* Tower) const
{
    return FindPendingMergeWith(Tower)
               ? FString::Printf("%s is waiting on a merge approval.", *BwGetTowerDisplayName(Tower->Spec, &GameMode))
               : FString();
}

// Takes a player's towers out of a waiting merge, with Verb saying why. Returns true while the
// request is still open, and false once it is closed or wasn't found. It doesn't complete the
// merge when nobody is left to wait for; the caller has to do that.
bool FBwMerges::DropFromPendingMerge(const int32 MergeId, ABwPlayerState* Player, const FString& Verb)
{
    using namespace BwMergeRequestsPrivate;
    FBwPendingMerge* const Merge = FindMerge(PendingMerges, MergeId);
    if (!Merge)
    {
        return false;
    }
    // Recorded even if the player had approved earlier, so the view and the final message stop
    // counting them as an approver.
    if (!Holds(Merge->Declined, Player))
    {
        Merge->Declined.emplace_back(Player);
    }
    const FString Name = PlayerName(Player, "Someone");
    const ABwTowerBase* const First = Merge->First.Get();
    // The merge can't go on without its first tower, so its owner's no ends the whole request.
    if (Player && IsValid(First) && First->GetOwningPlayer() == Player)
    {
        CloseMergeRequest(MergeId, FString::Printf("%s %s: the merge is off.", *Name, *Verb));
        return false;
    }
    TArray<FString> TakenOut;
    // Runs backwards so that an erase doesn't shift the entries still to be visited.
    for (int32 Index = static_cast<int32>(Merge->Partners.size()) - 1; Index >= 0; --Index)
    {
        const ABwTowerBase* const Partner = Merge->Partners[Index].Get();
        // Partners that have vanished for other reasons are cleared out on the way, but they
        // aren't noted as this player's doing.
        const bool bGone = !IsValid(Partner) || Partner->IsActorBeingDestroyed();
        if (!bGone && !(Player && Partner->GetOwningPlayer() == Player))
        {
            continue;
        }
        if (!bGone)
        {
            // Inserting at the front undoes the backward walk, so the names read in merge order.
            TakenOut.insert(TakenOut.begin(), SpecName(Partner));
        }
        Merge->Partners.erase(Merge->Partners.begin() + Index);
    }
    if (!TakenOut.empty())
    {
        // Kept for the requester's final message, for example "Player 2's Tower A and Tower B
        // (declined)".
        Merge->Notes.push_back(FString::Printf("%s's %s (%s)", *Name, *JoinNames(TakenOut, " and "), *Verb));
    }
    if (Merge->Partners.empty())
    {
        CloseMergeRequest(MergeId, FString::Printf("%s %s: the merge is off.", *Name, *Verb));
        return false;
    }
    if (ABwPlayerController* const Person = Player ? Cast<ABwPlayerController>(Player->GetOwningController()) : nullptr)
    {
        Person->ClientCloseMergeApproval(MergeId);
    }
    // A null player clears the entries of approvers who no longer exist, so they can't keep the
    // request waiting.
    Remove(Merge->Waiting, Player);
    PublishPendingMerges();
    return true;
}

// Carries out the merge with whatever partners are left and tells the requester how it went. It
// doesn't check that everyone has answered; callers do that first.
void FBwMerges::CompletePendingMerge(const int32 MergeId)
{
    using namespace BwMergeRequestsPrivate;
    const FBwPendingMerge* const Found = FindMerge(PendingMerges, MergeId);
    if (!Found)
    {
        return;
    }
    // Copied because the erase on the next line invalidates Found. Taking the request off the list
    // before merging means it can't be answered or completed a second time, and its towers no
    // longer count as waiting.
    const FBwPendingMerge Merge = *Found;
    std::erase_if(PendingMerges, [MergeId](const FBwPendingMerge& Entry) { return Entry.Id == MergeId; });
    PublishPendingMerges();

    TArray<ABwTowerBase*> Feeders;
    for (const TWeakObjectPtr<ABwTowerBase>& Partner : Merge.Partners)
    {
        // Towers may have been sold or destroyed during the wait, so only those still standing are
        // passed on.
        if (ABwTowerBase* const Tower = Partner.Get(); IsValid(Tower) && !Tower->IsActorBeingDestroyed())
        {
            Feeders.push_back(Tower);
        }
    }
    AController* const Requester = Merge.Requester.Get();
    ABwTowerBase* const First = Merge.First.Get();
    ABwTowerBase* Merged = nullptr;
    FString Outcome;
    // Up to 20 seconds may have gone by since the request was checked, so the requester, the
    // towers and the match are tested again.
    if (!IsValid(Requester))
    {
        Outcome = "Whoever asked for the merge has left.";
    }
    else if (!IsValid(First) || First->IsActorBeingDestroyed() || Feeders.empty())
    {
        Outcome = "The towers to merge are gone.";
    }
    else if (GameMode.IsMatchOver())
    {
        Outcome = BwActionRefusals::MatchOver;
    }
    else
    {
        Outcome = ExecuteMerge(Requester, First, Feeders, &Merged);
    }

    // Success is judged by the tower and not by Outcome, because ExecuteMerge also returns text
    // when it merged some feeders and skipped others. That text is then added to the good news.
    if (Merged)
    {
        TArray<FString> Names;
        for (const TWeakObjectPtr<ABwPlayerState>& Approver : Merge.Approvers)
        {
            // Approvers still lists those who declined or timed out, so they are filtered out
            // before being thanked.
            if (const ABwPlayerState* const Player = Approver.Get(); Player && !Holds(Merge.Declined, Player))
            {
                Names.push_back(Player->GetPlayerName());
            }
        }
        const FString Into = SpecName(Merged);
        FString Text = Names.empty()
                           ? FString::Printf("Merged into %s.", *Into)
                           : FString::Printf("%s approved: merged into %s!", *JoinNames(Names, " and "), *Into);
        if (!Outcome.IsEmpty())
        {
            Text += " " + Outcome;
        }
        if (!Merge.Notes.empty())
        {
            Text += FString::Printf(" Left out: %s.", *JoinNames(Merge.Notes, "; "));
        }
        Outcome = Text;
    }
    if (ABwPlayerController* const Person = Cast<ABwPlayerController>(Requester))
    {
        Person->ClientMergeOutcome(MergeId, Outcome, Merged != nullptr);
    }
    else if (ABwAIPlayer* const AI = Cast<ABwAIPlayer>(Requester))
    {
        AI->ExplainMergeRefusal(Merged != nullptr, nullptr, FBwMergeReason());
    }
}

// Calls a request off without merging. The entry is copied and erased first, then the people
// concerned are told from the copy.
void FBwMerges::CloseMergeRequest(const int32 MergeId, const FString& Outcome)
{
    using namespace BwMergeRequestsPrivate;
    const FBwPendingMerge* const Found = FindMerge(PendingMerges, MergeId);
    if (!Found)
    {
        return;
    }
    const FBwPendingMerge Merge = *Found;
    // Subtracting the start of the array turns the pointer into an index for erase.
    PendingMerges.erase(PendingMerges.begin() + (Found - PendingMerges.data()));
    PublishPendingMerges();
    // Closes the question for those who haven't answered. A player whose no ended the merge is
    // still on this list when DropFromPendingMerge calls here, so their prompt closes too.
    for (const TWeakObjectPtr<ABwPlayerState>& Waiting : Merge.Waiting)
    {
        const ABwPlayerState* const Player = Waiting.Get();
        if (ABwPlayerController* const Person =
                Player ? Cast<ABwPlayerController>(Player->GetOwningController()) : nullptr)
        {
            Person->ClientCloseMergeApproval(MergeId);
        }
    }
    AController* const Requester = Merge.Requester.Get();
    // An empty outcome keeps a person from getting a message, which suits a requester who is
    // leaving. An AI requester is told either way, along with who declined and why if that was
    // recorded.
    if (ABwPlayerController* const Person = Cast<ABwPlayerController>(Requester); Person && !Outcome.IsEmpty())
    {
        Person->ClientMergeOutcome(MergeId, Outcome, false);
    }
    else if (ABwAIPlayer* const AI = Cast<ABwAIPlayer>(Requester))
    {
        AI->ExplainMergeRefusal(false, Merge.ReasonBy.Get(), Merge.Reason);
    }
}

void FBwMerges::TimeOutMergeRequests()
{
    const UWorld* const World = GameMode.GetWorld();
    if (!World)
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    // Backwards, because handling a request can remove it from the list. The index is tested
    // against the size again in case more than one entry went away.
    for (int32 Index = static_cast<int32>(PendingMerges.size()) - 1; Index >= 0; --Index)
    {
        if (Index >= static_cast<int32>(PendingMerges.size()) || !(PendingMerges[Index].Deadline < Now))
        {
            continue;
        }
        UE_LOG(LogBwCore, Log, "A merge request timed out.");
        const int32 Id = PendingMerges[Index].Id;
        // A copy, because DropFromPendingMerge removes players from the original while this loop
        // runs.
        const TArray<TWeakObjectPtr<ABwPlayerState>> Waiting = PendingMerges[Index].Waiting;
        bool bOff = false;
        for (const TWeakObjectPtr<ABwPlayerState>& Approver : Waiting)
        {
            // Silence counts as a no: the player's towers are taken out. If that ends the request,
            // it has already been closed and must not be completed below.
            if (!DropFromPendingMerge(Id, Approver.Get(), "didn't answer"))
            {
                bOff = true;
                break;
            }
        }
        if (!bOff)
        {
            // Everyone still waited for has been dropped, so the merge goes ahead with the towers
            // of those who approved and any that needed no approval.
            CompletePendingMerge(Id);
        }
    }
}

// Rebuilds the whole list instead of patching it, so an empty PendingMerges also clears what was
// shown before.
void FBwMerges::PublishPendingMerges()
{
    using namespace BwMergeRequestsPrivate;
    ABwGameState* const State = GameMode.GetBwGameState();
    if (!State)
    {
        return;
    }
    const double RealNow = GameMode.GetWorld() ? GameMode.GetWorld()->GetRealTimeSeconds() : 0.0;
    TArray<FBwPendingMergeView> Views;
    for (const FBwPendingMerge& Merge : PendingMerges)
    {
        FBwPendingMergeView& View = Views.emplace_back();
        View.Id = Merge.Id;
        View.Requester = BwGetPlayerState(Merge.Requester.Get());
        View.First = Merge.First.Get();
        for (const TWeakObjectPtr<ABwTowerBase>& Partner : Merge.Partners)
        {
            if (ABwTowerBase* const Tower = Partner.Get())
            {
                View.Partners.push_back(Tower);
            }
        }
        for (const TWeakObjectPtr<ABwPlayerState>& Approver : Merge.Approvers)
        {
            ABwPlayerState* const Player = Approver.Get();
            if (!Player)
            {
                continue;
            }
            FBwMergeApprover& Entry = View.Approvers.emplace_back();
            Entry.Player = Player;
            // Declined is tested first so that a no wins over an earlier yes. Someone asked who is
            // on neither list must have approved.
            Entry.Answer = Holds(Merge.Declined, Player)  ? EBwApproval::Declined
                           : Holds(Merge.Waiting, Player) ? EBwApproval::Waiting
                                                          : EBwApproval::Approved;
        }
        // Sent as time left, not as a deadline, and held at zero. A deadline of 125.0 gives 6.5 at
        // 118.5 and 0 at 126.
        View.SecondsLeft = static_cast<float>(std::max(Merge.Deadline - RealNow, 0.0));
    }
    State->SetPendingMerges(Views);
}

// Called for a departing player, who may have asked for a merge, been asked about one, or both.
// Ids are gathered first because closing or dropping changes PendingMerges, which would break a
// loop over it.
void FBwMerges::DropPlayerWhoLeft(const AController* Exiting, ABwPlayerState* Leaver)
{
    using namespace BwMergeRequestsPrivate;
    TArray<int32> Asked;
    TArray<int32> ToApprove;
    for (const FBwPendingMerge& Merge : PendingMerges)
    {
        if (Exiting && Merge.Requester.Get() == Exiting)
        {
            Asked.push_back(Merge.Id);
        }
        else if (Leaver && Holds(Merge.Approvers, Leaver))
        {
            ToApprove.push_back(Merge.Id);
        }
    }
    for (const int32 Id : Asked)
    {
        // The empty outcome spares the leaving requester a message, while approvers still waiting
        // have their prompts closed.
        CloseMergeRequest(Id, FString());
        UE_LOG(LogBwCore, Log, "%s left: the merge they asked for is off.",
               Leaver ? *Leaver->GetPlayerName() : "A player");
    }
    for (const int32 Id : ToApprove)
    {
        if (!DropFromPendingMerge(Id, Leaver, "left the game"))
        {
            continue;
        }
        const auto Still = std::find_if(PendingMerges.begin(), PendingMerges.end(),
                                        [Id](const FBwPendingMerge& Merge) { return Merge.Id == Id; });
        // The leaver may have been the last one waited for, in which case no further answer will
        // come to set off the merge. If others still have to answer, the request stays open.
        if (Still != PendingMerges.end() && Still->Waiting.empty())
        {
            CompletePendingMerge(Id);
        }
    }
}
