/*
 * Loads the player's settings from the game user settings ini on first use, lays the command
 * line's one-run switches over them, and writes them back without those switches. Fields are
 * walked through reflection, so a property of a supported kind needs no code of its own, while key
 * bindings go by the actions the hooks list. Get takes a snapshot before and after the switches;
 * Save compares with both to tell a switch's value from a player's choice, then hands the settings
 * to the registered appliers.
 */
#include "Profile/BwPlayerSettings.h"

#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Profile/BwSortedNameList.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <cstdlib>

namespace BwPlayerSettingsPrivate
{
const char* const Section = "BwCore.Settings";
const char* const VersionKey = "SettingsVersion";
const char* const KeyBindingPrefix = "Key.";

// What the process read: the file's values, and the values once the one-run switches had their say. Save
// compares with them to keep a switch's effect out of the file.
struct FReadState
{
    bool bLoaded = false;
    FBwPlayerSettings FromFile;
    FBwPlayerSettings WithSwitches;
};

FReadState& GetReadState()
{
    static FReadState State;
    return State;
}

// A field's key: its name without the leading "b" of a bool.
FString KeyOf(const FProperty& Field)
{
    const FString& Name = Field.GetName();
    // A bool named bHighContrast is stored under HighContrast. Reading and writing both take their
    // keys from here, so a change to this rule would leave the values in existing files unread.
    const bool bFlag = Field.GetKind() == EPropertyKind::Bool && Name.Len() > 1 && Name[0] == 'b';
    return bFlag ? Name.RightChop(1) : Name;
}

// The clamp of a field's metadata; a value that is no number keeps what was there.
double ClampRead(const FProperty& Field, const double Value, const double Current)
{
    if (FMath::IsNaN(Value))
    {
        return Current;
    }
    const FString* const Min = Field.FindMetaData("ClampMin");
    const FString* const Max = Field.FindMetaData("ClampMax");
    // This has to come before the minimum, which would otherwise raise a 0 that means no cap: with
    // a ClampMin of 30, a stored 0 stays 0 and -5 becomes 0, but 10 becomes 30.
    if (Field.HasMetaData("ZeroIsNoCap") && Value <= 0.0)
    {
        return 0.0;
    }
    double Clamped = Value;
    Clamped = Min ? FMath::Max(Clamped, std::atof(**Min)) : Clamped;
    Clamped = Max ? FMath::Min(Clamped, std::atof(**Max)) : Clamped;
    return Clamped;
}

// The pointer is untyped, so the kind and the C++ type are both checked before the cast; null
// tells the caller that the field is something else.
TSet<FName>* AsNameSet(const FProperty& Field, void* Value)
{
    return Field.GetKind() == EPropertyKind::Set && Field.GetCPPType() == "TSet<FName>"
               ? static_cast<TSet<FName>*>(Value)
               : nullptr;
}

// Without the hook the list is empty, so bindings are neither read nor written, and the keys
// already in the file stay.
TArray<FName> BindableActions()
{
    const FBwSettingsHooks& Hooks = BwSettingsHooks();
    return Hooks.BindableActions ? Hooks.BindableActions() : TArray<FName>();
}

// An action whose key is missing or refused by IsBindableKey keeps the binding the settings came
// with. As Get reads the file once, the hooks have to be registered before that.
void ReadKeyBindings(FBwPlayerSettings& Settings)
{
    const FBwSettingsHooks& Hooks = BwSettingsHooks();
    for (const FName& Action : BindableActions())
    {
        FString KeyName;
        if (GConfig->GetString(Section, KeyBindingPrefix + Action.ToString(), KeyName, GGameUserSettingsIni) &&
            Hooks.IsBindableKey && Hooks.IsBindableKey(FName(KeyName)))
        {
            Settings.KeyBindings[Action] = FName(KeyName);
        }
    }
}

// One field from its key, when the key is there.
void ReadField(const FProperty& Field, FBwPlayerSettings& Settings)
{
    // This points into Settings itself, so a field whose key is missing keeps its default.
    void* const Value = Field.ContainerPtrToValuePtr(&Settings);
    const FString Key = KeyOf(Field);
    if (const FBoolProperty* const Flag = CastField<FBoolProperty>(&Field))
    {
        bool bRead = false;
        if (GConfig->GetBool(Section, Key, bRead, GGameUserSettingsIni))
        {
            Flag->SetPropertyValue(Value, bRead);
        }
    }
    else if (const FEnumProperty* const Choice = CastField<FEnumProperty>(&Field))
    {
        int32 Read = 0;
        if (GConfig->GetInt(Section, Key, Read, GGameUserSettingsIni))
        {
            Choice->SetValue(Value, static_cast<int64>(ClampRead(Field, Read, Choice->GetValue(Value))));
        }
    }
    else if (const FNumericProperty* const Number = CastField<FNumericProperty>(&Field))
    {
        double Read = 0.0;
        if (Number->IsInteger())
        {
            int32 Whole = 0;
            const bool bFound = GConfig->GetInt(Section, Key, Whole, GGameUserSettingsIni);
            Read = bFound ? ClampRead(Field, Whole, static_cast<double>(Number->GetSignedIntPropertyValue(Value)))
                          : static_cast<double>(Number->GetSignedIntPropertyValue(Value));
            // The way through double loses nothing, since a double holds every int32 exactly.
            Number->SetIntPropertyValue(Value, static_cast<int64>(Read));
        }
        else if (GConfig->GetDouble(Section, Key, Read, GGameUserSettingsIni))
        {
            Number->SetFloatingPointPropertyValue(Value,
                                                  ClampRead(Field, Read, Number->GetFloatingPointPropertyValue(Value)));
        }
    }
    else if (TSet<FName>* const Names = AsNameSet(Field, Value))
    {
        FString Text;
        if (GConfig->GetString(Section, Key, Text, GGameUserSettingsIni))
        {
            *Names = BwReadNameList(Text);
        }
    }
}

void ReadFromConfig(FBwPlayerSettings& Settings)
{
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        // Whatever map the struct has is taken for the key bindings; a second map field would need
        // a case of its own.
        if (Field->GetKind() == EPropertyKind::Map)
        {
            ReadKeyBindings(Settings);
        }
        else
        {
            ReadField(*Field, Settings);
        }
    }
    // A file without the key counts as version 1. A newer version only causes the log line: the
    // fields have been read by then.
    int32 Version = 1;
    GConfig->GetInt(Section, VersionKey, Version, GGameUserSettingsIni);
    if (Version > FBwPlayerSettings::SettingsVersion)
    {
        UE_LOG(LogBwCore, Log,
               "Settings saved by a newer version (%d; this one reads %d): using the ones this version "
               "knows.",
               Version, FBwPlayerSettings::SettingsVersion);
    }
}

