// Packets: a host and a joiner in one process over the loopback transport, and the input sent on their link as
// one side's packet to the other. A host must take anything a joiner sends (the protocol's messages, remote
// calls with any parameters, bytes that are none of those) and go on hosting; a joiner anything a host sends.
// A packet that breaks the protocol ends its link with a log line, and the harness joins again.
//
// The first byte chooses what the rest is: its low three bits the form, the next one the lane.
//   0, 1  the whole packet, to the host or to the joiner
//   2, 3  a remote call on the harness's actor (the next byte picks the call), its parameters the rest
//   4     the joiner hears changed fields of the harness's actor, the rest after its net id
//   5     the joiner hears an actor spawn, the rest its message
//   6, 7  one message of the type the next byte names, the rest its payload, to the host or to the joiner
#include "BwFuzz.h"
#include "BwFuzzNetTypes.h"
#include "Config/GameMapsSettings.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "GameFramework/PlayerController.h"
#include "IpConnection.h"
#include "IpNetDriver.h"
#include "NetClassInfo.h"
#include "NetMessages.h"
#include "NetTestPair.h"
#include "NetTransport.h"
#include "NetWire.h"
#include "UObject/WeakObjectPtr.h"

namespace BwFuzzNetPacketPrivate
{
using BwNetProtocol::EMessage;

constexpr const char* HostURL = "/Game/Fuzz/L_NetFuzz?listen";
constexpr const char* HomeMap = "/Game/Fuzz/L_NetFuzzHome";

void WriteMaps()
{
    const FString Folder = BwFuzz::GetFuzzContentDir();
    // A map-placed actor as well as the one the harness spawns: the two ways an actor reaches a joiner.
    const FString Match = "{ \"Actors\": [ { \"Class\": \"/Script/BwFuzz.BwFuzzNetActor\", \"Name\": \"Placed\" } ] }";
    const FString Home = "{ \"Actors\": [] }";
    BW_FUZZ_CHECK(FFileHelper::SaveStringToFile(Match, FPaths::Combine(Folder, "L_NetFuzz.json")) &&
                      FFileHelper::SaveStringToFile(Home, FPaths::Combine(Folder, "L_NetFuzzHome.json")),
                  "couldn't write the harness's maps in %s", *Folder);
}

// The pair, joined, with an actor of the harness's on the host that the joiner owns and has a copy of.
class FSession
{
public:
    FSession()
    {
        Pair.SetConfig(FGameMapsSettings::SectionName, "GameDefaultMap", HomeMap);
        // The game's own mode is not in this program; both maps play the plain one.
        Pair.SetConfig(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", "GameModeBase");
        FString Error;
        BW_FUZZ_CHECK(Pair.Host(HostURL, Error), "couldn't host %s: %s", HostURL, *Error);
    }

    // Joins again when the last input ended the link; false when the pair can't be joined any more.
    bool EnsureJoined()
    {
        if (IsJoined())
        {
            return true;
        }
        Tick(2);
        FString Error;
        if (!Pair.Join("127.0.0.1:7777", Error) ||
            !TickUntil([this] { return Pair.JoinerController() && Pair.JoinerControllerOnHost(); }, 60))
        {
            return false;
        }
        // The last link's actor goes with it, so the host's world stays the size it started.
        if (HostActor.IsValid())
        {
            HostActor->Destroy();
        }
        FActorSpawnParameters Parameters;
        Parameters.Owner = Pair.JoinerControllerOnHost();
        HostActor = Pair.HostWorld()->SpawnActor<ABwFuzzNetActor>(FVector(10, 20, 30), FRotator(), Parameters);
        HostActor->Points.push_back({FVector_NetQuantize(1, 2, 3), "a point"});
        HostActor->Counts.emplace(FName("Count"), 3);
        return TickUntil([this] { return GetJoinerActor() != nullptr; }, 30);
    }

    bool IsJoined() const { return HostActor.IsValid() && GetJoinerActor() && Pair.JoinerControllerOnHost(); }

    // Whether the host still hosts its match.
    bool IsHosting() const { return Pair.HostWorld() && Pair.HostDriver(); }

    void Send(const bool bToJoiner, const ENetDelivery Lane, const TArray<uint8>& Packet)
    {
        if (Packet.empty() || static_cast<int32>(Packet.size()) > INetTransport::MaxPacketBytes)
        {
            return;
        }
        const UNetConnection* const Link =
            bToJoiner ? Pair.JoinerControllerOnHost()->GetNetConnection() : Pair.JoinerDriver()->ServerConnection.Get();
        const UIpConnection* const IpLink = Cast<UIpConnection>(Link);
        BW_FUZZ_CHECK(IpLink != nullptr, "the joined link is no IP connection");
        INetTransport* const Transport =
            bToJoiner ? Pair.HostDriver()->GetTransport() : Pair.JoinerDriver()->GetTransport();
        Transport->Send(IpLink->GetPeer(), Lane, Packet.data(), static_cast<int32>(Packet.size()));
        Transport->Flush();
        Tick(2);
    }

    uint32 GetHostNetId() const { return Pair.HostDriver()->GetNetIdOf(HostActor.Get()); }

    ABwFuzzNetActor* GetJoinerActor() const
    {
        return HostActor.IsValid() ? Pair.FindOnJoiner<ABwFuzzNetActor>(HostActor.Get()) : nullptr;
    }

private:
    // Frames of both sides without the pair's collection after each: the harness collects once an input.
    void Tick(const int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Pair.GetHostEngine()->Tick(1.0f / 30.0f);
            Pair.GetJoinerEngine()->Tick(1.0f / 30.0f);
        }
    }

