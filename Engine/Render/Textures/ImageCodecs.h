#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Color.h"
#include "Text/String.h"

// An image in memory: rows from the top, each pixel an FColor (sRGB bytes as the file holds them).
struct FDecodedImage
{
    int32 Width = 0;
    int32 Height = 0;
    TArray<FColor> Pixels;
};

// PNG and JPEG in and PNG out, through Debian's stb. Sizes from outside are bounded: a file over MaxFileBytes, an
// image over MaxDimension pixels on a side or one whose pixels take over MaxDecodedBytes is refused before it is
// decoded (a file of a few hundred bytes may declare a picture of gigabytes).
class FImageCodecs
{
public:
    static constexpr int64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr int32 MaxDimension = 8192;
    // 4096 x 4096 at four bytes a pixel.
    static constexpr int64 MaxDecodedBytes = 64 * 1024 * 1024;

    // False, with the reason, for data that is no PNG or JPEG, or too big.
    static bool DecodeImage(const TArray<uint8>& FileBytes, FDecodedImage& OutImage, FString& OutError);
    // The size its header gives, checked as DecodeImage checks it, without decoding a pixel.
    static bool ReadImageSize(const TArray<uint8>& FileBytes, int32& OutWidth, int32& OutHeight, FString& OutError);
    static bool LoadImageFile(const FString& Filename, FDecodedImage& OutImage, FString& OutError);
    // The file's bytes, refused unread over MaxFileBytes, with LoadImageFile's reason.
    static bool LoadImageBytes(const FString& Filename, TArray<uint8>& OutBytes, FString& OutError);

    // RGBA bytes, Width x Height, rows from the top. The PNG is written deterministically: the same pixels give
    // the same bytes.
    static bool EncodePng(const uint8* Rgba, int32 Width, int32 Height, TArray<uint8>& OutPngBytes);
    // The folder is made when missing. False, with the reason, when the file can't be written.
    static bool SavePngFile(const FString& Filename, const uint8* Rgba, int32 Width, int32 Height, FString& OutError);
};
