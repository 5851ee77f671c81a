/*
 * Keeps one process-wide skill rank service and hands it out by reference, falling back to a
 * static built-in one while nothing is plugged in. Setting and getting meet in the holder.
 */
#include "Players/BwSkillRankService.h"

#include "Rules/BwSkillTypes.h"

namespace BwSkillRankServiceLocal
{
// Passes the claim on unchanged: what a player's ranks may be is checked when they are applied.
class FTrustingService final : public IBwSkillRankService
{
public:
    void CheckSkillRanks(const FString&, const TArray<FBwSkillRank>& Claimed,
                         TFunction<void(const TArray<FBwSkillRank>&)> OnDecided) override
    {
        // The callback runs inside this call and gets the caller's own array by reference, so a
        // callback that keeps the ranks must copy them.
        OnDecided(Claimed);
    }
};

struct FBwSkillRankServiceHolder
{
    IBwSkillRankService* Service = nullptr;
    TSharedPtr<IBwSkillRankService> Owned;
};

FBwSkillRankServiceHolder& Holder()
{
    static FBwSkillRankServiceHolder Instance;
    return Instance;
}
} // namespace BwSkillRankServiceLocal

void BwSetSkillRankService(TSharedPtr<IBwSkillRankService> Service)
{
    BwSkillRankServiceLocal::FBwSkillRankServiceHolder& Holder = BwSkillRankServiceLocal::Holder();
    Holder.Owned = std::move(Service);
    // Read after the move, so the raw pointer follows the new owner, or turns null when null was
    // passed.
    Holder.Service = Holder.Owned.get();
}

IBwSkillRankService& BwGetSkillRankService()
{
    static BwSkillRankServiceLocal::FTrustingService Trusting;
    IBwSkillRankService* const Plugged = BwSkillRankServiceLocal::Holder().Service;
    return Plugged ? *Plugged : Trusting;
}
