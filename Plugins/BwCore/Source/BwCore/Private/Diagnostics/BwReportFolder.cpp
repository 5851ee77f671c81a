#include "Diagnostics/BwReportFolder.h"

#include "Containers/Containers.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Serialization/Archive.h"

#include <algorithm>

bool BwReadFileTail(const FString& Source, const FString& Destination, const int64 Limit)
{
    const TUniquePtr<FArchive> Reader =
        IFileManager::Get().CreateFileReader(Source, FILEREAD_AllowWrite | FILEREAD_Silent);
    if (!Reader)
    {
        return false;
    }
    const int64 Size = Reader->TotalSize();
    const int64 Count = std::clamp<int64>(Size, 0, std::max<int64>(Limit, 0));
    TArray<uint8> Bytes(static_cast<size_t>(Count));
    Reader->Seek(Size - Count);
    Reader->Serialize(Bytes.data(), Count);
    if (Reader->IsError())
    {
        return false;
    }
    return FFileHelper::SaveArrayToFile(Bytes, Destination, FILEWRITE_Silent);
}
