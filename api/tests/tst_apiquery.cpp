// The query-to-call parser and the local-network address test.
#include "api/gate/apiquery.h"

#include <QHostAddress>
#include <QTest>

using namespace tolv;

// Checks two free functions: one turns an API query string into a FunctionCall, the other tells
// whether an address belongs to the local network. Qt Test runs each _data slot first and then
// calls the slot of the same name once per row, so the rows hold the cases and the test bodies
// only fetch and compare. A separate test without rows covers the call fields that the parse table
// has no columns for.
class ApiQueryTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void everyKeyFillsItsField();
    void isLanAddress_data();
    void isLanAddress();
};

void ApiQueryTest::parse_data()
{
    QTest::addColumn<QString>("query");
    // True when the query holds a Function key at all, even one without a value; a bare "Function"
    // gives true with an empty function name.
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");

    QTest::newRow("keys in any case") << "function=Cut&INPUT=2" << true << "Cut" << "2" << "";
    QTest::newRow("no function, %20") << "Input=2&Value=a%20b" << false << "" << "2" << "a b";
    // Form decoding would turn the plus into a blank; here it stays, so this row and the %2B row
    // below both give "1+1".
    QTest::newRow("plus stays plus") << "Function=SetText&Value=1+1" << true << "SetText" << "" << "1+1";
    QTest::newRow("%2B is a plus") << "Function=SetText&Value=1%2B1" << true << "SetText" << "" << "1+1";
    QTest::newRow("later key wins") << "Function=A&FUNCTION=B" << true << "B" << "" << "";
    QTest::newRow("bare Function") << "Function" << true << "" << "" << "";
    QTest::newRow("empty function value") << "Function=" << true << "" << "" << "";
    // An Origin key must not reach the call: parse() expects Origin::External for every row, this
    // one included.
    QTest::newRow("unknown keys ignored") << "Function=Cut&Foo=1&Origin=0" << true << "Cut" << "" << "";
    QTest::newRow("empty query") << "" << false << "" << "" << "";
    QTest::newRow("split at first =") << "Function=X&Value=a=b=c" << true << "X" << "" << "a=b=c";
    // Pairs must be split before percent-decoding. Decoding first would turn a%26b%3Dc into a&b=c
    // and cut Value down to "a".
    QTest::newRow("encoded separators") << "Value=a%26b%3Dc&Input=%7C" << false << "" << "|" << "a&b=c";
    QTest::newRow("utf-8 and blanks kept") << "Input=%20%ED%95%9C%20" << false << "" << QString::fromUtf8(" \xED\x95\x9C ")
                                           << "";
    QTest::newRow("encoded key") << "%46unction=Cut" << true << "Cut" << "" << "";
    QTest::newRow("colour value") << "Function=AddInput&Value=Colour%7Cff0000" << true << "AddInput" << ""
                                  << "Colour|ff0000";
}

void ApiQueryTest::parse()
{
    QFETCH(QString, query);
    QFETCH(bool, named);
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    // Starts as the opposite of the expected result, so the comparison fails if the parser leaves
    // the flag unwritten.
    bool flag = !named;
    const FunctionCall call = functionCallFromQuery(query, &flag);
    QCOMPARE(flag, named);
    QCOMPARE(call.function, function);
    QCOMPARE(call.input, input);
    QCOMPARE(call.value, value);
    QCOMPARE(call.origin, Origin::External);
    QCOMPARE(functionCallFromQuery(query).function, function);  // the flag pointer may be null
}

void ApiQueryTest::everyKeyFillsItsField()
{
    // Each key carries a different value, so two swapped fields cannot go unnoticed.
    const FunctionCall call = functionCallFromQuery(QStringLiteral(
        "Duration=500&SelectedName=Headline.Text&Mix=2&SelectedIndex=3&Channel=A&value=v&input=i&function=f"));
    QCOMPARE(call.duration, QStringLiteral("500"));
    QCOMPARE(call.selectedName, QStringLiteral("Headline.Text"));
    QCOMPARE(call.mix, QStringLiteral("2"));
    QCOMPARE(call.selectedIndex, QStringLiteral("3"));
    QCOMPARE(call.channel, QStringLiteral("A"));
    QCOMPARE(call.value, QStringLiteral("v"));
    QCOMPARE(call.input, QStringLiteral("i"));
    QCOMPARE(call.function, QStringLiteral("f"));
}

void ApiQueryTest::isLanAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("lan");
    QTest::newRow("mapped private") << "::ffff:192.168.1.5" << true;
    QTest::newRow("mapped public") << "::ffff:8.8.8.8" << false;
    QTest::newRow("mapped loopback") << "::ffff:127.0.0.1" << true;
    QTest::newRow("172.31 edge") << "172.31.255.255" << true;
    QTest::newRow("172.16") << "172.16.0.0" << true;
    QTest::newRow("172.32") << "172.32.0.1" << false;
    QTest::newRow("172.15") << "172.15.255.255" << false;
    QTest::newRow("10/8") << "10.255.0.1" << true;
    QTest::newRow("192.168") << "192.168.1.20" << true;
    QTest::newRow("192.169") << "192.169.0.1" << false;
    QTest::newRow("link-local v4") << "169.254.3.4" << true;
    QTest::newRow("loopback v4") << "127.8.9.10" << true;
    QTest::newRow("loopback v6") << "::1" << true;
    QTest::newRow("unique-local") << "fd12::1" << true;
    QTest::newRow("link-local v6") << "fe80::1" << true;
    // Carrier-grade NAT space is not public, yet it does not count as local either.
    QTest::newRow("shared space") << "100.64.0.1" << false;
    QTest::newRow("public v4") << "8.8.8.8" << false;
    QTest::newRow("documentation v6") << "2001:db8::1" << false;
    QTest::newRow("unspecified v4") << "0.0.0.0" << false;
    QTest::newRow("unspecified v6") << "::" << false;
    QTest::newRow("null") << "" << false;
}

void ApiQueryTest::isLanAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, lan);
    // The qualifier is needed: inside the class, the plain name finds this slot, which takes no
    // arguments.
    QCOMPARE(tolv::isLanAddress(QHostAddress(address)), lan);
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ApiQueryTest)
#include "tst_apiquery.moc"
