// The budget of untrusted callers' texts: what their calls add to the state
// document, counted as it writes them, stops at the share with a clear
// error, whichever function keeps the text (one that replaces, one that
// appends, one that copies without a text of its own, input names); texts
// that go give their part back; the windows and callers on this computer
// are never refused for it.
#include "api/callertexts.h"
#include "api/state/statexml.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/xmltext.h"

#include <QTest>

using namespace tolv;

namespace {

constexpr qint64 kShare = 64 * 1024;

// An area that keeps texts of its own, written in the state document after
// the audio: "NoteSet" puts the Value in slot SelectedIndex, "NoteAdd"
// appends it, "NoteCopy" appends a copy of every note (no text of its own),
// "NoteClear" forgets them all.
struct Notes final : Area {
    AreaContext& context;
    QStringList notes;

    explicit Notes(AreaContext& c) : context(c) {}
    QString name() const override { return QStringLiteral("notes"); }
    void registerFunctions(FunctionTable& table) override
    {
        const auto changed = [this] {
            context.changed(true);
            return FunctionResult::success();
        };
        table.add(FunctionGroup::Extras, QStringLiteral("NoteSet"), [this, changed](const FunctionCall& call) {
            const int slot = call.selectedIndex.toInt();
            while (notes.size() <= slot)
                notes.append(QString());
            notes[slot] = cutFreeText(call.value);
            return changed();
        });
        table.add(FunctionGroup::Extras, QStringLiteral("NoteAdd"), [this, changed](const FunctionCall& call) {
            notes.append(cutFreeText(call.value));
            return changed();
        });
        table.add(FunctionGroup::Extras, QStringLiteral("NoteCopy"), [this, changed](const FunctionCall&) {
            notes += QStringList(notes);
            return changed();
        });
        table.add(FunctionGroup::Extras, QStringLiteral("NoteClear"), [this, changed](const FunctionCall&) {
            notes.clear();
            return changed();
        });
    }
    void writeState(StatePlace place, const InputItem*, QString& out) const override
    {
        if (place != StatePlace::Production)
            return;
        for (const QString& note : notes) {
            out += QLatin1String("<note>");
            appendXmlEscaped(out, note);
            out += QLatin1String("</note>");
        }
    }
};

struct Fixture {
    Engine* engine = nullptr;
    std::unique_ptr<Engine> owned;

    explicit Fixture(qint64 part = CallerTextBudget::kPartPerNetwork)
    {
        installAreas({[part](AreaContext& c) -> std::unique_ptr<Area> {
                          return std::make_unique<CallerTextBudget>(c, kShare, part);
                      },
                      [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<Notes>(c); }});
        owned = std::make_unique<Engine>(std::make_shared<ManualClock>());
        engine = owned.get();
    }
    ~Fixture()
    {
        owned.reset();
        installAreas({});
    }
    CallerTextBudget& budget() const { return *engine->area<CallerTextBudget>(); }
    qint64 stateBytes() const { return buildStateXml(*engine).toUtf8().size(); }
    // One call: "who Function Input Value" with who "net" (a caller on the
    // network without the password; "net:ADDRESS" at that address),
    // "local" or "window", the Value "N&" for N ampersands, "-" for none.
    FunctionResult call(const QString& step) const
    {
        const QStringList parts = step.split(u' ');
        FunctionCall c;
        c.function = parts.at(1);
        c.input = parts.at(2) == QLatin1String("-") ? QString() : parts.at(2);
        const QString value = parts.at(3);
        if (value.endsWith(u'&'))
            c.value = QString(value.chopped(1).toInt(), u'&');
        else if (value != QLatin1String("-"))
            c.value = value;
        if (parts.size() > 4)
            c.selectedIndex = parts.at(4);
        c.untrustedPeer = parts.at(0) == QLatin1String("net") || parts.at(0).startsWith(QLatin1String("net:"));
        c.origin = parts.at(0) == QLatin1String("window") ? Origin::Operator : Origin::External;
        if (c.untrustedPeer)
            c.peer = parts.at(0).startsWith(QLatin1String("net:")) ? parts.at(0).mid(4) : QStringLiteral("192.168.1.20");
        return engine->dispatch(c);
    }
};

} // namespace

class CallerTextsTest : public QObject {
    Q_OBJECT

private slots:
    void calls_data();
    void calls();
    void refusalSaysWhy();
    void partsPerNetwork();
    void heldInputsOfAnOpenedProduction_data();
    void heldInputsOfAnOpenedProduction();
    void escapedLength_data();
    void escapedLength();
};

