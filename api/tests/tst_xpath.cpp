// Text queries by the XPath subset: what each accepted form selects, how
// positions and texts are gathered, the forms refused, and malformed XML.
#include "api/state/xpath.h"

#include <QTest>

using namespace tolv;

namespace {

// The two items differ in both name and text, so a value tells which node was selected: "x" or "a"
// is the first, "y" or "b" the second.
const QString kDoc = QStringLiteral("<doc><item name=\"a\">x</item><item name=\"b\">y</item></doc>");

} // namespace

class XPathTest : public QObject {
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void refused_data();
    void refused();
    void literals_data();
    void literals();
};

// Status 0 means a node was found, even one with an empty value; 1 means a valid expression that
// selected nothing. The value is that of the first selected node in document order, so a row with
// several matches checks only that one.
void XPathTest::queries_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("value");

    QTest::newRow("first child") << kDoc << "/doc/item" << 0 << "x";
    QTest::newRow("position") << kDoc << "/doc/item[2]" << 0 << "y";
    QTest::newRow("last") << kDoc << "/doc/item[last()]" << 0 << "y";
    QTest::newRow("attribute equals") << kDoc << "/doc/item[@name='b']" << 0 << "y";
    QTest::newRow("attribute equals, double quotes") << kDoc << "/doc/item[ @name = \"b\" ]" << 0 << "y";
    QTest::newRow("attribute of second") << kDoc << "/doc/item[2]/@name" << 0 << "b";
    QTest::newRow("descendant position") << kDoc << "//item[1]" << 0 << "x";
    QTest::newRow("bare first step") << kDoc << "doc/item" << 0 << "x";
    // An element's value joins the texts of its descendants: doc has no text of its own, so "x"
    // and "y" give "xy".
    QTest::newRow("joined texts") << kDoc << "/doc" << 0 << "xy";
    QTest::newRow("any element") << kDoc << "/*/*[2]" << 0 << "y";
    QTest::newRow("text step") << kDoc << "/doc/item/text()" << 0 << "x";
    QTest::newRow("trimmed expression") << kDoc << "  /doc/item[2]  " << 0 << "y";
    QTest::newRow("position past the end") << kDoc << "/doc/item[3]" << 1 << "";
    QTest::newRow("missing element") << kDoc << "/doc/missing" << 1 << "";
    QTest::newRow("missing attribute") << kDoc << "/doc/item/@missing" << 1 << "";
    QTest::newRow("names are case-sensitive") << kDoc << "/doc/Item" << 1 << "";

    const QString emptyValues = QStringLiteral("<doc><a v=\"\"/><a/></doc>");
    // The first a has an empty v and the second has none. Both rows give "", so only the status
    // tells a present attribute from an absent one.
    QTest::newRow("empty attribute is found") << emptyValues << "/doc/a/@v" << 0 << "";
    QTest::newRow("attribute of a later node") << emptyValues << "/doc/a[2]/@v" << 1 << "";
    // An empty element holds no text node for text() to select, while the element itself still
    // counts as found.
    QTest::newRow("empty texts: text() finds nothing") << emptyValues << "/doc/a/text()" << 1 << "";
    QTest::newRow("empty texts: element step finds it") << emptyValues << "/doc/a" << 0 << "";

    QTest::newRow("indentation is text") << "<doc>\n  <item>x</item>\n</doc>"
                                         << "/doc" << 0 << "\n  x\n";
    QTest::newRow("attribute present") << "<doc><i>p</i><i on=\"1\">q</i></doc>"
                                       << "/doc/i[@on]" << 0 << "q";
    // The predicate only filters i by its child n; the next step goes on from i, not from n, and
    // so reaches the v beside it.
    QTest::newRow("child text equals") << "<d><i><n>a</n><v>1</v></i><i><n>b</n><v>2</v></i></d>"
                                       << "/d/i[n='b']/v" << 0 << "2";
    // [@k] leaves "a" and "c", and [2] then counts among those two and takes "c". Counting first
    // would pick "b", which has no k, and nothing would be left.
    QTest::newRow("predicates in written order") << "<d><i k=\"1\">a</i><i>b</i><i k=\"1\">c</i></d>"
                                                 << "/d/i[@k][2]" << 0 << "c";
    // Positions count among the candidates of each context node: on the root,
    // the first item anywhere, not the first of every parent.
    QTest::newRow("descendant positions per context") << "<d><p><i>1</i><i>2</i></p><p><i>3</i></p></d>"
                                                      << "//i[2]" << 0 << "2";
    QTest::newRow("child positions per context") << "<d><p><i>1</i><i>2</i></p><p><i>3</i></p></d>"
                                                 << "/d/p/i[1]" << 0 << "1";
    QTest::newRow("descendants of nested contexts") << "<d><p><p><i>in</i></p></p></d>"
                                                    << "//p//i" << 0 << "in";
    QTest::newRow("prefixed element by local name") << "<d xmlns:n=\"urn:x\"><n:item>v</n:item></d>"
                                                    << "/d/item" << 0 << "v";
    // A namespace-aware XML reader reports an undeclared prefix as an error; here the element must
    // still match by its local name.
    QTest::newRow("undeclared prefix") << "<d><n:item>v</n:item></d>" << "/d/item" << 0 << "v";
    QTest::newRow("entities and CDATA") << "<d>a&amp;b<![CDATA[<c>]]></d>" << "/d" << 0 << "a&b<c>";
    QTest::newRow("comments ignored") << "<d><!-- no -->t</d>" << "/d" << 0 << "t";
    // The first i is complete before the mismatched end tag, so its text is still found. In the
    // next row j comes after the error and is never reached, which counts as not found and not as
    // a refused query.
    QTest::newRow("malformed: part read is used") << "<d><i>1</i><i>2</x></d>" << "/d/i" << 0 << "1";
    QTest::newRow("malformed: nothing after the error") << "<d><i>1</i><i>2</x><j/></d>"
                                                        << "/d/j" << 1 << "";
    QTest::newRow("empty document") << "" << "/d" << 1 << "";
    // Descendant steps from nested context nodes meet the same nodes again;
    // a chain of them on deep nesting must neither repeat nor hang.
    const QString deep = QString(QStringLiteral("<a k=\"1\">")).repeated(60) + QStringLiteral("v")
        + QString(QStringLiteral("</a>")).repeated(60);
    // Each step goes at least one level down, so 12 steps over 60 levels can be chosen in about
    // 1.4 million million ways. The row finishes only if nodes reached by several paths are merged
    // after each step. Each element contains the innermost text, hence "v".
    QTest::newRow("descendant chain on deep nesting") << deep << QString(QStringLiteral("//*")).repeated(12) << 0
                                                      << "v";
    // The n-th step reaches level n at the earliest: the 60th leaves only the innermost element,
    // and the 61st has nothing below it.
    QTest::newRow("descendant chain past the deepest") << deep << QString(QStringLiteral("//a")).repeated(61) << 1
                                                       << "";
    QTest::newRow("descendant chain with predicates") << deep << QString(QStringLiteral("//a[@k]")).repeated(12) << 0
                                                      << "v";
    QTest::newRow("descendant positions on deep nesting")
        << deep << QStringLiteral("//*") + QString(QStringLiteral("//*[1]")).repeated(40) << 0 << "v";
    QTest::newRow("last descendant on deep nesting") << deep << "//*//a[last()]/@k" << 0 << "1";
    // Document order follows the start tags: the outer i comes first and the inner one last.
    // Ordering by end tags would choose the outer one and give "12".
    QTest::newRow("last descendant in document order") << "<d><i>1<i>2</i></i><j/></d>" << "//i[last()]" << 0 << "2";
    // last() chooses the inner i before [@k] is tested, and that one has no k. The outer i, which
    // has it, is already out.
    QTest::newRow("last descendant, later predicate") << "<d><i k=\"1\">1<i>2</i></i></d>" << "//i[last()][@k]" << 1
                                                      << "";
    // The three i are counted together as descendants of d. Counted per parent, as in full XPath,
    // no parent has a third i and nothing would be found.
    QTest::newRow("descendant position, nested") << "<d><i>1<i>2</i></i><i>3</i></d>" << "/d//i[3]" << 0 << "3";
    QTest::newRow("non-ASCII names") << "<문서><항목>값</항목></문서>" << "/문서/항목" << 0 << "값";
}

