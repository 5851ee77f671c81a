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
    FBwCrewMember& Member = Crew.emplace_back();
    Member.Kind = Kind;
    Member.Seat = Seat;
    // An even taste until the player shows one.
    Member.TasteDamage = Member.TasteCrowd = Member.TasteControl = Member.TasteSupport = 0.25f;
    if (!CrewNames.empty())
    {
        const int32 Count = static_cast<int32>(CrewNames.size());
        Member.Name = CrewNames[(std::max(Seat, 1) - 1) % Count].ToString();
    }
    return Member;
}
