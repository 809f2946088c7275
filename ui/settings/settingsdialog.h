#pragma once
// tolv::ui::SettingsDialog: the settings window, which edits a copy of the
// settings on its 19 pages. In its least form until the pages are built: a
// window without pages that keeps the page asked for, offers OK and Cancel,
// and answers the settings it was built with (or those set with setResult)
// and the engine's shortcuts. Its page names and the about page are real.
// Also here: tolv::ui::PerformanceSettingsPage's adapter line, kept for
// the performance page.
//
// Threads: GUI thread only.

#include "engine/settings/shortcut.h"
#include "engine/settings/settings.h"

#include <QDialog>
#include <QList>
#include <QStringList>

namespace tolv {

class Engine;

namespace ui {

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const Settings& settings, Engine& engine, QWidget* parent = nullptr);

    void showTab(int index) { tab_ = index; }
    int currentTab() const { return tab_; }
    // The edited settings and shortcut list.
    Settings result() const { return result_; }
    void setResult(const Settings& settings) { result_ = settings; }
    QList<Shortcut> shortcuts() const { return shortcuts_; }

    // "디스플레이", "출력 / NDI / OMT / SRT", "옵션", "성능", "디코더", "녹화",
    // "외부 출력", "오디오", "오디오 출력", "웹 컨트롤러", "탈리 조명", "단축키",
    // "액티베이터", "스크립팅", "경고", "정보", "영상 통화", "내 기기", "AI 연결".
    static QStringList tabNames();
    // The about page ("정보").
    static int aboutTab() { return 15; }

private:
    Settings result_;
    QList<Shortcut> shortcuts_;
    int tab_ = 0;
};

class PerformanceSettingsPage {
public:
    // The graphics adapter line the performance page shows.
    static void setGraphicsAdapterText(const QString& text);
    static QString graphicsAdapterText();
};

} // namespace ui
} // namespace tolv