// The switches of automated and accessible runs: they change this run's value only.
void ApplySwitches(FBwPlayerSettings& Settings)
{
    const FString CommandLine = FCommandLine::Get();
    FString Text;
    if (FParse::Value(CommandLine, "BwDamageNumbers=", Text))
    {
        // Any text other than Off and CritsOnly, a misspelt one included, means On.
        Settings.DamageNumbers = Text.Equals("Off", ESearchCase::IgnoreCase)         ? EBwDamageNumbersMode::Off
                                 : Text.Equals("CritsOnly", ESearchCase::IgnoreCase) ? EBwDamageNumbersMode::CritsOnly
                                                                                     : EBwDamageNumbersMode::On;
    }
    // With |= a switch can only turn a flag on; its absence leaves the file's value. The &= lines
    // below are the reverse and can only turn one off.
    Settings.bOnlyMyDamageNumbers |= FParse::Param(CommandLine, "BwOnlyMyDamageNumbers");
    if (FParse::Param(CommandLine, "BwMute"))
    {
        Settings.MasterVolume = 0.0f;
    }
    float Number = 0.0f;
    // Read after BwMute, so the volume wins when both are given: with BwMasterVolume=0.5 the run
    // is at 0.5, not silent.
    if (FParse::Value(CommandLine, "BwMasterVolume=", Number) && !FMath::IsNaN(Number))
    {
        Settings.MasterVolume = FMath::Clamp(Number, 0.0f, 1.0f);
    }
    // The false keeps the parser from stopping at a comma; otherwise only the first name of the
    // list would arrive. The names join those muted in the file.
    if (FParse::Value(CommandLine, "BwMuteSounds=", Text, false))
    {
        const TSet<FName> Muted = BwReadNameList(Text);
        Settings.MutedSounds.insert(Muted.begin(), Muted.end());
    }
    if (FParse::Value(CommandLine, "BwTextScale=", Number) && !FMath::IsNaN(Number))
    {
        Settings.TextScale = FMath::Clamp(Number, 1.0f, 2.0f);
    }
    Settings.bCalmFlashes |= FParse::Param(CommandLine, "BwCalmFlashes");
    Settings.bHighContrast |= FParse::Param(CommandLine, "BwHighContrast");
    Settings.bStatusSymbols &= !FParse::Param(CommandLine, "BwNoStatusSymbols");
    Settings.bTowerPads &= !FParse::Param(CommandLine, "BwNoTowerPads");
    Settings.bTutorLessons &= !FParse::Param(CommandLine, "BwNoLessons");
}

