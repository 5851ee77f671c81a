#pragma once

#include "Containers/Containers.h"
#include "Rules/BwDifficulty.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class FSlateWindowElementList;
struct FGeometry;
struct FLinearColor;
struct FSlateFontInfo;

DECLARE_DELEGATE_OneParam(FBwOnSkillLevelChanged, int32);

// The place of a number of skill points on the level track, 0 to 1: ln(points + 1) / ln(10,001), the points kept
// within 0..10,000.
float BwSkillTrackPosition(int32 SkillPoints);
// The points at a place of the track (its inverse): 0 gives 0 and 1 gives 10,000.
int32 BwSkillPointsFromSlider(float Position);

// The track's pieces: a filled box at an offset of the widget, and a label centred on CentreX but kept inside the
// widget and starting no further left than MinLeft (so labels of presets close together don't run into each
// other), which returns where the label ends on the right.
void BwDrawTrackBox(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                    const FVector2D& Offset, const FVector2D& Size, const FLinearColor& Colour);
double BwDrawTrackLabel(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                        const FString& Text, const FSlateFontInfo& Font, double CentreX, double Y,
                        const FLinearColor& Colour, double MinLeft = 0.0);

// The host screen's track on which a custom difficulty is scaled to a number of skill points, on a logarithmic
// axis from 0 to 10,000, with a mark for each difficulty preset and one for the player's own points; the left
// button picks (and drags) a level, snapping to a mark within 7 pixels.
class SBwSkillLevelTrack : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SBwSkillLevelTrack)
    BW_ATTRIBUTE(int32, Level, 0)
    BW_ATTRIBUTE(int32, MySkillPoints, 0)
    BW_ARGUMENT(TArray<FBwDifficultyPreset>, Presets)
    BW_EVENT(FBwOnSkillLevelChanged, OnLevelChanged)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    // The level under the pointer, snapped; reported when it differs from the current one.
    void SetFromPointer(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);

    // The axis runs over the width less this at each end; marks this near the pointer take its place.
    static constexpr double Margin = 16.0;
    static constexpr double SnapDistance = 7.0;

protected:
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(420.0, 66.0); }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TAttribute<int32> Level;
    TAttribute<int32> MySkillPoints;
    TArray<FBwDifficultyPreset> Presets;
    // The labels as drawn, made when they change rather than every frame.
    TArray<FString> PresetLabels;
    mutable FString MineLabel;
    mutable int32 MineLabelPoints = -1;
    FBwOnSkillLevelChanged OnLevelChanged;
};
