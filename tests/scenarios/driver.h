// Scenarios written once and run on every host.
//
// A scenario is a plain text file of steps, each on a line of its own, with
// what a user sees after the step on the indented lines below it:
//
//   start                         the program starts at the splash
//   click SCREEN CONTROL          the pointer to the control's centre, then a press and release there
//   move SCREEN CONTROL           the pointer to the control's centre
//   key KEY | keydown KEY | keyup KEY   Space, Enter, Tab, BackTab, Up, Down, Left, Right
//   wait MS                       time goes on
//   dismiss                       OK on the top box
//   close SCREEN                  the window manager's close
//   read SCREEN CONTROL           what the control shows (its caption or text)
//
// A host binds the steps to its own input (a `Port`) and reports what is on
// show (a `View`); the driver turns the change from one view to the next into
// transcript lines, in a fixed order within a step: beeps, boxes that went,
// screens that came, screens that went, changed captions, boxes that came,
// the end. Every host must give the transcript of the simulated host.
//
// Waits one after another add up: a host on real time waits until their sum
// has passed since the end of the last step before them that acts (a read
// does not), so that the time its own turns take does not add up; the
// timers' deadlines are anchored at the steps that start them. The scenarios
// wait to the middle between two ticks, where a host on real time has room
// either way.
//
// A JavaScript reader of the same files is tests/web/scenarios.js; keep the
// two alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/registry.h"

namespace scenario {

enum class Verb { Start, Click, Move, Key, KeyDown, KeyUp, Wait, Dismiss, Close, Read };

struct Step {
    Verb verb = Verb::Start;
    std::string source;                 // the step's line as written
    std::string screen;                 // Click, Move, Close, Read
    std::string control;                // Click, Move, Read: a key such as "Command1" or "Label1(2)"
    std::string key;                    // Key, KeyDown, KeyUp
    std::int64_t ms = 0;                // Wait: how long
    std::int64_t at = 0;                // ms since the start once this step has run
    std::int64_t since = 0;             // Wait: ms since the end of the last step before it that acts
    std::vector<std::string> expected;  // the lines under the step
};

struct Scenario {
    std::string name;
    std::vector<std::string> header;  // the comment lines before the first step
    std::vector<Step> steps;
};

inline const char* const kKeys[] = {"Space", "Enter", "Tab", "BackTab", "Up", "Down", "Left", "Right"};

// The thirteen screens in the registry's order: the order of a view.
using app::kScreens;

inline int screenRank(std::string_view name) {
    for (int i = 0; i < int(std::size(kScreens)); ++i)
        if (name == kScreens[i]) return i;
    return int(std::size(kScreens));
}

// "Label1(2)" -> "Label1" and 2; "Command1" -> "Command1" and -1.
inline void splitKey(const std::string& key, std::string& name, int& index) {
    const auto open = key.find('(');
    if (open == std::string::npos || key.back() != ')') {
        name = key;
        index = -1;
        return;
    }
    name = key.substr(0, open);
    index = std::stoi(key.substr(open + 1, key.size() - open - 2));
}

inline Scenario parse(const std::string& name, std::string_view text) {
    Scenario s;
    s.name = name;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    std::int64_t at = 0, since = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(name + ":" + std::to_string(number) + ": " + why + ": " + line);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("  ", 0) == 0) {
            if (s.steps.empty()) fail("a transcript line before the first step");
            s.steps.back().expected.push_back(line.substr(2));
            continue;
        }
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (s.steps.empty()) s.header.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        Step st;
        st.source = line;
        auto word = [&](std::string& out) {
            if (!(words >> out)) fail("a word is missing");
        };
        if (verb == "start") {
            st.verb = Verb::Start;
        } else if (verb == "click" || verb == "move" || verb == "read") {
            st.verb = verb == "click" ? Verb::Click : verb == "move" ? Verb::Move : Verb::Read;
            word(st.screen);
            word(st.control);
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            st.verb = verb == "key" ? Verb::Key : verb == "keydown" ? Verb::KeyDown : Verb::KeyUp;
            word(st.key);
            if (std::find(std::begin(kKeys), std::end(kKeys), st.key) == std::end(kKeys)) fail("no such key");
        } else if (verb == "wait") {
            st.verb = Verb::Wait;
            std::string ms;
            word(ms);
            st.ms = std::stoll(ms);
            if (st.ms <= 0) fail("a wait is at least 1 ms");
            at += st.ms;
            since += st.ms;
        } else if (verb == "dismiss") {
            st.verb = Verb::Dismiss;
        } else if (verb == "close") {
            st.verb = Verb::Close;
            word(st.screen);
        } else {
            fail("no such step");
        }
        std::string extra;
        if (words >> extra) fail("more words than the step takes");
        if (s.steps.empty() != (st.verb == Verb::Start)) fail("a scenario starts with start, once");
        st.at = at;
        if (st.verb == Verb::Wait) {
            st.since = since;
        } else if (st.verb != Verb::Read) {
            since = 0;
        }
        s.steps.push_back(std::move(st));
    }
    if (s.steps.empty()) fail("no steps");
    return s;
}

