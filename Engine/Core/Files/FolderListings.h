#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <string>
#include <unordered_map>

// Which files folders hold, each folder read once and its list kept while the folder is unchanged: the asset
// loader asks for every media kind's file beside each asset, and a folder of a hundred sounds then costs a stat of
// the folder per asset rather than one per kind.
//
// A kept list answers only while its folder is the same folder with the same change time, checked at each Find.
// File systems stamp changes with a coarse clock (a tick of milliseconds, whole seconds on some), so a file added
// in the same tick as the list was read would leave the stamp as it was: a folder changed less than SettleSeconds
// before it is read is not kept, and its questions go to the disk one name at a time until it has settled. Links
// are asked of the disk each time, as what they point to can change while their folder does not.
class FFolderListings
{
public:
    static constexpr double DefaultSettleSeconds = 2.0;
    // A folder with more names is not kept: its questions go to the disk.
    static constexpr int32 MaxNames = 8192;

    // What one folder held when it was last found.
    class FListing
    {
    public:
        // What FPaths::FileExists says of the file Name (a bare name) in the folder.
        bool HasFile(const FString& Name) const;

    private:
        friend class FFolderListings;
        enum class EEntry : uint8
        {
            File,
            NoFile,
            AskTheDisk,
        };

        FString Folder;
        // Unkept, every question goes to the disk.
        bool bKept = false;
        uint64 Device = 0;
        uint64 Inode = 0;
        int64 ChangeSeconds = 0;
        int64 ChangeNanoseconds = 0;
        std::unordered_map<std::string, EEntry> Entries;
    };

    explicit FFolderListings(double InSettleSeconds = DefaultSettleSeconds) : SettleSeconds(InSettleSeconds) {}

    // The folder's list, read again when the folder changed since it was last read. The reference holds until the
    // next Find.
    const FListing& Find(const FString& Folder);

private:
    // Fills the listing's names from its folder; false, with none, when the folder can't be read or holds too many.
    static bool ReadNames(FListing& Listing);

    double SettleSeconds;
    std::unordered_map<std::string, FListing> Listings;
};
