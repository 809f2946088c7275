/*
 * Sets up its scene with engine calls alone, then opens the real settings window once per page,
 * selects the page and grabs it. The event loop runs between the steps, so queued refreshes and
 * painting happen before a picture is taken. When a wait reports that the run is ending, the
 * remaining pictures are skipped.
 */
#include "ui/inputtabs/videotabgrabs.h"

#include "engine/engine.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "video/layerpositions.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace tolv::ui {

namespace {

// Runs the event loop for ms, so windows paint, the frame clock ticks and
// queued refreshes run; false once the run is ending.
bool runEventsFor(int ms)
{
    return waitUntil(ms);
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Colour bars and a grey ramp on green, 1280 x 720.
QImage testCard()
{
    QImage card(1280, 720, QImage::Format_RGB32);
    card.fill(QColor(0x1e, 0xa0, 0x3c));
    QPainter painter(&card);
    const QColor bars[] = {QColor(0xc0, 0xc0, 0xc0), QColor(0xc0, 0xc0, 0x00), QColor(0x00, 0xc0, 0xc0),
                           QColor(0x00, 0xc0, 0x00), QColor(0xc0, 0x00, 0xc0), QColor(0xc0, 0x00, 0x00),
                           QColor(0x00, 0x00, 0xc0)};
    // Seven bars of 115 from x 240 end at 1045, which is why the ramp below starts at 240 and is
    // 805 wide.
    int x = 240;
    for (const QColor& bar : bars) {
        painter.fillRect(x, 160, 115, 300, bar);
        x += 115;
    }
    // The gradient uses the card's coordinates, not the rectangle's, so its ends match the ramp's
    // left and right edges.
    QLinearGradient ramp(240, 0, 1045, 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    painter.fillRect(240, 460, 805, 100, ramp);
    return card;
}

} // namespace

void grabVideoTabs(PanelContext& context, const QString& folder, QWidget* parent)
{
    Engine& engine = context.engine();
    const QDir dir(folder);
    const QString cardPath = dir.filePath(QStringLiteral("video_testcard.png"));
    // Saved before the card input is added, because that input is given this path.
    testCard().save(cardPath, "PNG");

    // Adds an input and reads its key straight after, before another add can replace the last
    // added key. On failure the key stays null.
    const auto add = [&engine](const QString& value, QUuid* key) {
        const bool ok = callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok;
        if (ok)
            *key = engine.lastAddedKey();
        return ok;
    };
    QUuid card;
    QUuid pink;
    QUuid dark;
    // Most of the pages show the card, so nothing is grabbed without it; the two colour inputs are
    // not checked.
    if (!add(QStringLiteral("Image|") + cardPath, &card))
        return;
    add(QStringLiteral("Colour|#c03070"), &pink);
    add(QStringLiteral("Colour|#202830"), &dark);

    const QList<video::LayerTemplate>& templates = video::builtinLayerTemplates();
    // The positions of the second built-in template, or an empty text when there are fewer than
    // two.
    const QString halves = templates.size() > 1 ? video::positionsToJson(templates.at(1).positions) : QString();
    // Run from top to bottom: the effect is added before its parameter is set, and the dark input
    // gets its layers before they are placed and styled.
    const QList<std::tuple<QUuid, const char*, QString>> calls{
        {card, "SetCCGainR", QStringLiteral("1.15")},
        {card, "SetCCLiftB", QStringLiteral("-0.05")},
        {card, "SetCCSaturation", QStringLiteral("0.2")},
        {card, "SetColourAdjust", QStringLiteral("Saturation,20")},
        {card, "ColourKeyAutoChroma", QStringLiteral("2")},
        {card, "AddInputEffect", QStringLiteral("GaussianBlur")},
        {card, "SetInputEffect", QStringLiteral("1,CropY1,0.62")},
        {dark, "SetLayer", QStringLiteral("1,") + keyText(card)},
        {dark, "SetLayer", QStringLiteral("2,") + keyText(pink)},
        {dark, "SetLayerPositions", halves},
        {dark, "SetInputPosition", QStringLiteral("2,Zoom,0.4")},
        {dark, "SetInputPosition", QStringLiteral("2,RotateZ,-8")},
        {dark, "SetInputPosition", QStringLiteral("2,Border,True")},
        {dark, "SetInputPosition", QStringLiteral("2,BorderThickness,24")},
        {dark, "SetInputPosition", QStringLiteral("2,BorderRadius,60")},
    };
    // Results are ignored; a refused call does not stop the pictures.
    for (const auto& [input, function, value] : calls)
        callFunction(engine, QLatin1String(function), keyText(input), value);

    // Each entry holds the page's row in the window's list, the input to open and the end of the
    // file name.
    const QList<std::tuple<int, QUuid, const char*>> pages{
        {1, card, "colour_adjust"}, {2, card, "colour_key"}, {3, card, "colour_correction"},
        {4, card, "effects"},       {5, dark, "position"},   {6, dark, "layers"},
    };
    const int pageCount = int(InputSettingsDialog::tabNames().size());
    for (const auto& [row, input, name] : pages) {
        InputSettingsDialog::openFor(context, input, parent);
        if (!runEventsFor(150))
            return;
        // The opened window is looked up among the top-level widgets by its type, and hidden ones
        // are passed over.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* settings = qobject_cast<InputSettingsDialog*>(window);
            if (!settings || !settings->isVisible())
                continue;
            for (QListWidget* list : settings->findChildren<QListWidget*>()) {
                // The page list is recognised by having as many rows as there are tab names, which
                // tells it from lists inside the pages with another count.
                if (list->count() == pageCount)
                    list->setCurrentRow(row);
            }
            // Gives the newly chosen page time to load and paint; if the run ends meanwhile, the
            // window is still closed before leaving.
            if (!runEventsFor(400)) {
                settings->close();
                return;
            }
            settings->grab().save(dir.filePath(QStringLiteral("input_settings_%1.png").arg(QLatin1String(name))), "PNG");
            settings->close();
        }
        // Lets the events of the closed window run before the next one opens.
        if (!runEventsFor(50))
            return;
    }

    // The programme picture needs the dark input on air first, and the wait after this call gives
    // it time to appear.
    callFunction(engine, QStringLiteral("ActiveInput"), keyText(dark), QString());
    if (!runEventsFor(300))
        return;
    callFunction(engine, QStringLiteral("Snapshot"), QString(), dir.filePath(QStringLiteral("video_program.png")));
    runEventsFor(600);
}

} // namespace tolv::ui
