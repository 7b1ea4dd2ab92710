// The program's start-up on the Qt host: which desktop it opens its windows
// on. Before any Qt application exists, so it has a runner of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/qt/application.h"
#include "runtime/qt/desktop.h"
#include "tests/e2e/virtual_display.h"

using rt::qt::chooseDesktop;
using rt::qt::DesktopChoice;
using rt::qt::DisplayAnswer;
using rt::qt::Session;

namespace {

// Checks how the start-up picks a windowing platform, first against a made-up session and then
// against real sockets that never reply. The table cases fill a FakeSession, hand its three
// callbacks to chooseDesktop and compare the chosen platform or the one-line problem; what the
// callbacks record in `probed` shows which displays were asked. The later cases go through the
// real session and the process environment, which SetEnv changes and puts back. No QApplication is
// created anywhere here, and main settles QT_QPA_PLATFORM before the first test runs.
struct FakeSession {
    std::map<std::string, std::string> env;
    std::set<std::string> plugins{"xcb", "wayland"};
    std::set<std::string> answering{"xcb", "wayland"};
    std::set<std::string> fewColours{};             // answering, but of too few colours
    std::vector<std::string> probed;                // displays asked, in order
    std::map<std::string, std::string> refusing{};  // there, refusing the connection with these words

    // The callbacks hold `this`, so the FakeSession must outlive the Session made from it and must
    // not be moved meanwhile.
    Session session() {
        return {
            .env = [this](const char* name) -> const char* {
                auto it = env.find(name);
                // Null means the variable is unset, which is distinct from set but empty. The
                // pointer goes into the map's own string, so it holds only while that entry stays
                // unchanged.
                return it == env.end() ? nullptr : it->second.c_str();
            },
            .hasPlugin = [this](const std::string& p) { return plugins.count(p) > 0; },
            .answers = [this](const std::string& p) -> rt::qt::DisplayReply {
                // Recorded before the answer is worked out, so silent and refusing displays count
                // as asked too.
                probed.push_back(p);
                // A refusal outranks the other sets: a platform in `refusing` is refused even
                // though it also stands in `answering`. Likewise `fewColours` matters only for a
                // platform that answers.
                if (refusing.count(p)) return {DisplayAnswer::Refused, refusing[p]};
                if (!answering.count(p)) return DisplayAnswer::Silent;
                return fewColours.count(p) ? DisplayAnswer::FewColours : DisplayAnswer::Answers;
            },
        };
    }
};

// One row of the table. The last two fields have defaults so that most rows can leave them out; a
// row that needs `refusal` must still give `{}` for `fewColours`, since the fields are filled by
// position.
struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> plugins, answering;
    std::string platform;  // chosen, or empty
    std::string problem;   // a part of the line, when none is chosen
    std::set<std::string> fewColours = {};
    std::string refusal = {};  // what the X server says as it refuses
};

TEST(Desktop, OnlyTheDesktopsOwnPlatformThatAnswers) {
    // The same sets serve in several columns. `x11` as plugins means that Wayland's is missing, as
    // answering that only the X server replies, and in the last column that the X screen is short
    // of colours.
    const std::set<std::string> both{"xcb", "wayland"}, x11{"xcb"}, none{};
    // clang-format off
    const Case cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}}, both, both, "xcb", ""},
        {"Wayland alone", {{"WAYLAND_DISPLAY", "wayland-0"}}, both, both, "wayland", ""},
        {"both, no session type: X11 as Qt would",
         {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, both, both, "xcb", ""},
        {"Wayland session with X11 beside it: X11 keeps the windows' places",
         {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, both, both,
         "xcb", ""},
        {"Wayland session whose X server does not answer",
         {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, both,
         {"wayland"}, "wayland", ""},
        {"Wayland session without Qt's Wayland plugin: X11 beside it",
         {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, x11, both, "xcb",
         ""},
        {"X server gone, Wayland beside it", {{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "wayland-0"}}, both,
         {"wayland"}, "wayland", ""},
        {"asked for X11", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, both, both, "xcb", ""},
        {"asked for a list: the first that answers",
         {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "w"}}, both, x11, "xcb", ""},
        {"plugin options go through", {{"QT_QPA_PLATFORM", "xcb:foo=1"}, {"DISPLAY", ":0"}}, both, both,
         "xcb:foo=1", ""},
        {"no display at all", {}, both, both, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"X server missing", {{"DISPLAY", ":9"}}, both, none, "", "the X display \":9\" does not answer"},
        {"Wayland alone without Qt's Wayland plugin", {{"WAYLAND_DISPLAY", "wayland-1"}}, x11, both, "",
         "Wayland platform plugin is not installed"},
        {"Wayland display gone", {{"WAYLAND_DISPLAY", "wayland-1"}}, both, none, "",
         "the Wayland display \"wayland-1\" does not answer"},
        {"asked for X11 without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, both, both, "",
         "DISPLAY is not set"},
        {"vnc serves windows to the network", {{"QT_QPA_PLATFORM", "vnc"}, {"DISPLAY", ":0"}}, both, both, "",
         "asks for \"vnc\", which is no desktop"},
        {"offscreen shows nothing", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":0"}}, both, both, "",
         "asks for \"offscreen\", which is no desktop"},
        {"one bad entry in a list", {{"QT_QPA_PLATFORM", "xcb;eglfs"}, {"DISPLAY", ":0"}}, both, both, "",
         "asks for \"eglfs\""},
        {"an X screen of 256 colours", {{"DISPLAY", ":3"}}, both, both, "",
         "the X display \":3\" has too few colours", x11},
        {"an X screen of 256 colours, Wayland beside it", {{"DISPLAY", ":3"}, {"WAYLAND_DISPLAY", "w"}}, both, both,
         "wayland", "", x11},
        {"an X server at its client limit",
         {{"DISPLAY", ":4"}},
         both,
         both,
         "",
         "the X display \":4\" refuses the connection (the X server says: \"Maximum number of clients reached\")",
         {},
         "Maximum number of clients reached"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Filled in the order of the fields, the last `{}` being `probed`; a new field in the
        // middle of FakeSession would shift them. Each row gets a fresh session, so nothing
        // carries over.
        FakeSession s{c.env, c.plugins, c.answering, c.fewColours, {}};
        // Only the X server can refuse in this table. For the client limit row, `refusing["xcb"]`
        // holds the server's words, the callback returns Refused with them, and the problem must
        // quote them after naming display ":4".
        if (!c.refusal.empty()) s.refusing["xcb"] = c.refusal;
        const DesktopChoice choice = chooseDesktop(s.session());
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        if (c.platform.empty()) {
            // A row without a platform needs a non-empty `problem`, because searching for an empty
            // string succeeds in any text.
            EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << c.what << ": " << choice.problem;
            EXPECT_EQ(choice.problem.find('\n'), std::string::npos) << c.what << ": one line";
        } else {
            EXPECT_TRUE(choice.problem.empty()) << c.what;
        }
    }
}

