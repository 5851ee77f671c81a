/*
 * Builds a theme out of a folder's files on top of a copy of a base theme. Start hands the work to
 * a pool thread, where RunPoolStage lists the folder, makes a job for each slot whose file is
 * there and lets DecodeFile turn the bytes into pixels, samples, a model or font data held in the
 * job. SetUp then runs on the game thread: it copies the base, writes theme.json's values and
 * starts a ticker that places a few jobs a frame until BwFinishFolderThemeBuild passes the theme
 * to the callback. A job that can't be decoded carries a reason instead, and the base's asset
 * stays. Pictures and sounds draw on one shared decode budget, and bCancelled is looked at between
 * the steps.
 */
#include "Theme/Folder/BwFolderThemeBuild.h"

#include "Async/Async.h"
#include "Async/ParallelFor.h"
#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Fonts/FontFace.h"
#include "HAL/PlatformTime.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Materials/StaticMeshFromModel.h"
#include "Math/Quat.h"
#include "Misc/App.h"
#include "Misc/AssertionMacros.h"
#include "Models/BwGlbReader.h"
#include "Sound/SoundBase.h"
#include "Sound/WavReader.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeLoadLog.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSurfaceMaterial.h"
#include "Theme/BwThemeVocabulary.h"
#include "Theme/Folder/BwFolderThemeApply.h"
#include "Theme/Folder/BwFolderThemeFiles.h"
#include "Theme/Folder/BwFontCheck.h"
#include "Theme/Models/BwModelAnalysis.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cmath>

namespace BwFolderThemeBuildPrivate
{
// 64 bits wide so that sizes in bytes don't overflow: a budget of 4096 MB is 4294967296 bytes,
// which no int32 holds.
constexpr int64 MiB = 1024 * 1024;
constexpr int32 MaxPictureSide = 4096;
// Half of a 60 Hz frame, roughly. BwFolderThemeBuildStep compares it after a file is placed, so it
// ends a frame's work but can't interrupt a single slow file.
constexpr double PlacingSecondsPerFrame = 0.008;

// Limits the bytes on disk, before anything is read into memory; what a file decodes to is limited
// by the budget instead. Sounds and music fall under the default.
int64 SizeLimit(const EBwThemeSlotKind Kind)
{
    switch (Kind)
    {
    case EBwThemeSlotKind::Model:
        return 64 * MiB;
    case EBwThemeSlotKind::Icon:
    case EBwThemeSlotKind::Image:
        return 96 * MiB;
    case EBwThemeSlotKind::Font:
        return 16 * MiB;
    default:
        return 512 * MiB;
    }
}

// The engine's sRGB curve, as a table of the 256 byte values.
const float* SrgbTable()
{
    // A function's static is filled once even when several threads arrive together, which they do
    // here: pool workers sample pictures and make mips at the same time.
    static const TArray<float> Table = []
    {
        TArray<float> Values(256);
        // The counter is an int32 because a uint8 would wrap from 255 to 0 and never end the loop.
        for (int32 Byte = 0; Byte < 256; ++Byte)
        {
            Values[static_cast<size_t>(Byte)] = BwSrgbToLinear(static_cast<float>(Byte) / 255.0f);
        }
        return Values;
    }();
    return Table.data();
}

// Goes through the engine's own colour conversion as a grey, so the three channels come out equal
// and reading R is enough.
uint8 LinearToSrgbByte(const float Linear)
{
    return FLinearColor(Linear, Linear, Linear, 1.0f).ToFColorSRGB().R;
}

// An object name of letters, digits and "_" made from the text, unique in the transient package.
FName UniqueName(const FString& Prefix, const FString& Text)
{
    // With the prefix "T_", the text "My theme_rock 1" gives "T_My_theme_rock_1", and
    // "T_My_theme_rock_1_1" if that is taken. Different texts can clean to the same name, hence
    // the search. The name isn't reserved: the object has to be created before the next call with
    // the same text, and on the game thread, where the objects are made.
    FString Clean = Prefix;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char C = Text[Index];
        const bool bPlain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
        Clean.AppendChar(bPlain ? C : '_');
    }
    FString Name = Clean;
    for (int32 Number = 1; StaticFindObject(UObject::StaticClass(), GetTransientPackage(), Name); ++Number)
    {
        Name = Clean + "_" + FString::FromInt(Number);
    }
    return FName(Name);
}

// A slot's file without folders and extension.
FString BaseName(const FString& File)
{
    return FPaths::GetBaseFilename(File);
}

// "Group[Key].Field" and its forms; false for a target of none.
struct FTargetParts
{
    FString Group;
    FString Key;
    FString Field;
};

// Splits "TowerVisuals[Key].Mesh" into "TowerVisuals", "Key" and "Mesh"; "Sounds[Key]" leaves the
// field empty. Targets without brackets, such as "HomeBase.Mesh" or "Interface.Face", return
// false, so callers have to match those before they come here.
bool ParseTarget(const FString& Target, FTargetParts& Out)
{
    if (Target.Equals("ResourceIcon", ESearchCase::IgnoreCase))
    {
        Out = {"ResourceIcon", FString(), FString()};
        return true;
    }
    for (const char* const Group : {"SummonVisuals", "TrapVisuals"})
    {
        const FString Prefix = FString(Group) + ".";
        if (Target.StartsWith(Prefix, ESearchCase::CaseSensitive))
        {
            // "Visuals" is seven letters, so "SummonVisuals.Icon" gets the key "Summon" and
            // "TrapVisuals.Icon" the key "Trap". That key is what later finds the look's settings
            // among theme.json's enemies.
            Out = {Group, FString(Group).LeftChop(7), Target.RightChop(Prefix.Len())};
            return true;
        }
    }
    const int32 Open = Target.Find("[");
    const int32 Close = Target.Find("]");
    // Rejects a missing bracket, an empty group as in "[Key]" and an empty key as in "Sounds[]",
    // where Close is exactly Open + 1.
    if (Open <= 0 || Close <= Open + 1)
    {
        return false;
    }
    Out.Group = Target.Left(Open);
    Out.Key = Target.Mid(Open + 1, Close - Open - 1);
    Out.Field = Target.RightChop(Close + 1);
    if (Out.Field.StartsWith("."))
    {
        Out.Field = Out.Field.RightChop(1);
    }
    return true;
}

// Samples the picture at the texture coordinates, bilinearly in linear light, wrapping at its edges.
FLinearColor SamplePicture(const TArray<FColor>& Pixels, const int32 Width, const int32 Height, float U, float V)
{
    const float* const Srgb = SrgbTable();
    // Keeps the fraction alone, so -0.25 becomes 0.75 and 2.5 becomes 0.5: coordinates outside 0
    // to 1 repeat the picture.
    U -= std::floor(U);
    V -= std::floor(V);
    // Pixel centres lie at half coordinates. With a width of 4, U = 0 gives X = -0.5, so X0 is -1
    // and FX is 0.5: the sample is half column 3, reached by wrapping, and half column 0.
    const float X = U * Width - 0.5f;
    const float Y = V * Height - 0.5f;
    const int32 X0 = static_cast<int32>(std::floor(X));
    const int32 Y0 = static_cast<int32>(std::floor(Y));
    const float FX = X - X0;
    const float FY = Y - Y0;
    const auto At = [&](const int32 PX, const int32 PY) -> const FColor&
    {
        // C++'s % keeps the sign, so -1 % 4 is -1; adding the width and taking the remainder again
        // gives 3. Without it the left and top edges would index before the array.
        const int32 WX = ((PX % Width) + Width) % Width;
        const int32 WY = ((PY % Height) + Height) % Height;
        return Pixels[static_cast<size_t>(WY) * Width + WX];
    };
    FLinearColor Sum(0.0f, 0.0f, 0.0f, 0.0f);
    const int32 OffsetsX[2] = {X0, X0 + 1};
    const int32 OffsetsY[2] = {Y0, Y0 + 1};
    for (int32 J = 0; J < 2; ++J)
    {
        for (int32 I = 0; I < 2; ++I)
        {
            const float Weight = (I == 0 ? 1.0f - FX : FX) * (J == 0 ? 1.0f - FY : FY);
            const FColor& C = At(OffsetsX[I], OffsetsY[J]);
            Sum.R += Weight * Srgb[C.R];
            Sum.G += Weight * Srgb[C.G];
            Sum.B += Weight * Srgb[C.B];
            // Alpha is a plain share and not sRGB coded, so it skips the table.
            Sum.A += Weight * (C.A / 255.0f);
        }
    }
    return Sum;
}

