// A pointer for tests on a wlroots compositor, through its virtual-pointer
// protocol (zwlr_virtual_pointer_manager_v1, version 1 of its requests):
//   virtual_pointer WIDTH HEIGHT
// adds a pointer to the seat over an output area WIDTH x HEIGHT, then reads
// commands from standard input, one a line:
//   move X Y     the pointer to (X, Y)
//   click X Y    there, then the left button pressed and released
// and answers each with "ok" once the compositor has had it all. The pointer
// lives as long as the program: clients learn of a new pointer
// asynchronously and would miss the events of a short-lived one. Exits 0 at
// the end of its input, 1 on any failure.
//
// The protocol's two interfaces are written out here from its definition:
// their requests, in order, with the wire signatures libwayland-client wants.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

extern const wl_interface pointerInterface;

const wl_interface* createTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_interface* withOutputTypes[] = {&wl_seat_interface, &wl_output_interface, &pointerInterface};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
    {"create_virtual_pointer_with_output", "2?o?on", withOutputTypes},
};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 2, 3, managerRequests, 0, nullptr};

const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},
    {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},
    {"axis", "uuf", noTypes},
    {"frame", "", noTypes},
    {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes},
    {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 2, 9, pointerRequests, 0, nullptr};

enum ManagerRequest : uint32_t { kCreatePointer = 0, kManagerDestroy = 1 };
enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kPointerDestroy = 8 };

wl_proxy* manager = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, managerInterface.name) == 0)
        manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

uint32_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT < commands\n", argv[0]);
        return 1;
    }
    const uint32_t width = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const uint32_t height = uint32_t(std::strtoul(argv[2], nullptr, 10));

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor has no %s\n", managerInterface.name);
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(manager, kCreatePointer, &pointerInterface, nullptr, nullptr);
    bool ok = wl_display_roundtrip(display) >= 0;
    char line[256];
    while (ok && std::fgets(line, sizeof line, stdin)) {
        char verb[16] = {};
        unsigned x = 0, y = 0;
        if (std::sscanf(line, "%15s %u %u", verb, &x, &y) != 3 ||
            (std::strcmp(verb, "move") != 0 && std::strcmp(verb, "click") != 0)) {
            std::fprintf(stderr, "virtual_pointer: not a command: %s", line);
            ok = false;
            break;
        }
        wl_proxy_marshal(pointer, kMotionAbsolute, nowMs(), uint32_t(x), uint32_t(y), width, height);
        wl_proxy_marshal(pointer, kFrame);
        if (std::strcmp(verb, "click") == 0) {
            wl_proxy_marshal(pointer, kButton, nowMs(), uint32_t(BTN_LEFT), uint32_t(WL_POINTER_BUTTON_STATE_PRESSED));
            wl_proxy_marshal(pointer, kFrame);
            wl_proxy_marshal(pointer, kButton, nowMs(), uint32_t(BTN_LEFT), uint32_t(WL_POINTER_BUTTON_STATE_RELEASED));
            wl_proxy_marshal(pointer, kFrame);
        }
        ok = wl_display_roundtrip(display) >= 0;
        if (ok) {
            std::puts("ok");
            std::fflush(stdout);
        }
    }
    wl_proxy_marshal(pointer, kPointerDestroy);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(manager, kManagerDestroy);
    wl_proxy_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return ok ? 0 : 1;
}
