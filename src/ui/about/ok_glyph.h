#pragma once
// The glyph of the program's OK buttons: the About box's and the error box's
// show the same tick.
#include <QIcon>

// The tick from the program's own resources, also drawn at twice its size
// for screens scaled by two; the icon theme is never searched. Its size on
// the button is OkGlyphSize.
QIcon OkGlyph();
inline constexpr QSize OkGlyphSize(16, 16);
