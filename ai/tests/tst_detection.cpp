// Person and face detection. Without the runtime: the analysed picture and
// both models' tensors (scale, placement, padding), the two decoders on known
// tensors (grid and box rows, clipping, dropping, missing outputs), overlap
// and suppression, the catalogue and the text of a build without models.
// With the runtime the build ships (skipped without): the analyser over the
// stand-in models, whose outputs are known functions of their inputs, and
// its notes.
#include "ai/vision/analyzer.h"
#include "ai/vision/detection.h"
#include "ai/vision/ort.h"
#include "ai/tests/visionfixtures.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace tolv::vision;

namespace {

using test::near;
using test::nearRect;
using test::readModel;

QString show(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One row of a YOLOX output: box, objectness, person probability, 80 classes.
std::vector<float> yoloxRow(float cx, float cy, float w, float h, float objectness, float person)
{
    std::vector<float> row(85, 0.f);
    row[0] = cx;
    row[1] = cy;
    row[2] = w;
    row[3] = h;
    row[4] = objectness;
    row[5] = person;
    return row;
}

// The twelve YuNet outputs at zero.
struct YunetOutputs {
    QHash<QString, std::vector<float>> byName;
    YunetOutputs()
    {
        for (const int s : {8, 16, 32}) {
            const size_t n = size_t(640 / s) * (384 / s);
            byName.insert(QStringLiteral("cls_%1").arg(s), std::vector<float>(n));
            byName.insert(QStringLiteral("obj_%1").arg(s), std::vector<float>(n));
            byName.insert(QStringLiteral("bbox_%1").arg(s), std::vector<float>(4 * n));
            byName.insert(QStringLiteral("kps_%1").arg(s), std::vector<float>(10 * n));
        }
    }
    yunet::OutputLookup lookup() const
    {
        return [this](const QString& name) -> const std::vector<float>* {
            auto it = byName.constFind(name);
            return it == byName.cend() ? nullptr : &it.value();
        };
    }
    // A cell of stride s with a box and five landmarks in cell units.
    void setCell(int s, int x, int y, float cls, float obj, std::array<float, 4> box, std::array<float, 10> kps)
    {
        const int i = y * (640 / s) + x;
        byName[QStringLiteral("cls_%1").arg(s)][i] = cls;
        byName[QStringLiteral("obj_%1").arg(s)][i] = obj;
        std::copy(box.begin(), box.end(), byName[QStringLiteral("bbox_%1").arg(s)].begin() + 4 * i);
        std::copy(kps.begin(), kps.end(), byName[QStringLiteral("kps_%1").arg(s)].begin() + 10 * i);
    }
};

// What the stand-in models give for a tensor: its first values / 255.
std::vector<float> firstValues(const std::vector<float>& tensor, size_t count)
{
    const float k = float(1.0 / 255.0);
    std::vector<float> out(tensor.begin(), tensor.begin() + qsizetype(count));
    for (float& v : out)
        v *= k;
    return out;
}

} // namespace

class DetectionTest : public QObject {
    Q_OBJECT

private slots:
    void analysedSize_data();
    void analysedSize();
    void modelTensors_data();
    void modelTensors();
    void tensorPixelOrder();
    void yoloxBoxRows();
    void yoloxGridRows();
    void yoloxClipsAndDrops();
    void yoloxRefusesBadInput();
    void overlap_data();
    void overlap();
    void suppression();
    void yunetCells();
    void yunetMissingOrShortOutputs();
    void catalogue();
    void builtInModels();

    // With the runtime the build ships.
    void analyserOverStandInModels();
    void notesAndBackends();
};

void DetectionTest::analysedSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("analysed");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(640, 360);
    QTest::newRow("320x180 not enlarged") << QSize(320, 180) << QSize(320, 180);
    QTest::newRow("portrait") << QSize(1080, 1920) << QSize(360, 640);
    QTest::newRow("thin keeps a row") << QSize(1920, 1) << QSize(640, 1);
    QTest::newRow("rounds halves up") << QSize(1280, 3) << QSize(640, 2);
    QTest::newRow("640 exactly") << QSize(640, 480) << QSize(640, 480);
}

void DetectionTest::analysedSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, analysed);
    QImage image(picture, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const QImage result = analysisImage(image, 640);
    QCOMPARE(result.size(), analysed);
    QCOMPARE(result.format(), QImage::Format_RGB32);
    QCOMPARE(result.pixel(0, 0), qRgb(255, 0, 0));
    QVERIFY(analysisImage(QImage(), 640).isNull());
}