void CallerTextsTest::calls_data()
{
    // Steps "count who Function Input Value [SelectedIndex]", each run count
    // times; then how many calls of the callers on the network were
    // refused, and whether the last step was. The share is 64 KiB; 1,000
    // "&" take 5,000 bytes in the document (and a note 5,013), an input's
    // name three times that (its title, short title and text).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("lastRefused");
    QTest::newRow("appended texts stop at the share") << QStringList{"30 net NoteAdd - 1000&"} << 16 << true;
    QTest::newRow("one text replaced again and again adds nothing")
        << QStringList{"30 net NoteSet - 10000& 0"} << 0 << false;
    QTest::newRow("texts that go give their part back")
        << QStringList{"14 net NoteAdd - 1000&", "1 net NoteAdd - 1000&", "1 window NoteClear - -",
                       "13 net NoteAdd - 1000&"}
        << 1 << false;
    QTest::newRow("copies without a text count too")
        << QStringList{"5 net NoteAdd - 1000&", "1 net NoteCopy - -", "1 net NoteAdd - 1000&"} << 0 << false;
    QTest::newRow("copies stop once past the share, and texts with them")
        << QStringList{"5 net NoteAdd - 1000&", "3 net NoteCopy - -", "1 net NoteAdd - 1000&"} << 2 << true;
    QTest::newRow("a call that never added to the texts runs when the share is full")
        << QStringList{"15 net NoteAdd - 1000&", "1 net NoteClear - -"} << 1 << false;
    QTest::newRow("the windows are never refused")
        << QStringList{"20 net NoteAdd - 1000&", "5 window NoteAdd - 1000&"} << 6 << false;
    QTest::newRow("nor callers on this computer")
        << QStringList{"20 net NoteAdd - 1000&", "5 local NoteAdd - 1000&"} << 6 << false;
    QTest::newRow("input names count as the document writes them")
        << QStringList{"5 net AddInput - Colour", "1 net SetInputName 1 1000&", "1 net SetInputName 2 1000&",
                       "1 net SetInputName 3 1000&", "1 net SetInputName 4 1000&", "1 net SetInputName 5 1000&",
                       "1 net SetInputName 1 1000&"}
        << 1 << true;
    QTest::newRow("an input that goes takes its part along")
        << QStringList{"5 net AddInput - Colour", "1 net SetInputName 1 1000&", "1 net SetInputName 2 1000&",
                       "1 net SetInputName 3 1000&", "1 net SetInputName 4 1000&", "1 net SetInputName 5 1000&",
                       "1 local RemoveInput 1 -", "1 net SetInputName 4 1000&"}
        << 0 << false;
}

// Whatever the callers on the network send, what their texts hold of the
// document stays within the share and what one call adds past it (a text,
// or a copy of what they held), and the document with it.
void CallerTextsTest::calls()
{
    QFETCH(QStringList, steps);
    QFETCH(int, refused);
    QFETCH(bool, lastRefused);
    Fixture f;
    const qint64 empty = f.stateBytes();
    int refusals = 0;
    bool last = false;
    qint64 trusted = 0; // what the other callers' texts added
    for (const QString& step : std::as_const(steps)) {
        const qsizetype space = step.indexOf(u' ');
        const int count = step.left(space).toInt();
        const QString call = step.mid(space + 1);
        for (int i = 0; i < count; ++i) {
            const qint64 before = f.stateBytes();
            const FunctionResult result = f.call(call);
            last = !result.ok;
            if (!result.ok) {
                QVERIFY2(call.startsWith(QLatin1String("net ")), qPrintable(call + u' ' + result.message));
                QCOMPARE(result.message, f.budget().refusedMessage());
                QCOMPARE(f.stateBytes(), before);
                ++refusals;
            } else if (!call.startsWith(QLatin1String("net "))) {
                trusted += std::max<qint64>(0, f.stateBytes() - before);
            }
            QVERIFY2(f.budget().used() <= 2 * kShare + 6 * kMaxFreeTextLength, QByteArray::number(f.budget().used()));
        }
    }
    QCOMPARE(refusals, refused);
    QCOMPARE(last, lastRefused);
    QVERIFY2(f.stateBytes() <= empty + trusted + 2 * kShare + 6 * kMaxFreeTextLength,
             QByteArray::number(f.stateBytes()));
}

// A production opened from a file (at start, say) brings what its held
// inputs hold as the callers' texts, as the file says: past the share, their
// next text is refused; the operator's own inputs count nothing.
void CallerTextsTest::heldInputsOfAnOpenedProduction_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("held inputs") << true;
    QTest::newRow("the operator's") << false;
}

void CallerTextsTest::heldInputsOfAnOpenedProduction()
{
    QFETCH(bool, held);
    Fixture f;
    // Five inputs of 15,000 bytes of names each: past the 64 KiB share.
    for (int n = 1; n <= 5; ++n) {
        QVERIFY(f.call(QStringLiteral("window AddInput - Colour")).ok);
        QVERIFY(f.call(QStringLiteral("window SetInputName %1 1000&").arg(n)).ok);
    }
    PresetData data = f.engine->presetData();
    for (InputItem& item : data.inputs)
        item.elsewhereOnly = held;
    f.engine->loadPresetData(data, QString());
    QCOMPARE(f.budget().used(), 0);
    const FunctionResult result = f.call(QStringLiteral("net NoteAdd - 10&"));
    QCOMPARE(result.ok, !held);
    QVERIFY(held ? f.budget().used() >= kShare : f.budget().used() < 1000);
    if (held)
        QCOMPARE(result.message, f.budget().refusedMessage());
}