// Multiplies the picture into the vertex colours, sampled at the vertices alone, so the mesh can
// be drawn with the shared vertex colour material and needs no texture of its own. Detail that
// falls between vertices is lost. A primitive without two texture coordinates per vertex keeps its
// colours.
void BakePicture(FBwReadPrimitive& Primitive, const TArray<FColor>& Pixels, const int32 Width, const int32 Height)
{
    const size_t Vertices = static_cast<size_t>(Primitive.NumVertices());
    if (Primitive.TexCoords.size() != Vertices * 2 || Width < 1 || Height < 1)
    {
        return;
    }
    if (Primitive.Colors.size() != Vertices * 4)
    {
        // White is the neutral start, since the samples are multiplied in: 1.0 times a sample of
        // 0.3 is 0.3, while a vertex colour of 0.5 that was already there would give 0.15.
        Primitive.Colors.assign(Vertices * 4, 1.0f);
    }
    for (size_t Vertex = 0; Vertex < Vertices; ++Vertex)
    {
        const float U = Primitive.TexCoords[Vertex * 2];
        const float V = Primitive.TexCoords[Vertex * 2 + 1];
        // An infinite or undefined coordinate would turn into an undefined pixel index in
        // SamplePicture, so that vertex keeps the colour it has.
        if (!std::isfinite(U) || !std::isfinite(V))
        {
            continue;
        }
        const FLinearColor Sample = SamplePicture(Pixels, Width, Height, U, V);
        float* const Colour = &Primitive.Colors[Vertex * 4];
        Colour[0] *= Sample.R;
        Colour[1] *= Sample.G;
        Colour[2] *= Sample.B;
        Colour[3] *= Sample.A;
    }
}

// Counts triangles with three different corners that exist. The indices 3, 3, 4 make no area and
// aren't counted, nor is a corner at or past the vertex count; one or two indices left at the end
// are ignored.
int32 CountWholeTriangles(const FBwReadModel& Model)
{
    int32 Count = 0;
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        const uint32 Vertices = static_cast<uint32>(Primitive.NumVertices());
        for (size_t Index = 0; Index + 2 < Primitive.Indices.size(); Index += 3)
        {
            const uint32 A = Primitive.Indices[Index];
            const uint32 B = Primitive.Indices[Index + 1];
            const uint32 C = Primitive.Indices[Index + 2];
            Count += (A != B && B != C && A != C && A < Vertices && B < Vertices && C < Vertices) ? 1 : 0;
        }
    }
    return Count;
}

// Tells whether a model gets turned upright before it is measured. Towers are by default, also
// when theme.json has no entry for them; the home base follows its own flag; enemies, summons,
// traps and foliage keep the pose they were made in.
bool IsStoodUp(const FBwThemeEntry& Entry, const FString& Target)
{
    if (Target.Equals("HomeBase.Mesh", ESearchCase::IgnoreCase))
    {
        return Entry.bHomeBaseUpright;
    }
    FTargetParts Parts;
    if (!ParseTarget(Target, Parts) || !Parts.Group.Equals("TowerVisuals", ESearchCase::IgnoreCase))
    {
        return false;
    }
    const auto Look = Entry.Towers.find(FName(Parts.Key));
    return Look == Entry.Towers.end() || Look->second.bUpright;
}

// The default size of a look's model, cm.
float DefaultSize(const FString& Group, const FString& Key)
{
    if (Group.Equals("TowerVisuals", ESearchCase::IgnoreCase))
    {
        return 260.0f;
    }
    if (Group.Equals("TrapVisuals", ESearchCase::CaseSensitive))
    {
        return 80.0f;
    }
    if (Group.Equals("SummonVisuals", ESearchCase::CaseSensitive))
    {
        return 70.0f;
    }
    if (Group.Equals("Foliage", ESearchCase::IgnoreCase))
    {
        constexpr float Sizes[] = {360.0f, 230.0f, 210.0f};
        const int32 Kind = BwFoliageKindIndex(Key);
        // Sizes follows the order of BwFoliageKindIndex, so a fourth kind of foliage needs a
        // fourth size here. A negative index means an unknown name.
        return Kind >= 0 ? Sizes[Kind] : 100.0f;
    }
    return 100.0f;
}

// The largest extent of the reference's mesh as the reference scales it, cm; 0 without a mesh.
float ReferenceSize(const TSoftObjectPtr<UObject>& Mesh, const FVector& Scale)
{
    // May load the mesh on the spot and block, which is one reason why sizing belongs to the
    // placing on the game thread and not to the decoding.
    const UStaticMesh* const Loaded = Mesh.IsNull() ? nullptr : Cast<UStaticMesh>(Mesh.LoadSynchronous());
    if (!Loaded)
    {
        return 0.0f;
    }
    const FVector Extent = Loaded->GetBoundingBox().GetSize();
    // Absolute values let a mirrored, negative scale count by its size. A box of 100 x 50 x 200 at
    // scale 0.5 gives 50, 25 and 100, so the result is 100.
    return static_cast<float>(
        std::max({std::fabs(Scale.X) * Extent.X, std::fabs(Scale.Y) * Extent.Y, std::fabs(Scale.Z) * Extent.Z}));
}
} // namespace BwFolderThemeBuildPrivate

// ---- The decode budget

bool FBwDecodeBudget::Reserve(const int64 Bytes)
{
    // Lock-free, as several workers reserve at once. A failed exchange puts the newest total into
    // Current, so the loop tests the limit again with what the others took meanwhile. The decoding
    // never gives bytes back, even when a reserved picture then fails, so the budget covers a
    // whole build and not what is held at one moment.
    int64 Current = Used.load();
    while (Current + Bytes <= Limit)
    {
        if (Used.compare_exchange_weak(Current, Current + Bytes))
        {
            return true;
        }
    }
    return false;
}

// ---- Pieces

TArray<FBwMipLevel> BwFolderThemesLocal::MakeMips(const int32 Width, const int32 Height, const TArray<FColor>& Top)
{
    using namespace BwFolderThemeBuildPrivate;
    // Returns the levels below the top one, down to 1 x 1, each made from the one before. A 4 x 2
    // picture gives 2 x 1 and 1 x 1; a 1 x 1 picture gives none, as does a pixel count that
    // doesn't fit the size.
    TArray<FBwMipLevel> Levels;
    if (Width < 1 || Height < 1 || Top.size() != static_cast<size_t>(Width) * Height)
    {
        return Levels;
    }
    const float* const Srgb = SrgbTable();
    const TArray<FColor>* Source = &Top;
    int32 W = Width;
    int32 H = Height;
    while (W > 1 || H > 1)
    {
        FBwMipLevel Level;
        Level.Width = std::max(1, W / 2);
        Level.Height = std::max(1, H / 2);
        Level.Pixels.resize(static_cast<size_t>(Level.Width) * Level.Height);
        for (int32 Y = 0; Y < Level.Height; ++Y)
        {
            // Once a side is down to 1, the second row or column would lie outside, so it is
            // clamped and the same pixels count twice. For H = 1, Y = 0 takes rows 0 and 0, and
            // the divisor stays 4.
            const int32 Rows[2] = {std::min(2 * Y, H - 1), std::min(2 * Y + 1, H - 1)};
            for (int32 X = 0; X < Level.Width; ++X)
            {
                const int32 Columns[2] = {std::min(2 * X, W - 1), std::min(2 * X + 1, W - 1)};
                float R = 0.0f;
                float G = 0.0f;
                float B = 0.0f;
                int32 A = 0;
                for (const int32 Row : Rows)
                {
                    for (const int32 Column : Columns)
                    {
                        const FColor& C = (*Source)[static_cast<size_t>(Row) * W + Column];
                        // Averaged in linear light: black and white make 0.5 linear, about 188 as
                        // an sRGB byte. Averaging the bytes would give 127 and darken distant
                        // surfaces.
                        R += Srgb[C.R];
                        G += Srgb[C.G];
                        B += Srgb[C.B];
                        A += C.A;
                    }
                }
                Level.Pixels[static_cast<size_t>(Y) * Level.Width + X] =
                    FColor(LinearToSrgbByte(R * 0.25f), LinearToSrgbByte(G * 0.25f), LinearToSrgbByte(B * 0.25f),
                           static_cast<uint8>((A + 2) / 4));
            }
        }
        Levels.push_back(std::move(Level));
        // Points into the level just pushed. The push at the end of the next round may move the
        // levels, but Source isn't read between that push and this line, so it is set afresh in
        // time.
        Source = &Levels.back().Pixels;
        W = Levels.back().Width;
        H = Levels.back().Height;
    }
    return Levels;
}

