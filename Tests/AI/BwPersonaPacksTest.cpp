/*
 * Checks how a persona.json becomes an AI personality, from cleaning a single text up to scanning
 * whole folders of them. ReadPersona starts from a base kind in the shipped rules, or from the
 * defaults, and lays the file's fields over it; ScanPersonaFolder does this for each pack folder
 * in turn, and earlier folders win. Refusals come back as a reason, while milder trouble is only
 * logged, so many tests start an FLogCapture before the call and count its warnings. The voice
 * readers work on the JSON text alone, without the rules.
 */
#include "AI/BwPersonaPacks.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace BwPersonaPacksTestPrivate
{
const UBwGameRules& ShippedRules()
{
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    EXPECT_NE(Rules, nullptr);
    return *Rules;
}

// The id is always Captain here, which is why the expected warnings begin with "Persona Captain"
// whatever the JSON says.
bool Read(const FString& Text, FBwAIPersonality& Out, FString& Reason)
{
    return UBwPersonaSubsystem::ReadPersona(Text, FName("Captain"), ShippedRules(), Out, Reason);
}

FString Repeat(const FString& Piece, const int32 Times)
{
    FString Text;
    for (int32 Index = 0; Index < Times; ++Index)
    {
        Text += Piece;
    }
    return Text;
}

// ASSERT_TRUE needs a function that returns void, and a failed write ends only this helper, not
// the test that called it.
void WritePersona(const FTestFolder& Pack, const FString& Name, const FString& Text)
{
    const FString Folder = Pack / Name;
    IFileManager::Get().MakeDirectory(Folder, true);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FPaths::Combine(Folder, FString("persona.json"))));
}
} // namespace BwPersonaPacksTestPrivate

TEST(BwPersonaPacks, OneLineTextsKeepOneLineOfPrintableText)
{
    // Tabs, line breaks and U+0085 turn into spaces, while other control characters vanish and
    // leave their neighbours joined. Max counts characters, not bytes: "Café" fits in 4 though its
    // é takes two bytes in UTF-8. Spaces are trimmed after the cut too, so "abc  def" at 4 gives
    // "abc" and not "abc" with a space.
    const struct
    {
        // Some texts are joined from pieces because a hex escape swallows every hex digit after
        // it: "\x85b" would be read as one escape, not as a byte and the letter b.
        FString Text;
        int32 Max;
        FString Expected;
    } Cases[] = {
        {"  Captain\tBarnacle ", 32, "Captain Barnacle"},
        {"line one\nline two", 40, "line one line two"},
        {FString("Cap") + "\x1b[31m" + "tain", 32, "Cap[31mtain"},
        // Right-to-left overrides and isolates could turn the names beside it round: they go.
        {FString("evil") + "\xe2\x80\xae" + "txt.exe" + "\xe2\x81\xa6", 32, "eviltxt.exe"},
        {FString("a") + "\xc2\x85" + "b" + "\xc2\x9b" + "c", 32, "a bc"},
        {"Café au lait", 4, "Café"},
        {"abc  def", 4, "abc"},
        {"   ", 10, ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwOneLineText(Case.Text, Case.Max), Case.Expected) << *Case.Text;
    }
    EXPECT_EQ(BwOneLineText(BwPersonaPacksTestPrivate::Repeat("x", 40), 32),
              BwPersonaPacksTestPrivate::Repeat("x", 32));
}

TEST(BwPersonaPacks, AnyOfTheGamesKindsIsABaseAndTheFolderNamesThePersona)
{
    using namespace BwPersonaPacksTestPrivate;
    FBwAIPersonality Persona;
    FString Reason;
    // The base is found although its case differs from the kind's name. With no display_name, the
    // folder's name is shown rather than the base's own.
    ASSERT_TRUE(Read(R"({"format": 1, "base": "merger"})", Persona, Reason)) << *Reason;
    const FBwAIPersonality* const Merger = ShippedRules().FindAIPersonality("Merger");
    ASSERT_NE(Merger, nullptr);
    EXPECT_EQ(Persona.Id, FName("Captain"));
    EXPECT_EQ(Persona.DisplayName.ToString(), FString("Captain"));
    EXPECT_EQ(Persona.Merging, Merger->Merging);
    EXPECT_EQ(Persona.Lines.Idle.size(), Merger->Lines.Idle.size());
}

