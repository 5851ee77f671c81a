/*
 * Turns a map name into a package, and the package's JSON into actors in a world. FindMapPackage
 * searches the content folder for a short name and checks the file of a long one. LoadMap then
 * hands the result to LoadFoundMap, where an FMapReader checks the keys, applies the world
 * settings and places the actors in list order. The first error stops the reading, and the callers
 * put their own context in front of its text on the way out. The reader lists the actors it spawns
 * so that LoadFoundMap can destroy them after a failure.
 */
#include "Maps/MapLoader.h"

#include "Assets/AssetFile.h"
#include "Assets/ContentLogs.h"
#include "Assets/PackageName.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "Math/MathUtility.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"
#include "Json/JsonObject.h"

#include <algorithm>

namespace BwMapLoaderPrivate
{
// Fails on the first key that isn't in Allowed, so a misspelt key stops the load with a message
// instead of being passed over.
bool CheckKeys(const FJsonObject& Object, const TArray<FString>& Allowed, const char* What, FString& OutError)
{
    for (const FJsonFieldMap::FField& Field : Object.Values)
    {
        if (std::find(Allowed.begin(), Allowed.end(), Field.Key) == Allowed.end())
        {
            OutError = FString::Printf("unknown key \"%s\" in %s (it may have %s)", *Field.Key, What,
                                       *FString::Join(Allowed, ", "));
            return false;
        }
    }
    return true;
}

// An object-valued key, or null when it is not there; false when it is there but not an object.
bool FindObjectField(const FJsonObject& Object, const FString& Key, const FJsonObject*& OutObject, FString& OutError)
{
    OutObject = nullptr;
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Key);
    if (!Value)
    {
        return true;
    }
    const TSharedPtr<FJsonObject>* Found = nullptr;
    // TryGetObject hands back a pointer to a shared pointer, so both the call and the pointer
    // inside are tested.
    if (!Value->TryGetObject(Found) || !*Found)
    {
        OutError = FString::Printf("\"%s\" is not a JSON object", *Key);
        return false;
    }
    // The raw pointer is borrowed: it holds while Object keeps this field.
    OutObject = Found->get();
    return true;
}

// Three finite numbers, as a transform's parts are written.
bool ReadTriple(const FJsonObject& Transform, const FString& Key, double (&OutValues)[3], FString& OutError)
{
    const TSharedPtr<FJsonValue> Value = Transform.TryGetField(Key);
    if (!Value)
    {
        // A missing key leaves the caller's numbers alone, which is how a transform without
        // "Scale" keeps 1, 1, 1.
        return true;
    }
    const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
    if (!Value->TryGetArray(Items) || Items->size() != 3)
    {
        OutError = FString::Printf("\"%s\" is not a list of three numbers", *Key);
        return false;
    }
    for (size_t Index = 0; Index < 3; ++Index)
    {
        const TSharedPtr<FJsonValue>& Item = (*Items)[Index];
        // The type test keeps out numbers written as strings, such as "12", whatever TryGetNumber
        // would accept. Earlier numbers may already be stored when a later one fails;
        // ReadTransform then returns without using them.
        if (!Item || Item->Type != EJson::Number || !Item->TryGetNumber(OutValues[Index]) ||
            !FMath::IsFinite(OutValues[Index]))
        {
            OutError = FString::Printf("\"%s\" is not a list of three numbers", *Key);
            return false;
        }
    }
    return true;
}

