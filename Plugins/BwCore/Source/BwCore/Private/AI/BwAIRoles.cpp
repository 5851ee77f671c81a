/*
 * Maps a personality to one of a fixed table of roles. A name match wins outright, whatever the
 * weights are; otherwise the smallest squared distance over the weights and income share decides.
 */
#include "AI/BwAIRoles.h"

#include "Rules/BwAITypes.h"

namespace BwAIRolesPrivate
{
struct FBwAIRole
{
    const char* Name;
    float Damage;
    float Crowd;
    float Control;
    float Support;
    float IncomeShare;
};

constexpr FBwAIRole Roles[] = {
    {"Merger", 1.2f, 1.0f, 0.8f, 0.8f, 0.0f},    {"Builder", 1.0f, 1.2f, 1.0f, 0.6f, 0.0f},
    {"Economist", 1.0f, 1.0f, 0.6f, 0.6f, 0.5f}, {"Support", 0.6f, 0.8f, 1.4f, 1.6f, 0.03f},
    {"Tutor", 0.8f, 1.0f, 1.0f, 1.0f, 0.05f},    {"Apprentice", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
};
static_assert(sizeof(Roles) / sizeof(Roles[0]) == 6, "the six AI roles");

float Squared(const float Value)
{
    return Value * Value;
}

// The income gap is doubled before squaring, so it counts four times as much as an equal gap in a
// weight: 0.5 apart adds 1.0 in income but 0.25 in damage. No root is taken, as only the order
// matters.
float DistanceTo(const FBwAIPersonality& Personality, const FBwAIRole& Role)
{
    return Squared(Personality.Damage - Role.Damage) + Squared(Personality.Crowd - Role.Crowd) +
           Squared(Personality.Control - Role.Control) + Squared(Personality.Support - Role.Support) +
           Squared(2.0f * (Personality.IncomeShare() - Role.IncomeShare));
}
} // namespace BwAIRolesPrivate

FName BwNearestAIRole(const FBwAIPersonality& Personality)
{
    using namespace BwAIRolesPrivate;
    for (const FBwAIRole& Role : Roles)
    {
        if (Personality.Id == FName(Role.Name))
        {
            return Personality.Id;
        }
    }
    const FBwAIRole* Nearest = &Roles[0];
    float Best = DistanceTo(Personality, Roles[0]);
    for (const FBwAIRole& Role : Roles)
    {
        const float Distance = DistanceTo(Personality, Role);
        // The strict comparison keeps the earlier role on a tie, so the order of the table
        // matters.
        if (Distance < Best)
        {
            Best = Distance;
            Nearest = &Role;
        }
    }
    return FName(Nearest->Name);
}
