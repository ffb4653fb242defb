#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <memory>

#include "app/tform1.h"
#include "tests/support/tempdir.h"

// A main window made in an empty temporary folder, the current directory while the test runs. Its
// settings (recent files, X as time) go to a folder of the test's own, neither to the user's nor
// to one that tests running side by side would share.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings_.path().string()));
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder()));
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
    TempDir settings_;
    QString previous_;
    std::unique_ptr<TForm1> form_;
};