TEST(BwPersonaPacks, NumbersAreKeptWithinTheirBounds)
{
    using namespace BwPersonaPacksTestPrivate;
    FBwAIPersonality Persona;
    FString Reason;
    const FLogCapture Log;
    // Values out of range move to the nearest bound: 7 to 1, 1 to 3, -3 to 0. 1e40 is beyond the
    // largest float, about 3.4e38, and still has to end at the upper bound of 4.
    ASSERT_TRUE(Read(R"({"format": 1, "saving": 7, "line_gap": 1, "crowd": 1.4, "damage": "lots", "economy": -3,
                        "merging": 1e40})",
                     Persona, Reason));
    EXPECT_FLOAT_EQ(Persona.Saving, 1.0f);
    EXPECT_FLOAT_EQ(Persona.LineGap, 3.0f);
    EXPECT_FLOAT_EQ(Persona.Crowd, 1.4f);
    // A text where a number belongs is passed over, and as no base is named the default stays.
    EXPECT_FLOAT_EQ(Persona.Damage, FBwAIPersonality().Damage);
    EXPECT_FLOAT_EQ(Persona.Economy, 0.0f);
    EXPECT_FLOAT_EQ(Persona.Merging, 4.0f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "numbers and fields it reads are never warned about";
}

TEST(BwPersonaPacks, NamedLineListsReplaceTheBasesAndTheRestStay)
{
    using namespace BwPersonaPacksTestPrivate;
    TArray<FString> Many;
    FString Lines;
    for (int32 Index = 0; Index < 25; ++Index)
    {
        Lines += FString::Printf("%s\"Line %d\"", Index ? ", " : "", Index);
    }
    const FString Long = Repeat("y", 250);
    const FString Text =
        R"({"format": 1, "base": "Merger", "lines": {"good_move": ["Now that's seamanship, {player}!", "  "],
        "idle": [], "boss_coming": [)" +
        Lines + R"(], "ping_thanks": [")" + Long + R"(", {}], "shanty": ["Yo ho"]}})";
    FBwAIPersonality Persona;
    FString Reason;
    const FLogCapture Log;
    ASSERT_TRUE(Read(Text, Persona, Reason)) << *Reason;
    // The blank second line is dropped, so it can't be picked as something to say.
    ASSERT_EQ(Persona.Lines.GoodMove.size(), 1u);
    EXPECT_EQ(Persona.Lines.GoodMove[0].ToString(), FString("Now that's seamanship, {player}!"));
    // An empty list counts as named: it clears the base's lines instead of leaving them.
    EXPECT_TRUE(Persona.Lines.Idle.empty());
    ASSERT_EQ(Persona.Lines.BossComing.size(), 20u);
    EXPECT_EQ(Persona.Lines.BossComing[19].ToString(), FString("Line 19"));
    // The {} in this list isn't text and is dropped without spoiling its neighbour, which is cut
    // from 250 characters to 200.
    ASSERT_EQ(Persona.Lines.PingThanks.size(), 1u);
    EXPECT_EQ(Persona.Lines.PingThanks[0].ToString(), Repeat("y", 200));
    EXPECT_EQ(Persona.Lines.SaysYes.size(), ShippedRules().FindAIPersonality("Merger")->Lines.SaysYes.size());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Persona Captain: its lines name shanty, which isn't a moment an AI player speaks at."),
              1);
}

TEST(BwPersonaPacks, WhatItCantReadIsRefusedWithItsReason)
{
    using namespace BwPersonaPacksTestPrivate;
    // "[1, 2]" is well-formed JSON but not an object, so it gets the same reason as broken text. A
    // format that isn't a number counts as none at all.
    const struct
    {
        const char* Text;
        FString Reason;
    } Cases[] = {
        {"{ format: ", "it isn't valid JSON"},
        {"[1, 2]", "it isn't valid JSON"},
        {R"({"base": "Merger"})", "it has no format"},
        {R"({"format": "one"})", "it has no format"},
        {R"({"format": 99})", "it's format 99, for a newer game (this one reads 1)"},
        {R"({"format": 1, "base": "Pirate"})",
         "its base, Pirate, isn't one of the game's AI kinds (" + BwListAIKinds(ShippedRules()) + ")"},
    };
    for (const auto& Case : Cases)
    {
        FBwAIPersonality Persona;
        // 77 is a marker: if the read filled the personality before it had passed every check,
        // this value would be overwritten.
        Persona.LineGap = 77.0f;
        FString Reason;
        EXPECT_FALSE(Read(Case.Text, Persona, Reason)) << Case.Text;
        EXPECT_EQ(Reason, Case.Reason) << Case.Text;
        EXPECT_FLOAT_EQ(Persona.LineGap, 77.0f) << "a refused persona leaves the personality untouched";
    }
}

