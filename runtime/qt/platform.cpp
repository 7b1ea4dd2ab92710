#include "runtime/qt/platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#ifdef ZORNEX_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef ZORNEX_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace rt::qt {

#ifdef ZORNEX_HAVE_XCB
namespace {
xcb_connection_t* x11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}
}  // namespace
#endif

void skipTaskbar(QWidget* window) {
#ifdef ZORNEX_HAVE_XCB
    xcb_connection_t* c = x11();
    if (!c || !window) return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE"), skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // Before the window is mapped the property is ours to set; Qt merges its
    // own states into it when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
#else
    (void)window;
#endif
}

void playBell() {
#ifdef ZORNEX_HAVE_CANBERRA
    static ca_context* ctx = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Zornex", nullptr);
        return c;
    }();
    if (ctx && ca_context_play(ctx, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_EVENT_DESCRIPTION, "Beep",
                               nullptr) == CA_SUCCESS)
        return;
#endif
    QApplication::beep();
}

}  // namespace rt::qt
