#pragma once

#include "Text/String.h"

class UClass;
class UObject;

// Config-bound fields. A class made with UCLASS(Config = Name) reads its UPROPERTY(Config) fields from the
// config file Name (GConfig: the shipped Config/Default<Name>.ini with the player's <Name>.ini over it), in the
// section named by the class's path:
//
//   [/Script/BwCore.BwMenuPlayerController]
//   HostMap=/Game/Maps/L_Meadow.L_Meadow
//
// A field's key is its name and its value the field's text form (PropertyText.h); a TArray or TSet field takes
// one entry per value of its key ("Maps=..." lines, "+Maps=..." additions). A field is looked for in the
// section of the object's class, then in those of its parents up to the class that declares it, so a subclass
// inherits its parents' settings and may override them; a GlobalConfig field is read only in the section of
// the class that declares it. The class default object reads the config; new objects of the class start from
// its values.
namespace BwConfigProperties
{
// "/Script/BwCore.BwMenuPlayerController"
FString GetConfigSectionName(const UClass& Class);
} // namespace BwConfigProperties

// Reads the object's config fields. A missing key leaves its field as it is; a value that can't be read leaves
// it too, with a warning. False when the config system is not up yet or the class has no config file.
bool LoadConfig(UObject& Object);

// Writes the object's config fields to the player's file of the class's config (the section of the object's
// class; a GlobalConfig field's to its declaring class's) and writes that file out. Only values that differ
// from what the config gives already are set, so the shipped defaults stay the shipped file's. False when the
// config system is not up or the class has no config file.
bool SaveConfig(const UObject& Object);

// What a newly made object needs: a class default object reads its config (LoadConfig); any other object of a
// config class takes its class default object's config fields, that object having read its config first.
void InitConfigProperties(UObject& Object);
