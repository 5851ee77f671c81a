/*
 * Words the watching banner from the names the caller passes in.
 */
#include "Hud/BwWatchingTexts.h"

FString BwWatchingTitle(const TArray<FString>& BotNames)
{
    FString Who = "the AI";
    if (!BotNames.empty())
    {
        Who = BotNames.back();
        if (BotNames.size() > 1)
        {
            // The last name is held back for the "and": A, B and C give "A, B and C", while two
            // names join without a comma.
            const TArray<FString> AllButLast(BotNames.begin(), BotNames.end() - 1);
            Who = FString::Join(AllButLast, ", ") + " and " + BotNames.back();
        }
    }
    return FString::Printf("Watching %s play", *Who);
}

FString BwFollowLabel(const bool bFollowing, const FString& FollowName)
{
    if (!bFollowing)
    {
        return "Follow the action";
    }
    return FollowName.IsEmpty() ? FString("Following the action") : "Following " + FollowName;
}
