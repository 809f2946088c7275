// The Layers page, its overlay and the copy-settings dialog offscreen,
// driven with clicks, keys, drags and drops and checked against the calls
// the engine received and what it then holds: user templates (add, apply,
// remove, unparsable entries), export and import, number label drags, the
// pickers, drops of files and inputs (news boxes included), the template
// grid's rebuild, the page height; the overlay's picking, moves, resizes and
// picture; the dialog's groups, sources and buttons.
#include "engine/engine.h"
#include "news/core/layout/layoutpresets.h"
#include "ui/inputtabs/copyfromdialog.h"
#include "ui/inputtabs/layerdesigner.h"
#include "ui/inputtabs/layerstab.h"
#include "ui/inputtabs/tests/videotabstest.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/parts/inputsettingsparts.h"
#include "ui/kit/layoutgrid.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/theme/theme.h"
#include "video/layerpositions.h"
#include "video/positionmath.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStaticText>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tolv;
using ui::CopyFromDialog;
using ui::LayerDesigner;
using ui::LayersTab;

namespace {

// The braces-free spelling is what this document uses for function targets, for the keys inside
// function values and for drag data. Expected strings are built with it too, so another format
// here would break the text comparisons with sent().
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Inputs "A", "B", "Cam" (colours) and a page for A over a 488 x 278 host
// picture, which shows the 1920 x 1080 frame at (4, 4), 480 x 270.
struct Rig {
    // The order matters: the production and its inputs exist before the page is built for keys[0],
    // and the page is shown and resized before events are processed, so a test starts from a
    // laid-out page. The spy comes last, so nothing executed during this set-up appears in sent().
    Rig()
    {
        engine.newProduction();
        keys = loadInputs(engine, {{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "Cam"}});
        host.resize(488, 278);
        host.show();
        tab = std::make_unique<LayersTab>(engine, keys[0], &host);
        tab->resize(1100, 330);
        tab->show();
        QCoreApplication::processEvents();
        spy = std::make_unique<QSignalSpy>(&engine, &Engine::functionExecuted);
    }

    // Calls function on input A and lets the page react. A failing QVERIFY2 marks the test as
    // failed but returns from this helper alone, so the calling test runs on.
    void run(const QString& function, const QString& value)
    {
        QVERIFY2(ui::callFunction(engine, function, keyText(keys[0]), value).ok, qPrintable(function + value));
        QCoreApplication::processEvents();
    }
    // Looks the input up anew on each call, so a test sees the engine's present state even after
    // loadPresetData. The key must exist, because the result is dereferenced unchecked.
    const InputItem& item() const { return *engine.input(keys[0]); }
    // Layers are numbered from 1 as in the function names, while the list counts from 0: layer(10)
    // reads index 9. Numbers outside the list trip the assertion in at().
    const VideoLayer& layer(int n) const { return item().video.layers.at(n - 1); }
    // "function value" of every call since the rig was made or cleared.
    QStringList sent() const
    {
        // The call's input is left out, so these strings do not show which input was addressed;
        // the copy dialog test, which cares about the target, builds its own list. Calls stay in
        // the order they ran, and tests compare the whole list to prove that nothing else went
        // out.
        QStringList calls;
        for (const QList<QVariant>& row : *spy) {
            const FunctionCall call = row.at(0).value<FunctionCall>();
            calls.append(call.function + QLatin1Char(' ') + call.value);
        }
        return calls;
    }
    void clear() { spy->clear(); }

    template <class T> T* child(const QString& name) const { return tab->findChild<T*>(name); }
    QListWidget* list() const { return child<QListWidget>(QStringLiteral("layerTemplates")); }
    QPushButton* button(const QString& text) const
    {
        // Finds a button by its exact visible label, the first match winning. Callers hand the
        // result straight to a mouse click, so a changed label ends in a null widget there.
        for (QPushButton* b : tab->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    // Clicks the cell whose UserRole data equals key, as a user would. The event goes to the
    // viewport, because an item view takes its mouse input there and visualItemRect() is in
    // viewport coordinates. A key that no cell has fails the test.
    void clickCell(const QString& key)
    {
        QListWidget* l = list();
        for (int row = 0; row < l->count(); ++row) {
            if (l->item(row)->data(Qt::UserRole).toString() == key) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
                return;
            }
        }
        QFAIL(qPrintable(key));
    }
    // Gives the tool tips, in list order, of the cells whose key starts with "user:". The tests
    // expect the tool tip to be the template's name, so this stands for the user templates on
    // show.
    QStringList userCells() const
    {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->item(row)->data(Qt::UserRole).toString().startsWith(QLatin1String("user:")))
                names.append(list()->item(row)->toolTip());
        }
        return names;
    }

    // Declaration order is also lifetime order: the clock exists before the engine that is built
    // from it, and destruction runs backwards.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QList<QUuid> keys;
    QWidget host;
    // The page has two owners, this pointer and its Qt parent host. Being declared after host, it
    // is destroyed first and takes itself off the parent's child list; with the two swapped, host
    // would delete the page and this pointer would delete it again.
    std::unique_ptr<LayersTab> tab;
    std::unique_ptr<QSignalSpy> spy;
};

