#pragma once

#include "CoreTypes.h"
#include "Theme/BwThemeSceneSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemeHomeBaseSubsystem.generated.h"

class AStaticMeshActor;
class UBwThemeDataAsset;
struct FBwThemeHomeBase;

// The active theme's model in place of the game's own core on maps that have one (Chaos maps). Only the local
// world changes.
UCLASS()
class UBwThemeHomeBaseSubsystem : public UBwThemeSceneSubsystem
{
    GENERATED_BODY()
public:
    // Shows the theme's model on the core's spot, sized and turned as the theme says, and hides the core; a
    // theme without a model (or one that doesn't load) brings the core back.
    void ApplyHomeBase(const FBwThemeHomeBase& HomeBase);

    // The theme's model while one has been needed; hidden, not destroyed, when a theme has none.
    UPROPERTY(Transient) TObjectPtr<AStaticMeshActor> HomeBaseActor;

protected:
    void ApplyTheme(const UBwThemeDataAsset& Theme) override;

private:
    // Makes HomeBaseActor once; false when it can't be spawned.
    bool MakeHomeBaseActor();
};