TEST(BwPersonaPacks, OnlyFieldsItDoesntReadAreWarnedAbout)
{
    using namespace BwPersonaPacksTestPrivate;
    FBwAIPersonality Persona;
    FString Reason;
    const FLogCapture Log;
    ASSERT_TRUE(Read(R"({"format": 1, "id": "x", "display_name": "C", "description": "d", "voice": "Merger",
                        "gender": "Male", "damage": 1, "crowd": 1, "control": 1, "support": 1, "economy": 1,
                        "merging": 1, "saving": 0, "ask_gain": 1, "accept_gain": 1, "line_gap": 9, "lines": {},
                        "colour": "red"})",
                     Persona, Reason));
    // The count without a text covers all warnings, so it shows that every field but colour passes
    // silently.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Persona Captain: persona.json's colour isn't a field it reads (see Data/Rules/ai.json's)."),
              1);
    // An unknown gender costs only a warning; the persona is still read.
    ASSERT_TRUE(Read(R"({"format": 1, "gender": "duck"})", Persona, Reason));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Persona Captain: its gender, duck, isn't \"female\" or \"male\", so it keeps its voice."),
              1);
}

TEST(BwPersonaPacks, APersonasVoiceIsItsOwnOrItsBasesWithAGenderedVariantWhereOneExists)
{
    // Stands in for the lookup of existing voices: only these two variants are there, named by
    // voice, hyphen and gender in lower case.
    const auto OtherVoices = [](const FString& Voice)
    { return Voice == FString("Economist-female") || Voice == FString("Support-male"); };
    // A voice comes before the base, and a blank one falls back to it. A voice that is present but
    // malformed, such as "../Merger", does not fall back to Merger. Where no variant exists, as
    // for a female Support, the plain voice stays.
    const struct
    {
        const char* Text;
        FString WithVariants;
        FString Plain;
    } Cases[] = {
        {R"({"format": 1, "base": "Merger", "voice": "Builder"})", "Builder", "Builder"},
        {R"({"format": 1, "base": " Merger "})", "Merger", "Merger"},
        {R"({"format": 1, "base": "Support", "voice": "  "})", "Support", "Support"},
        {R"({"format": 1})", "", ""},
        {R"({"format": 1, "voice": "../Merger", "base": "Merger"})", "", ""},
        {"voice: Merger", "", ""},
        {R"({"format": 1, "base": "Economist", "gender": "female"})", "Economist-female", "Economist"},
        {R"({"format": 1, "base": "Merger", "voice": "Support", "gender": " Male "})", "Support-male", "Support"},
        {R"({"format": 1, "base": "Support", "gender": "female"})", "Support", "Support"},
        {R"({"format": 1, "base": "Economist", "gender": "duck"})", "Economist", "Economist"},
        {R"({"format": 1, "gender": "female"})", "", ""},
        {R"({"format": 1, "voice": "MergerMergerMergerMergerMergerMe", "gender": "female"})",
         "MergerMergerMergerMergerMergerMe", "MergerMergerMergerMergerMergerMe"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwPersonaVoiceFromJson(Case.Text, OtherVoices), Case.WithVariants) << Case.Text;
        EXPECT_EQ(BwPersonaVoice(Case.Text, OtherVoices), Case.WithVariants) << Case.Text;
        // This reader takes no lookup, so it gives the plain voice even where a variant exists.
        EXPECT_EQ(BwReadPersonaVoice(Case.Text), Case.Plain) << Case.Text;
    }
}

