// An English run of the whole program with every window start-up can build
// opened once: the main window, the add-input picker on each of its pages,
// the input settings window on each tab for inputs of several kinds, the
// settings window on each page, the tool windows and the dialogs and
// editors the screen grabs open. Afterwards no Korean text may have gone
// without an English translation, and no button or label of a window open
// at a close-up showed its object name as its English text.
#include "app/tests/startuprig.h"
#include "i18n/languages.h"
#include "platform/web/webhost.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/toolsmenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

#include <QApplication>
#include <QtTest>

using namespace tolv;

class TestEnglish : public QObject {
    Q_OBJECT

private:
    test::StartupRig rig_;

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

    void closeTopLevels(QWidget* keep)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                noteNamedTexts(window);
            if (window != keep && window->isVisible())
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
        {
            QWidget parent;
            for (int type :
                 {ui::InputSelectDialog::NewsBar, ui::InputSelectDialog::LivePen, ui::InputSelectDialog::VideoCall}) {
                const ui::InputForm* form = ui::createInputForm(type, &parent);
                QVERIFY(form);
                rig_.add(form->addInputValue());
            }
        }
        // A window that asks modally is answered as cancelled, so that
        // every window opens in turn.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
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
            }
            picker.close();
        }

        // The input settings window on every tab for each input.
        for (const InputItem& input : rig_.engine().state().inputs) {
            for (int tab = 0; tab < ui::InputSettingsDialog::tabNames().size(); ++tab) {
                ui::InputSettingsDialog::openOnTab(main->context(), input.key, tab, main);
                QCoreApplication::processEvents();
            }
            closeTopLevels(main);
        }

        // The tool windows of the footer and the top bar.
        main->openStatistics();
        main->openShortcutPad();
        main->openRecordingInfo();
        main->openAudioEngine();
        main->openDiagnostics();
        main->openNetworkWindow();
        main->openStreamWindow(-1);
        QCoreApplication::processEvents();
        closeTopLevels(main);

        // The editors of the inputs (title, quote and news bar editors, the
        // drawing window) from each tile's input menu, and its cog menu.
        if (ui::InputBar* bar = main->inputBar()) {
            for (ui::InputTile* tile : bar->tiles()) {
                delete tile->createCogMenu();
                if (QMenu* menu = tile->createInputMenu()) {
                    if (!menu->actions().isEmpty() && menu->actions().first()->isEnabled())
                        menu->actions().first()->trigger();
                    delete menu;
                }
                QCoreApplication::processEvents();
            }
        }
        closeTopLevels(main);

        // The Tools menu's windows.
        {
            std::unique_ptr<QMenu> tools(ui::createToolsMenu(main->context(), main));
            for (QAction* action : tools->actions()) {
                if (action->isEnabled() && !action->data().isValid())
                    action->trigger();
                QCoreApplication::processEvents();
            }
        }
        closeTopLevels(main);

        const QStringList missing = i18n::missingLookups();
        // One key a line, line breaks written as \n.
        for (const QString& key : missing)
            qWarning("no English text: %s", qPrintable(QString(key).replace(u'\n', QStringLiteral("\\n"))));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without English").arg(missing.size())));
        namedTexts_.removeDuplicates();
        QVERIFY2(namedTexts_.isEmpty(),
                 qPrintable(QStringLiteral("texts that are object names: ") + namedTexts_.join(QStringLiteral(", "))));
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
