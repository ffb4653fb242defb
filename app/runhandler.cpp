#include "app/runhandler.h"

#include <QApplication>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/errorbox.h"

namespace {

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Short enough to need no memory of its own.
constexpr char kOutOfMemory[] = "Out of memory";

// The message of a failed handler, or nothing when it succeeded.
std::optional<std::string> runCatching(const std::function<void()>& handler) {
    try {
        WaitCursor cursor;
        handler();
    } catch (const std::bad_alloc&) {
        return std::string(kOutOfMemory);
    } catch (const std::exception& e) {
        try {
            return std::string(e.what());
        } catch (const std::bad_alloc&) {
            return std::string(kOutOfMemory);
        }
    } catch (...) {
        return std::string("Unknown error");
    }
    return std::nullopt;
}

}  // namespace

void runHandler(const std::function<void()>& handler) {
    // The box is shown outside the catch, with the exception gone and the cursor restored.
    if (const auto message = runCatching(handler)) {
        try {
            showErrorBox(*message);
        } catch (const std::bad_alloc&) {
            // Not even the box fits: the program goes on without it.
        }
    }
}