struct Box {
    int style = 0;
    std::string title, text;
    bool operator==(const Box&) const = default;
};

struct Screen {
    std::string name, caption;
    bool operator==(const Screen&) const = default;
};

// What a user sees and has heard.
struct View {
    std::vector<Screen> screens;  // shown, in the registry's order
    std::vector<Box> boxes;       // open, first opened first
    int beeps = 0;                // since the start
    bool ended = false;

    void sort() {
        std::stable_sort(screens.begin(), screens.end(),
                         [](const Screen& a, const Screen& b) { return screenRank(a.name) < screenRank(b.name); });
    }
};

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

inline std::string boxLine(const Box& b) { return "box " + std::to_string(b.style) + " " + b.title + " | " + b.text; }

// The lines for the change from `before` to `after`.
inline std::vector<std::string> diff(const View& before, const View& after) {
    std::vector<std::string> out;
    for (int i = before.beeps; i < after.beeps; ++i) out.push_back("beep");
    // Boxes are a stack: what is left of the old one from the bottom up stays.
    std::size_t common = 0;
    while (common < before.boxes.size() && common < after.boxes.size() && before.boxes[common] == after.boxes[common])
        ++common;
    for (std::size_t i = before.boxes.size(); i > common; --i) out.push_back("close " + before.boxes[i - 1].title);
    auto find = [](const View& v, const std::string& name) -> const Screen* {
        for (const Screen& s : v.screens)
            if (s.name == name) return &s;
        return nullptr;
    };
    for (const Screen& s : after.screens)
        if (!find(before, s.name)) out.push_back("show " + s.name + " " + quoted(s.caption));
    for (const Screen& s : before.screens)
        if (!find(after, s.name)) out.push_back("unload " + s.name);
    for (const Screen& s : after.screens)
        if (const Screen* old = find(before, s.name); old && old->caption != s.caption)
            out.push_back("caption " + s.name + " " + quoted(s.caption));
    for (std::size_t i = common; i < after.boxes.size(); ++i) out.push_back(boxLine(after.boxes[i]));
    if (after.ended && !before.ended) out.push_back("end");
    return out;
}

// What a host must do to run scenarios. Steps other than Read return "".
class Port {
public:
    virtual ~Port() = default;
    virtual std::string act(const Step& step) = 0;
    virtual View look() = 0;
};

// One step's outcome.
struct Outcome {
    const Step* step;
    std::vector<std::string> lines;
};

// Keeps the last view and turns each new one into lines.
class Transcript {
public:
    std::vector<std::string> after(const Step& step, const View& now, const std::string& read = "") {
        std::vector<std::string> lines;
        if (step.verb == Verb::Read) lines.push_back("read " + step.screen + "." + step.control + " " + quoted(read));
        for (std::string& l : diff(last_, now)) lines.push_back(std::move(l));
        last_ = now;
        outcomes_.push_back({&step, lines});
        return lines;
    }
    const std::vector<Outcome>& outcomes() const { return outcomes_; }

private:
    View last_;
    std::vector<Outcome> outcomes_;
};

// Runs every step on a host whose steps return once the host waits for the
// next one (the simulated host); hosts whose boxes hold their caller run
// the steps from their own loop and call Transcript::after themselves.
inline std::vector<Outcome> run(const Scenario& s, Port& port) {
    Transcript t;
    for (const Step& st : s.steps) {
        const std::string read = port.act(st);
        t.after(st, port.look(), read);
    }
    return t.outcomes();
}

// The scenario file again, with the lines a host gave.
inline std::string write(const Scenario& s, const std::vector<Outcome>& got) {
    std::string out;
    for (const std::string& h : s.header) out += h + "\n";
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        out += s.steps[i].source + "\n";
        if (i < got.size())
            for (const std::string& l : got[i].lines) out += "  " + l + "\n";
    }
    return out;
}

// "" when every step gave its lines, else where the first one differs.
inline std::string compare(const Scenario& s, const std::vector<Outcome>& got) {
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        if (i >= got.size()) return s.name + ": stopped before step " + std::to_string(i + 1) + " `" + st.source + "`";
        if (got[i].lines == st.expected) continue;
        std::string m = s.name + ": step " + std::to_string(i + 1) + " `" + st.source + "` at " +
                        std::to_string(st.at) + " ms\n  expected:\n";
        for (const std::string& l : st.expected) m += "    " + l + "\n";
        m += "  got:\n";
        for (const std::string& l : got[i].lines) m += "    " + l + "\n";
        return m;
    }
    return "";
}

}  // namespace scenario
