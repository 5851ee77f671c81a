#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Text/String.h"

class ABwHUD;

// One line of a card: a window builds a list of them every frame and the one card panel sizes, places, scrolls and
// draws it (ABwHUD::DrawCardPanel).
struct FBwCardLine
{
    // Already wrapped.
    FString Text;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Text size: 1 normal; the cards use 1.5 for titles and 0.9 for detail lines.
    float Scale = 1.0f;
    // Pixels above the line (already multiplied by the interface scale).
    float GapAbove = 0.0f;
    // The foldable part whose header this line is; -1 for every other line.
    int32 PartId = -1;
    bool bPartOpen = false;
    // Left indent in unscaled units.
    float Indent = 0.0f;
    // The index of the first line of the paragraph this one was wrapped from; -1 for a line of no paragraph.
    int32 ParagraphStart = -1;
    // The line belongs to the body of a part (built only while the part is open).
    bool bPartBody = false;
};

// The steps a card's builder takes on its line list: paragraphs, part headers that the player folds open, and the
// bodies of open parts. While searching every part counts as open.
struct FBwCardBuilder
{
    ABwHUD& Hud;
    TArray<FBwCardLine>& Lines;
    bool bSearching = false;

    // A wrapped paragraph (ABwHUD::DrawParagraph).
    void Paragraph(const FString& Text, float Scale, const FLinearColor& Colour, float Gap, float Indent = 0.0f);
    // The header of part Id at size 1; true when the part is open, and only then does the caller add its body.
    bool AddPartHeader(int32 Id, const FString& Text, const FLinearColor& Colour, float Gap, float Indent = 0.0f);
    // "   " and the text at size 0.9, in the colour or (alpha 0 or less) the muted text colour, as part body.
    void AddPartBody(const FString& Text, const FLinearColor& Colour);
    // Every line from First on belongs to a part's body.
    void MarkPartBody(int32 First);
};