void DetectionTest::modelTensors_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("yoloxScale");
    QTest::addColumn<QSize>("yoloxInner");
    QTest::addColumn<double>("yunetScale");
    QTest::addColumn<QSize>("yunetInner");
    // Analysed at 640x360: YOLOX shrinks it, YuNet takes it as it is.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 0.65 << QSize(416, 234) << 1.0 << QSize(640, 360);
    // Not enlarged for analysis, but enlarged by both models.
    QTest::newRow("320x180") << QSize(320, 180) << 1.3 << QSize(416, 234) << 2.0 << QSize(640, 360);
}

void DetectionTest::modelTensors()
{
    QFETCH(QSize, picture);
    QFETCH(double, yoloxScale);
    QFETCH(QSize, yoloxInner);
    QFETCH(double, yunetScale);
    QFETCH(QSize, yunetInner);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QImage analysed = analysisImage(image, 640);

    struct Case {
        std::vector<float> tensor;
        double scale;
        QSize inner;
        int W, H;
        float pad;
    };
    double s1 = 0, s2 = 0;
    const std::vector<float> yoloxTensor = yolox::input(analysed, &s1);
    const std::vector<float> yunetTensor = yunet::input(analysed, &s2);
    QVERIFY2(near(s1, yoloxScale), qPrintable(QString::number(s1)));
    QVERIFY2(near(s2, yunetScale), qPrintable(QString::number(s2)));
    for (const Case& c : {Case{yoloxTensor, s1, yoloxInner, 416, 416, 114.f},
                          Case{yunetTensor, s2, yunetInner, 640, 384, 0.f}}) {
        const size_t plane = size_t(c.W) * c.H;
        QCOMPARE(c.tensor.size(), 3 * plane);
        auto at = [&](int p, int x, int y) { return c.tensor[p * plane + size_t(y) * c.W + x]; };
        // Blue, green, red planes; the picture in the top-left corner.
        for (const QPoint& pt : {QPoint(0, 0), QPoint(c.inner.width() - 1, c.inner.height() - 1)}) {
            QCOMPARE(at(0, pt.x(), pt.y()), 30.f);
            QCOMPARE(at(1, pt.x(), pt.y()), 20.f);
            QCOMPARE(at(2, pt.x(), pt.y()), 10.f);
        }
        // Below the picture, every plane holds the pad value.
        QVERIFY(c.inner.height() < c.H);
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(at(p, 0, c.inner.height()), c.pad);
            QCOMPARE(at(p, c.W - 1, c.H - 1), c.pad);
        }
        QCOMPARE(c.inner.width(), c.W);
    }
}

void DetectionTest::tensorPixelOrder()
{
    // At scale 1 the pixels land unscaled, row by row.
    QImage image(416, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(y % 256, (x + y) % 256, x % 256));
    double scale = 0;
    const std::vector<float> tensor = yolox::input(image, &scale);
    QCOMPARE(scale, 1.0);
    const size_t plane = 416 * 416;
    for (const QPoint& pt : {QPoint(0, 0), QPoint(300, 7), QPoint(415, 299)}) {
        const size_t i = size_t(pt.y()) * 416 + pt.x();
        QCOMPARE(tensor[i], float(pt.x() % 256));
        QCOMPARE(tensor[plane + i], float((pt.x() + pt.y()) % 256));
        QCOMPARE(tensor[2 * plane + i], float(pt.y() % 256));
    }
    QCOMPARE(tensor[300 * 416], 114.f);

    // A picture of another depth is read as 32-bit RGB, not past its rows.
    QImage grey(416, 416, QImage::Format_Grayscale8);
    grey.fill(200);
    const std::vector<float> fromGrey = yolox::input(grey, &scale);
    QCOMPARE(fromGrey[416 * 416 - 1], 200.f);
}

