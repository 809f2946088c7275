#pragma once
// tolv::ui::StreamingStatusDialog ("송출 로그"): a small window that shows,
// once a second, one status line for every stream slot that is not off and
// for the slot it was opened for ("스트림 %1: state  address  uptime  rate
// kbps  프레임 ..  드롭 ..  재연결 ..  encoder"), and below them that slot's
// log. The log view shows that log as it is (at most its last 1000 lines)
// and changes only when the log changed (a log that only grew loses the
// lines it dropped and gets its new lines appended), so an unchanged log
// keeps its scroll position and selection.
// "로그 파일 보기" opens the stream log folder in the desktop's file browser.
//
// It reads the output manager, which must outlive it (its openers open it
// only while the manager exists); the Source form reads the same figures
// from any other place (a benchmark's).
//
// Threads: GUI thread only.

#include "outputs/outputmanager.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tolv {

class Engine;

namespace ui {

class StreamingStatusDialog : public QDialog {
    Q_OBJECT

public:
    struct Source {
        std::function<media::OutputManager::StreamInfo(int slot)> info;
        std::function<QList<QString>(int slot)> log;
    };

    StreamingStatusDialog(Engine& engine, media::OutputManager& outputs, int slot, QWidget* parent = nullptr);
    StreamingStatusDialog(Engine& engine, Source source, int slot, QWidget* parent = nullptr);

    void refresh();
    // How many times refresh changed the log view's text.
    int logReplacements() const { return logReplacements_; }
    // "%1:%2:%3" hours, minutes, seconds, each at least two digits; a
    // negative time counts as 0.
    static QString uptimeText(qint64 ms);

private:
    [[maybe_unused]] Engine& engine_;
    Source source_;
    int slot_;
    QLabel* status_;
    QPlainTextEdit* log_;
    QTimer* timer_;
    QList<QString> shownLog_;
    int logReplacements_ = 0;
};

} // namespace ui
} // namespace tolv