// Takes the pixels and mips by value so callers can move them in without a copy. Returns null when
// the pixel count doesn't match the size or the texture can't be created; the caller puts the
// result into RuntimeAssets.
UTexture2D* BwFolderThemesLocal::MakeSurfaceTexture(const FString& Name, const int32 Width, const int32 Height,
                                                    TArray<FColor> Top, TArray<FBwMipLevel> Levels)
{
    if (Width < 1 || Height < 1 || Top.size() != static_cast<size_t>(Width) * Height)
    {
        return nullptr;
    }
    UTexture2D* const Texture =
        UTexture2D::CreateTransient(Width, Height, PF_B8G8R8A8, BwFolderThemeBuildPrivate::UniqueName("T_", Name));
    if (!Texture)
    {
        return nullptr;
    }
    Texture->SetFlags(RF_Transient);
    Texture->SetImage(Width, Height, std::move(Top));
    for (FBwMipLevel& Level : Levels)
    {
        // Levels build on one another in size, so a refused one ends the chain; the texture goes
        // on with those it has.
        if (!Texture->AddMip(Level.Width, Level.Height, std::move(Level.Pixels)))
        {
            break;
        }
    }
    Texture->SRGB = true;
    Texture->LODGroup = TEXTUREGROUP_World;
    Texture->Filter = TF_Trilinear;
    Texture->AddressX = TA_Wrap;
    Texture->AddressY = TA_Wrap;
    // Comes last because the render resource is made from the settings and levels above.
    Texture->UpdateResource();
    return Texture;
}

// Turns a decoded model into a mesh and lists it in the theme's RuntimeAssets. Null means nothing
// was made, and the callers test it before they touch a look, so the base's mesh stays in place.
UStaticMesh* BwFolderThemesLocal::MakeStaticMesh(FBwFolderThemeBuild& Build, FBwFolderThemeFile& Job,
                                                 const FString& Name)
{
    if (!Job.Model || !Build.Theme.IsValid())
    {
        return nullptr;
    }
    UStaticMesh* const Mesh =
        NewObject<UStaticMesh>(GetTransientPackage(), BwFolderThemeBuildPrivate::UniqueName("SM_", Name), RF_Transient);
    FString Error;
    if (!Mesh || !BwFillStaticMesh(*Mesh, *Job.Model, Build.VertexColorMaterial.Get(), Error))
    {
        UE_LOG(LogBwCore, Warning, "Folder theme %s: couldn't make a mesh of %s.", *Build.Entry.Name,
               *FPaths::GetCleanFilename(Job.Path));
        return nullptr;
    }
    // The mesh is filled by now, so the decoded copy can go early instead of staying until the
    // build ends. A second call for the same job returns null.
    Job.Model.reset();
    // The looks point at the mesh through soft pointers, which don't keep an object alive, so it
    // is listed here as well.
    Build.Theme->RuntimeAssets.push_back(Mesh);
    return Mesh;
}

// Checks in rising order of cost: signature, size from the header, budget, then the decoding
// itself. The out values are written only on success; OutReason is written on failure and fits
// into a sentence of the log. A null Budget means no limit on the total.
bool BwFolderThemesLocal::DecodePicture(const TArray<uint8>& Bytes, int32& OutWidth, int32& OutHeight,
                                        TArray<FColor>& OutPixels, FString& OutReason, FBwDecodeBudget* const Budget)
{
    using namespace BwFolderThemeBuildPrivate;
    const uint8 Png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool bPng = Bytes.size() >= 8 && std::equal(std::begin(Png), std::end(Png), Bytes.begin());
    const bool bJpeg = Bytes.size() >= 3 && Bytes[0] == 0xFF && Bytes[1] == 0xD8 && Bytes[2] == 0xFF;
    if (!bPng && !bJpeg)
    {
        OutReason = "it isn't a PNG or JPEG picture";
        return false;
    }
    // The size comes from the header first: a small file may claim a picture of gigabytes.
    int32 Width = 0;
    int32 Height = 0;
    FString Error;
    if (!FImageCodecs::ReadImageSize(Bytes, Width, Height, Error))
    {
        OutReason = "the picture can't be read";
        return false;
    }
    if (Width < 1 || Height < 1 || Width > MaxPictureSide || Height > MaxPictureSide)
    {
        OutReason = FString::Printf("it's %lld x %lld; a picture may be at most %d x %d", static_cast<long long>(Width),
                                    static_cast<long long>(Height), MaxPictureSide, MaxPictureSide);
        return false;
    }
    // Four bytes a pixel, multiplied in 64 bits. The largest picture allowed, 4096 x 4096, takes
    // 64 MB, so a budget of 1024 MB holds sixteen of them.
    const int64 Needed = static_cast<int64>(Width) * Height * 4;
    if (Budget && !Budget->Reserve(Needed))
    {
        OutReason = FString::Printf("decoding it would take the theme past the %lld MB of pictures and sounds a theme "
                                    "may decode",
                                    static_cast<long long>(Budget->GetLimit() / MiB));
        return false;
    }
    FDecodedImage Image;
    // The decoded size has to match the header's, since that was what the side limit and the
    // reservation went by; later code also indexes the pixels by it.
    if (!FImageCodecs::DecodeImage(Bytes, Image, Error) || Image.Width != Width || Image.Height != Height ||
        Image.Pixels.size() != static_cast<size_t>(Width) * Height)
    {
        OutReason = "the picture can't be decoded";
        return false;
    }
    OutWidth = Width;
    OutHeight = Height;
    OutPixels = std::move(Image.Pixels);
    return true;
}

// ---- The build

FBwFolderThemeBuild::FBwFolderThemeBuild(FBwThemeEntry InEntry, TArray<FBwThemeSlot> InSlots)
    : Entry(std::move(InEntry)), Slots(std::move(InSlots))
{
}

// A setting of 0 or less counts as 1 MB, so the limit is never zero or negative. Without settings
// it is 1024 MB.
int64 FBwFolderThemeBuild::GetDecodeBudgetBytes()
{
    const UBwThemeSettings* const Settings = GetDefault<UBwThemeSettings>();
    const int64 MegaBytes = Settings ? std::max(Settings->FolderThemeDecodeBudgetMB, 1) : 1024;
    return MegaBytes * BwFolderThemeBuildPrivate::MiB;
}

// True for a process that never renders, such as a dedicated server. Pictures for surfaces and
// models are then skipped with a reason, while icons, sounds and fonts are still decoded.
bool FBwFolderThemeBuild::DrawsNothing()
{
    return !FApp::CanEverRender();
}

