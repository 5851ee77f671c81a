// PNG and JPEG images (textures of Content/, theme pictures): an image decoded is no larger than the bound on a
// side, holds a pixel for every place, and written as a PNG decodes back to the same pixels.
#include "BwFuzz.h"
#include "Textures/ImageCodecs.h"

// Under clang (the fuzzing build), Debian's stb_image.h is built here once more with the harness's
// instrumentation: its definitions stand in for the library's in the whole program, so AddressSanitizer and the
// fuzzer's coverage see inside the decoder as well. Its own arithmetic (shifts, overflows, float casts) is stb's
// affair, so those checks are off in it; array bounds are still checked. Other builds use the library as the game does.
#if defined(__clang__)
#pragma clang attribute push(                                                                                          \
    __attribute__((no_sanitize("shift", "signed-integer-overflow", "float-cast-overflow", "nonnull-attribute"))),      \
    apply_to = function)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma clang attribute pop
#endif

namespace BwFuzzImagePrivate
{
constexpr size_t MaxRoundTripPixels = 1024 * 1024;

TArray<uint8> ToRgba(const FDecodedImage& Image)
{
    TArray<uint8> Rgba;
    Rgba.reserve(Image.Pixels.size() * 4);
    for (const FColor& Pixel : Image.Pixels)
    {
        Rgba.insert(Rgba.end(), {Pixel.R, Pixel.G, Pixel.B, Pixel.A});
    }
    return Rgba;
}
} // namespace BwFuzzImagePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FDecodedImage Image;
    FString Error;
    if (!FImageCodecs::DecodeImage(TArray<uint8>(Data, Data + Size), Image, Error))
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "an image was refused without a reason");
        return 0;
    }
    BW_FUZZ_CHECK(Image.Width >= 1 && Image.Height >= 1 && Image.Width <= FImageCodecs::MaxDimension &&
                      Image.Height <= FImageCodecs::MaxDimension &&
                      Image.Pixels.size() == static_cast<size_t>(Image.Width) * static_cast<size_t>(Image.Height) &&
                      static_cast<int64>(Image.Pixels.size()) * 4 <= FImageCodecs::MaxDecodedBytes,
                  "an image of %d x %d with %zu pixels was taken", Image.Width, Image.Height, Image.Pixels.size());
    // A few hundred bytes may claim the largest image there is; writing and reading that again as a PNG would
    // take the fuzzer's whole second, so the round trip is for images of up to a million pixels.
    if (Image.Pixels.size() > BwFuzzImagePrivate::MaxRoundTripPixels)
    {
        return 0;
    }
    TArray<uint8> Png;
    BW_FUZZ_CHECK(FImageCodecs::EncodePng(BwFuzzImagePrivate::ToRgba(Image).data(), Image.Width, Image.Height, Png),
                  "a %d x %d image won't write as a PNG", Image.Width, Image.Height);
    FDecodedImage Again;
    BW_FUZZ_CHECK(FImageCodecs::DecodeImage(Png, Again, Error), "the PNG written is refused: %s", *Error);
    BW_FUZZ_CHECK(Again.Width == Image.Width && Again.Height == Image.Height && Again.Pixels == Image.Pixels,
                  "the PNG written decodes to other pixels");
    return 0;
}
