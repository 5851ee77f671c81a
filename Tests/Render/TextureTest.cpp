/*
 * Checks textures from file to GPU: loading by content path, refusing bad image data, making
 * textures in code, and uploading them. The decoding tests hand bytes or a file to the image
 * codecs and compare the exact error text, which tells which check refused the input. A texture
 * that gets an image joins a global list that TakeNewImages hands over and empties; the upload
 * test relies on the same list to feed its own GL resources. Because that list and the switch for
 * runs that draw are shared by the whole process, tests empty the one and set the other back.
 */
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"

#include "OpenGL/GLFunctions.h"
#include "OpenGL/GLResources.h"
#include "RenderTestSupport.h"

#include "Assets/AssetLoader.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <chrono>

namespace BwTextureTest
{
class TextureTest : public testing::Test
{
protected:
    // The tests hold their textures by raw pointer only, so this collection can free them between
    // tests, and none is run while a test still uses one.
    void TearDown() override { CollectGarbage(); }
};

TEST_F(TextureTest, AContentImageLoadsAsATextureByItsPath)
{
    const UTexture2D* const Texture =
        LoadObject<UTexture2D>(nullptr, "/Game/Tests/Render/T_RenderTestChecker.T_RenderTestChecker");
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(Texture->GetSizeX(), 16);
    EXPECT_EQ(Texture->GetSizeY(), 16);
    EXPECT_TRUE(Texture->SRGB);
    // The file's first square is cream and the next one brown, four pixels each.
    EXPECT_EQ(Texture->GetPixels()[0], FColor(230, 220, 190, 255));
    EXPECT_EQ(Texture->GetPixels()[4], FColor(150, 90, 40, 255));
    // The image is stored row by row, so index 16 * 4 is the first pixel of row 4: one square down
    // from the corner, and brown like the square to its right at index 4.
    EXPECT_EQ(Texture->GetPixels()[16 * 4], FColor(150, 90, 40, 255));
    // The next test loads the same path with drawing switched off, so this copy is let go rather
    // than left to be found already loaded.
    FAssetLoader::UnloadAsset("/Game/Tests/Render/T_RenderTestChecker.T_RenderTestChecker");
}

// A run that never draws checks the file's header at load and decodes the pixels when they are first read:
// the same size, the same pixels, and a broken file refused as before.
TEST_F(TextureTest, ARunThatNeverDrawsGivesTheSameImageFromItsFileWhenFirstRead)
{
    FApp::SetCanEverRender(false);
    const UTexture2D* const Texture =
        LoadObject<UTexture2D>(nullptr, "/Game/Tests/Render/T_RenderTestChecker.T_RenderTestChecker");
    {
        // The capture lives only in this block, so it covers the broken file's load and nothing
        // after it.
        const FLogCapture Log;
        EXPECT_EQ(LoadObject<UTexture2D>(nullptr, "/Game/Tests/Render/T_RenderTestBroken.T_RenderTestBroken"), nullptr);
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, "it is not an image that can be read"), 1);
    }
    // Switched back before the first ASSERT, which returns from the test when it fails and would
    // leave later tests running with drawing off. The checker was loaded while it was off; its
    // pixels are first read further down.
    FApp::SetCanEverRender(true);
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(Texture->GetSizeX(), 16);
    EXPECT_EQ(Texture->GetSizeY(), 16);
    ASSERT_EQ(Texture->GetPixels().size(), 16u * 16u);
    EXPECT_EQ(Texture->GetPixels()[0], FColor(230, 220, 190, 255));
    EXPECT_EQ(Texture->GetPixels()[4], FColor(150, 90, 40, 255));
    EXPECT_EQ(Texture->GetPixels()[16 * 4], FColor(150, 90, 40, 255));
    FAssetLoader::UnloadAsset("/Game/Tests/Render/T_RenderTestChecker.T_RenderTestChecker");
}

TEST_F(TextureTest, AFileThatIsNoImageIsRefusedWithItsReason)
{
    const FLogCapture Log;
    EXPECT_EQ(LoadObject<UTexture2D>(nullptr, "/Game/Tests/Render/T_RenderTestBroken.T_RenderTestBroken"), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "it is not an image that can be read"), 1);
}

