#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <memory>

#include "app/tform1.h"
#include "tests/support/tempdir.h"

// A main window made in an empty temporary folder, the current directory while the test runs.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder()));
        // The window's settings (recent files, choices per file) go to this test's own folder:
        // tests running side by side never share them, nor touch the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settingsDir_.path().string()));
        form_ = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form_.reset();
        QDir::setCurrent(previous_);
    }

    TForm1& form() { return *form_; }
    QString pathOf(const QString& name) const { return QDir(folder()).absoluteFilePath(name); }

  private:
    QString folder() const { return QString::fromStdString(dir_.path().string()); }

    TempDir dir_;
    TempDir settingsDir_;
    QString previous_;
    std::unique_ptr<TForm1> form_;
};
