#pragma once
// tolv::ui::CommentWindow: the moderation window of one live comments
// input. In Super Chat mode it lists the queue with each entry's state and
// steps, shows, hides and skips the caption card; in Chat mode it lists the
// newest chat lines with their delay countdown and hides single messages;
// in both it edits the input's comment settings. Every action is a comment
// function sent through callFunction; the window redraws on the engine's
// comment and input signals and keeps nothing of the production but the
// revision it last listed. At most one window per input (openFor); it
// closes when its input is removed and deletes itself when closed.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QUuid>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class CommentWindow final : public QDialog {
    Q_OBJECT

public:
    CommentWindow(Engine& engine, const QUuid& input, QWidget* parent);

    // The open window of the input, raised; else a new one, shown.
    static CommentWindow* openFor(Engine& engine, const QUuid& input, QWidget* parent);

    QUuid input() const { return input_; }
    // Re-reads the input: title, status, list, counts and settings.
    void refresh();
    // The message id of the selected row; empty without a selection.
    QString selectedId() const;
    // Sends the comment function for this input; a refusal's message goes
    // to the count label.
    void run(const QString& function, const QString& value);
    void setCommentProperty(const QString& name, const QString& value);
    void refreshSettings();

    // The parts, for tests.
    QLabel* statusLabel() const { return status_; }
    QLabel* countLabel() const { return count_; }
    QListWidget* messageList() const { return list_; }
    QStackedWidget* actionPages() const { return pages_; }
    QButtonGroup* filterButtons() const { return filters_; }
    QComboBox* templateBox() const { return template_; }
    QSpinBox* delayBox() const { return delay_; }
    QSpinBox* linesBox() const { return lines_; }
    QSpinBox* widthBox() const { return width_; }
    QLineEdit* bannedField() const { return banned_; }
    QCheckBox* stickersBox() const { return stickers_; }
    QCheckBox* membershipsBox() const { return memberships_; }
    QTimer* refreshTimer() const { return timer_; }
    // The action button with that text; null when there is none.
    QPushButton* button(const QString& text) const;

private:
    void listChat(qint64 now);
    void listQueue();

    Engine& engine_;
    QUuid input_;
    QLabel* status_ = nullptr;
    QLabel* count_ = nullptr;
    QListWidget* list_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QButtonGroup* filters_ = nullptr;
    QComboBox* template_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QSpinBox* lines_ = nullptr;
    QSpinBox* width_ = nullptr;
    QLineEdit* banned_ = nullptr;
    QCheckBox* stickers_ = nullptr;
    QCheckBox* memberships_ = nullptr;
    QTimer* timer_ = nullptr;
    qint64 lastRevision_ = 0;
};

} // namespace tolv::ui
