// The toolkit application of the program (platform/ only). Its notify sees every event once before it
// is dispatched: it keeps the key-state table, runs the application's message hook, the menu shortcuts,
// the dialog keys (Enter and Escape) and the message hooks of controls, and turns tablet events into
// tablet messages.
#pragma once

#include <QApplication>

namespace platform::detail {

class SorvelApplication : public QApplication {
public:
    SorvelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The event's dispatch, with what the program does before the toolkit's own.
    bool Deliver(QObject* receiver, QEvent* event);
    bool HandleKey(QObject* receiver, QEvent* event);
    void HandleTablet(QEvent* event);
};

}  // namespace platform::detail
