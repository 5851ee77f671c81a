#pragma once

#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwFoliage.generated.h"

class UBwThemeDataAsset;
class USceneComponent;
class UStaticMeshComponent;

// One piece of scenery (a tree, a bush or a rock) that the host scatters beside the route at the start of play
// and that stands in the way of building until a player clears it. Its three values go to every joiner once.
// Its looks (the theme's foliage visuals or the built-in shapes) and the clearing puff are the presentation's.
// One of the built-in looks used without theme foliage.
struct FBwFoliageFallbackLook
{
    const char* Name;
    const char* Mesh;
    FVector Scale;
    FLinearColor Colour;
};
// Tree, Bush and Rock, by Kind modulo 3.
const FBwFoliageFallbackLook& BwFoliageFallbackLooks(int32 Kind);

UCLASS()
class ABwFoliage : public AActor
{
    GENERATED_BODY()
public:
    ABwFoliage();

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // The host's clearing: every machine is told, the piece is hidden without collision and goes 0.5 s later
    // (so that the word still reaches the joiners). Nothing on a machine without authority.
    void Clear();
    UFUNCTION(NetMulticast, Unreliable) void MulticastCleared();
    // The patch's name for players: the built-in Tree, Bush or Rock by its look, as long as no theme names it.
    FText GetThemedName() const;
    UFUNCTION() void OnRep_Look();

    // ---- The looks (BwFoliageLooks.cpp)
    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // Dresses the piece from the theme's foliage visuals, or as a built-in tree, bush or rock.
    void ApplyLook();
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);

    UPROPERTY() TObjectPtr<USceneComponent> Root;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> Mesh;
    // The piece's number in the scatter, from 0.
    UPROPERTY(Replicated) int32 Index = -1;
    // Which look: taken modulo the theme's foliage visuals, or 0 Tree, 1 Bush, 2 Rock modulo 3.
    UPROPERTY(ReplicatedUsing = OnRep_Look) int32 Kind = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Look) float Size = 1.0f;
};
