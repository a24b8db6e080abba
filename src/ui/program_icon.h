#pragma once
// The program's icon, for its windows and its boxes.
#include <QIcon>

namespace unitora::ui {

// Drawn from its vector source at the sizes an X11 window carries (the same
// sizes Qt would render from the SVG, without loading an SVG renderer). An
// installed program, whose icon is in the hicolor theme beside it, takes the
// theme's icon by name, so a theme may restyle it; a program run from the
// build tree skips the theme search.
QIcon ProgramIcon();

} // namespace unitora::ui
