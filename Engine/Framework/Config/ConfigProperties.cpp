/*
 * Moves the config fields of objects between memory and the config files, finding them through the
 * class's property descriptions. A hook installed during static initialisation hands each newly
 * constructed object to InitConfigProperties: a class's default object reads the files, and other
 * objects copy their config fields from it. LoadConfig and SaveConfig do the same work on request,
 * and saving first reads the config back so that it writes just the values that differ. Values
 * travel as text, one for a plain field and one per element for an array or set.
 */
#include "Config/ConfigProperties.h"

#include "Config/ConfigCacheIni.h"
#include "Serialization/PropertyText.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"

namespace BwConfigPropertiesPrivate
{
// The classes whose default object has read its config.
TSet<const UClass*>& GetLoadedClasses()
{
    // A static inside the function is made on first use, so the hook can rely on it whatever the
    // order in which other static objects are initialised.
    static TSet<const UClass*> Loaded;
    return Loaded;
}

bool IsListProperty(const FProperty& Property)
{
    return CastField<FArrayProperty>(&Property) || CastField<FSetProperty>(&Property);
}

// The sections a field is looked for in, the most derived first.
TArray<FString> GetSearchSections(const UClass& Class, const FProperty& Property)
{
    // A global config field has one section, that of the class that declares it, so derived
    // classes share the value.
    const UStruct* const Owner = Property.GetOwnerStruct();
    if (Property.HasAnyPropertyFlags(CPF_GlobalConfig) && Owner)
    {
        return {Owner->GetPathName()};
    }
    TArray<FString> Sections;
    for (const UClass* Link = &Class; Link; Link = Link->GetSuperClass())
    {
        Sections.push_back(BwConfigProperties::GetConfigSectionName(*Link));
        // Classes above the declaring one don't have the field. For a field declared in B, with C
        // derived from B and B from A, the sections are C, then B, and A is left out.
        if (Link == Owner)
        {
            break;
        }
    }
    return Sections;
}

// Writes to the section GetSearchSections puts first, so a saved value is found ahead of one from
// a base class.
FString GetWriteSection(const UClass& Class, const FProperty& Property)
{
    const UStruct* const Owner = Property.GetOwnerStruct();
    return Property.HasAnyPropertyFlags(CPF_GlobalConfig) && Owner ? Owner->GetPathName()
                                                                   : BwConfigProperties::GetConfigSectionName(Class);
}

// The values config gives the field (one for a plain field, the entries of a list); false when no section
// has its key.
bool FindConfigValues(const UClass& Class, const FProperty& Property, const FString& Filename,
                      TArray<FString>& OutValues)
{
    for (const FString& Section : GetSearchSections(Class, Property))
    {
        if (IsListProperty(Property))
        {
            // The first section with at least one entry gives the whole list; entries of several
            // sections are not merged.
            if (GConfig->GetArray(Section, Property.GetName(), OutValues, Filename) > 0)
            {
                return true;
            }
            continue;
        }
        FString Value;
        if (GConfig->GetString(Section, Property.GetName(), Value, Filename))
        {
            OutValues = {Value};
            return true;
        }
    }
    return false;
}

// Reads the values into Value as the field takes them; false, leaving Value alone, when one can't be read.
bool ImportConfigValues(const FProperty& Property, const TArray<FString>& Values, void* Value, FString& OutError)
{
    if (!IsListProperty(Property))
    {
        return !Values.empty() && ImportText(Property, Values.front(), Value, OutError);
    }
    // A list is built in a temporary value and copied over at the end. With the entries 1, x and 3
    // for an array of integers, reading stops at x and the field keeps its old list instead of a
    // half-filled one.
    const FPropertyValueScope Staging(Property);
    if (const FArrayProperty* const Array = CastField<FArrayProperty>(&Property))
    {
        // Sized before reading, since each entry is read straight into its element's place.
        Array->Resize(Staging.Get(), static_cast<int32>(Values.size()));
        for (size_t Index = 0; Index < Values.size(); ++Index)
        {
            if (!ImportText(*Array->GetInner(), Values[Index],
                            Array->GetElementPtr(Staging.Get(), static_cast<int32>(Index)), OutError))
            {
                return false;
            }
        }
    }
    else if (const FSetProperty* const Set = CastField<FSetProperty>(&Property))
    {
        for (const FString& Text : Values)
        {
            // Each entry is read into its own temporary element before it is added, because a set
            // finds its elements by their value. Equal entries end up as one element.
            const FPropertyValueScope Element(*Set->GetElementProperty());
            if (!ImportText(*Set->GetElementProperty(), Text, Element.Get(), OutError))
            {
                return false;
            }
            Set->Add(Staging.Get(), Element.Get());
        }
    }
    Property.CopyValue(Value, Staging.Get());
    return true;
}

// The reverse of ImportConfigValues. A plain field gives exactly one text, which SaveConfigValue
// relies on when it takes the front one; an empty list gives none.
TArray<FString> ExportConfigValues(const FProperty& Property, const void* Value)
{
    TArray<FString> Values;
    if (const FArrayProperty* const Array = CastField<FArrayProperty>(&Property))
    {
        for (int32 Index = 0; Index < Array->Num(Value); ++Index)
        {
            Values.push_back(ExportText(*Array->GetInner(), Array->GetElementPtr(Value, Index)));
        }
    }
    else if (const FSetProperty* const Set = CastField<FSetProperty>(&Property))
    {
        Set->ForEachElement(Value, [&](const void* Element)
                            { Values.push_back(ExportText(*Set->GetElementProperty(), Element)); });
    }
    else
    {
        Values.push_back(ExportText(Property, Value));
    }
    return Values;
}

// Whether what config gives the field already reads as the value.
bool ConfigHoldsValue(const UClass& Class, const FProperty& Property, const FString& Filename, const void* Value)
{
    TArray<FString> Values;
    if (!FindConfigValues(Class, Property, Filename, Values))
    {
        return false;
    }
    const FPropertyValueScope Configured(Property);
    FString Error;
    // Compares values and not texts, so 1.0 and 1.00 in a file both match a float of 1. Text that
    // can't be read counts as not holding the value.
    return ImportConfigValues(Property, Values, Configured.Get(), Error) && Property.Identical(Configured.Get(), Value);
}

// Sets the field's value in the player's file unless the config gives that value already.
void SaveConfigValue(const UClass& Class, const FProperty& Property, const FString& Filename, const void* Value)
{
    // Keeps inherited settings inherited: if a base class's section gives 5 and the object holds
    // 5, nothing is written; if the object holds 6, the class's own section gets 6.
    if (ConfigHoldsValue(Class, Property, Filename, Value))
    {
        return;
    }
    const FString Section = GetWriteSection(Class, Property);
    const TArray<FString> Values = ExportConfigValues(Property, Value);
    if (IsListProperty(Property))
    {
        GConfig->SetArray(Section, Property.GetName(), Values, Filename);
    }
    else
    {
        GConfig->SetString(Section, Property.GetName(), Values.front(), Filename);
    }
}

// The config file the class reads, or empty when it has none (or the config system is not up).
FString GetConfigFilename(const UClass& Class)
{
    // The helpers above use GConfig without checking it. The empty name returned here while it is
    // null is what keeps ForEachConfigProperty from reaching them.
    return GConfig && !Class.GetConfigName().IsNone() ? Class.GetConfigName().ToString() : FString();
}

// Visits every config field of the class with the class's config file; false when the class reads none.
bool ForEachConfigProperty(const UClass& Class, const TFunction<void(const FString&, const FProperty&)>& Visit)
{
    const FString Filename = GetConfigFilename(Class);
    if (Filename.IsEmpty())
    {
        return false;
    }
    for (const FProperty* const Property : Class.GetProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_Config))
        {
            Visit(Filename, *Property);
        }
    }
    // True means that the class has a config file, even if none of its fields is a config field.
    return true;
}
} // namespace BwConfigPropertiesPrivate

