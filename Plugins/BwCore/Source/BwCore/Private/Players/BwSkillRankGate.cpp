#include "Players/BwSkillRankGate.h"

#include "Rules/BwSkillTypes.h"

#include <utility>

namespace BwSkillRankGateLocal
{
// Passes the ranks on as sent: what a player's ranks may be is checked when they are applied.
class FPassingGate final : public IBwSkillRankGate
{
public:
    void Apply(ABwPlayerState&, const TArray<FBwSkillRank>& Ranks,
               TFunction<void(const TArray<FBwSkillRank>&)> Done) override
    {
        Done(TArray<FBwSkillRank>(Ranks));
    }
};

TSharedPtr<IBwSkillRankGate>& Installed()
{
    static TSharedPtr<IBwSkillRankGate> Gate;
    return Gate;
}
} // namespace BwSkillRankGateLocal

IBwSkillRankGate& BwGetSkillRankGate()
{
    static BwSkillRankGateLocal::FPassingGate Passing;
    const TSharedPtr<IBwSkillRankGate>& Gate = BwSkillRankGateLocal::Installed();
    return Gate ? *Gate : Passing;
}

void BwSetSkillRankGate(TSharedPtr<IBwSkillRankGate> Gate)
{
    BwSkillRankGateLocal::Installed() = std::move(Gate);
}
