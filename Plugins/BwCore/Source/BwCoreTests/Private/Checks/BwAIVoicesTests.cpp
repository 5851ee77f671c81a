/*
 * Checks three linked steps: a spoken line is hashed to a key, the key and voice name form a clip
 * path, and a persona's JSON is reduced to the voice name it speaks with. Expected values are
 * written out as literals, so a change to the hash, the folder layout or the fallback order fails
 * here. The checks share no state beyond the small predicate that stands in for the game's list of
 * gendered voices.
 */
#include "AI/BwPersonaPacks.h"
#include "AutomationTest.h"
#include "WorldActors/Audio/BwAIVoices.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIVoicesTest, "Brambleward.AI.Voices",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwAIVoicesTest::RunTest(const FString& /*Parameters*/)
{
    // The game's other voices, as far as this check is concerned.
    const auto OtherVoices = [](const FString& Voice)
    {
        return Voice.Equals("Economist-female", ESearchCase::IgnoreCase) ||
               Voice.Equals("Support-male", ESearchCase::IgnoreCase);
    };

    // These are 32-bit FNV-1a values in lowercase hex: empty input leaves the offset basis,
    // 811c9dc5, untouched.
    TestEqual("nothing", BwVoiceLineKey(""), FString("811c9dc5"));
    TestEqual("a", BwVoiceLineKey("a"), FString("e40c292c"));
    TestEqual("a Merger's line", BwVoiceLineKey("Merge away!"), FString("a4e976ee"));
    // Hashing goes over UTF-8 bytes, so é counts as two, C3 A9; hashing UTF-16 units would give
    // another key.
    TestEqual("accents as UTF-8", BwVoiceLineKey("Café au lait? Très bien."), FString("f32e3290"));
    const FString Path = UBwAIVoices::GetClipPath("Merger", "Merge away!");
    // The file name is the key checked above for the same line, a4e976ee. Only the path's end is
    // compared, which leaves the root free to vary.
    TestTrue(FString::Printf("the clip is in its voice's folder (%s)", *Path),
             Path.EndsWith("BwCore/Voices/Merger/a4e976ee.wav", ESearchCase::IgnoreCase));
    TestTrue("no voice, no clip", UBwAIVoices::GetClipPath("", "Merge away!").IsEmpty());
    TestTrue("a path isn't a voice", UBwAIVoices::GetClipPath("../../Secrets", "Merge away!").IsEmpty());

    TestEqual("its own voice", BwReadPersonaVoice(R"({"format": 1, "base": "Merger", "voice": "Builder"})"),
              FString("Builder"));
    TestEqual("its base's", BwReadPersonaVoice(R"({"format": 1, "base": " Merger "})"), FString("Merger"));
    TestEqual("a blank voice is its base's", BwReadPersonaVoice(R"({"format": 1, "base": "Support", "voice": "  "})"),
              FString("Support"));
    TestTrue("neither: none", BwReadPersonaVoice(R"({"format": 1})").IsEmpty());
    TestTrue("a path: none", BwReadPersonaVoice(R"({"format": 1, "voice": "../Merger"})").IsEmpty());
    TestTrue("not JSON: none", BwReadPersonaVoice("voice: Merger").IsEmpty());
    TestEqual("a hen on the Economist: the Economist's woman's voice",
              BwPersonaVoice(R"({"format": 1, "base": "Economist", "gender": "female"})", OtherVoices),
              FString("Economist-female"));
    // The voice field beats the base: Support plus the trimmed, lowercased gender gives
    // Support-male. Starting from Merger would find no Merger-male and stay Merger.
    TestEqual("any case, and in its own voice's kind",
              BwPersonaVoice(R"({"format": 1, "base": "Merger", "voice": "Support", "gender": " Male "})", OtherVoices),
              FString("Support-male"));
    // The predicate knows no Support-female, so the plain name stays.
    TestEqual("already its gender: the voice as it is",
              BwPersonaVoice(R"({"format": 1, "base": "Support", "gender": "female"})", OtherVoices),
              FString("Support"));
    TestEqual("a gender that isn't one: the voice as it is",
              BwPersonaVoice(R"({"format": 1, "base": "Economist", "gender": "duck"})", OtherVoices),
              FString("Economist"));
    TestEqual("no gender: the voice as it is", BwPersonaVoice(R"({"format": 1, "base": "Economist"})", OtherVoices),
              FString("Economist"));
    // This call takes no predicate, so the gender has nothing to match.
    TestEqual("without the game's other voices: the voice as it is",
              BwReadPersonaVoice(R"({"format": 1, "base": "Economist", "gender": "female"})"), FString("Economist"));
    TestTrue("a gender without a voice: none",
             BwPersonaVoice(R"({"format": 1, "gender": "female"})", OtherVoices).IsEmpty());

    TestTrue("the game has the Merger's voice", UBwAIVoices::HasVoice("Merger"));
    TestFalse("nor a voice that isn't one", UBwAIVoices::HasVoice("Nobody"));
    TestFalse("nor a path", UBwAIVoices::HasVoice("../BwCore/Voices/Merger"));
    return !HasAnyErrors();
}
