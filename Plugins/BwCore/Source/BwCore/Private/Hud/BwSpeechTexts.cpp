#include "Hud/BwSpeechTexts.h"

#include <algorithm>
#include <cmath>

FString BwAskSuffix(const bool bAgreedPlan)
{
    return bAgreedPlan ? FString("  (you agreed: click to withdraw)") : FString("  (click to answer)");
}

FString BwMergeOfferBody(const FString& Asker, const bool bPlayerOwnsInto, const FString& FromName,
                         const FString& IntoName, const FString& ResultWithArticle)
{
    const FString Theirs = Asker + "'s";
    const FString FromOwner = bPlayerOwnsInto ? Theirs : FString("your");
    const FString IntoOwner = bPlayerOwnsInto ? FString("your") : Theirs;
    const FString Whose = bPlayerOwnsInto ? FString("yours") : Theirs;
    return FString::Printf("%s %s into %s %s makes %s, %s.", *FromOwner, *FromName, *IntoOwner, *IntoName,
                           *ResultWithArticle, *Whose);
}

int32 BwAskSecondsLeft(const double CloseAt, const double Now)
{
    return static_cast<int32>(std::max(0.0, std::ceil(CloseAt - Now)));
}