TEST(Desktop, ARefusedPlatformIsNeitherProbedNorFallenBackFrom) {
    // Plugins and answering keep their defaults of both platforms, so X11 on ":0" would be there
    // to fall back on. The empty `probed` shows that the refusal came without asking it.
    FakeSession s{{{"QT_QPA_PLATFORM", "vnc"}, {"DISPLAY", ":0"}}};
    EXPECT_TRUE(chooseDesktop(s.session()).platform.empty());
    EXPECT_TRUE(s.probed.empty());
}

TEST(Desktop, ADisplayIsAskedOnlyWhenItsPluginIsThere) {
    // Wayland would answer here, since `answering` is left at both; only its plugin is missing.
    FakeSession s{{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, {"xcb"}};
    EXPECT_EQ(chooseDesktop(s.session()).platform, "xcb");
    EXPECT_EQ(s.probed, std::vector<std::string>{"xcb"});
}

TEST(Desktop, TheProgramsStartUpRefusesAPlatformThatIsNoDesktop) {
    // The tests' own platform, offscreen, is no desktop for the program.
    ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    // Works on the real environment of this process, hence the assertion on the variable first:
    // with another value set from outside, the expected words would not fit.
    const std::string problem = rt::qt::Application::prepare();
    EXPECT_NE(problem.find("\"offscreen\", which is no desktop"), std::string::npos) << problem;
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen")) << "left as it was";
}

using vdisplay::DisplayNumber;
using vdisplay::SilentSocket;

// The session's check of a display, on a thread, awaited for far longer than
// its own limit: a check without a limit never comes back.
std::optional<DisplayAnswer> answerOf(const std::string& platform) {
    // Shared with the thread, because after a time-out this function returns while the thread may
    // still be running and may yet set the value.
    auto result = std::make_shared<std::promise<DisplayAnswer>>();
    std::future<DisplayAnswer> answer = result->get_future();
    // Detached, since joining a check that never comes back would hang the test run as well. The
    // platform is captured by value for the same reason as the promise is shared.
    std::thread([result, platform] { result->set_value(rt::qt::thisSession().answers(platform).answer); }).detach();
    // An empty result equals no DisplayAnswer, so a check that hangs fails the caller's comparison
    // with Silent.
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

// Sets an environment variable for the length of a scope.
class SetEnv {
public:
    SetEnv(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv, which may invalidate the pointer that getenv gave. A variable that
        // was set but empty is kept as an empty string and so comes back as such, while an unset
        // one is unset again.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~SetEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the old value a second time, at the end of its own life.
    SetEnv(const SetEnv&) = delete;
    SetEnv& operator=(const SetEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Desktop, AnX11DisplayThatNeverRepliesIsSilentWithinTheLimit) {
    DisplayNumber display;
    ASSERT_GE(display.number(), 0) << "no free display number";
    // The result is not looked at, as the directory often exists already; whether the socket could
    // be set up is asserted below.
    mkdir("/tmp/.X11-unix", 01777);
    SilentSocket socket(display.socketPath());
    ASSERT_TRUE(socket.ok());
    // Declared after the socket, so that DISPLAY is put back before the socket goes.
    const SetEnv env("DISPLAY", display.name());
    EXPECT_EQ(answerOf("xcb"), std::optional<DisplayAnswer>(DisplayAnswer::Silent)) << "the check came back";
}

TEST(Desktop, AWaylandDisplayThatNeverRepliesIsSilentWithinTheLimit) {
    std::string dir = "/tmp/zornex-start-XXXXXX";
    // Writes the generated name over the six X's in place, so `dir` is the real path from here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        // The inner scope ends the socket's life before rmdir, which removes only an empty
        // directory.
        SilentSocket socket(dir + "/wayland-silent");
        ASSERT_TRUE(socket.ok());
        // An absolute path in WAYLAND_DISPLAY is taken as the socket itself, not as a name under
        // XDG_RUNTIME_DIR, so the test does not depend on a runtime directory.
        const SetEnv env("WAYLAND_DISPLAY", dir + "/wayland-silent");
        EXPECT_EQ(answerOf("wayland"), std::optional<DisplayAnswer>(DisplayAnswer::Silent)) << "the check came back";
    }
    rmdir(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Unset and empty both count as empty here. A value given from outside stays, and the start-up
    // test then stops at its first assertion unless that value is offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
