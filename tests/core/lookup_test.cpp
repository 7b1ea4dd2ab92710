// Finding controls by name and index, and captions that change only when
// they differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"

using namespace rt;

namespace {

// Names that share their length and first and last letters, arrays of one
// name, and a name that is a prefix of another.
FormDesign crowdDesign() {
    FormDesign d;
    d.name = "crowd";
    d.caption = "Crowd";
    d.clientWidth = 3000;
    d.clientHeight = 3000;
    const char* names[] = {"LabelA3", "LabelB3", "LabelC3", "Lab3",   "Label3",
                           "Label",   "L",       "Text1",   "Timer1", "Frame1"};
    for (const char* n : names) d.controls.push_back({.kind = Kind::Label, .name = n, .width = 100, .height = 100});
    for (int i = 0; i < 12; ++i)
        d.controls.push_back({.kind = Kind::Label, .name = "Row", .index = i, .width = 100, .height = 100});
    d.controls.push_back({.kind = Kind::Label, .name = "Cell", .index = -1, .width = 100, .height = 100});
    d.controls.push_back({.kind = Kind::Label, .name = "Cell", .index = 0, .width = 100, .height = 100});
    d.controls.push_back({.kind = Kind::TextBox, .name = "Entry", .width = 100, .height = 100, .maxLength = 3});
    return d;
}

class Crowd : public Form {
public:
    explicit Crowd(Runtime& rt) : Form(rt, design()) {}
    static const FormDesign& design() {
        static const FormDesign d = crowdDesign();
        return d;
    }
};

struct Fixture {
    sim::SimHost host;
    Runtime rt{host};
    Crowd crowd{rt};
    Fixture() {
        host.start([this] { crowd.Show(); });
    }
    ~Fixture() { host.shutdown(); }
};

}  // namespace

TEST(Lookup, EveryControlIsFoundByItsNameAndIndexAndNothingElseIs) {
    Fixture f;
    for (const auto& c : f.crowd.controls()) {
        EXPECT_EQ(f.crowd.peek(c->name(), c->index()), c.get()) << c->key();
        // The same name from a buffer of its own, not the design's string.
        const std::string copy = c->name();
        EXPECT_EQ(f.crowd.peek(copy, c->index()), c.get()) << c->key();
    }
    const struct {
        const char* name;
        int index;
    } absent[] = {{"LabelD3", -1}, {"Label3", 0}, {"Row", -1},  {"Row", 12}, {"Cell", 1},
                  {"label3", -1},  {"", -1},      {"Labe", -1}, {"Lab", -1}, {"Entry ", -1}};
    for (const auto& a : absent) EXPECT_EQ(f.crowd.peek(a.name, a.index), nullptr) << a.name << "(" << a.index << ")";
    EXPECT_THROW(f.crowd.loadedControl("Row", 12), std::logic_error);
}

TEST(Lookup, AnUnchangedCaptionReportsNothing) {
    Fixture f;
    f.host.run([&] { f.crowd.loadedControl("Label3").setCaption("ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ"); });
    f.host.clearTranscript();
    f.host.run([&] {
        Control& l = f.crowd.loadedControl("Label3");
        l.setCaption("ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ");
        l.setCaption(std::string("ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ"));
        l.setCaption(l.Caption());  // its own text
    });
    EXPECT_EQ(f.host.lines(), std::vector<std::string>{});
    f.host.run([&] { f.crowd.loadedControl("Label3").setCaption("ЭТА ПРОГРАММА"); });
    EXPECT_EQ(f.host.lines(), std::vector<std::string>{"crowd.Label3.Caption = \"ЭТА ПРОГРАММА\""});
    EXPECT_EQ(f.crowd.peek("Label3")->Caption(), "ЭТА ПРОГРАММА");
}

TEST(Lookup, ATextBoxComparesItsTextAfterTheCut) {
    Fixture f;
    f.host.run([&] { f.crowd.loadedControl("Entry").setText("абвгд"); });
    EXPECT_EQ(f.crowd.peek("Entry")->Text(), "абв");
    f.host.clearTranscript();
    // Longer texts that cut to the same three letters change nothing.
    f.host.run([&] {
        f.crowd.loadedControl("Entry").setText("абвё");
        f.crowd.loadedControl("Entry").setText("абв");
    });
    EXPECT_EQ(f.host.lines(), std::vector<std::string>{});
    f.host.run([&] { f.crowd.loadedControl("Entry").setText("аб"); });
    EXPECT_EQ(f.host.lines(), std::vector<std::string>{"crowd.Entry.Caption = \"аб\""});
}

TEST(Lookup, ACaptionsVersionMovesOnWithEveryChangeAndOnlyThen) {
    Fixture f;
    Control& l = *f.crowd.peek("Label3");
    Control& e = *f.crowd.peek("Entry");
    std::uint64_t label = 0, entry = 0;
    f.host.run([&] {
        label = l.captionVersion();
        entry = e.captionVersion();
        l.setCaption("");  // the design's caption again
        e.setText("абвгд");
    });
    EXPECT_EQ(l.captionVersion(), label);
    EXPECT_EQ(e.captionVersion(), entry + 1);
    f.host.run([&] {
        l.setCaption("Спасибо");
        l.setCaption(std::string("Спасибо"));
        e.setText("абвё");  // cuts to the text it has
    });
    EXPECT_EQ(l.captionVersion(), label + 1);
    EXPECT_EQ(e.captionVersion(), entry + 1);
    // An unload puts the design back: a change, even for a caption that
    // was never set.
    const std::uint64_t untouched = f.crowd.peek("Text1")->captionVersion();
    f.host.run([&] { f.crowd.Unload(); });
    EXPECT_GT(l.captionVersion(), label + 1);
    EXPECT_GT(f.crowd.peek("Text1")->captionVersion(), untouched);
    EXPECT_EQ(l.Caption(), "");
}
