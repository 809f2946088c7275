// An English run of the whole program with every window start-up can build
// opened once: the main window, the add-input picker on each of its pages,
// the input settings window on each tab for inputs of several kinds, the
// settings window on each page, the tool windows and the dialogs and
// editors the screen grabs open, with a stream whose server drops every
// connection, so that the outputs' run-time texts (made with arguments)
// come up as well. Afterwards no Korean text may have gone without an
// English translation, no window open at a close-up may have shown Korean
// (nor the stream's status), no button or label of such a window showed its
// object name as its English text, no button, label or tab of a window on
// show was narrower than its text, and no button on show said nothing in
// words without a tool tip (an icon or a glyph alone). Every name the
// operator's guide (docs/guide.md) gives in bold is one this run showed: a
// window's title, a button, label, tab, list or menu entry, a tool tip, or
// a text of the web controller's pages.
#include "app/tests/startuprig.h"
#include "control/web/webcontroller.h"
#include "engine/settings/outputchoices.h"
#include "i18n/languages.h"
#include "news/bars/barstyles.h"
#include "news/bars/weather.h"
#include "platform/web/webhost.h"
#include "ui/desk/playlistwindow.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/news/newsui.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/toolsmenu.h"
#include "ui/titles/datasourcesdialog.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include <QApplication>
#include <QtTest>

using namespace tolv;

namespace {

// The width a single-line text needs in a font: its widest line.
int textWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A button's text without its mnemonic marks ("&Save" shows "Save").
QString shownButtonText(const QAbstractButton* button)
{
    QString text = button->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A push, tool or panel button whose face shows no word: an icon, a glyph
// ("●", "⚙") or nothing. Check boxes and radio buttons are named by their
// row; the scroll buttons of a tab bar, the buttons inside a line edit and
// a table's corner button are the toolkit's own.
bool saysNothing(const QAbstractButton* button)
{
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
        return false;
    const QWidget* parent = button->parentWidget();
    if (qobject_cast<const QTabBar*>(parent) || qobject_cast<const QLineEdit*>(parent)
        || qobject_cast<const QAbstractItemView*>(parent))
        return false;
    for (const QChar c : button->text()) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Hangul syllables and letters.
bool hasKorean(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F))
            return true;
    }
    return false;
}

// The texts the run showed, in the form the guide writes them: without
// mnemonic marks, blanks simplified, a trailing ":" or "..." left out.
class ShownTexts {
public:
    static QString plain(QString text)
    {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text = text.simplified();
        for (const QString& end : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral(":")}) {
            if (text.endsWith(end))
                text.chop(end.size());
        }
        return text.trimmed();
    }

    void note(const QString& text)
    {
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString shown = plain(line);
            if (!shown.isEmpty())
                texts_.insert(shown);
        }
    }

    void noteRich(const QString& text)
    {
        if (!Qt::mightBeRichText(text)) {
            note(text);
            return;
        }
        QTextDocument document;
        document.setHtml(text);
        note(document.toPlainText());
    }

    void noteMenu(const QMenu* menu, int depth = 0)
    {
        if (!menu || depth > 4)
            return;
        note(menu->title());
        for (const QAction* action : menu->actions()) {
            note(action->text());
            note(action->toolTip());
            noteMenu(action->menu(), depth + 1);
        }
    }

    // Every visible widget's texts, and the menus of its buttons.
    void noteWindow(const QWidget* window)
    {
        note(window->windowTitle());
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window))
                continue;
            noteRich(widget->toolTip());
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                note(button->text());
                if (const auto* push = qobject_cast<const QPushButton*>(widget))
                    noteMenu(push->menu());
                else if (const auto* tool = qobject_cast<const QToolButton*>(widget))
                    noteMenu(tool->menu());
            } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                noteRich(label->text());
            } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
                note(group->title());
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                note(edit->placeholderText());
            } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
                for (int i = 0; i < tabs->count(); ++i)
                    note(tabs->tabText(i));
            } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    note(combo->itemText(i));
            } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
                const QAbstractItemModel* model = view->model();
                if (!model)
                    continue;
                const int rows = std::min(model->rowCount(), 200);
                for (int c = 0; c < model->columnCount(); ++c) {
                    note(model->headerData(c, Qt::Horizontal).toString());
                    for (int r = 0; r < rows; ++r)
                        note(model->index(r, c).data().toString());
                }
            }
        }
    }

    // The text between the tags of a page.
    void notePage(const QByteArray& page)
    {
        static const QRegularExpression between(QStringLiteral(">([^<>]+)<"));
        QTextDocument entities;
        for (const QRegularExpressionMatch& m : between.globalMatch(QString::fromUtf8(page))) {
            entities.setHtml(m.captured(1));
            note(entities.toPlainText());
        }
    }

    bool contains(const QString& name) const { return texts_.contains(plain(name)); }

