/*
 * Passes a path between two processes over a local socket, as one length-prefixed record answered
 * by a single byte. Acquire probes the name and then listens; from there the event loop drives the
 * receiving side, where Receive gathers bytes until the record is complete, dispatches it and
 * answers 1 or 0. HandOff is the blocking counterpart and needs no event loop. Both sides build
 * the socket name through ServerName, so they meet only when user, display variables and folder
 * come out the same.
 */
#include "platform/app_single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform/forms_form.h"

namespace platform {

namespace {

// A hand-off record: tag and length (little-endian 32-bit words), then the path bytes.
constexpr qint64 kHeader = 8;
constexpr uint32_t kMaxPath = 1u << 20;

uint32_t ReadLe32(const char* p) {
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
    // bits where char is signed.
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

void WriteLe32(QByteArray& out, uint32_t v) {
    // Lowest byte first: a length of 300 (0x12C) goes out as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

void Answer(QLocalSocket* socket, char reply) {
    socket->write(&reply, 1);
    socket->flush();
    socket->disconnectFromServer();
}

void Receive(QLocalSocket* socket) {
    // A record may arrive in pieces, so the bytes so far stay on the socket as a property between
    // calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    if (buffer.size() < kHeader) return;
    const uint32_t tag = ReadLe32(buffer.constData());
    const uint32_t length = ReadLe32(buffer.constData() + 4);
    if (length > kMaxPath) {
        Answer(socket, 0);
        return;
    }
    // A 20-byte path needs 28 bytes in the buffer before anything is dispatched.
    if (buffer.size() < kHeader + qint64(length)) return;
    // Set before Dispatch: if a handler runs the event loop, more data on this socket must not
    // deliver the record again.
    socket->setProperty("done", true);
    TForm* main = FindFormByClass("TMainForm");
    if (!main) {
        Answer(socket, 0);
        return;
    }
    if (length > 0) {
        const QByteArray path = buffer.mid(kHeader, length);
        TCopyDataStruct data;
        data.dwData = tag;
        data.cbData = length;
        // Points into the local path, so the bytes last only until Dispatch returns.
        data.lpData = path.constData();
        TMessage msg;
        msg.Msg = WM_COPYDATA;
        msg.LParam = reinterpret_cast<intptr_t>(&data);
        main->Dispatch(msg);
    }
    if (QWidget* w = main->WindowWidget()) {
        if (w->isMinimized()) w->showNormal();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
        w->activateWindow();
    }
    Answer(socket, 1);
}

}  // namespace

namespace {

// A folder only this user can enter: the session's runtime folder when it is the user's own and
// closed to others, else one made for the purpose under the temporary folder.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat judges a symbolic link itself, which then fails the directory test. Mode 0700 passes;
    // 0750 leaves 050 under the mask and fails.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

std::string PrivateFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (IsPrivateFolder(runtime)) return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/sorvel-" + std::to_string(getuid());
    // The result is ignored because the folder may already exist; the check below decides either
    // way.
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

// The display the instance shows its windows on, as a piece of a file name.
std::string DisplayTag() {
    std::string tag;
    for (const char* var : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* v = std::getenv(var); v && *v) {
            tag = v;
            break;
        }
    }
    for (char& c : tag) {
        // Replacing the slash keeps the tag within one path component; ":0" becomes "_0".
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    }
    return tag;
}

}  // namespace

std::string TSingleInstance::ServerName(const std::string& name) {
    const std::string base = name + "-" + std::to_string(getuid()) + "-" + DisplayTag();
    const std::string folder = PrivateFolder();
    // Without a private folder the toolkit's own place is used; the socket is still closed to others.
    return folder.empty() ? base : folder + "/" + base;
}

TSingleInstance::~TSingleInstance() {
    Release();
}

bool TSingleInstance::Acquire(const std::string& name) {
    if (server_) return true;
    const QString serverName = QString::fromStdString(ServerName(name));
    // A live instance answers on the name; a name left by one that ended without closing is removed.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    // Only after the probe has failed: removing the name earlier would cut off a live instance.
    QLocalServer::removeServer(serverName);
    auto* server = new QLocalServer();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (!socket->property("done").toBool()) Receive(socket);
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             [socket] { socket->deleteLater(); });
            // Bytes that came in before readyRead was connected may raise no further signal.
            if (socket->bytesAvailable() > 0) Receive(socket);
        }
    });
    server_ = server;
    return true;
}

void TSingleInstance::Release() {
    if (!server_) return;
    server_->close();
    delete server_;
    server_ = nullptr;
}

bool TSingleInstance::HandOff(const std::string& name, const std::string& path, uint32_t tag, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(ServerName(name)));
    if (!socket.waitForConnected(2000)) return false;
    QByteArray record;
    WriteLe32(record, tag);
    WriteLe32(record, uint32_t(path.size()));
    record.append(path.data(), qsizetype(path.size()));
    socket.write(record);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (socket.bytesAvailable() < 1) {
        // The timeout applies to each wait separately, not to the whole exchange.
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    // Starts at 0 so that a failed read counts as a refusal.
    char reply = 0;
    socket.read(&reply, 1);
    return reply == 1;
}

}  // namespace platform
