/*
 * Keeps an object's path as text and takes it apart on request. SetPath trims the text and strips
 * the export form, the name getters cut at the separators, and IsValid gates both the lookup in
 * memory and the load, so a malformed path gives null without reaching either.
 */
#include "UObject/SoftObjectPath.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object) : Path(Object ? Object->GetPathName() : FString()) {}

void FSoftObjectPath::SetPath(const FString& InPath)
{
    Path = InPath.TrimStartAndEnd();
    // The export form, Class'/Game/X.X', holds the path between its quotes.
    int32 First = INDEX_NONE;
    int32 Last = INDEX_NONE;
    // For Class'/Game/X.X' First is 5 and Last is 15, so Mid(6, 9) keeps /Game/X.X. A lone quote
    // gives Last == First and the text stays as it is.
    if (Path.FindChar('\'', First) && Path.FindLastChar('\'', Last) && Last > First)
    {
        Path = Path.Mid(First + 1, Last - First - 1);
    }
}

FString FSoftObjectPath::GetLongPackageName() const
{
    int32 Dot = INDEX_NONE;
    return Path.FindChar('.', Dot) ? Path.Left(Dot) : Path;
}

FString FSoftObjectPath::GetAssetName() const
{
    int32 Dot = INDEX_NONE;
    if (!Path.FindChar('.', Dot))
    {
        return FString();
    }
    // The first name after the package, up to the next separator.
    int32 End = Dot + 1;
    while (End < Path.Len() && Path[End] != '.' && Path[End] != ':')
    {
        ++End;
    }
    return Path.Mid(Dot + 1, End - Dot - 1);
}

bool FSoftObjectPath::IsValid() const
{
    int32 Dot = INDEX_NONE;
    if (!Path.FindChar('.', Dot) || !IsValidPackageName(Path.Left(Dot)))
    {
        return false;
    }
    // Then names joined by "." or ":", none empty, none with a character that separates or escapes.
    int32 NameLength = 0;
    // Runs one step past the end, where a made-up '.' closes the last name, so "/Game/X." is
    // refused for its empty name.
    for (int32 Index = Dot + 1; Index <= Path.Len(); ++Index)
    {
        const char Character = Index < Path.Len() ? Path[Index] : '.';
        if (Character == '.' || Character == ':')
        {
            if (NameLength == 0)
            {
                return false;
            }
            NameLength = 0;
            continue;
        }
        // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        if (Character == '/' || Character == '\\' || Character == '"' || Character == '\'' ||
            static_cast<unsigned char>(Character) < 0x20 || Character == 0x7f)
        {
            return false;
        }
        ++NameLength;
    }
    return true;
}

UObject* FSoftObjectPath::ResolveObject() const
{
    return IsValid() ? StaticFindObject(nullptr, nullptr, Path) : nullptr;
}

UObject* FSoftObjectPath::TryLoad() const
{
    return IsValid() ? StaticLoadObject(nullptr, Path) : nullptr;
}
