#pragma once
// What a news window sends: every call of the operator's origin that the
// engine ran (the tests' own calls come from outside), with its function,
// input and value.

#include "engine/engine.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tolv::test {

struct OperatorCalls {
    struct Call {
        QString function;
        QString input;
        QString value;
    };
    QList<Call> sent;

    explicit OperatorCalls(Engine& engine)
    {
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.input, call.value});
                         });
    }
    QStringList functions() const
    {
        QStringList names;
        for (const Call& call : sent)
            names.append(call.function);
        return names;
    }
    // The value of the function's last call; "(not sent)" without one.
    QString last(const QString& function) const
    {
        for (qsizetype i = sent.size() - 1; i >= 0; --i) {
            if (sent.at(i).function == function)
                return sent.at(i).value;
        }
        return QStringLiteral("(not sent)");
    }
};

} // namespace tolv::test
