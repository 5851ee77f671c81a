#include "Textures/ImageCodecs.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace BwImageCodecsPrivate
{
constexpr uint8 PngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8 JpegSignature[] = {0xFF, 0xD8, 0xFF};
// A Huffman table holds at most this many codes (one per byte value); stb_image writes past its tables otherwise.
constexpr int32 MaxHuffmanCodes = 256;

template <size_t N>
bool StartsWith(const TArray<uint8>& Bytes, const uint8 (&Signature)[N])
{
    return Bytes.size() >= N && std::memcmp(Bytes.data(), Signature, N) == 0;
}

// Which Huffman tables the file has defined so far: by class (0 DC, 1 AC) and slot (0 to 3).
using FHuffmanSlots = bool[2][4];

// The Huffman tables of one DHT segment: each a class and slot byte, sixteen counts of codes by length and then
// the codes, which must be no more than a table holds and lie within the segment. Marks the slots defined.
bool AreHuffmanTablesSound(const uint8* Segment, const size_t Length, FHuffmanSlots& Defined)
{
    size_t At = 0;
    while (At < Length)
    {
        if (Length - At < 17)
        {
            return false;
        }
        const uint8 Class = Segment[At] >> 4;
        const uint8 Slot = Segment[At] & 0x0F;
        if (Class > 1 || Slot > 3)
        {
            return false;
        }
        int32 Codes = 0;
        for (size_t Count = 1; Count <= 16; ++Count)
        {
            Codes += Segment[At + Count];
        }
        At += 17;
        if (Codes > MaxHuffmanCodes || static_cast<size_t>(Codes) > Length - At)
        {
            return false;
        }
        At += static_cast<size_t>(Codes);
        Defined[Class][Slot] = true;
    }
    return true;
}

// A scan's header (SOS): every table its components decode with must have been defined before it, since
// stb_image decodes with whatever an undefined table's memory holds. A baseline scan needs both of its tables
// (stb_image reads all 64 terms whatever the header says); of a progressive one, a DC scan that only refines (Ss
// 0, Ah above 0) reads bits without a table, and a scan that reaches past the DC term (Se above 0) needs the AC
// table.
bool AreScanTablesDefined(const uint8* Segment, const size_t Length, const bool bProgressive,
                          const FHuffmanSlots& Defined)
{
    if (Length < 1)
    {
        return false;
    }
    const size_t Components = Segment[0];
    if (Components < 1 || Length < 1 + Components * 2 + 3)
    {
        return false;
    }
    const uint8 SpectralStart = Segment[1 + Components * 2];
    const uint8 SpectralEnd = Segment[2 + Components * 2];
    const uint8 HighBit = Segment[3 + Components * 2] >> 4;
    for (size_t Component = 0; Component < Components; ++Component)
    {
        const uint8 Tables = Segment[2 + Component * 2];
        const uint8 DcSlot = Tables >> 4;
        const uint8 AcSlot = Tables & 0x0F;
        const bool bNeedsDc = !bProgressive || (SpectralStart == 0 && HighBit == 0);
        const bool bNeedsAc = !bProgressive || SpectralEnd > 0;
        if ((bNeedsDc && (DcSlot > 3 || !Defined[0][DcSlot])) || (bNeedsAc && (AcSlot > 3 || !Defined[1][AcSlot])))
        {
            return false;
        }
    }
    return true;
}

// A PNG's chunks, each its length, type, data and check, must each lie inside the file: stb_image sizes its buffer
// for the data a chunk claims before it reads it, so a few hundred bytes could ask for gigabytes.
bool ArePngChunksSound(const TArray<uint8>& Bytes, FString& OutError)
{
    const size_t Size = Bytes.size();
    size_t At = sizeof(PngSignature);
    while (Size - At >= 8)
    {
        const size_t Length = (static_cast<size_t>(Bytes[At]) << 24) | (static_cast<size_t>(Bytes[At + 1]) << 16) |
                              (static_cast<size_t>(Bytes[At + 2]) << 8) | Bytes[At + 3];
        if (Length > Size - At - 8 || Size - At - 8 - Length < 4)
        {
            OutError = "its PNG chunks run past the end of the file";
            return false;
        }
        if (std::memcmp(Bytes.data() + At + 4, "IEND", 4) == 0)
        {
            return true;
        }
        At += 12 + Length;
    }
    // A file cut short after a whole chunk: the decoder says what is missing.
    return true;
}

// Walks a JPEG's marker segments as stb_image does, passing over the data of each scan, and checks every Huffman
// table stb_image would build from them (a progressive image has tables between its scans too) and that each
// scan decodes with tables defined before it.
bool AreJpegTablesSound(const TArray<uint8>& Bytes, FString& OutError)
{
    const size_t Size = Bytes.size();
    FHuffmanSlots Defined = {};
    bool bProgressive = false;
    size_t At = 2;
    while (At + 1 < Size)
    {
        if (Bytes[At] != 0xFF)
        {
            // Entropy-coded data of a scan: on to the next marker that isn't a stuffed byte or a restart.
            ++At;
            continue;
        }
        const uint8 Marker = Bytes[At + 1];
        if (Marker == 0xFF || Marker == 0x00 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD8))
        {
            At += Marker == 0xFF ? 1 : 2;
            continue;
        }
        if (Marker == 0xD9)
        {
            return true;
        }
        // stb_image reads a segment cut short by the end of the file as if zeros followed.
        const size_t Length = Size - At >= 4 ? (static_cast<size_t>(Bytes[At + 2]) << 8) | Bytes[At + 3] : 0;
        if (Length < 2 || Length > Size - At - 2)
        {
            OutError = "its JPEG segments run past the end of the file";
            return false;
        }
        if (Marker == 0xC4 && !AreHuffmanTablesSound(Bytes.data() + At + 4, Length - 2, Defined))
        {
            OutError = "its JPEG Huffman tables are malformed";
            return false;
        }
        bProgressive = bProgressive || Marker == 0xC2;
        if (Marker == 0xDA && !AreScanTablesDefined(Bytes.data() + At + 4, Length - 2, bProgressive, Defined))
        {
            OutError = "a scan of the JPEG decodes with a Huffman table it never defined";
            return false;
        }
        At += 2 + Length;
    }
    // The last scan's data may be cut short: stb_image makes up the rest.
    return true;
}

