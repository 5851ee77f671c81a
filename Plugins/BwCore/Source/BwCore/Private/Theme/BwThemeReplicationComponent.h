#pragma once

#include "Components/ActorComponent.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPath.h"

#include "BwThemeReplicationComponent.generated.h"

class UBwThemeDataAsset;

// What the host tells its joiners about its theme.
USTRUCT()
struct FBwHostThemeInfo
{
    GENERATED_BODY()

    UPROPERTY() FSoftObjectPath Theme;
    UPROPERTY() FString DisplayName;
    // The fingerprint of the theme's share manifest; empty when the host doesn't share it.
    UPROPERTY() FString Fingerprint;
    // The port of the host's theme share service; 0 when it doesn't share.
    UPROPERTY() int32 SharePort = 0;
};

// The game state's part that carries the host's theme to every joiner: on the host it follows each theme change,
// on a joiner each new value goes to the theme subsystem.
UCLASS()
class UBwThemeReplicationComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    UBwThemeReplicationComponent();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION() void HandleServerThemeChanged(UBwThemeDataAsset* NewTheme);
    UFUNCTION() void OnRep_HostTheme();

    UPROPERTY(ReplicatedUsing = OnRep_HostTheme) FBwHostThemeInfo HostTheme;
};