// Decoding and placing count for half each. With 10 files, all decoded and 5 placed, it is 15 / 20
// = 0.75. It stays 0 until the folder is listed, because the number of files isn't known before.
float FBwFolderThemeBuild::GetProgress() const
{
    const int32 Count = FileCount.load();
    if (Count < 1)
    {
        return 0.0f;
    }
    const float Done = static_cast<float>(FilesDecoded.load() + NextToPlace) / (2.0f * static_cast<float>(Count));
    return std::clamp(Done, 0.0f, 1.0f);
}

// Call on the game thread, on a build owned by a shared pointer, since shared_from_this needs one.
// InOnBuilt is called at most once, later and on the game thread: with the theme, or with null
// after a failure. After Cancel it isn't called.
void FBwFolderThemeBuild::Start(UBwThemeDataAsset* const InBase, TFunction<void(UBwThemeDataAsset*)> InOnBuilt)
{
    check(InBase);
    // A strong pointer, so garbage collection can't take the base while the pool thread works. The
    // material below is held the same way.
    Base.Reset(InBase);
    OnBuilt = std::move(InOnBuilt);
    Budget = MakeShared<FBwDecodeBudget>(GetDecodeBudgetBytes());
    UMaterialInterface* const Material = LoadObject<UMaterialInterface>(nullptr, BwVertexColorMaterialPath);
    if (!Material)
    {
        UE_LOG(LogBwCore, Warning, "No %s: folder themes' models will be drawn without their colours.",
               BwVertexColorMaterialPath);
    }
    VertexColorMaterial.Reset(Material);
    UE_LOG(LogBwCore, Log, "Building folder theme %s from %s.", *Entry.Name, *Entry.Folder);
    // The task owns a reference, so the build outlives an owner that lets go of it while files are
    // being decoded.
    const TSharedPtr<FBwFolderThemeBuild> Self = shared_from_this();
    Async(EAsyncExecution::ThreadPool, [Self]() { Self->RunPoolStage(); });
}

// Runs on a pool thread and makes no engine objects. What it writes, ListError and Files, is read
// by the game thread after SetUp has been posted.
void FBwFolderThemeBuild::RunPoolStage()
{
    TArray<FString> Listed;
    int64 Total = 0;
    if (!bCancelled && !BwListFolderThemeFiles(Entry.Folder, Listed, Total, ListError))
    {
        if (ListError.IsEmpty())
        {
            // An empty ListError means success further down, so a failure without a message needs
            // one of its own.
            ListError = "its files can't be listed";
        }
    }
    if (ListError.IsEmpty() && !bCancelled)
    {
        for (int32 SlotIndex = 0; SlotIndex < static_cast<int32>(Slots.size()); ++SlotIndex)
        {
            const FBwThemeSlot& Slot = Slots[static_cast<size_t>(SlotIndex)];
            if (Slot.Target.IsEmpty())
            {
                continue;
            }
            const auto Found =
                std::find_if(Listed.begin(), Listed.end(), [&Slot](const FString& File) { return File == Slot.File; });
            // A slot whose file isn't in the folder gets no job; BwFinishFolderThemeBuild finds it
            // by that and reports it as missing.
            if (Found == Listed.end())
            {
                continue;
            }
            const TSharedPtr<FBwFolderThemeFile> Job = MakeShared<FBwFolderThemeFile>();
            Job->SlotIndex = SlotIndex;
            Job->Path = Entry.Folder + "/" + *Found;
            Files.push_back(Job);
        }
        // Set before the decoding starts, so that GetProgress can count against it. Files no
        // longer grows from here on, and workers write to their own job alone, so the jobs need no
        // lock.
        FileCount = static_cast<int32>(Files.size());
        ParallelFor("ParallelFor Task", FileCount.load(), 1,
                    [this](const int32 Index)
                    {
                        if (bCancelled)
                        {
                            return;
                        }
                        DecodeFile(*Files[static_cast<size_t>(Index)]);
                        ++FilesDecoded;
                    });
    }
    // Posted even after a failure or a cancel: the callback and the engine objects belong to the
    // game thread, so SetUp is where both cases end.
    const TSharedPtr<FBwFolderThemeBuild> Self = shared_from_this();
    AsyncTask(ENamedThreads::GameThread, [Self]() { Self->SetUp(); });
}