void AppendToBytes(void* Context, void* Data, const int Size)
{
    TArray<uint8>& Bytes = *static_cast<TArray<uint8>*>(Context);
    const uint8* const Begin = static_cast<const uint8*>(Data);
    Bytes.insert(Bytes.end(), Begin, Begin + Size);
}
} // namespace BwImageCodecsPrivate

bool FImageCodecs::ReadImageSize(const TArray<uint8>& FileBytes, int32& OutWidth, int32& OutHeight, FString& OutError)
{
    if (FileBytes.empty())
    {
        OutError = "the file is empty";
        return false;
    }
    if (static_cast<int64>(FileBytes.size()) > MaxFileBytes || FileBytes.size() > static_cast<size_t>(INT_MAX))
    {
        OutError = FString::Printf("the file is over %lld bytes", static_cast<long long>(MaxFileBytes));
        return false;
    }
    // stb_image reads other formats too (BMP, GIF, TGA, PSD, HDR, PNM, PIC), which the game never takes.
    const bool bJpeg = BwImageCodecsPrivate::StartsWith(FileBytes, BwImageCodecsPrivate::JpegSignature);
    if (!bJpeg && !BwImageCodecsPrivate::StartsWith(FileBytes, BwImageCodecsPrivate::PngSignature))
    {
        OutError = "it is not an image that can be read (only PNG and JPEG are)";
        return false;
    }
    if (bJpeg ? !BwImageCodecsPrivate::AreJpegTablesSound(FileBytes, OutError)
              : !BwImageCodecsPrivate::ArePngChunksSound(FileBytes, OutError))
    {
        return false;
    }
    const int Length = static_cast<int>(FileBytes.size());
    int Width = 0;
    int Height = 0;
    int Channels = 0;
    if (!stbi_info_from_memory(FileBytes.data(), Length, &Width, &Height, &Channels))
    {
        OutError = FString::Printf("it is not an image that can be read (%s)", stbi_failure_reason());
        return false;
    }
    if (Width <= 0 || Height <= 0 || Width > MaxDimension || Height > MaxDimension)
    {
        OutError =
            FString::Printf("the image is %d x %d pixels; at most %d on a side are taken", Width, Height, MaxDimension);
        return false;
    }
    const int64 DecodedBytes = static_cast<int64>(Width) * Height * 4;
    if (DecodedBytes > MaxDecodedBytes)
    {
        constexpr int64 MiB = 1024 * 1024;
        OutError = FString::Printf("the image is %d x %d pixels and would decode to %lld MB; at most %lld MB are taken",
                                   Width, Height, static_cast<long long>((DecodedBytes + MiB - 1) / MiB),
                                   static_cast<long long>(MaxDecodedBytes / MiB));
        return false;
    }
    OutWidth = Width;
    OutHeight = Height;
    return true;
}

