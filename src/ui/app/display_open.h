#pragma once
// The application object, created where the display may not open. Qt ends a
// program that has no display with advice to reinstall it and an abort; this
// program says instead, in one line, that no display could be opened and
// which variables it looked at, and exits 1, having touched nothing.
#include <QApplication>

#include <memory>

namespace unitora::ui {

// Creates the application object (`argc` and `argv` as main() got them; they
// must outlive it). Qt's messages during its creation are held back and
// passed on once it stands; when no display opens they are dropped (printed
// before the line when QT_DEBUG_PLUGINS is set) and the process exits 1.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

} // namespace unitora::ui