// Reads one file and fills its job. Several run at once, so shared state is limited to the budget,
// which is atomic. Each way out that fails leaves bDecoded false and a Reason; a job has its data
// complete before bDecoded turns true.
void FBwFolderThemeBuild::DecodeFile(FBwFolderThemeFile& Job) const
{
    using namespace BwFolderThemeBuildPrivate;
    const FBwThemeSlot& Slot = Slots[static_cast<size_t>(Job.SlotIndex)];
    const int64 Size = IFileManager::Get().FileSize(Job.Path);
    if (Size < 1)
    {
        Job.Reason = "it's empty or can't be read";
        return;
    }
    const int64 Limit = SizeLimit(Slot.Kind);
    if (Size > Limit)
    {
        Job.Reason = FString::Printf("it's %lld MB; at most %lld MB", static_cast<long long>(Size / MiB),
                                     static_cast<long long>(Limit / MiB));
        return;
    }
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Job.Path, FILEREAD_Silent, Limit))
    {
        Job.Reason = "it can't be read";
        return;
    }
    switch (Slot.Kind)
    {
    case EBwThemeSlotKind::Icon:
        Job.bDecoded =
            BwFolderThemesLocal::DecodePicture(Bytes, Job.Width, Job.Height, Job.Pixels, Job.Reason, Budget.get());
        return;
    case EBwThemeSlotKind::Image:
        if (DrawsNothing())
        {
            Job.Reason = "this game draws nothing, so it has no use for pictures";
            return;
        }
        Job.bDecoded =
            BwFolderThemesLocal::DecodePicture(Bytes, Job.Width, Job.Height, Job.Pixels, Job.Reason, Budget.get());
        if (Job.bDecoded)
        {
            // Made here because filtering a large picture would take too long within a frame on
            // the game thread. Icons get no mips.
            Job.Mips = BwFolderThemesLocal::MakeMips(Job.Width, Job.Height, Job.Pixels);
        }
        return;
    // The reservation is made before the samples exist, from the file's size: a 10 MB file takes
    // 20 MB of the budget whatever its sample format.
    case EBwThemeSlotKind::Sound:
    case EBwThemeSlotKind::Music:
    {
        // An 8-bit file's samples take twice its bytes.
        if (Budget && !Budget->Reserve(Size * 2))
        {
            Job.Reason = FString::Printf("decoding it would take the theme past the %lld MB of pictures and sounds a "
                                         "theme may decode",
                                         static_cast<long long>(Budget->GetLimit() / MiB));
            return;
        }
        FBwReadSound Sound;
        if (!BwReadWav(Bytes.data(), static_cast<int64>(Bytes.size()), Sound, Job.Reason))
        {
            return;
        }
        if (Sound.Samples.empty())
        {
            Job.Reason = "it has no sound in it";
            return;
        }
        const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
        Clip->SampleRate = Sound.SampleRate;
        Clip->NumChannels = Sound.Channels;
        Clip->Samples = std::move(Sound.Samples);
        Job.Clip = Clip;
        Job.bDecoded = true;
        return;
    }
    case EBwThemeSlotKind::Model:
    {
        if (DrawsNothing())
        {
            Job.Reason = "this game draws nothing, so it has no use for models";
            return;
        }
        const TSharedPtr<FBwReadModel> Model = MakeShared<FBwReadModel>();
        std::string Reason;
        const bool bRead = BwReadGlb(Bytes.data(), Bytes.size(), *Model, Reason);
        // Swapping with an empty array really frees the memory, which clear() wouldn't. The model
        // has been read, and its pictures are about to need space.
        TArray<uint8>().swap(Bytes);
        if (!bRead)
        {
            Job.Reason = FString(Reason.empty() ? std::string("it isn't a model the game reads") : Reason);
            return;
        }
        // Each picture decoded once, the first time a primitive takes its colours from it.
        struct FPicture
        {
            bool bTried = false;
            bool bDecoded = false;
            int32 Width = 0;
            int32 Height = 0;
            TArray<FColor> Pixels;
        };
        TArray<FPicture> Pictures(Model->Images.size());
        for (FBwReadPrimitive& Primitive : Model->Primitives)
        {
            const int32 Image = Primitive.BaseColorImage;
            if (Image >= 0 && Image < static_cast<int32>(Pictures.size()))
            {
                FPicture& Picture = Pictures[static_cast<size_t>(Image)];
                // bTried is kept apart from bDecoded so that a picture that failed isn't decoded,
                // charged to the budget and warned about again for the next primitive that uses
                // it.
                if (!Picture.bTried)
                {
                    Picture.bTried = true;
                    FString PictureReason;
                    Picture.bDecoded = BwFolderThemesLocal::DecodePicture(
                        Model->Images[static_cast<size_t>(Image)].Bytes, Picture.Width, Picture.Height, Picture.Pixels,
                        PictureReason, Budget.get());
                    if (!Picture.bDecoded)
                    {
                        UE_LOG(LogBwCore, Warning,
                               "Folder theme %s: %s's texture can't be used (%s); it keeps its other colours.",
                               *Entry.Name, *Slot.File, *PictureReason);
                    }
                }
                if (Picture.bDecoded)
                {
                    BakePicture(Primitive, Picture.Pixels, Picture.Width, Picture.Height);
                }
            }
        }
        // The pictures now live in the vertex colours, and nothing below needs their encoded
        // bytes.
        Model->Images.clear();
        for (FBwReadPrimitive& Primitive : Model->Primitives)
        {
            if (Primitive.Normals.size() != Primitive.Positions.size())
            {
                Primitive.ComputeNormals();
            }
            Primitive.BakeBaseColor();
        }
        // A point at infinity or that is no number leaves the model without a size to stand it up or scale it by.
        for (const FBwReadPrimitive& Primitive : Model->Primitives)
        {
            if (!std::all_of(Primitive.Positions.begin(), Primitive.Positions.end(),
                             [](const float Value) { return std::isfinite(Value); }))
            {
                Job.Reason = "it has no size";
                return;
            }
        }
        if (IsStoodUp(Entry, Slot.Target))
        {
            // Standing up comes before the bounds, centring and hat height, since turning the
            // model changes all three.
            const FVector Up = BwFindModelUp(*Model);
            BwStandModelUp(*Model, Up);
            // The angle between the model's up and Z, kept for the log: up (0, 0, 1) gives 0
            // degrees and (0, 1, 0) gives 90. The clamp catches rounding just past 1, for which
            // acos has no answer, and the 1e-12 avoids dividing by zero.
            Job.LeanDegrees =
                static_cast<float>(std::acos(std::clamp(Up.Z / std::max(Up.Size(), 1e-12), -1.0, 1.0)) * 57.295776);
        }
        FVector Min;
        FVector Max;
        if (!BwModelBounds(*Model, Min, Max))
        {
            Job.Reason = "it has no triangles";
            return;
        }
        // Moves the model so that its middle is over the origin and its lowest point at height 0:
        // heights from -20 to 80 become 0 to 100. BwBuildFolderThemeAssets relies on this when it
        // sets a look's mesh offset to zero.
        const float CentreX = static_cast<float>((Min.X + Max.X) * 0.5);
        const float CentreY = static_cast<float>((Min.Y + Max.Y) * 0.5);
        const float Bottom = static_cast<float>(Min.Z);
        for (FBwReadPrimitive& Primitive : Model->Primitives)
        {
            for (size_t Index = 0; Index + 2 < Primitive.Positions.size(); Index += 3)
            {
                Primitive.Positions[Index] -= CentreX;
                Primitive.Positions[Index + 1] -= CentreY;
                Primitive.Positions[Index + 2] -= Bottom;
            }
        }
        const FVector Extent = Max - Min;
        Job.Size = static_cast<float>(std::max({Extent.X, Extent.Y, Extent.Z}));
        // Written as "not greater" so that a size that is no number is refused as well. Job.Size
        // is the divisor when the model is scaled, so it must be above zero.
        if (!(Job.Size > 0.0001f))
        {
            Job.Reason = "it has no size";
            return;
        }
        // A share of the height and not a length, so it stays right when the look is scaled; the
        // log prints it as a percentage.
        Job.HatHeight = BwModelHatHeight(*Model);
        Job.TriangleCount = CountWholeTriangles(*Model);
        // A model can have bounds and still be made of collapsed triangles or indices that point
        // nowhere, so this isn't covered by the check of the bounds.
        if (Job.TriangleCount == 0)
        {
            Job.Reason = "it has no triangles";
            return;
        }
        Job.Model = Model;
        Job.bDecoded = true;
        return;
    }
    case EBwThemeSlotKind::Font:
    {
        // At least 12 bytes, the length of a font file's leading header, so the four signature
        // bytes can be read in any case.
        const bool bTrueType =
            Bytes.size() >= 12 && Bytes[0] == 0x00 && Bytes[1] == 0x01 && Bytes[2] == 0x00 && Bytes[3] == 0x00;
        const bool bTrue = Bytes.size() >= 12 && std::equal(Bytes.begin(), Bytes.begin() + 4, "true");
        const bool bOpenType = Bytes.size() >= 12 && std::equal(Bytes.begin(), Bytes.begin() + 4, "OTTO");
        FString FontReason;
        if (!bTrueType && !bTrue && !bOpenType)
        {
            Job.Reason = "it isn't a TrueType or OpenType font";
            return;
        }
        // The signature says nothing about the tables behind it, so the whole file is checked
        // before its bytes are kept for the font face.
        if (!BwCheckUntrustedFont(Bytes, FontReason))
        {
            Job.Reason = FontReason;
            return;
        }
        Job.FontBytes = std::move(Bytes);
        Job.bDecoded = true;
        return;
    }
    default:
        Job.Reason = "the game doesn't read this kind of file";
        return;
    }
}

// Fails through the callback when the folder couldn't be listed or the base is gone, but leaves
// quietly after a cancel, which has already dropped the callback. Otherwise the placing starts
// with the next tick.
void FBwFolderThemeBuild::SetUp()
{
    if (bCancelled)
    {
        return;
    }
    if (!ListError.IsEmpty())
    {
        Fail(ListError);
        return;
    }
    if (!Base.IsValid())
    {
        Fail("its base theme is gone");
        return;
    }
    // Works on a copy, so the base theme stays as it is for others that use it and for another
    // build over it.
    UBwThemeDataAsset* const Built = DuplicateObject(Base.Get(), GetTransientPackage(),
                                                     BwFolderThemeBuildPrivate::UniqueName("FolderTheme_", Entry.Name));
    if (!Built)
    {
        Fail("its theme can't be made");
        return;
    }
    Built->SetFlags(RF_Transient);
    // What the base theme made for itself at run time stays with the base.
    Built->RuntimeAssets.clear();
    Built->SurfaceInstances.clear();
    Built->PadInstance = nullptr;
    Theme.Reset(Built);
    // Before any file is placed, so that where both write the same field, the asset from the
    // folder is what stays.
    BwApplyFolderThemeValues(Entry, *Built);
    // The ticker holds a weak pointer so that it doesn't keep a dropped build alive. Once the
    // build is gone, the lambda returns false, which ends the ticker; during a step, Self keeps
    // the build in existence.
    const std::weak_ptr<FBwFolderThemeBuild> Weak = weak_from_this();
    TickerHandle = FTSTicker::GetCoreTicker().AddTicker("FolderThemeBuild", 0.0f,
                                                        [Weak](float)
                                                        {
                                                            const TSharedPtr<FBwFolderThemeBuild> Self = Weak.lock();
                                                            return Self && BwFolderThemeBuildStep(*Self);
                                                        });
}

