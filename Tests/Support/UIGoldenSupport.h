#pragma once

#include "BwGoldenImage.h"
#include "Containers/Containers.h"
#include "Math/IntPoint.h"
#include "Text/String.h"

class FOpenGLRenderer;
class FSlateWindowElementList;

namespace BwUITest
{
// The golden pictures' size.
inline constexpr FIntPoint PictureSize(1280, 720);

// The test program's renderer: a hidden window of PictureSize under SDL's offscreen video, opened on first use
// and kept until the program ends; null, with a test failure, when it can't open.
FOpenGLRenderer* GetPictureRenderer();

// The draw list drawn by the real renderer (a hidden window of PictureSize under SDL's offscreen video, opened on
// first use) through the toolkit's canvas back end, read back as RGBA rows. False, with a test failure, when there
// is no renderer or the frame can't be read.
bool DrawElementsPicture(const FSlateWindowElementList& Elements, TArray<uint8>& OutRgba, FIntPoint& OutSize);

// Compared with <Folder>/<Name>.png, the folder under the project (BwMatchesGoldenImage).
testing::AssertionResult MatchesUIGolden(const FString& Name, const TArray<uint8>& Rgba, FIntPoint Size,
                                         const FString& Folder = "Tests/UI/Fixtures");
// The draw list drawn by the real renderer (DrawElementsPicture), compared the same way.
testing::AssertionResult MatchesUIGolden(const FString& Name, const FSlateWindowElementList& Elements,
                                         const FString& Folder);
} // namespace BwUITest
