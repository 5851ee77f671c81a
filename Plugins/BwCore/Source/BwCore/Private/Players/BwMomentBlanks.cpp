/*
 * Turns a moment into the named texts its lines can draw on: wave and lives go in before the
 * switch, so every kind has them, and a kind without a case of its own gets nothing more.
 */
#include "Players/BwMomentBlanks.h"

#include "GameFramework/PlayerState.h"
#include "Players/BwMoment.h"

TMap<FString, FString> BwMomentBlanks(const FBwMoment& Moment, const int32 Lives)
{
    TMap<FString, FString> Blanks;
    Blanks["wave"] = FString::FromInt(Moment.Wave);
    Blanks["lives"] = FString::FromInt(Lives);
    switch (Moment.Kind)
    {
    case EBwMoment::LifeLost:
        Blanks["enemy"] = Moment.What;
        break;
    case EBwMoment::BossDown:
        Blanks["boss"] = Moment.What;
        break;
    case EBwMoment::SignatureMade:
        Blanks["player"] = Moment.Who ? Moment.Who->GetPlayerName() : FString();
        Blanks["merged"] = Moment.What;
        break;
    default:
        break;
    }
    return Blanks;
}
