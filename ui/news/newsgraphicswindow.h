#pragma once
// tolv::ui::NewsGraphicsWindow, the news graphics window ("뉴스 그래픽"):
// the production-wide news look and aids on three pages. "테마·세이프": the
// three built-in themes with a sample each, the accent colour with its
// contrast read-out, the safe-area profile, the broadcast day, typography
// tidying, the no-source warning, the people window and saving the look
// as the defaults of new productions. "수어 창": the sign-language window's
// input, on/off, size, shape and place. "자리 안내선": the region guides and
// placeholders drawn on Preview.
//
// Every change is one named function (ThemeSet, AccentSet, SafeProfile,
// NewsDate, NewsSettings, SignInput, SignOn, SignOff, SignSize, SignShape,
// SignMode, NewsGuides, NewsGuidePlaceholders); a refusal shows in a
// warning box. The window redraws from the engine on every input and news
// change and keeps no production state, only whether the operator chose
// "오늘" and the last defaults message. Saving the defaults writes the
// defaults file and replaces the in-memory defaults; the production stays.
//
// One window per program (open); it deletes itself when closed.
//
// Threads: GUI thread only.

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class NewsGraphicsWindow : public QDialog {
    Q_OBJECT

public:
    // The dialogs the window opens, one seam so that tests answer them: a
    // colour (invalid for a cancel) and a warning with one OK button. The
    // defaults are the platform's dialogs.
    struct Asks {
        std::function<QColor(const QColor& initial, QWidget* parent, const QString& title)> colour;
        std::function<void(QWidget* parent, const QString& title, const QString& text)> warning;
    };

    // The one window, built over parent on the first call (or after the
    // last one closed), shown, raised and activated; its page stays.
    static NewsGraphicsWindow* open(Engine& engine, QWidget* parent);

    NewsGraphicsWindow(Engine& engine, QWidget* parent);
    ~NewsGraphicsWindow() override;

    void setAsks(Asks asks);

    // Writes the engine's news state into every control.
    void refresh();
    // Runs the function; a refusal's message in a warning box.
    void call(const QString& function, const QString& value, const QString& input = QString());
    QString contrastText() const;
    // Saves the production's look as the defaults of new productions.
    void saveDefaults();

private:
    QWidget* buildThemePage();
    QWidget* buildSignPage();
    QWidget* buildGuidesPage();
    void chooseAccent();
    void sendPlaceholders();

    Engine& engine_;
    bool refreshing_ = false;
    QTabWidget* tabs_ = nullptr;
    QList<QRadioButton*> themeButtons_;
    QList<QLabel*> themeSamples_;
    QPushButton* accent_ = nullptr;
    QPushButton* accentReset_ = nullptr;
    QLabel* contrast_ = nullptr;
    QRadioButton* safeOnline_ = nullptr;
    QRadioButton* safeBroadcast_ = nullptr;
    QCheckBox* typography_ = nullptr;
    QCheckBox* warn_ = nullptr;
    QCheckBox* today_ = nullptr;
    QDateEdit* day_ = nullptr;
    bool followToday_ = true;
    QComboBox* signInput_ = nullptr;
    QCheckBox* signOn_ = nullptr;
    QRadioButton* size16_ = nullptr;
    QRadioButton* size8_ = nullptr;
    QRadioButton* shapeRect_ = nullptr;
    QRadioButton* shapeCircle_ = nullptr;
    QRadioButton* modeShrink_ = nullptr;
    QRadioButton* modeAbove_ = nullptr;
    QLabel* signNote_ = nullptr;
    QCheckBox* guides_ = nullptr;
    QList<QCheckBox*> placeholders_;
    QLabel* defaultsStatus_ = nullptr;
    Asks asks_;
};

} // namespace tolv::ui