bool ReadTransform(const FJsonObject& Actor, FTransform& OutTransform, FString& OutError)
{
    const FJsonObject* Transform = nullptr;
    if (!FindObjectField(Actor, "Transform", Transform, OutError))
    {
        return false;
    }
    if (!Transform)
    {
        // An actor without a transform is no error: OutTransform stays as PlaceActor made it.
        return true;
    }
    if (!CheckKeys(*Transform, {"Location", "Rotation", "Scale"}, "the transform", OutError))
    {
        return false;
    }
    double Location[3] = {0.0, 0.0, 0.0};
    double Rotation[3] = {0.0, 0.0, 0.0};
    double Scale[3] = {1.0, 1.0, 1.0};
    if (!ReadTriple(*Transform, "Location", Location, OutError) ||
        !ReadTriple(*Transform, "Rotation", Rotation, OutError) || !ReadTriple(*Transform, "Scale", Scale, OutError))
    {
        return false;
    }
    // Rotation is listed in FRotator's order of pitch, yaw, roll, in degrees: [0, 90, 0] turns the
    // actor a quarter round the vertical axis.
    OutTransform = FTransform(FRotator(Rotation[0], Rotation[1], Rotation[2]),
                              FVector(Location[0], Location[1], Location[2]), FVector(Scale[0], Scale[1], Scale[2]));
    return true;
}

UClass* ReadActorClass(const FJsonObject& Actor, FString& OutError)
{
    FString ClassText;
    if (!Actor.TryGetStringField("Class", ClassText))
    {
        OutError = "it names no \"Class\"";
        return nullptr;
    }
    UClass* const Class = UClass::FindClass(ClassText);
    if (!Class)
    {
        OutError = FString::Printf("no class is called %s", *ClassText);
        return nullptr;
    }
    // A class found by name may still be no actor, be abstract or have no way to be constructed.
    // Refusing it here gives the map's writer the reason, where a failed spawn would give none.
    if (!Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || !Class->CanConstruct())
    {
        OutError = FString::Printf("%s is no actor class that can be placed", *ClassText);
        return nullptr;
    }
    if (Class->IsChildOf(AWorldSettings::StaticClass()))
    {
        OutError = "a world has its settings already: they are set under \"WorldSettings\"";
        return nullptr;
    }
    return Class;
}

// Compares the component's object name with the key used in the map's "Components". The list is
// gathered again on each call, so it shows the components the actor has at that moment.
UActorComponent* FindComponentByName(const AActor& Actor, const FString& Name)
{
    TArray<UActorComponent*> Components;
    Actor.GetComponents(Components);
    for (UActorComponent* const Component : Components)
    {
        if (Component->GetName() == Name)
        {
            return Component;
        }
    }
    return nullptr;
}

// Goes into the error text, so that the map's writer sees which names would have matched.
FString ListComponentNames(const AActor& Actor)
{
    TArray<UActorComponent*> Components;
    Actor.GetComponents(Components);
    TArray<FString> Names;
    for (const UActorComponent* const Component : Components)
    {
        Names.push_back(Component->GetName());
    }
    return Names.empty() ? FString("none") : FString::Join(Names, ", ");
}

// Stops at the first component that fails, leaving the earlier ones changed. PlaceActor has listed
// the actor by then, so the failed load destroys it along with the rest.
bool SetComponentProperties(AActor& Actor, const FJsonObject& Components, FString& OutError)
{
    for (const FJsonFieldMap::FField& Field : Components.Values)
    {
        // This runs before FinishSpawning, so a component that is added later in the actor's
        // construction can't be named in the map.
        UActorComponent* const Component = FindComponentByName(Actor, Field.Key);
        if (!Component)
        {
            OutError = FString::Printf("it has no component %s (it has %s)", *Field.Key, *ListComponentNames(Actor));
            return false;
        }
        const TSharedPtr<FJsonObject>* Properties = nullptr;
        if (!Field.Value || !Field.Value->TryGetObject(Properties) || !*Properties)
        {
            OutError = FString::Printf("the component %s is not given a JSON object", *Field.Key);
            return false;
        }
        FString Error;
        if (!FJsonObjectConverter::JsonObjectToUObject(**Properties, *Component, Error))
        {
            OutError = FString::Printf("component %s: %s", *Field.Key, *Error);
            return false;
        }
        // The component is registered already: its place follows the relative transform just read.
        if (USceneComponent* const Scene = Cast<USceneComponent>(Component))
        {
            Scene->UpdateComponentToWorld();
        }
    }
    return true;
}

