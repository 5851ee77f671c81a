/*
 * Writes and reads named sections whose byte count precedes the body, with the archive's mode
 * choosing the direction. Both directions use Tell and Seek, so the archive must be seekable.
 */
#include "Profile/BwArchiveSection.h"

#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"

namespace BwArchiveSectionPrivate
{
void SaveSection(FArchive& Ar, FString Name, const TFunction<void(FArchive&, int64)>& Body)
{
    Ar << Name;
    const int64 LengthPosition = Ar.Tell();
    int64 Length = 0;
    // Holds the place until the size is known. With the length at 20, the body runs from 28 to,
    // say, 128; 100 is then written at 20.
    Ar << Length;
    const int64 BodyStart = Ar.Tell();
    Body(Ar, -1);
    const int64 BodyEnd = Ar.Tell();
    Length = BodyEnd - BodyStart;
    Ar.Seek(LengthPosition);
    Ar << Length;
    // Without this the next write would land on top of the body.
    Ar.Seek(BodyEnd);
}

void LoadSection(FArchive& Ar, const FString& Name, const TFunction<void(FArchive&, int64)>& Body)
{
    FString ReadName;
    int64 Length = 0;
    Ar << ReadName;
    Ar << Length;
    const int64 BodyStart = Ar.Tell();
    // Subtracting on the right avoids the overflow that BodyStart + Length could hit with a huge
    // length.
    if (Ar.IsError() || Length < 0 || Length > Ar.TotalSize() - BodyStart)
    {
        BwNoteSerialRefusal(FString::Printf("section \"%s\" claims %lld bytes, more than are left", *ReadName,
                                            static_cast<long long>(Length)));
        Ar.SetError();
        return;
    }
    if (!ReadName.Equals(Name, ESearchCase::IgnoreCase))
    {
        BwNoteSerialRefusal(FString::Printf("section \"%s\" where \"%s\" was expected", *ReadName, *Name));
        // The body never runs here, so whatever it would fill keeps its values.
        Ar.Seek(BodyStart + Length);
        return;
    }
    Body(Ar, BodyStart + Length);
    const int64 Consumed = Ar.Tell() - BodyStart;
    if (Consumed != Length)
    {
        BwNoteSerialRefusal(FString::Printf("section \"%s\" read %lld bytes of the %lld saved", *ReadName,
                                            static_cast<long long>(Consumed), static_cast<long long>(Length)));
    }
    Ar.Seek(BodyStart + Length);
}
} // namespace BwArchiveSectionPrivate

void BwArchiveSection(FArchive& Ar, const FString& Name, const TFunction<void(FArchive&, int64 End)>& Body)
{
    if (Ar.IsSaving())
    {
        BwArchiveSectionPrivate::SaveSection(Ar, Name, Body);
    }
    else
    {
        BwArchiveSectionPrivate::LoadSection(Ar, Name, Body);
    }
}

void BwArchiveSection(FArchive& Ar, const FString& Name, const TFunction<void(FArchive&)>& Body)
{
    // Naming the TFunction type selects the other overload.
    BwArchiveSection(Ar, Name, TFunction<void(FArchive&, int64)>([&Body](FArchive& Part, int64) { Body(Part); }));
}
