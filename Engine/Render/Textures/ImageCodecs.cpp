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
void AppendToBytes(void* Context, void* Data, const int Size)
{
    TArray<uint8>& Bytes = *static_cast<TArray<uint8>*>(Context);
    const uint8* const Begin = static_cast<const uint8*>(Data);
    Bytes.insert(Bytes.end(), Begin, Begin + Size);
}
} // namespace BwImageCodecsPrivate

bool FImageCodecs::DecodeImage(const TArray<uint8>& FileBytes, FDecodedImage& OutImage, FString& OutError)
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

bool FImageCodecs::LoadImageFile(const FString& Filename, FDecodedImage& OutImage, FString& OutError)
{
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Filename, FILEREAD_None, MaxFileBytes))
    {
        OutError = FString::Printf("%s can't be read (missing, unreadable or over %lld bytes)", *Filename,
                                   static_cast<long long>(MaxFileBytes));
        return false;
    }
    return DecodeImage(Bytes, OutImage, OutError);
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
