#pragma once
// The two small widgets of every call and remote input window: the QR label
// that draws a link as a QR code on whole device pixels, and the join code
// box that shows an input's join code with its rule and expiry, copies it
// and asks for a new one; and the two join code entries of a call input's
// context menu. The QR window, the connection page and the remote input
// menu use them here; the call manager's cards and the call input menu
// (ui/call) through the window service call::JoinCodeWindows
// (call/joincodewindows.h), which remoteui::joinCodes implements.
//
// Threads: GUI thread only. The QR label draws its code off the GUI thread
// (the encoding takes milliseconds; the frame clock shares the GUI thread)
// and shows it when it comes.

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QUuid>

class QMenu;
class QPushButton;

namespace tolv {

class Engine;
struct InputItem;

namespace call {
class JoinCodeWindows;
}

namespace ui {

class QrLabel : public QLabel {
    Q_OBJECT

public:
    // A white square side × side logical pixels that shows nothing until
    // the first setLink.
    QrLabel(int side, QWidget* parent);

    // The link's QR code, or the placeholder text for an empty link; the
    // same link again changes nothing. The code is drawn on a pool thread:
    // the label is blank until it comes (drawing() is true meanwhile), and
    // a code of a link replaced since is dropped.
    void setLink(const QString& link);
    bool drawing() const { return drawing_; }
    // The scale of a code of `modules` modules per side in a square of side
    // logical pixels at ratio device pixels per pixel: whole device pixels
    // per module so that the code with its quiet zone fits, at least 1.
    static int scaleFor(int side, qreal ratio, int modules);

    QString link() const { return link_; }
    // The last code drawn; null for the placeholder.
    const QImage& image() const { return image_; }

private:
    int side_;
    QString link_;
    bool linkSet_ = false;
    bool drawing_ = false;
    QImage image_;
};

class JoinCodeBox : public QFrame {
    Q_OBJECT

public:
    // The box of the input with that key, normal or compact (the call
    // manager's cards); it follows the engine and, when one exists now, the
    // call service.
    JoinCodeBox(Engine& engine, const QUuid& key, QWidget* parent, bool compact);

    // Re-reads the input's join code record into every child.
    void refresh();
    // The code as shown: grouped ("abc def"), or empty when there is none.
    QString codeShown() const { return shown_; }

private:
    void renew();

    Engine& engine_;
    QUuid key_;
    bool compact_;
    QString shown_;
    QLabel* title_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* rule_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* renew_ = nullptr;
};

namespace remoteui {
// At least minWidth × minHeight, wider or taller where the button's size
// hint is.
void sizeButton(QPushButton* button, int minWidth = 90, int minHeight = 28);
// Appends the two join code entries (copy, new code) of that input.
void addCodeActions(QMenu* menu, QWidget* parent, Engine& engine, const InputItem& input);
// The join code box and entries as the window service call::JoinCodeWindows.
call::JoinCodeWindows& joinCodes();
} // namespace remoteui

} // namespace ui
} // namespace tolv
