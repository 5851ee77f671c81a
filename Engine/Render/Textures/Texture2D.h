#pragma once

#include "Containers/Containers.h"
#include "Materials/Texture.h"
#include "Math/Color.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "Texture2D.generated.h"

// The pixel layouts a texture keeps. The numbers are the engine's.
UENUM()
enum EPixelFormat : uint8
{
    PF_Unknown = 0,
    PF_B8G8R8A8 = 2,
};

// How a texture is sampled between its pixels. Saved with textures, so the numbers are fixed.
UENUM()
enum ETextureFilter : uint8
{
    TF_Nearest = 0,
    TF_Bilinear = 1,
    TF_Trilinear = 2,
    TF_Default = 3,
};

// What a texture does past its edges. Saved with textures, so the numbers are fixed.
UENUM()
enum ETextureAddress : uint8
{
    TA_Wrap = 0,
    TA_Clamp = 1,
    TA_Mirror = 2,
};

// What a texture is for, which sets how it is sampled: interface art is never mipmapped. Saved with textures, so
// the numbers are fixed.
UENUM()
enum ETextureGroup : uint8
{
    TEXTUREGROUP_World = 0,
    TEXTUREGROUP_UI = 1,
};

// A texture of one image: its pixels as FColor (8-bit BGRA, sRGB-encoded colour unless SRGB is off), rows from
// the top. Loaded from a PNG or JPEG in Content/ ("/Game/UI/T_Coin" from Content/UI/T_Coin.png), or made while
// the game runs (CreateTransient). The renderer uploads it ahead of its first draw when it can (TakeNewImages),
// else when first drawn, and again after UpdateResource.
UCLASS()
class UTexture2D : public UTexture
{
    GENERATED_BODY()
public:
    // Side lengths beyond this are refused.
    static constexpr int32 MaxSize = 8192;

    // A new texture of that size, every pixel transparent black, in the transient package; null (with a warning)
    // for a size that is not positive or too large, or a format other than B8G8R8A8. The engine makes the name
    // unique.
    static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
                                       FName InName = FName());

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    EPixelFormat GetPixelFormat() const { return PF_B8G8R8A8; }

    // The pixels, row by row from the top, to read or change; call UpdateResource after a change. A texture
    // loaded in a run that never draws decodes its file here, the first time its pixels are asked for.
    TArray<FColor>& GetMutablePixels();
    const TArray<FColor>& GetPixels() const;
    // Takes the image (its size with it).
    void SetImage(int32 InSizeX, int32 InSizeY, TArray<FColor> InPixels);
    // Takes the image's size now and leaves its pixels in the file, whose header gave the size, until they are
    // read.
    void SetImageFile(const FString& Filename, int32 InSizeX, int32 InSizeY);
    // Levels below the image, each half the one before (a side at least 1), made by the caller: the renderer
    // uploads them in place of the ones it would make. False, with nothing kept, for a level of another size than
    // the next one down or with pixels of another count. Emptied by SetImage.
    bool AddMip(int32 InSizeX, int32 InSizeY, TArray<FColor> InPixels);
    struct FMip
    {
        int32 SizeX = 0;
        int32 SizeY = 0;
        TArray<FColor> Pixels;
    };
    const TArray<FMip>& GetMips() const { return Mips; }
    // Tells the renderer to upload the pixels again; each call counts up the serial it compares with its last.
    void UpdateResource() { ++ResourceSerial; }
    uint32 GetResourceSerial() const { return ResourceSerial; }
    // The textures given an image (SetImage) since the last call, oldest first, for the renderer to upload before
    // they are drawn. Kept only in runs that can draw, and at most MaxNewImages of them: the rest are uploaded
    // when first drawn.
    static TArray<TWeakObjectPtr<const UTexture2D>> TakeNewImages();
    static constexpr int32 MaxNewImages = 4096;

    // The colour channels are sRGB-encoded (colour maps, interface art), not linear (masks).
    UPROPERTY() bool SRGB = true;
    UPROPERTY() ETextureFilter Filter = TF_Bilinear;
    UPROPERTY() ETextureAddress AddressX = TA_Wrap;
    UPROPERTY() ETextureAddress AddressY = TA_Wrap;
    UPROPERTY() ETextureGroup LODGroup = TEXTUREGROUP_World;

private:
    void DecodeImageFile() const;

    int32 SizeX = 0;
    int32 SizeY = 0;
    // Filled on first read while ImageFile names the file they are still in.
    mutable TArray<FColor> Pixels;
    mutable FString ImageFile;
    TArray<FMip> Mips;
    uint32 ResourceSerial = 0;
};
