/*
 * Checks which named blanks a moment gives its text: each row builds one moment, asks for its
 * blanks with four lives left and compares them, joined into one string, with what its kind should
 * name.
 */
#include "Players/BwMomentBlanks.h"

#include "Engine/TestWorld.h"
#include "GameFramework/PlayerState.h"
#include "Players/BwMoment.h"

#include <gtest/gtest.h>

namespace BwMomentBlanksTest
{
// Joins the pairs in the map's own walking order. The expected strings rely on that order being
// alphabetical, as in enemy, lives, wave.
FString Joined(const TMap<FString, FString>& Blanks)
{
    FString Text;
    for (const auto& [Name, Value] : Blanks)
    {
        Text += Name + "=" + Value + ";";
    }
    return Text;
}

struct FCase
{
    EBwMoment Kind;
    bool bWithPlayer;
    const char* Expected;
};
} // namespace BwMomentBlanksTest

TEST(BwMomentBlanks, WaveAndLivesAlwaysThenWhatTheKindNames)
{
    using namespace BwMomentBlanksTest;
    FTestWorld World;
    APlayerState* const Ana = World->SpawnActor<APlayerState>();
    Ana->SetPlayerName("Ana");
    const FCase Cases[] = {
        {EBwMoment::LowLives, false, "lives=4;wave=12;"},
        {EBwMoment::LifeLost, false, "enemy=Ogre;lives=4;wave=12;"},
        {EBwMoment::BossDown, false, "boss=Ogre;lives=4;wave=12;"},
        {EBwMoment::SignatureMade, false, "lives=4;merged=Ogre;player=;wave=12;"},
        {EBwMoment::SignatureMade, true, "lives=4;merged=Ogre;player=Ana;wave=12;"},
        // A merge's player is the caster's to fill.
        {EBwMoment::MergeMade, true, "lives=4;wave=12;"},
        {EBwMoment::PlayerBack, true, "lives=4;wave=12;"},
    };
    for (const FCase& Case : Cases)
    {
        FBwMoment Moment(Case.Kind, 12);
        Moment.What = "Ogre";
        // Without a player, SignatureMade still expects its player blank, only empty, so a text
        // that names it has something to fill in.
        Moment.Who = Case.bWithPlayer ? Ana : nullptr;
        const FString Blanks = Joined(BwMomentBlanks(Moment, 4));
        EXPECT_TRUE(Blanks.Equals(Case.Expected, ESearchCase::CaseSensitive))
            << static_cast<int>(Case.Kind) << ": " << *Blanks;
    }
}
