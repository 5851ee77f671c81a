#include "Files/FolderListings.h"

#include "Files/FileHelper.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace BwFolderListingsTest
{
struct FCase
{
    const char* What;
    TArray<const char*> Before;
    // Written after the first answers; the second answers must see them.
    TArray<const char*> After;
    const char* Asked;
    bool bFirst;
    bool bSecond;
};

const FCase Cases[] = {
    {"one file", {"Crit.wav"}, {}, "Crit.wav", true, true},
    {"two kinds beside one asset, the first", {"Crit.png", "Crit.wav"}, {}, "Crit.png", true, true},
    {"two kinds beside one asset, the second", {"Crit.png", "Crit.wav"}, {}, "Crit.wav", true, true},
    {"none", {"Other.wav"}, {}, "Crit.wav", false, false},
    {"another ending only", {"Crit.wav"}, {}, "Crit.wa", false, false},
    {"a folder of the name", {"Crit.wav/inner.txt"}, {}, "Crit.wav", false, false},
    {"a file added after the listing", {"Other.wav"}, {"Crit.wav"}, "Crit.wav", false, true},
};

void Write(const FTestFolder& Folder, const TArray<const char*>& Names)
{
    for (const char* const Name : Names)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Folder / Name)) << Name;
    }
}

// A settled folder is kept from its first listing; one written just now goes to the disk until it settles. Both
// must give the same answers.
void RunCases(const double SettleSeconds)
{
    for (const FCase& Case : Cases)
    {
        const FTestFolder Folder("FolderListings");
        Write(Folder, Case.Before);
        // Past the file system's clock tick, so that a change after the listing moves the folder's stamp.
        std::this_thread::sleep_for(std::chrono::milliseconds(SettleSeconds > 0 ? 0 : 30));
        FFolderListings Listings(SettleSeconds);
        EXPECT_EQ(Listings.Find(Folder.Get()).HasFile(Case.Asked), Case.bFirst) << Case.What;
        Write(Folder, Case.After);
        EXPECT_EQ(Listings.Find(Folder.Get()).HasFile(Case.Asked), Case.bSecond) << Case.What;
    }
}

// A folder found twice, by clocks that read as the case says: its stamp's age by the wall clock at the first Find,
// then the time that passes and how far the wall clock is set before the second.
struct FClockCase
{
    const char* What;
    double FirstAge;
    double Passing;
    double WallSet;
    bool bFirstKept;
    bool bSecondKept;
};

const FClockCase ClockCases[] = {
    {"settled", 10.0, 1.0, 0.0, true, true},
    {"changed just now", 0.5, 0.1, 0.0, false, false},
    {"changed just now, then settled", 0.5, 5.0, 0.0, false, true},
    {"stamped ahead of the wall clock, which was set back since", -100.0, 1.0, 0.0, false, false},
    {"the wall clock set back after the read, to just after the stamp", 10.0, 0.0, -9.8, true, false},
    {"the wall clock set forward after the read", 10.0, 0.0, 3600.0, true, true},
};
} // namespace BwFolderListingsTest

TEST(FolderListingsTest, AListingAnswersAsTheDiskDoesBeforeAndAfterAFileIsAdded)
{
    BwFolderListingsTest::RunCases(0.0);
    BwFolderListingsTest::RunCases(FFolderListings::DefaultSettleSeconds);
}

TEST(FolderListingsTest, LinksAndRemovedFilesAreAnsweredAsTheyAreNow)
{
    const FTestFolder Folder("FolderListings");
    const FTestFolder Outside("FolderListingsOutside");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Outside / "target.wav"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Folder / "Gone.wav"));
    ASSERT_EQ(::symlink(*(Outside / "target.wav"), *(Folder / "Linked.wav")), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FFolderListings Listings(0.0);
    EXPECT_TRUE(Listings.Find(Folder.Get()).HasFile("Linked.wav"));
    EXPECT_TRUE(Listings.Find(Folder.Get()).HasFile("Gone.wav"));

    // The link's folder is unchanged: only the disk knows its target went.
    ASSERT_EQ(::unlink(*(Outside / "target.wav")), 0);
    ASSERT_EQ(::unlink(*(Folder / "Gone.wav")), 0);
    EXPECT_FALSE(Listings.Find(Folder.Get()).HasFile("Linked.wav"));
    EXPECT_FALSE(Listings.Find(Folder.Get()).HasFile("Gone.wav"));
}

TEST(FolderListingsTest, AFolderMadeAfterItWasAskedForIsRead)
{
    const FTestFolder Parent("FolderListings");
    const FString Folder = Parent / "Later";
    FFolderListings Listings(0.0);
    EXPECT_FALSE(Listings.Find(Folder).HasFile("Crit.wav"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", FPaths::Combine(Folder, "Crit.wav")));
    EXPECT_TRUE(Listings.Find(Folder).HasFile("Crit.wav"));
}

TEST(FolderListingsTest, AFolderIsKeptOnceSettledByTheWallClockAndReadAgainWhenThatClockIsSet)
{
    using BwFolderListingsTest::FClockCase;
    for (const FClockCase& Case : BwFolderListingsTest::ClockCases)
    {
        const FTestFolder Folder("FolderListings");
        BwFolderListingsTest::Write(Folder, {"Crit.wav"});
        struct stat Info = {};
        ASSERT_EQ(::stat(*Folder.Get(), &Info), 0);
        const double Stamp =
            static_cast<double>(Info.st_ctim.tv_sec) + static_cast<double>(Info.st_ctim.tv_nsec) * 1e-9;
        FFolderListings::FClockReading Clocks{Stamp + Case.FirstAge, 5000.0};
        FFolderListings Listings(FFolderListings::DefaultSettleSeconds, [&Clocks] { return Clocks; });
        const FFolderListings::FListing& First = Listings.Find(Folder.Get());
        EXPECT_TRUE(First.HasFile("Crit.wav")) << Case.What;
        EXPECT_EQ(First.IsKept(), Case.bFirstKept) << Case.What;
        Clocks.Wall += Case.Passing + Case.WallSet;
        Clocks.Steady += Case.Passing;
        const FFolderListings::FListing& Second = Listings.Find(Folder.Get());
        EXPECT_TRUE(Second.HasFile("Crit.wav")) << Case.What;
        EXPECT_EQ(Second.IsKept(), Case.bSecondKept) << Case.What;
    }
}
