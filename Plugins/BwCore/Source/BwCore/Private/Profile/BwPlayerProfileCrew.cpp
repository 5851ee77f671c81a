/*
 * Finds or creates the crew record of a kind and seat, and puts a member's four taste weights back
 * to their defaults when together they weigh next to nothing.
 */
#include "Profile/BwCrewMember.h"
#include "Profile/BwPlayerProfile.h"
#include "Text/Text.h"

#include <algorithm>

FBwCrewMember& UBwPlayerProfile::FindOrAddCrewMember(const FName Kind, const int32 Seat, const TArray<FText>& CrewNames)
{
    const auto Found =
        std::find_if(Crew.begin(), Crew.end(),
                     [Kind, Seat](const FBwCrewMember& Member) { return Member.Kind == Kind && Member.Seat == Seat; });
    if (Found != Crew.end())
    {
        return *Found;
    }
    // The reference returned points into Crew, so a later call that adds a member can leave it
    // dangling.
    FBwCrewMember& Member = Crew.emplace_back();
    Member.Kind = Kind;
    Member.Seat = Seat;
    if (!CrewNames.empty())
    {
        const int32 Count = static_cast<int32>(CrewNames.size());
        // With 4 names, seat 5 gets index (5 - 1) % 4 = 0, the same name as seat 1.
        Member.Name = CrewNames[(std::max(Seat, 1) - 1) % Count].ToString();
    }
    return Member;
}

bool BwMendUnlearnedTaste(FBwCrewMember& Member)
{
    const float Sum = std::max(Member.TasteDamage, 0.0f) + std::max(Member.TasteCrowd, 0.0f) +
                      std::max(Member.TasteControl, 0.0f) + std::max(Member.TasteSupport, 0.0f);
    if (Sum > 0.0001f)
    {
        return false;
    }
    const FBwCrewMember Even;
    Member.TasteDamage = Even.TasteDamage;
    Member.TasteCrowd = Even.TasteCrowd;
    Member.TasteControl = Even.TasteControl;
    Member.TasteSupport = Even.TasteSupport;
    return true;
}