void CallerTextsTest::refusalSaysWhy()
{
    Fixture f;
    for (int i = 0; i < 14; ++i)
        QVERIFY(f.call(QStringLiteral("net NoteAdd - 1000&")).ok);
    const FunctionResult refused = f.call(QStringLiteral("net NoteAdd - 1000&"));
    QVERIFY(!refused.ok);
    QVERIFY2(refused.message.startsWith(QStringLiteral("The texts set over the network fill their share of the "
                                                       "production (")),
             qPrintable(refused.message));
    QVERIFY(refused.message.contains(QStringLiteral(" of 65536 bytes as the state document writes them)")));
    QVERIFY(refused.message.contains(QStringLiteral("from this computer or with an API password.")));
    // A call without a text still runs, unless it added to the texts before.
    QVERIFY(f.call(QStringLiteral("net NoteClear - -")).ok);
}

// Each network holds at most its part: a device that filled it is refused
// its next text, while another device (another IPv4 address, an IPv6 /64)
// and this computer set theirs; what it cleared it may set again. Many
// devices together still stop at the share.
void CallerTextsTest::partsPerNetwork()
{
    constexpr qint64 part = 16 * 1024;
    Fixture f(part);
    int given = 0;
    FunctionResult result;
    while ((result = f.call(QStringLiteral("net:10.77.0.2 NoteAdd - 1000&"))).ok)
        ++given;
    QCOMPARE(given, 4);
    QCOMPARE(result.message, f.budget().partMessage(QStringLiteral("10.77.0.2")));
    QVERIFY2(result.message.startsWith(QStringLiteral("The texts set over the network from this device fill its part of "
                                                      "the production (")),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral(" of 16384 bytes as the state document writes them)")));
    QVERIFY(f.budget().usedBy(QStringLiteral("10.77.0.2")) >= part);
    QVERIFY(f.call(QStringLiteral("net:10.77.0.30 NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("net:fd77::2 NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("local NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("window NoteAdd - 1000&")).ok);
    // Other addresses of that /64 are the same device; another /64 is not.
    QVERIFY(f.call(QStringLiteral("net:fd77::9:1 NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("net:fd77::9:2 NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("net:fd77::9:3 NoteAdd - 1000&")).ok);
    QVERIFY(!f.call(QStringLiteral("net:fd77::9:4 NoteAdd - 1000&")).ok);
    QVERIFY(f.call(QStringLiteral("net:fd78::9:4 NoteAdd - 1000&")).ok);
    // What goes gives the part back.
    QVERIFY(f.call(QStringLiteral("window NoteClear - -")).ok);
    QVERIFY(f.call(QStringLiteral("net:10.77.0.2 NoteAdd - 1000&")).ok);
    QVERIFY(f.budget().usedBy(QStringLiteral("10.77.0.2")) < part);

    // Many devices, each within its part, stop at the share.
    QVERIFY(f.call(QStringLiteral("window NoteClear - -")).ok);
    int devices = 0;
    for (; devices < 64; ++devices) {
        const QString who = QStringLiteral("net:10.78.0.%1").arg(devices + 1);
        bool refused = false;
        for (int i = 0; i < 3 && !refused; ++i) {
            const FunctionResult r = f.call(who + QStringLiteral(" NoteAdd - 1000&"));
            refused = !r.ok;
            if (refused)
                QCOMPARE(r.message, f.budget().refusedMessage());
        }
        if (refused)
            break;
    }
    QVERIFY2(devices >= 4 && devices < 6, QByteArray::number(devices));
    QVERIFY(f.call(QStringLiteral("window NoteAdd - 1000&")).ok);
}

void CallerTextsTest::escapedLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("length");
    QTest::newRow("plain") << "abc" << qint64(3);
    QTest::newRow("entities") << "&<>\"'" << qint64(5 + 4 + 4 + 6 + 6);
    QTest::newRow("Korean, three bytes each") << QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80") << qint64(6);
    QTest::newRow("a pair, four bytes") << QString::fromUtf8("\xF0\x9F\x8E\xAC") << qint64(4);
    QTest::newRow("controls dropped") << QString::fromUtf16(u"a\u0001b") << qint64(2);
    QTest::newRow("long run") << QString(1000, u'&') << qint64(5000);
}

void CallerTextsTest::escapedLength()
{
    QFETCH(QString, text);
    QFETCH(qint64, length);
    QCOMPARE(CallerTextBudget::escapedLength(text), length);
    QCOMPARE(CallerTextBudget::escapedLength(text), qint64(xmlEscape(text).toUtf8().size()));
}

QTEST_GUILESS_MAIN(CallerTextsTest)
#include "tst_callertexts.moc"
