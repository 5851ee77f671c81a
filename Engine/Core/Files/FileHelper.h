#pragma once

#include "Containers/Containers.h"
#include "Files/FileManager.h"
#include "Text/String.h"

// Whole-file loads and saves. Loads refuse files larger than their bound; saves make the folders above the
// file and replace it whole (or append with FILEWRITE_Append).
class FFileHelper
{
public:
    enum class EEncodingOptions : uint8
    {
        // Plain 8-bit text when every character is ASCII; otherwise UTF-8, which reads back the same text.
        AutoDetect,
        ForceUTF8WithoutBOM,
    };

    // The bound a load uses unless told otherwise: the largest file an array here can index.
    static constexpr int64 DefaultMaxBytes = 0x7fffffff;

    static bool LoadFileToArray(TArray<uint8>& Result, const FString& Filename, uint32 ReadFlags = FILEREAD_None,
                                int64 MaxBytes = DefaultMaxBytes);
    // Text in UTF-8 (with or without a byte-order mark) or UTF-16 with its byte-order mark, as UTF-8.
    static bool LoadFileToString(FString& Result, const FString& Filename, uint32 ReadFlags = FILEREAD_None,
                                 int64 MaxBytes = DefaultMaxBytes);
    // As LoadFileToString, of the file's last MaxBytes bytes at most; bOutCut tells that its start was left out
    // (the first line read may then be a piece of one).
    static bool LoadFileTailToString(FString& Result, const FString& Filename, int64 MaxBytes, bool& bOutCut);
    static bool SaveArrayToFile(const TArray<uint8>& Bytes, const FString& Filename,
                                uint32 WriteFlags = FILEWRITE_None);
    static bool SaveStringToFile(const FString& Text, const FString& Filename,
                                 EEncodingOptions Encoding = EEncodingOptions::AutoDetect,
                                 uint32 WriteFlags = FILEWRITE_None);

    // The text of file bytes: a UTF-8 byte-order mark is dropped, UTF-16 (either byte order, by its mark)
    // becomes UTF-8, anything else is taken as UTF-8 as it is.
    static FString BytesToString(const uint8* Bytes, int64 Count);
};
