#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/tform1.h"

// A main window made in an empty temporary folder, the current directory while the test runs.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        form_ = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form_.reset();
        QDir::setCurrent(previous_);
    }

    TForm1& form() { return *form_; }
    QString pathOf(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }

  private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<TForm1> form_;
};