void DetectionTest::yoloxBoxRows()
{
    // Not 3549 rows: boxes in input pixels, mapped back through the scale.
    std::vector<float> data;
    for (const auto& row : {yoloxRow(208, 117, 104, 117, 0.9f, 0.8f), yoloxRow(50, 50, 20, 20, 0.5f, 0.5f),
                            yoloxRow(100, 200, 40, 60, 0.7f, 0.6f)})
        data.insert(data.end(), row.begin(), row.end());
    const QList<Person> persons = yolox::decode(data.data(), 3, 85, 0.65, QSize(640, 360), 0.35f, 0.45f);
    QCOMPARE(persons.size(), 2); // 0.25 is below the threshold
    QVERIFY(nearRect(persons[0].box, QRectF(0.375, 0.25, 0.25, 0.5)));
    QVERIFY(near(persons[0].score, 0.72, 1e-6));
    QVERIFY(nearRect(persons[1].box, QRectF(80 / 0.65 / 640, 170 / 0.65 / 360, 40 / 0.65 / 640, 60 / 0.65 / 360)));
    QVERIFY(near(persons[1].score, 0.42, 1e-6));

    // Six columns are enough: objectness and the person class.
    const std::vector<float> narrow{208, 117, 104, 117, 1.f, 1.f};
    QCOMPARE(yolox::decode(narrow.data(), 1, 6, 0.65, QSize(640, 360), 0.35f, 0.45f).size(), 1);
}

void DetectionTest::yoloxGridRows()
{
    std::vector<float> data(size_t(3549) * 85, 0.f);
    auto setRow = [&](int index, const std::vector<float>& row) {
        std::copy(row.begin(), row.end(), data.begin() + qsizetype(index) * 85);
    };
    // Stride 16, cell (3, 2): after the 52 x 52 cells of stride 8.
    setRow(52 * 52 + 2 * 26 + 3, yoloxRow(0.5f, 0.5f, std::log(4.f), 0.f, 1.f, 0.9f));
    // Stride 32, the last cell, with a width past the exponent's cap.
    setRow(3548, yoloxRow(0.f, 0.f, 50.f, std::log(2.f), 0.8f, 1.f));
    // Below the threshold, nothing is computed for it.
    setRow(10, yoloxRow(0.5f, 0.5f, 1.f, 1.f, 0.5f, 0.5f));
    const QList<Person> persons = yolox::decode(data.data(), 3549, 85, 1.0, QSize(416, 416), 0.35f, 0.45f);
    QCOMPARE(persons.size(), 2);
    QVERIFY2(nearRect(persons[0].box, QRectF(24 / 416.0, 32 / 416.0, 64 / 416.0, 16 / 416.0), 1e-6),
             qPrintable(show(persons[0].box)));
    QVERIFY(near(persons[0].score, 0.9, 1e-6));
    // Centre (384, 384); e^10 × 32 wide clips to the whole width, 64 tall.
    QVERIFY2(nearRect(persons[1].box, QRectF(0, 352 / 416.0, 1, 64 / 416.0), 1e-6), qPrintable(show(persons[1].box)));
}

void DetectionTest::yoloxClipsAndDrops()
{
    std::vector<float> data;
    for (const auto& row : {
             yoloxRow(600, 100, 200, 100, 1.f, 1.f), // reaches past the right edge
             yoloxRow(300, -40, 60, 100, 1.f, 0.9f), // reaches above the top
             yoloxRow(900, 100, 100, 100, 1.f, 0.8f), // wholly right of the picture
             yoloxRow(100, 500, 50, 50, 1.f, 0.7f),   // wholly below it
         })
        data.insert(data.end(), row.begin(), row.end());
    const QList<Person> persons = yolox::decode(data.data(), 4, 85, 1.0, QSize(640, 360), 0.35f, 0.45f);
    QCOMPARE(persons.size(), 2);
    QVERIFY2(nearRect(persons[0].box, QRectF(500 / 640.0, 50 / 360.0, 140 / 640.0, 100 / 360.0)),
             qPrintable(show(persons[0].box)));
    QVERIFY2(nearRect(persons[1].box, QRectF(270 / 640.0, 0, 60 / 640.0, 10 / 360.0)),
             qPrintable(show(persons[1].box)));
    for (const Person& p : persons) {
        QVERIFY(p.box.left() >= 0 && p.box.top() >= 0);
        QVERIFY(p.box.right() <= 1 + 1e-12 && p.box.bottom() <= 1 + 1e-12);
    }
}

