#pragma once

#include <QPainter>

// Saves the painter's state for the lifetime of the guard and restores it on every way out.
class PainterSaver {
  public:
    explicit PainterSaver(QPainter& p) : p_(p) { p_.save(); }
    ~PainterSaver() { p_.restore(); }
    PainterSaver(const PainterSaver&) = delete;
    PainterSaver& operator=(const PainterSaver&) = delete;

  private:
    QPainter& p_;
};
