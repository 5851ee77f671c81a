/*
 * Keeps the process's one online services object and hands it out, falling back to a built-in
 * object that refuses queries at once. The installed pointer is read afresh by each
 * GetOnlineServices call, so a caller that kept an earlier reference stays with the object it got
 * then. SetOnlineServices swaps the pointer.
 */
#include "OnlineServices.h"

#include "OnlineLog.h"

namespace
{
// Stands in when nothing is installed: every query fails at once, so callers finish instead of waiting for an
// answer that will never come.
class FOnlineServicesNotConfigured final : public IOnlineServices
{
public:
    bool IsConfigured() const override { return false; }
    FString GetLocalUserId() const override { return FString(); }

    void QueryLeaderboardRanks(const FString& LeaderboardId, const FString&, FLeaderboardRanksDone Done) override
    {
        UE_LOG(LogOnline, Verbose, "Online services: not configured, so the board %s can't be read.", *LeaderboardId);
        if (Done)
        {
            // Runs before this call returns, unlike an answer from real services, so callers must
            // cope with both.
            Done(EOnlineResult::NotConfigured, {});
        }
    }

    void QueryActivePlayerSanctions(const FString&, const FString&, FPlayerSanctionsDone Done) override
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured, {});
        }
    }
};

TSharedPtr<IOnlineServices>& InstalledOnlineServices()
{
    // Made on first use, so start-up order between source files doesn't matter.
    static TSharedPtr<IOnlineServices> Installed;
    return Installed;
}
} // namespace

const char* LexToString(const EOnlineResult Result)
{
    switch (Result)
    {
    case EOnlineResult::Success:
        return "Success";
    case EOnlineResult::NotConfigured:
        return "NotConfigured";
    case EOnlineResult::NotFound:
        return "NotFound";
    case EOnlineResult::InvalidUser:
        return "InvalidUser";
    case EOnlineResult::DuplicateNotAllowed:
        return "DuplicateNotAllowed";
    case EOnlineResult::Failed:
        // Shares the return below the switch, which also covers a value outside the enum.
        break;
    }
    return "Failed";
}

TSharedRef<IOnlineServices> GetOnlineServices()
{
    if (const TSharedPtr<IOnlineServices>& Installed = InstalledOnlineServices())
    {
        return Installed;
    }
    static const TSharedRef<IOnlineServices> NotConfigured = MakeShared<FOnlineServicesNotConfigured>();
    return NotConfigured;
}

void SetOnlineServices(TSharedPtr<IOnlineServices> Services)
{
    InstalledOnlineServices() = std::move(Services);
}
