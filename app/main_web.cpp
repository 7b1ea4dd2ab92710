// Start-up in a web page: the program's screens on the browser host. The
// page calls the functions below for its input; between calls nothing runs.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program.h"
#include "runtime/web/page_json.h"
#include "runtime/web/page_look.h"
#include "runtime/web/web_host.h"

namespace {

rt::web::WebHost& host() {
    static rt::web::WebHost h;
    return h;
}

app::Program& program() {
    static app::Program p(host());
    return p;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zx_start() {
    host().attach(program().runtime());
    host().start([] { program().start(); });
}
EMSCRIPTEN_KEEPALIVE void zx_move(int form, double x, double y, int kind) { host().pointerMoved(form, x, y, kind); }
EMSCRIPTEN_KEEPALIVE void zx_down(int form, double x, double y, int kind) { host().pointerPressed(form, x, y, kind); }
EMSCRIPTEN_KEEPALIVE void zx_up(int form, double x, double y) { host().pointerReleased(form, x, y); }
// mods: Shift 1, Ctrl 2, Alt 4, Meta 8.
EMSCRIPTEN_KEEPALIVE void zx_key(int form, const char* name, int down, int mods, int repeat) {
    host().key(form, name, down != 0, rt::Modifiers{(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0},
               repeat != 0);
}
EMSCRIPTEN_KEEPALIVE int zx_box_key(int box, const char* name, int down, int repeat, int okPressed) {
    return host().boxKey(box, name, down != 0, repeat != 0, okPressed != 0);
}
EMSCRIPTEN_KEEPALIVE int zx_key_taken() { return host().keyTaken() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void zx_delay(int timer) { host().delayOver(timer); }
EMSCRIPTEN_KEEPALIVE void zx_dismiss(int box) { host().dismiss(box); }
EMSCRIPTEN_KEEPALIVE void zx_close(int form) { host().closeRequested(form); }
EMSCRIPTEN_KEEPALIVE void zx_refit() { host().refit(); }
EMSCRIPTEN_KEEPALIVE void zx_text(int control, const char* text) { host().textEdited(control, text); }
// Every screen's design table, for the tests (a JSON array; the caller
// frees it).
EMSCRIPTEN_KEEPALIVE char* zx_designs() {
    const std::string all = rt::web::designsJson(program().runtime().forms());
    char* out = static_cast<char*>(std::malloc(all.size() + 1));
    std::memcpy(out, all.c_str(), all.size() + 1);
    return out;
}
EMSCRIPTEN_KEEPALIVE int zx_fibers() { return int(host().fibers()); }
// The layer's palette and option mark, for the page's drawing (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* zx_look() {
    const std::string all = rt::web::lookJson();
    char* out = static_cast<char*>(std::malloc(all.size() + 1));
    std::memcpy(out, all.c_str(), all.size() + 1);
    return out;
}

}  // extern "C"

int main() { return 0; }
