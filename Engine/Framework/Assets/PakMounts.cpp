/*
 * Overlays the entries of mounted packages on the plug-in folders they belong to, so that a file
 * path can be answered from a package. Mounting opens a package and puts it in one process-wide
 * list kept in order of precedence; a read walks that list and takes the first package that has
 * the path. One lock guards the list, and a read holds it to the end, so no package is unmounted
 * while its bytes are being read.
 */
#include "Assets/PakMounts.h"

#include "Assets/ContentLogs.h"
#include "Delegates/CoreDelegates.h"
#include "Files/PakFile.h"
#include "Files/Paths.h"

#include <algorithm>
#include <mutex>

namespace BwPakMountsPrivate
{
struct FMount
{
    TUniquePtr<FPakFile> Package;
    int32 Order = 0;
    // Mounts of equal order: the later wins.
    uint64 Sequence = 0;
};

struct FMounts
{
    std::mutex Lock;
    // Highest order first, then the latest.
    TArray<FMount> List;
    uint64 NextSequence = 0;
};

FMounts& GetMounts()
{
    static FMounts* const Mounts = new FMounts();
    return *Mounts;
}

// "<Plugin>/Content/" for a package in "<Plugin>/Content/Paks/..."; empty for one anywhere else.
FString MountPointOf(const FString& PakFile)
{
    const FString Marker = "/Content/Paks/";
    const int32 At = PakFile.Find(Marker, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    // "/P/Hedgerow/Content/Paks/Win/A.pak" gives "/P/Hedgerow/Content/". The search runs from the
    // end, so the innermost such folder counts, and a marker at the very start is refused because
    // no plug-in folder comes before it.
    return At > 0 ? PakFile.Left(At) + "/Content/" : FString();
}

// The mounted package holding the file, and its entry; both null when none does. Under the lock.
const FPakEntry* FindEntry(const FMounts& Mounts, const FString& Filename, const FPakFile*& OutPackage)
{
    // The list is in order of precedence, so the first hit wins; a package over the same folder
    // that lacks the file lets the next one answer.
    for (const FMount& Mount : Mounts.List)
    {
        const FString& Point = Mount.Package->GetMountPoint();
        if (!Filename.StartsWith(Point, ESearchCase::CaseSensitive))
        {
            continue;
        }
        if (const FPakEntry* const Entry = Mount.Package->Find(Filename.RightChop(Point.Len())))
        {
            OutPackage = Mount.Package.get();
            return Entry;
        }
    }
    OutPackage = nullptr;
    return nullptr;
}

[[maybe_unused]] const bool bPakSystemInstalled = (FCoreDelegates::MountPak.BindStatic(&FPakMounts::Mount), true);
} // namespace BwPakMountsPrivate

IPakFile* FPakMounts::Mount(const FString& PakFile, const int32 Order)
{
    using namespace BwPakMountsPrivate;
    const FString Full = FPaths::ConvertRelativePathToFull(PakFile);
    const FString MountPoint = MountPointOf(Full);
    if (MountPoint.IsEmpty())
    {
        UE_LOG(LogAssets, Warning, "The package %s isn't mounted: it doesn't lie in a plug-in's Content/Paks.", *Full);
        return nullptr;
    }
    FMounts& Mounts = GetMounts();
    {
        const std::lock_guard<std::mutex> Guard(Mounts.Lock);
        for (const FMount& Mount : Mounts.List)
        {
            if (Mount.Package->GetFilename() == Full)
            {
                // The package keeps the order it was first mounted with; the new Order isn't
                // applied.
                return Mount.Package.get();
            }
        }
    }
    FString Error;
    // Opened with the lock released, so reads on other threads needn't wait for it.
    TUniquePtr<FPakFile> Package = FPakFile::Open(Full, MountPoint, Error);
    if (!Package)
    {
        UE_LOG(LogAssets, Warning, "The package %s isn't mounted: %s.", *Full, *Error);
        return nullptr;
    }
    UE_LOG(LogAssets, Log, "Mounted the package %s (%d entries) over %s.", *Full,
           static_cast<int32>(Package->GetEntries().size()), *MountPoint);
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    // Taken before the move below empties Package; the object itself stays where it is when the
    // list grows.
    IPakFile* const Mounted = Package.get();
    FMount Made{std::move(Package), Order, Mounts.NextSequence++};
    // With orders 4, 2, 2, 0 in the list, a new 2 goes in at index 1, ahead of the older ones of
    // its order.
    const auto Before = std::find_if(Mounts.List.begin(), Mounts.List.end(),
                                     [Order](const FMount& Mount) { return Mount.Order <= Order; });
    Mounts.List.insert(Before, std::move(Made));
    return Mounted;
}

bool FPakMounts::Unmount(const FString& PakFile)
{
    BwPakMountsPrivate::FMounts& Mounts = BwPakMountsPrivate::GetMounts();
    const FString Full = FPaths::ConvertRelativePathToFull(PakFile);
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    const auto Found =
        std::find_if(Mounts.List.begin(), Mounts.List.end(),
                     [&Full](const BwPakMountsPrivate::FMount& Mount) { return Mount.Package->GetFilename() == Full; });
    if (Found == Mounts.List.end())
    {
        return false;
    }
    // The list owns the package, so pointers that Mount gave for it are dead from here on.
    Mounts.List.erase(Found);
    return true;
}

FPakMounts::ERead FPakMounts::ReadFile(const FString& Filename, const int64 MaxBytes, TArray<uint8>& OutBytes,
                                       FString& OutError)
{
    BwPakMountsPrivate::FMounts& Mounts = BwPakMountsPrivate::GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    const FPakFile* Package = nullptr;
    const FPakEntry* const Entry = BwPakMountsPrivate::FindEntry(Mounts, Filename, Package);
    if (!Entry)
    {
        return ERead::NotMounted;
    }
    // A failed read isn't retried in a package of lower precedence.
    return Package->Read(*Entry, MaxBytes, OutBytes, OutError) ? ERead::Read : ERead::Failed;
}

bool FPakMounts::HoldsFile(const FString& Filename)
{
    BwPakMountsPrivate::FMounts& Mounts = BwPakMountsPrivate::GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    const FPakFile* Package = nullptr;
    return BwPakMountsPrivate::FindEntry(Mounts, Filename, Package) != nullptr;
}
