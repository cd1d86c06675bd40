/*
 * Keeps the application-wide cursor as one number and mirrors it into Qt's override cursor, which
 * takes precedence over the cursors of single widgets. Built-in numbers become Qt shapes, others
 * are looked up among the registered pictures, so a picture has to be registered before its number
 * is set or applied.
 */
#include "platform/input_cursors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <map>

namespace platform {

namespace {

std::map<int, QCursor>& Registered() {
    static std::map<int, QCursor> cursors;
    return cursors;
}

int& Global() {
    static int id = crDefault;
    return id;
}

QCursor CursorFor(int id) {
    switch (id) {
        case crArrow:
            return QCursor(Qt::ArrowCursor);
        case crCross:
            return QCursor(Qt::CrossCursor);
        case crIBeam:
            return QCursor(Qt::IBeamCursor);
        case crHourGlass:
            return QCursor(Qt::WaitCursor);
        case crNo:
            return QCursor(Qt::ForbiddenCursor);
        case crHandPoint:
            return QCursor(Qt::PointingHandCursor);
        case crSizeAll:
            return QCursor(Qt::SizeAllCursor);
        default:
            break;
    }
    // An unregistered number falls back to the arrow; crDefault would too, but both callers handle
    // it before coming here.
    auto it = Registered().find(id);
    if (it != Registered().end()) return it->second;
    return QCursor(Qt::ArrowCursor);
}

}  // namespace

bool RegisterCursor(int id, const uint32_t* pixels, int width, int height, int hotX, int hotY) {
    if (id <= 0 || !pixels || width <= 0 || height <= 0) return false;
    QImage img(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(width) * 4,
               QImage::Format_ARGB32);
    // The image only wraps the caller's pixels; the deep copy lets the caller free them
    // afterwards. Registering an id again replaces its picture.
    Registered()[id] = QCursor(QPixmap::fromImage(img.copy()), hotX, hotY);
    return true;
}

bool IsCursorRegistered(int id) {
    return Registered().count(id) != 0;
}

int SetGlobalCursor(int id) {
    const int previous = Global();
    if (id == previous) return previous;
    Global() = id;
    // Engine code brackets its work with the hourglass also where no application runs (tests,
    // command-line tools): the cursor is then only remembered.
    if (!QGuiApplication::instance()) return previous;
    // Qt stacks override cursors, and this keeps one entry at most: going from 0 to -11 pushes it,
    // -11 to -3 changes it, and back to 0 empties the stack so that each widget's own cursor
    // shows.
    if (id == crDefault) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(CursorFor(id));
    } else {
        QGuiApplication::setOverrideCursor(CursorFor(id));
    }
    return previous;
}

int GlobalCursor() {
    return Global();
}

void ApplyCursor(QWidget* widget, int id) {
    if (!widget) return;
    if (id == crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(CursorFor(id));
}

}  // namespace platform
