/*
 * Gives callers a score reporter they can use without a null check: the one held for the whole
 * process, or a built-in one whose submit does nothing.
 */
#include "Online/BwScoreReporter.h"

namespace BwScoreReporterPrivate
{
class FSendsNothing final : public IBwScoreReporter
{
public:
    void SubmitScore(const FString&, const FBwScoreRecord&) override {}
};
} // namespace BwScoreReporterPrivate

BwSharedOnlineState& BwSharedOnlineState::Get()
{
    static BwSharedOnlineState Holder;
    return Holder;
}

void BwSharedOnlineState::Set(TSharedPtr<IBwScoreReporter> InReporter)
{
    Reporter = std::move(InReporter);
}

IBwScoreReporter& BwGetScoreReporter()
{
    static BwScoreReporterPrivate::FSendsNothing BuiltIn;
    IBwScoreReporter* const Registered = BwSharedOnlineState::Get().GetReporter();
    return Registered ? *Registered : BuiltIn;
}
