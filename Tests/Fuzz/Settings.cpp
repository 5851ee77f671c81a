// The player's settings file, as "BwCore.Settings" of the per-user settings: the settings read lie in their
// fields' ranges, saving them writes a file that reads back to the same settings, and saving those writes the same
// file. Two bindable actions stand in for the game's list.
#include "BwFuzz.h"
#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "Profile/BwPlayerSettings.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <cstdlib>

namespace BwFuzzSettingsPrivate
{
FBwSettingsHooks MakeHooks()
{
    FBwSettingsHooks Hooks;
    Hooks.BindableActions = [] { return TArray<FName>{"Combos", "Pause"}; };
    Hooks.IsBindableKey = [](const FName Key) { return !Key.IsNone() && Key != FName("LeftMouseButton"); };
    return Hooks;
}

FString UserFile()
{
    return GConfig->GetUserFilename(GGameUserSettingsIni);
}

FString ReadUserFile()
{
    FString Text;
    FFileHelper::LoadFileToString(Text, UserFile());
    return Text;
}

// The settings as the next start of the game reads the file.
FBwPlayerSettings ReadAfresh()
{
    GConfig->Flush(true, GGameUserSettingsIni);
    FBwPlayerSettings::Unload();
    return FBwPlayerSettings::Get();
}

// A number read lies in its field's range; a cap may also be 0, no cap.
void CheckInRange(const FBwPlayerSettings& Settings)
{
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        const FString* const Min = Field->FindMetaData("ClampMin");
        const FString* const Max = Field->FindMetaData("ClampMax");
        if (!Min || !Max)
        {
            continue;
        }
        const void* const Value = Field->ContainerPtrToValuePtr(&Settings);
        double Number = 0.0;
        if (const FEnumProperty* const Choice = CastField<FEnumProperty>(Field))
        {
            Number = static_cast<double>(Choice->GetValue(Value));
        }
        else if (const FNumericProperty* const Numeric = CastField<FNumericProperty>(Field))
        {
            Number = Numeric->IsInteger() ? static_cast<double>(Numeric->GetSignedIntPropertyValue(Value))
                                          : Numeric->GetFloatingPointPropertyValue(Value);
        }
        // The bounds as the field's own type holds them.
        const float Low = static_cast<float>(std::atof(**Min));
        const float High = static_cast<float>(std::atof(**Max));
        const bool bNoCap = Field->HasMetaData("ZeroIsNoCap") && Number == 0.0;
        BW_FUZZ_CHECK(bNoCap || (Number >= Low && Number <= High), "%s reads as %g, outside %s to %s",
                      *Field->GetName(), Number, **Min, **Max);
    }
}

const FProperty* FindDifference(const FBwPlayerSettings& A, const FBwPlayerSettings& B)
{
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        if (!Field->Identical(Field->ContainerPtrToValuePtr(&A), Field->ContainerPtrToValuePtr(&B)))
        {
            return Field;
        }
    }
    return nullptr;
}
} // namespace BwFuzzSettingsPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzSettingsPrivate;
    static const bool bHooked = (BwSettingsHooks() = MakeHooks(), true);
    (void)bHooked;
    GConfig->Flush(true, GGameUserSettingsIni);
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, Data + Size), UserFile()), "couldn't write %s",
                  *UserFile());
    const FBwPlayerSettings Read = ReadAfresh();
    CheckInRange(Read);

    FBwPlayerSettings::Get().Save();
    const FString Written = ReadUserFile();
    const FBwPlayerSettings Again = ReadAfresh();
    if (const FProperty* const Field = FindDifference(Read, Again))
    {
        BwFuzz::Fail("%s reads back otherwise from the file written:\n%s", *Field->GetName(), *Written);
    }
    FBwPlayerSettings::Get().Save();
    const FString Rewritten = ReadUserFile();
    BW_FUZZ_CHECK(Rewritten.Equals(Written, ESearchCase::CaseSensitive),
                  "the settings read back write another file:\n%s\n%s", *Written, *Rewritten);
    return 0;
}
