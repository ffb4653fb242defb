#pragma once

#include <QString>

class QSettings;

// Which files the user chose to see with X as time (the chart menu's "X as time"), kept per file
// by its absolute path in the program's settings, so that opening the file again shows it so.
// The most recent kTimeAxisFiles choices are kept.
constexpr int kTimeAxisFiles = 100;

bool remembersXAsTime(const QSettings& settings, const QString& filePath);
void rememberXAsTime(QSettings& settings, const QString& filePath, bool asTime);
