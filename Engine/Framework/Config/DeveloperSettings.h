#pragma once

#include "Text/Name.h"
#include "UObject/Object.h"

#include "DeveloperSettings.generated.h"

// Settings of a module or feature, kept in config: a subclass is a UCLASS(Config = Game) whose UPROPERTY(Config)
// fields are the settings, read with GetDefault<T>() (its class default object, which reads them from config
// when it is made: ConfigProperties.h). Its category and section name where a settings screen shows it.
UCLASS(Abstract)
class UDeveloperSettings : public UObject
{
    GENERATED_BODY()
public:
    UDeveloperSettings();
    void PostInitProperties() override;

    // "Project": the settings belong to the game, not to an editor.
    FName GetContainerName() const;
    FName GetCategoryName() const { return CategoryName; }
    FName GetSectionName() const { return SectionName; }

protected:
    // "Engine" unless the subclass's constructor says otherwise; the section is the class's name.
    FName CategoryName;
    FName SectionName;
};
