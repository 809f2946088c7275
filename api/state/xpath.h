#pragma once
// One value out of an XML text by a small, fixed subset of XPath location
// paths: child ("/") and descendant ("//") steps over element names or "*",
// a final "@attribute" or "text()" step, and the predicates [n], [last()],
// [@name], [@name='literal'] and [child='literal']. API clients read single
// values of the state and replay documents with it; the subset, the way an
// element's text is gathered (all character data inside it, descendants
// included) and the way positions are counted (among the candidates of one
// context node) are part of what those clients rely on.
//
// Threads: the functions are pure, any thread; an XPathDocument is used by
// one thread at a time.

#include <QtCore/QString>

#include <memory>

namespace tolv {

struct XPathTextResult {
    int status = 2; // 0 found, 1 nothing matched, 2 the expression is not accepted
    QString value;  // the text found (status 0)
    QString error;  // "Invalid XPath expression." (status 2)
};

// Parses the expression first and reads the XML only when it is accepted.
// Malformed XML is read up to its first error; the part read is used.
XPathTextResult evaluateXPathText(const QString& xml, const QString& expression);

struct XmlNode;

// One XML text for any number of queries: it is read once, on the first
// query whose expression is accepted, and each query is answered as
// evaluateXPathText answers it.
class XPathDocument {
public:
    explicit XPathDocument(QString xml);
    ~XPathDocument();
    XPathDocument(const XPathDocument&) = delete;
    XPathDocument& operator=(const XPathDocument&) = delete;

    XPathTextResult evaluate(const QString& expression);

private:
    QString xml_;
    std::unique_ptr<XmlNode> root_;
};

// Trims text; true when what remains is at least two characters long and
// begins and ends with the same quote character (" or '), *literal then being
// what lies between them.
bool parseQuotedLiteral(const QString& text, QString* literal);

} // namespace tolv