// Reads one map into one world, remembering what it placed so that a failure can take it all away again.
class FMapReader
{
public:
    explicit FMapReader(UWorld& InWorld) : World(InWorld) {}

    bool Read(const FJsonObject& Map, FString& OutError)
    {
        // The order matters: a misspelt top-level key fails before the world is touched, and the
        // settings are in place by the time the first actor is spawned.
        if (!CheckKeys(Map, {"Actors", "WorldSettings"}, "the map", OutError) || !ReadWorldSettings(Map, OutError))
        {
            return false;
        }
        const TArray<TSharedPtr<FJsonValue>>* Actors = nullptr;
        // The list is required but may be empty: "Actors": [] loads and places nothing.
        if (!Map.TryGetArrayField("Actors", Actors))
        {
            OutError = "it has no \"Actors\" list";
            return false;
        }
        // Tested before the first spawn, so a map that is too large places nothing. Exactly
        // MaxActors actors still pass.
        if (Actors->size() > static_cast<size_t>(FMapLoader::MaxActors))
        {
            OutError = FString::Printf("it places %d actors, more than the %d a map may have",
                                       static_cast<int32>(Actors->size()), FMapLoader::MaxActors);
            return false;
        }
        for (size_t Index = 0; Index < Actors->size(); ++Index)
        {
            FString Error;
            if (!PlaceActor((*Actors)[Index], Error))
            {
                // Index counts from 0, so an error in the third entry starts with "Actors[2]: ".
                OutError = FString::Printf("Actors[%d]: %s", static_cast<int32>(Index), *Error);
                return false;
            }
        }
        return true;
    }

    // Takes in an actor whose properties failed too, since PlaceActor lists it before setting
    // them. Clearing the list makes a second call do nothing. Values already written to the world
    // settings stay.
    void DestroyPlacedActors()
    {
        for (AActor* const Actor : Placed)
        {
            if (IsValid(Actor))
            {
                Actor->Destroy();
            }
        }
        Placed.clear();
    }

private:
    bool ReadWorldSettings(const FJsonObject& Map, FString& OutError)
    {
        const FJsonObject* Settings = nullptr;
        if (!FindObjectField(Map, "WorldSettings", Settings, OutError))
        {
            return false;
        }
        AWorldSettings* const WorldSettings = World.GetWorldSettings();
        FString Error;
        // A map without "WorldSettings", or a world without a settings actor, passes with nothing
        // written.
        if (Settings && WorldSettings && !FJsonObjectConverter::JsonObjectToUObject(*Settings, *WorldSettings, Error))
        {
            OutError = "WorldSettings: " + Error;
            return false;
        }
        return true;
    }

