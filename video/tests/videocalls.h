#pragma once
// What the tests of the video functions share: a production change before a
// call or a check after it, the video settings of every input, and the rules
// every call of a video function that edits one input keeps.

#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace tolv::test {

// A change before the call, or a check after it.
using Setup = std::function<void(Desk&)>;
using Check = Setup;

inline const Setup kNothing = [](Desk&) {};
inline const Check kNoCheck = [](Desk&) {};

inline QList<InputVideo> videoOf(Desk& d)
{
    QList<InputVideo> all;
    for (const InputItem& item : d.state().inputs)
        all.append(item.video);
    return all;
}

// Runs the call on the desk. A success (an empty message expected) answers
// "Function completed successfully.", raises the render and state revisions
// by one each, emits stateChanged once and then passes the check; a failure
// answers the message, raises nothing and leaves every input's video
// settings as they were. Neither emits inputsChanged.
inline void checkVideoCall(Desk& d, const QString& function, const QString& input, const QString& value,
                           const QString& message, const Check& check)
{
    const QList<InputVideo> before = videoOf(d);
    const quint64 render = d.engine.renderRevision();
    const quint64 state = d.engine.stateRevision();
    QSignalSpy changed(&d.engine, &Engine::stateChanged);
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);

    const FunctionResult r = d.call(function, input, value);
    const bool ok = message.isEmpty();
    QCOMPARE(r.message, ok ? successMessage() : message);
    QCOMPARE(r.ok, ok);
    QCOMPARE(d.engine.renderRevision(), render + (ok ? 1 : 0));
    QCOMPARE(d.engine.stateRevision(), state + (ok ? 1 : 0));
    QCOMPARE(changed.size(), ok ? 1 : 0);
    QCOMPARE(inputs.size(), 0);
    if (ok)
        check(d);
    else
        QCOMPARE(videoOf(d), before);
}

} // namespace tolv::test

Q_DECLARE_METATYPE(tolv::test::Setup)

namespace tolv::test {

// The columns of a data table of such calls: the production change before
// the call, the call, its answer (empty: success) and what it changed.
inline void addVideoCallColumns()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Check>("check");
}

inline void addVideoCallRow(const char* name, const Setup& setup, const char* function, const char* input,
                            const QString& value, const char* message, const Check& check)
{
    QTest::newRow(name) << setup << QString::fromUtf8(function) << QString::fromUtf8(input) << value
                        << QString::fromUtf8(message) << check;
}

// Runs the current row of such a table on the desk.
inline void runVideoCall(Desk& d)
{
    QFETCH(Setup, setup);
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(Check, check);
    setup(d);
    checkVideoCall(d, function, input, value, message, check);
}

} // namespace tolv::test
