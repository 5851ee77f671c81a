#include "BwLog.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineBoards.h"
#include "Profile/BwPlayerProfile.h"
#include "Text/Utf8.h"

#include <string>
#include <string_view>

FString BwCleanBoardName(const FString& Name)
{
    const FString Trimmed = Name.TrimStartAndEnd();
    const std::string_view Bytes(*Trimmed, static_cast<size_t>(Trimmed.Len()));
    std::string Clean;
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Bytes, Index, Codepoint))
    {
        const bool bControl = Codepoint < 0x20 || (Codepoint >= 0x7F && Codepoint <= 0x9F);
        if (bControl)
        {
            continue;
        }
        std::string Character;
        FUtf8::Append(Character, Codepoint);
        if (Clean.size() + Character.size() > static_cast<size_t>(BwMaxBoardNameBytes))
        {
            break;
        }
        Clean += Character;
    }
    return FString(Clean);
}

FString UBwEpicOnlineSubsystem::GetBoardName() const
{
    // Cleaned again on the way out: a profile edited by hand could hold anything, and the services get this name.
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    const FString Name = Profile ? BwCleanBoardName(Profile->BoardName) : FString();
    if (Name.Len() > 1)
    {
        return Name;
    }
    // As the boards show a player without a name.
    return "Player " + EpicId.Left(4).ToUpper();
}

void UBwEpicOnlineSubsystem::SetBoardName(const FString& Name)
{
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (!Profile)
    {
        return;
    }
    Profile->BoardName = BwCleanBoardName(Name);
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Online boards: couldn't save the board name to the profile.");
    }
    // A copy that only reads the boards keeps the name for itself; one that sends scores shows it from now on.
    if (Status != EBwOnlineStatus::SignedIn || !BwCopySendsScores())
    {
        return;
    }
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    GiveBoardsName(
        [Weak]
        {
            UBwEpicOnlineSubsystem* const Self = Weak.Get();
            if (Self && Self->Status == EBwOnlineStatus::SignedIn && !Self->bBoardsLoading)
            {
                Self->RefreshBoards();
            }
        });
}
