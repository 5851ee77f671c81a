/*
 * Answers whether a folder holds a file from a list in memory while that list still holds good,
 * and from the disk otherwise. Find stats the folder and reads the clocks, then returns the stored
 * listing or resets it and refills it through ReadNames; HasFile on the result picks its source by
 * bKept. The listings sit in one map without a lock, so uses of one object must not overlap across
 * threads.
 */
#include "Files/FolderListings.h"

#include "Files/FileIo.h"
#include "Files/Paths.h"

#include <cmath>
#include <ctime>
#include <sys/stat.h>

namespace BwFolderListingsPrivate
{
double ToSeconds(const struct timespec& Time)
{
    return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) * 1e-9;
}

// Changed less than Seconds before the wall clock's reading, or stamped after it.
bool HasChangedWithin(const struct stat& Info, const double Wall, const double Seconds)
{
    const double Age = Wall - ToSeconds(Info.st_ctim);
    // The negated test also catches an age that isn't a number. With 2 seconds to settle, an age
    // of 1.5 or of -3 (a stamp ahead of the clock) counts as changed, and 2 doesn't.
    return !(Age >= Seconds);
}

bool IsClockSetSince(const double ClockOffset, const FFolderListings::FClockReading& Now)
{
    // If the offset was 1000.0 when the list was read, 1000.05 now still passes, while 1003.0
    // means the wall clock was set.
    return !(std::fabs(Now.Wall - Now.Steady - ClockOffset) <= FFolderListings::ClockSetSeconds);
}
} // namespace BwFolderListingsPrivate

FFolderListings::FClockReading FFolderListings::ReadClocks()
{
    struct timespec Wall = {};
    struct timespec Steady = {};
    ::clock_gettime(CLOCK_REALTIME, &Wall);
    // The boot clock runs on through a suspend, as the wall clock does.
    ::clock_gettime(CLOCK_BOOTTIME, &Steady);
    return FClockReading{BwFolderListingsPrivate::ToSeconds(Wall), BwFolderListingsPrivate::ToSeconds(Steady)};
}

bool FFolderListings::FListing::HasFile(const FString& Name) const
{
    if (!bKept)
    {
        return FPaths::FileExists(FPaths::Combine(Folder, Name));
    }
    const auto Found = Entries.find(Name.ToStdString());
    // A kept list is complete, so a name it lacks needs no trip to the disk. Names are matched by
    // exact case.
    if (Found == Entries.end())
    {
        return false;
    }
    return Found->second == EEntry::File ||
           (Found->second == EEntry::AskTheDisk && FPaths::FileExists(FPaths::Combine(Folder, Name)));
}

const FFolderListings::FListing& FFolderListings::Find(const FString& Folder)
{
    // Makes an unkept listing for a folder not asked for before, so missing folders get an entry
    // too.
    FListing& Listing = Listings[Folder.ToStdString()];
    struct stat Info = {};
    const bool bFolder = ::stat(*Folder, &Info) == 0 && S_ISDIR(Info.st_mode);
    const FClockReading Now = ReadClocksNow();
    // Device and inode catch another folder put in this one's place under the same path. The
    // change time is compared in its raw whole numbers, as a double would round the nanoseconds.
    if (bFolder && Listing.bKept && Listing.Device == static_cast<uint64>(Info.st_dev) &&
        Listing.Inode == static_cast<uint64>(Info.st_ino) &&
        Listing.ChangeSeconds == static_cast<int64>(Info.st_ctim.tv_sec) &&
        Listing.ChangeNanoseconds == static_cast<int64>(Info.st_ctim.tv_nsec) &&
        !BwFolderListingsPrivate::IsClockSetSince(Listing.ClockOffset, Now))
    {
        return Listing;
    }
    // Wipes the old names and bKept first, so each early return below leaves a listing that asks
    // the disk.
    Listing = FListing();
    Listing.Folder = Folder;
    // The folder was stat'd before it is read: a change while it is read leaves a newer stamp, seen next time.
    if (!bFolder || BwFolderListingsPrivate::HasChangedWithin(Info, Now.Wall, SettleSeconds) || !ReadNames(Listing))
    {
        return Listing;
    }
    Listing.bKept = true;
    Listing.ClockOffset = Now.Wall - Now.Steady;
    Listing.Device = static_cast<uint64>(Info.st_dev);
    Listing.Inode = static_cast<uint64>(Info.st_ino);
    Listing.ChangeSeconds = static_cast<int64>(Info.st_ctim.tv_sec);
    Listing.ChangeNanoseconds = static_cast<int64>(Info.st_ctim.tv_nsec);
    return Listing;
}

bool FFolderListings::ReadNames(FListing& Listing)
{
    bool bTooMany = false;
    const bool bRead =
        BwFileIo::ListFolder(Listing.Folder,
                             [&Listing, &bTooMany](const FString& Name, const BwFileIo::EFolderEntry Type)
                             {
                                 // Tested before adding: 8192 names fit, and one more marks the
                                 // folder as too large.
                                 if (static_cast<int32>(Listing.Entries.size()) >= MaxNames)
                                 {
                                     bTooMany = true;
                                     return;
                                 }
                                 FListing::EEntry Entry = FListing::EEntry::NoFile;
                                 if (Type == BwFileIo::EFolderEntry::File)
                                 {
                                     Entry = FListing::EEntry::File;
                                 }
                                 else if (Type == BwFileIo::EFolderEntry::Unknown)
                                 {
                                     Entry = FListing::EEntry::AskTheDisk;
                                 }
                                 Listing.Entries.emplace(Name.ToStdString(), Entry);
                             });
    if (!bRead || bTooMany)
    {
        // A partial list would report files beyond the cut as missing, so none of it is kept.
        Listing.Entries.clear();
        return false;
    }
    return true;
}
