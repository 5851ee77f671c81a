/*
 * Checks which keys a player is known by and who decides the skill ranks they get. The key test
 * runs BwChoosePlayerId for four ways of joining, then BwExpandLinkedKeys on sample links, to see
 * that progress kept under one key is found from the other. The rank test sends one claim through
 * the gate in use three times: before, during and after a replacement gate is set. That gate is
 * shared state, so the order of those steps matters.
 */
#include "Match/Leavers/BwLinkedKeys.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSkillRankGate.h"
#include "Rules/BwSkillTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

namespace BwSettingsSelfTestPlayersPrivate
{
const FString SavedId("0123456789ABCDEF0123456789ABCDEF");
const FString EpicId("fedcba9876543210fedcba9876543210");
const FString ClaimedId("ffff0000ffff0000ffff0000ffff0000");
// Must stay below EpicId: constants in one file are initialised in the order they are written, and
// this one is built from that one.
const FString EpicKey = "eos-" + EpicId;

// A player's key, then " + " and the other keys when there are any.
FString KeyText(const FString& Key, const TArray<FString>& OtherKeys)
{
    return OtherKeys.empty() ? Key : Key + " + " + FString::Join(OtherKeys, ", ");
}

// The key and its other keys are exactly these (keys compare without case).
bool KeysAre(const FString& Key, const TArray<FString>& OtherKeys, const FString& Expected,
             const TArray<FString>& ExpectedOthers)
{
    // The other keys must also come in the expected order, as the arrays are compared element by
    // element.
    return Key == Expected && OtherKeys == ExpectedOthers;
}

bool Holds(const TArray<FString>& Keys, const FString& Key)
{
    return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

// Grants each claimed node half its claimed rank, rounded down, before it returns.
class FHalvingGate final : public IBwSkillRankGate
{
public:
    void Apply(ABwPlayerState&, const TArray<FBwSkillRank>& Ranks,
               TFunction<void(const TArray<FBwSkillRank>&)> Done) override
    {
        // Works on a copy because the claim comes in as const. A claimed 6 becomes 3, and a 1
        // becomes 0.
        TArray<FBwSkillRank> Granted = Ranks;
        for (FBwSkillRank& Rank : Granted)
        {
            Rank.Rank /= 2;
        }
        Done(Granted);
    }
};

// The rank the gate in use grants for the first node of its answer: 0 for an empty answer, -1 when none came
// before the call returned.
int32 JudgedRank(ABwPlayerState& Player, const TArray<FBwSkillRank>& Claim)
{
    // Stays at -1 unless the gate answers during the call, so a late answer can't be mistaken for
    // a rank of 0. The callback writes to this local by reference, so this helper suits gates that
    // don't keep Done for later.
    int32 Granted = -1;
    BwGetSkillRankGate().Apply(Player, Claim,
                               [&Granted](const TArray<FBwSkillRank>& Answer)
                               { Granted = Answer.empty() ? 0 : Answer.front().Rank; });
    return Granted;
}
} // namespace BwSettingsSelfTestPlayersPrivate

void BwSelfTestPlayerKeys(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestPlayersPrivate;

    TArray<FString> InternetOthers;
    // With an Epic id as the third argument, the result is that id's key alone: neither the saved
    // id nor ClaimedId may turn up among the other keys.
    const FString Internet = BwChoosePlayerId(SavedId, ClaimedId, EpicId, false, InternetOthers);
    TArray<FString> HomeOthers;
    // Here EpicId is passed as the claim and the third argument is empty. The saved id stays the
    // main key and the claimed one becomes its other key.
    const FString Home = BwChoosePlayerId(SavedId, EpicId, FString(), false, HomeOthers);
    TArray<FString> PlainOthers;
    const FString Plain = BwChoosePlayerId(SavedId, FString(), FString(), false, PlainOthers);
    TArray<FString> HostOthers;
    // The same ids as on the home network, but the flag for the host swaps them: the Epic key
    // leads and the saved id follows.
    const FString Host = BwChoosePlayerId(SavedId, EpicId, FString(), true, HostOthers);
    Tally.Check(KeysAre(Internet, InternetOthers, EpicKey, {}) && KeysAre(Home, HomeOthers, SavedId, {EpicKey}) &&
                    KeysAre(Plain, PlainOthers, SavedId, {}) && KeysAre(Host, HostOthers, EpicKey, {SavedId}),
                FString::Printf("a player's keys: over the internet %s (what they claim left out), on the home "
                                "network %s, the host %s",
                                *KeyText(Internet, InternetOthers), *KeyText(Home, HomeOthers),
                                *KeyText(Host, HostOthers)));

    // The second link belongs to somebody else. It is there to show that expanding one player's
    // keys doesn't bring in another's.
    const TMap<FString, TArray<FString>> Links = {{SavedId, {EpicKey}},
                                                  {"SOMEONEELSE", {"eos-00000000000000000000000000000001"}}};
    const TArray<FString> BackHome = BwExpandLinkedKeys({SavedId, EpicKey}, {});
    // The links are stored under the saved id, so starting from the Epic key the search has to go
    // from a linked key back to the one it is filed under. AsHost does the same with the two keys
    // swapped.
    const TArray<FString> BackOnline = BwExpandLinkedKeys({EpicKey}, Links);
    const TArray<FString> AsHost = BwExpandLinkedKeys({SavedId}, {{EpicKey, {SavedId}}});
    // This key is in no link, so the result must be the one key that went in.
    const TArray<FString> Stranger = BwExpandLinkedKeys({"eos-0000000000000000000000000000000a"}, Links);
    const bool bSavedFound = Holds(BackOnline, SavedId) && !Holds(BackOnline, "SOMEONEELSE");
    Tally.Check(Holds(BackHome, EpicKey) && bSavedFound && Holds(AsHost, EpicKey) && Stranger.size() == 1,
                FString::Printf("a player finds what waits under their other key: back on the home network %d keys, "
                                "back over the internet %d (%s), the host %d, a stranger %d",
                                static_cast<int32>(BackHome.size()), static_cast<int32>(BackOnline.size()),
                                bSavedFound ? "the saved profile among them" : "NOT the saved profile",
                                static_cast<int32>(AsHost.size()), static_cast<int32>(Stranger.size())));
}

void BwSelfTestSkillRankJudge(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestPlayersPrivate;

    // The gate only hands the claim on; nothing here prices it, so a node the rules don't have serves.
    const TArray<FBwSkillRank> Claim = {{FName("Test.Node"), 6}};
    // The strong pointer keeps the player from being garbage collected, as nothing else here
    // refers to it.
    const TStrongObjectPtr<ABwPlayerState> Player(NewObject<ABwPlayerState>(GetTransientPackage()));
    Player->SetPlayerName("TestPlayer");

    // Expects the default gate to be in use when the test starts; it passes the claim of 6 through
    // as it is.
    const int32 AmongFriends = JudgedRank(*Player, Claim);
    BwSetSkillRankGate(MakeShared<FHalvingGate>());
    const int32 ByService = JudgedRank(*Player, Claim);
    // Setting null brings the default gate back. Without it the third answer would be 3 again, and
    // the halving gate would stay in use after this test.
    BwSetSkillRankGate(nullptr);
    const int32 Unplugged = JudgedRank(*Player, Claim);
    Tally.Check(AmongFriends == 6 && ByService == 3 && Unplugged == AmongFriends,
                FString::Printf("skill ranks: a profile's claim stands among friends (%d), a plugged-in service "
                                "decides (%d of 6), and unplugging it trusts profiles again (%d)",
                                AmongFriends, ByService, Unplugged));
}
