// The Qt host's pictures against the committed ones (docs/screens): every
// screen as it opens and a few seconds in, and one box of each style,
// pixel for pixel, at the scale QT_SCALE_FACTOR gives (ctest runs it at one
// and at two). A picture that differs is written beside the build with a
// picture of where it differs; scripts/redraw-pictures draws them all anew.
// With --from=DIR --host=wine, the pictures another host drew into DIR
// (the Windows program's, win32_pictures) are held against theirs
// (wine-form2.png) instead.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "tools/gallery.h"

// Test names say which picture; the parameter itself in plain text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

QString fromDir;      // --from: another host's pictures
QString host = "qt";  // --host: whose pictures, and the committed files' prefix

double scale() { return fromDir.isEmpty() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0; }

// Drawn (or read) once a process, on the first test that asks.
const gallery::Picture* drawn(const QString& name) {
    static const std::vector<gallery::Picture> all = fromDir.isEmpty() ? gallery::draw() : gallery::load(fromDir);
    for (const gallery::Picture& p : all)
        if (p.name == name) return &p;
    return nullptr;
}

QString hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')); }

// Where two pictures differ, in red over the committed one washed out.
QImage differences(const QImage& was, const QImage& now) {
    QImage d(std::max(was.width(), now.width()), std::max(was.height(), now.height()), QImage::Format_RGB32);
    d.fill(Qt::red);
    for (int y = 0; y < std::min(was.height(), now.height()); ++y)
        for (int x = 0; x < std::min(was.width(), now.width()); ++x) {
            const QRgb a = was.pixel(x, y);
            if (a != now.pixel(x, y)) continue;
            d.setPixel(x, y, qRgb(191 + qRed(a) / 4, 191 + qGreen(a) / 4, 191 + qBlue(a) / 4));
        }
    return d;
}

class Baseline : public ::testing::TestWithParam<QString> {};

TEST_P(Baseline, MatchesTheCommittedPicture) {
    const QString name = GetParam();
    const QString prefix = host == QLatin1String("qt") ? QString() : host + QLatin1Char('-');
    const QString file = prefix + gallery::fileName(name, scale());
    const QString where = QStringLiteral("%1: %2 at %3x").arg(host, name).arg(scale());
    const gallery::Picture* now = drawn(name);
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (fromDir.isEmpty()) {
        ASSERT_EQ(scale(), asked.isEmpty() ? 1.0 : asked.toDouble()) << "the screen's scale is the one asked for";
    }
    ASSERT_NE(now, nullptr) << qPrintable(where) << ": not drawn";

    const QString outDir = QStringLiteral(ZORNEX_PICTURES_OUT "/") + host;
    const QString newPath = QDir(outDir).filePath(file);
    const QString diffPath =
        QDir(outDir).filePath(QString(file).replace(QLatin1String(".png"), QLatin1String("-diff.png")));
    QFile::remove(newPath);
    QFile::remove(diffPath);

    const QString basePath = QDir(QStringLiteral(ZORNEX_SOURCE_DIR "/docs/screens")).filePath(file);
    const QImage was = QImage(basePath).convertToFormat(QImage::Format_RGB32);
    const auto keep = [&](bool withDiff) {
        QDir().mkpath(outDir);
        now->image.save(newPath);
        if (withDiff) differences(was, now->image).save(diffPath);
    };
    if (was.isNull()) {
        keep(false);
        FAIL() << qPrintable(where) << ": no picture in " << qPrintable(basePath)
               << "; drawn now: " << qPrintable(newPath) << " (scripts/redraw-pictures draws them all)";
    }
    int differing = 0;
    QString first;
    for (int y = 0; y < std::min(was.height(), now->image.height()); ++y)
        for (int x = 0; x < std::min(was.width(), now->image.width()); ++x) {
            const QRgb a = was.pixel(x, y), b = now->image.pixel(x, y);
            if (a == b) continue;
            if (!differing++)
                first = QStringLiteral("first at %1,%2: %3 committed, %4 now").arg(x).arg(y).arg(hex(a), hex(b));
        }
    const bool sameSize = was.size() == now->image.size();
    if (!sameSize || differing) keep(true);
    EXPECT_TRUE(sameSize) << qPrintable(where) << ": " << now->image.width() << "x" << now->image.height() << " now, "
                          << was.width() << "x" << was.height() << " committed; new picture " << qPrintable(newPath)
                          << ", differences " << qPrintable(diffPath);
    EXPECT_EQ(differing, 0) << qPrintable(where) << ": " << differing << " pixels differ (" << qPrintable(first)
                            << "); new picture " << qPrintable(newPath) << ", differences " << qPrintable(diffPath);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Baseline, ::testing::ValuesIn(gallery::names()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// The offscreen platform says so each time a window asks for what only a
// window manager does (raise, size hints); nothing to report.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

// --scale=2 draws at two device pixels a pixel (QT_SCALE_FACTOR), before
// the application reads it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0) qputenv("QT_SCALE_FACTOR", argv[i] + 8);
        if (std::strncmp(argv[i], "--from=", 7) == 0) fromDir = QString::fromLocal8Bit(argv[i] + 7);
        if (std::strncmp(argv[i], "--host=", 7) == 0) host = QString::fromLocal8Bit(argv[i] + 7);
    }
    gallery::useGalleryScreen();
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
