#pragma once
// What a screen reader says of the converter beyond the controls it reads by
// itself: a page's result once the typing pauses, after a unit is chosen and
// when another page is shown.
//
// How it is heard: a screen reader reads out a notification as it appears,
// from any program and whatever has the keyboard (Orca does so in the script
// it uses for every program, and names no role when the notification sits in
// a status bar). The window carries a line of that kind, of no size and so
// never seen; each announcement shows the notification again with the text
// to say as its name. A change of the result box's text, or of a control's
// description, is not read: the reader reads changes of the control that has
// the keyboard only, and in this Qt a changed description reaches it as an
// object instead of a text.
//
// While no assistive technology listens nothing of this runs: every entry
// returns at once, and the line is made only for the first announcement.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace unitora::ui {
class CategoryPage;

class Announcer : public QObject {
public:
    // The pause after the last keystroke before a result is spoken: typing
    // "12345" at a steady pace speaks one result, not five.
    static constexpr int PauseMs = 400;
    // What is said when a change leaves the result box empty.
    static constexpr const char* NoResult = "no result";

    // Announces in `window`, which owns the announcer.
    explicit Announcer(QWidget* window);

    // `page` converted. When the user is on that page, its result (or "no
    // result") is spoken after the pause; other conversions (start-up,
    // Reset) are not spoken.
    void Converted(CategoryPage& page);
    // `page` became the current page: its result, if it has one, is spoken
    // after the pause. The reader names the page itself as the keyboard
    // lands on its tab or its value box.
    void Shown(CategoryPage& page);

    // Speaks `text` now.
    void Say(const QString& text);

private:
    void SpeakDue();

    QWidget* window_;
    QWidget* notice_ = nullptr;
    QTimer pause_;
    QPointer<CategoryPage> due_;
    bool sayEmpty_ = false;
};

// Lets the notebook of pages and other stacks of pages pass unnamed: Qt
// presents a stack as a "layered pane", which a reader names each time the
// keyboard enters a page and which means nothing to a listener. Installed
// once, by the first announcer.
void InstallPlainStacks();

} // namespace unitora::ui
