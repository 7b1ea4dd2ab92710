// The page's yardstick: the least an Emscripten program does to show the
// splash, its picture in a div of the splash's size, centred as the
// program centres it. Built with the program's emcc at -Os.
#include <emscripten.h>

int main(void) {
    EM_ASM({
        var d = document.createElement("div");
        d.style.cssText = "position:absolute;width:452px;height:338px;background:url(splash.jpg);" +
                          "left:" + Math.round((innerWidth - 452) / 2) + "px;top:" + Math.round((innerHeight - 338) / 2) + "px";
        document.body.appendChild(d);
    });
    return 0;
}
