#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "HAL/PlatformTime.h"
#include "Math/Color.h"
#include "Text/String.h"
#include "Theme/BwThemeSlot.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "UObject/StrongObjectPtr.h"

#include <atomic>
#include <memory>
#include <mutex>

class FBwThemeLoadLog;

struct FBwPcmClip;
struct FBwReadModel;
class UBwThemeDataAsset;
class UMaterialInterface;
class UStaticMesh;
class UTexture2D;

// A picture level below the top one.
struct FBwMipLevel
{
    int32 Width = 0;
    int32 Height = 0;
    TArray<FColor> Pixels;
};

// One file of a folder theme that a slot takes, decoded on the thread pool into plain data.
struct FBwFolderThemeFile
{
    int32 SlotIndex = 0;
    FString Path;
    bool bDecoded = false;
    FString Reason;
    int32 Width = 0;
    int32 Height = 0;
    TArray<FColor> Pixels;
    TArray<FBwMipLevel> Mips;
    TSharedPtr<const FBwPcmClip> Clip;
    TArray<uint8> FontBytes;
    // A model ready to become a mesh: stood up, moved to stand on the origin, coloured.
    TSharedPtr<FBwReadModel> Model;
    float Size = 0.0f;
    int32 TriangleCount = 0;
    float HatHeight = 1.0f;
    float LeanDegrees = 0.0f;
};

// The bytes of decoded pictures and sounds a build may hold at once, shared by its decoding workers: a file that
// would take the build past it is skipped with a reason.
class FBwDecodeBudget
{
public:
    explicit FBwDecodeBudget(int64 InLimit) : Limit(InLimit) {}
    // False when the bytes don't fit in what is left.
    bool Reserve(int64 Bytes);
    int64 GetLimit() const { return Limit; }

private:
    const int64 Limit;
    std::atomic<int64> Used{0};
};

// Builds a folder theme into a transient theme asset over its base theme: the files its slots name are listed,
// matched and decoded in parallel on the thread pool, theme.json's values are put into a copy of the base theme
// on the game thread, and the decoded files are made into engine objects and placed there a few a frame (about
// 8 ms). A file that can't be used is skipped with its reason and the base theme's asset stays; the build fails
// only when the folder can't be listed. OnBuilt gets the theme, or null when the build failed; never after Cancel.
class FBwFolderThemeBuild : public std::enable_shared_from_this<FBwFolderThemeBuild>
{
public:
    FBwFolderThemeBuild(FBwThemeEntry InEntry, TArray<FBwThemeSlot> InSlots);

    // Game thread.
    void Start(UBwThemeDataAsset* Base, TFunction<void(UBwThemeDataAsset*)> InOnBuilt);
    void Cancel();
    // Decoding and placing each count for half; 0 without files.
    float GetProgress() const;
    // Puts what the build used, skipped and found missing into the load's report.
    void FillLoadLog(FBwThemeLoadLog& Log) const;

    // The decoded bytes a build may hold (a setting of the themes, 1 GiB unless told).
    static int64 GetDecodeBudgetBytes();
    // Whether the game draws nothing: models and surface pictures are then no use.
    static bool DrawsNothing();

    const FBwThemeEntry Entry;
    const TArray<FBwThemeSlot> Slots;
    TArray<TSharedPtr<FBwFolderThemeFile>> Files;
    FString ListError;
    TArray<FString> UsedFiles;
    struct FSkipped
    {
        FString File;
        FString Reason;
    };
    TArray<FSkipped> SkippedFiles;
    TArray<FString> MissingFiles;
    // Tower look names whose model the folder supplied.
    TArray<FString> TowersWithModels;
    // The longest a frame spent placing files, in seconds.
    double LongestPlacingFrame = 0.0;
    // What placing frames are timed by: the platform's clock, or a test's that makes each file take a known time.
    TFunction<double()> PlacingClock = &FPlatformTime::Seconds;

    // Reads one file into its job (thread pool).
    void DecodeFile(FBwFolderThemeFile& Job) const;

    TStrongObjectPtr<UBwThemeDataAsset> Base;
    TStrongObjectPtr<UBwThemeDataAsset> Theme;
    TStrongObjectPtr<UMaterialInterface> VertexColorMaterial;

private:
    void RunPoolStage();
    void SetUp();
    friend bool BwFolderThemeBuildStep(FBwFolderThemeBuild& Build);
    friend void BwFinishFolderThemeBuild(FBwFolderThemeBuild& Build);
    void Fail(const FString& Reason);

    TFunction<void(UBwThemeDataAsset*)> OnBuilt;
    std::atomic<bool> bCancelled{false};
    std::atomic<int32> FileCount{0};
    std::atomic<int32> FilesDecoded{0};
    int32 NextToPlace = 0;
    FTSTicker::FDelegateHandle TickerHandle;
    TSharedPtr<FBwDecodeBudget> Budget;
};

// One frame's placing, the build's core ticker step: queued files are made into engine objects and put in the
// theme one after another until 8 ms have passed (at least one a call); true while more are left, and once the
// last is placed the build finishes. A cancelled build stops without finishing.
bool BwFolderThemeBuildStep(FBwFolderThemeBuild& Build);
// Makes one decoded file's engine object and puts it in the theme (game thread).
void BwBuildFolderThemeAssets(FBwFolderThemeBuild& Build, FBwFolderThemeFile& Item);
// Lists what was used, skipped and missing, and hands the theme to the build's caller.
void BwFinishFolderThemeBuild(FBwFolderThemeBuild& Build);

namespace BwFolderThemesLocal
{
// The levels below a picture down to 1 x 1, each made of the four pixels above it, colours averaged in linear
// light.
TArray<FBwMipLevel> MakeMips(int32 Width, int32 Height, const TArray<FColor>& Top);
// A transient sRGB texture "T_<Name>" of the picture with its levels (a level of the wrong size ends them);
// null for a picture of the wrong size.
UTexture2D* MakeSurfaceTexture(const FString& Name, int32 Width, int32 Height, TArray<FColor> Top,
                               TArray<FBwMipLevel> Levels);
// A transient mesh "SM_<Name>" of the job's model with the build's vertex-colour material, kept in the theme's
// run-time assets; null (with a warning) when no mesh can be made.
UStaticMesh* MakeStaticMesh(FBwFolderThemeBuild& Build, FBwFolderThemeFile& Job, const FString& Name);
// A picture of a theme file: PNG or JPEG, at most 4096 on a side, as 8-bit pixels; false with the reason.
bool DecodePicture(const TArray<uint8>& Bytes, int32& OutWidth, int32& OutHeight, TArray<FColor>& OutPixels,
                   FString& OutReason, FBwDecodeBudget* Budget = nullptr);
} // namespace BwFolderThemesLocal
