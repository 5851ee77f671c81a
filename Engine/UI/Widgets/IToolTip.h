#pragma once

#include "Containers/Containers.h"

class SWidget;

// What the application shows beside the mouse when it rests on a widget.
class IToolTip
{
public:
    virtual ~IToolTip() = default;
    virtual TSharedRef<SWidget> AsWidget() = 0;
    // An empty tooltip is never shown.
    virtual bool IsEmpty() const = 0;
    virtual void OnOpening() {}
    virtual void OnClosed() {}
};
