#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <string_view>

// The text of a text box as it is edited: valid UTF-8 always, at most a number of characters (code points), with
// a caret and a selection on character boundaries (byte offsets). What comes in is cleaned first: a malformed
// sequence becomes U+FFFD, control characters are dropped, and a single line turns line breaks and tabs into
// spaces.
class FTextEditModel
{
public:
    // No text box holds more than this many characters, whatever it is told.
    static constexpr int32 HardMaxCharacters = 65536;

    explicit FTextEditModel(bool bInMultiLine = false) : bMultiLine(bInMultiLine) {}

    // Replaces the text (cleaned and cut to the limit); the caret goes to the end, with nothing selected.
    void SetText(std::string_view InText);
    const FString& GetText() const { return Text; }
    // 0 or less: the hard limit.
    void SetMaxCharacters(int32 InMaxCharacters);
    int32 GetMaxCharacters() const { return MaxCharacters; }
    bool IsMultiLine() const { return bMultiLine; }

    int32 GetCaret() const { return Caret; }
    bool HasSelection() const { return Anchor != Caret; }
    void GetSelection(int32& OutStart, int32& OutEnd) const;
    FString GetSelectedText() const;

    // The caret to a place (snapped back to a character boundary); extending keeps the selection's other end.
    void SetCaret(int32 Byte, bool bExtendSelection = false);
    void MoveLeft(bool bByWord, bool bExtendSelection);
    void MoveRight(bool bByWord, bool bExtendSelection);
    void SelectAll();
    void SelectWordAt(int32 Byte);
    void ClearSelection() { Anchor = Caret; }

    // Edits; each answers whether the text changed. Insertion replaces the selection and takes as much of the
    // text as the limit leaves room for.
    bool InsertText(std::string_view Inserted);
    bool DeleteBackward(bool bByWord);
    bool DeleteForward(bool bByWord);
    bool DeleteSelection();

    // Character boundaries and words, in bytes.
    static int32 PreviousBoundary(std::string_view Text, int32 Byte);
    static int32 NextBoundary(std::string_view Text, int32 Byte);
    static int32 PreviousWordStart(std::string_view Text, int32 Byte);
    static int32 NextWordEnd(std::string_view Text, int32 Byte);
    static int32 CountCharacters(std::string_view Text);
    // Cleans text for a box (see above).
    static FString CleanText(std::string_view Input, bool bMultiLine);

private:
    int32 ClampToBoundary(int32 Byte) const;

    FString Text;
    int32 Caret = 0;
    int32 Anchor = 0;
    int32 MaxCharacters = HardMaxCharacters;
    bool bMultiLine = false;
};
