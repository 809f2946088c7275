// Title template files, and the text formats of their texts. The input is
// read as a template; a refused one leaves the output alone and says why, a
// read one has an id and elements, fields named once and durations of 0 or
// more, and is drawn at a small size. The input is also read as a clock
// text, a time entry and a number step.

#include "engine/model/titles/titletext.h"
#include "fuzz/fuzzsupport.h"
#include "titles/titlerender.h"

#include <QtCore/QSet>
#include <QtGui/QGuiApplication>

// Fontconfig keeps the blocks of its first font look-up until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QByteArray bytes = fuzz::bytes(data, size);
    TitleTemplate tpl;
    tpl.id = QStringLiteral("before");
    QString error;
    if (titles::parseTemplate(bytes, &tpl, &error)) {
        fuzz::check(!tpl.id.isEmpty() && !tpl.elements.isEmpty(), "a template read without id or elements");
        fuzz::check(tpl.canvas.width() >= 1 && tpl.canvas.height() >= 1, "a canvas below 1");
        fuzz::check(tpl.inDurationMs() >= 0 && tpl.outDurationMs() >= 0, "a negative duration");
        QSet<QString> names;
        for (const TitleField& field : tpl.defaultFields()) {
            fuzz::check(!field.name.isEmpty(), "a field without a name");
            fuzz::check(!names.contains(field.name.toLower()), "a field named twice");
            names.insert(field.name.toLower());
        }
        TitleData moving;
        moving.fields = tpl.defaultFields();
        moving.anim = TitleAnim::In;
        const QImage frame = titlerender::render(tpl, moving, QSize(48, 27), 150, QDateTime(), 0);
        fuzz::check(frame.size() == QSize(48, 27), "a frame of another size");
        titlerender::refreshInterval(tpl, moving);
        titlerender::contentBounds(tpl, moving, QDateTime());
    } else {
        fuzz::check(tpl.id == QLatin1String("before"), "a refused template changed the output");
        fuzz::check(error.startsWith(QLatin1String("Title template ")), "a refused template without its message");
    }

    const QString text = fuzz::text(data, size);
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 5, 7, 250));
    const QString expanded = titletext::expandClock(text, now);
    if (!titletext::hasClock(text))
        fuzz::check(expanded == text, "a text without a clock changed");
    fuzz::check((titletext::clockRefreshMs(text) > 0) == titletext::hasClock(text), "a clock without a period");
    qint64 ms = -7;
    if (titletext::parseHms(text, &ms))
        fuzz::check(ms >= 0, "a negative time entry");
    else
        fuzz::check(ms == -7, "a refused time entry wrote a time");
    QString out = QStringLiteral("before");
    QString message;
    const bool step = titletext::applyIncrement(QStringLiteral("10"), text, &out, &message);
    fuzz::check(step || (out == QLatin1String("before") && message.isEmpty()), "a plain value changed the field");
    fuzz::check(!step || message.isEmpty() != (out == QLatin1String("before")), "a step both written and refused");
    return 0;
}
