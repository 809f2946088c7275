// The XPath subset of the XMLTEXT and replay text commands. The input is the
// expression, evaluated on a fixed state document; an input holding a zero
// byte is an expression (before it) and a document of its own (after it).

#include "api/state/statexml.h"
#include "api/state/xpath.h"
#include "engine/tests/enginefixture.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>

namespace {

QString* stateDocument = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    tolv::test::Desk desk;
    stateDocument = new QString(tolv::buildStateXml(desk.engine));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype zero = input.indexOf('\0');
    const QString expression = QString::fromUtf8(zero < 0 ? input : input.left(zero));
    const QString document = zero < 0 ? *stateDocument : QString::fromUtf8(input.mid(zero + 1));

    const XPathTextResult result = evaluateXPathText(document, expression);
    fuzz::check(result.status >= 0 && result.status <= 2, "status out of range");
    if (result.status == 2)
        fuzz::check(result.error == QLatin1String("Invalid XPath expression."), "refusal without its message");
    else
        fuzz::check(result.error.isEmpty(), "an error text with an accepted expression");
    fuzz::check(result.status == 0 || result.value.isEmpty(), "a value without a match");

    // Whether an expression is accepted never depends on the document.
    const XPathTextResult bare = evaluateXPathText(QString(), expression);
    fuzz::check((bare.status == 2) == (result.status == 2), "acceptance depends on the document");
    return 0;
}