    // Works in a fixed order: read class, transform and name, spawn with construction deferred,
    // number and list the actor, set its properties, then finish the spawn. A bad class, transform
    // or name is thus refused before anything is spawned.
    bool PlaceActor(const TSharedPtr<FJsonValue>& Entry, FString& OutError)
    {
        const TSharedPtr<FJsonObject>* Found = nullptr;
        if (!Entry || !Entry->TryGetObject(Found) || !*Found)
        {
            OutError = "the entry is not a JSON object";
            return false;
        }
        const FJsonObject& Description = **Found;
        if (!CheckKeys(Description, {"Class", "Name", "Transform", "Properties", "Components"}, "an actor", OutError))
        {
            return false;
        }
        UClass* const Class = ReadActorClass(Description, OutError);
        FTransform Transform;
        FActorSpawnParameters Parameters;
        // Deferring leaves a gap between SpawnActor and FinishSpawning in which the map's
        // properties are set, so the rest of the construction sees the map's values and not the
        // class defaults.
        Parameters.bDeferConstruction = true;
        // Class is tested first: when it is null, OutError already holds the reason, and the
        // readers after it are skipped and can't overwrite it.
        if (!Class || !ReadTransform(Description, Transform, OutError) || !ReadName(Description, Parameters, OutError))
        {
            return false;
        }
        AActor* const Actor = World.SpawnActor(Class, Transform, Parameters);
        if (!Actor)
        {
            OutError = Parameters.Name.IsNone() ? FString::Printf("the %s could not be spawned", *Class->GetName())
                                                : FString::Printf("the %s %s could not be spawned (is its name taken?)",
                                                                  *Class->GetName(), *Parameters.Name.ToString());
            return false;
        }
        // Its place in the list names it on every machine that loads the map; a joiner's copy of a replicated
        // one follows the host's.
        Actor->NetStartupIndex = static_cast<int32>(Placed.size());
        // On a client the host drives a replicated actor, so the local copy becomes a simulated
        // proxy with the authority on the remote side. Actors that aren't replicated keep the
        // roles they were spawned with.
        if (World.IsNetMode(NM_Client) && Actor->GetIsReplicated())
        {
            Actor->SetNetRoles(ROLE_SimulatedProxy, ROLE_Authority);
        }
        // Added after the index was taken from the size, so the first actor gets 0 and the third
        // 2. It has to come before the properties are set: if they fail, DestroyPlacedActors finds
        // the unfinished actor through this list.
        Placed.push_back(Actor);
        if (!SetActorProperties(*Actor, Description, OutError))
        {
            // Puts the actor's name before the reason, and Read adds the index: "Actors[2]: Door:
            // " and then what went wrong.
            OutError = FString::Printf("%s: %s", *Actor->GetName(), *OutError);
            return false;
        }
        Actor->FinishSpawning(Transform);
        return true;
    }

    // A missing "Name" is allowed and leaves Parameters.Name as it was.
    static bool ReadName(const FJsonObject& Description, FActorSpawnParameters& Parameters, FString& OutError)
    {
        const TSharedPtr<FJsonValue> Value = Description.TryGetField("Name");
        FString Name;
        if (!Value)
        {
            return true;
        }
        // With the type test a number such as 5 is refused, not turned into the name "5".
        if (Value->Type != EJson::String || !Value->TryGetString(Name) || Name.IsEmpty())
        {
            OutError = "\"Name\" is not a name";
            return false;
        }
        Parameters.Name = FName(Name);
        return true;
    }

    // Both objects are looked up before either is applied, so a "Components" of the wrong type is
    // reported while the actor is still unchanged. The actor's own properties go first; where a
    // component's entry sets the same value, the later one stands.
    static bool SetActorProperties(AActor& Actor, const FJsonObject& Description, FString& OutError)
    {
        const FJsonObject* Properties = nullptr;
        const FJsonObject* Components = nullptr;
        if (!FindObjectField(Description, "Properties", Properties, OutError) ||
            !FindObjectField(Description, "Components", Components, OutError))
        {
            return false;
        }
        if (Properties && !FJsonObjectConverter::JsonObjectToUObject(*Properties, Actor, OutError))
        {
            return false;
        }
        return !Components || SetComponentProperties(Actor, *Components, OutError);
    }

    // Held by reference, so the world must outlive the reader.
    UWorld& World;
    TArray<AActor*> Placed;
};

bool FindMapByShortName(const FString& ShortName, FString& OutPackageName)
{
    // The slash in front lets the check for package names judge a bare name. Wildcards are refused
    // because the file search below would take them as a pattern, and "*" would find any map.
    if (!IsValidPackageName("/" + ShortName) || ShortName.Contains("*") || ShortName.Contains("?"))
    {
        return false;
    }
    TArray<FString> Files;
    // The two flags ask for files and not for folders.
    IFileManager::Get().FindFilesRecursive(Files, FPaths::ProjectContentDir(), ShortName + FPackageName::AssetExtension,
                                           true, false);
    TArray<FString> Packages;
    for (const FString& Filename : Files)
    {
        FString PackageName;
        FString ClassText;
        // A file with the right name and extension may hold another kind of asset, so its header
        // decides.
        if (FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName) &&
            FAssetFile::ReadHeader(Filename, ClassText) == FAssetFile::EKind::Map)
        {
            Packages.push_back(PackageName);
        }
    }
    if (Packages.empty())
    {
        return false;
    }
    // Several folders may hold a map of this name. Taking the smallest package name makes the
    // choice independent of the order in which the search finds them: /Game/A/Arena wins over
    // /Game/B/Arena.
    OutPackageName = *std::min_element(Packages.begin(), Packages.end());
    return true;
}

