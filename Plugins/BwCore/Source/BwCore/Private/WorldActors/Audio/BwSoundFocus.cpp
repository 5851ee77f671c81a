#include "WorldActors/Audio/BwSoundFocus.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Profile/BwPlayerSettings.h"
#include "Sound/SoundBase.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwShareOf.h"

#include <algorithm>

namespace BwSoundFocusPrivate
{
// Step 1: at a share below 1, a sound's credit grows by the share and a start is granted each time it reaches
// the threshold, so a share of the starts pass, evenly spread, the first among them.
bool TakeSpeedCredit(FBwSoundFocus& Gate, const TWeakObjectPtr<USoundBase>& Key, const float Share)
{
    if (Share >= 1.0f)
    {
        return true;
    }
    const auto Found = Gate.SpeedCredit.try_emplace(Key, 1.0f - Share).first;
    float& Credit = Found->second;
    Credit += Share;
    if (Credit < FBwSoundFocus::CreditThreshold)
    {
        return false;
    }
    Credit -= 1.0f;
    return true;
}

// Step 2: how long a start counts as sounding.
double GetOverlapWindow(const USoundBase& Sound)
{
    const double Length = Sound.GetDuration();
    return Length > 0.0 && Length < FBwSoundFocus::WindowLimit ? Length : FBwSoundFocus::FallbackWindow;
}

void PruneStarts(TArray<double>& Starts, const double Now, const double Window)
{
    std::erase_if(Starts, [Now, Window](const double Start) { return Now - Start > Window; });
}

// Steps 3 and 4: whether the voices and gaps leave room for this start.
bool HasRoom(FBwSoundFocus& Gate, const TWeakObjectPtr<USoundBase>& Key, const TArray<double>& Starts, const double Now,
             const EBwSoundFocus Focus)
{
    const int32 Voices = static_cast<int32>(Starts.size());
    if (Focus != EBwSoundFocus::Selected)
    {
        return Voices < FBwSoundFocus::MaxVoices && (Voices == 0 || Now - Starts.back() >= FBwSoundFocus::MinGap);
    }
    if (Voices >= FBwSoundFocus::FocusedMaxVoices)
    {
        return false;
    }
    const auto Last = Gate.LastFocusedStart.find(Key);
    if (Last != Gate.LastFocusedStart.end() && Now - Last->second < FBwSoundFocus::MinGap)
    {
        return false;
    }
    Gate.LastFocusedStart[Key] = Now;
    return true;
}
} // namespace BwSoundFocusPrivate

bool UBwAudioSubsystem::FocusSounds(FBwSoundFocus& Gate, const USoundBase* Sound, const double Now,
                                    const EBwSoundFocus Focus, const float Share)
{
    using namespace BwSoundFocusPrivate;
    if (!Sound)
    {
        return false;
    }
    const TWeakObjectPtr<USoundBase> Key(Sound);
    if (!TakeSpeedCredit(Gate, Key, Share))
    {
        return false;
    }
    TArray<double>& Starts = Gate.RecentStarts[Key];
    PruneStarts(Starts, Now, GetOverlapWindow(*Sound));
    if (!HasRoom(Gate, Key, Starts, Now, Focus))
    {
        return false;
    }
    Starts.push_back(Now);
    return true;
}

float UBwAudioSubsystem::SoundSpeedShare() const
{
    const UWorld* const World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    const float Speed = Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
    return BwShareOf(FBwSoundSources::GetPlayerSettings().SoundSpeedCap, Speed);
}