// Answers the next text dialog with text, keeping whether one came.
void answerName(const QString& text, bool* asked)
{
    // The zero-time timer fires inside the event loop that the modal dialog runs, so this must be
    // called before the click that opens the dialog, which blocks until it is answered. With no
    // text dialog up at that moment it gives up and leaves *asked as it was. The pointer has to
    // stay valid until the timer has fired.
    QTimer::singleShot(0, [text, asked] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *asked = true;
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Answers the next file dialog with path.
void answerFile(const QString& path, QString* title)
{
    // Armed before the click, like answerName, and it tries once. An untouched title therefore
    // means that no file dialog was active when the timer fired.
    QTimer::singleShot(0, [path, title] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        dialog->selectFile(path);
        // QFileDialog::accept() is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Answers the next question box (polled on zero-time timers for up to 5 s)
// with its Yes or No button, noting its text.
void answerQuestion(bool yes, QString* text, QDeadlineTimer deadline = QDeadlineTimer(5000))
{
    // Unlike the other two helpers this one re-arms itself, because the box may come up only after
    // another dialog, such as the file dialog, has been answered. The deadline is handed on by
    // value, so the 5 seconds count from the first call and do not start again on each try. When
    // they run out, text stays untouched.
    QTimer::singleShot(0, [yes, text, deadline] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (!deadline.hasExpired())
                answerQuestion(yes, text, deadline);
            return;
        }
        *text = box->text();
        // The box has to offer standard Yes and No buttons, as button() returns null for one it
        // does not have.
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that needs
// to tell them apart must check for the file itself.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends an enter and then a drop at the widget's centre, straight to the widget and without a real
// drag. The drop is sent whether or not the enter was accepted. Both events are handled before
// this returns, and data still belongs to the caller.
void sendDrop(QWidget* target, QMimeData* data)
{
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Makes the data that dragging an input carries: its key as Latin-1 text under kInputKeyMime. The
// caller owns the object and has to delete it.
QMimeData* keyData(const QUuid& key)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ui::kInputKeyMime), keyText(key).toLatin1());
    return data;
}

// Turns a fraction of the output frame into an overlay point. With the rig's own host size,
// px(0.25, 0.25) is (4 + 120, 4 + 67.5), rounded to (124, 72). It does not hold once a test has
// resized the host.
QPoint px(double x, double y)
{
    return QPoint(int(std::lround(4 + x * 480)), int(std::lround(4 + y * 270)));
}

// A busy picture for the overlay to paint over, opaque or partly
// transparent, so that every blend of its outlines shows.
QImage busyPicture(QSize size, bool opaque)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The see-through variant runs through the alpha values instead of using one: the
            // pixel at (60, 10) gets (300 + 30) % 256 = 74, the one at (0, 0) gets 0. The format
            // stores colours already multiplied by alpha, hence qPremultiply on the value given to
            // setPixel.
            const int alpha = opaque ? 255 : (x * 5 + y * 3) % 256;
            picture.setPixel(x, y, qPremultiply(qRgba((x * 37 + y * 11) % 256, (x * x + y * 7) % 256, (x ^ y) & 255,
                                                      alpha)));
        }
    }
    return picture;
}

// The overlay's look drawn straight onto a picture by a painter with no
// clip: a white dashed hairline (aliased when upright) round each layer, a
// solid orange 2-pixel outline round the selected one, and each number in
// its box at the outline's top left.
QImage drawnOutlines(const LayerDesigner* overlay, QImage picture, int selected)
{
    // picture is a by-value copy, so painting detaches it and the caller's image stays as it was.
    // Pens, hints, box size and drawing order have to follow the overlay's own painting exactly,
    // because the result is compared pixel by pixel; a change to the overlay's look needs the same
    // change here.
    QPainter painter(&picture);
    painter.setFont(theme::uiFont(11, true));
    const QColor orange(0xF0, 0x8A, 0x24);
    // Going up from 1 paints higher numbers over lower ones. The selected layer gets no pass of
    // its own at the end, so later outlines may cross its orange one.
    for (int n = 1; n <= 10; ++n) {
        const QPolygonF quad = overlay->layerQuad(n);
        if (quad.isEmpty())
            continue;
        const QRectF bound = quad.boundingRect();
        // A quad counts as upright when each corner lies within 0.01 of a vertical and of a
        // horizontal side of the bounding box. A rectangle turned by 17 degrees fails, since its
        // corners touch one side each; one turned by 90 degrees still passes.
        const bool upright = std::all_of(quad.begin(), quad.end(), [&bound](const QPointF& c) {
            return (std::abs(c.x() - bound.left()) < 0.01 || std::abs(c.x() - bound.right()) < 0.01)
                && (std::abs(c.y() - bound.top()) < 0.01 || std::abs(c.y() - bound.bottom()) < 0.01);
        });
        QPen dashes(QColor(255, 255, 255, 170), 1, Qt::DashLine);
        // A cosmetic pen keeps its width under any transform and makes Qt take its own path for
        // thin lines, so this flag affects the very pixels being compared.
        dashes.setCosmetic(true);
        painter.setPen(n == selected ? QPen(orange, 2) : dashes);
        painter.setRenderHint(QPainter::Antialiasing, !upright);
        painter.drawPolygon(quad);
        // Smoothing goes back on for the box and the number, even where the upright outline was
        // drawn without it.
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The box hangs on the bounding rectangle's corner, which for a rotated layer is not a
        // corner of the outline itself.
        const QRectF box(bound.topLeft(), QSizeF(18, 16));
        painter.fillRect(box, n == selected ? orange : QColor(0, 0, 0, 160));
        painter.setPen(Qt::white);
        QStaticText number(QString::number(n));
        number.setTextFormat(Qt::PlainText);
        // Preparing with the painter's font makes size() measure the number in that font.
        // Otherwise the offset below would come from the default font and the number would sit off
        // centre.
        number.prepare(QTransform(), painter.font());
        painter.drawStaticText(box.center() - QPointF(number.size().width() / 2, number.size().height() / 2), number);
    }
    return picture;
}

// Sends a move with the held buttons stated outright: a move has no button of its own, so drag
// code has to read them from the buttons argument. Delivery is immediate, and the point may lie
// outside the widget, which the resize test uses.
void moveWith(QWidget* widget, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     modifiers);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