// What Save writes: the settings, except that a field a switch set and nobody changed since keeps the file's
// value, and the sounds a switch muted stay out of the file's list.
FBwPlayerSettings WithoutRunSwitches(const FBwPlayerSettings& Settings)
{
    const FReadState& Read = GetReadState();
    FBwPlayerSettings Written = Settings;
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        const void* const FileValue = Field->ContainerPtrToValuePtr(&Read.FromFile);
        const void* const SwitchValue = Field->ContainerPtrToValuePtr(&Read.WithSwitches);
        void* const Value = Field->ContainerPtrToValuePtr(&Written);
        // Equal snapshots mean that no switch changed the field, so the current value is written
        // whatever it is.
        if (Field->Identical(FileValue, SwitchValue))
        {
            continue;
        }
        if (TSet<FName>* const Names = AsNameSet(*Field, Value))
        {
            // Only the names the switch added come out: with A in the file, B from the switch and
            // C added by the player, A and C are written.
            for (const FName& Name : *static_cast<const TSet<FName>*>(SwitchValue))
            {
                if (!static_cast<const TSet<FName>*>(FileValue)->contains(Name))
                {
                    Names->erase(Name);
                }
            }
        }
        else if (Field->Identical(Value, SwitchValue))
        {
            // With 0.8 in the file and BwMute given, an untouched volume of 0 is saved as 0.8. Had
            // the player moved it to 0.3, the test above would fail and 0.3 would be saved.
            Field->CopyValue(Value, FileValue);
        }
    }
    return Written;
}

// A field the player has changed since its switch set it is the player's again: later saves write it as it is.
void ReleaseChangedSwitches(const FBwPlayerSettings& Settings)
{
    FReadState& Read = GetReadState();
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        const void* const Value = Field->ContainerPtrToValuePtr(&Settings);
        void* const SwitchValue = Field->ContainerPtrToValuePtr(&Read.WithSwitches);
        // Name sets are left out because WithoutRunSwitches sorts them out name by name.
        if (!AsNameSet(*Field, SwitchValue) && !Field->Identical(Value, SwitchValue))
        {
            // Say the file had 0.8, the switch set 0 and the player saved 0.3. If the snapshot
            // stayed at 0, a later choice of 0 would pass for the switch's value and 0.3 would be
            // written again.
            Field->CopyValue(SwitchValue, Value);
        }
    }
}

// The branches mirror ReadField's, so that each value is read back the way it was stored. A map
// matches none of them and is left to WriteToConfig.
void WriteField(const FProperty& Field, const FBwPlayerSettings& Settings)
{
    const void* const Value = Field.ContainerPtrToValuePtr(&Settings);
    const FString Key = KeyOf(Field);
    if (const FBoolProperty* const Flag = CastField<FBoolProperty>(&Field))
    {
        GConfig->SetBool(Section, Key, Flag->GetPropertyValue(Value), GGameUserSettingsIni);
    }
    else if (const FEnumProperty* const Choice = CastField<FEnumProperty>(&Field))
    {
        GConfig->SetInt(Section, Key, static_cast<int32>(Choice->GetValue(Value)), GGameUserSettingsIni);
    }
    else if (const FNumericProperty* const Number = CastField<FNumericProperty>(&Field))
    {
        if (Number->IsInteger())
        {
            GConfig->SetInt(Section, Key, static_cast<int32>(Number->GetSignedIntPropertyValue(Value)),
                            GGameUserSettingsIni);
        }
        else
        {
            GConfig->SetFloat(Section, Key, static_cast<float>(Number->GetFloatingPointPropertyValue(Value)),
                              GGameUserSettingsIni);
        }
    }
    else if (const TSet<FName>* const Names = AsNameSet(Field, const_cast<void*>(Value)))
    {
        GConfig->SetString(Section, Key, BwSortedNameList(*Names), GGameUserSettingsIni);
    }
}