FString BwConfigProperties::GetConfigSectionName(const UClass& Class)
{
    return Class.GetPathName();
}

bool LoadConfig(UObject& Object)
{
    using namespace BwConfigPropertiesPrivate;
    const UClass& Class = *Object.GetClass();
    const bool bHasConfig = ForEachConfigProperty(
        Class,
        [&](const FString& Filename, const FProperty& Property)
        {
            TArray<FString> Values;
            FString Error;
            void* const Value = Property.ContainerPtrToValuePtr(&Object);
            // A field whose key is in no section is passed over without a warning and keeps the
            // value it has.
            if (FindConfigValues(Class, Property, Filename, Values) &&
                !ImportConfigValues(Property, Values, Value, Error))
            {
                UE_LOG(LogConfig, Warning, "The setting %s of %s in the %s config can't be read (%s); it keeps %s.",
                       *Property.GetName(), *Class.GetPathName(), *Filename, *Error, *ExportText(Property, Value));
            }
        });
    if (!bHasConfig)
    {
        return false;
    }
    // Called once after all the fields, so the object sees the complete set of new values, and
    // also when no key was found.
    Object.PostEditImport();
    // Just the default object marks the class as loaded. Loading some other object leaves the
    // default unread, and InitConfigProperties must still load it before copying from it.
    if (Object.HasAnyFlags(RF_ClassDefaultObject))
    {
        GetLoadedClasses().insert(&Class);
    }
    return true;
}