private:
    QSet<QString> texts_;
};

// Watches every window the run shows and reports each button, label and
// tab whose text is wider than the room its widget draws it in (a tab
// partly behind its bar's scroll buttons has only the part on show). A
// window is measured at its first paint after it, or a widget in it, was
// shown. Word-wrapped labels are left out; a text elided on purpose comes
// to its widget already shortened, so it fits.
class CutTextWatch : public QObject {
public:
    QStringList found;
    // Buttons on show that say nothing in words (an icon, a glyph or
    // nothing at all) and carry no tooltip either, as "Class: Widget#name".
    QStringList mute;
    // What the windows and menus on show said.
    ShownTexts shown;

    // Measures every visible widget of window now.
    void check(QWidget* window)
    {
        shown.noteWindow(window);
        const QString where = QString::fromLatin1(window->metaObject()->className());
        const auto note = [&](const QWidget* widget, const QString& text, int need, int room) {
            if (need <= room)
                return;
            found << QStringLiteral("%1: %2#%3 \"%4\" needs %5, has %6")
                         .arg(where, QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                              QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")))
                         .arg(need)
                         .arg(room);
        };
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && saysNothing(button) && button->toolTip().isEmpty())
                mute << QStringLiteral("%1: %2#%3 \"%4\"")
                            .arg(where, QString::fromLatin1(button->metaObject()->className()), button->objectName(),
                                 button->text());
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const QString text = shownButtonText(button);
            if (auto* panel = qobject_cast<ui::PanelButton*>(button)) {
                note(button, text, textWidth(theme::uiFont(panel->fontPixelSize, panel->bold), text),
                     panel->textRoom());
                continue;
            }
            // A push or tool button draws its text centred on its face, over
            // the style's padding if need be: the face is its room. A check
            // box or radio button has the part beside its indicator.
            int room = button->contentsRect().width();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            option.rect = button->rect();
            if (qobject_cast<QCheckBox*>(button)) {
                room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
            } else if (qobject_cast<QRadioButton*>(button)) {
                room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
            } else if (auto* tool = qobject_cast<QToolButton*>(button);
                       tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
                continue;
            }
            // An icon beside the text takes its share of the face (one
            // above it, as a tool button may show it, takes none).
            const auto* tool = qobject_cast<QToolButton*>(button);
            if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon))
                room -= button->iconSize().width() + 4;
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu())
                room -= button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
            note(button, text, textWidth(button->font(), text), room);
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
                continue;
            int room = label->contentsRect().width() - 2 * label->margin();
            if (label->indent() > 0)
                room -= label->indent();
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            int need = 0;
            if (rich) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                document.setHtml(label->text());
                need = int(std::ceil(document.idealWidth()));
            } else {
                need = textWidth(label->font(), label->text());
            }
            note(label, label->text(), need, room);
        }
        for (QTabBar* bar : window->findChildren<QTabBar*>()) {
            if (!bar->isVisible())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                const QRect rect = bar->tabRect(i);
                if (!bar->isTabVisible(i) || rect.isEmpty() || bar->tabText(i).isEmpty())
                    continue;
                QStyleOptionTab option;
                option.initFrom(bar);
                option.rect = rect;
                option.text = bar->tabText(i);
                option.icon = bar->tabIcon(i);
                option.iconSize = bar->iconSize();
                option.shape = bar->shape();
                option.documentMode = bar->documentMode();
                const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
                const bool vertical = bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast
                    || bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
                QString shown = bar->tabText(i);
                shown.remove(QLatin1Char('&'));
                const QRect onShow = text.intersected(bar->rect());
                note(bar, shown, textWidth(bar->font(), shown), vertical ? onShow.height() : onShow.width());
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (const auto* menu = qobject_cast<const QMenu*>(widget))
                shown.noteMenu(menu);
            dirty_.insert(widget->window());
        } else if (event->type() == QEvent::Paint) {
            QWidget* window = widget->window();
            if (dirty_.remove(window) && window->isVisible())
                check(window);
        }
        return false;
    }

