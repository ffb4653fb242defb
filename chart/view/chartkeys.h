#pragma once

#include <cstdint>
#include <optional>

#include "chart/view/chartsettings.h"
#include "chart/view/zoompan.h"

class QKeyEvent;

// What a key does in a chart view that has the focus.
enum class ChartKey {
    PanLeft,
    PanRight,
    PanUp,
    PanDown,
    ZoomIn,
    ZoomOut,
    Restore,
    Back,
    Copy,
    Cancel,
    Menu
};

// The chart's key for `event`: arrows pan, + (or =) and - zoom about the centre, Home restores
// the automatic axes, Backspace returns to the view before, Ctrl+C copies the picture, Escape
// cancels a drag, Shift+F10 opens the chart menu (as the menu key does). Keys held
// with Alt or Meta are left to the window and its menu.
std::optional<ChartKey> chartKeyFor(const QKeyEvent& event);

// The view a pan or zoom key leads to from `shown`: the arrows move it by a tenth of its size
// along the directions `panning` allows, + and - zoom by one wheel notch about its centre when
// `zoom` allows, X no narrower than `xFloor`. None for the other keys and where the key may not
// act.
std::optional<ChartView> keyedView(ChartKey key, const ChartView& shown, bool zoom,
                                   TPanningMode panning, double xFloor = 0);

// Whether a press continues a key held down, so that a held key is one step. The system repeats a
// held key's press, flagged as a repeat, and often sends a release of the same moment before each;
// the flag is not always set. So a press of the same key also continues it when that key has not
// been released since its last press, or was released less than `window` ms before: no hand lets
// go of a key and presses it again that fast.
class HeldKey {
  public:
    explicit HeldKey(std::uint64_t window) : window_(window) {}

    // Whether a press of `key` at `at` ms continues the held key.
    bool continues(int key, bool autoRepeat, std::uint64_t at) const {
        return key != 0 && key == key_ &&
               (autoRepeat || !released_ || (at >= releasedAt_ && at - releasedAt_ <= window_));
    }
    // A press of `key` that acted.
    void pressed(int key) {
        key_ = key;
        released_ = false;
    }
    void released(int key, std::uint64_t at) {
        if (key != key_)
            return;
        released_ = true;
        releasedAt_ = at;
    }
    // The next press starts a step of its own.
    void forget() { key_ = 0; }

  private:
    std::uint64_t window_;
    int key_ = 0;
    bool released_ = false;
    std::uint64_t releasedAt_ = 0;
};

// The window for HeldKey: the interval of a system that repeats a held key `rate` times a second.
std::uint64_t heldKeyWindow(int rate);
