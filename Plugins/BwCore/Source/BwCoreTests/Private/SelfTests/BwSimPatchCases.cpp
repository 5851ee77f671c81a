/*
 * Feeds patch texts through FBwRulesPatch and looks at what they do to a rules object. Parse turns
 * the JSON into a list of changes, and Apply asks a resolver for the object each change is aimed
 * at, writes the field and leaves a note for each change or an error. RulesPatch applies two good
 * patches and then a row of bad ones to the same rules object, so its later checks depend on the
 * values the earlier patches left there.
 */
#include "Profile/BwRulesPatch.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"

namespace BwSimPatchCasesPrivate
{
// Its changes cover a plain field, fields inside a struct, a whole number, a list entry and a
// bool. Their order matters, because a check below expects the note for boss_every in third place.
constexpr const char* PatchA =
    "{\"tag\": \"test\", \"changes\": [{\"target\": \"rules\", \"path\": \"health_per_extra_player\", \"value\": "
    "0.5},{\"target\": \"rules\", \"path\": \"endless.health_growth\", \"value\": 0.3},{\"target\": \"rules\", "
    "\"path\": \"endless.boss_every\", \"value\": 7},{\"target\": \"rules\", \"path\": \"endless.enemies[0].weight\", "
    "\"value\": 4},{\"target\": \"rules\", \"path\": \"eat_bosses\", \"value\": false}]}";
// Has no tag, and it is still expected to be read, so a tag is optional while the list of changes
// is not.
constexpr const char* PatchB =
    "{\"changes\": [{\"target\": \"rules\", \"path\": \"HealthPerExtraPlayer\", \"value\": 0.1}]}";

// The resolver that gives the rules for the target named "rules" and nothing else.
TFunction<UObject*(const FBwRulesChange&)> RulesTarget(UBwGameRules* const Rules)
{
    // The lambda holds the bare pointer, so the rules object has to outlive the resolver. Any
    // other target name gets null.
    return [Rules](const FBwRulesChange& Change) -> UObject*
    { return Change.Target.Equals("rules", ESearchCase::IgnoreCase) ? Rules : nullptr; };
}
} // namespace BwSimPatchCasesPrivate

// Builds a patch with a single change and expects it to fail. The error must contain the path, so
// a refusal that does not say which field it is about does not pass.
void ExpectPatchRefused(UBwGameRules* const Rules, FBwSelfTestTally& Tally, const FString& Label, const FString& Path,
                        const FString& Value)
{
    // Value is pasted in as raw JSON. Text therefore has to bring its own quotes, as "high" does
    // in the table below, while 7.5 goes in bare.
    const FString Text =
        FString::Printf("{\"changes\": [{\"target\": \"rules\", \"path\": \"%s\", \"value\": %s}]}", *Path, *Value);
    FBwRulesPatch Patch;
    FString Error;
    TArray<FString> Notes;
    // A refusal may come from either stage; Apply is not tried once Parse has failed. The resolver
    // ignores the target and always gives the rules, so a refusal cannot be blamed on an unknown
    // target.
    const bool bWent = FBwRulesPatch::Parse(Text, Patch, Error) &&
                       Patch.Apply([Rules](const FBwRulesChange&) -> UObject* { return Rules; }, Notes, Error);
    Tally.Check(!bWent && Error.Contains(Path, ESearchCase::IgnoreCase),
                FString::Printf("%s is refused, naming the path: %s", *Label, *Error));
}

