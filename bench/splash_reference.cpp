// The yardstick for start-up, memory and idle CPU: a bare Qt 6 Widgets
// program that shows what the splash shows (the same embedded JPEG in a
// frameless 452 x 338 window with two buttons) and nothing else.
//   bench_reference                 the splash
//   bench_reference --timer 5       the splash and a repeating 5 ms timer
//   bench_reference --dump FILE     writes the decoded splash as a PPM (P6)
//   bench_reference --qt-version    prints the Qt version it runs on
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

const QString kPicture = QStringLiteral(":/assets/splash.jpg");

class Splash : public QWidget {
public:
    Splash() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setFixedSize(452, 338);
        auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
        close->setGeometry(280, 304, 81, 25);
        auto* start = new QPushButton(QStringLiteral("Начать"), this);
        start->setGeometry(368, 304, 81, 25);
        start->setFocus();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, QPixmap(kPicture));
    }
};

int dump(const char* path) {
    const QImage image = QImage(kPicture).convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) return 1;
    FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) std::fwrite(image.constScanLine(y), 3, size_t(image.width()), f);
    return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--qt-version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--dump") == 0) {
        QCoreApplication app(argc, argv);  // for the image plugins
        return dump(argv[2]);
    }
    QApplication app(argc, argv);
    Splash splash;
    splash.move(splash.screen()->geometry().center() - splash.rect().center());
    splash.show();

    QTimer tick;
    if (argc > 2 && std::strcmp(argv[1], "--timer") == 0) {
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [] {});
        tick.start(std::atoi(argv[2]));
        // Told once the window is up, for a measurement of the idle state.
        QTimer::singleShot(500, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    }
    return QApplication::exec();
}