TEST_F(TextureTest, ImagesTooBigOrEmptyAreRefusedBeforeDecoding)
{
    // A PNG header that claims 9000 x 10 pixels.
    const TArray<uint8> Huge = {0x89, 'P', 'N', 'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,  0, 0, 13, 'I', 'H', 'D',
                                'R',  0,   0,   0x23, 0x28, 0,    0,    0,    10, 8, 6, 0,  0,   0,   0,
                                0,    0,   0,   0,    0,    0,    0,    0,    0,  0, 0, 0,  0,   0,   0};
    FDecodedImage Image;
    FString Error;
    // At four bytes a pixel this picture would need only 360,000 bytes, so it is the limit on a
    // side that refuses it and not the one on memory.
    EXPECT_FALSE(FImageCodecs::DecodeImage(Huge, Image, Error));
    EXPECT_EQ(Error.ToStdString(), "the image is 9000 x 10 pixels; at most 8192 on a side are taken");
    EXPECT_FALSE(FImageCodecs::DecodeImage({}, Image, Error));
    EXPECT_EQ(Error.ToStdString(), "the file is empty");
}

TEST_F(TextureTest, ASmallFileDeclaringAHugePictureIsRefusedBeforeItsPixelsAreMade)
{
    // 706 bytes of JPEG whose frame claims 8192 x 8192: decoded, a quarter of a gigabyte (twice that while the
    // decoder's copy and ours both stand).
    FDecodedImage Image;
    FString Error;
    const FString Path =
        FPaths::Combine(FPaths::ProjectDir(), "Tests/Fuzz/Reproducers/Image/tiny-file-square-8192.jpg");
    const auto Start = std::chrono::steady_clock::now();
    // A side of 8192 is still allowed, so this file gets past the side limit and is stopped by its
    // decoded size: 8192 * 8192 * 4 bytes is 256 MB.
    EXPECT_FALSE(FImageCodecs::LoadImageFile(Path, Image, Error));
    // Wall-clock time stands in for proof that nothing was decoded: reading a tiny file and its
    // header fits easily in the bound.
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(200));
    EXPECT_EQ(Error.ToStdString(),
              "the image is 8192 x 8192 pixels and would decode to 256 MB; at most 64 MB are taken");
    EXPECT_TRUE(Image.Pixels.empty());

    // The header alone decides: 4096 x 4096 is exactly the limit, a row more is past it.
    const auto PngHeader = [](const uint16 Width, const uint16 Height)
    {
        // Width and height are four-byte big-endian fields whose upper two bytes stay zero here,
        // so 16 bits are enough for each. For 4097 the low bytes are 0x10 and 0x01.
        return TArray<uint8>{0x89,
                             'P',
                             'N',
                             'G',
                             0x0D,
                             0x0A,
                             0x1A,
                             0x0A,
                             0,
                             0,
                             0,
                             13,
                             'I',
                             'H',
                             'D',
                             'R',
                             0,
                             0,
                             static_cast<uint8>(Width >> 8),
                             static_cast<uint8>(Width),
                             0,
                             0,
                             static_cast<uint8>(Height >> 8),
                             static_cast<uint8>(Height),
                             8,
                             6,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0};
    };
    int32 Width = 0;
    int32 Height = 0;
    // No pixel data follows the header, so accepting it shows that the size is read and judged
    // without decoding.
    EXPECT_TRUE(FImageCodecs::ReadImageSize(PngHeader(4096, 4096), Width, Height, Error)) << *Error;
    // One more row adds 4096 * 4 = 16,384 bytes to the 64 MB. The message rounds up to 65 MB, so
    // it never reads as though the limit itself had been refused.
    EXPECT_FALSE(FImageCodecs::ReadImageSize(PngHeader(4096, 4097), Width, Height, Error));
    EXPECT_EQ(Error.ToStdString(),
              "the image is 4096 x 4097 pixels and would decode to 65 MB; at most 64 MB are taken");
}

