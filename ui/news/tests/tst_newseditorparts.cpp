// The news editor parts offscreen with real clicks, keys and dialogs
// answered from a timer: the backdrop picker's patches and what it shows,
// the quote card underlay (choices, status line, warning, the preview
// underlay) over an engine with the news areas, and the news input hooks.
#include "engine/tests/enginefixture.h"
#include "graphics/catalogue.h"
#include "news/backdrops/backdroppaint.h"
#include "news/backdrops/backdrops.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/tests/fakegraphicpickers.h"
#include "video/framesource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::BackdropPicker;
using ui::UnderlayChoice;

namespace {

// The picker's state line is compared with these strings character for character, so another
// spelling of the same colour in its style sheet fails the tests.
const QString Amber = QStringLiteral("color: #ffb74d;");
const QString Grey = QStringLiteral("color: #8b949e;");

// QJsonObject holds its keys sorted, so the text does not depend on the order in which the picker
// inserted them. Expected strings must list keys alphabetically: "base" before "type", "text"
// before "tone".
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Answers the next colour dialog with the colour (invalid: cancels it).
void answerColourDialog(const QColor& colour)
{
    // Call this before the click or key that opens the dialog: a modal dialog runs its own event
    // loop inside that call, and the zero timer fires there. Armed afterwards, it would come too
    // late and the test would hang in the dialog.
    QTimer::singleShot(0, [colour] {
        // With another kind of dialog open, or none, the cast gives null and nothing is answered.
        // That lets a data-driven test arm this for every row.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!colour.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
}

news::Backdrop kindOf(news::BackdropKind kind)
{
    news::Backdrop backdrop;
    backdrop.kind = kind;
    return backdrop;
}

// The id has to be one of the built-in samples; the lookup is not checked here.
news::Backdrop sampleBackdrop(const QString& id)
{
    news::Backdrop backdrop;
    news::backdropSample(id, &backdrop);
    return backdrop;
}

// A picker shown under the first built-in theme, with its patches recorded.
struct Picker {
    // The picker comes before the spies because their initialisers take its address. Both spies
    // are connected before the constructor body first shows a backdrop, so an empty patch list
    // also proves that merely showing one sends nothing.
    BackdropPicker picker;
    QSignalSpy patches{&picker, &BackdropPicker::patch};
    QSignalSpy off{&picker, &BackdropPicker::backgroundOff};
    // A copy the tests may change; a change reaches the picker with the next show().
    news::Theme theme = news::builtinThemes().first();

    Picker()
    {
        // The widget has to be really shown: isVisible() is false for each child of a hidden
        // window, and the clicks need laid-out geometry.
        picker.resize(700, 800);
        picker.show();
        show(news::Backdrop());
    }
    void show(const news::Backdrop& backdrop, bool on = true) { picker.setBackdrop(backdrop, on, theme); }
    // Gives null for an unknown object name. Most callers use the result unchecked, so renaming a
    // control in the picker crashes a test here rather than failing a comparison.
    template <class T> T* find(const char* name) const { return picker.findChild<T*>(QLatin1String(name)); }
    QListWidget* gallery() const { return find<QListWidget>("backdropGallery"); }
    // An empty string means that no entry is current, as for a solid colour that matches no
    // sample.
    QString currentId() const
    {
        QListWidgetItem* item = gallery()->currentItem();
        return item ? item->data(Qt::UserRole).toString() : QString();
    }
    QListWidgetItem* entry(const QString& id) const
    {
        // Hidden rows are searched too, because the group tabs hide entries instead of removing
        // them.
        for (int row = 0; row < gallery()->count(); ++row) {
            if (gallery()->item(row)->data(Qt::UserRole).toString() == id)
                return gallery()->item(row);
        }
        return nullptr;
    }
    void clickEntry(const QString& id)
    {
        QListWidgetItem* item = entry(id);
        // QVERIFY returns from this helper only: the failure is recorded, but the calling test
        // runs on.
        QVERIFY(item);
        // Scroll first, as visualItemRect() depends on the scroll position. The click goes to the
        // viewport since an item view gets its mouse events there and the rectangle is in viewport
        // coordinates.
        gallery()->scrollToItem(item);
        QTest::mouseClick(gallery()->viewport(), Qt::LeftButton, {}, gallery()->visualItemRect(item).center());
    }
    QStringList sent() const
    {
        QStringList texts;
        for (const QList<QVariant>& args : patches)
            texts.append(compact(args.at(0).toJsonObject()));
        return texts;
    }
    QLabel* state() const { return find<QLabel>("backdropUnderlayState"); }
};

// Finds the handle through the style, in the slider's own coordinates. The option is filled by
// hand because QSlider::initStyleOption() is protected. A press beside the handle would not start
// a drag.
QPoint handleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// An engine with the news areas, a quote card and a few other inputs.
struct Studio {
    // The rig comes first because the initialisers below add to it. Their order sets the input
    // numbers the tests read in the list: Card 1, Blank 2, Colour 3.
    test::Rig rig;
    QUuid card = rig.add(QStringLiteral("Card"), InputType::Quote);
    QUuid blank = rig.add(QStringLiteral("Blank"), InputType::Blank);
    QUuid colour = rig.add(QStringLiteral("Colour"), InputType::Colour);

    // Background on, with the given input as underlay. The key may name no input at all, which is
    // how the tests stand in for a deleted one.
    news::QuoteSettings withUnderlay(const QUuid& input) const
    {
        news::QuoteSettings settings;
        settings.background = news::QuoteBackground::Graphic;
        settings.backdrop.kind = news::BackdropKind::Input;
        settings.backdrop.input = input;
        return settings;
    }
};

// One picture for one input key.
class OnePicture final : public FrameSource {
public:
    QUuid key;
    QImage picture;
    // The interface returns a reference, so the empty picture for other keys is a member; a
    // temporary would be gone before the caller read it.
    const QImage& frame(const QUuid& k) const override { return k == key ? picture : none; }
    // The revision stays 1 even when a test swaps the picture, and changedSince() reports nothing.
    // The swap is therefore seen only because each draw asks for the frame again.
    quint64 frameRevision(const QUuid& k) const override { return k == key ? 1 : 0; }
    QList<QUuid> keys() const override { return {key}; }
    QRectF contentRect(const QUuid&) const override { return QRectF(0, 0, 1, 1); }
    QRegion changedSince(const QUuid&, quint64) const override { return QRegion(); }

private:
    QImage none;
};

} // namespace

// Each slot builds its own picker, but the picture pool is shared by the whole run. Slots that
// look at icons therefore wait until picturesPending() is 0 before they compare.
class TestNewsEditorParts : public QObject {
    Q_OBJECT

private slots:
    void patchesOfTheControls_data();
    void patchesOfTheControls();
    void showingABackdrop();
    void galleryThumbnailsComeFromThePool();
    void groupsAndRedraws();
    void galleryNamesReadWhole();
    void slidersSendOnRelease();
    void graphicControls();
    void underlayEntries();
    void customToneCancelled();
    void underlayStatusAndWarning();
    void previewUnderlay();
    void contentEditorsAndSettingsButton();
};

// What each control sends, as compact JSON.
void TestNewsEditorParts::patchesOfTheControls_data()
{
    QTest::addColumn<QString>("shown");  // sample id shown first
    // For a tone the number is the row to reach, so it must be at least 1: the test starts one row
    // higher and presses Down.
    QTest::addColumn<QString>("action"); // entry:<id>, button:<name>, tone:<row>
    QTest::addColumn<QString>("patch");

    QTest::newRow("graphic entry") << "theme" << "entry:graphic" << R"({"type":"graphic"})";
    QTest::newRow("photo entry") << "theme" << "entry:photo" << R"({"type":"photo"})";
    QTest::newRow("sample entry") << "theme" << "entry:solid.navy" << R"({"sample":"solid.navy"})";
    QTest::newRow("base on pattern") << "pattern.dots.navy" << "button:backdropBase"
                                     << R"({"base":"#123456","type":"pattern"})";
    QTest::newRow("base on solid") << "solid.white" << "button:backdropBase"
                                   << R"({"base":"#123456","type":"solid"})";
    QTest::newRow("pattern colour") << "pattern.dots.navy" << "button:backdropInk"
                                    << R"({"ink":"#123456","type":"pattern"})";
    // Changing one theme colour sends both. %B stands for the plane left alone and is replaced by
    // its current colour in the test; the next row does the same with %A.
    QTest::newRow("theme primary") << "theme" << "button:backdropThemePrimary"
                                   << R"({"primary":"#123456","secondary":"%B","type":"theme"})";
    QTest::newRow("theme secondary") << "theme" << "button:backdropThemeSecondary"
                                     << R"({"primary":"%A","secondary":"#123456","type":"theme"})";
    QTest::newRow("photo file") << "theme" << "button:backdropPhotoFile" << R"({"imageFile":"%F","type":"photo"})";
    QTest::newRow("tone light") << "theme" << "tone:1" << R"({"tone":"light"})";
    // Row 3 is the custom tone: moving there from row 2 opens the colour dialog, and the chosen
    // colour travels with the tone in one patch.
    QTest::newRow("tone custom") << "theme" << "tone:3" << R"({"text":"#123456","tone":"custom"})";
}

void TestNewsEditorParts::patchesOfTheControls()
{
    QFETCH(QString, shown);
    QFETCH(QString, action);
    QFETCH(QString, patch);
    Picker p;
    // Split at the first colon only: "entry:solid.navy" gives "entry" and "solid.navy".
    const QString what = action.section(QLatin1Char(':'), 0, 0);
    const QString arg = action.section(QLatin1Char(':'), 1);
    news::Backdrop backdrop = sampleBackdrop(shown);
    // A tone action starts on the entry just above its row.
    if (what == QLatin1String("tone"))
        backdrop.tone = static_cast<news::TextTone>(arg.toInt() - 1);
    // The theme combo box, gallery and colours now reflect the backdrop of this row; the
    // constructor had shown the default one.
    p.show(backdrop);
    // The other plane's colour and a picture file the file dialog chooses.
    patch.replace(QLatin1String("%A"), news::backdropPlaneA(backdrop, p.theme).name());
    patch.replace(QLatin1String("%B"), news::backdropPlaneB(backdrop, p.theme).name());
    // Must live to the end of the test, as its destructor deletes the folder together with the
    // picture.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("photo.png"));
    QImage(4, 4, QImage::Format_RGB32).save(file);
    patch.replace(QLatin1String("%F"), file);
    // Both dialog timers are armed for each row, and each acts only on its own dialog type. The
    // path is captured by value, so a timer that fires after this function has returned still
    // holds a valid string.
    QTimer::singleShot(0, [file] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(file);
            // QFileDialog::accept() is protected in C++, but as a slot it can be called by name.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    answerColourDialog(QColor(0x12, 0x34, 0x56));
    if (what == QLatin1String("entry")) {
        p.clickEntry(arg);
    } else if (what == QLatin1String("button")) {
        QTest::mouseClick(p.picker.findChild<QPushButton*>(arg), Qt::LeftButton);
    } else {
        auto* tone = p.find<QComboBox>("backdropTone");
        // Guards the key press below: starting from another row, Down would land on a different
        // tone than the one the row expects.
        QCOMPARE(tone->currentIndex(), arg.toInt() - 1);
        tone->setFocus();
        QTest::keyClick(tone, Qt::Key_Down);
    }
    // Compares the whole list, so a second patch from the same action fails as well as a missing
    // one.
    QTRY_COMPARE(p.sent(), QStringList{patch});
}

void TestNewsEditorParts::showingABackdrop()
{
    Picker p;
    // Background off: transparent, no theme row, controls by kind.
    p.show(sampleBackdrop(QStringLiteral("pattern.dots.navy")), false);
    // With the background off the gallery shows "transparent" although the backdrop is a pattern.
    // The controls still follow the stored kind, so the pattern colour stays enabled.
    QCOMPARE(p.currentId(), QStringLiteral("transparent"));
    QVERIFY(!p.find<QPushButton>("backdropThemePrimary")->isVisible());
    QVERIFY(p.find<QPushButton>("backdropInk")->isEnabled());
    QVERIFY(p.find<QSlider>("backdropOpacity")->isEnabled());
    // A theme backdrop does not bring the theme row back while the background is off; both
    // conditions are needed, as the next two checks show.
    p.show(news::Backdrop(), false);
    QVERIFY(!p.find<QPushButton>("backdropThemePrimary")->isVisible());
    p.show(news::Backdrop());
    QVERIFY(p.find<QPushButton>("backdropThemePrimary")->isVisible());
    QCOMPARE(p.currentId(), QStringLiteral("theme"));

    // A solid colour no sample has: no current entry, tab unchanged.
    auto* groups = p.find<QTabBar>("backdropGroups");
    groups->setCurrentIndex(3);
    news::Backdrop free = kindOf(news::BackdropKind::Solid);
    // One step of blue away from the #123456 used elsewhere; all that matters is that no sample
    // has this colour.
    free.base = QColor(0x12, 0x34, 0x57);
    p.show(free);
    QCOMPARE(p.currentId(), QString());
    QCOMPARE(groups->currentIndex(), 3);
    QVERIFY(p.find<QPushButton>("backdropBase")->isEnabled());
    QVERIFY(!p.find<QPushButton>("backdropInk")->isEnabled());

    // The rights notice only for an article photo; the photo state text.
    news::Backdrop photo = kindOf(news::BackdropKind::Photo);
    p.show(photo);
    QCOMPARE(p.find<QLabel>("backdropPhotoState")->text(), QStringLiteral("사진을 고르세요"));
    QVERIFY(!p.find<QLabel>("backdropNotice")->isVisible());
    // A single byte that is no picture is enough: the state text follows whether data is present,
    // not whether it can be decoded.
    photo.imageData = "x";
    p.show(photo);
    QCOMPARE(p.find<QLabel>("backdropPhotoState")->text(), QStringLiteral("사진 파일"));
    QVERIFY(!p.find<QLabel>("backdropNotice")->isVisible());
    // The data stays as it was. The flag alone changes the text from photo file to article photo
    // and brings up the notice.
    photo.articlePhoto = true;
    p.show(photo);
    QCOMPARE(p.find<QLabel>("backdropPhotoState")->text(), QStringLiteral("기사 사진"));
    QVERIFY(p.find<QLabel>("backdropNotice")->isVisible());
    QCOMPARE(p.find<QLabel>("backdropNotice")->text(), news::backdropRightsNotice());
    QVERIFY(p.find<QSlider>("backdropDim")->isEnabled());
    QCOMPARE(p.currentId(), QStringLiteral("photo"));

    // The article photo button's tooltip follows availability.
    p.picker.setArticlePhotoAvailable(false, QStringLiteral("reason"));
    QVERIFY(!p.find<QPushButton>("backdropArticlePhoto")->isEnabled());
    QCOMPARE(p.find<QPushButton>("backdropArticlePhoto")->toolTip(), QStringLiteral("reason"));

    // "none" switches the background off and sends no patch.
    p.picker.pickSample(QStringLiteral("none"));
    QCOMPARE(p.off.count(), 1);
    QCOMPARE(p.off.at(0).at(0).toBool(), true);
    // Nothing was cleared in this test, so this also covers each show() above it.
    QVERIFY(p.patches.isEmpty());
}

void TestNewsEditorParts::groupsAndRedraws()
{
    Picker p;
    auto* groups = p.find<QTabBar>("backdropGroups");
    QCOMPARE(groups->count(), 6);
    QCOMPARE(groups->tabText(3), QStringLiteral("단색"));
    // The tab is clicked at its real place, so this also needs the tab to lie within the visible
    // bar.
    QTest::mouseClick(groups, Qt::LeftButton, {}, groups->tabRect(3).center());
    QCOMPARE(groups->currentIndex(), 3);
    QVERIFY(!p.entry(QStringLiteral("solid.navy"))->isHidden());
    QVERIFY(p.entry(QStringLiteral("pattern.dots.navy"))->isHidden());
    // A pattern sample shown switches to its group and filters to it.
    p.show(sampleBackdrop(QStringLiteral("pattern.dots.navy")));
    // Group 4 holds the patterns and group 3, clicked above, the solid colours. The picker has to
    // leave the operator's tab here, or the current entry would be hidden.
    QCOMPARE(groups->currentIndex(), 4);
    QCOMPARE(p.currentId(), QStringLiteral("pattern.dots.navy"));
    QVERIFY(p.entry(QStringLiteral("solid.navy"))->isHidden());
    QVERIFY(!p.entry(QStringLiteral("pattern.dots.navy"))->isHidden());

    // The same theme again redraws no thumbnail; a new one rebuilds.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    // Taken only after the pool is idle: a picture arriving later would replace the icon and
    // change its cache key with no redraw by the picker.
    QListWidgetItem* before = p.entry(QStringLiteral("solid.navy"));
    const qint64 iconKey = before->icon().cacheKey();
    p.show(sampleBackdrop(QStringLiteral("solid.white")));
    // The same pointer shows that the item was kept, and the same cache key on the next line that
    // its icon was not set anew.
    QCOMPARE(p.entry(QStringLiteral("solid.navy")), before);
    QCOMPARE(before->icon().cacheKey(), iconKey);
    p.theme = news::builtinThemes().at(1);
    p.show(sampleBackdrop(QStringLiteral("solid.white")));
    // Only the address is compared. The old item may be deleted by the rebuild, so it must not be
    // dereferenced from here on.
    QVERIFY(p.entry(QStringLiteral("solid.navy")) != before);
    QVERIFY(p.patches.isEmpty());
}

// The gallery's sample pictures are painted on the picture pool: the
// gallery shows black cells at once and each sample's own picture once it
// comes; another picker under that theme has them at once.
void TestNewsEditorParts::galleryThumbnailsComeFromThePool()
{
    news::Theme theme = news::builtinThemes().first();
    theme.id = QStringLiteral("test.poolThumbnails"); // a theme no other test showed
    // Two strong colours, so that the finished theme picture cannot be mistaken for the black cell
    // checked first.
    theme.backdropA = QColor(20, 160, 90);
    theme.backdropB = QColor(200, 40, 120);
    // QImage comparison needs equal formats, hence the conversion. The size is the one the
    // expected thumbnails are painted in, and (48, 27) below is its centre.
    const auto picture = [](QListWidgetItem* item) {
        return item->icon().pixmap(QSize(96, 54)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Lets jobs of earlier tests finish, so that what is pending afterwards belongs to this test's
    // picker.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    Picker p;
    p.theme = theme;
    p.show(news::Backdrop());
    QVERIFY(ui::picturesPending() > 0); // handed back only through the event loop
    QListWidgetItem* themed = p.entry(QStringLiteral("theme"));
    QVERIFY(themed);
    // No event loop may run between show() and this line, or the real picture could already have
    // replaced the black cell.
    QCOMPARE(picture(themed).pixelColor(48, 27), QColor(Qt::black));

    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    int checked = 0;
    for (const news::BackdropSample& sample : news::backdropSamples()) {
        // Transparent and input entries are left out: this test makes no claim about their
        // pictures.
        if (sample.backdrop.kind == news::BackdropKind::Transparent || sample.backdrop.kind == news::BackdropKind::Input)
            continue;
        QListWidgetItem* item = p.entry(sample.id);
        QVERIFY2(item, qPrintable(sample.id));
        QCOMPARE(picture(item), news::backdropThumbnail(sample.backdrop, theme, QSize(96, 54)));
        ++checked;
    }
    // Keeps the loop from passing by having skipped nearly everything.
    QVERIFY(checked > 10);
    QVERIFY(picture(themed).pixelColor(48, 27) != QColor(Qt::black));

    Picker again;
    again.theme = theme;
    again.show(news::Backdrop());
    // Checked without returning to the event loop, so 0 means nothing was queued. Two themes are
    // involved: the built-in one the constructor shows and the test's own. The first picker has
    // shown both.
    QCOMPARE(ui::picturesPending(), 0);
    QCOMPARE(picture(again.entry(QStringLiteral("theme"))), picture(themed));
    QVERIFY(again.patches.isEmpty());
}

// A gallery cell is 112 x 92: the picture over one line of its name. Where
// names wrap (some Korean ones, more translated ones), every cell grows by
// the further lines of the longest; every group's tab shows whole.
void TestNewsEditorParts::galleryNamesReadWhole()
{
    Picker p;
    QListWidget* gallery = p.gallery();
    const QFontMetrics metrics(gallery->font());
    // The gap an item view leaves on each side of its text. With a margin of 3 a name has 112 - 2
    // * 3 = 106 pixels before it wraps.
    const int margin = gallery->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, gallery) + 1;
    int longest = 0;
    for (int row = 0; row < gallery->count(); ++row) {
        const QString name = gallery->item(row)->text();
        // The height of 1000 is just ample room; the returned rectangle is as tall as the wrapped
        // lines need.
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, 112 - 2 * margin, 1000), Qt::AlignHCenter | Qt::TextWordWrap, name);
        // What wrapping adds over a single line. If one line takes 15 pixels and the longest name
        // 30, this is 15 and the cell is expected to be 92 + 15 = 107 high. A name that fits adds
        // 0.
        longest = std::max(longest, wrapped.height() - metrics.boundingRect(name).height());
    }
    // At least one name has to wrap with the current font, or the growth of the cells would go
    // untested.
    QVERIFY(longest > 0);
    QCOMPARE(gallery->gridSize(), QSize(112, 92 + longest));
    auto* groups = p.find<QTabBar>("backdropGroups");
    // Even at its smallest allowed width the bar reaches past the right edge of the last tab, so
    // no tab is cut off.
    QVERIFY(groups->minimumSizeHint().width() > groups->tabRect(groups->count() - 1).right());
}

void TestNewsEditorParts::slidersSendOnRelease()
{
    Picker p;
    news::Backdrop pattern = sampleBackdrop(QStringLiteral("pattern.dots.navy"));
    // Stored as a fraction and shown in percent: 0.2 becomes 20 on the slider.
    pattern.opacity = 0.2;
    pattern.dim = 0.3;
    p.show(pattern);
    auto* opacity = p.find<QSlider>("backdropOpacity");
    QCOMPARE(opacity->value(), 20);
    QVERIFY(p.patches.isEmpty());
    // A drag: one patch, on release.
    const QPoint start = handleCentre(opacity);
    QTest::mousePress(opacity, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 5; ++step) {
        // For a move event button() is none and the held button goes into buttons(). Five steps of
        // 20 pixels end at the point where the button is released below.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(step * 20, 0), opacity->mapToGlobal(start + QPoint(step * 20, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(opacity, &move);
    }
    // Proves that the drag took hold of the handle; without it, the empty patch list on the next
    // line would also pass for a drag that missed.
    QVERIFY(opacity->value() > 20);
    QVERIFY(p.patches.isEmpty());
    QTest::mouseRelease(opacity, Qt::LeftButton, {}, start + QPoint(100, 0));
    QCOMPARE(p.sent().size(), 1);
    QCOMPARE(p.patches.at(0).at(0).toJsonObject().value(QStringLiteral("opacity")).toDouble(),
             opacity->value() / 100.0);
    // A key: one patch at once.
    p.patches.clear();
    opacity->setFocus();
    QTest::keyClick(opacity, Qt::Key_Right);
    QCOMPARE(p.sent().size(), 1);
    // The blur slider sends whole pixels.
    news::Backdrop photo = kindOf(news::BackdropKind::Photo);
    photo.blur = 12;
    p.show(photo);
    p.patches.clear();
    auto* blur = p.find<QSlider>("backdropBlur");
    QCOMPARE(blur->value(), 12);
    blur->setFocus();
    QTest::keyClick(blur, Qt::Key_Right);
    // Blur is sent as the slider's own number, 12 + 1 = 13, while opacity is divided by 100.
    QCOMPARE(p.sent(), QStringList{R"({"blur":13})"});
}

// The graphic style controls: absent without the service; shown only for
// a graphic backdrop with the background on, given its look only when it
// differs, and each choice of the operator one graphic patch.
void TestNewsEditorParts::graphicControls()
{
    {
        Picker plain;
        QVERIFY(!plain.picker.graphicControls());
        QVERIFY(!plain.find<QWidget>("backdropGraphics"));
    }
    // Declared before the picker so that it is destroyed after it, as the picker is given a
    // pointer to the service.
    test::FakeGraphicPickers service;
    BackdropPicker picker(nullptr, &service);
    QSignalSpy patches(&picker, &BackdropPicker::patch);
    const news::Theme theme = news::builtinThemes().first();
    QVERIFY(service.made);
    // The picker hands out the very widget the service made and only names it, so the two pointers
    // must be equal.
    QCOMPARE(picker.graphicControls(), service.made);
    QCOMPARE(service.made->objectName(), QStringLiteral("backdropGraphics"));
    QCOMPARE(service.thumbnails, QSize(96, 54));
    QCOMPARE(service.minHeight, 90);
    QCOMPARE(service.maxHeight, 170);
    picker.resize(700, 900);
    picker.show();
    picker.setBackdrop(news::Backdrop(), true, theme);
    QVERIFY(!service.made->isVisible());

    news::Backdrop graphic = kindOf(news::BackdropKind::Graphic);
    const graphics::Palette& palette = graphics::palettes().last();
    // The last style and palette are shown and the first ones chosen later, so the choices differ
    // from what is on display as long as the catalogue has more than one of each.
    graphic.style = graphics::styles().last().key;
    graphic.palette = palette.key;
    graphic.primary = palette.primary;
    graphic.secondary = palette.secondary;
    picker.setBackdrop(graphic, true, theme);
    QVERIFY(service.made->isVisible());
    // Exactly one: the theme backdrop shown earlier gave the service no look, and only this
    // graphic one did.
    QCOMPARE(service.given, 1);
    QCOMPARE(service.shown, news::backdropGraphic(graphic));
    // The same look again is not given again; background off hides it.
    picker.setBackdrop(graphic, true, theme);
    QCOMPARE(service.given, 1);
    picker.setBackdrop(graphic, false, theme);
    QVERIFY(!service.made->isVisible());
    QVERIFY(patches.isEmpty());

    picker.setBackdrop(graphic, true, theme);
    service.choices.styleClicked(graphics::styles().first().key);
    service.choices.paletteClicked(graphics::palettes().first().key);
    // The flag picks the colour: true sends "secondary" and false "primary". Swapping the two
    // would still send valid patches, which is why each gets its own colour here.
    service.choices.colourPicked(true, QColor(0x12, 0x34, 0x56));
    service.choices.colourPicked(false, QColor(0xab, 0xcd, 0xef));
    QStringList sent;
    for (const QList<QVariant>& args : patches)
        sent.append(compact(args.at(0).toJsonObject()));
    // The order of the list counts too. Each patch carries the type and only the one value chosen,
    // not the rest of the look.
    QCOMPARE(sent, (QStringList{
                       QStringLiteral(R"({"style":"%1","type":"graphic"})").arg(graphics::styles().first().key),
                       QStringLiteral(R"({"palette":"%1","type":"graphic"})").arg(graphics::palettes().first().key),
                       QStringLiteral(R"({"secondary":"#123456","type":"graphic"})"),
                       QStringLiteral(R"({"primary":"#abcdef","type":"graphic"})")}));
}

void TestNewsEditorParts::underlayEntries()
{
    Picker p;
    // No usable input: the amber line and no patch.
    p.clickEntry(QStringLiteral("input"));
    QCOMPARE(p.state()->text(), QStringLiteral("깔 입력이 없습니다. 빈 화면·색·그래픽 입력을 먼저 추가하세요."));
    QCOMPARE(p.state()->styleSheet(), Amber);
    QVERIFY(p.patches.isEmpty());

    const QUuid good = QUuid::createUuid();
    const QUuid bad = QUuid::createUuid();
    // The third value is the problem, empty for a usable input. The unusable one stands first so
    // that taking the first usable input differs from taking the first in the list.
    const QList<UnderlayChoice> choices{{bad, QStringLiteral("2  Loop"), QStringLiteral("why not")},
                                        {good, QStringLiteral("3  Blank"), QString()}};
    p.picker.setUnderlayChoices(choices);
    auto* combo = p.find<QComboBox>("backdropUnderlay");
    // Row 0 is the prompt, so the choices start at row 1: the unusable input is 1 and the usable
    // one 2.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("(입력 고르기)"));
    QCOMPARE(combo->itemText(1), QStringLiteral("2  Loop (고를 수 없음)"));
    // A plain combo box has no call to disable one entry; that and the tooltip are read from its
    // item model.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    QVERIFY(!model->item(1)->isEnabled());
    QCOMPARE(model->item(1)->toolTip(), QStringLiteral("why not"));
    QVERIFY(p.patches.isEmpty());

    // The same list again does not rebuild.
    QStandardItem* kept = model->item(2);
    p.picker.setUnderlayChoices(choices);
    // A rebuild would have made new items, so the same pointer shows that the list was left as it
    // was.
    QCOMPARE(model->item(2), kept);

    // The entry takes the first usable input.
    p.clickEntry(QStringLiteral("input"));
    QCOMPARE(p.sent(),
             QStringList{QStringLiteral(R"({"input":"%1","type":"input"})").arg(good.toString(QUuid::WithoutBraces))});

    // A disabled entry refuses with its problem and keeps the stored input.
    p.patches.clear();
    news::Backdrop shown = kindOf(news::BackdropKind::Input);
    shown.input = good;
    p.show(shown);
    QCOMPARE(combo->currentIndex(), 2);
    // Called directly because a disabled entry cannot be chosen in the list by hand.
    p.picker.pickUnderlay(bad);
    QCOMPARE(p.state()->text(), QStringLiteral("why not"));
    QCOMPARE(p.state()->styleSheet(), Amber);
    QCOMPARE(combo->currentIndex(), 2);
    QVERIFY(p.patches.isEmpty());
    // An unknown key or the first entry only puts the combo box back.
    p.picker.pickUnderlay(QUuid::createUuid());
    // The null key stands for the prompt in row 0. Neither call may clear the stored input.
    p.picker.pickUnderlay(QUuid());
    QCOMPARE(combo->currentIndex(), 2);
    QVERIFY(p.patches.isEmpty());
}

void TestNewsEditorParts::customToneCancelled()
{
    Picker p;
    news::Backdrop dark = news::Backdrop();
    // Dark is row 2, directly above the custom tone, so one Down asks for the custom colour.
    dark.tone = news::TextTone::Dark;
    p.show(dark);
    auto* tone = p.find<QComboBox>("backdropTone");
    QCOMPARE(tone->currentIndex(), 2);
    // An invalid colour makes the helper cancel the dialog. The combo box, already moved on to row
    // 3, then has to return to 2.
    answerColourDialog(QColor());
    tone->setFocus();
    QTest::keyClick(tone, Qt::Key_Down);
    QTRY_COMPARE(tone->currentIndex(), 2);
    QVERIFY(p.patches.isEmpty());
}

void TestNewsEditorParts::underlayStatusAndWarning()
{
    Studio s;
    Picker p;
    // A read-only view of the rig's engine: inputs added or changed through the rig below are seen
    // by the next refresh.
    const Engine& engine = s.rig.engine;
    const QString gone =
        QStringLiteral("고른 배경 입력이 없어졌습니다. 지금은 투명으로 나갑니다 (배경·크기 탭에서 다른 입력을 고르세요).");

    // A deleted underlay input: amber warning, same from underlayWarning.
    news::QuoteSettings missing = s.withUnderlay(QUuid::createUuid());
    // One call updates both the list of inputs and the state line, taking the engine, the card and
    // its settings as they are now.
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, missing);
    QCOMPARE(ui::quotecardsui::underlayWarning(engine, s.card, missing), gone);
    QCOMPARE(p.state()->text(), gone);
    QCOMPARE(p.state()->styleSheet(), Amber);
    auto* combo = p.find<QComboBox>("backdropUnderlay");
    // The card itself is never listed.
    QCOMPARE(combo->count(), 3);
    // The numbers are positions in the engine, not rows of the list: the card is input 1 and left
    // out, so the first one listed is 2.
    QCOMPARE(combo->itemText(1), QStringLiteral("2  Blank"));
    QCOMPARE(combo->itemText(2), QStringLiteral("3  Colour"));

    // An input that shows the card: disabled, and the warning when chosen.
    VideoLayer layer;
    layer.input = s.card;
    // Closes a loop: the card would show Colour as its underlay, and Colour shows the card in its
    // first layer.
    s.rig.item(s.colour).video.layers[0] = layer;
    const news::QuoteSettings loop = s.withUnderlay(s.colour);
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, loop);
    QCOMPARE(combo->itemText(2), QStringLiteral("3  Colour (고를 수 없음)"));
    QVERIFY(!qobject_cast<QStandardItemModel*>(combo->model())->item(2)->isEnabled());
    const QString holds =
        QStringLiteral("배경 입력이 이 인용을 레이어나 배경으로 품고 있어 그리지 않습니다. 지금은 투명으로 나갑니다.");
    QCOMPARE(ui::quotecardsui::underlayWarning(engine, s.card, loop), holds);
    QCOMPARE(p.state()->text(), holds);

    // A working underlay, background off, a solid backdrop.
    const news::QuoteSettings working = s.withUnderlay(s.blank);
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, working);
    QVERIFY(ui::quotecardsui::underlayWarning(engine, s.card, working).isEmpty());
    QVERIFY(p.state()->text().startsWith(QStringLiteral("레이어 0: ")));
    QCOMPARE(p.state()->styleSheet(), Grey);
    // The backdrop still names an input, but with the background off it is not used; so there is
    // nothing to warn about and the line tells of transparency instead.
    news::QuoteSettings off = working;
    off.background = news::QuoteBackground::None;
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, off);
    QVERIFY(ui::quotecardsui::underlayWarning(engine, s.card, off).isEmpty());
    QVERIFY(p.state()->text().startsWith(QStringLiteral("투명: 카드와 글자 밖은 비어 있습니다.")));
    QCOMPARE(p.state()->styleSheet(), Grey);
    news::QuoteSettings solid;
    solid.backdrop = sampleBackdrop(QStringLiteral("solid.navy"));
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, solid);
    QCOMPARE(p.state()->text(), QStringLiteral("배경 입력을 고르면 그 입력이 이 인용의 배경(레이어 0)이 됩니다."));

    // An open list is left alone: only the status changes.
    QCOMPARE(combo->count(), 3);
    combo->showPopup();
    QVERIFY(p.picker.underlayListOpen());
    // A fourth input arrives while the list is open. Refreshing with the missing underlay must
    // change the text yet keep three rows, since rebuilding would pull the open list from under
    // the operator.
    s.rig.add(QStringLiteral("Later"));
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, missing);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(p.state()->text(), gone);
    combo->hidePopup();
    // Nothing catches up when the popup closes; it takes the next refresh. The four rows are the
    // prompt, Blank, Colour and Later.
    ui::quotecardsui::refreshUnderlay(&p.picker, engine, s.card, missing);
    QCOMPARE(combo->count(), 4);
    QVERIFY(p.patches.isEmpty());
}

void TestNewsEditorParts::previewUnderlay()
{
    Studio s;
    const Engine& engine = s.rig.engine;
    OnePicture pictures;
    pictures.key = s.blank;
    // Covers x 10 to 169 and y 10 to 99 of the canvas. The offset from the corner leaves a border
    // that shows any painting outside the preview.
    const QRect rect(10, 10, 160, 90);
    // The canvas starts black, so a black pixel in the result means that nothing was drawn there.
    const auto draw = [&](const news::QuoteSettings& settings, const FrameSource* source) {
        QImage canvas(200, 120, QImage::Format_ARGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        ui::quotecardsui::drawUnderPreview(painter, rect, engine, s.card, settings, source);
        return canvas;
    };
    // The missing input: a 10 px checkerboard from the top-left corner.
    QImage checker = draw(s.withUnderlay(QUuid::createUuid()), &pictures);
    QCOMPARE(checker.pixelColor(12, 12), QColor(0xf4, 0xf4, 0xf4));
    // The cells count from the corner of the preview, not of the canvas: x 22 is 12 pixels in and
    // so in the second column, which is dark. One row further down, (22, 22) is light again.
    QCOMPARE(checker.pixelColor(22, 12), QColor(0xc8, 0xc8, 0xc8));
    QCOMPARE(checker.pixelColor(22, 22), QColor(0xf4, 0xf4, 0xf4));
    QCOMPARE(checker.pixelColor(5, 5), QColor(Qt::black));
    // Background off: the checkerboard whatever the backdrop.
    news::QuoteSettings off;
    off.background = news::QuoteBackground::None;
    off.backdrop = sampleBackdrop(QStringLiteral("solid.navy"));
    QCOMPARE(draw(off, &pictures).pixelColor(12, 12), QColor(0xf4, 0xf4, 0xf4));
    // Solid and pattern on: nothing drawn.
    for (const char* id : {"solid.navy", "pattern.dots.navy"}) {
        news::QuoteSettings own;
        own.backdrop = sampleBackdrop(QLatin1String(id));
        // Black means the call left the pixel alone: these backdrops belong to the card's own
        // picture, not to what lies under it.
        QCOMPARE(draw(own, &pictures).pixelColor(12, 12), QColor(Qt::black));
    }
    // Without a picture source: the checkerboard.
    QCOMPARE(draw(s.withUnderlay(s.blank), nullptr).pixelColor(12, 12), QColor(0xf4, 0xf4, 0xf4));

    // A wide picture (red | green | red thirds, 48:9) is cut left and right.
    QImage wide(480, 90, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    // Green covers x 80 to 399. The temporary painter ends with this statement, before the picture
    // is handed on.
    QPainter(&wide).fillRect(QRect(80, 0, 320, 90), Qt::green);
    pictures.picture = wide;
    QImage cut = draw(s.withUnderlay(s.blank), &pictures);
    // The height fits as it is, so 480 - 160 = 320 pixels go, 160 on each side. Canvas x 11 then
    // shows picture x 161 and x 168 shows 318, both green. Squeezing the whole width in would put
    // red here.
    QCOMPARE(cut.pixelColor(11, 55), QColor(Qt::green));
    QCOMPARE(cut.pixelColor(168, 55), QColor(Qt::green));
    // A tall one (red top and bottom bands) is cut top and bottom.
    QImage tall(160, 400, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    // Blue covers y 150 to 249. The width fits, so 400 - 90 = 310 rows go, 155 at each end, and y
    // 155 to 244 remain: blue throughout.
    QPainter(&tall).fillRect(QRect(0, 150, 160, 100), Qt::blue);
    pictures.picture = tall;
    cut = draw(s.withUnderlay(s.blank), &pictures);
    QCOMPARE(cut.pixelColor(90, 11), QColor(Qt::blue));
    QCOMPARE(cut.pixelColor(90, 98), QColor(Qt::blue));
    // Below the preview's last row, 99: the part of the tall picture that is cut off must not
    // spill over the canvas.
    QCOMPARE(cut.pixelColor(90, 105), QColor(Qt::black));
}

void TestNewsEditorParts::contentEditorsAndSettingsButton()
{
    Studio s;
    const QUuid camera = s.rig.add(QStringLiteral("Camera"), InputType::Camera);
    // An input type without a content editor is refused with false, which agrees with
    // hasContentEditor() for the same input below.
    QVERIFY(!ui::newsgfxui::openContentEditor(s.rig.engine, camera, nullptr));
    QVERIFY(!ui::newsgfxui::hasContentEditor(s.rig.engine, QUuid::createUuid()));
    QVERIFY(!ui::newsgfxui::hasContentEditor(s.rig.engine, camera));
    QVERIFY(ui::newsgfxui::hasContentEditor(s.rig.engine, s.card));

    // No opener yet: false.
    ui::newsgfxui::setInputSettingsOpener(nullptr);
    QVERIFY(!ui::newsgfxui::openInputSettings(s.card, nullptr));

    // The button goes to the front of the last row, once.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // The body goes in before the row of buttons, so that the row is the layout's last item, where
    // the settings button is expected.
    layout->addWidget(new QLabel(QStringLiteral("body"), &dialog));
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QPushButton(QStringLiteral("Close"), &dialog));
    ui::newsgfxui::addInputSettingsButton(&dialog, s.card);
    ui::newsgfxui::addInputSettingsButton(&dialog, s.card);
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>(QStringLiteral("inputSettingsButton"));
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(row->indexOf(buttons.first()), 0);
    QCOMPARE(buttons.first()->text(), QStringLiteral("입력 설정..."));
    // Push buttons in a QDialog are auto-default unless told otherwise. In front of Close, this
    // one could then be pressed by Return in a field of the dialog.
    QVERIFY(!buttons.first()->autoDefault());
    // A null dialog must be accepted; there is nothing to compare, the call only has to return.
    ui::newsgfxui::addInputSettingsButton(nullptr, s.card);

    // With an opener, the click opens the input's settings.
    QList<QUuid> opened;
    // The opener is shared by the whole process and this one refers to a local list, so it has to
    // be taken out again before the test returns.
    ui::newsgfxui::setInputSettingsOpener([&opened](const QUuid& key, QWidget*) { opened.append(key); });
    dialog.show();
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QCOMPARE(opened, QList<QUuid>{s.card});
    ui::newsgfxui::setInputSettingsOpener(nullptr);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included at the end
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestNewsEditorParts)
#include "tst_newseditorparts.moc"
