/*
 * Words the notices about a player who leaves, is replaced by AI or returns, and holds the texts
 * and hooks for a host who leaves or goes quiet.
 */
#include "Players/BwPlayerNotice.h"

#include "GameFramework/PlayerState.h"
#include "Players/BwMoment.h"

namespace BwPlayerNoticeLocal
{
FString Towers(const int32 Count)
{
    return Count == 1 ? FString("1 tower") : FString::Printf("%d towers", Count);
}
} // namespace BwPlayerNoticeLocal

// Returns false for other kinds of moment and leaves Title and Detail as they were, so a caller
// must check the result before showing them.
bool FBwPlayerNotice::Text(const FBwMoment& Moment, FString& Title, FString& Detail)
{
    using namespace BwPlayerNoticeLocal;
    const FString Name = Moment.What.IsEmpty() ? FString("A player") : Moment.What;
    switch (Moment.Kind)
    {
    case EBwMoment::PlayerLeft:
        Title = FString::Printf("%s left the game", *Name);
        // A count of 1 gets its own sentence, 3 gives "Their 3 towers wait", and 0 or less leaves
        // the detail empty.
        Detail = Moment.Count == 1  ? FString("Their tower waits for them to come back")
                 : Moment.Count > 1 ? FString::Printf("Their %d towers wait for them to come back", Moment.Count)
                                    : FString();
        return true;
    case EBwMoment::PlayerTakenOver:
        Title = Moment.Other.IsEmpty() ? FString::Printf("%s's towers are now run by AI", *Name)
                                       : FString::Printf("%s's towers are now run by AI (%s)", *Name, *Moment.Other);
        Detail = Moment.Count >= 1
                     ? FString::Printf("It plays their %s and gold until they come back", *Towers(Moment.Count))
                     : FString();
        return true;
    case EBwMoment::PlayerBack:
        Title = FString::Printf("%s is back", *Name);
        // The count is tested first, so a return with no towers has no detail even when bBoss is
        // set. Here bBoss picks the wording in which an AI hands the towers back.
        Detail = Moment.Count < 1 ? FString()
                 : Moment.bBoss   ? FString::Printf("Their AI understudy handed back their %s", *Towers(Moment.Count))
                                  : FString::Printf("They have their %s again", *Towers(Moment.Count));
        return true;
    default:
        return false;
    }
}

FText BwHostLeftGameText()
{
    return NSLOCTEXT("BwCore", "HostLeftGame", "The host left, so the game ended. Your score so far is counted.");
}

FText BwLeftQuietHostText()
{
    return NSLOCTEXT("BwCore", "LeftQuietHost",
                     "You left: the host stopped answering. If they're still playing, join again; your towers and "
                     "gold wait.");
}

// The hook lives in a function static, created empty on the first call. Callers get a reference to
// that one object, so assigning through it binds the hook for everyone; test it before calling.
TFunction<void(const UObject&)>& BwOnHostLeavingHook()
{
    static TFunction<void(const UObject&)> Hook;
    return Hook;
}

TFunction<void(const UObject&)>& BwOnQuietHostLeaveHook()
{
    static TFunction<void(const UObject&)> Hook;
    return Hook;
}