bool IsMapFile(const FString& PackageName)
{
    FString Filename;
    FString ClassText;
    return FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename) &&
           FAssetFile::ReadHeader(Filename, ClassText) == FAssetFile::EKind::Map;
}
} // namespace BwMapLoaderPrivate

// A leading slash, looked for after trimming, picks the route: without it the name is searched
// for, with it the name is a path that must lie under GameRoot. OutPackageName is written on
// success and left alone on failure.
bool FMapLoader::FindMapPackage(const FString& MapName, FString& OutPackageName, FString& OutError)
{
    using namespace BwMapLoaderPrivate;
    const FString Name = MapName.TrimStartAndEnd();
    if (!Name.StartsWith("/"))
    {
        if (!FindMapByShortName(Name, OutPackageName))
        {
            OutError = FString::Printf("no map called \"%s\" is in the Content folder", *Name);
            return false;
        }
        return true;
    }
    // An object path is cut down to its package: /Game/Maps/Arena.Arena becomes /Game/Maps/Arena.
    const FString PackageName = Name.Contains(".") ? FSoftObjectPath(Name).GetLongPackageName() : Name;
    if (!IsValidPackageName(PackageName) || !PackageName.StartsWith(FPackageName::GameRoot))
    {
        OutError = FString::Printf("\"%s\" names no map package under %s", *Name, FPackageName::GameRoot);
        return false;
    }
    if (!IsMapFile(PackageName))
    {
        OutError = FString::Printf("there is no map %s", *PackageName);
        return false;
    }
    OutPackageName = PackageName;
    return true;
}

// Does the same lookup as a load, with its file search and header reads, and drops the reason for
// a failure.
bool FMapLoader::DoesMapExist(const FString& MapName)
{
    FString PackageName;
    FString Error;
    return FindMapPackage(MapName, PackageName, Error);
}

bool FMapLoader::LoadMap(UWorld& World, const FString& MapName, FString& OutError)
{
    FString PackageName;
    FString Error;
    if (!FindMapPackage(MapName, PackageName, Error))
    {
        // Nothing has been read into the world at this point, so there is nothing to take away.
        OutError = FString::Printf("Couldn't load the map %s: %s.", *MapName, *Error);
        UE_LOG(LogMaps, Error, "%s", *OutError);
        return false;
    }
    return LoadFoundMap(World, PackageName, OutError);
}

// Does no lookup of its own, so PackageName must be a full package name such as FindMapPackage
// returns.
bool FMapLoader::LoadFoundMap(UWorld& World, const FString& PackageName, FString& OutError)
{
    using namespace BwMapLoaderPrivate;
    FString Filename;
    TSharedPtr<FJsonObject> Map;
    FString Error;
    FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename);
    // Declared outside the condition so that the failure branch can still reach the actors it
    // placed.
    FMapReader Reader(World);
    // Map is dereferenced only after ReadJsonObject has succeeded.
    if (!FAssetFile::ReadJsonObject(Filename, Map, Error) || !Reader.Read(*Map, Error))
    {
        // When the file itself couldn't be read, the list is empty and this does nothing.
        Reader.DestroyPlacedActors();
        OutError = FString::Printf("Couldn't load the map %s from %s: %s.", *PackageName, *Filename, *Error);
        UE_LOG(LogMaps, Error, "%s", *OutError);
        return false;
    }
    UE_LOG(LogMaps, Log, "Loaded the map %s.", *PackageName);
    return true;
}
