#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFeatures/GameFeaturePluginDescriptor.h"
#include "Text/String.h"
#include "UObject/Object.h"

#include "GameFeaturesSubsystem.generated.h"

// How a game feature step ended: empty for success, else why not (a sentence fragment).
struct FGameFeaturePluginResult
{
    FString Error;

    bool HasError() const { return !Error.IsEmpty(); }
    static FGameFeaturePluginResult Success() { return FGameFeaturePluginResult(); }
    static FGameFeaturePluginResult Failure(FString Why) { return FGameFeaturePluginResult{std::move(Why)}; }
};

using FGameFeaturePluginDeferredCallback = TFunction<void(const FGameFeaturePluginResult& Result)>;

// The game feature plug-ins of the process: plug-ins whose content comes and goes while the game runs. A
// plug-in is first registered (its descriptor read, its Content folder mounted under "/<Name>/", so its assets
// are listed), then loaded and activated on request. The game's own are the descriptors under the project's
// Plugins/GameFeatures/ folder (any depth), registered when the subsystem is first asked for; others (add-ons)
// are registered by their URL, "file:" and the descriptor's path. Every request completes on a later tick of
// the core ticker, never inside the call. Game thread only.
UCLASS()
class UGameFeaturesSubsystem : public UObject
{
    GENERATED_BODY()
public:
    // The process's subsystem, made (and the game's own plug-ins registered) on first use.
    static UGameFeaturesSubsystem& Get();
    // "file:" + the descriptor's path.
    static FString GetPluginURL_FileProtocol(const FString& DescriptorFile);

    // The URL of the registered plug-in of that name (names compare ignoring case); false when none is.
    bool GetPluginURLByName(const FString& PluginName, FString& OutURL) const;
    // Registers the plug-in of a "file:" URL: reads its descriptor and mounts its content. A plug-in already
    // registered from that descriptor succeeds again; one whose name another plug-in has is refused.
    void RegisterGameFeaturePlugin(const FString& PluginURL, FGameFeaturePluginDeferredCallback Complete);
    // Loads and activates a plug-in, registering it first when it isn't yet.
    void LoadAndActivateGameFeaturePlugin(const FString& PluginURL, FGameFeaturePluginDeferredCallback Complete);
    // Forgets a plug-in: its content is unmounted (assets already loaded stay in memory). False for a URL that
    // names no registered plug-in.
    bool UnregisterGameFeaturePlugin(const FString& PluginURL);
    bool IsGameFeaturePluginActive(const FString& PluginURL) const;
    // The registered plug-in's descriptor; null when the URL names none.
    const FGameFeaturePluginDescriptor* FindDescriptor(const FString& PluginURL) const;

    // Reads the game's own plug-ins again (a project folder given after the first use).
    void RegisterBuiltInPlugins();

private:
    struct FPlugin
    {
        FGameFeaturePluginDescriptor Descriptor;
        bool bActive = false;
    };

    // Registers now; the reason on refusal.
    FPlugin* RegisterNow(const FString& PluginURL, FString& OutError);
    FPlugin* FindPlugin(const FString& PluginURL);
    const FPlugin* FindPlugin(const FString& PluginURL) const;
    // Runs the completion on the next tick of the core ticker.
    static void CompleteLater(FGameFeaturePluginDeferredCallback Complete, FGameFeaturePluginResult Result);

    // By URL.
    TMap<FString, FPlugin> Plugins;
};
