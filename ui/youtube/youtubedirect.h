#pragma once
// tolv::ui::youtubeui::DirectControlWindow: the YouTube input's real,
// interactive player (the desk's page view, embedded), so that the operator
// can press the player's own buttons (captions, caption language and
// quality under the gear) while the input is off air. It is opened only
// while the input's picture is off air and after the engine took
// "DirectControl,On"; while it is open the engine refuses to put the input
// on air, and when the engine ends direct control by itself (the picture
// went on air another way) the window closes. Closing it in any other way
// sends "DirectControl,Off" once. At most one window per input
// (youtubeui::openDirectControl raises the open one); it deletes itself
// when closed.
//
// Threads: GUI thread only; it follows the engine's signals, which come on
// that thread.

#include <QUuid>
#include <QWidget>

class QLabel;

namespace tolv {

class Engine;
struct FunctionCall;
struct FunctionResult;

namespace ui::youtubeui {

class DirectControlWindow : public QWidget {
public:
    DirectControlWindow(Engine& engine, const QUuid& key, QWidget* parent);

    const QUuid& key() const { return key_; }
    QLabel* note() const { return note_; }
    // The embedded page view; null when start-up installed no page views.
    QWidget* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stateChanged();
    void functionExecuted(const FunctionCall& call, const FunctionResult& result);

    Engine& engine_;
    QUuid key_;
    QLabel* note_;
    QWidget* view_ = nullptr;
    bool offSent_ = false;
    bool closing_ = false;
};

} // namespace ui::youtubeui
} // namespace tolv