void DetectionTest::yoloxRefusesBadInput()
{
    const std::vector<float> row = yoloxRow(10, 10, 5, 5, 1.f, 1.f);
    QVERIFY(yolox::decode(nullptr, 1, 85, 1.0, QSize(100, 100), 0.35f, 0.45f).isEmpty());
    QVERIFY(yolox::decode(row.data(), 1, 5, 1.0, QSize(100, 100), 0.35f, 0.45f).isEmpty());
    QVERIFY(yolox::decode(row.data(), 1, 85, 0.0, QSize(100, 100), 0.35f, 0.45f).isEmpty());
    QVERIFY(yolox::decode(row.data(), 1, 85, -1.0, QSize(100, 100), 0.35f, 0.45f).isEmpty());
    // A picture size of 0 counts as 1.
    const QList<Person> tiny = yolox::decode(row.data(), 1, 85, 100.0, QSize(0, 0), 0.35f, 0.45f);
    QCOMPARE(tiny.size(), 1);
    QVERIFY(nearRect(tiny[0].box, QRectF(0.075, 0.075, 0.05, 0.05)));
}

void DetectionTest::overlap_data()
{
    QTest::addColumn<QRectF>("a");
    QTest::addColumn<QRectF>("b");
    QTest::addColumn<float>("expected");
    QTest::newRow("same") << QRectF(0.1, 0.1, 0.2, 0.2) << QRectF(0.1, 0.1, 0.2, 0.2) << 1.f;
    QTest::newRow("half") << QRectF(0, 0, 0.5, 0.25) << QRectF(0, 0, 0.25, 0.25) << 0.5f;
    QTest::newRow("third") << QRectF(0, 0, 0.5, 0.5) << QRectF(0.25, 0, 0.5, 0.5) << float(1.0 / 3.0);
    QTest::newRow("touching") << QRectF(0, 0, 0.5, 0.5) << QRectF(0.5, 0, 0.5, 0.5) << 0.f;
    QTest::newRow("apart") << QRectF(0, 0, 0.1, 0.1) << QRectF(0.5, 0.5, 0.1, 0.1) << 0.f;
    QTest::newRow("empty") << QRectF(0.2, 0.2, 0, 0) << QRectF(0, 0, 1, 1) << 0.f;
}

void DetectionTest::overlap()
{
    QFETCH(QRectF, a);
    QFETCH(QRectF, b);
    QFETCH(float, expected);
    QVERIFY2(near(iou(a, b), expected, 1e-6), qPrintable(QString::number(iou(a, b))));
    QVERIFY(near(iou(b, a), expected, 1e-6));
}

void DetectionTest::suppression()
{
    // b overlaps a by exactly 0.5: kept at 0.5, dropped below it.
    const QList<QRectF> boxes{QRectF(0, 0, 0.25, 0.25), QRectF(0, 0, 0.5, 0.25), QRectF(0.6, 0.6, 0.2, 0.2),
                              QRectF(0.61, 0.6, 0.2, 0.2)};
    const QList<float> scores{0.6f, 0.9f, 0.5f, 0.7f};
    QCOMPARE(nms(boxes, scores, 0.5f), (QList<int>{1, 3, 0}));
    QCOMPARE(nms(boxes, scores, 0.49f), (QList<int>{1, 3}));
    QCOMPARE(nms(boxes, scores, 1.f), (QList<int>{1, 3, 0, 2}));
    QCOMPARE(nms({}, {}, 0.5f), QList<int>());
}

void DetectionTest::yunetCells()
{
    YunetOutputs outputs;
    const std::array<float, 10> kps{0.f, 0.f, 1.f, 0.f, 0.5f, 0.5f, 0.f, 1.f, 1.f, 1.f};
    // Stride 8, cell (10, 5): score √(0.81 × 1) = 0.9; 16 × 24 around (84, 44).
    outputs.setCell(8, 10, 5, 0.81f, 1.f, {0.5f, 0.5f, std::log(2.f), std::log(3.f)}, kps);
    // Stride 32, cell (2, 1): class above 1 counts as 1; √0.64 = 0.8.
    outputs.setCell(32, 2, 1, 1.5f, 0.64f, {0.f, 0.f, 0.f, 0.f}, kps);
    // Below 0.7 after the root: √(0.7 × 0.69).
    outputs.setCell(16, 4, 4, 0.7f, 0.69f, {0.f, 0.f, 0.f, 0.f}, kps);
    // A negative objectness counts as 0.
    outputs.setCell(16, 6, 6, 1.f, -1.f, {0.f, 0.f, 0.f, 0.f}, kps);
    // Picture 320 x 180 fed at scale 2.
    const QList<Face> faces = yunet::decode(outputs.lookup(), 2.0, QSize(320, 180), 0.7f, 0.3f);
    QCOMPARE(faces.size(), 2);
    QVERIFY(near(faces[0].score, 0.9, 1e-6));
    QVERIFY2(nearRect(faces[0].box, QRectF(76 / 640.0, 32 / 360.0, 16 / 640.0, 24 / 360.0), 1e-6),
             qPrintable(show(faces[0].box)));
    const QPointF first(80 / 640.0, 40 / 360.0);
    const QPointF nose(84 / 640.0, 44 / 360.0);
    const QPointF last(88 / 640.0, 48 / 360.0);
    QVERIFY(near(faces[0].landmarks[0].x(), first.x()) && near(faces[0].landmarks[0].y(), first.y()));
    QVERIFY(near(faces[0].landmarks[2].x(), nose.x()) && near(faces[0].landmarks[2].y(), nose.y()));
    QVERIFY(near(faces[0].landmarks[4].x(), last.x()) && near(faces[0].landmarks[4].y(), last.y()));
    QVERIFY(near(faces[1].score, 0.8, 1e-6));
    // Centre (64, 32), 32 x 32.
    QVERIFY2(nearRect(faces[1].box, QRectF(48 / 640.0, 16 / 360.0, 32 / 640.0, 32 / 360.0), 1e-6),
             qPrintable(show(faces[1].box)));
    QVERIFY(yunet::decode(outputs.lookup(), 0.0, QSize(320, 180), 0.7f, 0.3f).isEmpty());
}

