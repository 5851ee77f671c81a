/*
 * Supplies one fixed personality for tests, a beginner with low placing and upgrading values and
 * no weight on merging, saving or economy.
 */
#include "AI/BwNewcomerPersonality.h"

#include "Rules/BwAITypes.h"

namespace BwNewcomerPersonalityPrivate
{
// Fields not set here, such as Lines, keep the defaults of FBwAIPersonality.
FBwAIPersonality MakeNewcomer()
{
    FBwAIPersonality Newcomer;
    Newcomer.Id = FName("Newcomer");
    Newcomer.DisplayName = NSLOCTEXT("BwAIPlanner", "Newcomer", "Newcomer");
    Newcomer.Description = NSLOCTEXT("BwAIPlanner", "NewcomerDescription",
                                     "A first-timer, for tests: builds where it happens to click and rarely upgrades.");
    Newcomer.Damage = 1.0f;
    Newcomer.Crowd = 1.0f;
    Newcomer.Control = 1.0f;
    Newcomer.Support = 0.5f;
    Newcomer.Economy = 0.0f;
    Newcomer.Merging = 0.0f;
    Newcomer.Saving = 0.0f;
    Newcomer.AskGain = 100.0f;
    Newcomer.AcceptGain = 0.0f;
    Newcomer.LineGap = 12.0f;
    Newcomer.bExplains = false;
    Newcomer.bLearns = false;
    Newcomer.Placing = 0.2f;
    Newcomer.Upgrading = 0.3f;
    return Newcomer;
}
} // namespace BwNewcomerPersonalityPrivate

const FBwAIPersonality& BwAIPlanner::NewcomerPersonality()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const FBwAIPersonality Newcomer = BwNewcomerPersonalityPrivate::MakeNewcomer();
    return Newcomer;
}
