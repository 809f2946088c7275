// The TCP API's line protocol: the bytes a client sends, split into lines and
// answered by one session, as the server does for each read, up to a line of
// HTTP, after which nothing runs. No socket is
// opened. The session drives a switcher of three inputs built in memory whose
// every function is replaced by a probe, so a FUNCTION line reaches the
// engine's dispatch but no function acts on files, devices or the network.

#include "api/tcpserver.h"
#include "engine/tests/enginefixture.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>

namespace {

using namespace tolv;

struct Switcher {
    test::Desk desk;
    QList<FunctionCall> calls;

    Switcher()
    {
        for (const QString& name : desk.engine.functionNames()) {
            desk.engine.reg(
                name,
                [this](const FunctionCall& call) {
                    calls.append(call);
                    return FunctionResult::success();
                },
                false, FunctionTable::Replaces);
        }
    }
};

Switcher* switcher = nullptr;

// The input cut into reads: the first byte gives the length of the first
// read; the rest follows in one more read.
QList<QByteArray> reads(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const QByteArray rest = data.mid(1);
    const qsizetype first = qMin(qsizetype(quint8(data[0])), rest.size());
    return {rest.left(first), rest.mid(first)};
}

// A reply's lines each end with CR LF, and so does the reply.
void checkLineEnds(const QByteArray& reply)
{
    fuzz::check(reply.endsWith("\r\n"), "reply does not end with CR LF");
}

// "XML n" CR LF, then n bytes: the document and CR LF.
void checkXmlFrame(const QByteArray& reply)
{
    const qsizetype head = reply.indexOf("\r\n");
    fuzz::check(head > 4, "XML reply without its byte count");
    bool ok = false;
    const qsizetype n = reply.mid(4, head - 4).toLongLong(&ok);
    fuzz::check(ok && n == reply.size() - head - 2, "XML byte count does not match");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    switcher = new Switcher;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    tcp::Session session(switcher->desk.engine);

    // Lines come out the same however the bytes are cut into reads.
    QList<QByteArray> lines;
    for (const QByteArray& read : reads(input))
        lines += session.takeLines(read);
    const QByteArray sent = input.mid(1);
    fuzz::check(lines.size() == sent.count('\n'), "not one line per line feed");
    fuzz::check(!session.bufferedBytes() || !sent.endsWith('\n'), "rest kept after a final line feed");
    fuzz::check(session.bufferedBytes() == sent.size() - (sent.lastIndexOf('\n') + 1), "rest is not the unterminated tail");
    tcp::Session whole(switcher->desk.engine);
    fuzz::check(whole.takeLines(sent) == lines, "lines depend on how the bytes were read");

    for (const QByteArray& line : std::as_const(lines)) {
        fuzz::check(!line.contains('\n'), "a line holds a line feed");
        switcher->calls.clear();
        bool quit = true;
        const QByteArray reply = session.handle(line, &quit);
        const QString text = QString::fromUtf8(line);
        const QString word = text.left(text.indexOf(u' '));
        if (session.sawHttp()) {
            // The connection ends here: nothing of this line ran.
            fuzz::check(reply.isEmpty() && !quit, "a line of HTTP was answered");
            fuzz::check(switcher->calls.isEmpty(), "a line of HTTP ran a function");
            fuzz::check(tcp::looksLikeHttp(line, false), "a line taken for HTTP does not look like it");
            fuzz::check(!line.startsWith("FUNCTION ") && !line.startsWith("XML "), "a command taken for HTTP");
            fuzz::check(session.handle("FUNCTION Cut").isEmpty() && switcher->calls.isEmpty(),
                        "a line after HTTP ran");
            break;
        }
        fuzz::check(reply.isEmpty() == text.trimmed().isEmpty(), "a reply for a blank line or none for a command");
        fuzz::check(quit == (word == QLatin1String("QUIT") && !text.trimmed().isEmpty()), "quit flag is wrong");
        if (reply.isEmpty())
            continue;
        checkLineEnds(reply);
        if (word == QLatin1String("XML"))
            checkXmlFrame(reply);
        else
            fuzz::check(reply.startsWith(word.toUtf8() + ' '), "reply does not begin with the command word");
        for (const FunctionCall& call : std::as_const(switcher->calls))
            fuzz::check(call.origin == Origin::External, "function call from the line is not External");
        if (word == QLatin1String("FUNCTION") && reply.startsWith("FUNCTION OK"))
            fuzz::check(switcher->calls.size() == 1, "FUNCTION OK without one dispatched call");
        if (quit)
            break;
    }
    return 0;
}