TEST(BwPersonaPacks, TheScanSkipsWhatCantBeAPersonaWithOneWarningEach)
{
    using namespace BwPersonaPacksTestPrivate;
    const FTestFolder Own("OwnPack");
    const FTestFolder Theme("ThemePack");
    const FString Valid = R"({"format": 1, "base": "Economist"})";
    WritePersona(Own, "Captain_Barnacle-2", Valid);
    WritePersona(Own, "Captain Barnacle", Valid);
    WritePersona(Own, Repeat("c", 40), Valid);
    WritePersona(Own, "Merger", Valid);
    WritePersona(Own, "Broken", "{ format: ");
    WritePersona(Own, ".hidden", Valid);
    IFileManager::Get().MakeDirectory(Own / "Empty", true);
    // 300 * 1024 is 307,200 characters, past the limit of 256 KB, which is 262,144 bytes.
    WritePersona(Own, "Huge", R"({"format": 1, "description": ")" + Repeat("z", 300 * 1024) + "\"}");
    WritePersona(Theme, "Ghost", Valid);
    WritePersona(Theme, "Captain_Barnacle-2", Valid);
    const FLogCapture Log;
    // The order of the folders decides who wins: Own comes first, so the theme's
    // Captain_Barnacle-2 is the duplicate.
    const TArray<FBwAIPersonality> Found =
        UBwPersonaSubsystem::ScanPersonaFolder({Own.Get(), Theme.Get(), Own / "Missing"}, ShippedRules());
    ASSERT_EQ(Found.size(), 2u);
    EXPECT_EQ(Found[0].Id, FName("Captain_Barnacle-2"));
    EXPECT_EQ(Found[1].Id, FName("Ghost"));
    // Six are warned about: the name with a space, the 40-letter name, Merger, Broken, Huge and
    // the theme's duplicate. The hidden folder, the empty one and the missing pack are passed over
    // silently.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 6);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Persona in Captain Barnacle: its folder's name is its id"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Persona in " + Repeat("c", 40) + ": its folder's name"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Persona Merger ("), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "it isn't valid JSON, so it's skipped."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "its persona.json is over 256 KB, so it's skipped."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Persona Captain_Barnacle-2 (" +
                                                    (Theme / "Captain_Barnacle-2/persona.json") +
                                                    "): there's an AI kind called that already, so it's skipped."),
              1);
}

TEST(BwPersonaPacks, The41stPersonaEndsTheScan)
{
    using namespace BwPersonaPacksTestPrivate;
    const FTestFolder Own("OwnPack");
    const FTestFolder Theme("ThemePack");
    for (int32 Index = 1; Index <= 41; ++Index)
    {
        // The two-digit padding makes name order match number order; unpadded, P10 would sort
        // before P2 and P40 would not be the last one kept.
        WritePersona(Own, FString::Printf("P%02d", Index), R"({"format": 1})");
    }
    WritePersona(Theme, "Ghost", R"({"format": 1})");
    const FLogCapture Log;
    const TArray<FBwAIPersonality> Found =
        UBwPersonaSubsystem::ScanPersonaFolder({Own.Get(), Theme.Get()}, ShippedRules());
    ASSERT_EQ(Found.size(), 40u);
    EXPECT_EQ(Found.back().Id, FName("P40"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "More than 40 personas: " + (Own / "P41/persona.json") + " and those after it are skipped."),
              1);
    // Ghost, in the second folder, is skipped as well but gets no warning of its own: the limit
    // ends the whole scan, not just the current folder.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
}

TEST(BwPersonaPacks, APersonasVoiceComesFromTheCopyTheScanTookNotARefusedOneBeforeIt)
{
    using namespace BwPersonaPacksTestPrivate;
    const FTestFolder Own("OwnPack");
    const FTestFolder Theme("ThemePack");
    // The player's copy names a voice but is refused (its base is no kind); the theme's copy is the persona.
    WritePersona(Own, "Captain", R"({"format": 1, "base": "Pirate", "voice": "Builder"})");
    // A refused persona does not claim its id, so this copy is taken and not reported as a
    // duplicate.
    WritePersona(Theme, "Captain", R"({"format": 1, "base": "Merger", "voice": "Support"})");
    WritePersona(Theme, "Quiet", R"({"format": 1})");
    TMap<FName, FString> Voices;
    const TArray<FBwAIPersonality> Found =
        UBwPersonaSubsystem::ScanPersonaFolder({Own.Get(), Theme.Get()}, ShippedRules(), &Voices);
    ASSERT_EQ(Found.size(), 2u);
    // Voices has an entry for each persona taken, even Quiet, which names neither a voice nor a
    // base.
    EXPECT_EQ(Voices, (TMap<FName, FString>{{"Captain", "Support"}, {"Quiet", ""}}));
}