TEST_F(TextureTest, OnlySoundPngAndJpegFilesReachTheDecoder)
{
    struct FCase
    {
        const char* What;
        TArray<uint8> Bytes;
        const char* Error;
    };
    // A JPEG's Huffman table counts its codes by length; more than 256, or more than the segment holds, would
    // have the decoder write past its tables.
    TArray<uint8> TooManyCodes = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    // Sixteen counts of 0x20 add up to 512 codes, twice the 256 allowed.
    TooManyCodes.insert(TooManyCodes.end(), 16, 0x20);
    TArray<uint8> CodesPastTheSegment = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0x05};
    // Five codes are well under 256, but the segment's stated length of 0x13 is used up by the
    // length itself, the table's number and the sixteen counts, leaving no room for the five
    // values.
    CodesPastTheSegment.insert(CodesPastTheSegment.end(), 15, 0x00);
    // A scan that decodes with an AC table no segment defined: stb_image would read its uninitialised memory.
    TArray<uint8> UndefinedTable = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    // All counts are zero, so this table is empty but well formed and passes the checks the two
    // cases above fail; only the scan that follows is at fault.
    UndefinedTable.insert(UndefinedTable.end(), 16, 0x00);
    UndefinedTable.insert(UndefinedTable.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    // stb_image can read BMP and GIF itself, so refusing them shows that the file's kind is
    // checked ahead of the decoder.
    const FCase Cases[] = {
        {"a BMP",
         {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0},
         "it is not an image that can be read (only PNG and JPEG are)"},
        {"a GIF",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
         "it is not an image that can be read (only PNG and JPEG are)"},
        {"too many codes", TooManyCodes, "its JPEG Huffman tables are malformed"},
        {"codes past the segment", CodesPastTheSegment, "its JPEG Huffman tables are malformed"},
        {"a scan with an undefined table", UndefinedTable,
         "a scan of the JPEG decodes with a Huffman table it never defined"},
        {"a PNG chunk longer than the file",
         {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x7F, 0xFF, 0xFF, 0xFF, 'I', 'D', 'A', 'T', 0, 0, 0, 0},
         "its PNG chunks run past the end of the file"},
        {"a segment past the end",
         {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x00, 0x00},
         "its JPEG segments run past the end of the file"},
    };
    for (const FCase& Case : Cases)
    {
        FDecodedImage Image;
        FString Error;
        EXPECT_FALSE(FImageCodecs::DecodeImage(Case.Bytes, Image, Error)) << Case.What;
        // Comparing the whole message makes each case fail for its own reason; a file refused by
        // some other check would not pass.
        EXPECT_EQ(Error.ToStdString(), Case.Error) << Case.What;
    }
}

TEST_F(TextureTest, TransientTexturesGetNamesOfTheirOwnAndRefuseBadSizes)
{
    UTexture2D* const First = UTexture2D::CreateTransient(4, 2, PF_B8G8R8A8, FName("T_BwPanelCorner"));
    UTexture2D* const Second = UTexture2D::CreateTransient(4, 2, PF_B8G8R8A8, FName("T_BwPanelCorner"));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(First->GetName().ToStdString(), "T_BwPanelCorner");
    // A name already taken gets a number added, so asking twice makes a second object and leaves
    // the first untouched.
    EXPECT_EQ(Second->GetName().ToStdString(), "T_BwPanelCorner_0");
    EXPECT_EQ(First->GetPixels().size(), 8u);
    EXPECT_EQ(First->GetPixels()[0], FColor(0, 0, 0, 0));
    // The serial is how a change to the texture is noticed; each UpdateResource moves it on by
    // one.
    const uint32 Serial = First->GetResourceSerial();
    First->UpdateResource();
    EXPECT_EQ(First->GetResourceSerial(), Serial + 1);

    const FLogCapture Log;
    EXPECT_EQ(UTexture2D::CreateTransient(0, 4), nullptr);
    // Zero and one past the maximum are the nearest bad sizes on either side of the allowed range;
    // each gives null and one warning.
    EXPECT_EQ(UTexture2D::CreateTransient(4, UTexture2D::MaxSize + 1), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "can't be made"), 2);
}
TEST_F(TextureTest, TexturesGivenAnImageAreListedOnceForTheRendererAndOnlyInRunsThatDraw)
{
    // Textures made by earlier tests may still be listed, so the list is emptied before counting.
    UTexture2D::TakeNewImages();
    UTexture2D* const Made = UTexture2D::CreateTransient(2, 2);
    UTexture2D* const Given = NewObject<UTexture2D>(GetTransientPackage());
    Given->SetImage(1, 1, {FColor(10, 20, 30, 255)});
    // Pixels that don't fill the size give no image.
    NewObject<UTexture2D>(GetTransientPackage())->SetImage(2, 2, TArray<FColor>(3));
    // Off for this one texture, which must therefore be missing from the list, and on again before
    // any ASSERT can leave the test.
    FApp::SetCanEverRender(false);
    UTexture2D::CreateTransient(2, 2);
    FApp::SetCanEverRender(true);

    const TArray<TWeakObjectPtr<const UTexture2D>> Listed = UTexture2D::TakeNewImages();
    ASSERT_EQ(Listed.size(), 2u);
    EXPECT_EQ(Listed[0].Get(), Made);
    EXPECT_EQ(Listed[1].Get(), Given);
    // Taking the list empties it, so a texture is handed over once.
    EXPECT_TRUE(UTexture2D::TakeNewImages().empty());
}

