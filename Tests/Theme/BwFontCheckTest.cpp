#include "Theme/Folder/BwFontCheck.h"

#include "Files/FileHelper.h"

#include <gtest/gtest.h>

// Fonts from folder themes are read by FreeType first: a whole face passes, a cut or made-up one is refused.
TEST(BwFontCheck, AWholeFacePassesAndACutOrMadeUpOneIsRefused)
{
    TArray<uint8> Face;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Face, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        << "fonts-dejavu-core";
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        bool bTaken;
    };
    TArray<uint8> MadeUp = {0x00, 0x01, 0x00, 0x00};
    MadeUp.resize(4096, 0xAB);
    TArray<uint8> Lying = Face;
    // The table directory claims a table count far past the file.
    Lying[4] = 0xFF;
    Lying[5] = 0xFF;
    const FCase Cases[] = {
        {"DejaVu Sans", Face, true},
        {"its first 4 KB", TArray<uint8>(Face.begin(), Face.begin() + 4096), false},
        {"a made-up TrueType header", MadeUp, false},
        {"a table count past the file", Lying, false},
        {"nothing", {}, false},
    };
    for (const FCase& Case : Cases)
    {
        FString Reason;
        EXPECT_EQ(BwCheckUntrustedFont(Case.Bytes, Reason), Case.bTaken) << Case.Name << ": " << *Reason;
        EXPECT_EQ(Reason.IsEmpty(), Case.bTaken) << Case.Name;
    }
}
