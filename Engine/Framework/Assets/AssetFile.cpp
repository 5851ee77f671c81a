/*
 * Tells assets from maps and turns content files into JSON objects. ReadHeader takes the cheap way
 * first: ReadOpening fetches at most 4096 bytes and FHeaderScanner looks for the first key in
 * them. Whatever the scanner can't settle goes through ReadJsonObject and KindOfObject, so a scan
 * that gives up costs a full read but doesn't make the file unreadable. ReadJsonObject checks
 * existence and size before it loads the text, then hands it to ParseJsonObject.
 */
#include "Assets/AssetFile.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Serialization/Archive.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <string>

namespace BwAssetFilePrivate
{
// Enough for the opening of any file written in the authors' order.
constexpr int64 HeaderBytes = 4096;

// Reads the opening of a JSON object up to the value of its first key, without a full parser: a plain string
// key, then for "Class" a plain string value. False when the opening is not in that simple form (escapes,
// another order), and the file is then read whole.
class FHeaderScanner
{
public:
    // Keeps a reference, so the text must outlive the scanner.
    explicit FHeaderScanner(const FString& InText) : Text(InText) {}

    // On success the position rests on the first character of the value, so ReadPlainString can
    // follow at once.
    bool ReadFirstKey(FString& OutKey)
    {
        SkipByteOrderMark();
        SkipSpace();
        if (!Expect('{'))
        {
            return false;
        }
        SkipSpace();
        if (!ReadPlainString(OutKey))
        {
            return false;
        }
        SkipSpace();
        if (!Expect(':'))
        {
            return false;
        }
        SkipSpace();
        return true;
    }

    bool ReadPlainString(FString& OutText)
    {
        if (!Expect('"'))
        {
            return false;
        }
        const int32 Start = Position;
        while (Position < Text.Len() && Text[Position] != '"')
        {
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
            // negative, count as below 0x20 and end the scan.
            if (Text[Position] == '\\' || static_cast<unsigned char>(Text[Position]) < 0x20)
            {
                return false;
            }
            ++Position;
        }
        // The closing quote may lie past the bytes that were read, so a string cut off here isn't
        // taken for a whole one.
        if (Position >= Text.Len())
        {
            return false;
        }
        // For {"Class" the opening quote is at 1, Start is 2 and the loop stops at 7: Mid(2, 5)
        // gives Class, and the position moves on to 8.
        OutText = Text.Mid(Start, Position - Start);
        ++Position;
        return true;
    }

private:
    void SkipByteOrderMark()
    {
        if (Text.Len() >= 3 && static_cast<unsigned char>(Text[0]) == 0xEF &&
            static_cast<unsigned char>(Text[1]) == 0xBB && static_cast<unsigned char>(Text[2]) == 0xBF)
        {
            Position = 3;
        }
    }
    void SkipSpace()
    {
        while (Position < Text.Len() &&
               (Text[Position] == ' ' || Text[Position] == '\t' || Text[Position] == '\n' || Text[Position] == '\r'))
        {
            ++Position;
        }
    }
    bool Expect(const char Character)
    {
        if (Position < Text.Len() && Text[Position] == Character)
        {
            ++Position;
            return true;
        }
        return false;
    }

    const FString& Text;
    int32 Position = 0;
};

bool ReadOpening(const FString& Filename, FString& OutText)
{
    const TUniquePtr<FArchive> Reader = IFileManager::Get().CreateFileReader(Filename, FILEREAD_Silent);
    if (!Reader)
    {
        return false;
    }
    // A 300-byte file gives 300 bytes, a 10,000-byte one gives 4096.
    const int64 Count = std::min<int64>(Reader->TotalSize(), HeaderBytes);
    std::string Bytes(static_cast<size_t>(Count), '\0');
    Reader->Serialize(Bytes.data(), Count);
    if (Reader->IsError())
    {
        return false;
    }
    OutText = FString(std::move(Bytes));
    return true;
}

// "Class" is tried first, so an object with both keys counts as an asset; one with neither is
// Unreadable.
FAssetFile::EKind KindOfObject(const FJsonObject& Object, FString& OutClassText)
{
    if (Object.TryGetStringField("Class", OutClassText))
    {
        return FAssetFile::EKind::Asset;
    }
    const TArray<TSharedPtr<FJsonValue>>* Actors = nullptr;
    return Object.TryGetArrayField("Actors", Actors) ? FAssetFile::EKind::Map : FAssetFile::EKind::Unreadable;
}
} // namespace BwAssetFilePrivate

bool FAssetFile::ReadJsonObject(const FString& Filename, TSharedPtr<FJsonObject>& OutObject, FString& OutError)
{
    const int64 Size = IFileManager::Get().FileSize(Filename);
    if (Size < 0)
    {
        OutError = "there is no such file";
        return false;
    }
    if (Size > MaxBytes)
    {
        OutError = FString::Printf("the file is %lld bytes, more than the %lld a content file may have",
                                   static_cast<long long>(Size), static_cast<long long>(MaxBytes));
        return false;
    }
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, Filename, FILEREAD_Silent, MaxBytes))
    {
        OutError = "the file can't be read";
        return false;
    }
    return ParseJsonObject(Text, OutObject, OutError);
}

bool FAssetFile::ParseJsonObject(const FString& Text, TSharedPtr<FJsonObject>& OutObject, FString& OutError)
{
    const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
    // Parsed into a local, so OutObject keeps its old value on failure.
    TSharedPtr<FJsonObject> Object;
    if (!FJsonSerializer::Deserialize(Reader, Object) || !Object)
    {
        OutError = FString::Printf("the file is not a JSON object (%s)", *Reader->GetErrorMessage());
        return false;
    }
    OutObject = std::move(Object);
    return true;
}

FAssetFile::EKind FAssetFile::ReadHeader(const FString& Filename, FString& OutClassText)
{
    using namespace BwAssetFilePrivate;
    FString Opening;
    if (!ReadOpening(Filename, Opening))
    {
        return EKind::Unreadable;
    }
    FHeaderScanner Scanner(Opening);
    FString Key;
    // The first key settles the kind, and the rest of the file isn't checked: broken JSON further
    // on shows only when the file is read whole. A "Class" whose value isn't a plain string falls
    // through to the full read.
    if (Scanner.ReadFirstKey(Key))
    {
        FString ClassText;
        if (Key.Equals("Class", ESearchCase::IgnoreCase) && Scanner.ReadPlainString(ClassText))
        {
            OutClassText = ClassText;
            return EKind::Asset;
        }
        if (Key.Equals("Actors", ESearchCase::IgnoreCase))
        {
            return EKind::Map;
        }
    }
    TSharedPtr<FJsonObject> Object;
    FString Error;
    // The reason in Error is dropped here; a caller that needs it has to call ReadJsonObject
    // itself.
    return ReadJsonObject(Filename, Object, Error) ? KindOfObject(*Object, OutClassText) : EKind::Unreadable;
}
