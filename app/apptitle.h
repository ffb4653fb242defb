#pragma once

#include <QString>

// The application's title, the caption of every error box. It is never set: it comes from the
// program file's name, without its directory and without everything from its first ".", with every
// character after the first turned to lower case ("/usr/bin/vemolin" -> "vemolin",
// "My.App.bin" -> "My", "ABC" -> "Abc").
QString applicationTitle(const QString& programFilePath);

// The title of the running program.
QString applicationTitle();
