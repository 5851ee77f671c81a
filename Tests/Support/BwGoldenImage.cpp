/*
 * Checks a rendered frame against a stored PNG and gives the outcome as a GoogleTest assertion
 * result. The update mode is decided first and returns without comparing; otherwise the golden is
 * loaded, its size checked, and only then are the pixels walked. A failed comparison leaves images
 * beside the golden for a person to look at, and a later pass or update deletes them, so leftovers
 * speak of a failure that still stands.
 */
#include "BwGoldenImage.h"

#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Textures/ImageCodecs.h"

#include <algorithm>
#include <cstdlib>

testing::AssertionResult BwMatchesGoldenImage(const FString& Folder, const FString& Name, const TArray<uint8>& Rgba,
                                              const FIntPoint Size, const int32 Tolerance)
{
    const FString Golden = FPaths::Combine(Folder, Name + ".png");
    const FString Actual = FPaths::Combine(Folder, Name + ".actual.png");
    const FString Diff = FPaths::Combine(Folder, Name + ".diff.png");
    FString Error;
    const char* const Update = std::getenv("BW_UPDATE_GOLDENS");
    if (Update && FString(Update) == "1")
    {
        if (!FImageCodecs::SavePngFile(Golden, Rgba.data(), Size.X, Size.Y, Error))
        {
            return testing::AssertionFailure() << *Error;
        }
        IFileManager::Get().Delete(Actual, false, false, true);
        IFileManager::Get().Delete(Diff, false, false, true);
        return testing::AssertionSuccess() << "wrote " << *Golden;
    }
    FDecodedImage Expected;
    if (!FImageCodecs::LoadImageFile(Golden, Expected, Error))
    {
        FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
        return testing::AssertionFailure() << "no golden image " << *Golden << " (the frame is in " << *Actual
                                           << "; BW_UPDATE_GOLDENS=1 writes the golden)";
    }
    // The loop below runs over the golden's pixels and reads the frame at the same index, so
    // frames of another size have to leave here, before they are read out of step.
    if (Expected.Width != Size.X || Expected.Height != Size.Y)
    {
        FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
        return testing::AssertionFailure() << "the golden is " << Expected.Width << " x " << Expected.Height
                                           << ", the frame " << Size.X << " x " << Size.Y;
    }
    TArray<uint8> DiffPixels(Rgba.size());
    int32 Differing = 0;
    int32 Largest = 0;
    for (size_t Pixel = 0; Pixel < Expected.Pixels.size(); ++Pixel)
    {
        const FColor& Want = Expected.Pixels[Pixel];
        const uint8* const Got = Rgba.data() + Pixel * 4;
        // The bytes are widened to int before the subtraction, so a golden 10 against a drawn 13
        // gives 3 and does not wrap. The worst of the four channels stands for the pixel.
        const int32 Channel = std::max({std::abs(Want.R - Got[0]), std::abs(Want.G - Got[1]), std::abs(Want.B - Got[2]),
                                        std::abs(Want.A - Got[3])});
        Largest = std::max(Largest, Channel);
        uint8* const Out = DiffPixels.data() + Pixel * 4;
        // The bound is inclusive: with a Tolerance of 2 a difference of 2 passes and 3 counts.
        if (Channel > Tolerance)
        {
            ++Differing;
            Out[0] = 255;
            Out[1] = 0;
            Out[2] = 0;
        }
        else
        {
            // A quarter of the brightness, so that 200 becomes 50 and the red pixels stand out.
            Out[0] = static_cast<uint8>(Got[0] / 4);
            Out[1] = static_cast<uint8>(Got[1] / 4);
            Out[2] = static_cast<uint8>(Got[2] / 4);
        }
        // Opaque even where the frame is transparent, or the difference there could not be seen.
        Out[3] = 255;
    }
    if (Differing == 0)
    {
        IFileManager::Get().Delete(Actual, false, false, true);
        IFileManager::Get().Delete(Diff, false, false, true);
        return testing::AssertionSuccess();
    }
    FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
    FImageCodecs::SavePngFile(Diff, DiffPixels.data(), Size.X, Size.Y, Error);
    return testing::AssertionFailure() << Differing << " pixels differ from " << *Golden << " (by up to " << Largest
                                       << "); see " << *Actual << " and " << *Diff;
}
