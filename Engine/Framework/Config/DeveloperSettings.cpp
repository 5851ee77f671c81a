/*
 * Names a settings object's section after its concrete class, and fills its config fields once the
 * base initialisation has run.
 */
#include "Config/DeveloperSettings.h"

#include "Config/ConfigProperties.h"
#include "UObject/Class.h"

UDeveloperSettings::UDeveloperSettings() : CategoryName("Engine"), SectionName(GetClass()->GetName()) {}

void UDeveloperSettings::PostInitProperties()
{
    Super::PostInitProperties();
    InitConfigProperties(*this);
}

FName UDeveloperSettings::GetContainerName() const
{
    return FName("Project");
}
