#pragma once
// tolv::replay::ReplayConfigureDialog ("인스턴트 리플레이 구성"): every setting
// of the running replay session in five tabs: the session form, the event
// options with the 20 list names, the background music, the tags and four
// playback and display options. Filled once from the replay state; OK lets
// the session form apply its changes, then sends one "SetReplayProperty"
// per control that differs from the replay state at that moment (every
// one, also after a failure) and closes only when all succeeded; otherwise
// the first failure shows in a warning and the dialog stays open.
//
// The replay panel's "⚙" button runs it modally.
//
// Threads: GUI thread only.

#include "ui/replay/replayask.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace tolv {

class Engine;

namespace replay {

class ReplayManager;
class ReplaySessionForm;

class ReplayConfigureDialog : public QDialog {
    Q_OBJECT

public:
    ReplayConfigureDialog(Engine& engine, ReplayManager* manager, QWidget* parent = nullptr);

    // The file questions and the warning (default: the platform's).
    ReplayAsk ask = platformAsk();

    // "세션", "이벤트", "음악", "태그", "옵션".
    static QStringList tabNames();
    void showTab(int index);
    void accept() override;

private:
    QWidget* eventsTab();
    QWidget* musicTab();
    QWidget* tagsTab();
    QWidget* optionsTab();
    void browseMusic();
    void importTags();
    void exportTags();

    Engine& engine_;
    QTabWidget* tabs_ = nullptr;
    ReplaySessionForm* form_ = nullptr;
    QComboBox* preRoll_ = nullptr;
    QComboBox* postRoll_ = nullptr;
    QCheckBox* doubleClickPlay_ = nullptr;
    QCheckBox* autoSort_ = nullptr;
    QCheckBox* continuePlayback_ = nullptr;
    QCheckBox* playEventsToOutput_ = nullptr;
    QComboBox* idDigits_ = nullptr;
    QList<QLineEdit*> listNames_;
    QLineEdit* music_ = nullptr;
    QPlainTextEdit* tags_ = nullptr;
    QCheckBox* showLiveSources_ = nullptr;
    QCheckBox* previewAllAngles_ = nullptr;
    QCheckBox* audioBelow100_ = nullptr;
    QCheckBox* onlyVideoOnMultiView_ = nullptr;
};

} // namespace replay
} // namespace tolv
