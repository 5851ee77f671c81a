#include "Assets/AssetLoader.h"

#include "Assets/AssetFile.h"
#include "Assets/BuiltInAssets.h"
#include "Assets/ContentLogs.h"
#include "Assets/PackageName.h"
#include "Assets/PakMounts.h"
#include "Components/ActorComponent.h"
#include "Engine/DataAsset.h"
#include "Engine/World.h"
#include "Files/FolderListings.h"
#include "Files/Paths.h"
#include "GameFramework/Actor.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"

#include <algorithm>
#include <utility>

namespace BwAssetLoaderPrivate
{
// Keeps every loaded asset; made on first use and never freed, so that no object outlives the table at exit.
TMap<FString, TStrongObjectPtr<UObject>>& GetLoadedAssets()
{
    static TMap<FString, TStrongObjectPtr<UObject>>* const Loaded = new TMap<FString, TStrongObjectPtr<UObject>>();
    return *Loaded;
}

// The assets being loaded, outermost first: a path asked for again while it is here is a cycle.
TArray<FString>& GetLoadsInProgress()
{
    static TArray<FString> InProgress;
    return InProgress;
}

class FLoadInProgress
{
public:
    explicit FLoadInProgress(const FString& Path) { GetLoadsInProgress().push_back(Path); }
    ~FLoadInProgress() { GetLoadsInProgress().pop_back(); }
    FLoadInProgress(const FLoadInProgress&) = delete;
    FLoadInProgress& operator=(const FLoadInProgress&) = delete;
};

void LogLoadFailure(const FString& Path, const FString& Reason, const FString& Filename = FString())
{
    if (Filename.IsEmpty())
    {
        UE_LOG(LogAssets, Error, "Couldn't load %s: %s.", *Path, *Reason);
    }
    else
    {
        UE_LOG(LogAssets, Error, "Couldn't load %s from %s: %s.", *Path, *Filename, *Reason);
    }
}

// "A -> B -> A", for the refusal of a cycle.
FString DescribeCycle(const FString& Path)
{
    FString Chain;
    bool bInCycle = false;
    for (const FString& Loading : GetLoadsInProgress())
    {
        bInCycle = bInCycle || Loading == Path;
        if (bInCycle)
        {
            Chain += Loading + " -> ";
        }
    }
    return Chain + Path;
}

// Classes whose objects belong in a world, not in a package of their own.
bool CanBeAsset(const UClass& Class, FString& OutError)
{
    if (Class.HasAnyClassFlags(CLASS_Abstract) || !Class.CanConstruct())
    {
        OutError = FString::Printf("its class %s is abstract", *Class.GetPathName());
        return false;
    }
    const UClass* const Refused[] = {AActor::StaticClass(), UActorComponent::StaticClass(), UWorld::StaticClass(),
                                     UPackage::StaticClass()};
    for (const UClass* const Kind : Refused)
    {
        if (Class.IsChildOf(Kind))
        {
            OutError = FString::Printf("its class %s is a kind of %s, which can't be an asset", *Class.GetPathName(),
                                       *Kind->GetName());
            return false;
        }
    }
    return true;
}

// The class the file names and its properties, checked before anything is made.
bool ReadAssetDescription(const FJsonObject& File, const UClass*& OutClass, const FJsonObject*& OutProperties,
                          FString& OutError)
{
    for (const FJsonFieldMap::FField& Field : File.Values)
    {
        if (Field.Key == "Actors")
        {
            OutError = "the file is a map, which is opened in a world, not loaded as an object";
            return false;
        }
        if (Field.Key != "Class" && Field.Key != "Properties")
        {
            OutError =
                FString::Printf("unknown key \"%s\" (an asset file has \"Class\" and \"Properties\")", *Field.Key);
            return false;
        }
    }
    FString ClassText;
    if (!File.TryGetStringField("Class", ClassText))
    {
        OutError = "the file names no \"Class\"";
        return false;
    }
    OutClass = UClass::FindClass(ClassText);
    if (!OutClass)
    {
        OutError = FString::Printf("no class is called %s", *ClassText);
        return false;
    }
    if (!CanBeAsset(*OutClass, OutError))
    {
        return false;
    }
    OutProperties = nullptr;
    if (const TSharedPtr<FJsonValue> Properties = File.TryGetField("Properties"))
    {
        const TSharedPtr<FJsonObject>* Object = nullptr;
        if (!Properties->TryGetObject(Object) || !*Object)
        {
            OutError = "\"Properties\" is not a JSON object";
            return false;
        }
        OutProperties = Object->get();
    }
    return true;
}

// The asset is read into a stand-in first and copied into its package only once it is whole, so that a
// half-read asset is never found by its path: a reference back to it then reaches the loader, which refuses
// the cycle.
UObject* MakeAssetFromFile(const FString& Path, const FJsonObject& File, FString& OutError)
{
    const UClass* Class = nullptr;
    const FJsonObject* Properties = nullptr;
    if (!ReadAssetDescription(File, Class, Properties, OutError))
    {
        return nullptr;
    }
    const TStrongObjectPtr<UObject> StandIn(NewObject<UObject>(GetTransientPackage(), Class));
    if (!StandIn)
    {
        OutError = FString::Printf("no object of %s can be made", *Class->GetPathName());
        return nullptr;
    }
    FString PropertyError;
    if (Properties && !FJsonObjectConverter::JsonObjectToUObject(*Properties, *StandIn, PropertyError))
    {
        StandIn->MarkAsGarbage();
        OutError = PropertyError;
        return nullptr;
    }
    const FSoftObjectPath ObjectPath(Path);
    UPackage* const Package = CreatePackage(ObjectPath.GetLongPackageName());
    UObject* const Asset =
        Package ? DuplicateObject(StandIn.Get(), Package, FName(ObjectPath.GetAssetName())) : nullptr;
    StandIn->MarkAsGarbage();
    if (!Asset)
    {
        OutError = "an object of that name is still in its package";
    }
    return Asset;
}

struct FMediaKind
{
    FString Extension;
    UClass* (*GetClass)() = nullptr;
    FAssetLoader::FMediaReader Reader;
};

TArray<FMediaKind>& GetMediaKinds()
{
    static TArray<FMediaKind> Kinds;
    return Kinds;
}

// Which files stand beside each asset's place, for the run: every asset loaded asks for each media kind's file,
// and the folder's list answers them all at the cost of one stat of the folder.
FFolderListings& GetFolderListings()
{
    static FFolderListings* const Listings = new FFolderListings();
    return *Listings;
}

const FFolderListings::FListing& FindFilesBeside(const FString& Filename)
{
    return GetFolderListings().Find(FPaths::GetPath(Filename));
}

// The bare name of the asset's file without its ending: "Combat_Crit" for ".../SFX/Combat_Crit.json".
FString GetBareStem(const FString& JsonFilename)
{
    return FPaths::GetCleanFilename(JsonFilename).LeftChop(FString(FPackageName::AssetExtension).Len());
}

// The media kind of the asset's class whose file stands beside its JSON file (a class may have several
// endings: a picture is ".png" or ".jpg"), with bOutFileFound; the first kind of the class when none does;
// null for a class of no media kind.
const FMediaKind* FindMediaKindOf(const UObject& Asset, const FString& JsonFilename, bool& bOutFileFound)
{
    const FString Stem = GetBareStem(JsonFilename);
    const FFolderListings::FListing* Beside = nullptr;
    const FMediaKind* First = nullptr;
    bOutFileFound = false;
    for (const FMediaKind& Kind : GetMediaKinds())
    {
        if (!Asset.IsA(Kind.GetClass()))
        {
            continue;
        }
        Beside = Beside ? Beside : &FindFilesBeside(JsonFilename);
        if (Beside->HasFile(Stem + Kind.Extension))
        {
            bOutFileFound = true;
            return &Kind;
        }
        First = First ? First : &Kind;
    }
    return First;
}

// The media file beside the asset's JSON file, for the first kind that has one.
const FMediaKind* FindMediaFileBeside(const FFolderListings::FListing& Beside, const FString& JsonFilename,
                                      FString& OutMediaFilename)
{
    const FString Stem = GetBareStem(JsonFilename);
    // Every asset loaded asks each kind in turn: one name, rewritten in its room, serves them all.
    FString Candidate;
    for (const FMediaKind& Kind : GetMediaKinds())
    {
        Candidate = Stem;
        Candidate += Kind.Extension;
        if (Beside.HasFile(Candidate))
        {
            OutMediaFilename = JsonFilename.LeftChop(FString(FPackageName::AssetExtension).Len()) + Kind.Extension;
            return &Kind;
        }
    }
    return nullptr;
}

// Fills a media asset from its file; a refused file takes the asset with it.
bool ReadMedia(UObject& Asset, const FMediaKind& Kind, const FString& JsonFilename, const bool bFileFound,
               FString& OutMediaFilename, FString& OutError)
{
    OutMediaFilename = JsonFilename.LeftChop(FString(FPackageName::AssetExtension).Len()) + Kind.Extension;
    if (!bFileFound)
    {
        OutError = FString::Printf("its %s file is missing", *Kind.Extension);
        Asset.MarkAsGarbage();
        return false;
    }
    if (!Kind.Reader(Asset, OutMediaFilename, OutError))
    {
        Asset.MarkAsGarbage();
        return false;
    }
    return true;
}

// An asset made from its media file alone (found beside the JSON file's place), with the class's defaults for
// every setting.
UObject* MakeAssetFromMedia(const FString& Path, const FMediaKind& Kind, const FString& JsonFilename,
                            FString& OutMediaFilename, FString& OutError)
{
    const FSoftObjectPath ObjectPath(Path);
    UPackage* const Package = CreatePackage(ObjectPath.GetLongPackageName());
    UObject* const Asset =
        Package ? NewObject<UObject>(Package, Kind.GetClass(), FName(ObjectPath.GetAssetName())) : nullptr;
    if (!Asset)
    {
        OutError = "an object of that name is still in its package";
        return nullptr;
    }
    return ReadMedia(*Asset, Kind, JsonFilename, true, OutMediaFilename, OutError) ? Asset : nullptr;
}

// An asset of a mounted package: a data asset and nothing else (no media, no other class), since a package
// comes from outside and only data assets are read field by field from checked JSON.
UObject* LoadAssetFromPackage(const FString& Path, const FString& Filename, const TArray<uint8>& Bytes)
{
    TSharedPtr<FJsonObject> File;
    FString Error;
    if (!FAssetFile::ParseJsonObject(FString(std::string(Bytes.begin(), Bytes.end())), File, Error))
    {
        LogLoadFailure(Path, Error, Filename);
        return nullptr;
    }
    const UClass* Class = nullptr;
    const FJsonObject* Properties = nullptr;
    if (!ReadAssetDescription(*File, Class, Properties, Error))
    {
        LogLoadFailure(Path, Error, Filename);
        return nullptr;
    }
    if (!Class->IsChildOf(UDataAsset::StaticClass()))
    {
        LogLoadFailure(
            Path, FString::Printf("a mounted package holds data assets only, and %s isn't one", *Class->GetPathName()),
            Filename);
        return nullptr;
    }
    UObject* const Asset = MakeAssetFromFile(Path, *File, Error);
    if (!Asset)
    {
        LogLoadFailure(Path, Error, Filename);
    }
    return Asset;
}

UObject* LoadAssetFromContent(const FString& Path)
{
    const FSoftObjectPath ObjectPath(Path);
    const FString PackageName = ObjectPath.GetLongPackageName();
    FString Filename;
    if (!FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename))
    {
        LogLoadFailure(Path, "no content file or built-in asset holds it");
        return nullptr;
    }
    if (!ObjectPath.GetAssetName().Equals(FPackageName::GetShortName(PackageName), ESearchCase::IgnoreCase))
    {
        LogLoadFailure(Path, FString::Printf("a content file holds one asset, named after the file (%s.%s)",
                                             *PackageName, *FPackageName::GetShortName(PackageName)));
        return nullptr;
    }
    FString Error;
    TArray<uint8> PackageBytes;
    switch (FPakMounts::ReadFile(Filename, FAssetFile::MaxBytes, PackageBytes, Error))
    {
    case FPakMounts::ERead::Read:
        return LoadAssetFromPackage(Path, Filename, PackageBytes);
    case FPakMounts::ERead::Failed:
        LogLoadFailure(Path, Error, Filename);
        return nullptr;
    case FPakMounts::ERead::NotMounted:
        break;
    }
    FString MediaFilename;
    const FFolderListings::FListing& Beside = FindFilesBeside(Filename);
    if (!Beside.HasFile(FPaths::GetCleanFilename(Filename)))
    {
        if (const FMediaKind* const Kind = FindMediaFileBeside(Beside, Filename, MediaFilename))
        {
            UObject* const Asset = MakeAssetFromMedia(Path, *Kind, Filename, MediaFilename, Error);
            if (!Asset)
            {
                LogLoadFailure(Path, Error, MediaFilename);
            }
            return Asset;
        }
    }
    TSharedPtr<FJsonObject> File;
    if (!FAssetFile::ReadJsonObject(Filename, File, Error))
    {
        LogLoadFailure(Path, Error, Filename);
        return nullptr;
    }
    UObject* const Asset = MakeAssetFromFile(Path, *File, Error);
    if (!Asset)
    {
        LogLoadFailure(Path, Error, Filename);
        return nullptr;
    }
    bool bMediaFound = false;
    const FMediaKind* const Kind = FindMediaKindOf(*Asset, Filename, bMediaFound);
    if (Kind && !ReadMedia(*Asset, *Kind, Filename, bMediaFound, MediaFilename, Error))
    {
        LogLoadFailure(Path, Error, MediaFilename);
        return nullptr;
    }
    return Asset;
}