// One frame's share of the placing; true asks for another frame. It places at least one file, so
// the build moves on even if that file alone takes 30 ms. With no files it finishes on the first
// tick.
bool BwFolderThemeBuildStep(FBwFolderThemeBuild& Build)
{
    if (Build.bCancelled || !Build.Theme.IsValid())
    {
        Build.TickerHandle = FTSTicker::FDelegateHandle();
        return false;
    }
    const double Started = Build.PlacingClock();
    while (Build.NextToPlace < Build.FileCount.load())
    {
        BwBuildFolderThemeAssets(Build, *Build.Files[static_cast<size_t>(Build.NextToPlace)]);
        ++Build.NextToPlace;
        const double Spent = Build.PlacingClock() - Started;
        // After the last file there is no wait for another frame: the loop ends and the build is
        // finished in the same one.
        if (Spent > BwFolderThemeBuildPrivate::PlacingSecondsPerFrame && Build.NextToPlace < Build.FileCount.load())
        {
            Build.LongestPlacingFrame = std::max(Build.LongestPlacingFrame, Spent);
            return true;
        }
    }
    Build.LongestPlacingFrame = std::max(Build.LongestPlacingFrame, Build.PlacingClock() - Started);
    // Cleared before finishing, because the false returned below removes the ticker, and the
    // callback may call Cancel, which would otherwise remove it by this handle.
    Build.TickerHandle = FTSTicker::FDelegateHandle();
    BwFinishFolderThemeBuild(Build);
    return false;
}

