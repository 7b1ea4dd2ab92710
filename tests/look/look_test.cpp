// One look on every host: the committed pictures of each host (the page's
// web-*.png at one and two device pixels a pixel, the Windows program's
// wine-*.png under Wine) against the reference pictures, the Qt host's
// (docs/screens/NAME.png), pixel for pixel but for what allowances.txt names
// with its reason. Each host's own baselines hold its drawing to its
// committed pictures; this holds those to one another. A picture that
// differs is written to pictures/look/HOST with the reference and a mask
// (red: differs, yellow: allowed).
//   look_tests --report          the share of pixels that differ, per picture
//   look_tests --from=DIR        another folder's pictures (named as in docs/screens)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "app/program.h"
#include "runtime/hit_test.h"
#include "runtime/units.h"
#include "tests/look/compare.h"
#include "tools/gallery.h"
#include "tools/gallery_plan.h"

namespace {

QString fromDir = QStringLiteral(ZORNEX_SOURCE_DIR "/docs/screens");
const QString kTable = QStringLiteral(ZORNEX_SOURCE_DIR "/tests/look/allowances.txt");

struct Case {
    QString host;  // the committed files' prefix without its dash
    int scale;
    QString name;
};

// The hosts held against the reference, at the scales each is drawn at.
const std::vector<std::pair<QString, int>> kHosts = {{"web", 1}, {"web", 2}, {"wine", 1}};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& [host, scale] : kHosts)
        for (const QString& n : gallery::names()) out.push_back({host, scale, n});
    return out;
}

const look::Table& table() {
    static const look::Table t = look::load(kTable);
    return t;
}

// The screens' designs, for the boxes of the controls the table names.
class NoHost : public rt::Host {
public:
    void createView(rt::Form&) override {}
    void showView(rt::Form&) override {}
    void destroyView(rt::Form&) override {}
    void controlChanged(rt::Control&, rt::Prop) override {}
    void startTimer(rt::Control&) override {}
    void stopTimer(rt::Control&) override {}
    void runMessageBox(rt::MessageBox&) override {}
    void closeMessageBox(rt::MessageBox&) override {}
    void beep() override {}
    void quit() override {}
};

app::Program& designs() {
    static NoHost host;
    static app::Program program(host);
    return program;
}

// The screen a picture shows; empty for a box.
QString screenOf(const QString& picture) {
    for (const char* s : gallery::kScreens)
        if (QString::fromLatin1(s).toLower() == picture) return QString::fromLatin1(s);
    for (const gallery::Later& l : gallery::kLater)
        if (QString::fromLatin1(l.name) == picture) return QString::fromLatin1(l.screen);
    return {};
}

// The table for one picture: the boxes of the controls it names, at its
// scale; an error for a control its screen does not have.
look::Table resolved(const QString& picture, int scale, QStringList& errors) {
    look::Table t = table();
    const QString screen = screenOf(picture);
    for (look::Allowance& a : t.allowances) {
        if (a.control.isEmpty() || !a.matches(a.host, picture, a.scale) || a.scale != scale) continue;
        const rt::Control* c =
            screen.isEmpty() ? nullptr : designs().screen(screen.toStdString()).peek(a.control.toStdString());
        if (!c) {
            errors << QStringLiteral("%1: no control %2 on %3").arg(picture, a.control, screen);
            continue;
        }
        float x = 0, y = 0;
        rt::clientOrigin(*c, x, y);
        const QRect box(rt::twipsToPixels(x), rt::twipsToPixels(y), rt::twipsToPixels(c->Width()),
                        rt::twipsToPixels(c->Height()));
        a.region = QRect(box.topLeft() * scale, box.size() * scale);
    }
    return t;
}

QString fileOf(const QString& prefix, const Case& c) { return prefix + gallery::fileName(c.name, c.scale); }

void PrintTo(const Case& c, std::ostream* os) { *os << c.host.toStdString() << " " << fileOf({}, c).toStdString(); }

TEST(Allowances, TheTableReads) {
    EXPECT_TRUE(table().errors.isEmpty()) << qPrintable(table().errors.join(QLatin1Char('\n')));
    for (const look::Allowance& a : table().allowances)
        EXPECT_FALSE(a.reason.isEmpty()) << qPrintable(a.host + QLatin1Char(' ') + a.pattern) << ": no reason given";
}