void DetectionTest::yunetMissingOrShortOutputs()
{
    const std::array<float, 10> kps{};
    YunetOutputs outputs;
    outputs.setCell(8, 1, 1, 1.f, 1.f, {0.f, 0.f, 0.f, 0.f}, kps);
    outputs.setCell(16, 1, 1, 1.f, 1.f, {0.f, 0.f, 0.f, 0.f}, kps);
    outputs.setCell(32, 1, 1, 1.f, 1.f, {0.f, 0.f, 0.f, 0.f}, kps);
    QCOMPARE(yunet::decode(outputs.lookup(), 1.0, QSize(640, 384), 0.7f, 0.3f).size(), 3);
    // Stride 8 without its objectness, stride 16 with a short landmark output:
    // each adds nothing, and the rest still decodes.
    outputs.byName.remove("obj_8");
    outputs.byName["kps_16"].resize(10 * 40 * 24 - 1);
    const QList<Face> faces = yunet::decode(outputs.lookup(), 1.0, QSize(640, 384), 0.7f, 0.3f);
    QCOMPARE(faces.size(), 1);
    QVERIFY(nearRect(faces[0].box, QRectF(16 / 640.0, 16 / 384.0, 32 / 640.0, 32 / 384.0)));
}

void DetectionTest::catalogue()
{
    const QList<ModelInfo> list = models();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].name, QStringLiteral("YOLOX-Nano"));
    QCOMPARE(list[0].purpose, QStringLiteral("person detection (COCO class 0), 416x416"));
    QCOMPARE(list[0].file, QStringLiteral("yolox_nano.onnx"));
    QCOMPARE(list[0].licence, QStringLiteral("Apache-2.0"));
    QCOMPARE(list[1].name, QStringLiteral("YuNet 2026may"));
    QCOMPARE(list[1].purpose, QStringLiteral("face detection with 5 landmarks, 640x384"));
    QCOMPARE(list[1].file, QStringLiteral("face_detection_yunet_2026may.onnx"));
    QCOMPARE(list[1].licence, QStringLiteral("MIT"));
    for (const ModelInfo& m : list) {
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(m.sha256).hasMatch());
        QVERIFY(m.source.startsWith("https://"));
    }
    QCOMPARE(embeddedModel("no-such-model.onnx"), QByteArray());
}

void DetectionTest::builtInModels()
{
    QString error;
    if (embeddedModel("yolox_nano.onnx").isEmpty()) {
        QVERIFY(!OnnxAnalyzer::create(false, &error));
        QCOMPARE(error, QStringLiteral("this ZEVO was built without the AI vision models (third_party/ai-models)"));
        return;
    }
    // Built in (ZEVO_AI_MODELS_DIR): both resources, and an analyser of them.
    QVERIFY(!embeddedModel("face_detection_yunet_2026may.onnx").isEmpty());
#ifdef ZEVO_HAVE_ONNXRUNTIME
    QVERIFY2(OnnxAnalyzer::create(false, &error), qPrintable(error));
#endif
}