void XPathTest::queries()
{
    QFETCH(QString, xml);
    QFETCH(QString, expression);
    QFETCH(int, status);
    QFETCH(QString, value);
    const XPathTextResult result = evaluateXPathText(xml, expression);
    QCOMPARE(result.status, status);
    QCOMPARE(result.value, value);
    // Finding nothing and malformed XML leave the error empty too. A null and an empty QString
    // compare equal, so either passes.
    QCOMPARE(result.error, QString());
}

void XPathTest::refused_data()
{
    QTest::addColumn<QString>("expression");
    // Positions start at 1 and must fit the integer range, so 0, -1 and 99999999999 are refused
    // and not merely unmatched. An attribute or text() has to be the last step and takes no
    // predicate, and "*" stands for elements only. One form has typographic quotes, hence
    // fromUtf8.
    for (const char* e : {"/doc/item[0]", "/doc/item[@name!='a']", "/doc/item[name=a]", "/doc/@name/x",
                          "/doc/item/@name[1]", "/doc/", "/doc/item[1", "", "   ", "/", "///doc", "/doc//",
                          "/doc]", "/doc/item[1]x", "/doc/item[]", "/doc/item[count(x)]", "/doc/text()/x",
                          "/doc/text()[1]", "/@*", "/doc/@ name", "/1doc", "/doc/item[@1='a']", "/doc/it em",
                          "/doc/item[99999999999]", "/doc/item['a]", "/doc/item[-1]", "/doc/item[=‘a’]",
                          "/doc/item[@name='a'", "doc//[1]"})
        QTest::newRow(e) << QString::fromUtf8(e);
}

