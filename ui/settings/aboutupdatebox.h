#pragma once
// tolv::update::AboutUpdateBox: the updater's box on the About page of the
// settings window. In its least form until the updater's windows are
// built: it holds only the switch that checks for an update at start-up
// ("update/checkOnStartup"), and keeps the live-activity check the page
// hands it for when it can install. This platform installs no update.
//
// Threads: GUI thread only.

#include <QWidget>

#include <functional>

class QCheckBox;

namespace tolv {

struct Settings;

namespace update {

class AboutUpdateBox : public QWidget {
    Q_OBJECT

public:
    explicit AboutUpdateBox(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // What runs on air now, as a text; not empty: no update is installed.
    void setLiveCheck(std::function<QString()> check) { liveCheck_ = std::move(check); }

private:
    QCheckBox* checkOnStartup_;
    std::function<QString()> liveCheck_;
};

} // namespace update
} // namespace tolv
