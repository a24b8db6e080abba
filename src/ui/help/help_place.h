#pragma once
// Where the help window opens the first time: beside the converter, so the
// two can be read together, and never simply over it at the screen's corner
// (where a desktop without a window manager would leave a new window).
#include <QRect>
#include <QSize>

namespace unitora::ui {

// The frame of a help window that would like the size `preferred` and needs
// at least `minimumWidth`, next to the converter's frame `owner`, within the
// screen's usable area `screen`. It goes beside the converter, on the side
// with more room, its top level with the converter's, narrowed to that room
// when the room is short of the preferred width. When the room is short of
// the minimum too, it takes the minimum width at the screen's edge on that
// side, covering as little of the converter as that allows. Either way it is
// moved (and, if it is larger than the screen, cut) to lie within the screen.
QRect HelpWindowPlace(const QRect& screen, const QRect& owner, const QSize& preferred, int minimumWidth);

} // namespace unitora::ui