UObject* MakeBuiltInAsset(const FString& Path, const FBuiltInAssets::FMaker& Maker)
{
    const FSoftObjectPath ObjectPath(Path);
    UPackage* const Package = CreatePackage(ObjectPath.GetLongPackageName());
    UObject* const Asset = Package ? Maker(*Package, FName(ObjectPath.GetAssetName())) : nullptr;
    if (!Asset)
    {
        LogLoadFailure(Path, "the built-in asset could not be made");
    }
    return Asset;
}

UObject* LoadTopLevelAsset(const FString& Path)
{
    if (UObject* const Found = StaticFindObject(nullptr, nullptr, Path))
    {
        return Found;
    }
    if (std::find(GetLoadsInProgress().begin(), GetLoadsInProgress().end(), Path) != GetLoadsInProgress().end())
    {
        LogLoadFailure(Path, FString::Printf("it refers back to itself (%s)", *DescribeCycle(Path)));
        return nullptr;
    }
    if (static_cast<int32>(GetLoadsInProgress().size()) >= FAssetLoader::MaxNestedLoads)
    {
        LogLoadFailure(
            Path, FString::Printf("more than %d assets refer to each other in a chain", FAssetLoader::MaxNestedLoads));
        return nullptr;
    }
    const FLoadInProgress InProgress(Path);
    const FBuiltInAssets::FMaker* const Maker = FBuiltInAssets::Find(Path);
    UObject* const Asset = Maker ? MakeBuiltInAsset(Path, *Maker) : LoadAssetFromContent(Path);
    if (Asset)
    {
        GetLoadedAssets()[Path] = TStrongObjectPtr<UObject>(Asset);
        UE_LOG(LogAssets, Verbose, "Loaded %s (%s).", *Path, *Asset->GetClass()->GetName());
    }
    return Asset;
}

