/*
 * Writes duel ghosts as text and reads one back. The text has four parts joined by "~": the name,
 * W or L with the wave, the score, and the wave scores joined by dots, with the scores in base 36.
 */
#include "Profile/BwDuels.h"

#include <gtest/gtest.h>

namespace BwDuelGhostTestPrivate
{
FBwDuelGhost MakeGhost(const FString& Name, const bool bFell, const int32 Wave, const int64 Score,
                       TArray<int64> WaveScores = {})
{
    FBwDuelGhost Ghost;
    Ghost.Name = Name;
    Ghost.bFell = bFell;
    Ghost.Wave = Wave;
    Ghost.Score = Score;
    Ghost.WaveScores = std::move(WaveScores);
    return Ghost;
}
} // namespace BwDuelGhostTestPrivate

TEST(BwDuelGhost, TheTextCarriesNameOutcomeAndScoresInBase36)
{
    using BwDuelGhostTestPrivate::MakeGhost;
    struct FCase
    {
        FBwDuelGhost Ghost;
        const char* Text;
    };
    // 1295 is 35 * 36 + 35, hence "zz", and 36 is "10". Characters with a meaning in the code,
    // such as "~", are dropped from names, white space becomes "_", and negative scores are
    // written as 0.
    const FCase Cases[] = {
        {MakeGhost("Ann Lee", false, 10, 1295, {36, 1295}), "Ann_Lee~W10~zz~10.zz"},
        {MakeGhost("Bob", true, 4, 10), "Bob~L4~a~"},
        {MakeGhost("~~~~", true, 3, 0, {0, 35}), "~L3~0~0.z"},
        {MakeGhost("a=b?c~d\te\nf", false, 1, -7, {-1}), "abcd_e_f~W1~0~0"},
        {MakeGhost("abcdefghijklmnopqrstuvwxyz0123", true, 12, 36), "abcdefghijklmnopqrstuvwx~L12~10~"},
        // Cut after 24 characters, never inside one.
        {MakeGhost("Zoë Zoë Zoë Zoë Zoë Zoë Zoë", false, 2, 1), "Zoë_Zoë_Zoë_Zoë_Zoë_Zoë_~W2~1~"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Ghost.ToText(), Case.Text) << *Case.Ghost.Name;
    }
}

TEST(BwDuelGhost, TheReaderTakesBackWhatTheWriterWrote)
{
    const FBwDuelGhost Ghost = BwDuelGhostTestPrivate::MakeGhost("Ann Lee", true, 3, 123456789, {100, 5000, 123456789});
    FBwDuelGhost Read;
    ASSERT_TRUE(FBwDuelGhost::Parse(Ghost.ToText(), Read)) << *Ghost.ToText();
    // The space was written as "_" and has to come back as a space.
    EXPECT_EQ(Read.Name, "Ann Lee");
    EXPECT_TRUE(Read.bFell);
    EXPECT_EQ(Read.Wave, 3);
    EXPECT_EQ(Read.Score, 123456789);
    EXPECT_EQ(Read.WaveScores, Ghost.WaveScores);
}
