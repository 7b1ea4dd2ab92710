#include "runtime/qt/application.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "runtime/qt/desktop.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/qt_host.h"

namespace rt::qt {

std::string Application::prepare() {
    const DesktopChoice choice = chooseDesktop(thisSession());
    if (choice.platform.empty()) return choice.problem;
    setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    // Without a session bus, Qt's accessibility would have the bus library
    // start one (dbus-launch), whose daemon outlives the program. The bus a
    // login session keeps in its runtime folder is found without a start.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    const bool userBus =
        runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    if ((!bus || !*bus) && !userBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    prepareBell();
    return {};
}

namespace {

QtMessageHandler qtsHandler = nullptr;

// Qt ends the program with exit code 1 when its display goes away under it
// (the X server or the compositor ended, the connection broke), saying so in
// a line of its own: the program's line instead, as for a display that was
// never there.
void displayGoneInOurWords(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool x11 = message.startsWith(QLatin1String("The X11 connection broke"));
    const bool wayland = message.startsWith(QLatin1String("The Wayland connection broke"));
    if (x11 || wayland) {
        const char* name = std::getenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
        std::fprintf(
            stderr,
            "%s: the %s display \"%s\" has gone (its server ended, or the connection to it broke): the program ends\n",
            qPrintable(QCoreApplication::applicationName()), x11 ? "X" : "Wayland",
            name && *name ? name : (x11 ? "" : "wayland-0"));
        return;
    }
    if (qtsHandler) {
        qtsHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

struct Application::Parts {
    explicit Parts(const char* programName) : name(programName ? programName : "zornex") { quiet.end(); }
    std::string name;
    int argc = 1;
    char* argv[2] = {name.data(), nullptr};
    QuietRuntimeLookup quiet;      // around the application's start
    QApplication app{argc, argv};  // keeps argc and argv: they live here
    QtHost host;                   // after the application: it needs one
};

Application::Application(const char* programName) : parts_(std::make_unique<Parts>(programName)) {
    QApplication::setApplicationName(QStringLiteral("zornex"));
    qtsHandler = qInstallMessageHandler(displayGoneInOurWords);
    QApplication::setApplicationVersion(QStringLiteral(ZORNEX_VERSION_TEXT));
    // The installed desktop entry's id, so that taskbars and Wayland
    // compositors match the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zornex"));
}

Application::~Application() { qInstallMessageHandler(qtsHandler); }

Host& Application::host() { return parts_->host; }

int Application::exec() { return QApplication::exec(); }

}  // namespace rt::qt