[[maybe_unused]] const bool bLoaderInstalled = (FAssetLoader::Install(), true);
} // namespace BwAssetLoaderPrivate

UObject* FAssetLoader::LoadAsset(const FString& ObjectPath)
{
    using namespace BwAssetLoaderPrivate;
    const FSoftObjectPath Path(ObjectPath);
    if (!Path.IsValid())
    {
        LogLoadFailure(ObjectPath, "that is no object path");
        return nullptr;
    }
    // The asset is what lies before ":"; an object inside it is found once the asset is in.
    FString TopLevel = Path.ToString();
    FString Inner;
    const bool bInner = Path.ToString().Split(":", &TopLevel, &Inner);
    UObject* const Asset = LoadTopLevelAsset(TopLevel);
    if (!Asset || !bInner)
    {
        return Asset;
    }
    UObject* const Found = StaticFindObject(nullptr, nullptr, Path.ToString());
    if (!Found)
    {
        LogLoadFailure(Path.ToString(), FString::Printf("%s holds no object %s", *TopLevel, *Inner));
    }
    return Found;
}

bool FAssetLoader::UnloadAsset(const FString& ObjectPath)
{
    return BwAssetLoaderPrivate::GetLoadedAssets().erase(FSoftObjectPath(ObjectPath).ToString()) > 0;
}

void FAssetLoader::RegisterMediaKind(const FString& Extension, UClass* (*GetClass)(), FMediaReader Reader)
{
    TArray<BwAssetLoaderPrivate::FMediaKind>& Kinds = BwAssetLoaderPrivate::GetMediaKinds();
    for (BwAssetLoaderPrivate::FMediaKind& Kind : Kinds)
    {
        if (Kind.Extension == Extension)
        {
            Kind.GetClass = GetClass;
            Kind.Reader = std::move(Reader);
            return;
        }
    }
    Kinds.push_back(BwAssetLoaderPrivate::FMediaKind{Extension, GetClass, std::move(Reader)});
}

void FAssetLoader::Install()
{
    SetObjectLoader([](const FString& Path) { return LoadAsset(Path); });
}
