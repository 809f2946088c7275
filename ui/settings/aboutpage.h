#pragma once
// tolv::ui::AboutSettingsPage ("정보"): the About page of the settings
// window. It names the program and its version, hosts the update box and,
// where the platform supports it, the file association box, and lists the
// open-source components, operating-system services and data services the
// program uses, each with its version, licence, role and the full text of
// its notices, read from the built-in resources (":/licenses/"). Its only
// settings are the update box's.
//
// Versions come from the libraries where they report one (Qt, FFmpeg, a
// loaded LAME or ONNX Runtime: the page loads neither), the vision models'
// digests and sources from the AI vision's catalogue; file names are the
// ones this platform loads.
//
// Threads: GUI thread only.

#include <QScrollArea>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace tolv {

struct Settings;

namespace update {
class AboutUpdateBox;
}

namespace ui {

class AboutSettingsPage : public QScrollArea {
    Q_OBJECT

public:
    struct Component {
        QString name;
        QString version;
        QString licence; // the licence's short name
        QStringList noticeFiles; // resource paths of notice texts, possibly none
        QString role; // what it does here, where it lives, where its source comes from
    };

    explicit AboutSettingsPage(QWidget* parent = nullptr);

    // The table anew on every call: 16 rows, 17 when NDI is there.
    static QList<Component> components();
    static QList<Component> components(bool withNdi);
    // The whole file at path as UTF-8; empty when it cannot be opened.
    static QString licenceText(const QString& path);

    void setLiveCheck(std::function<QString()> check);
    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);

    int componentCount() const;
    // The text the notice pane shows now.
    QString shownText() const;

public slots:
    void showComponent(int row);

private:
    QListWidget* list_;
    QLabel* role_;
    QPlainTextEdit* notices_;
    update::AboutUpdateBox* updateBox_;
};

} // namespace ui
} // namespace tolv
