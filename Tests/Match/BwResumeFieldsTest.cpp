/*
 * Round-trips the resume fields of the match state and of a player through memory: one world is
 * filled and written to a byte array, then a second world reads those bytes, so the figures can't
 * match through a shared object. The same serialize call works in both directions, and the archive
 * passed in decides which. Refusals are kept outside the archive, so a test clears them before it
 * reads and asks for them afterwards. One test also overwrites a count in the bytes to show that
 * the damage stays with its own field.
 */
#include "Players/BwResumeFields.h"
#include "BwMatchTestWorld.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(BwResumeFields, TheGameStateSectionReadsBackItsFigures)
{
    FBwMatchTestWorld Saved;
    ABwGameState& From = *Saved.State();
    From.Gold = 1234;
    From.Lives = 17;
    From.Score = 99999;
    From.Leaks = 3;
    From.WaveScores = {100, 250, 475};
    From.Pacts = {"Swift", "Stout"};
    From.SurgeKillsToGo = 12;
    From.Forecast.clear();
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwSerializeResumeStateFields(Writer, From);

    FBwMatchTestWorld Loaded;
    ABwGameState& To = *Loaded.State();
    BwClearSerialRefusal();
    FMemoryReader Reader(Bytes);
    BwSerializeResumeStateFields(Reader, To);
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_EQ(To.Gold, 1234);
    EXPECT_EQ(To.Lives, 17);
    EXPECT_EQ(To.Score, 99999);
    EXPECT_EQ(To.Leaks, 3);
    EXPECT_EQ(To.WaveScores, (TArray<int64>{100, 250, 475}));
    EXPECT_EQ(To.Pacts, (TArray<FName>{"Swift", "Stout"}));
    EXPECT_EQ(To.SurgeKillsToGo, 12);
    EXPECT_TRUE(To.Forecast.empty());
    // Ending exactly at the last byte shows that reading takes as many bytes as writing made; a
    // difference would shift whatever follows these fields in a longer stream.
    EXPECT_EQ(Reader.Tell(), static_cast<int64>(Bytes.size()));
}

TEST(BwResumeFields, AHugeWaveScoreCountIsRefusedAndTheRestStillReads)
{
    FBwMatchTestWorld Saved;
    ABwGameState& From = *Saved.State();
    From.WaveScores.clear();
    From.Pacts = {"Swift"};
    From.SurgeKillsToGo = 8;
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwSerializeResumeStateFields(Writer, From);
    // The count sits after gold (8), lives (4), score (8) and leaks (8).
    const int32 Huge = 67108865;
    // The saved wave scores are empty, so no elements follow the count. A reader that refuses the
    // count after taking its four bytes already stands at the pacts, which is why they still read.
    std::memcpy(Bytes.data() + 28, &Huge, sizeof(Huge));

    FBwMatchTestWorld Loaded;
    ABwGameState& To = *Loaded.State();
    // A value of its own before the read tells an array left alone from one emptied by the
    // refusal.
    To.WaveScores = {5};
    BwClearSerialRefusal();
    FMemoryReader Reader(Bytes);
    BwSerializeResumeStateFields(Reader, To);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(), "an array of 67108865");
    EXPECT_EQ(To.WaveScores, (TArray<int64>{5}));
    EXPECT_EQ(To.Pacts, (TArray<FName>{"Swift"}));
    EXPECT_EQ(To.SurgeKillsToGo, 8);
    // The refusal outlives the reader, so it is cleared here lest a later test find it.
    BwClearSerialRefusal();
}

TEST(BwResumeFields, APlayersRecordReadsBackEveryFigureAndIsSentToJoinersAtOnce)
{
    FBwMatchTestWorld Saved;
    ABwPlayerState& From = *Saved.GetWorld()->SpawnActor<ABwPlayerState>();
    From.Gold = 321;
    From.FocusKillsToGo = 4;
    From.ExtractKillsToGo = 9;
    From.DamageDealt = 12345.5;
    From.TowersBuilt = 14;
    From.KillScore = 777;
    From.FavouriteTower = "Thornspitter";
    From.FavouriteBuilt = 6;
    From.BuiltPerName = {{"Thornspitter", 6}, {"Bramblewall", 2}};
    From.MergesApproved = 3;
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    From.SerializeResumeFields(Writer);
    EXPECT_FALSE(From.bPendingNetUpdate) << "writing sends nothing";

    FBwMatchTestWorld Loaded;
    ABwPlayerState& To = *Loaded.GetWorld()->SpawnActor<ABwPlayerState>();
    // Cleared so that the true expected below can come only from the read.
    To.bPendingNetUpdate = false;
    BwClearSerialRefusal();
    FMemoryReader Reader(Bytes);
    To.SerializeResumeFields(Reader);
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    EXPECT_EQ(To.Gold, 321);
    EXPECT_EQ(To.FocusKillsToGo, 4);
    EXPECT_EQ(To.ExtractKillsToGo, 9);
    EXPECT_EQ(To.DamageDealt, 12345.5);
    EXPECT_EQ(To.TowersBuilt, 14);
    EXPECT_EQ(To.KillScore, 777);
    EXPECT_EQ(To.FavouriteTower.ToStdString(), "Thornspitter");
    EXPECT_EQ(To.FavouriteBuilt, 6);
    // Asserted, not just expected, because the next lines index the second entry. They also show
    // that the order of the entries is kept.
    ASSERT_EQ(To.BuiltPerName.size(), 2u);
    EXPECT_EQ(To.BuiltPerName[1].first.ToStdString(), "Bramblewall");
    EXPECT_EQ(To.BuiltPerName[1].second, 2);
    EXPECT_EQ(To.MergesApproved, 3);
    EXPECT_TRUE(To.bPendingNetUpdate) << "a joiner sees the restored figures without waiting";
    EXPECT_EQ(Reader.Tell(), static_cast<int64>(Bytes.size()));
}