bool FImageCodecs::DecodeImage(const TArray<uint8>& FileBytes, FDecodedImage& OutImage, FString& OutError)
{
    int32 Width = 0;
    int32 Height = 0;
    if (!ReadImageSize(FileBytes, Width, Height, OutError))
    {
        return false;
    }
    const int Length = static_cast<int>(FileBytes.size());
    int Channels = 0;
    stbi_uc* const Decoded = stbi_load_from_memory(FileBytes.data(), Length, &Width, &Height, &Channels, 4);
    if (!Decoded)
    {
        OutError = FString::Printf("the image could not be decoded (%s)", stbi_failure_reason());
        return false;
    }
    OutImage.Width = Width;
    OutImage.Height = Height;
    OutImage.Pixels.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (size_t Index = 0; Index < OutImage.Pixels.size(); ++Index)
    {
        const stbi_uc* const Pixel = Decoded + Index * 4;
        OutImage.Pixels[Index] = FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
    }
    stbi_image_free(Decoded);
    return true;
}

bool FImageCodecs::LoadImageBytes(const FString& Filename, TArray<uint8>& OutBytes, FString& OutError)
{
    if (!FFileHelper::LoadFileToArray(OutBytes, Filename, FILEREAD_None, MaxFileBytes))
    {
        OutError = FString::Printf("%s can't be read (missing, unreadable or over %lld bytes)", *Filename,
                                   static_cast<long long>(MaxFileBytes));
        return false;
    }
    return true;
}

bool FImageCodecs::LoadImageFile(const FString& Filename, FDecodedImage& OutImage, FString& OutError)
{
    TArray<uint8> Bytes;
    return LoadImageBytes(Filename, Bytes, OutError) && DecodeImage(Bytes, OutImage, OutError);
}

bool FImageCodecs::EncodePng(const uint8* Rgba, const int32 Width, const int32 Height, TArray<uint8>& OutPngBytes)
{
    OutPngBytes.clear();
    if (!Rgba || Width <= 0 || Height <= 0)
    {
        return false;
    }
    return stbi_write_png_to_func(&BwImageCodecsPrivate::AppendToBytes, &OutPngBytes, Width, Height, 4, Rgba,
                                  Width * 4) != 0;
}

bool FImageCodecs::SavePngFile(const FString& Filename, const uint8* Rgba, const int32 Width, const int32 Height,
                               FString& OutError)
{
    TArray<uint8> Png;
    if (!EncodePng(Rgba, Width, Height, Png))
    {
        OutError = FString::Printf("a %d x %d image could not be encoded", Width, Height);
        return false;
    }
    const FString Folder = FPaths::GetPath(Filename);
    if (!Folder.IsEmpty() && !FPaths::DirectoryExists(Folder) && !IFileManager::Get().MakeDirectory(Folder, true))
    {
        OutError = FString::Printf("the folder %s could not be made", *Folder);
        return false;
    }
    if (!FFileHelper::SaveArrayToFile(Png, Filename))
    {
        OutError = FString::Printf("%s could not be written", *Filename);
        return false;
    }
    return true;
}
