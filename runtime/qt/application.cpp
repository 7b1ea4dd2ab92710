#include "runtime/qt/application.h"

#include <QApplication>

#include "runtime/qt/qt_host.h"

namespace rt::qt {

struct Application::Parts {
    Parts(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
    QtHost host;  // after the application: it needs one
};

Application::Application(int& argc, char** argv) : parts_(std::make_unique<Parts>(argc, argv)) {
    QApplication::setApplicationName(QStringLiteral("zornex"));
    QApplication::setApplicationVersion(QStringLiteral("2.08.0005"));
    // The installed desktop entry's id, so that taskbars and Wayland
    // compositors match the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zornex"));
}

Application::~Application() = default;

Host& Application::host() { return parts_->host; }

int Application::exec() { return QApplication::exec(); }

}  // namespace rt::qt
