#include "UIGoldenSupport.h"

#include "Canvas/RenderCanvas.h"
#include "Engine/SceneView.h"
#include "Files/Paths.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateCanvasRenderer.h"

#include <cstdlib>

namespace BwUIGoldenSupportPrivate
{
struct FRendererHolder
{
    TUniquePtr<FOpenGLRenderer> Renderer;
    FString Error;
    bool bTried = false;
};

FOpenGLRenderer* GetRenderer()
{
    // Made once and never destroyed: the context must outlive every test of the program.
    static FRendererHolder* const Holder = new FRendererHolder();
    if (!Holder->bTried)
    {
        Holder->bTried = true;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FWindowSettings Settings;
        Settings.Width = BwUITest::PictureSize.X;
        Settings.Height = BwUITest::PictureSize.Y;
        Settings.bHidden = true;
        Settings.Title = "Brambleward interface test";
        Holder->Renderer = MakeUnique<FOpenGLRenderer>();
        if (!Holder->Renderer->Init(Settings, Holder->Error))
        {
            Holder->Renderer.reset();
        }
    }
    if (!Holder->Renderer)
    {
        ADD_FAILURE() << "No renderer: " << *Holder->Error;
    }
    return Holder->Renderer.get();
}
} // namespace BwUIGoldenSupportPrivate

namespace BwUITest
{
FOpenGLRenderer* GetPictureRenderer()
{
    return BwUIGoldenSupportPrivate::GetRenderer();
}

bool DrawElementsPicture(const FSlateWindowElementList& Elements, TArray<uint8>& OutRgba, FIntPoint& OutSize)
{
    FOpenGLRenderer* const Renderer = BwUIGoldenSupportPrivate::GetRenderer();
    if (!Renderer)
    {
        return false;
    }
    UCanvas& Canvas = Renderer->BeginView(PictureSize, FSceneView());
    FSlateCanvasRenderer Back;
    Back.DrawElements(Elements, Canvas);
    Renderer->FlushCanvas();
    const bool bRead = Renderer->ReadPixels(OutRgba, OutSize);
    Renderer->Present();
    if (!bRead)
    {
        ADD_FAILURE() << "the frame can't be read back";
    }
    return bRead;
}

testing::AssertionResult MatchesUIGolden(const FString& Name, const TArray<uint8>& Rgba, const FIntPoint Size,
                                         const FString& Folder)
{
    return BwMatchesGoldenImage(FPaths::Combine(FPaths::ProjectDir(), Folder), Name, Rgba, Size);
}

testing::AssertionResult MatchesUIGolden(const FString& Name, const FSlateWindowElementList& Elements,
                                         const FString& Folder)
{
    TArray<uint8> Pixels;
    FIntPoint Size;
    if (!DrawElementsPicture(Elements, Pixels, Size))
    {
        return testing::AssertionFailure() << "nothing was drawn";
    }
    return MatchesUIGolden(Name, Pixels, Size, Folder);
}
} // namespace BwUITest
