// Paints that run out of memory (platform/paint_scope.h): the frame is dropped and the widget
// painted again a little later, when memory may be there again, rather than the command that asked
// for the paint reported as failed. Platform code only.
#pragma once

#include "platform/paint_scope.h"

class QObject;
class QWidget;

namespace platform::detail {

// The widget painted again after a short pause (nothing when it has gone by then).
void PaintAgainLater(QWidget* widget);
// The same for the widget, or the top-level widget of the window, that an event went to.
void PaintAgainLater(QObject* target);

// Runs paint, which paints the widget at once (QWidget::repaint and the setters that call it), as a
// paint of its own: memory that runs out in it drops the frame and paints the widget again later.
// Any other failure goes on to the caller.
template <class F>
void PaintNow(QWidget* widget, F&& paint) {
    if (!ShowOnly(paint)) PaintAgainLater(widget);
}

}  // namespace platform::detail
