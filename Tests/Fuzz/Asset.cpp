// Asset files of Content/ (data assets, rules): the input is a file "/Game/Fuzz/DA_Input". An asset that loads is
// written back as an asset file, which loads to an asset that writes the same file.
#include "Assets/AssetLoader.h"
#include "BwFuzz.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "Json/JsonSerializer.h"

namespace BwFuzzAssetPrivate
{
// The same asset under its two names, the file on disk and the path it is loaded by; they have to
// be made together to stay in step.
struct FFuzzAsset
{
    FString Filename;
    FString ObjectPath;
};

FFuzzAsset MakeFuzzAsset(const char* Name)
{
    // "DA_Input" gives the file DA_Input.json in the fuzz content folder and the object path
    // "/Game/Fuzz/DA_Input.DA_Input".
    return {FPaths::Combine(BwFuzz::GetFuzzContentDir(), FString(Name) + ".json"),
            FString::Printf("/Game/Fuzz/%s.%s", Name, Name)};
}

// The asset file that would make the object again.
FString WriteAssetFile(const UObject& Asset)
{
    const TSharedRef<FJsonObject> File = MakeShared<FJsonObject>();
    File->SetStringField("Class", Asset.GetClass()->GetPathName());
    File->SetObjectField("Properties", FJsonObjectConverter::UObjectToJsonObject(Asset));
    FString Text;
    BW_FUZZ_CHECK(
        FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(File), FPrettyJsonStringWriterFactory::Create(&Text)),
        "%s won't write as an asset file", *Asset.GetPathName());
    return Text;
}

// Later inputs use the same two names, so an asset left in memory or a file left on disk could be
// taken for theirs. It is also called for an asset that was never written, which is the case for
// DA_Again when the input is refused.
void Forget(const FFuzzAsset& Asset)
{
    FAssetLoader::UnloadAsset(Asset.ObjectPath);
    IFileManager::Get().Delete(Asset.Filename, false, false, true);
}
} // namespace BwFuzzAssetPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzAssetPrivate;
    const FFuzzAsset Input = MakeFuzzAsset("DA_Input");
    // A second name makes the reload read the file just written; under the first name the asset
    // already loaded could be found instead.
    const FFuzzAsset Again = MakeFuzzAsset("DA_Again");
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, Data + Size), Input.Filename), "couldn't write %s",
                  *Input.Filename);
    // Most random bytes aren't an asset, so a null here is an ordinary refusal and passes.
    if (const UObject* const Asset = FAssetLoader::LoadAsset(Input.ObjectPath))
    {
        const FString Written = WriteAssetFile(*Asset);
        BW_FUZZ_CHECK(FFileHelper::SaveStringToFile(Written, Again.Filename), "couldn't write %s", *Again.Filename);
        const UObject* const Reloaded = FAssetLoader::LoadAsset(Again.ObjectPath);
        BW_FUZZ_CHECK(Reloaded != nullptr, "the asset file written loads refused:\n%s", *Written);
        const FString Rewritten = WriteAssetFile(*Reloaded);
        // Compared with the first written text and not with the input, which may be spaced or
        // ordered differently and still be valid. Case counts, so a name that changes its case in
        // the round trip is caught.
        BW_FUZZ_CHECK(Rewritten.Equals(Written, ESearchCase::CaseSensitive),
                      "the asset loaded back writes otherwise:\n%s\n%s", *Written, *Rewritten);
    }
    Forget(Input);
    Forget(Again);
    BwFuzz::CollectInputGarbage();
    return 0;
}