private:
    QSet<QWidget*> dirty_;
};

} // namespace

class TestEnglish : public QObject {
    Q_OBJECT

private:
    test::StartupRig rig_;
    CutTextWatch cutTexts_;

    // Buttons and labels whose English text is their own object name (a
    // translation taken from a name, not a wording), as "Class#name".
    QStringList namedTexts_;

    void noteNamedTexts(QWidget* window)
    {
        static const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
        const auto note = [this, window](const QWidget* widget, const QString& text) {
            if (!text.isEmpty() && text == widget->objectName() && identifier.match(text).hasMatch())
                namedTexts_ << QStringLiteral("%1: %2#%3").arg(window->metaObject()->className(),
                                                               widget->metaObject()->className(), text);
        };
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            note(button, button->text());
        for (const QLabel* label : window->findChildren<QLabel*>())
            note(label, label->text());
    }

    // Korean texts on show, as "Class: Widget#name \"text\"".
    QStringList koreanTexts_;

    // The display texts of a model's first 200 rows and their header.
    template <typename Note>
    static void noteModel(const QWidget* widget, const QAbstractItemModel* model, const Note& note)
    {
        if (!model)
            return;
        const int rows = std::min(model->rowCount(), 200);
        for (int c = 0; c < model->columnCount(); ++c) {
            note(widget, model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < rows; ++r)
                note(widget, model->index(r, c).data().toString());
        }
    }