// New textures go up a few a frame ahead of their first draw; the draw takes the upload as it is, unless the
// texture's sampling changed in between, and the frame's bound texture is left as it was.
TEST_F(TextureTest, NewTexturesAreUploadedAheadWithinTheBudgetAndTheirFirstDrawUsesThem)
{
    FOpenGLRenderer* const Renderer = BwRenderTest::GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    // Emptied so that the three textures made below are the only ones waiting, which the counts of
    // 2 and 0 depend on.
    UTexture2D::TakeNewImages();
    FGLResources Resources;
    UTexture2D* const Kept = UTexture2D::CreateTransient(8, 8);
    UTexture2D* const Changed = UTexture2D::CreateTransient(8, 8);
    // Set after the texture was listed but before any upload, so the upload ahead of the draw is
    // made with nearest sampling.
    Changed->Filter = TF_Nearest;
    UTexture2D* const Last = UTexture2D::CreateTransient(8, 8);
    GLuint FrameTexture = 0;
    FGL::GenTextures(1, &FrameTexture);
    FGL::BindTexture(GL_TEXTURE_2D, FrameTexture);

    const auto Bound = []
    {
        GLint Name = 0;
        FGL::GetIntegerv(GL_TEXTURE_BINDING_2D, &Name);
        return static_cast<GLuint>(Name);
    };
    // Reading a filter binds the texture and leaves it bound, so Bound has to be checked before
    // this is called, and FrameTexture bound again before the next such check.
    const auto MinFilter = [](const GLuint Name)
    {
        FGL::BindTexture(GL_TEXTURE_2D, Name);
        GLint Filter = 0;
        FGL::GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &Filter);
        return Filter;
    };
    // No time at all still takes one a call.
    Resources.UploadNewTextures(0.0);
    EXPECT_EQ(Resources.GetWaitingTextureCount(), 2);
    EXPECT_EQ(Bound(), FrameTexture);
    Resources.UploadNewTextures(10.0);
    EXPECT_EQ(Resources.GetWaitingTextureCount(), 0);
    EXPECT_EQ(Bound(), FrameTexture);

    // An upload binds the texture it makes; a draw that finds it made leaves the binding alone.
    const GLuint KeptName = Resources.GetTexture(*Kept);
    EXPECT_NE(KeptName, 0u);
    EXPECT_EQ(Bound(), FrameTexture);
    EXPECT_EQ(MinFilter(KeptName), GL_LINEAR);

    // The sampling now differs from what was uploaded and the texture hasn't been drawn yet, so
    // GetTexture uploads it anew. The changed binding below is the sign of that upload.
    Changed->Filter = TF_Bilinear;
    FGL::BindTexture(GL_TEXTURE_2D, FrameTexture);
    const GLuint ChangedName = Resources.GetTexture(*Changed);
    EXPECT_EQ(Bound(), ChangedName);
    EXPECT_EQ(MinFilter(ChangedName), GL_LINEAR);

    // The query's result starts at 0, which is no GL filter, so anything else means the texture
    // exists and was read.
    EXPECT_NE(MinFilter(Resources.GetTexture(*Last)), 0);

    // Drawn once, it is like any other texture: a later change waits for UpdateResource.
    Kept->Filter = TF_Nearest;
    FGL::BindTexture(GL_TEXTURE_2D, FrameTexture);
    EXPECT_EQ(Resources.GetTexture(*Kept), KeptName);
    EXPECT_EQ(Bound(), FrameTexture);
    // Only now does the nearest filter set above reach GL; until this call GetTexture kept
    // returning the old upload.
    Kept->UpdateResource();
    EXPECT_EQ(MinFilter(Resources.GetTexture(*Kept)), GL_NEAREST);
    FGL::DeleteTextures(1, &FrameTexture);
}
} // namespace BwTextureTest