// Every allowance is needed: one that no committed picture uses would hide
// the next difference that lands in it.
TEST(Allowances, EachIsUsed) {
    std::vector<int> used(table().allowances.size(), 0);
    for (const Case& c : cases()) {
        const QImage ref(QDir(fromDir).filePath(fileOf({}, c)));
        const QImage host(QDir(fromDir).filePath(fileOf(c.host + QLatin1Char('-'), c)));
        if (ref.isNull() || host.isNull()) continue;
        QStringList errors;
        const look::Table full = resolved(c.name, c.scale, errors);
        look::Table only;
        only.frames = table().frames;
        for (std::size_t i = 0; i < full.allowances.size(); ++i) {
            if (!full.allowances[i].matches(c.host, c.name, c.scale)) continue;
            only.allowances = {full.allowances[i]};
            const look::Result without =
                look::compare(ref, host, c.host, c.name, c.scale, look::Table{{}, only.frames, {}});
            const look::Result with = look::compare(ref, host, c.host, c.name, c.scale, only);
            if (with.unallowed < without.unallowed || (without.sizesDiffer && !with.sizesDiffer)) ++used[i];
        }
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        const look::Allowance& a = table().allowances[i];
        EXPECT_GT(used[i], 0) << "allowance for " << qPrintable(a.host) << " " << qPrintable(a.pattern) << " @"
                              << a.scale << "x (" << qPrintable(a.reason) << ") covers no difference";
    }
}

class SameLook : public ::testing::TestWithParam<Case> {};

TEST_P(SameLook, AsTheReference) {
    const Case c = GetParam();
    const QString refPath = QDir(fromDir).filePath(fileOf({}, c));
    const QString hostPath = QDir(fromDir).filePath(fileOf(c.host + QLatin1Char('-'), c));
    const QImage ref(refPath), host(hostPath);
    ASSERT_FALSE(ref.isNull()) << "no reference picture " << qPrintable(refPath);
    ASSERT_FALSE(host.isNull()) << "no picture " << qPrintable(hostPath);
    QStringList errors;
    const look::Result r = look::compare(ref, host, c.host, c.name, c.scale, resolved(c.name, c.scale, errors));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));

    const QString outDir = QStringLiteral(ZORNEX_PICTURES_OUT "/look/") + c.host;
    const QString base = QDir(outDir).filePath(gallery::fileName(c.name, c.scale)).chopped(4);
    for (const char* suffix : {"-reference.png", "-host.png", "-mask.png"}) QFile::remove(base + suffix);
    if (!r.passed()) {
        QDir().mkpath(outDir);
        ref.save(base + "-reference.png");
        r.clientArea.save(base + "-host.png");
        r.mask.save(base + "-mask.png");
    }
    const QString where = QStringLiteral("%1 %2 at %3x").arg(c.host, c.name).arg(c.scale);
    EXPECT_FALSE(r.sizesDiffer) << qPrintable(where) << ": client area " << r.host.width() << "x" << r.host.height()
                                << ", the reference " << r.reference.width() << "x" << r.reference.height() << "; see "
                                << qPrintable(base) << "-{reference,host,mask}.png";
    EXPECT_EQ(r.unallowed, 0)
        << qPrintable(where) << ": " << r.unallowed << " pixels differ beyond the allowances ("
        << QStringLiteral("%1 %").arg(100.0 * double(r.unallowed) / double(r.pixels), 0, 'f', 2).toStdString()
        << ", the first at " << r.first.x() << "," << r.first.y() << "); see " << qPrintable(base)
        << "-{reference,host,mask}.png";
}

INSTANTIATE_TEST_SUITE_P(Pictures, SameLook, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return QStringLiteral("%1_%2_%3x")
                                 .arg(c.host, QString(c.name).replace(QLatin1Char('-'), QLatin1Char('_')))
                                 .arg(c.scale)
                                 .toStdString();
                         });

// The share of each picture's pixels that differ from the reference, per
// host, before the allowances and after them.
int report() {
    std::printf("%-12s", "picture");
    for (const auto& [host, scale] : kHosts)
        std::printf(" %16s", qPrintable(QStringLiteral("%1@%2x").arg(host).arg(scale)));
    std::printf("\n");
    for (const QString& name : gallery::names()) {
        std::printf("%-12s", qPrintable(name));
        for (const auto& [host, scale] : kHosts) {
            const Case c{host, scale, name};
            const QImage ref(QDir(fromDir).filePath(fileOf({}, c)));
            const QImage pic(QDir(fromDir).filePath(fileOf(host + QLatin1Char('-'), c)));
            if (ref.isNull() || pic.isNull()) {
                std::printf(" %16s", "-");
                continue;
            }
            QStringList errors;
            const look::Result r = look::compare(ref, pic, host, name, scale, resolved(name, scale, errors));
            const QString cell = r.reference != r.host
                                     ? QStringLiteral("size %1x%2").arg(r.host.width()).arg(r.host.height())
                                     : QStringLiteral("%1/%2")
                                           .arg(r.percentDiffering(), 0, 'f', 2)
                                           .arg(100.0 * double(r.unallowed) / double(r.pixels), 0, 'f', 2);
            std::printf(" %16s", qPrintable(cell));
        }
        std::printf("\n");
    }
    std::printf("(%% of the reference's pixels that differ / that differ beyond the allowances)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool wantReport = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0) wantReport = true;
        if (std::strncmp(argv[i], "--from=", 7) == 0) fromDir = QString::fromLocal8Bit(argv[i] + 7);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (wantReport) return report();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
