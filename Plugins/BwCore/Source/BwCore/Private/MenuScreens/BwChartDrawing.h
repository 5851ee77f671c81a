#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

struct FGeometry;
struct FSlateFontInfo;
class FSlateWindowElementList;

// What the reports' charts share: axis ticks, short numbers, ratio colours, the line palette, and drawing in a
// widget's own units (placed through its geometry, so a chart lines up with its widget at any scale).

// Ticks from Min to Max about (Max - Min) / Steps apart at a step of 1, 2 or 5 times a power of ten (at least 1
// when bWhole); empty unless Min < Max and Steps >= 1.
TArray<double> BwNiceAxisTicks(double Min, double Max, int32 Steps, bool bWhole);
// The 1, 2 and 5 of each power of ten within Min .. Max (only the powers when the range spans four or more);
// empty unless 0 < Min < Max.
TArray<double> BwLogAxisTicks(double Min, double Max);

// A chart's short number: "12.3k", "2.5M", "5B", "150", "0.5".
FString BwAxisNumberText(double Value);
// The short number followed by "x".
FString BwTimesText(float Value);
// A ratio's cell colour: grey at 1, cool towards 8 and over, warm towards 1/8 and under, on a log scale; almost
// clear when the ratio isn't above 0.
FLinearColor BwRatioColour(float Ratio);
// The I-th of twelve line colours, repeating.
FLinearColor BwChartLineColour(int32 Index);

// The distance from a point to the nearest point of the segment A..B.
float BwDistanceToSegment(const FVector2D& Point, const FVector2D& A, const FVector2D& B);

void BwChartDrawLine(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                     const FVector2D& Start, const FVector2D& End, const FLinearColor& Colour, float Thickness);
void BwChartDrawBox(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                    const FVector2D& Position, const FVector2D& Size, const FLinearColor& Colour);
// The text placed so that the point of its box given by the alignments (0 to 1 each way) lies at Point.
void BwChartDrawText(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                     const FString& Text, const FSlateFontInfo& Font, const FVector2D& Point,
                     const FLinearColor& Colour, float AlignX, float AlignY);