// Makes the engine object for one job and points the theme's field at it. Targets without brackets
// come first, as ParseTarget refuses them; then the group picks the look, and the slot's kind
// decides what is made for it. Base is read but not changed, to see what the look had before.
void BwBuildFolderThemeAssets(FBwFolderThemeBuild& Build, FBwFolderThemeFile& Job)
{
    using namespace BwFolderThemeBuildPrivate;
    const FBwThemeEntry& Entry = Build.Entry;
    const TArray<FBwThemeSlot>& Slots = Build.Slots;
    const TStrongObjectPtr<UBwThemeDataAsset>& Base = Build.Base;
    const TStrongObjectPtr<UBwThemeDataAsset>& Theme = Build.Theme;
    TArray<FString>& TowersWithModels = Build.TowersWithModels;
    const TStrongObjectPtr<UMaterialInterface>& VertexColorMaterial = Build.VertexColorMaterial;
    const FBwThemeSlot& Slot = Slots[static_cast<size_t>(Job.SlotIndex)];
    UBwThemeDataAsset& Built = *Theme;
    const FString& Name = Entry.Name;
    const FString ObjectName = Name + "_" + BaseName(Slot.File);
    if (!Job.bDecoded)
    {
        UE_LOG(LogBwCore, Warning, "Folder theme %s: skipped %s (%s); the base theme's is kept.", *Name, *Slot.File,
               *Job.Reason);
        return;
    }
    const auto DoesntKnow = [&]() {
        UE_LOG(LogBwCore, Warning, "Folder theme %s: doesn't know where %s goes (%s).", *Name, *Slot.File,
               *Slot.Target);
    };
    const FString& Target = Slot.Target;
    if (Slot.Kind == EBwThemeSlotKind::Model && Target.Equals("HomeBase.Mesh", ESearchCase::IgnoreCase))
    {
        if (UStaticMesh* const Mesh = BwFolderThemesLocal::MakeStaticMesh(Build, Job, ObjectName))
        {
            Built.HomeBase.Mesh = TSoftObjectPtr<UObject>(Mesh);
            Built.HomeBase.Material = TSoftObjectPtr<UObject>(VertexColorMaterial.Get());
            // The two yaws add up: the folder's general turn for its models and the one for the
            // home base. With 90 and 45 it stands at 135 degrees. Unlike the other models, it gets
            // no scale here.
            Built.HomeBase.Rotation = FRotator(0.0, Entry.HomeBaseYaw + Entry.ModelYaw, 0.0);
            UE_LOG(LogBwCore, Verbose, "Folder theme %s: %s, %d triangles, stood up from a %.0f degree lean.", *Name,
                   *Slot.File, Job.TriangleCount, Job.LeanDegrees);
        }
        return;
    }
    if (Slot.Kind == EBwThemeSlotKind::Font)
    {
        const bool bFace = Target.Equals("Interface.Face", ESearchCase::IgnoreCase);
        const bool bBold = Target.Equals("Interface.BoldFace", ESearchCase::IgnoreCase);
        if (!bFace && !bBold)
        {
            DoesntKnow();
            return;
        }
        UFontFace* const Face =
            NewObject<UFontFace>(GetTransientPackage(), UniqueName("FF_", ObjectName), RF_Transient);
        // The face's bytes come from memory and not from a file the engine could stream, so they
        // are kept inline.
        Face->LoadingPolicy = EFontLoadingPolicy::Inline;
        Face->SetFontFaceData(std::move(Job.FontBytes));
        Built.RuntimeAssets.push_back(Face);
        if (bBold)
        {
            Built.Interface.BoldFace = TSoftObjectPtr<UObject>(Face);
            return;
        }
        Built.Interface.Face = TSoftObjectPtr<UObject>(Face);
        // If the bold face is still the base's, it is emptied so that it doesn't appear beside the
        // folder's new regular face. A bold face placed earlier has another path and stays, so the
        // two fonts may come in either order.
        if (Built.Interface.BoldFace.ToSoftObjectPath() == Base->Interface.BoldFace.ToSoftObjectPath())
        {
            Built.Interface.BoldFace = TSoftObjectPtr<UObject>();
        }
        return;
    }
    FTargetParts Parts;
    if (Slot.Kind == EBwThemeSlotKind::Image)
    {
        EBwThemeSurface Surface = EBwThemeSurface::Ground;
        const bool bForm = ParseTarget(Target, Parts) && Parts.Group.Equals("SurfaceTextures", ESearchCase::IgnoreCase);
        const bool bHeight = Parts.Field.Equals("Height", ESearchCase::IgnoreCase);
        const bool bTexture = Parts.Field.Equals("Texture", ESearchCase::IgnoreCase);
        if (!bForm || (!bHeight && !bTexture) || !BwThemeSurfaceFromName(Parts.Key, Surface))
        {
            DoesntKnow();
            return;
        }
        UTexture2D* const Texture = BwFolderThemesLocal::MakeSurfaceTexture(ObjectName, Job.Width, Job.Height,
                                                                            std::move(Job.Pixels), std::move(Job.Mips));
        Job.Pixels.clear();
        Job.Mips.clear();
        if (!Texture)
        {
            UE_LOG(LogBwCore, Warning, "Folder theme %s: couldn't make a texture of %s.", *Name, *Slot.File);
            return;
        }
        Built.RuntimeAssets.push_back(Texture);
        FBwThemeSurfaceTexture& Entry = Built.FindOrAddSurfaceTexture(Surface);
        if (bHeight)
        {
            Entry.Height = TSoftObjectPtr<UObject>(Texture);
        }
        else
        {
            Entry.Texture = TSoftObjectPtr<UObject>(Texture);
            // The height map that was there belonged to the old picture, so it goes with it. A
            // Height file placed after this one sets it again.
            Entry.Height = TSoftObjectPtr<UObject>();
        }
        return;
    }
    if (!ParseTarget(Target, Parts))
    {
        return;
    }
    // Where it goes, and what the base theme had there.
    FBwTowerVisuals* Tower = nullptr;
    const FBwTowerVisuals* BaseTower = nullptr;
    FBwEnemyVisuals* Enemy = nullptr;
    const FBwEnemyVisuals* BaseEnemy = nullptr;
    int32 FoliageKind = -1;
    const bool bSounds = Parts.Group.Equals("Sounds", ESearchCase::IgnoreCase);
    const bool bResourceIcon = Parts.Group.Equals("ResourceIcon", ESearchCase::IgnoreCase);
    if (Parts.Group.Equals("TowerVisuals", ESearchCase::IgnoreCase))
    {
        EBwTowerRole Role = EBwTowerRole::SingleTarget;
        if (!BwTowerRoleFromName(Parts.Key, Role))
        {
            DoesntKnow();
            return;
        }
        // The [] adds an empty look if the copy has none for this role. The base is searched with
        // find instead, so that looking doesn't add anything to it; BaseTower stays null if it has
        // none.
        Tower = &Built.TowerVisuals[Role];
        const auto Found = Base->TowerVisuals.find(Role);
        BaseTower = Found != Base->TowerVisuals.end() ? &Found->second : nullptr;
    }
    else if (Parts.Group.Equals("EnemyVisuals", ESearchCase::IgnoreCase))
    {
        // Unlike a tower's role, an enemy's name isn't checked here: a new name gets a look of its
        // own.
        Enemy = &Built.EnemyVisuals[FName(Parts.Key)];
        const auto Found = Base->EnemyVisuals.find(FName(Parts.Key));
        BaseEnemy = Found != Base->EnemyVisuals.end() ? &Found->second : nullptr;
    }
    else if (Parts.Group == "SummonVisuals" || Parts.Group == "TrapVisuals")
    {
        const bool bSummon = Parts.Group == "SummonVisuals";
        Enemy = bSummon ? &Built.SummonVisuals : &Built.TrapVisuals;
        BaseEnemy = bSummon ? &Base->SummonVisuals : &Base->TrapVisuals;
    }
    else if (Parts.Group.Equals("Foliage", ESearchCase::IgnoreCase))
    {
        FoliageKind = BwFoliageKindIndex(Parts.Key);
        if (FoliageKind < 0)
        {
            DoesntKnow();
            return;
        }
    }
    else if (!bSounds && !bResourceIcon)
    {
        DoesntKnow();
        return;
    }
    const bool bIconField = Parts.Field.Equals("Icon", ESearchCase::IgnoreCase);
    if (Slot.Kind == EBwThemeSlotKind::Icon)
    {
        UTexture2D* Texture = nullptr;
        // SetImage is given the size and the pixels separately, so they have to agree before a
        // texture is made.
        if (Job.Pixels.size() == static_cast<size_t>(Job.Width) * Job.Height && Job.Width > 0)
        {
            Texture = UTexture2D::CreateTransient(Job.Width, Job.Height, PF_B8G8R8A8, UniqueName("T_", ObjectName));
        }
        if (!Texture)
        {
            UE_LOG(LogBwCore, Warning, "Folder theme %s: couldn't make a texture of %s.", *Name, *Slot.File);
            return;
        }
        Texture->SetFlags(RF_Transient);
        Texture->SetImage(Job.Width, Job.Height, std::move(Job.Pixels));
        Texture->SRGB = true;
        Texture->LODGroup = TEXTUREGROUP_UI;
        Texture->UpdateResource();
        Job.Pixels.clear();
        Built.RuntimeAssets.push_back(Texture);
        if (Tower && bIconField)
        {
            Tower->Icon = TSoftObjectPtr<UObject>(Texture);
        }
        else if (Enemy && bIconField)
        {
            Enemy->Icon = TSoftObjectPtr<UObject>(Texture);
        }
        else if (bResourceIcon)
        {
            Built.ResourceIcon = TSoftObjectPtr<UObject>(Texture);
        }
        return;
    }
    if (Slot.Kind == EBwThemeSlotKind::Sound || Slot.Kind == EBwThemeSlotKind::Music)
    {
        UBwRuntimeSoundWave* const Wave =
            NewObject<UBwRuntimeSoundWave>(GetTransientPackage(), UniqueName("S_", ObjectName), RF_Transient);
        // The wave shares the decoded clip with the job, so the samples aren't copied and outlive
        // the job when Files is cleared.
        Wave->SetClip(Job.Clip, Slot.Loops);
        Built.RuntimeAssets.push_back(Wave);
        TSoftObjectPtr<UObject>* Destination = nullptr;
        const TSoftObjectPtr<UObject>* Reference = nullptr;
        if (bSounds)
        {
            Destination = &Built.Sounds[FName(Parts.Key)];
            const auto Found = Base->Sounds.find(FName(Parts.Key));
            Reference = Found != Base->Sounds.end() ? &Found->second : nullptr;
        }
        else if (Tower)
        {
            // Pairs of a field's name and its member pointer, so the same entry reaches the field
            // in the new look and in the base's. Another tower sound needs one more pair.
            for (const auto& [Field, Member] : {std::pair{"FireSound", &FBwTowerVisuals::FireSound},
                                                std::pair{"ImpactSound", &FBwTowerVisuals::ImpactSound},
                                                std::pair{"ChargeSound", &FBwTowerVisuals::ChargeSound}})
            {
                if (Parts.Field.Equals(Field, ESearchCase::IgnoreCase))
                {
                    Destination = &(Tower->*Member);
                    Reference = BaseTower ? &(BaseTower->*Member) : nullptr;
                }
            }
        }
        else if (Enemy && Parts.Field.Equals("DeathSound", ESearchCase::IgnoreCase))
        {
            Destination = &Enemy->DeathSound;
            Reference = BaseEnemy ? &BaseEnemy->DeathSound : nullptr;
        }
        if (!Destination)
        {
            return;
        }
        *Destination = TSoftObjectPtr<UObject>(Wave);
        if (Reference && !Reference->IsNull())
        {
            if (const USoundBase* const Old = BwResolveSoundAsset(*Reference))
            {
                // The new sound takes over the class of the one it replaces, so whatever is set
                // for that class goes on applying to it.
                Wave->SoundClassObject = Old->SoundClassObject;
            }
        }
        return;
    }
    if (Slot.Kind != EBwThemeSlotKind::Model || (!Tower && !Enemy && FoliageKind < 0))
    {
        return;
    }
    UStaticMesh* const Mesh = BwFolderThemesLocal::MakeStaticMesh(Build, Job, ObjectName);
    if (!Mesh)
    {
        return;
    }
    // The size it is scaled to: theme.json's, else the base look's, else the look's default.
    const FBwFolderThemeLook* Look = nullptr;
    const TMap<FName, FBwFolderThemeLook>& Looks =
        Tower ? Entry.Towers : (FoliageKind >= 0 ? Entry.Foliage : Entry.Enemies);
    // Summons and traps are looked up among the enemies, under the keys "Summon" and "Trap" that
    // ParseTarget gave them.
    if (const auto Found = Looks.find(FName(Parts.Key)); Found != Looks.end())
    {
        Look = &Found->second;
    }
    float TargetSize = 0.0f;
    if (Look && Look->Size)
    {
        TargetSize = *Look->Size;
    }
    else
    {
        float Reference = 0.0f;
        if (BaseTower)
        {
            Reference = ReferenceSize(BaseTower->Mesh, BaseTower->Scale);
        }
        else if (BaseEnemy)
        {
            Reference = ReferenceSize(BaseEnemy->Mesh, BaseEnemy->Scale);
        }
        else if (FoliageKind >= 0 && FoliageKind < static_cast<int32>(Base->Foliage.size()))
        {
            const FBwFoliageVisuals& BaseFoliage = Base->Foliage[static_cast<size_t>(FoliageKind)];
            Reference = ReferenceSize(BaseFoliage.Mesh, BaseFoliage.Scale);
        }
        // A base mesh that is missing or no larger than 1 cm is no useful measure, so the default
        // steps in. A base tower whose mesh is 200 cm at scale 1.3 gives 260.
        TargetSize = Reference > 1.0f ? Reference : DefaultSize(Parts.Group, Parts.Key);
    }
    // One factor for the three axes, so the model keeps its proportions and its largest side gets
    // the wanted size: 260 cm wanted and 2 units in the file make a scale of 130.
    const double Scale = TargetSize / std::max(Job.Size, 0.0001f);
    float HatShare = 1.0f;
    if (Tower || Enemy)
    {
        // The base's offset, scale and rotation were meant for its own mesh, so they are replaced
        // together with it: no offset, the scale from above and the folder's general yaw.
        TSoftObjectPtr<UObject>& MeshField = Tower ? Tower->Mesh : Enemy->Mesh;
        TSoftObjectPtr<UObject>& MaterialField = Tower ? Tower->Material : Enemy->Material;
        MeshField = TSoftObjectPtr<UObject>(Mesh);
        MaterialField = TSoftObjectPtr<UObject>(VertexColorMaterial.Get());
        (Tower ? Tower->MeshOffset : Enemy->MeshOffset) = FVector::ZeroVector;
        (Tower ? Tower->Scale : Enemy->Scale) = FVector(Scale, Scale, Scale);
        (Tower ? Tower->MeshRotation : Enemy->MeshRotation) = FRotator(0.0, Entry.ModelYaw, 0.0);
        if (Tower)
        {
            Tower->HatHeight = Look && Look->HatHeight ? *Look->HatHeight : Job.HatHeight;
            // Without a value in theme.json the front is 0 and not the base's, which described
            // another model. bFacesTarget is different: it is the look's behaviour, so it stays as
            // it was unless theme.json sets it.
            Tower->FrontYaw = Look && Look->FrontYaw ? *Look->FrontYaw : 0.0f;
            if (Look && Look->bFacesTarget)
            {
                Tower->bFacesTarget = *Look->bFacesTarget;
            }
            // Remembered for BwFinishFolderThemeBuild, which removes the combination looks that
            // contain this tower.
            TowersWithModels.push_back(Parts.Key);
            HatShare = Tower->HatHeight;
        }
    }
    else
    {
        // The kinds are 0 to 2, so three entries have to exist before the index below; a base with
        // fewer is filled up with empty ones.
        while (Built.Foliage.size() < 3)
        {
            Built.Foliage.emplace_back();
        }
        FBwFoliageVisuals& Foliage = Built.Foliage[static_cast<size_t>(FoliageKind)];
        Foliage.Mesh = TSoftObjectPtr<UObject>(Mesh);
        Foliage.Material = TSoftObjectPtr<UObject>(VertexColorMaterial.Get());
        Foliage.Scale = FVector(Scale, Scale, Scale);
    }
    UE_LOG(LogBwCore, Verbose,
           "Folder theme %s: %s, %d triangles, %.0f cm, stood up from a %.0f degree lean, hats %.0f%% up.", *Name,
           *Slot.File, Job.TriangleCount, TargetSize, Job.LeanDegrees, 100.0f * HatShare);
}