void WriteToConfig(const FBwPlayerSettings& Settings)
{
    for (const FProperty* const Field : FBwPlayerSettings::StaticStruct()->GetProperties())
    {
        WriteField(*Field, Settings);
    }
    for (const FName& Action : BindableActions())
    {
        const FString Key = KeyBindingPrefix + Action.ToString();
        const auto Binding = Settings.KeyBindings.find(Action);
        if (Binding != Settings.KeyBindings.end())
        {
            GConfig->SetString(Section, Key, Binding->second.ToString(), GGameUserSettingsIni);
        }
        else
        {
            // A key left behind would bring the old binding back at the next load, after the
            // player had cleared it.
            GConfig->RemoveKey(Section, Key, GGameUserSettingsIni);
        }
    }
    GConfig->SetInt(Section, VersionKey, FBwPlayerSettings::SettingsVersion, GGameUserSettingsIni);
    // The false keeps the file in the config cache after it is written to disk.
    GConfig->Flush(false, GGameUserSettingsIni);
}
} // namespace BwPlayerSettingsPrivate

TSet<FName> BwReadNameList(const FString& Text)
{
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",", true);
    TSet<FName> Names;
    for (const FString& Piece : Pieces)
    {
        // Parsing drops empty pieces but not those made of spaces, so emptiness is tested again
        // after trimming: "A, ,B" gives A and B.
        const FString Name = Piece.TrimStartAndEnd();
        if (!Name.IsEmpty())
        {
            Names.insert(FName(Name));
        }
    }
    return Names;
}

FBwSettingsHooks& BwSettingsHooks()
{
    static FBwSettingsHooks Hooks;
    return Hooks;
}

FBwPlayerSettings& FBwPlayerSettings::Get()
{
    using namespace BwPlayerSettingsPrivate;
    static FBwPlayerSettings Settings;
    FReadState& Read = GetReadState();
    // Before the config exists, callers get the defaults and nothing is marked as loaded, so a
    // later call still reads the file.
    if (!Read.bLoaded && GConfig)
    {
        Read.bLoaded = true;
        // The static outlives Unload, so without this reset a field missing from the file would
        // keep its value from the earlier load.
        Settings = FBwPlayerSettings();
        ReadFromConfig(Settings);
        // The snapshots must stand on either side of ApplySwitches: taken after it, this one would
        // hide the switches from Save, which would then write their values to the file.
        Read.FromFile = Settings;
        ApplySwitches(Settings);
        Read.WithSwitches = Settings;
    }
    return Settings;
}

void FBwPlayerSettings::Save()
{
    using namespace BwPlayerSettingsPrivate;
    if (GConfig)
    {
        // This needs the old snapshots, so it comes before FromFile is replaced. The switches are
        // taken out of the copy only; the settings in use keep them.
        const FBwPlayerSettings Written = WithoutRunSwitches(*this);
        WriteToConfig(Written);
        GetReadState().FromFile = Written;
        ReleaseChangedSwitches(*this);
    }
    // Runs without a config too, so a change still takes effect for this run.
    Apply();
}

void FBwPlayerSettings::Apply() const
{
    for (const TFunction<void(const FBwPlayerSettings&)>& Applier : BwSettingsHooks().Appliers)
    {
        if (Applier)
        {
            Applier(*this);
        }
    }
}

void FBwPlayerSettings::Unload()
{
    // The settings keep their values until the next Get, which overwrites them, unsaved changes
    // included.
    BwPlayerSettingsPrivate::GetReadState() = BwPlayerSettingsPrivate::FReadState();
}