    void noteKoreanTexts(QWidget* window)
    {
        const QString where = QString::fromLatin1(window->metaObject()->className());
        const auto note = [&](const QWidget* widget, const QString& text) {
            if (hasKorean(text))
                koreanTexts_ << QStringLiteral("%1: %2#%3 \"%4\"")
                                    .arg(where, QString::fromLatin1(widget->metaObject()->className()),
                                         widget->objectName(), QString(text).replace(u'\n', QStringLiteral("\\n")));
        };
        note(window, window->windowTitle());
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window))
                continue;
            note(widget, widget->toolTip());
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                note(widget, button->text());
            else if (const auto* label = qobject_cast<const QLabel*>(widget))
                note(widget, label->text());
            else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
                note(widget, edit->text() + u'\n' + edit->placeholderText());
            else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
                for (int i = 0; i < tabs->count(); ++i)
                    note(widget, tabs->tabText(i));
            else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    note(widget, combo->itemText(i));
            else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
                note(widget, plain->toPlainText() + u'\n' + plain->placeholderText());
            else if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
                note(widget, rich->toPlainText() + u'\n' + rich->placeholderText());
            else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
                     view && !qobject_cast<const QHeaderView*>(widget))
                noteModel(widget, view->model(), note);
        }
    }

    // Shows each page of the window's tab widgets in turn and measures it
    // (a window may close itself on the way).
    void checkEveryPage(QWidget* window)
    {
        const QPointer<QWidget> guard(window);
        const QList<QTabWidget*> all = window->findChildren<QTabWidget*>();
        const QList<QPointer<QTabWidget>> tabWidgets(all.cbegin(), all.cend());
        for (const QPointer<QTabWidget>& tabs : tabWidgets) {
            if (!tabs || !tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; tabs && guard && i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || i == shown)
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                if (guard && guard->isVisible()) {
                    cutTexts_.check(guard);
                    noteKoreanTexts(guard);
                }
            }
            if (tabs)
                tabs->setCurrentIndex(shown);
        }
    }

    void closeTopLevels(QWidget* keep)
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        const QList<QPointer<QWidget>> windows(all.cbegin(), all.cend());
        for (const QPointer<QWidget>& window : windows) {
            if (window && window->isVisible()) {
                noteNamedTexts(window);
                noteKoreanTexts(window);
                cutTexts_.check(window);
                checkEveryPage(window);
            }
            if (window && window != keep && window->isVisible())
                window->close();
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(rig_.prepareHome());
        QVERIFY(rig_.start({QStringLiteral("--language"), QStringLiteral("en")}));
        QCOMPARE(i18n::current(), QStringLiteral("en"));
        qApp->installEventFilter(&cutTexts_);
    }

    void cleanupTestCase() { rig_.stop(); }

    void everyWindowSpeaksEnglish()
    {
        ui::MainWindow* main = rig_.startup->mainWindow();
        QVERIFY(main);
        main->setAttribute(Qt::WA_ShowWithoutActivating);
        main->show();
        QCoreApplication::processEvents();

        // Inputs of the kinds whose settings tabs differ.
        const QStringList kinds{QStringLiteral("Colour|#2060c0"), QStringLiteral("Title|tolv.lowerthird.blue"),
                                QStringLiteral("Quote|Template=sns"), QStringLiteral("Blank|")};
        for (const QString& kind : kinds)
            rig_.add(kind);
        // The kinds whose value the picker's own page makes.
        QString newsBarKey;
        {
            QWidget parent;
            for (int type :
                 {ui::InputSelectDialog::NewsBar, ui::InputSelectDialog::LivePen, ui::InputSelectDialog::VideoCall}) {
                const ui::InputForm* form = ui::createInputForm(type, &parent);
                QVERIFY(form);
                const QString key = rig_.add(form->addInputValue());
                if (type == ui::InputSelectDialog::NewsBar)
                    newsBarKey = key;
            }
        }
        // A ranked and a breaking headline in the news bar made in English,
        // with breaking news on: the words it draws for them are English, and
        // its editor (opened below) lists them.
        for (const char* line : {"2|Fares frozen until next year", "!|Storm warning for the coast"})
            QVERIFY(rig_.call(QStringLiteral("HeadlineAdd"), newsBarKey, QString::fromUtf8(line)).ok);
        QVERIFY(rig_.call(QStringLiteral("HeadlineBreakingOn"), newsBarKey).ok);
        {
            const InputItem* bar = nullptr;
            for (const InputItem& input : rig_.engine().state().inputs)
                if (input.key.toString(QUuid::WithoutBraces) == newsBarKey)
                    bar = &input;
            QVERIFY(bar);
            const news::NewsBarSettings& settings = bar->newsBar;
            QCOMPARE(settings.language, QStringLiteral("en"));
            QVERIFY(settings.breaking);
            QStringList drawn{news::breakingWord(settings.language)};
            for (const news::HeadlineItem& item : settings.items) {
                drawn << news::kickerLabel(item, settings.breaking, settings.language)
                      << news::kickerLabel(item, false, settings.language);
            }
            QVERIFY2(drawn.contains(QStringLiteral("#2")) && drawn.contains(QStringLiteral("Breaking")),
                     qPrintable(drawn.join(u',')));
            for (const QString& word : std::as_const(drawn))
                QVERIFY2(!hasKorean(word), qPrintable(word));
        }
        // A window that asks modally is answered as cancelled, so that
        // every window opens in turn.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(50);
        QCoreApplication::processEvents();

        // The grabs open the settings pages, the dialogs, the picker's
        // pages, the tool, replay, call, title and output windows.
        QTemporaryDir grabs;
        QVERIFY(grabs.isValid());
        main->grabSettings(grabs.path());
        closeTopLevels(main);

        // The picker on every page.
        {
            ui::InputSelectDialog picker(int(rig_.engine().state().inputs.size()), main, &rig_.engine());
            picker.setAttribute(Qt::WA_ShowWithoutActivating);
            picker.show();
            for (int type = ui::InputSelectDialog::Camera; type <= ui::InputSelectDialog::MobileCapture; ++type) {
                picker.selectType(ui::InputSelectDialog::Type(type));
                QCoreApplication::processEvents();
                // Read now: a busy machine may paint only the last page.
                cutTexts_.shown.noteWindow(&picker);
            }
            picker.close();
        }

        // The input settings window on every tab for each input.
        for (const InputItem& input : rig_.engine().state().inputs) {
            for (int tab = 0; tab < ui::InputSettingsDialog::tabNames().size(); ++tab) {
                ui::InputSettingsDialog::openOnTab(main->context(), input.key, tab, main);
                QCoreApplication::processEvents();
                for (ui::InputSettingsDialog* window : ui::InputSettingsDialog::openWindows())
                    cutTexts_.shown.noteWindow(window);
            }
            closeTopLevels(main);
        }

        // A stream whose server drops every connection: it fails and waits
        // to reconnect, and its window shows its status and event log.
        QTcpServer dropping;
        QVERIFY(dropping.listen(QHostAddress::LocalHost, 0));
        connect(&dropping, &QTcpServer::newConnection, &dropping, [&dropping] {
            while (QTcpSocket* socket = dropping.nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
        });
        rig_.streamTo(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(dropping.serverPort()), QStringLiteral("english"));
        QVERIFY(rig_.call(QStringLiteral("StartStreaming"), QString(), QStringLiteral("0")).ok);
        QTRY_VERIFY_WITH_TIMEOUT(rig_.engine().state().outputs.streams[0].status == StreamStatus::Reconnecting,
                                 60000);
        const QString streamText = rig_.engine().state().outputs.streams[0].message;
        QVERIFY2(!hasKorean(streamText), qPrintable(streamText));

        // The tool windows of the footer and the top bar.
        main->openStatistics();
        main->openShortcutPad();
        main->openRecordingInfo();
        main->openAudioEngine();
        main->openDiagnostics();
        main->openNetworkWindow();
        main->openStreamWindow(-1);
        main->openStreamWindow(0);
        QCoreApplication::processEvents();
        closeTopLevels(main);
        QVERIFY(rig_.call(QStringLiteral("StopStreaming"), QString(), QStringLiteral("0")).ok);

        // The editors of the inputs (title, quote and news bar editors, the
        // drawing window) from each tile's input menu, and its cog menu.
        if (ui::InputBar* bar = main->inputBar()) {
            for (ui::InputTile* tile : bar->tiles()) {
                delete tile->createCogMenu();
                if (QMenu* menu = tile->createInputMenu()) {
                    // What a right click on the tile shows.
                    cutTexts_.shown.noteMenu(menu);
                    if (!menu->actions().isEmpty() && menu->actions().first()->isEnabled())
                        menu->actions().first()->trigger();
                    delete menu;
                }
                QCoreApplication::processEvents();
            }
        }
        closeTopLevels(main);

        // The Tools menu's windows, the news ones among them, and the
        // play list window.
        {
            std::unique_ptr<QMenu> tools(ui::createToolsMenu(main->context(), main));
            ui::newsui::addToolsMenuItems(tools.get(), main->context(), main);
            for (QAction* action : tools->actions()) {
                if (action->isEnabled() && !action->data().isValid())
                    action->trigger();
                QCoreApplication::processEvents();
            }
        }
        ui::PlayListWindow::openFor(main->context(), main);
        QCoreApplication::processEvents();
        closeTopLevels(main);

        // What the operator's guide walks through besides: the menus of the
        // bars' buttons, opened with a click on each arrow and on the file
        // and tools buttons; the recording and streaming settings; a new
        // data source's own window; the web controller's pages.
        {
            QList<QPointer<ui::PanelButton>> arrows;
            for (ui::PanelButton* button : main->findChildren<ui::PanelButton*>()) {
                if (button->arrow != 0 && button->isVisible())
                    arrows << button;
            }
            for (const QPointer<ui::PanelButton>& button : std::as_const(arrows)) {
                if (button && button->isVisible())
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->arrowRect().center());
                QCoreApplication::processEvents();
            }
            QVERIFY(arrows.size() >= 8);
            auto* file = main->findChild<ui::FileMenuButton*>();
            QVERIFY(file);
            QTest::mouseClick(file, Qt::LeftButton);
            auto* footer = main->findChild<ui::FooterBar*>();
            QVERIFY(footer);
            QTest::mouseClick(footer->toolsButton, Qt::LeftButton);
            QCoreApplication::processEvents();
            {
                ui::RecordingSetupDialog setup(rig_.engine().settings(), QString(), main);
                setup.show();
                QCoreApplication::processEvents();
                cutTexts_.shown.noteWindow(&setup);
            }
            QVERIFY(main->outputUi());
            main->outputUi()->openStreamingSettings(0);
            QCoreApplication::processEvents();
            ui::DataSourcesDialog* sources = ui::DataSourcesDialog::open(main->context(), main);
            auto* add = sources->findChild<QToolButton*>(QStringLiteral("addSource"));
            QVERIFY(add && add->menu() && !add->menu()->actions().isEmpty());
            // The source's window asks modally: it is read, then cancelled.
            QTimer::singleShot(0, this, [this] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    cutTexts_.shown.noteWindow(modal);
            });
            add->menu()->actions().first()->trigger();
            QCoreApplication::processEvents();
            closeTopLevels(main);
            cutTexts_.shown.notePage(control::WebController::shortcutsPage(rig_.engine()));
            cutTexts_.shown.notePage(control::WebController::controllerPage());
            cutTexts_.shown.notePage(control::WebController::tallyListPage(rig_.engine()));
        }

        const QStringList missing = i18n::missingLookups();
        // One key a line, line breaks written as \n.
        for (const QString& key : missing)
            qWarning("no English text: %s", qPrintable(QString(key).replace(u'\n', QStringLiteral("\\n"))));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without English").arg(missing.size())));
        koreanTexts_.removeDuplicates();
        for (const QString& line : std::as_const(koreanTexts_))
            qWarning("Korean on show: %s", qPrintable(line));
        QVERIFY2(koreanTexts_.isEmpty(), qPrintable(QStringLiteral("%1 Korean texts on show").arg(koreanTexts_.size())));
        namedTexts_.removeDuplicates();
        QVERIFY2(namedTexts_.isEmpty(),
                 qPrintable(QStringLiteral("texts that are object names: ") + namedTexts_.join(QStringLiteral(", "))));
        QStringList cut = cutTexts_.found;
        cut.removeDuplicates();
        for (const QString& line : std::as_const(cut))
            qWarning("cut text: %s", qPrintable(line));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts wider than their widgets").arg(cut.size())));
        QStringList mute = cutTexts_.mute;
        mute.removeDuplicates();
        for (const QString& line : std::as_const(mute))
            qWarning("button without words or tooltip: %s", qPrintable(line));
        QVERIFY2(mute.isEmpty(), qPrintable(QStringLiteral("%1 buttons without words or tooltip").arg(mute.size())));
    }

    // After the run of every window (the function before): each name the
    // guide gives in bold ("**Add Input**") was on show.
    void guideNamesAreShown()
    {
        QFile file(QStringLiteral(ZEVO_GUIDE));
        QVERIFY2(file.open(QIODevice::ReadOnly), ZEVO_GUIDE);
        const QString guide = QString::fromUtf8(file.readAll());
        static const QRegularExpression bold(QStringLiteral("\\*\\*([^*\\n]+)\\*\\*"));
        QStringList names;
        for (const QRegularExpressionMatch& m : bold.globalMatch(guide))
            names << m.captured(1);
        names.removeDuplicates();
        QVERIFY2(names.size() >= 60, qPrintable(QString::number(names.size())));
        QStringList unseen;
        for (const QString& name : std::as_const(names)) {
            if (!cutTexts_.shown.contains(name))
                unseen << name;
        }
        for (const QString& name : std::as_const(unseen))
            qWarning("the guide names what no window showed: %s", qPrintable(name));
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv)
{
    tolv::platform::prepareWebHosts();
    QApplication app(argc, argv);
    TestEnglish test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_english.moc"
