// LAN announcements as any machine on the network may send them: an accepted one lists a game at its sender's
// address, with cleaned values and numbers in their ranges, and the game written as an announcement again reads
// back the same.
#include "BwFuzz.h"
#include "Online/BwLanAnnouncement.h"
#include "Online/BwLanSubsystem.h"
#include "Text/Utf8.h"

#include <cwctype>

namespace BwFuzzLanAnnouncementPrivate
{
// Both parses get this same address, so the listed addresses can be compared in full.
const char* const Sender = "192.168.1.23";

// Decodes the UTF-8 and counts code points, not bytes, so "é" is one character against the limit
// although it takes two bytes.
void CheckCleaned(const FString& Value, const char* What)
{
    size_t Index = 0;
    uint32 Codepoint = 0;
    int32 Count = 0;
    while (FUtf8::DecodeNext(Value.ToStdString(), Index, Codepoint))
    {
        ++Count;
        BW_FUZZ_CHECK(Codepoint >= 0x20 && Codepoint != 0x7F, "the %s holds a control character", What);
    }
    BW_FUZZ_CHECK(Count <= BwLanMaxValueCharacters, "the %s holds %d characters", What, Count);
    BW_FUZZ_CHECK(Value.Equals(Value.TrimStartAndEnd()), "the %s is not trimmed", What);
}

// Names each field by hand. A field added to FBwLanGame needs a line here, and one in the copy to
// Again below, or the round trip won't cover it.
bool SameGame(const FBwLanGame& A, const FBwLanGame& B)
{
    const auto Same = [](const FString& X, const FString& Y) { return X.Equals(Y, ESearchCase::CaseSensitive); };
    return Same(A.Address, B.Address) && Same(A.JoinCode, B.JoinCode) && Same(A.Host, B.Host) &&
           Same(A.Theme, B.Theme) && Same(A.Map, B.Map) && Same(A.Difficulty, B.Difficulty) &&
           Same(A.Version, B.Version) && A.bEndless == B.bEndless && A.bWatch == B.bWatch && A.Wave == B.Wave &&
           A.Players == B.Players;
}
} // namespace BwFuzzLanAnnouncementPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzLanAnnouncementPrivate;
    // The listener reads at most this much.
    const int32 Count = static_cast<int32>(Size < BwLanMaxDatagramBytes ? Size : BwLanMaxDatagramBytes);
    FBwLanGame Game;
    FString Id;
    if (!UBwLanSubsystem::ParseAnnouncement(Data, Count, Sender, Game, Id))
    {
        return 0;
    }
    BW_FUZZ_CHECK(Game.Address.StartsWith(FString(Sender) + ":", ESearchCase::CaseSensitive),
                  "a game is listed at %s, not where it was heard", *Game.Address);
    BW_FUZZ_CHECK(Game.Wave >= 0 && Game.Wave <= 1000000 && Game.Players >= 0 && Game.Players <= 64,
                  "wave %d or %d players out of range", Game.Wave, Game.Players);
    // An empty code is accepted, but a code that is present has to be exactly 32 characters long.
    BW_FUZZ_CHECK(Game.JoinCode.IsEmpty() || Game.JoinCode.Len() == 32, "a join code of %d characters",
                  Game.JoinCode.Len());
    BW_FUZZ_CHECK(Id.IsEmpty() || Id.Len() == 32, "an id of %d characters", Id.Len());
    CheckCleaned(Game.Host, "host");
    CheckCleaned(Game.Theme, "theme");
    CheckCleaned(Game.Map, "map");
    CheckCleaned(Game.Difficulty, "difficulty");
    CheckCleaned(Game.Version, "version");

    // The announcement is rebuilt from the parsed game, not from the input bytes, so it carries
    // the values after cleaning. The id comes separately because the parser returns it outside the
    // game.
    FBwLanAnnouncement Again;
    Again.Id = Id;
    Again.Port = std::stoi(Game.Address.RightChop(FString(Sender).Len() + 1).ToStdString());
    Again.Code = Game.JoinCode;
    Again.Host = Game.Host;
    Again.Theme = Game.Theme;
    Again.bEndless = Game.bEndless;
    Again.bWatch = Game.bWatch;
    Again.Map = Game.Map;
    Again.Wave = Game.Wave;
    Again.Players = Game.Players;
    Again.Difficulty = Game.Difficulty;
    Again.Version = Game.Version;
    const FString Written = BwMakeLanAnnouncement(Again);
    FBwLanGame Reread;
    FString RereadId;
    BW_FUZZ_CHECK(UBwLanSubsystem::ParseAnnouncement(reinterpret_cast<const uint8*>(*Written), Written.Len(), Sender,
                                                     Reread, RereadId),
                  "the game written again is refused: %s", *Written);
    // Cleaning has to be stable for this to hold: a value already trimmed and shortened must come
    // through a second parse unchanged.
    BW_FUZZ_CHECK(SameGame(Game, Reread) && Id.Equals(RereadId, ESearchCase::CaseSensitive),
                  "the game written again reads otherwise: %s", *Written);
    return 0;
}
