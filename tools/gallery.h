// The program's pictures, drawn by the Qt host: every screen as it opens,
// those with a running timer a few seconds in, and one message box of each
// style. The timers run on the host's virtual clock, so each picture lands
// on the same tick every run. Both the documentation's gallery and the
// baseline tests draw them from here.
#pragma once

#include <vector>

#include <QImage>
#include <QString>

namespace gallery {

struct Picture {
    QString name;  // the file's name without ".png", e.g. "form2", "msgbox-16"
    QImage image;  // in device pixels
};

// Before the application is made: the offscreen platform (the default) gets
// one screen of the size every host's pictures are taken on
// (gallery_plan.h), so that boxes are as wide as the page's and Wine's.
void useGalleryScreen();

// Every picture's name, in the order draw() draws them.
const std::vector<QString>& names();

// Draws every picture (needs a QApplication, and no screen of the program
// open); a picture that could not be drawn is left out, with a line on
// stderr saying why.
std::vector<Picture> draw();

// The pictures another host drew (the Windows program's, win32_pictures),
// read from `dir`, one file a name of names() (name.bmp); a picture missing
// there is left out, with a line on stderr.
std::vector<Picture> load(const QString& dir);

// The file of a picture drawn at `scale` device pixels a pixel: "form2.png"
// at one, "form2@2x.png" at two.
QString fileName(const QString& name, double scale);

}  // namespace gallery
