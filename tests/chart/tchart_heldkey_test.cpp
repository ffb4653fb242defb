// A key held down is one step of the history, whether or not the system flags its repeats.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <cstdint>
#include <vector>

#include "chartevents.h"

namespace {

// One key event: a press, or a release, at `at` ms.
struct KeyEvent {
    std::uint64_t at;
    bool press;
    bool autoRepeat;
};

void sendKey(TChart* chart, int k, const KeyEvent& e) {
    QKeyEvent event(e.press ? QEvent::KeyPress : QEvent::KeyRelease, k, Qt::NoModifier, QString(),
                    e.autoRepeat);
    event.setTimestamp(e.at);
    QCoreApplication::sendEvent(chart, &event);
}

// "+" held from 10 s on: its first press, then repeats `every` ms, as the given events.
std::vector<KeyEvent> held(bool flagged, bool releases, int every) {
    std::vector<KeyEvent> events{{10000, true, false}};
    std::uint64_t at = 10000 + 500;  // the system's delay before the first repeat
    for (int i = 0; i < 8; ++i, at += every) {
        if (releases)
            events.push_back({at, false, flagged});
        events.push_back({at, true, flagged});
    }
    events.push_back({at + 30, false, false});
    return events;
}

}  // namespace

TEST(HeldKey, AHeldKeyIsOneStepWithOrWithoutTheRepeatFlag) {
    struct Case {
        const char* name;
        std::vector<KeyEvent> events;
        int steps;
    };
    const Case cases[] = {
        {"flagged repeats, each after a release", held(true, true, 33), 1},
        {"flagged repeats without releases", held(true, false, 33), 1},
        {"unflagged repeats, each after a release of the same moment", held(false, true, 40), 1},
        {"unflagged repeats without releases", held(false, false, 40), 1},
        {"two presses by hand",
         {{10000, true, false}, {10120, false, false}, {10400, true, false}, {10500, false, false}},
         2},
        {"two quick presses by hand",
         {{10000, true, false}, {10060, false, false}, {10160, true, false}, {10220, false, false}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseChart f;
        for (const KeyEvent& e : c.events)
            sendKey(f.chart, Qt::Key_Plus, e);
        ASSERT_TRUE(f.chart->zoomed());
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(f.chart->zoomed()) << "after " << i << " steps back";
            key(f.chart, Qt::Key_Backspace);
        }
        EXPECT_FALSE(f.chart->zoomed()) << "back at the automatic axes";
        EXPECT_FALSE(f.chart->canZoomBack());
    }
}

// Another key between two presses of one key ends the held key.
TEST(HeldKey, AnotherKeyBetweenEndsIt) {
    MouseChart f;
    keyAt(f.chart, 10000, Qt::Key_Plus, {}, false, false);
    keyAt(f.chart, 10020, Qt::Key_Right, {}, false, false);
    keyAt(f.chart, 10040, Qt::Key_Plus, {}, false, false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.chart->zoomed());
        key(f.chart, Qt::Key_Backspace);
    }
    EXPECT_FALSE(f.chart->zoomed());
}
