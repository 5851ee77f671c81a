#pragma once

#include "OnlineServices.h"

// Online services for tests: configured and signed in as LocalUserId. Boards answer at once from Boards (a board
// not there is not found); sanction queries wait in PendingSanctions until the test answers them, in any order.
class FBwFakeOnlineServices final : public IOnlineServices
{
public:
    struct FPendingSanction
    {
        FString UserId;
        FPlayerSanctionsDone Done;
    };

    bool IsConfigured() const override { return true; }
    FString GetLocalUserId() const override { return LocalUserId; }

    void QueryLeaderboardRanks(const FString& LeaderboardId, const FString&, FLeaderboardRanksDone Done) override
    {
        ++BoardQueries;
        const auto Found = Boards.find(LeaderboardId);
        if (Found == Boards.end())
        {
            Done(EOnlineResult::NotFound, {});
            return;
        }
        Done(EOnlineResult::Success, Found->second);
    }

    void QueryActivePlayerSanctions(const FString& TargetUserId, const FString&, FPlayerSanctionsDone Done) override
    {
        PendingSanctions.push_back({TargetUserId, std::move(Done)});
    }

    // Sign-ins again wait in PendingSignIns, their names in SignInNames, until the test answers the oldest.
    void SignInAgain(const FString& DisplayName, FSignInDone Done) override
    {
        SignInNames.push_back(DisplayName);
        PendingSignIns.push_back(std::move(Done));
    }
    bool AnswerSignIn(const EOnlineResult Result)
    {
        if (PendingSignIns.empty())
        {
            return false;
        }
        const FSignInDone Done = std::move(PendingSignIns.front());
        PendingSignIns.erase(PendingSignIns.begin());
        Done(Result);
        return true;
    }
    // The sign-in at start answers at once: signed in as LocalUserId, or InvalidUser while it is empty; a device
    // id is always there already.
    void SignIn(const FString&, FSignInDone Done) override
    {
        ++SignIns;
        Done(LocalUserId.IsEmpty() ? EOnlineResult::InvalidUser : EOnlineResult::Success);
    }
    void CreateDeviceId(const FString&, FSignInDone Done) override { Done(EOnlineResult::DuplicateNotAllowed); }
    void SetSignInLapseNotice(TFunction<void()> Notice) override
    {
        LapseNotice = std::move(Notice);
        ++LapseNoticeSets;
    }

    // Answers the waiting query about UserId; false when none waits.
    bool Answer(const FString& UserId, const EOnlineResult Result, const TArray<FOnlinePlayerSanction>& Sanctions = {})
    {
        for (auto It = PendingSanctions.begin(); It != PendingSanctions.end(); ++It)
        {
            if (It->UserId == UserId)
            {
                const FPlayerSanctionsDone Done = std::move(It->Done);
                PendingSanctions.erase(It);
                Done(Result, Sanctions);
                return true;
            }
        }
        return false;
    }

    // The ids asked about and not yet answered, in the order they were asked.
    TArray<FString> PendingIds() const
    {
        TArray<FString> Ids;
        for (const FPendingSanction& Pending : PendingSanctions)
        {
            Ids.push_back(Pending.UserId);
        }
        return Ids;
    }

    FString LocalUserId = "0000000000000000000000000000aaaa";
    TMap<FString, TArray<FOnlineLeaderboardRecord>> Boards;
    TArray<FPendingSanction> PendingSanctions;
    int32 BoardQueries = 0;
    TArray<FString> SignInNames;
    TArray<FSignInDone> PendingSignIns;
    TFunction<void()> LapseNotice;
    int32 LapseNoticeSets = 0;
    int32 SignIns = 0;
};
