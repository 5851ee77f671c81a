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
    if (::stat(*Folder, &Info) != 0 || !S_ISDIR(Info.st_mode))
    {
        Listing = FListing();
        Listing.Folder = Folder;
        return Listing;
    }
    if (Listing.bKept && Listing.Device == static_cast<uint64>(Info.st_dev) &&
        Listing.Inode == static_cast<uint64>(Info.st_ino) &&
        Listing.ChangeSeconds == static_cast<int64>(Info.st_ctim.tv_sec) &&
        Listing.ChangeNanoseconds == static_cast<int64>(Info.st_ctim.tv_nsec))
    {
        return Listing;
    }
    // The folder was stat'd before it is read: a change while it is read leaves a newer stamp, seen next time.
    Listing = FListing();
    Listing.Folder = Folder;
    if (BwFolderListingsPrivate::HasChangedWithin(Info, SettleSeconds))
    {
        return Listing;
    }
    bool bTooMany = false;
    const bool bRead = BwFileIo::ListFolder(
        Folder,
        [&Listing, &bTooMany](const FString& Name, const BwFileIo::EFolderEntry Type)
        {
            if (static_cast<int32>(Listing.Entries.size()) >= MaxNames)
            {
                bTooMany = true;
                return;
            }
            Listing.Entries.emplace(Name.ToStdString(), Type == BwFileIo::EFolderEntry::File      ? FListing::EEntry::File
                                                        : Type == BwFileIo::EFolderEntry::Unknown ? FListing::EEntry::AskTheDisk
                                                                                                  : FListing::EEntry::NoFile);
        });
    if (!bRead || bTooMany)
    {
        Listing.Entries.clear();
        return Listing;
    }
    Listing.bKept = true;
    Listing.Device = static_cast<uint64>(Info.st_dev);
    Listing.Inode = static_cast<uint64>(Info.st_ino);
    Listing.ChangeSeconds = static_cast<int64>(Info.st_ctim.tv_sec);
    Listing.ChangeNanoseconds = static_cast<int64>(Info.st_ctim.tv_nsec);
    return Listing;
}