bool SaveConfig(const UObject& Object)
{
    using namespace BwConfigPropertiesPrivate;
    const UClass& Class = *Object.GetClass();
    const bool bHasConfig = ForEachConfigProperty(
        Class, [&](const FString& Filename, const FProperty& Property)
        { SaveConfigValue(Class, Property, Filename, Property.ContainerPtrToValuePtr(&Object)); });
    if (bHasConfig)
    {
        // Flushed once after all the fields rather than for each one. The result tells whether the
        // class has a config file, not whether a value was changed or the file written.
        GConfig->Flush(false, GetConfigFilename(Class));
    }
    return bHasConfig;
}

void InitConfigProperties(UObject& Object)
{
    using namespace BwConfigPropertiesPrivate;
    UClass& Class = *Object.GetClass();
    if (GetConfigFilename(Class).IsEmpty())
    {
        return;
    }
    // The default object is the source for the others, so it reads the files itself; going on
    // would have it copy from itself.
    if (Object.HasAnyFlags(RF_ClassDefaultObject))
    {
        LoadConfig(Object);
        return;
    }
    // If this call has to construct the default object, the hook runs for that object first, and
    // it comes back already loaded.
    UObject* const Default = Class.GetDefaultObject();
    if (!Default)
    {
        return;
    }
    // A default object constructed before the config system was up left at the empty file name
    // above and never read its values. It catches up here, when the next object of its class is
    // made.
    if (!GetLoadedClasses().contains(&Class))
    {
        LoadConfig(*Default);
    }
    // Replaces what the constructor gave the config fields and leaves the other fields alone.
    // Copying spares each object the search and parsing, but PostEditImport isn't called for it
    // here.
    ForEachConfigProperty(
        Class, [&](const FString&, const FProperty& Property)
        { Property.CopyValue(Property.ContainerPtrToValuePtr(&Object), Property.ContainerPtrToValuePtr(Default)); });
}

namespace BwConfigPropertiesPrivate
{
// Every new object of a config class starts from the values its config files give.
[[maybe_unused]] const bool bConfigHookInstalled =
    (SetObjectConstructedHook([](UObject& Object) { InitConfigProperties(Object); }), true);
} // namespace BwConfigPropertiesPrivate
