/*
 * Maps the files below a folder to size-and-digest text, so that two readings can be compared for
 * files added, removed or changed between them.
 */
#include "BwFileDigests.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Hash/Blake3.h"
#include "Profile/BwProfileStore.h"

TMap<FString, FString> BwDigestFilesBelow(const FString& Folder, const TArray<FString>& LeftOut)
{
    // Saves still being written would land after the reading: the files are read as those saves leave them.
    FBwProfileStore::FinishWrites();
    TMap<FString, FString> Files;
    TArray<FString> Paths;
    IFileManager::Get().FindFilesRecursive(Paths, Folder, "*", true, false, true);
    for (const FString& Path : Paths)
    {
        bool bLeftOut = false;
        for (const FString& Skip : LeftOut)
        {
            // An empty entry is passed over, since every path starts with the empty text and it
            // would leave out all the files.
            bLeftOut = bLeftOut || (!Skip.IsEmpty() && Path.StartsWith(Skip));
        }
        if (bLeftOut)
        {
            continue;
        }
        TArray<uint8> Bytes;
        if (!FFileHelper::LoadFileToArray(Bytes, Path))
        {
            // The file still gets an entry, so its presence shows in a comparison even though its
            // content can't.
            Files[Path] = "unreadable";
            continue;
        }
        const FBlake3Hash Digest = FBlake3::HashBuffer(Bytes.data(), static_cast<int64>(Bytes.size()));
        FString Entry = FString::Printf("%d:", static_cast<int32>(Bytes.size()));
        for (const uint8 Byte : Digest.Bytes)
        {
            Entry += FString::Printf("%02x", Byte);
        }
        Files[Path] = Entry;
    }
    return Files;
}
