// Without a graphical application the news font cannot be asked: a font
// measurer made then measures with the model, exactly, and the built-in
// faces are not touched.
#include "news/core/newsgrid.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"

#include <QGuiApplication>
#include <QTest>

using namespace tolv::news;

class NewsMeasureNoGuiTest : public QObject {
    Q_OBJECT

private slots:
    void theFontMeasurerFallsBackToTheModel();
};

void NewsMeasureNoGuiTest::theFontMeasurerFallsBackToTheModel()
{
    QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    QVERIFY(!ensureFonts());
    const FontMeasurer font;
    const ModelMeasurer model;
    QVERIFY(!font.usesFont());
    for (const QString& text : {QString(), QStringLiteral("가"), QStringLiteral("ZBC 2024. 3. 5."),
                                QStringLiteral("😀 … “인용”"), QStringLiteral("\t \u00A0")}) {
        for (int size : {1, 22, 58}) {
            for (double tracking : {0.0, -1.0, 12.5})
                QCOMPARE(font.advance(text, size, 700, tracking), model.advance(text, size, 700, tracking));
        }
    }
    QCOMPARE(font.cachedAdvances(), 0);
    const QString headline = QStringLiteral("가나다라 마바사아 자차카타 파하가나 다라마바 사아자차 카타파하");
    QCOMPARE(fit(headline, FitSpec::headline(1200, true), font), fit(headline, FitSpec::headline(1200, true), model));
}

QTEST_GUILESS_MAIN(NewsMeasureNoGuiTest)
#include "tst_newsmeasurenogui.moc"
