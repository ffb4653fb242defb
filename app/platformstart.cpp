#include "app/platformstart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/commandline.h"

namespace {

// A message handler is a plain function; this is the watch it reports to.
PlatformStartWatch* active = nullptr;

}  // namespace

PlatformStartWatch::PlatformStartWatch(QString programName) : programName_(std::move(programName)) {
    active = this;
    previous_ = qInstallMessageHandler(&PlatformStartWatch::handle);
}

PlatformStartWatch::~PlatformStartWatch() {
    finish();
}

void PlatformStartWatch::finish() {
    if (finished_)
        return;
    finished_ = true;
    qInstallMessageHandler(previous_);
    active = nullptr;
    for (const Message& m : held_) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    held_.clear();
}

void PlatformStartWatch::handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
    if (type != QtFatalMsg) {
        active->held_.push_back({.type = type,
                                 .file = context.file,
                                 .function = context.function,
                                 .category = context.category,
                                 .line = context.line,
                                 .text = text});
        return;
    }
    // Qt's platform messages name the cause ("could not connect to display :1"); its closing
    // fatal message only says that no platform plugin could be initialised.
    const std::vector<Message>& held = active->held_;
    const auto cause = std::find_if(
        held.begin(), held.end(), [](const Message& m) { return m.category.startsWith("qt.qpa"); });
    const QString reason =
        cause != held.end() ? cause->text : text.section(QLatin1Char('\n'), 0, 0);
    std::fputs(platformFailureLine(active->programName_, reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt would abort once this returns; the half-built application must not be torn down.
    std::_Exit(1);
}
