/*
 * Checks which role a personality is played as: its own Id when that names a role, otherwise the
 * role its weights come closest to. Each row builds a personality from an Id and five weights and
 * names the role expected.
 */
#include "AI/BwAISignaturePlans.h"

#include "Rules/BwAITypes.h"

#include <gtest/gtest.h>

namespace BwAIRolesTestPrivate
{
FBwAIPersonality MakePersonality(const char* Id, const float Damage, const float Crowd, const float Control,
                                 const float Support, const float Economy)
{
    FBwAIPersonality Made;
    Made.Id = FName(Id);
    Made.Damage = Damage;
    Made.Crowd = Crowd;
    Made.Control = Control;
    Made.Support = Support;
    Made.Economy = Economy;
    return Made;
}
} // namespace BwAIRolesTestPrivate

TEST(BwAIRolesTest, APersonalityPlaysAsTheRoleItNamesElseTheNearest)
{
    using BwAIRolesTestPrivate::MakePersonality;
    struct FCase
    {
        FBwAIPersonality Personality;
        const char* Role;
    };
    // The first two Ids are roles themselves, and Tutor has no weight but damage to show that the
    // weights don't decide then. The other five Ids differ from the role expected, so only their
    // weights can lead to it.
    const FCase Cases[] = {
        // A role's name wins whatever the weights say.
        {MakePersonality("Tutor", 2.0f, 0.0f, 0.0f, 0.0f, 0.0f), "Tutor"},
        {MakePersonality("Support", 1.2f, 1.0f, 0.8f, 0.8f, 0.0f), "Support"},
        // Even weights and no economy: the Apprentice exactly.
        {MakePersonality("Newbie", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f), "Apprentice"},
        {MakePersonality("Medic", 0.5f, 0.7f, 1.5f, 1.8f, 0.0f), "Support"},
        // Economy 8: an income share of 8 / 14, nearest the Economist's half.
        {MakePersonality("Banker", 1.0f, 1.0f, 0.7f, 0.5f, 8.0f), "Economist"},
        {MakePersonality("Striker", 1.4f, 1.0f, 0.7f, 0.7f, 0.0f), "Merger"},
        {MakePersonality("Mason", 1.0f, 1.3f, 1.0f, 0.6f, 0.0f), "Builder"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwNearestAIRole(Case.Personality), FName(Case.Role)) << *Case.Personality.Id.ToString();
    }
}