// Runs once, after the last file is placed. Tidies the combination looks, sorts the files into
// used, skipped and missing, lets go of what the build held and calls the callback last.
void BwFinishFolderThemeBuild(FBwFolderThemeBuild& Build)
{
    const FBwThemeEntry& Entry = Build.Entry;
    const TArray<FBwThemeSlot>& Slots = Build.Slots;
    TStrongObjectPtr<UBwThemeDataAsset>& Base = Build.Base;
    TStrongObjectPtr<UBwThemeDataAsset>& Theme = Build.Theme;
    const TArray<FString>& TowersWithModels = Build.TowersWithModels;
    TArray<TSharedPtr<FBwFolderThemeFile>>& Files = Build.Files;
    TArray<FString>& UsedFiles = Build.UsedFiles;
    TArray<FBwFolderThemeBuild::FSkipped>& SkippedFiles = Build.SkippedFiles;
    TArray<FString>& MissingFiles = Build.MissingFiles;
    TFunction<void(UBwThemeDataAsset*)>& OnBuilt = Build.OnBuilt;
    // Combination looks made of a tower look whose model the folder replaced would show the base's models.
    for (auto It = Theme->ComboVisuals.begin(); It != Theme->ComboVisuals.end();)
    {
        const FString Key = It->first.ToString();
        const int32 Plus = Key.Find("+");
        const auto Replaced = [&TowersWithModels](const FString& Part)
        {
            return std::any_of(TowersWithModels.begin(), TowersWithModels.end(),
                               [&Part](const FString& Tower) { return Tower.Equals(Part, ESearchCase::IgnoreCase); });
        };
        // For the key "A+B", a new model for either A or B is enough to remove it. Keys without a
        // plus are left alone.
        if (Plus >= 0 && (Replaced(Key.Left(Plus)) || Replaced(Key.RightChop(Plus + 1))))
        {
            // erase returns the entry after the removed one, so the loop must not step forward as
            // well.
            It = Theme->ComboVisuals.erase(It);
            continue;
        }
        ++It;
    }
    UsedFiles.clear();
    SkippedFiles.clear();
    MissingFiles.clear();
    TArray<bool> HasJob(Slots.size(), false);
    for (const TSharedPtr<FBwFolderThemeFile>& Job : Files)
    {
        const FBwThemeSlot& Slot = Slots[static_cast<size_t>(Job->SlotIndex)];
        HasJob[static_cast<size_t>(Job->SlotIndex)] = true;
        if (Job->bDecoded)
        {
            UsedFiles.push_back(Slot.File);
        }
        else
        {
            SkippedFiles.push_back({Slot.File, Job->Reason});
        }
    }
    for (size_t Index = 0; Index < Slots.size(); ++Index)
    {
        // Has a place in the theme but got no job, so its file wasn't in the folder. Slots without
        // a target appear in none of the three lists.
        if (!Slots[Index].Target.IsEmpty() && !HasJob[Index])
        {
            MissingFiles.push_back(Slots[Index].File);
        }
    }
    UE_LOG(LogBwCore, Log, "Built folder theme %s (\"%s\") on %s: %d files used, %d skipped.", *Entry.Name,
           *Entry.DisplayName, *Base->GetName(), static_cast<int32>(UsedFiles.size()),
           static_cast<int32>(SkippedFiles.size()));
    UBwThemeDataAsset* const Built = Theme.Get();
    // Theme is reset before the callback runs, so this holds the finished theme through the call.
    // It ends with this function: a callback that wants to keep the theme has to take a reference
    // of its own.
    TStrongObjectPtr<UBwThemeDataAsset> Keep(Built);
    Theme.Reset();
    Base.Reset();
    Files.clear();
    // Moved out first, so it can't be called twice, and so a callback that calls Cancel doesn't
    // destroy the function that is still running.
    TFunction<void(UBwThemeDataAsset*)> Done = std::move(OnBuilt);
    OnBuilt = nullptr;
    if (Done)
    {
        Done(Built);
    }
}

// Ends the build with null for the callback. SetUp calls it before there is a ticker, so there is
// none to remove.
void FBwFolderThemeBuild::Fail(const FString& Reason)
{
    UE_LOG(LogBwCore, Warning, "Folder theme %s can't be used: %s.", *Entry.Name, *Reason);
    Theme.Reset();
    Base.Reset();
    TFunction<void(UBwThemeDataAsset*)> Done = std::move(OnBuilt);
    OnBuilt = nullptr;
    if (Done)
    {
        Done(nullptr);
    }
}

// For the game thread, like the ticker and callback it clears. Pool workers see the flag before
// they start their next file; one being decoded is still finished, and the pool task's own
// reference keeps the build alive until then.
void FBwFolderThemeBuild::Cancel()
{
    bCancelled = true;
    FTSTicker::RemoveTicker(TickerHandle);
    TickerHandle = FTSTicker::FDelegateHandle();
    OnBuilt = nullptr;
    Theme.Reset();
}

// Useful once the build has finished, as the three lists are filled there and kept after the jobs
// are gone. The lock is held for the whole copy, so a reader that takes it too doesn't see half of
// one theme and half of another.
void FBwFolderThemeBuild::FillLoadLog(FBwThemeLoadLog& Log) const
{
    const std::lock_guard<std::mutex> Guard(Log.Lock);
    Log.bFolderTheme = true;
    Log.FolderId = Entry.Name;
    Log.FolderBase = Entry.BaseTheme;
    Log.bDownloaded = Entry.bDownloaded;
    Log.Used = UsedFiles;
    Log.Skipped.clear();
    for (const FSkipped& File : SkippedFiles)
    {
        Log.Skipped.push_back({File.File, File.Reason});
    }
    Log.NotSupplied = MissingFiles;
}
