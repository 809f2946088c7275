// The performance and decoder pages offscreen: their rows and tool tips,
// the graphics adapter line, combos that fall back to their first item,
// trimmed texts, disabled controls that keep what was stored, the advanced
// widgets, and the process priority handed to the platform.
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "platform/sysinfo.h"
#include "ui/settings/performancepages.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/settings/windowmemory.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using ui::DecodersSettingsPage;
using ui::PerformanceSettingsPage;

namespace {

// Looks a check box up by its visible text and returns the first match. On a miss it logs the text
// it looked for and gives null, so a changed label can be read from the test output.
QCheckBox* box(const QWidget& page, const QString& text)
{
    for (QCheckBox* b : page.findChildren<QCheckBox*>()) {
        if (b->text() == text)
            return b;
    }
    qWarning("no check box %s", qPrintable(text));
    return nullptr;
}

// The combo box that stands in a form row after the label text.
QComboBox* comboAfter(const QWidget& page, const QString& label)
{
    // Goes from the label to its field through the buddy that the form row sets. A label with the
    // same text but no buddy is passed over and the search goes on.
    for (QLabel* l : page.findChildren<QLabel*>()) {
        if (l->text() != label)
            continue;
        QWidget* field = l->buddy();
        if (auto* combo = qobject_cast<QComboBox*>(field))
            return combo;
        // In some rows the buddy is a container with the combo and other widgets in it, so the
        // combo is looked for inside.
        if (field)
            return field->findChild<QComboBox*>();
    }
    qWarning("no combo after %s", qPrintable(label));
    return nullptr;
}

// Gives the texts in display order, so comparing the result checks the order of the items as well
// as their names.
QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class PerformancePagesTest : public QObject {
    Q_OBJECT

private slots:
    // Before the settings window builds them, the pages give what they write built.
    void carries()
    {
        // One Settings serves both pages. Where a combo is involved the value is one it offers,
        // such as "Idle", 5 or "Discard": any other would come back as the first item. The texts
        // have no outer spaces, because apply() trims them.
        Settings off;
        off.performance.lowLatencyCapture = true;
        off.performance.ndiThumbnails = false;
        off.performance.clockAdjustMs = 12;
        off.performance.priority = QStringLiteral("Idle");
        off.performance.previewSkip = 5;
        off.performance.feim = true;
        off.ndi.extraIps = QStringLiteral("10.0.0.5");
        off.ndi.groups = QStringLiteral("studio");
        off.decoders.deinterlaceCamera = QStringLiteral("Discard");
        off.decoders.ffmpegExtensions = QStringLiteral("*.mkv");
        off.decoders.useDeinterlacing = true;
        PerformanceSettingsPage performance;
        // Null means that carry and the built page write the same settings; otherwise the string
        // names the difference and is printed on failure.
        const char* mismatch = test::carryMismatch(
            off, [&](const Settings& s) { performance.load(s); }, [&](Settings& s) { performance.apply(s); },
            &PerformanceSettingsPage::carry);
        QVERIFY2(!mismatch, mismatch);
        DecodersSettingsPage decoders;
        mismatch = test::carryMismatch(
            off, [&](const Settings& s) { decoders.load(s); }, [&](Settings& s) { decoders.apply(s); },
            &DecodersSettingsPage::carry);
        QVERIFY2(!mismatch, mismatch);
    }
    void initTestCase()
    {
        // Set before any page is built, because tool tips and labels contain the application name.
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }
    // Qt Test calls this before every test function. The adapter text is static and shared by all
    // pages, so without the reset the text set in theAdapterLine() would reach the functions after
    // it.
    void init() { PerformanceSettingsPage::setGraphicsAdapterText(QString()); }

    void theAdapterLine()
    {
        {
            PerformanceSettingsPage page;
            auto* line = page.findChild<QLineEdit*>(QStringLiteral("graphicsAdapter"));
            QCOMPARE(line->text(), QStringLiteral("사용 중: (렌더러 정보 없음)"));
            QVERIFY(line->isReadOnly());
            // With no adapter text there is nothing to offer beyond the first item.
            QCOMPARE(items(comboAfter(page, QStringLiteral("렌더 그래픽 어댑터:"))), QStringList{"Default"});
            QCOMPARE(page.findChild<QToolButton*>()->toolTip(), QStringLiteral("그래픽 어댑터 안내"));
        }
        // The second page is built after this call, so the test does not depend on an open page
        // following a change of the text.
        PerformanceSettingsPage::setGraphicsAdapterText(QStringLiteral("사용 중: llvmpipe (LLVM 15.0.6) (512 MB)"));
        PerformanceSettingsPage page;
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("graphicsAdapter"))->text(), QStringLiteral("사용 중: llvmpipe (LLVM 15.0.6) (512 MB)"));
        QComboBox* adapters = comboAfter(page, QStringLiteral("렌더 그래픽 어댑터:"));
        // The item is the adapter text without its "사용 중: " prefix. The name has parentheses of
        // its own, so this also shows that neither they nor the memory size are cut off.
        QCOMPARE(items(adapters), (QStringList{"Default", "llvmpipe (LLVM 15.0.6) (512 MB)"}));
        // A stored adapter that is offered is kept; one that is not becomes "Default".
        Settings s;
        s.performance.renderAdapter = QStringLiteral("llvmpipe (LLVM 15.0.6) (512 MB)");
        page.load(s);
        Settings out;
        page.apply(out);
        QCOMPARE(out.performance.renderAdapter, s.performance.renderAdapter);
        // "Radeon" is not among the two items, so load() selects "Default". As out still holds the
        // llvmpipe name from the first round, the result proves that apply() writes the fallback
        // over it.
        s.performance.renderAdapter = QStringLiteral("Radeon");
        page.load(s);
        page.apply(out);
        QCOMPARE(out.performance.renderAdapter, QStringLiteral("Default"));
    }

    // The fixed lists, a few rows' tool tips and the application name in them.
    void theRows()
    {
        PerformanceSettingsPage page;
        // The order matters beyond the display: a stored value that a combo does not offer falls
        // back to the first item, which here is "Normal" for the priority and "Auto" for the
        // display method.
        QCOMPARE(PerformanceSettingsPage::priorities(), (QStringList{"Normal", "Idle", "High", "BelowNormal", "AboveNormal"}));
        QCOMPARE(PerformanceSettingsPage::displayMethods(), (QStringList{"Auto", "LowLatency", "Smooth", "Legacy"}));
        QCOMPARE(DecodersSettingsPage::deinterlaceModes(), (QStringList{"None", "Blend", "Discard"}));
        QCOMPARE(items(comboAfter(page, QStringLiteral("응용 프로그램 우선 순위:"))), PerformanceSettingsPage::priorities());
        QCOMPARE(comboAfter(page, QStringLiteral("응용 프로그램 우선 순위:"))->toolTip(),
                 QStringLiteral("ZEVO 프로세스의 우선 순위 (확인을 누르면 바로 적용)"));
        QCOMPARE(items(comboAfter(page, QStringLiteral("출력 형식:"))), (QStringList{"RGB32", "ARGB32", "YUY2", "UYVY"}));
        // The steps have gaps; loadAndApply() uses 3, which lies in one of them.
        QCOMPARE(items(comboAfter(page, QStringLiteral("미리보기 프레임 건너뛰기:"))), (QStringList{"0", "1", "2", "5", "10"}));
        QCOMPARE(box(page, QStringLiteral("높은 입력 성능 모드"))->toolTip(),
                 QStringLiteral("카메라가 8대를 넘고 입력이 많을 때 (저장만)"));
        QCheckBox* windowsUpdate = box(page, QStringLiteral("ZEVO 실행 중 Windows 업데이트 끄기"));
        // The box is disabled but still holds a stored value, which loadAndApply() takes through
        // load() and apply().
        QVERIFY(!windowsUpdate->isEnabled());
        QVERIFY(windowsUpdate->toolTip().startsWith(QStringLiteral("저장만: ")));
        auto* ips = page.findChild<QLineEdit*>(QStringLiteral("ndiExtraIps"));
        QCOMPARE(ips->placeholderText(), QStringLiteral("192.168.1.20, 10.0.0.5"));
        QCOMPARE(ips->width(), 290);
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("ndiGroups"))->placeholderText(), QStringLiteral("public"));
        QVERIFY(page.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);

        DecodersSettingsPage decoders;
        QComboBox* mpeg2 = comboAfter(decoders, QStringLiteral("MPEG 2 비디오:"));
        QVERIFY(!mpeg2->isEnabled());
        QCOMPARE(items(mpeg2), QStringList{"Auto"});
        QCOMPARE(mpeg2->toolTip(),
                 QStringLiteral("ZEVO은 DirectShow 디코더를 쓰지 않습니다 (Windows·macOS 모두 FFmpeg). 값은 저장만 합니다."));
        QVERIFY(!box(decoders, QStringLiteral("ZEVO 디인터레이싱 사용"))->isEnabled());
        for (QPushButton* button : decoders.findChildren<QPushButton*>())
            QVERIFY(!button->isEnabled());
        QCOMPARE(items(comboAfter(decoders, QStringLiteral("카메라:"))), DecodersSettingsPage::deinterlaceModes());
    }

    // The 23 advanced widgets in page order: six rows' labels and fields,
    // ten check boxes, the note.
    void theAdvancedWidgets()
    {
        PerformanceSettingsPage page;
        const QList<QWidget*> advanced = page.advancedWidgets();
        // The count is 6 rows of label and field (0 to 11), 10 check boxes (12 to 21) and the note
        // (22). In the rows the even index is the label and the odd one the field, so 10 is the
        // label of the sixth row.
        QCOMPARE(advanced.size(), 23);
        QCOMPARE(qobject_cast<QLabel*>(advanced.at(0))->text(), QStringLiteral("시계 조정:"));
        // The field is a container around the spin box, hence the search inside it and no cast.
        QVERIFY(advanced.at(1)->findChild<QSpinBox*>());
        QCOMPARE(qobject_cast<QLabel*>(advanced.at(10))->text(), QStringLiteral("응용 프로그램 우선 순위:"));
        QCOMPARE(qobject_cast<QCheckBox*>(advanced.at(12))->text(),
                 QStringLiteral("YUV 입력의 16-235를 0-255로 자동 변환 (사용 중)"));
        QCOMPARE(qobject_cast<QCheckBox*>(advanced.at(21))->text(), QStringLiteral("NDI 오류 인코더 격리 모드"));
        QVERIFY(qobject_cast<QLabel*>(advanced.at(22))->text().startsWith(QStringLiteral("고급 항목은")));
        // In page order: each lies below the one before.
        page.resize(700, 2000);
        page.show();
        // The widgets have their final positions only after the layout has run for the shown
        // window, so the comparison below waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 2; i < advanced.size(); ++i) {
            // The positions are taken relative to the scrolled content, which makes widgets with
            // different parents comparable and leaves the scroll position out.
            const int y = advanced.at(i)->mapTo(page.widget(), QPoint(0, 0)).y();
            const int before = advanced.at(i - 1)->mapTo(page.widget(), QPoint(0, 0)).y();
            // Equal heights are allowed because a label and its field share a row.
            QVERIFY2(y >= before, qPrintable(QString::number(i)));
        }
        // The groups field is on the page but is not one of the advanced widgets.
        QVERIFY(!advanced.contains(page.findChild<QLineEdit*>(QStringLiteral("ndiGroups"))));
    }

    // Stored values that the combos do not offer, trimmed texts and
    // disabled controls, through load, clicks and apply.
    void loadAndApply()
    {
        PerformanceSettingsPage page;
        DecodersSettingsPage decoders;
        Settings in;
        in.performance.priority = QStringLiteral("Bogus");
        // Not offered by the combo (0, 1, 2, 5, 10). The expected result is the first item, 0, and
        // not the nearest one, 2.
        in.performance.previewSkip = 3;
        // Names are matched with their case: "smooth" is not "Smooth", so the result is "Auto".
        in.performance.displayMethod = QStringLiteral("smooth");
        in.performance.clockAdjustMs = -250;
        in.performance.disableWindowsUpdate = false;
        in.performance.feim = true;
        in.ndi.extraIps = QStringLiteral("  192.168.1.20 ,  10.0.0.5  ");
        in.ndi.groups = QStringLiteral(" studio ");
        in.decoders.deinterlaceCamera = QStringLiteral("Discard");
        // The MPEG 2 combo is disabled and offers "Auto" alone, so this stored name falls back to
        // it like a value in an enabled combo.
        in.decoders.mpeg2Video = QStringLiteral("LAV");
        in.decoders.useDeinterlacing = true;
        in.decoders.ffmpegExtensions = QStringLiteral(" *.mkv ");
        page.load(in);
        decoders.load(in);
        // The fallback is visible as soon as load() returns, before anything is applied.
        QCOMPARE(comboAfter(page, QStringLiteral("응용 프로그램 우선 순위:"))->currentText(), QStringLiteral("Normal"));
        QCOMPARE(comboAfter(page, QStringLiteral("미리보기 프레임 건너뛰기:"))->currentText(), QStringLiteral("0"));

        page.show();
        QCheckBox* thumbnails = box(page, QStringLiteral("NDI 소스를 찾을 때 미리보기 썸네일 표시"));
        // The point 8 pixels from the left edge aims at the indicator, since the middle of a wide
        // box may lie beyond its text. The setting was left at its default, which is on, so one
        // click must give false.
        QTest::mouseClick(thumbnails, Qt::LeftButton, {}, QPoint(8, thumbnails->height() / 2));
        // A click on a disabled box changes nothing.
        QCheckBox* windowsUpdate = box(page, QStringLiteral("ZEVO 실행 중 Windows 업데이트 끄기"));
        QTest::mouseClick(windowsUpdate, Qt::LeftButton, {}, QPoint(8, windowsUpdate->height() / 2));

        Settings out;
        // These two start as the opposite of what was loaded. If apply() left out the disabled
        // controls, the preset values would remain and the comparisons below would fail.
        out.performance.disableWindowsUpdate = true;
        out.decoders.useDeinterlacing = false;
        page.apply(out);
        decoders.apply(out);
        QCOMPARE(out.performance.priority, QStringLiteral("Normal"));
        QCOMPARE(out.performance.previewSkip, 0);
        QCOMPARE(out.performance.displayMethod, QStringLiteral("Auto"));
        QCOMPARE(out.performance.clockAdjustMs, -250);
        QCOMPARE(out.performance.ndiThumbnails, false);
        QCOMPARE(out.performance.disableWindowsUpdate, false);
        QCOMPARE(out.performance.feim, true);
        QCOMPARE(out.ndi.extraIps, QStringLiteral("192.168.1.20 ,  10.0.0.5"));
        QCOMPARE(out.ndi.groups, QStringLiteral("studio"));
        QCOMPARE(out.decoders.deinterlaceCamera, QStringLiteral("Discard"));
        // The test did not set this field, so "Blend" is the default passing through load() and
        // apply().
        QCOMPARE(out.decoders.deinterlacePlayback, QStringLiteral("Blend"));
        QCOMPARE(out.decoders.mpeg2Video, QStringLiteral("Auto"));
        QCOMPARE(out.decoders.useDeinterlacing, true);
        QCOMPARE(out.decoders.ffmpegExtensions, QStringLiteral("*.mkv"));

        // A new installation keeps "disableWindowsUpdate" on.
        Settings fresh;
        page.load(fresh);
        Settings result;
        // Preset to false, so the true below can come only from the freshly loaded default.
        result.performance.disableWindowsUpdate = false;
        page.apply(result);
        QCOMPARE(result.performance.disableWindowsUpdate, true);
    }

    // The priority goes to the platform layer as it is named; a name the
    // platform does not know is refused.
    void applyProcessPriority()
    {
        QVERIFY(!ui::shellsettings::applyProcessPriority(QStringLiteral("Bogus")));
        // The names are case-sensitive: this spelling is refused, while "BelowNormal" is accepted
        // below.
        QVERIFY(!ui::shellsettings::applyProcessPriority(QStringLiteral("belownormal")));
        // Checked between the refusals and the first accepted name, so it shows that a refused
        // name has not changed the state, and that the later true comes from "BelowNormal".
        QVERIFY(!platform::sysinfo::priorityState().utilityQos);
        QVERIFY(ui::shellsettings::applyProcessPriority(QStringLiteral("BelowNormal")));
        QVERIFY(platform::sysinfo::priorityState().utilityQos);
        // Besides testing the way back, this leaves the test process at normal priority.
        QVERIFY(ui::shellsettings::applyProcessPriority(QStringLiteral("Normal")));
        QVERIFY(platform::sysinfo::priorityState().interactiveQos);
    }
};

// Creates the QApplication the pages need and runs the slots. The moc output is included below
// because the test class is defined in this source file.
QTEST_MAIN(PerformancePagesTest)
#include "tst_performancepages.moc"
