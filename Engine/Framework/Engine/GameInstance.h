#pragma once

#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include "GameInstance.generated.h"

class UGameInstanceSubsystem;
class UWorld;

// The game's one instance for the whole run of the process: it outlives every map and owns the game-instance
// subsystems. Made and started (Init) at start-up, shut down at exit.
UCLASS()
class UGameInstance : public UObject
{
    GENERATED_BODY()
public:
    UGameInstance();
    ~UGameInstance() override;

    // Starts the game-instance subsystems. Subclasses call Super::Init first.
    virtual void Init();
    // Ends the game-instance subsystems (last started first). Subclasses call Super::Shutdown last.
    virtual void Shutdown();

    // The world the game plays now (travel sets it), or null.
    UWorld* GetWorld() const;
    void SetCurrentWorld(UWorld* World);

    template <class T>
    T* GetSubsystem() const
    {
        return SubsystemCollection.GetSubsystem<T>();
    }
    // As above, for a game instance that may be null.
    template <class T>
    static T* GetSubsystem(const UGameInstance* GameInstance)
    {
        return GameInstance ? GameInstance->GetSubsystem<T>() : nullptr;
    }

private:
    FObjectSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
    TWeakObjectPtr<UWorld> CurrentWorld;
};

// The game instance itself, or the one of the object's world; null without one.
UGameInstance* GetGameInstanceFromContextObject(const UObject* WorldContextObject);
