// The video functions as an API client reaches them: the input is a function
// query (the text after "?"), read by the API's query parser, whose Value
// goes through the video functions' value readers and whose call runs on a
// switcher of three inputs and one Mix input built in memory with the video
// area, whose inputs show small pictures for the automatic colour functions.
// A Function that names no video function is replaced by one chosen from the
// input, so every video function is reached; calls with a Mix number go to
// the Mix input. No file, device, socket or server is touched.
//
// Promises checked: the readers' (a number read is finite and in range, a
// split keeps both halves trimmed, a refused truth value leaves its output
// alone, four reals are four finite numbers, a refused crop rectangle writes
// nothing) and the functions' (a failure changes no input and raises no
// revision, a success raises the state revision by exactly one, a call
// queued behind a running transition raises none, layer animations stay
// within two per layer).

#include "api/gate/apiquery.h"
#include "engine/tests/enginefixture.h"
#include "engine/valuetext.h"
#include "fuzz/fuzzsupport.h"
#include "video/videoarea.h"
#include "video/functions/videofunctions.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

using namespace tolv;

struct Switcher {
    test::Desk desk;
    QStringList videoFunctions;
    QHash<QUuid, QImage> pictures;

    // engineOwn: the names of an engine without areas.
    explicit Switcher(const QStringList& engineOwn)
    {
        desk.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix"));
        // Input 1 shows a gradient with a transparent corner, input 2
        // transparency, the others nothing.
        QImage gradient(48, 27, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < gradient.height(); ++y) {
            for (int x = 0; x < gradient.width(); ++x)
                gradient.setPixel(x, y, x < 4 && y < 4 ? 0u : qRgb(x * 5, y * 9, 200 - x * 4));
        }
        QImage clear(48, 27, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        pictures.insert(desk.a, gradient);
        pictures.insert(desk.b, clear);
        desk.engine.area<video::VideoArea>()->setInputPicture([this](const QUuid& key) { return pictures.value(key); });
        for (const QString& name : desk.engine.functionNames()) {
            if (!engineOwn.contains(name))
                videoFunctions.append(name);
        }
    }

    QList<InputVideo> videos()
    {
        QList<InputVideo> all;
        for (const InputItem& item : desk.state().inputs)
            all.append(item.video);
        return all;
    }
};

Switcher* switcher = nullptr;

void checkReaders(const QString& text)
{
    if (const std::optional<double> v = video::parseRealText(text))
        fuzz::check(std::isfinite(*v), "parseRealText read a value that is not finite");
    double ranged = 7.0;
    if (video::parseRangedValue(text, QStringLiteral("F"), -1.0, 1.0, ranged).ok)
        fuzz::check(ranged >= -1.0 && ranged <= 1.0, "parseRangedValue read a value out of range");
    else
        fuzz::check(ranged == 7.0, "parseRangedValue failed but wrote its value");
    if (const std::optional<int> i = video::parseIntText(text))
        fuzz::check(video::parseIntText(QString::number(*i)) == i, "parseIntText does not read its own number");
    const std::optional<video::PropertyValue> pv = video::splitPropertyValue(text);
    fuzz::check(pv.has_value() == text.contains(QLatin1Char(',')), "splitPropertyValue and the comma disagree");
    if (pv) {
        fuzz::check(!pv->property.contains(QLatin1Char(',')), "the property holds a comma");
        fuzz::check(pv->property == pv->property.trimmed() && pv->value == pv->value.trimmed(),
                    "a split half is not trimmed");
    }
    for (const bool start : {false, true}) {
        bool value = start;
        if (!parseBoolText(text, value))
            fuzz::check(value == start, "parseBoolText failed but wrote its value");
    }
    (void)video::parseColourText(text);

    if (const std::optional<std::array<double, 4>> four = video::parseFourReals(text)) {
        fuzz::check(text.count(QLatin1Char(',')) == 3, "parseFourReals read other than four parts");
        for (const double v : *four)
            fuzz::check(std::isfinite(v), "parseFourReals read a value that is not finite");
    }
    VideoPosition crop;
    crop.crop = false;
    const VideoPosition before = crop;
    if (video::setCropRectangle(crop, text, true).ok) {
        fuzz::check(crop.crop && crop.cropX1 >= 0.0 && crop.cropX1 <= 1.0 && crop.cropY2 >= 0.0 && crop.cropY2 <= 1.0,
                    "setCropRectangle set an edge out of range");
    } else {
        fuzz::check(crop == before, "setCropRectangle failed but wrote the position");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    installAreas({});
    const QStringList engineOwn = test::Rig().engine.functionNames();
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
    switcher = new Switcher(engineOwn);
    if (switcher->videoFunctions.isEmpty())
        fuzz::fail("no video functions");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FunctionCall call = functionCallFromQuery(fuzz::text(data, size));
    checkReaders(call.value);

    const QString mix = call.mix.trimmed();
    const bool mixCall = !mix.isEmpty() && mix != QLatin1String("0");
    if (!mixCall && !switcher->videoFunctions.contains(call.function.trimmed(), Qt::CaseInsensitive)) {
        const QStringList& names = switcher->videoFunctions;
        call.function = names.at(qsizetype(qHash(call.function) % size_t(names.size())));
    }

    Engine& engine = switcher->desk.engine;
    const QList<InputVideo> before = switcher->videos();
    const quint64 revision = engine.stateRevision();
    const FunctionResult result = engine.dispatch(call);
    const quint64 raised = engine.stateRevision() - revision;
    fuzz::check(!result.message.isEmpty(), "a call answered without a message");
    if (result.ok && result.queued) {
        // A transition call made while a transition runs is held back: its
        // success changes nothing until the running one ends (the target
        // never advances the clock, so after the first transition every
        // transition call is queued until the queue is full).
        fuzz::check(raised == 0, "a queued call raised the state revision");
        fuzz::check(switcher->videos() == before, "a queued call changed an input");
    } else if (result.ok) {
        fuzz::check(raised == 1, "a success did not raise the state revision by one");
    } else if (mixCall) {
        // A failing Mix switch still ends the transition it found running.
        fuzz::check(raised <= 1, "a failed Mix call raised the state revision twice");
    } else {
        fuzz::check(raised == 0, "a failure raised the state revision");
        fuzz::check(switcher->videos() == before, "a failure changed an input");
    }
    // A swap replaces the animations of its two layers.
    const qsizetype animations = engine.area<video::VideoArea>()->layerAnimations().size();
    fuzz::check(animations <= qsizetype(kVideoLayers) * switcher->desk.state().inputs.size(),
                "layer animations pile up");
    return 0;
}
