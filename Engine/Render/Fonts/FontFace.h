#pragma once

#include "Containers/Containers.h"
#include "UObject/Object.h"

#include "FontFace.generated.h"

struct FFontFaceRuntime;

// Whether a face's bytes are kept with it or read from its file when first used. Saved with faces, so the
// numbers are fixed.
UENUM()
enum class EFontLoadingPolicy : uint8
{
    LazyLoad = 0,
    Stream = 1,
    Inline = 2,
};

// One TrueType typeface (a file's bytes): what a font's typeface entries point at. Read through stb_truetype
// on first use; a face whose bytes are no font draws nothing and measures nothing (logged once).
UCLASS()
class UFontFace : public UObject
{
    GENERATED_BODY()
public:
    UFontFace();
    ~UFontFace() override;

    // Takes the file's bytes; the face is read again on next use.
    void SetFontFaceData(TArray<uint8> InFontFaceData);
    const TArray<uint8>& GetFontFaceData() const { return FontFaceData; }
    // Reads the TrueType file. False, with the reason, when it is missing, empty, too big or no font.
    bool LoadFromFile(const FString& Filename, FString& OutError);

    // The parsed face; null when the bytes are no font.
    const FFontFaceRuntime* GetRuntime() const;

    // Font files over this are refused.
    static constexpr int64 MaxFontFileBytes = 64 * 1024 * 1024;

    UPROPERTY() EFontLoadingPolicy LoadingPolicy = EFontLoadingPolicy::Inline;
    // The file the bytes came from, for log lines.
    UPROPERTY() FString SourceFilename;

private:
    TArray<uint8> FontFaceData;
    mutable TUniquePtr<FFontFaceRuntime> Runtime;
    mutable bool bTriedRuntime = false;
};