void XPathTest::refused()
{
    QFETCH(QString, expression);
    const XPathTextResult result = evaluateXPathText(kDoc, expression);
    // Status 2 sets a refused expression apart from one that finds nothing, and the message is the
    // same whatever part is wrong.
    QCOMPARE(result.status, 2);
    QCOMPARE(result.error, QStringLiteral("Invalid XPath expression."));
    QCOMPARE(result.value, QString());
}

void XPathTest::literals_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");
    // A "/" or "]" inside quotes ends neither the step nor the predicate.
    QTest::newRow("slash in literal") << "/d/i[@k='a/b']" << "1";
    // Ending the predicate at the first "]" would cut the literal to "x and leave y"] behind. In
    // the next row only the kind of quote that opened the literal may close it.
    QTest::newRow("bracket in literal") << "/d/i[@k=\"x]y\"]" << "2";
    QTest::newRow("other quote inside") << "/d/i[@k=\"it's\"]" << "3";
}

void XPathTest::literals()
{
    QFETCH(QString, expression);
    QFETCH(QString, value);
    // Each k holds one of the awkward characters, and the texts 1 to 3 show which i matched.
    const XPathTextResult result =
        evaluateXPathText(QStringLiteral("<d><i k=\"a/b\">1</i><i k=\"x]y\">2</i><i k=\"it's\">3</i></d>"), expression);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.value, value);
}

// The test class is declared in this .cpp, so its moc output has to be included at the end of it.
QTEST_GUILESS_MAIN(XPathTest)
#include "tst_xpath.moc"
