// The join code the HUD copies for the player: on the host, this PC's own while the online services have signed
// it in; nothing without them.
#include "../Online/BwOnlineTestServices.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "OnlineServices.h"

#include <gtest/gtest.h>

namespace BwHUDJoinCodeTestPrivate
{
class BwHUDJoinCodeTest : public FBwHudRecordingMatch
{
protected:
    void TearDown() override
    {
        SetOnlineServices(nullptr);
        FBwHudRecordingMatch::TearDown();
    }
};
} // namespace BwHUDJoinCodeTestPrivate

using BwHUDJoinCodeTestPrivate::BwHUDJoinCodeTest;

TEST_F(BwHUDJoinCodeTest, TheHostCopiesItsOwnCodeWhileSignedIn)
{
    const struct
    {
        const char* Name;
        bool bServices;
        FString LocalUserId;
        FString Expected;
    } Cases[] = {
        {"no online services", false, "", ""},
        {"signed in", true, "0000000000000000000000000000ABCD", "0000000000000000000000000000abcd"},
        {"not signed in", true, "", ""},
        {"an id that is no join code", true, "abcd", ""},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TSharedPtr<FBwFakeOnlineServices> Services;
        if (Case.bServices)
        {
            Services = MakeShared<FBwFakeOnlineServices>();
            Services->LocalUserId = Case.LocalUserId;
        }
        SetOnlineServices(Services);
        EXPECT_EQ(Hud->GetJoinCode(), Case.Expected);
    }
}
