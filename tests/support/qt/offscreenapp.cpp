/*
 * Defaults Qt's platform to offscreen; a variable already set, even empty, stays.
 */
#include "tests/support/qt/offscreenapp.h"

OffscreenPlatform::OffscreenPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