void RulesPatch(FBwSelfTestTally& Tally)
{
    using namespace BwSimPatchCasesPrivate;
    FBwSimTestBoard Board;
    UBwGameRules* const Rules = Board.Rules.Get();
    // PatchA writes to endless.enemies[0], so the list needs an entry. The starting weight of 1
    // and the true below differ from the patch's 4 and false, which makes the changes visible.
    Rules->Endless.Enemies.push_back(FBwEndlessEnemy());
    Rules->Endless.Enemies.back().Weight = 1.0f;
    Rules->bEatBosses = true;

    FBwRulesPatch A;
    FString Error;
    const bool bRead = FBwRulesPatch::Parse(PatchA, A, Error);
    Tally.Check(bRead && A.Tag.Equals("test", ESearchCase::IgnoreCase) && A.Changes.size() == 5,
                FString::Printf("a patch file is read: %s", *Error));
    TArray<FString> Notes;
    FString ApplyError;
    const bool bApplied = A.Apply(RulesTarget(Rules), Notes, ApplyError);
    FString NotesText;
    for (const FString& Note : Notes)
    {
        NotesText += (NotesText.IsEmpty() ? "" : "; ") + Note;
    }
    Tally.Check(bApplied && Notes.size() == 5,
                FString::Printf("its five changes are made (%s): %s", *NotesText, *ApplyError));
    // 0.3 is compared as a float because the nearest float lies about 1.2e-8 from the double 0.3,
    // which is more than the tolerance. 0.5 is exact in both.
    Tally.Check(BwNear(Rules->HealthPerExtraPlayer, 0.5, 1e-8) && BwNear(Rules->Endless.HealthGrowth, 0.3f, 1e-8) &&
                    Rules->Endless.BossEvery == 7,
                "a field is found by its Data/Rules name, through a struct");
    Tally.Check(!Rules->Endless.Enemies.empty() && BwNear(Rules->Endless.Enemies[0].Weight, 4.0, 1e-8),
                "a list entry is picked by its number");
    Tally.Check(!Rules->bEatBosses, "a bool is found without its b");
    // The size is tested first, so the third note is only read when it is there.
    Tally.Check(Notes.size() == 5 && Notes[2].Contains("boss_every", ESearchCase::IgnoreCase) &&
                    Notes[2].Contains("->"),
                "each change says what it was and what it is");

    FBwRulesPatch B;
    FString ErrorB;
    TArray<FString> NotesB;
    // This goes on top of the first patch, so the field moves from 0.5 to 0.1.
    const bool bB = FBwRulesPatch::Parse(PatchB, B, ErrorB) &&
                    B.Apply([Rules](const FBwRulesChange&) -> UObject* { return Rules; }, NotesB, ErrorB);
    Tally.Check(bB && BwNear(Rules->HealthPerExtraPlayer, 0.1f, 1e-8),
                "a field's own reflected name reaches it as well as its path name");

    // Each row is a label, a path and a raw JSON value. A row breaks either the path (an unknown
    // name, a bad index) or the type of the value.
    const char* const Refused[][3] = {
        {"a field that isn't there", "no_such_field", "1"},
        {"a place past the end of a list", "endless.enemies[5].weight", "1"},
        {"a fraction for a whole number", "endless.boss_every", "7.5"},
        {"text for a number", "health_per_extra_player", "\"high\""},
        {"a place in what isn't a list", "health_per_extra_player[0]", "1"},
        {"a place that isn't a number", "endless.enemies[Glutton].weight", "1"},
    };
    for (const auto& Row : Refused)
    {
        ExpectPatchRefused(Rules, Tally, Row[0], Row[1], Row[2]);
    }
    // 7 is what PatchA wrote. The 7.5 in the table was aimed at this same field and must not have
    // changed it.
    Tally.Check(Rules->Endless.BossEvery == 7, "a refused change leaves the field as it was");

    FBwRulesPatch Bad;
    FString BadError;
    // The first text is valid JSON without a list of changes, the second is not JSON at all, and
    // Parse has to turn down both.
    const bool bNoChanges = !FBwRulesPatch::Parse("{\"tag\": \"x\"}", Bad, BadError);
    Tally.Check(bNoChanges && !FBwRulesPatch::Parse("not json", Bad, BadError),
                "a file with no changes list, or no JSON, is refused");
    // The fingerprint comes from the text alone: the same text gives the same eight characters
    // again, and another text gives different ones.
    const FString Print = FBwRulesPatch::Fingerprint(PatchA);
    Tally.Check(Print.Len() == 8 && Print == FBwRulesPatch::Fingerprint(PatchA) &&
                    FBwRulesPatch::Fingerprint("x") != Print,
                "a patch file has a short fingerprint");
}