    template <class FTest>
    bool TickUntil(const FTest& Test, const int32 MaxFrames)
    {
        for (int32 Frame = 0; Frame < MaxFrames && !Test(); ++Frame)
        {
            Tick(1);
        }
        return Test();
    }

    FNetTestPair Pair;
    TWeakObjectPtr<ABwFuzzNetActor> HostActor;
};

// Made once and never torn down: the engines' worlds must not outlive the framework's own statics at exit.
FSession*& GetSession()
{
    static FSession* Session = nullptr;
    return Session;
}

TArray<uint8> AsPacket(const EMessage Type, const FNetWriter& Payload)
{
    FNetWriter Packet;
    BwNetProtocol::WriteMessage(Packet, Type, Payload);
    return TArray<uint8>(Packet.GetData(), Packet.GetData() + Packet.Num());
}

// A call on the harness's actor: its net id, no component, the call the input picks among the class's.
TArray<uint8> MakeCall(FSession& Session, BwFuzz::FInput& Input)
{
    const FNetClassInfo* const Info = FNetClassInfo::Get(ABwFuzzNetActor::StaticClass());
    const size_t Calls = Info ? Info->GetRemoteFunctions().size() : 0;
    BW_FUZZ_CHECK(Calls > 0, "the harness's actor has no remote calls");
    FNetWriter Payload;
    Payload.WriteVarUInt(Session.GetHostNetId());
    Payload.WriteString(FString());
    Payload.WriteVarUInt(Input.TakeByte() % Calls);
    const TArray<uint8> Rest = Input.TakeRestBytes();
    Payload.WriteBytes(Rest.data(), static_cast<int32>(Rest.size()));
    return AsPacket(EMessage::RemoteCall, Payload);
}

TArray<uint8> MakeMessage(const EMessage Type, const TArray<uint8>& Prefix, BwFuzz::FInput& Input)
{
    FNetWriter Payload;
    Payload.WriteBytes(Prefix.data(), static_cast<int32>(Prefix.size()));
    const TArray<uint8> Rest = Input.TakeRestBytes();
    Payload.WriteBytes(Rest.data(), static_cast<int32>(Rest.size()));
    return AsPacket(Type, Payload);
}
} // namespace BwFuzzNetPacketPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzNetPacketPrivate;
    FSession*& Session = GetSession();
    if (!Session)
    {
        // The loopback, not UDP: runs side by side must not meet on one port.
        BwSetNetTransportKind(ENetTransportKind::Loopback);
        WriteMaps();
        Session = new FSession();
    }
    BW_FUZZ_CHECK(Session->EnsureJoined(), "the joiner couldn't join the host again");
    BwFuzz::FInput Input(Data, Size);
    const uint8 Choice = Input.TakeByte();
    const ENetDelivery Lane = (Choice & 8) != 0 ? ENetDelivery::Unreliable : ENetDelivery::Reliable;
    TArray<uint8> Packet;
    bool bToJoiner = false;
    switch (Choice & 7)
    {
    case 0:
    case 1:
        bToJoiner = (Choice & 7) == 1;
        Packet = Input.TakeRestBytes();
        break;
    case 2:
    case 3:
        bToJoiner = (Choice & 7) == 3;
        Packet = MakeCall(*Session, Input);
        break;
    case 4:
    {
        FNetWriter NetId;
        NetId.WriteVarUInt(Session->GetHostNetId());
        bToJoiner = true;
        Packet =
            MakeMessage(EMessage::UpdateActor, TArray<uint8>(NetId.GetData(), NetId.GetData() + NetId.Num()), Input);
        break;
    }
    case 5:
        bToJoiner = true;
        Packet = MakeMessage(EMessage::SpawnActor, {}, Input);
        break;
    default:
    {
        bToJoiner = (Choice & 7) == 7;
        const EMessage Type = static_cast<EMessage>(Input.TakeByte());
        Packet = MakeMessage(Type, {}, Input);
        break;
    }
    }
    Session->Send(bToJoiner, Lane, Packet);
    BW_FUZZ_CHECK(Session->IsHosting(), "the host stopped hosting");
    BwFuzz::CollectInputGarbage();
    return 0;
}
