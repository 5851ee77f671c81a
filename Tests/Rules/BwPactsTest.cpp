/*
 * Pins how votes are tallied: the result has one count per card on offer, in offer order, and a
 * vote for a name that isn't on offer is dropped.
 */
#include "Rules/BwPacts.h"

#include <gtest/gtest.h>

TEST(BwPacts, VotesAreCountedForTheCardsOnOfferOnly)
{
    const TArray<FName> Offer{"Pact.IronHides", "Pact.Giants", "Pact.ThickBlood"};
    EXPECT_EQ(BwCountPactVotes(Offer, {"Pact.Giants", "Pact.Giants", "Pact.IronHides", "Pact.Nope"}),
              (TArray<int32>{1, 2, 0}));
    EXPECT_EQ(BwCountPactVotes(Offer, {}), (TArray<int32>{0, 0, 0}));
    EXPECT_TRUE(BwCountPactVotes({}, {"Pact.Giants"}).empty());
    EXPECT_EQ(BwCountPactVotes({"Pact.Giants", "Pact.Giants"}, {"Pact.Giants"}), (TArray<int32>{1, 0}))
        << "a vote counts for the first card it names";
}
