// The one application object of the device tests (printing and the clipboard need one). Used by
// test files only.
#pragma once

#include <QApplication>

namespace platform {

inline QApplication* DeviceTestApp() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr
                                   ? qobject_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return app;
}

}  // namespace platform
