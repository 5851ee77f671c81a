#include "Files/FolderListings.h"

#include "Files/FileIo.h"
#include "Files/Paths.h"

#include <ctime>
#include <sys/stat.h>

namespace BwFolderListingsPrivate
{
bool HasChangedWithin(const struct stat& Info, const double Seconds)
{
    struct timespec Now = {};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    const double Age = static_cast<double>(Now.tv_sec - Info.st_ctim.tv_sec) +
                       static_cast<double>(Now.tv_nsec - Info.st_ctim.tv_nsec) * 1e-9;
    return Age < Seconds;
}
} // namespace BwFolderListingsPrivate

bool FFolderListings::FListing::HasFile(const FString& Name) const
{
    if (!bKept)
    {
        return FPaths::FileExists(FPaths::Combine(Folder, Name));
    }
    const auto Found = Entries.find(Name.ToStdString());
    if (Found == Entries.end())
    {
        return false;
    }
    return Found->second == EEntry::File ||
           (Found->second == EEntry::AskTheDisk && FPaths::FileExists(FPaths::Combine(Folder, Name)));
}

const FFolderListings::FListing& FFolderListings::Find(const FString& Folder)
{
    FListing& Listing = Listings[Folder.ToStdString()];
    struct stat Info = {};
    const bool bFolder = ::stat(*Folder, &Info) == 0 && S_ISDIR(Info.st_mode);
    if (bFolder && Listing.bKept && Listing.Device == static_cast<uint64>(Info.st_dev) &&
        Listing.Inode == static_cast<uint64>(Info.st_ino) &&
        Listing.ChangeSeconds == static_cast<int64>(Info.st_ctim.tv_sec) &&
        Listing.ChangeNanoseconds == static_cast<int64>(Info.st_ctim.tv_nsec))
    {
        return Listing;
    }
    Listing = FListing();
    Listing.Folder = Folder;
    // The folder was stat'd before it is read: a change while it is read leaves a newer stamp, seen next time.
    if (!bFolder || BwFolderListingsPrivate::HasChangedWithin(Info, SettleSeconds) || !ReadNames(Listing))
    {
        return Listing;
    }
    Listing.bKept = true;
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
        Listing.Entries.clear();
        return false;
    }
    return true;
}
