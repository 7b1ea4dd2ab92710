// The program in a web page: the screens on the browser host. The page
// calls the functions below for its input; between calls nothing runs.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program.h"
#include "runtime/types.h"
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

// The design table of a screen as JSON in twips, as the tables give it, for
// the page's tests to measure the page against.
std::string designOf(const rt::FormDesign& d) {
    auto q = [](const std::string& s) {
        std::string o = "\"";
        for (char c : s) {
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                o += "\\u00";
                o += hex[(c >> 4) & 0xf];
                o += hex[c & 0xf];
                continue;
            }
            if (c == '"' || c == '\\') o += '\\';
            o += c;
        }
        return o + "\"";
    };
    // Twips in the tables are whole numbers.
    auto n = [](float v) { return std::to_string(std::lround(v)); };
    std::string o = "{\"name\":" + q(d.name) + ",\"caption\":" + q(d.caption) +
                    ",\"border\":" + std::to_string(int(d.border)) +
                    ",\"controlBox\":" + (d.controlBox ? "true" : "false") +
                    ",\"clientWidth\":" + n(d.clientWidth) + ",\"clientHeight\":" + n(d.clientHeight) +
                    ",\"manual\":" + (d.startPosition == rt::StartPosition::Manual ? "true" : "false") +
                    ",\"left\":" + n(d.left) + ",\"top\":" + n(d.top) + ",\"controls\":[";
    bool first = true;
    for (const rt::ControlDesign& c : d.controls) {
        if (!first) o += ',';
        first = false;
        o += "{\"name\":" + q(c.name) + ",\"index\":" + std::to_string(c.index) + ",\"kind\":" +
             q(rt::toString(c.kind)) + ",\"container\":" + q(c.container) + ",\"left\":" + n(c.left) +
             ",\"top\":" + n(c.top) + ",\"width\":" + n(c.width) + ",\"height\":" + n(c.height) +
             ",\"visible\":" + (c.visible ? "true" : "false") + ",\"caption\":" + q(c.caption) + "}";
    }
    return o + "]}";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zx_start() {
    host().attach(program().runtime());
    host().start([] { program().start(); });
}
EMSCRIPTEN_KEEPALIVE void zx_move(int form, float x, float y) { host().mouseMove(form, x, y); }
EMSCRIPTEN_KEEPALIVE void zx_down(int form, float x, float y) { host().mouseDown(form, x, y); }
EMSCRIPTEN_KEEPALIVE void zx_up(int form, float x, float y) { host().mouseUp(form, x, y); }
EMSCRIPTEN_KEEPALIVE void zx_key(int form, const char* name, int shift) { host().key(form, name, shift != 0); }
EMSCRIPTEN_KEEPALIVE void zx_tick(int timer) { host().tick(timer); }
EMSCRIPTEN_KEEPALIVE void zx_dismiss(int box) { host().dismiss(box); }
EMSCRIPTEN_KEEPALIVE void zx_close(int form) { host().closeRequested(form); }
EMSCRIPTEN_KEEPALIVE void zx_text(int control, const char* text) { host().textEdited(control, text); }
// Every screen's design table, for the tests (a JSON array; the caller
// frees it).
EMSCRIPTEN_KEEPALIVE char* zx_designs() {
    std::string all = "[";
    for (const rt::Form* f : program().runtime().forms()) {
        if (all.size() > 1) all += ',';
        all += designOf(f->design());
    }
    all += "]";
    char* out = static_cast<char*>(std::malloc(all.size() + 1));
    std::memcpy(out, all.c_str(), all.size() + 1);
    return out;
}
EMSCRIPTEN_KEEPALIVE int zx_fibers() { return int(host().fibers()); }

}  // extern "C"

int main() { return 0; }