// Each test builds its own engine and page, so the tests share little beyond the user template
// file on disk, which init() clears, and the installed input settings parts, which the one test
// that replaces them puts back to empty.
class LayersTabTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends the standard locations to separate test folders, so a run does not write
        // among the user's real application data. It has to come before a path is asked for. If
        // the check below fails, Qt Test skips the test functions.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(test::prepareVideoTabs());
    }
    // Runs before every test function and every data row. It can remove a file but not a folder,
    // so the test that puts a folder at this path takes it away itself.
    void init() { QFile::remove(LayersTab::userTemplatePath()); }

    // The template thumbnails come from the picture pool: blank cells at
    // first, each then the template's own picture; a fill made again drops
    // what comes for the earlier one.
    void templateThumbnailsComeLater()
    {
        Rig r;
        QListWidget* list = r.list();
        const int builtins = int(video::builtinLayerTemplates().size());
        QVERIFY(builtins >= 2);
        // Waits with the event loop running, since the pictures arrive through it; a plain
        // comparison here would read blank cells.
        QTRY_COMPARE(r.tab->thumbnailsPending(), 0);
        const QSize size = list->iconSize();
        // Relies on the built-in templates filling the first rows in their own order, so row i
        // shows template i.
        for (int i = 0; i < builtins; ++i) {
            // Image equality takes the pixel format into account, so the icon's picture is brought
            // to the format that the expected one is compared in.
            const QImage shown = list->item(i)->icon().pixmap(size).toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown, LayersTab::templateIcon(video::builtinLayerTemplates().at(i), size));
        }
        // A second fill: blank until its own pictures come.
        r.run(QStringLiteral("SetLayer"), QStringLiteral("2,") + keyText(r.keys[1]));
        bool asked = false;
        answerName(QStringLiteral("x"), &asked);
        QTest::mouseClick(r.button(QStringLiteral("추가")), Qt::LeftButton);
        QVERIFY(asked);
        // Checked straight after the click: events handled in between could already deliver the
        // new pictures, and then neither this check nor the blank one below would hold.
        QVERIFY(r.tab->thumbnailsPending() > 0);
        const QImage blank = list->item(0)->icon().pixmap(size).toImage();
        // An alpha of 0 in the middle shows that the old picture is gone and the new one has not
        // come yet.
        QCOMPARE(qAlpha(blank.pixel(size.width() / 2, size.height() / 2)), 0);
        QTRY_COMPARE(r.tab->thumbnailsPending(), 0);
        QCOMPARE(list->item(0)->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 LayersTab::templateIcon(video::builtinLayerTemplates().at(0), size));
    }

    // --- user templates ------------------------------------------------------

    void addWithNoLayerInputAsksNothing()
    {
        Rig r;
        bool asked = false;
        answerName(QStringLiteral("x"), &asked);
        QTest::mouseClick(r.button(QStringLiteral("추가")), Qt::LeftButton);
        // Gives the timer armed by answerName its turn while asked is still in scope. If a dialog
        // had been opened, asked would be true by now.
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(LayersTab::userTemplatePath()));
        QVERIFY(r.userCells().isEmpty());
    }

    void userTemplateKeepsLayersWithInputsAndAppliesThemAlone()
    {
        Rig r;
        // Layers 2 and 5 get inputs, while layer 7 gets a position alone. The stored template is
        // therefore expected to hold the pairs for 2 and 5, in that order.
        r.run(QStringLiteral("SetLayer"), QStringLiteral("2,") + keyText(r.keys[1]));
        r.run(QStringLiteral("SetLayer"), QStringLiteral("5,") + keyText(r.keys[2]));
        r.run(QStringLiteral("SetLayer5Rectangle"), QStringLiteral("960,0,960,540"));
        r.run(QStringLiteral("SetLayer7Rectangle"), QStringLiteral("0,0,480,270")); // no input: left out
        bool asked = false;
        answerName(QStringLiteral("Mine"), &asked);
        QTest::mouseClick(r.button(QStringLiteral("추가")), Qt::LeftButton);
        QVERIFY(asked);
        const QList<video::LayerTemplate> stored = LayersTab::loadUserTemplates();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).name, QStringLiteral("Mine"));
        QCOMPARE(stored.at(0).positions.size(), 2);
        QCOMPARE(stored.at(0).positions.at(0).first, 2);
        QCOMPARE(stored.at(0).positions.at(1).first, 5);
        QCOMPARE(stored.at(0).positions.at(1).second, r.layer(5).position);
        QCOMPARE(r.userCells(), QStringList{"Mine"});

        // Applying it moves every other layer back to the default position.
        r.clear();
        r.clickCell(QStringLiteral("user:0"));
        // One call carries the whole template. Layers that are missing from it are reset by the
        // engine, not by further calls from the page.
        QCOMPARE(r.sent(), QStringList{"SetLayerPositions " + video::positionsToJson(stored.at(0).positions)});
        // Layer 7 was at 480 x 270 and is not in the template, so being back at the default shows
        // that applying does more than set the listed layers.
        QCOMPARE(r.layer(7).position, video::defaultLayerPosition());
        QCOMPARE(r.layer(5).position, stored.at(0).positions.at(1).second);
    }

    // "news", "blank" and "label" are short words that the test body turns into cells; the other
    // values are cell keys as they stand. Every row but the last selects something that is no user
    // template, so Remove must leave both names.
    void removeAndUnparsableEntries_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("built-in") << "builtin:3" << QStringList{"First", "Second"};
        QTest::newRow("news preset") << "news" << QStringList{"First", "Second"};
        QTest::newRow("blank") << "blank" << QStringList{"First", "Second"};
        QTest::newRow("group label") << "label" << QStringList{"First", "Second"};
        QTest::newRow("user 0") << "user:0" << QStringList{"Second"};
    }
    void removeAndUnparsableEntries()
    {
        QFETCH(QString, cell);
        QFETCH(QStringList, left);
        // The middle element's positions do not parse: it is not shown.
        const QByteArray file = R"([{"name":"First","positions":[{"layer":1,"zoomX":0.5,"zoomY":0.5}]},
            {"name":"Broken","positions":[{"layer":42}]},
            {"name":"Second","positions":[{"layer":2,"panX":1}]}])";
        // The folder may not exist yet on a first run. The file has to be written before the Rig
        // is made, because the cells are checked as soon as the page is up.
        QDir().mkpath(QFileInfo(LayersTab::userTemplatePath()).absolutePath());
        QFile out(LayersTab::userTemplatePath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        Rig r;
        // With "Broken" left out, "Second" is the second user cell, though it is the third element
        // of the file.
        QCOMPARE(r.userCells(), (QStringList{"First", "Second"}));
        QListWidget* list = r.list();
        if (cell == QLatin1String("blank") || cell == QLatin1String("label")) {
            // Neither can be made current by a click: the last clicked cell stays.
            r.clickCell(QStringLiteral("builtin:0"));
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                // Blank fillers and group labels both have no item flags; accessible text is what
                // sets a label apart.
                const bool label = !item->data(Qt::AccessibleTextRole).toString().isEmpty();
                if (item->flags() == Qt::NoItemFlags && label == (cell == QLatin1String("label"))) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
                    break;
                }
            }
        } else if (cell == QLatin1String("news")) {
            r.clickCell(QStringLiteral("news:t111,card"));
        } else {
            r.clickCell(cell);
        }
        QTest::mouseClick(r.button(QStringLiteral("제거")), Qt::LeftButton);
        QCOMPARE(r.userCells(), left);
        // Removing a user template rewrites the file from the entries that did parse, which leaves
        // one element here out of three.
        if (cell == QLatin1String("user:0")) {
            // The rewrite leaves the unparsable element out.
            const QJsonArray written = QJsonDocument::fromJson(readAll(LayersTab::userTemplatePath())).array();
            QCOMPARE(written.size(), 1);
            QCOMPARE(written.at(0).toObject().value("name").toString(), QStringLiteral("Second"));
        } else {
            // The comparison is byte for byte: had the file been written again, "Broken" would be
            // gone and the line breaks would differ.
            QCOMPARE(readAll(LayersTab::userTemplatePath()), file);
        }
    }

    // --- import and export ---------------------------------------------------

    void exportWritesAllTenAndImportGivesThemBack()
    {
        QTemporaryDir folder;
        Rig r;
        r.run(QStringLiteral("SetLayer"), QStringLiteral("1,") + keyText(r.keys[1]));
        r.run(QStringLiteral("SetLayer1Rectangle"), QStringLiteral("100,50,640,360"));
        r.run(QStringLiteral("SetLayer10Rectangle"), QStringLiteral("1200,600,320,180"));
        // A rotation cannot be expressed as a rectangle, so this shows that the file keeps the
        // whole position and not just its bounds.
        r.run(QStringLiteral("SetInputPosition"), QStringLiteral("10,RotateZ,30"));
        QList<VideoPosition> before;
        // The positions are copied, not referenced, because the reset further down changes the
        // layers they are later compared with.
        for (int n = 1; n <= 10; ++n)
            before.append(r.layer(n).position);

        QString title;
        // The name is given without an extension; the file is then looked for as layers.json, so
        // the export has to add it.
        answerFile(folder.filePath("layers"), &title);
        QTest::mouseClick(r.button(QStringLiteral("내보내기")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("레이어 위치 내보내기"));
        const QString written = folder.filePath("layers.json");
        video::NumberedPositions pairs;
        QVERIFY(video::positionsFromJson(QString::fromUtf8(readAll(written)), &pairs));
        // All ten layers are written although layer 1 alone has an input. Here export differs from
        // a user template, which drops layers without one.
        QCOMPARE(pairs.size(), 10);

        // An empty array puts the layers back to their default. The check below makes sure that
        // something really changed, or the import could pass without doing anything.
        r.run(QStringLiteral("SetLayerPositions"), QStringLiteral("[]"));
        QVERIFY(r.layer(10).position != before.at(9));
        r.clear();
        answerFile(written, &title);
        QTest::mouseClick(r.button(QStringLiteral("가져오기")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("레이어 위치 가져오기"));
        // The import goes out as one call, so the ten positions change in one step.
        QCOMPARE(r.sent().size(), 1);
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(r.layer(n).position, before.at(n - 1));
        QVERIFY(r.tab->toolTip().isEmpty());

        // A file the engine rejects leaves its message as the tool tip.
        QFile bad(folder.filePath("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Valid JSON, but an object where an array is expected, so the refusal comes from the
        // content and not from a syntax error.
        bad.write(R"({"layer":1})");
        bad.close();
        answerFile(bad.fileName(), &title);
        QTest::mouseClick(r.button(QStringLiteral("가져오기")), Qt::LeftButton);
        QVERIFY(r.tab->toolTip().contains(QStringLiteral("JSON array")));
    }

    // A name given without ".json" whose ".json" file exists: asked first,
    // kept on No, replaced on Yes.
    void exportOverAnExistingFileAsks()
    {
        QTemporaryDir folder;
        Rig r;
        const QString written = folder.filePath("layers.json");
        QFile kept(written);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("{\"kept\": \"the operator positions\"}");
        kept.close();
        // No comes first: it leaves the old file in place, so the Yes round finds a file to ask
        // about as well.
        for (const bool yes : {false, true}) {
            QString title;
            QString question;
            answerFile(folder.filePath("layers"), &title);
            // Both answers are armed before the click, which returns only when the dialogs are
            // done. The question helper keeps trying while the file dialog is still in front.
            answerQuestion(yes, &question);
            QTest::mouseClick(r.button(QStringLiteral("내보내기")), Qt::LeftButton);
            QCOMPARE(title, QStringLiteral("레이어 위치 내보내기"));
            QCOMPARE(question, QStringLiteral("layers.json 파일이 이미 있습니다. 바꿀까요?"));
            video::NumberedPositions pairs;
            // The old content is a JSON object that does not parse as positions, so parsing
            // succeeds exactly when the file was replaced.
            QCOMPARE(video::positionsFromJson(QString::fromUtf8(readAll(written)), &pairs), yes);
            QCOMPARE(readAll(written).contains("the operator positions"), !yes);
        }
        // Also shows that no second file named "layers", without the extension, was left beside
        // it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("layers.json")});
    }

    void failedTemplateWriteShowsReason()
    {
        // A folder in the file's place: nothing is read, the write fails.
        QVERIFY(QDir().mkpath(LayersTab::userTemplatePath()));
        Rig r;
        // Gives layer 1 an input so that the name is asked for and the write is really tried.
        r.run(QStringLiteral("SetLayer"), QStringLiteral("1,") + keyText(r.keys[1]));
        bool asked = false;
        answerName(QStringLiteral("Mine"), &asked);
        QTest::mouseClick(r.button(QStringLiteral("추가")), Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(!r.tab->toolTip().isEmpty());
        QVERIFY(QFileInfo(LayersTab::userTemplatePath()).isDir());
        // A template that could not be stored is not shown as a cell either, so the list does not
        // promise what is not on disk.
        QVERIFY(r.userCells().isEmpty());
        // init() cannot remove a folder, and one left here would make template writes fail in the
        // tests that follow.
        QVERIFY(QDir(LayersTab::userTemplatePath()).removeRecursively());
    }

    // --- rows ------------------------------------------------------------------

    void numberLabelDrags()
    {
        Rig r;
        auto* three = r.child<QLabel>(QStringLiteral("layerNumber3"));
        auto* seven = r.child<QLabel>(QStringLiteral("layerNumber7"));

        // Under 6 pixels (|dx| + |dy|) no drag starts.
        QTest::mousePress(three, Qt::LeftButton, {}, QPoint(5, 5));
        // From (5, 5) to (8, 7) is 3 + 2 = 5 pixels, one short of the threshold. The later move to
        // (9, 7) makes 4 + 2 = 6.
        moveWith(three, QPoint(8, 7), Qt::LeftButton);
        QVERIFY(!three->findChild<QDrag*>());
        QTest::mouseRelease(three, Qt::LeftButton, {}, QPoint(8, 7));

        // 6 pixels start one; its data dropped on 7 swaps 3 and 7, on 3
        // itself nothing. (Offscreen the drag may end at once; its object
        // then lives until the next turn of the event loop.)
        QByteArray carried;
        bool started = false;
        // May be called twice, by the timer inside the drag's own event loop and directly after
        // the move. The started flag lets the first call that finds a drag do the work, so the
        // drops are not sent twice.
        const auto dropBoth = [&] {
            QDrag* drag = three->findChild<QDrag*>();
            if (!drag || started)
                return;
            started = true;
            carried = drag->mimeData()->data("application/x-tolv-layer");
            // The label itself comes first: a drop there that sent a call would show up as an
            // extra entry in the list compared at the end.
            for (QLabel* target : {three, seven}) {
                QMimeData data;
                data.setData("application/x-tolv-layer", carried);
                sendDrop(target, &data);
            }
            // Ends the drag, which may still be running its own loop and would otherwise hold up
            // the move event that started it.
            QDrag::cancel();
        };
        // Armed before the move, because starting the drag may block until it ends, and the code
        // after the move would then come too late to drop anything.
        QTimer::singleShot(0, three, dropBoth);
        QTest::mousePress(three, Qt::LeftButton, {}, QPoint(5, 5));
        moveWith(three, QPoint(9, 7), Qt::LeftButton);
        dropBoth();
        QVERIFY(started);
        QCOMPARE(carried, QByteArray("3"));
        QCOMPARE(r.sent(), QStringList{"MoveLayer 3,7"});
    }

    void pickerSetsAndClearsTheSelection()
    {
        Rig r;
        auto* picker = r.child<QComboBox>(QStringLiteral("layerInput4"));
        auto* label = r.child<QLabel>(QStringLiteral("layerRectLabel"));
        auto* x = r.child<QSpinBox>(QStringLiteral("layerX"));
        QCOMPARE(label->text(), QStringLiteral("레이어를 고르세요"));
        QVERIFY(!x->isEnabled());
        // "없음", "2 B", "3 Cam": the page's own input is not offered.
        QCOMPARE(picker->count(), 3);
        picker->setFocus();
        // One step down from "없음" reaches B. Choosing an input also selects that layer, which
        // turns on the rectangle fields without a click on the overlay.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(r.sent(), QStringList{"SetLayer 4," + keyText(r.keys[1])});
        QCOMPARE(r.tab->selectedLayer(), 4);
        QCOMPARE(label->text(), QStringLiteral("4 - B"));
        QVERIFY(x->isEnabled());
        QCOMPARE(x->value(), 0);

        // The rectangle row sends the selected layer's field.
        r.clear();
        auto* width = r.child<QSpinBox>(QStringLiteral("layerWidth"));
        QCOMPARE(width->value(), 1920);
        width->setFocus();
        // The typed digits have to replace the shown 1920; without selecting it they would be
        // inserted into it.
        width->selectAll();
        QTest::keyClicks(width, "960");
        QTest::keyClick(width, Qt::Key_Return);
        QCOMPARE(r.sent(), QStringList{"SetInputPosition 4,Width,960"});
        QCOMPARE(video::pixelRect(r.layer(4).position, 1920, 1080).width(), 960.0);

        // Leaving the field finishes its editing once more.
        picker->setFocus();
        r.clear();
        QTest::keyClick(picker, Qt::Key_Up);
        // Going back to "없음" sends the word None instead of a key, and it clears the selection
        // along with the layer's input.
        QCOMPARE(r.sent(), QStringList{"SetLayer 4,None"});
        QCOMPARE(r.tab->selectedLayer(), 0);
        QVERIFY(r.layer(4).input.isNull());
        QCOMPARE(label->text(), QStringLiteral("레이어를 고르세요"));
        QVERIFY(!x->isEnabled());
    }

    void switchesAndEditButton()
    {
        Rig r;
        QSignalSpy edits(r.tab.get(), &LayersTab::editLayer);
        auto* visible = r.child<QCheckBox>(QStringLiteral("layerVisible6"));
        QVERIFY(visible->isChecked());
        // Clicks near the left edge, where the box is drawn. A check box ignores clicks outside
        // its box and label, and the widget may be wider than those, so its centre could miss.
        QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(8, visible->height() / 2));
        QCOMPARE(r.sent(), QStringList{"LayerOff 6"});
        QVERIFY(!r.layer(6).visible);
        // The edit button is checked through the page's signal, which hands the layer number to
        // whoever listens.
        QTest::mouseClick(r.child<QPushButton>(QStringLiteral("layerEdit6")), Qt::LeftButton);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.at(0).at(0).toInt(), 6);
    }

    void dropsOnLayerRows()
    {
        QTemporaryDir folder;
        const QStringList files{folder.filePath("one.mp4"), folder.filePath("two.mp4")};
        for (const QString& path : files) {
            // Opening for writing creates the files; they stay empty, and being present on disk is
            // all that is needed of them here.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Rig r;
        const int before = r.engine.state().inputs.size();
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(files.at(0)), QUrl::fromLocalFile(files.at(1))});
        QVERIFY(ui::materialui::canDropOnBox(data));
        sendDrop(r.child<QComboBox>(QStringLiteral("layerInput2")), data);
        delete data;
        // Two files were dropped but one input is added: a layer row takes a single input. The new
        // one is expected at the end of the list.
        QCOMPARE(r.engine.state().inputs.size(), before + 1);
        const QUuid added = r.engine.state().inputs.last().key;
        QCOMPARE(r.layer(2).input, added);
        QVERIFY(r.sent().contains("SetLayer 2," + keyText(added)));

        // The page's own input, and data without keys or files, do nothing.
        r.clear();
        // dropOnLayer() is given a plain pointer and leaves the data with the caller, which is why
        // one object can be used for two calls further down.
        std::unique_ptr<QMimeData> own(keyData(r.keys[0]));
        QVERIFY(!r.tab->dropOnLayer(3, own.get(), QPoint()));
        QMimeData text;
        text.setText("hello");
        QVERIFY(!ui::materialui::canDropOnBox(&text));
        QVERIFY(!r.tab->dropOnLayer(3, &text, QPoint()));
        QVERIFY(r.sent().isEmpty());
        std::unique_ptr<QMimeData> other(keyData(r.keys[2]));
        // The index counts from 0, unlike the layer numbers: 9 is the last valid one and fills
        // layer 10, while 10 is refused.
        QVERIFY(!r.tab->dropOnLayer(10, other.get(), QPoint()));
        QVERIFY(r.tab->dropOnLayer(9, other.get(), QPoint()));
        QCOMPARE(r.layer(10).input, r.keys[2]);
    }

    void newsInputSendsFirstRowsToItsBoxes()
    {
        QList<int> boxes;
        ui::InputSettingsParts parts;
        // Stands in for the real box handler and notes which box each drop was meant for. It
        // returns true, so the page takes the drop as dealt with and sets no layer.
        parts.dropOnBox = [&boxes](Engine&, const QUuid&, int box, const QMimeData*, QList<QUuid>*, QString*) {
            boxes.append(box);
            return true;
        };
        ui::installInputSettingsParts(parts);
        Rig r;
        // Works on a copy of the engine's data and loads it back. The inputs keep their keys
        // through this, so r.keys stays usable afterwards.
        PresetData data = r.engine.presetData();
        data.inputs[0].news.layout = news::newLayout(QStringLiteral("t111"));
        QCOMPARE(data.inputs[0].news.layout.boxes.size(), 3);
        r.engine.loadPresetData(data, QString());
        r.clear();
        // With three boxes, rows 1 to 3 go to boxes 0 to 2. Row 4 has no box left and behaves like
        // an ordinary layer row, giving the one SetLayer call.
        for (int row = 1; row <= 4; ++row) {
            QMimeData* drop = keyData(r.keys[1]);
            sendDrop(r.child<QComboBox>(QStringLiteral("layerInput%1").arg(row)), drop);
            delete drop;
        }
        // The installed parts outlive this test and hold a reference to the local list boxes, so
        // they have to be taken out before it goes out of scope.
        ui::installInputSettingsParts({});
        QCOMPARE(boxes, (QList<int>{0, 1, 2}));
        QCOMPARE(r.sent(), QStringList{"SetLayer 4," + keyText(r.keys[1])});

        // Its preset cell is current at the refresh; turned off, it is not.
        r.tab->hide();
        r.tab->show();
        QCOMPARE(r.list()->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("news:t111,bleed"));
        data = r.engine.presetData();
        data.inputs[0].news.layout = {};
        r.engine.loadPresetData(data, QString());
        r.tab->hide();
        r.tab->show();
        QVERIFY(!r.list()->currentItem());
    }

    void widerListRebuildsWithGroupsOnNewRows()
    {
        Rig r;
        QListWidget* list = r.list();
        // A group label has to start a grid row: with 5 columns it may sit at list row 0, 5 or 10,
        // but not at 7. Counting the labels against the preset groups also catches a group lost or
        // doubled by the rebuild.
        const auto check = [list] {
            const int columns = ui::layoutui::gridColumns(list);
            int labels = 0;
            for (int row = 0; row < list->count(); ++row) {
                if (!list->item(row)->data(Qt::AccessibleTextRole).toString().isEmpty()) {
                    ++labels;
                    QCOMPARE(row % columns, 0);
                }
            }
            QCOMPARE(labels, int(news::presetStyleGroups().size()));
        };
        const int narrow = ui::layoutui::gridColumns(list);
        check();
        r.tab->resize(1900, 330);
        // Two turns of the event loop, so that a rebuild queued while the resize is handled gets
        // its chance to run before the grid is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(ui::layoutui::gridColumns(list) > narrow);
        check();
        QVERIFY(r.tab->comfortableHeight() >= 310);
        QVERIFY(r.tab->comfortableHeight() >= r.tab->minimumSizeHint().height());
    }

    // --- overlay -----------------------------------------------------------------

    void overlayPicksLayers()
    {
        Rig r;
        LayerDesigner* overlay = r.tab->designer();
        QVERIFY(overlay && overlay->isVisible());
        QCOMPARE(overlay->frameRect(), QRectF(4, 4, 480, 270));
        // Layer 1 keeps the default position, which fills the frame, and layer 2 gets the top left
        // quarter. (0.25, 0.25) is then inside both, and (0.75, 0.75) inside layer 1 alone.
        r.run(QStringLiteral("SetLayer"), QStringLiteral("1,") + keyText(r.keys[1]));
        r.run(QStringLiteral("SetLayer"), QStringLiteral("2,") + keyText(r.keys[2]));
        r.run(QStringLiteral("SetLayer2Rectangle"), QStringLiteral("0,0,960,540"));
        // The set-up itself sent a rectangle call, which would upset the last check that clicks
        // alone do not send one.
        r.clear();
        // Inside both: the higher number wins.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, px(0.25, 0.25));
        QCOMPARE(r.tab->selectedLayer(), 2);
        // Only layer 1 there; then the selected one keeps the overlap.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, px(0.75, 0.75));
        QCOMPARE(r.tab->selectedLayer(), 1);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, px(0.25, 0.25));
        QCOMPARE(r.tab->selectedLayer(), 1);
        QVERIFY(r.child<QSpinBox>(QStringLiteral("layerX"))->isEnabled());
        // Outside every outline: no selection, fields off.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(r.tab->selectedLayer(), 0);
        QVERIFY(!r.child<QSpinBox>(QStringLiteral("layerX"))->isEnabled());
        // A switched-off layer is not picked.
        r.run(QStringLiteral("LayerOff"), QStringLiteral("2"));
        QVERIFY(overlay->layerQuad(2).isEmpty());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, px(0.25, 0.25));
        QCOMPARE(r.tab->selectedLayer(), 1);
        QVERIFY(r.sent().filter("Rectangle").isEmpty());
    }

    void overlayMovesAndResizes()
    {
        Rig r;
        LayerDesigner* overlay = r.tab->designer();
        r.run(QStringLiteral("SetLayer"), QStringLiteral("2,") + keyText(r.keys[1]));
        r.run(QStringLiteral("SetLayer2Rectangle"), QStringLiteral("0,0,960,540"));
        r.clear();
        // 10 pixels of the overlay are 40 output pixels; the mode stays the
        // press's even with Shift held later.
        QTest::mousePress(overlay, Qt::LeftButton, {}, px(0.25, 0.25));
        // The frame is shown at a quarter of its size (480 for 1920), so the move by (10, 5)
        // becomes (40, 20) in output pixels. Width and height stay as they were, although Shift is
        // down by now.
        moveWith(overlay, px(0.25, 0.25) + QPoint(10, 5), Qt::LeftButton, Qt::ShiftModifier);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, px(0.25, 0.25) + QPoint(10, 5));
        QCOMPARE(r.sent(), QStringList{"SetLayer2Rectangle 40,20,960,540"});
        QCOMPARE(video::pixelRect(r.layer(2).position, 1920, 1080), QRectF(40, 20, 960, 540));
        // After the release nothing more goes out.
        moveWith(overlay, px(0.5, 0.5), Qt::LeftButton);
        QCOMPARE(r.sent().size(), 1);

        // Shift at the press resizes, and stops at 8 x 8.
        r.clear();
        // The point is (100, 58), inside layer 2, whose outline now runs from x = 14 to 254 and
        // from y = 9 to 144.
        const QPoint start = px(0.2, 0.2);
        QTest::mousePress(overlay, Qt::LeftButton, Qt::ShiftModifier, start);
        // Shift is no longer held, yet the drag still resizes: 5 pixels are 20 output pixels,
        // giving 960 + 20 = 980 by 540 + 20 = 560.
        moveWith(overlay, start + QPoint(5, 5), Qt::LeftButton);
        // 400 pixels left of the press is -1600 in output pixels, which would make the width 960 -
        // 1600 = -640. Both sides stop at 8 instead, and the top left corner stays at (40, 20).
        // The release adds no further call.
        moveWith(overlay, QPoint(-300, -200), Qt::LeftButton);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(-300, -200));
        QCOMPARE(r.sent(), (QStringList{"SetLayer2Rectangle 40,20,980,560", "SetLayer2Rectangle 40,20,8,8"}));
    }

    // The overlay paints with a clip, which lets the raster engine write its
    // dashed hairlines straight into the picture; the pixels stay those of
    // the same drawing with no clip, at every size and over any picture.
    void overlayPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("calls"); // "function value" on A
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("opaque");
        QStringList ten;
        for (int n = 1; n <= 10; ++n)
            ten << QStringLiteral("SetLayer %1,B").arg(n);
        // Layer 4 is selected in the middle of the stack, so the dashes of layers 5 to 10 are
        // painted over its orange outline and the order of drawing shows in the pixels.
        QTest::newRow("ten full-frame layers") << QSize(808, 458) << ten << 4 << true;
        QTest::newRow("ten, none selected, odd size") << QSize(487, 277) << ten << 0 << true;
        // Upright rectangles at positions that do not fall on whole overlay pixels. Layer 7 is
        // less than 6 pixels wide here, so its number box is larger than its outline.
        QTest::newRow("scattered") << QSize(641, 359)
                                   << QStringList{"SetLayer 1,B", "SetLayer1Rectangle 100,60,700,400",
                                                  "SetLayer 2,Cam", "SetLayer2Rectangle 333,111,901,557",
                                                  "SetLayer 3,B", "SetLayer3Rectangle 1,1,1917,1077",
                                                  "SetLayer 7,B", "SetLayer7Rectangle 1500,900,17,9"}
                                   << 2 << true;
        // Rotated and tilted quads are not upright, so these outlines are drawn smoothed, beside
        // upright ones in the same picture.
        QTest::newRow("rotated, zoomed, tilted") << QSize(500, 300)
                                                 << QStringList{"SetLayer 2,B", "SetInputPosition 2,RotateZ,17",
                                                                "SetLayer 3,B", "SetLayer3Zoom 0.37",
                                                                "SetLayer3PanX 0.3", "SetLayer 5,Cam",
                                                                "SetInputPosition 5,RotateY,30", "SetLayer 9,B",
                                                                "SetLayer9Rectangle 40,40,600,300"}
                                                 << 3 << true;
        // Outlines that run past the frame and the widget, where clipping matters most, over a
        // picture whose own alpha varies from pixel to pixel.
        QTest::newRow("past the frame, see-through picture")
            << QSize(333, 201)
            << QStringList{"SetLayer 1,B", "SetLayer1PanX 1.7", "SetLayer 6,Cam", "SetLayer6Rectangle -100,-50,2200,1300",
                           "SetLayer 8,B", "SetInputPosition 8,RotateZ,-45"}
            << 0 << false;
    }
    void overlayPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, calls);
        QFETCH(int, selected);
        QFETCH(bool, opaque);
        Rig r;
        r.host.resize(size);
        for (const QString& call : calls) {
            // "SetLayer 1,B" splits at the first space into the function and "1,B", and the letter
            // then becomes the key of B. Rectangles hold numbers alone, so the replacements leave
            // them as they are.
            QString value = call.section(QLatin1Char(' '), 1);
            value.replace(QLatin1String(",B"), QLatin1Char(',') + keyText(r.keys[1]));
            value.replace(QLatin1String(",Cam"), QLatin1Char(',') + keyText(r.keys[2]));
            r.run(call.section(QLatin1Char(' '), 0, 0), value);
        }
        r.tab->selectLayer(selected);
        LayerDesigner* overlay = r.tab->designer();
        QCOMPARE(overlay->size(), size);
        int shown = 0;
        for (int n = 1; n <= 10; ++n)
            shown += overlay->layerQuad(n).isEmpty() ? 0 : 1;
        // The trailing space in the pattern counts the SetLayer calls and not SetLayer1Rectangle
        // and the like. The count is needed because the expected picture is built from the same
        // layerQuad(): an outline missing there would be missing from both pictures and go
        // unnoticed.
        QCOMPARE(shown, int(calls.filter(QRegularExpression(QStringLiteral("^SetLayer "))).size()));

        const QImage under = busyPicture(size, opaque);
        QImage painted = under;
        {
            QPainter painter(&painted);
            // Empty flags leave out the window background and child widgets, so what lands on the
            // picture is the overlay's own painting.
            overlay->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
        }
        const QImage expected = drawnOutlines(overlay, under, selected);
        // Guards against two pictures that match because nothing was drawn on either.
        QVERIFY(painted != under);
        QCOMPARE(painted, expected);
    }

    // --- copy settings dialog --------------------------------------------------

    void copyDialog_data()
    {
        // The source is the number of Down presses from "없음": 1 reaches A and 2 reaches Cam. The
        // layers box starts out ticked, so clicking copyLayers turns it off; the other two groups
        // start out off. In the value, the name before the comma tells the test which key to
        // expect.
        QTest::addColumn<int>("source"); // picker row
        QTest::addColumn<QStringList>("clicks"); // boxes to click
        QTest::addColumn<QString>("value"); // empty: no call
        QTest::newRow("defaults") << 2 << QStringList{} << "Cam,Layers";
        QTest::newRow("all three") << 1 << QStringList{"copyColour", "copyEffects"} << "A,Layers|Colour|Effects";
        QTest::newRow("layers and effects") << 1 << QStringList{"copyEffects"} << "A,Layers|Effects";
        QTest::newRow("colour only") << 1 << QStringList{"copyLayers", "copyColour"} << "A,Colour";
        QTest::newRow("none") << 0 << QStringList{} << "";
        QTest::newRow("no group") << 1 << QStringList{"copyLayers"} << "";
        // Clicking the triggers box must leave it unticked. With layers turned off too, no group
        // is chosen and no call may go out.
        QTest::newRow("triggers") << 1 << QStringList{"copyLayers", "copyTriggers"} << "";
    }
    void copyDialog()
    {
        QFETCH(int, source);
        QFETCH(QStringList, clicks);
        QFETCH(QString, value);
        std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
        Engine engine{clock};
        engine.newProduction();
        const QList<QUuid> keys
            = loadInputs(engine, {{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "Cam"}});
        // Gives A a layer, so that the comparison of layers at the end has something to show. It
        // runs before the spy is made and is not counted.
        QVERIFY(ui::callFunction(engine, "SetLayer", keyText(keys[0]), "1," + keyText(keys[2])).ok);
        QSignalSpy spy(&engine, &Engine::functionExecuted);
        QStringList offered;
        // Starts at the failing value, like closed, so the test cannot pass if the timer finds no
        // dialog and the lambda leaves early.
        bool triggersChecked = true;
        bool closed = false;
        // Runs inside the dialog's event loop while run() below blocks, which is why it is armed
        // first and may refer to the locals.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CopyFromDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("다른 입력에서 입력 설정 복사"));
            auto* picker = dialog->findChild<QComboBox*>("copySource");
            for (int i = 0; i < picker->count(); ++i)
                offered.append(picker->itemText(i));
            picker->setFocus();
            for (int i = 0; i < source; ++i)
                QTest::keyClick(picker, Qt::Key_Down);
            for (const QString& name : clicks) {
                auto* box = dialog->findChild<QCheckBox*>(name);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
            triggersChecked = dialog->findChild<QCheckBox*>("copyTriggers")->isChecked();
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                if (button->text() == QStringLiteral("확인"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            // OK closes the dialog as accepted in every row, including those where nothing was
            // chosen and no call goes out.
            closed = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        });
        CopyFromDialog::run(engine, keys[1], nullptr);
        QVERIFY(closed);
        QVERIFY(!triggersChecked);
        // The target (input 2) is never offered; the numbers stay the list's.
        QCOMPARE(offered, (QStringList{"없음", "1 A", "3 Cam"}));
        QStringList calls;
        // The call's input is included here, since the settings have to land on B and not on the
        // source.
        for (const QList<QVariant>& row : spy) {
            const FunctionCall call = row.at(0).value<FunctionCall>();
            calls.append(call.function + ' ' + call.input + ' ' + call.value);
        }
        if (value.isEmpty()) {
            QVERIFY(calls.isEmpty());
            return;
        }
        const QString sourceKey = keyText(value.startsWith(QLatin1String("A,")) ? keys[0] : keys[2]);
        // The text from the comma on is used as it stands: "A,Layers|Effects" becomes the key of A
        // followed by ",Layers|Effects".
        QCOMPARE(calls, QStringList{"CopyInputSettings " + keyText(keys[1]) + ' ' + sourceKey
                                    + value.mid(value.indexOf(','))});
        if (value == QLatin1String("A,Layers|Effects"))
            QCOMPARE(engine.input(keys[1])->video.layers, engine.input(keys[0])->video.layers);
    }

    void copyDialogCancelSendsNothing()
    {
        std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
        Engine engine{clock};
        engine.newProduction();
        const QList<QUuid> keys = loadInputs(engine, {{InputType::Colour, "A"}, {InputType::Colour, "B"}});
        QSignalSpy spy(&engine, &Engine::functionExecuted);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CopyFromDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* picker = dialog->findChild<QComboBox*>("copySource");
            // A valid source is picked first, so with the default groups OK would send a call and
            // the silence is due to Cancel alone.
            picker->setCurrentIndex(1);
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                if (button->text() == QStringLiteral("취소"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        CopyFromDialog::run(engine, keys[1], nullptr);
        QCOMPARE(spy.size(), 0);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(LayersTabTest)
#include "tst_layerstab.moc"
