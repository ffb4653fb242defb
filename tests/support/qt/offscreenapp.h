#pragma once

#include <QApplication>

// Chooses the offscreen platform unless QT_QPA_PLATFORM names one; must come before the
// application object is made.
struct OffscreenPlatform {
    OffscreenPlatform();
};

// The application object of widget tests, benchmarks and fuzz targets: they run without a
// display unless a platform is named. The base classes are made in order, the platform first.
class OffscreenApplication : private OffscreenPlatform, public QApplication {
  public:
    OffscreenApplication(int& argc, char** argv) : QApplication(argc, argv) {}
};
