#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <string>
#include <unordered_map>
#include <utility>

// Which files folders hold, each folder read once and its list kept while the folder is unchanged: the asset
// loader asks for every media kind's file beside each asset, and a folder of a hundred sounds then costs a stat of
// the folder per asset rather than one per kind.
//
// A kept list answers only while its folder is the same folder with the same change time, checked at each Find.
// File systems stamp changes with a coarse tick of the wall clock (milliseconds, whole seconds on some), so a file
// added in the same tick as the list was read would leave the stamp as it was: a folder changed less than
// SettleSeconds before it is read, by the wall clock, is not kept, and its questions go to the disk one name at a
// time until it has settled. A stamp ahead of the wall clock (set back since) may come round again, so it is not
// kept either; and a setting of the wall clock after a list was read can bring its stamp's tick back, so a list
// is read again once the wall clock no longer keeps step with a clock nobody sets. Links are asked of the disk
// each time, as what they point to can change while their folder does not.
class FFolderListings
{
public:
    static constexpr double DefaultSettleSeconds = 2.0;
    // A folder with more names is not kept: its questions go to the disk.
    static constexpr int32 MaxNames = 8192;
    // A wall clock that moved more than this against the steady one was set: slewing moves both alike and the two
    // reads lie microseconds apart, and only a setting of nearly SettleSeconds brings a kept stamp's tick back.
    static constexpr double ClockSetSeconds = 0.1;

    // The wall clock, which the file system stamps changes with, and a clock nobody sets, read together: seconds.
    struct FClockReading
    {
        double Wall = 0.0;
        double Steady = 0.0;
    };
    static FClockReading ReadClocks();

    // What one folder held when it was last found.
    class FListing
    {
    public:
        // What FPaths::FileExists says of the file Name (a bare name) in the folder.
        bool HasFile(const FString& Name) const;
        // The answers come from the list read; otherwise every question goes to the disk.
        bool IsKept() const { return bKept; }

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
        // The wall clock less the steady one when the list was read.
        double ClockOffset = 0.0;
        std::unordered_map<std::string, EEntry> Entries;
    };

    // InReadClocks gives the clocks the settle rule reads.
    explicit FFolderListings(double InSettleSeconds = DefaultSettleSeconds,
                             TFunction<FClockReading()> InReadClocks = &ReadClocks)
        : SettleSeconds(InSettleSeconds), ReadClocksNow(std::move(InReadClocks))
    {
    }

    // The folder's list, read again when the folder changed since it was last read. The reference holds until the
    // next Find.
    const FListing& Find(const FString& Folder);

private:
    // Fills the listing's names from its folder; false, with none, when the folder can't be read or holds too many.
    static bool ReadNames(FListing& Listing);

    double SettleSeconds;
    TFunction<FClockReading()> ReadClocksNow;
    std::unordered_map<std::string, FListing> Listings;
};
