#include "ui/help/help_place.h"

#include <algorithm>

namespace unitora::ui {

QRect HelpWindowPlace(const QRect& screen, const QRect& owner, const QSize& preferred, int minimumWidth) {
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    const bool right = roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    QRect place(QPoint(), preferred.boundedTo(screen.size()));
    // Narrowed to the room, but not below the minimum: short of that it
    // still goes on that side, and being kept within the screen below moves
    // it over the converter by no more than the room it lacks.
    place.setWidth(std::clamp(room, std::min(minimumWidth, place.width()), place.width()));
    place.moveTop(owner.top());
    if (right)
        place.moveLeft(owner.right() + 1);
    else
        place.moveRight(owner.left() - 1);
    // Within the screen: the bottom and right edges first, so that a window
    // as large as the screen keeps its top left corner on it.
    place.moveRight(std::min(place.right(), screen.right()));
    place.moveBottom(std::min(place.bottom(), screen.bottom()));
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    return place;
}

} // namespace unitora::ui