void DetectionTest::analyserOverStandInModels()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    QString error;
    auto analyser = OnnxAnalyzer::create(readModel("person.onnx"), readModel("face.onnx"), false, &error);
    QVERIFY2(analyser, qPrintable(error));
    QCOMPARE(analyser->backend(), QStringLiteral("CPU"));
    QCOMPARE(analyser->note(), QString());

    // Bright bands at the top give rows and cells above both thresholds.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 1920; ++x)
            picture.setPixel(x, y, (x / 96) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 200));

    Detections detections;
    detections.persons.append(Person{QRectF(0, 0, 1, 1), 1.f}); // replaced
    QVERIFY2(analyser->analyse(picture, &detections, &error), qPrintable(error));

    // The same through the decoders on what the stand-ins compute.
    const QImage analysed = analysisImage(picture, 640);
    double yoloxScale = 0, yunetScale = 0;
    const std::vector<float> rows = firstValues(yolox::input(analysed, &yoloxScale), 3549 * 85);
    const QList<Person> persons =
        yolox::decode(rows.data(), 3549, 85, yoloxScale, analysed.size(), 0.35f, 0.45f);
    const std::vector<float> faceTensor = yunet::input(analysed, &yunetScale);
    QHash<QString, std::vector<float>> outputs;
    for (const char* kind : {"cls", "obj", "bbox", "kps"}) {
        const size_t width = QByteArray(kind) == "bbox" ? 4 : QByteArray(kind) == "kps" ? 10 : 1;
        for (const int s : {8, 16, 32})
            outputs.insert(QStringLiteral("%1_%2").arg(kind).arg(s),
                           firstValues(faceTensor, width * (640 / s) * (384 / s)));
    }
    const QList<Face> faces = yunet::decode(
        [&](const QString& name) { return outputs.contains(name) ? &outputs[name] : nullptr; }, yunetScale,
        analysed.size(), 0.7f, 0.3f);

    QVERIFY(!persons.isEmpty());
    QVERIFY(!faces.isEmpty());
    QCOMPARE(detections.persons.size(), persons.size());
    for (qsizetype i = 0; i < persons.size(); ++i) {
        QVERIFY2(nearRect(detections.persons[i].box, persons[i].box), qPrintable(show(detections.persons[i].box)));
        QVERIFY(near(detections.persons[i].score, persons[i].score));
    }
    QCOMPARE(detections.faces.size(), faces.size());
    for (qsizetype i = 0; i < faces.size(); ++i) {
        QVERIFY(nearRect(detections.faces[i].box, faces[i].box));
        QVERIFY(near(detections.faces[i].score, faces[i].score));
        QVERIFY(near(detections.faces[i].landmarks[3].y(), faces[i].landmarks[3].y()));
    }

    // A null picture: an error, and the detections stay as they were.
    QVERIFY(!analyser->analyse(QImage(), &detections, &error));
    QCOMPARE(error, QStringLiteral("no picture"));
    QCOMPARE(detections.persons.size(), persons.size());
}

void DetectionTest::notesAndBackends()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    // The person model fell back from Core ML, the face model did not try it.
    QString error;
    ort::SessionOptions gpu;
    gpu.preferGpu = true;
    auto person = ort::Session::create(readModel("person.onnx"), gpu, &error);
    QVERIFY2(person, qPrintable(error));
    const QString personNote = person->note();
    QVERIFY(personNote.startsWith("CoreML: "));
    ort::SessionOptions cpu;
    cpu.freeDimensions = {{"height", 384}, {"width", 640}};
    auto face = ort::Session::create(readModel("face.onnx"), cpu, &error);
    QVERIFY2(face, qPrintable(error));
    OnnxAnalyzer one(std::move(person), std::move(face));
    QCOMPARE(one.note(), QStringLiteral("YOLOX: ") + personNote);
    QCOMPARE(one.backend(), QStringLiteral("CPU"));

    // Both asked for Core ML: both notes, person first.
    auto both = OnnxAnalyzer::create(readModel("person.onnx"), readModel("face.onnx"), true, &error);
    QVERIFY2(both, qPrintable(error));
    QVERIFY2(QRegularExpression("^YOLOX: CoreML: .+; YuNet: CoreML: .+$").match(both->note()).hasMatch(),
             qPrintable(both->note()));

    // A model that cannot be made: the session's reason.
    QVERIFY(!OnnxAnalyzer::create(readModel("person.onnx"), readModel("twoinputs.onnx"), false, &error));
    QCOMPARE(error, QStringLiteral("the model has 2 inputs (1 expected)"));
}

QTEST_GUILESS_MAIN(DetectionTest)
#include "tst_detection.moc"
