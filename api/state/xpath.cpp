/*
 * Parses a path expression into steps, reads the XML into a tree, and walks the steps over it,
 * each step replacing the current list of nodes with those it reaches. The expression is checked
 * in full before the tree is touched. Nodes are owned from the root down through unique pointers,
 * while the lists hold plain pointers that are valid only as long as the root lives. The answer
 * comes from the first fitting node of the last list, so the order of the lists matters.
 */
#include "api/state/xpath.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

#include <memory>
#include <utility>
#include <vector>

namespace tolv {

// A read element: its name, attributes, all character data inside it
// (descendants included) and its child elements.
struct XmlNode {
    // Without its prefix: <v:input> is stored as "input".
    QString name;
    // Attribute names, unlike element names, keep their prefix as written.
    QList<std::pair<QString, QString>> attributes;
    // For <a>x<b>y</b>z</a> this is "xyz" in a and "y" in b.
    QString text;
    std::vector<std::unique_ptr<XmlNode>> children;

    // Null means that the attribute is absent, which callers must tell from one present with an
    // empty value. The pointer leads into the node and must not outlive it.
    const QString* attribute(const QString& attributeName) const
    {
        for (const auto& a : attributes) {
            if (a.first == attributeName)
                return &a.second;
        }
        return nullptr;
    }
};

namespace {

// The kind decides which other fields count: position for Position, name for the attribute and
// child kinds, literal for the two Equals kinds.
struct XPathPredicate {
    enum Kind { Position = 0, Last = 1, AttributePresent = 2, AttributeEquals = 3, ChildTextEquals = 4 };
    int kind = Position;
    int position = 1;
    QString name;
    QString literal;
};

// Predicates are kept in written order, since a later one sees only what the earlier ones left.
// The name stays empty for a text() step and is "*" for any element.
struct XPathStep {
    enum Kind { Element = 0, Attribute = 1, Text = 2 };
    bool descendant = false;
    int kind = Element;
    QString name;
    QList<XPathPredicate> predicates;
};


using NodeList = QList<const XmlNode*>;

// Beyond ASCII, letters and numbers of other scripts pass. The test sees one UTF-16 unit at a
// time, so a character made of a surrogate pair is refused.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
            || u == ':' || u == '_';
    return c.isLetterOrNumber();
}

bool isValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    // A leading digit is refused in any script, not only 0 to 9.
    if ((first >= u'0' && first <= u'9') || (first.unicode() >= 0x80 && first.category() == QChar::Number_DecimalDigit))
        return false;
    for (QChar c : name) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

// Signs and spaces are ruled out here because toInt alone would let them through: "+1" must not
// become a position.
bool isAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Expects trimmed text. The forms are tried from the strictest to the loosest, and empty brackets
// fit none of them, so "[]" fails at the last one.
bool parsePredicate(const QString& text, XPathPredicate* predicate)
{
    if (isAsciiDigits(text)) {
        bool ok = false;
        const int n = text.toInt(&ok);
        // [0] fails here, as does a number too large for int. The evaluation relies on positions
        // of 1 or more.
        if (!ok || n < 1)
            return false;
        predicate->kind = XPathPredicate::Position;
        predicate->position = n;
        return true;
    }
    if (text == QLatin1String("last()")) {
        predicate->kind = XPathPredicate::Last;
        return true;
    }
    if (text.startsWith(u'@')) {
        const qsizetype eq = text.indexOf(u'=');
        // In "@key='a=b'" the first "=" is at index 4, so the name is the 3 characters after "@"
        // and the rest, with its own "=", goes to the literal. Without "=" the length -1 takes all
        // that follows the "@".
        predicate->name = text.mid(1, eq < 0 ? -1 : eq - 1).trimmed();
        if (!isValidName(predicate->name))
            return false;
        if (eq < 0) {
            predicate->kind = XPathPredicate::AttributePresent;
            return true;
        }
        predicate->kind = XPathPredicate::AttributeEquals;
        return parseQuotedLiteral(text.mid(eq + 1), &predicate->literal);
    }
    // Starting at 1 leaves no room for an empty name: "='x'" finds no "=" and is refused.
    const qsizetype eq = text.indexOf(u'=', 1);
    if (eq < 1)
        return false;
    predicate->kind = XPathPredicate::ChildTextEquals;
    predicate->name = text.left(eq).trimmed();
    // "*" is no valid name, so a child test needs a real element name.
    return isValidName(predicate->name) && parseQuotedLiteral(text.mid(eq + 1), &predicate->literal);
}

// The bracketed predicates of one step: "[...]" groups with only white space
// between them.
bool parsePredicates(const QString& text, QList<XPathPredicate>* predicates)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (true) {
        while (pos < size && text[pos].isSpace())
            ++pos;
        if (pos >= size)
            return true;
        if (text[pos] != u'[')
            return false;
        qsizetype close = -1;
        // A null quote means outside any literal. Inside one, "]" and the other quote character
        // are plain text, so [@title='a]b'] is a single group; a literal left open swallows the
        // "]" and the group is refused.
        QChar quote;
        for (qsizetype i = pos + 1; i < size; ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u']') {
                close = i;
                break;
            }
        }
        if (close < 0)
            return false;
        XPathPredicate predicate;
        if (!parsePredicate(text.mid(pos + 1, close - pos - 1).trimmed(), &predicate))
            return false;
        predicates->append(predicate);
        // Scanning goes on behind the bracket, so "[@a][2]" yields two predicates in that order.
        pos = close + 1;
    }
}

bool parseStep(const QString& text, XPathStep* step)
{
    // Without a bracket this is -1, and left(-1) gives the whole text as the head.
    const qsizetype bracket = text.indexOf(u'[');
    const QString head = text.left(bracket).trimmed();
    // This is what refuses a path ending in a slash, a lone "/" and "a///b": each leaves a step
    // with nothing in it.
    if (head.isEmpty())
        return false;
    if (head.startsWith(u'@')) {
        step->kind = XPathStep::Attribute;
        step->name = head.mid(1);
        // "@*" fails here, since the wildcard is accepted for elements only.
        if (!isValidName(step->name))
            return false;
    } else if (head == QLatin1String("*")) {
        step->name = head;
    } else if (head == QLatin1String("text()")) {
        step->kind = XPathStep::Text;
    } else {
        if (!isValidName(head))
            return false;
        step->name = head;
    }
    return bracket < 0 || parsePredicates(text.mid(bracket), &step->predicates);
}

bool parseExpression(const QString& expression, QList<XPathStep>* steps)
{
    const QString e = expression.trimmed();
    const qsizetype size = e.size();
    qsizetype pos = 0;
    while (pos < size) {
        XPathStep step;
        // The double slash must be tested first; taken as a single one, "//a" would begin with an
        // empty step.
        if (e.mid(pos, 2) == QLatin1String("//")) {
            step.descendant = true;
            pos += 2;
        } else if (e[pos] == u'/') {
            ++pos;
        } else if (!steps->isEmpty()) {
            return false;
        }
        const qsizetype start = pos;
        // A slash ends the step only outside brackets and quotes: "a[@p='x/y']/b" splits into
        // "a[@p='x/y']" and "b". The first step needs no slash, so "a/b" and "/a/b" mean the same.
        int depth = 0;
        QChar quote;
        for (; pos < size; ++pos) {
            const QChar c = e[pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']') {
                if (depth == 0)
                    return false;
                --depth;
            } else if (c == u'/' && depth == 0) {
                break;
            }
        }
        // An unclosed quote or bracket has run to the end of the expression, later slashes
        // included, so no sensible step can be cut from it.
        if (!quote.isNull() || depth != 0)
            return false;
        if (!parseStep(e.mid(start, pos - start), &step))
            return false;
        steps->append(step);
    }
    if (steps->isEmpty())
        return false;
    for (qsizetype i = 0; i < steps->size(); ++i) {
        const XPathStep& step = steps->at(i);
        // Attribute and text steps end the evaluation with a value, not a node list, so nothing
        // may follow them: "a/@b/c" and "a/text()[1]" are refused.
        if (step.kind != XPathStep::Element && (!step.predicates.isEmpty() || i != steps->size() - 1))
            return false;
    }
    return true;
}

QString localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

// Reads the XML into a tree under a synthetic root; a reading error ends the
// reading and keeps what was read.
std::unique_ptr<XmlNode> buildTree(const QString& xml)
{
    // The nameless root stands above the document element, so the first step finds that element by
    // name like any other child.
    auto root = std::make_unique<XmlNode>();
    // The elements now open, outermost first, with the root at the bottom.
    QList<XmlNode*> stack{root.get()};
    QXmlStreamReader reader(xml);
    // Prefixes are kept as written, declared or not; names compare by the
    // part after the prefix.
    reader.setNamespaceProcessing(false);
    // atEnd() also turns true after a reading error, which ends the loop with the nodes read so
    // far in place.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<XmlNode>();
            node->name = localName(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            node->attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute& a : attributes)
                node->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            // Taken before the move. The node stays where it is on the heap, even when the
            // children vector grows, so the stack may hold plain pointers.
            XmlNode* raw = node.get();
            stack.back()->children.push_back(std::move(node));
            stack.append(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root is never popped, so stack.back() always exists.
            if (stack.size() > 1)
                stack.removeLast();
            break;
        case QXmlStreamReader::Characters: {
            const QStringView text = reader.text();
            // Text goes to every open element, not just the innermost. White space between child
            // elements counts too, so the text of an indented parent contains its line breaks.
            for (XmlNode* node : std::as_const(stack))
                node->text += text;
            break;
        }
        default:
            break;
        }
    }
    return root;
}

bool nameMatches(const QString& name, const XmlNode& node)
{
    return name == QLatin1String("*") || node.name == name;
}

// A node comes before its own descendants and siblings keep their order, which gives document
// order. Repeats can arise only between calls for different context nodes, as within one call each
// node is visited once.
void collectDescendants(const XmlNode& node, const QString& name, NodeList& out)
{
    for (const auto& child : node.children) {
        if (nameMatches(name, *child))
            out.append(child.get());
        collectDescendants(*child, name, out);
    }
}

// collectDescendants for the context nodes of a step without predicates,
// each node taken once: a subtree already walked from an earlier context
// node (the context node itself included) adds nothing new, so it is not
// walked again.
void collectNewDescendants(const XmlNode& node, const QString& name, QSet<const XmlNode*>& walked, NodeList& out)
{
    for (const auto& child : node.children) {
        if (walked.contains(child.get()))
            continue;
        // Nodes whose name does not match are marked as well, because the mark stands for the
        // whole subtree having been walked.
        walked.insert(child.get());
        if (nameMatches(name, *child))
            out.append(child.get());
        collectNewDescendants(*child, name, walked, out);
    }
}

// The n-th (1-based, counted down in n) descendant of the node whose name
// matches, in document order; none when there are fewer. Stops at the match,
// where collecting every descendant would walk the whole subtree.
const XmlNode* nthDescendant(const XmlNode& node, const QString& name, int& n)
{
    for (const auto& child : node.children) {
        // n is shared by the whole recursion and drops only on a match. With n = 2 and one match
        // nested in another, the outer one takes it to 1 and the inner one to 0 and is returned. A
        // start below 1 would never reach 0.
        if (nameMatches(name, *child) && --n == 0)
            return child.get();
        if (const XmlNode* found = nthDescendant(*child, name, n))
            return found;
    }
    return nullptr;
}

// The last descendant of the node in document order whose name matches, or
// none: searched from the end, a subtree's own descendants before its root.
const XmlNode* lastDescendant(const XmlNode& node, const QString& name)
{
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        // The subtree goes first because its nodes come after the child itself in document order.
        if (const XmlNode* found = lastDescendant(**child, name))
            return found;
        if (nameMatches(name, **child))
            return child->get();
    }
    return nullptr;
}

// The list with every node after its first appearance left out.
NodeList firstAppearances(const NodeList& nodes)
{
    QSet<const XmlNode*> seen;
    seen.reserve(nodes.size());
    NodeList kept;
    kept.reserve(nodes.size());
    // Order is kept because the evaluation answers with the front of the list.
    for (const XmlNode* node : nodes) {
        if (!seen.contains(node)) {
            seen.insert(node);
            kept.append(node);
        }
    }
    return kept;
}

bool hasChildWithText(const XmlNode& node, const QString& name, const QString& text)
{
    for (const auto& child : node.children) {
        // Looks at direct children only and compares the child's whole gathered text exactly,
        // white space and case included.
        if (child->name == name && child->text == text)
            return true;
    }
    return false;
}

// Positions count among the candidates still left, so order matters: [@type='x'][2] is the second
// node of type x, while [2][@type='x'] is the second node, provided its type is x.
NodeList applyPredicate(const NodeList& candidates, const XPathPredicate& predicate)
{
    switch (predicate.kind) {
    case XPathPredicate::Position:
        // A position beyond the end gives an empty list, not an error, so the query ends as not
        // found.
        if (predicate.position <= candidates.size())
            return {candidates[predicate.position - 1]};
        return {};
    case XPathPredicate::Last:
        if (candidates.isEmpty())
            return {};
        return {candidates.back()};
    default:
        break;
    }
    NodeList kept;
    for (const XmlNode* node : candidates) {
        bool keep = false;
        if (predicate.kind == XPathPredicate::AttributePresent) {
            keep = node->attribute(predicate.name) != nullptr;
        } else if (predicate.kind == XPathPredicate::AttributeEquals) {
            const QString* value = node->attribute(predicate.name);
            // A missing attribute does not equal an empty literal; [@name=''] keeps only nodes
            // that carry the attribute with no text in it.
            keep = value && *value == predicate.literal;
        } else {
            keep = hasChildWithText(*node, predicate.name, predicate.literal);
        }
        if (keep)
            kept.append(node);
    }
    return kept;
}

XPathTextResult found(const QString& value)
{
    XPathTextResult result;
    // Must be set, as a fresh result starts with status 2, the refused expression.
    result.status = 0;
    result.value = value;
    return result;
}

XPathTextResult notFound()
{
    XPathTextResult result;
    result.status = 1;
    return result;
}

} // namespace

bool parseQuotedLiteral(const QString& text, QString* literal)
{
    const QString t = text.trimmed();
    // A lone quote character would otherwise count as both the opening and the closing one.
    if (t.size() < 2)
        return false;
    const QChar q = t.front();
    if ((q != u'"' && q != u'\'') || t.back() != q)
        return false;
    *literal = t.mid(1, t.size() - 2);
    return true;
}

XPathTextResult evaluateXPathText(const QString& xml, const QString& expression)
{
    // The document and its tree last only for this call, and the result carries its own strings.
    // For several queries on one text, keep an XPathDocument.
    return XPathDocument(xml).evaluate(expression);
}

XPathDocument::XPathDocument(QString xml)
    : xml_(std::move(xml))
{
}

// Defined here because destroying root_ needs the complete XmlNode, which the header only
// declares.
XPathDocument::~XPathDocument() = default;

XPathTextResult XPathDocument::evaluate(const QString& expression)
{
    QList<XPathStep> steps;
    // A refusal returns before the XML is read, so the text stays in place for a later query.
    if (!parseExpression(expression, &steps)) {
        XPathTextResult result;
        result.error = QStringLiteral("Invalid XPath expression.");
        return result;
    }
    if (!root_) {
        root_ = buildTree(xml_);
        // The tree has its own copies of the names and texts. From here on root_ alone shows that
        // the XML was read.
        xml_.clear();
    }
    const XmlNode* root = root_.get();
    NodeList current{root};
    for (const XPathStep& step : std::as_const(steps)) {
        if (step.kind == XPathStep::Attribute) {
            for (const XmlNode* node : std::as_const(current)) {
                // Nodes without the attribute are passed over. An attribute with an empty value
                // still counts as found.
                if (const QString* value = node->attribute(step.name))
                    return found(*value);
            }
            return notFound();
        }
        if (step.kind == XPathStep::Text) {
            for (const XmlNode* node : std::as_const(current)) {
                // Empty nodes are skipped here, but not by a path ending in an element: for
                // <r><a/><a>x</a></r>, "r/a/text()" gives "x" while "r/a" is found with an empty
                // value.
                if (!node->text.isEmpty())
                    return found(node->text);
            }
            return notFound();
        }
        // Every step answers with the first node of its list that fits, so
        // a node met again later in a list changes no answer; each list keeps
        // only the first appearance of a node. Without that, descendant
        // steps from nested context nodes would repeat nodes, and a chain of
        // them would grow the list without bound.
        NodeList next;
        if (step.descendant && step.predicates.isEmpty()) {
            QSet<const XmlNode*> walked;
            for (const XmlNode* context : std::as_const(current)) {
                // A context node met in an earlier walk had its subtree covered then.
                if (!walked.contains(context))
                    collectNewDescendants(*context, step.name, walked, next);
            }
            if (next.isEmpty())
                return notFound();
            // The walked set has already kept repeats out, so firstAppearances is not needed on
            // this path.
            current = std::move(next);
            continue;
        }
        for (const XmlNode* context : std::as_const(current)) {
            NodeList candidates;
            qsizetype applied = 0;
            // first() needs a predicate to exist: descendant steps without one were dealt with
            // above, and child steps stop at the descendant test. The position counts over all
            // descendants of the context, so "//a[2]" is the second "a" under it, whatever its
            // parent.
            if (step.descendant && step.predicates.first().kind == XPathPredicate::Position) {
                int n = step.predicates.first().position;
                if (const XmlNode* node = nthDescendant(*context, step.name, n))
                    candidates.append(node);
                // The search has already used up the first predicate; applying [2] again to its
                // single result would empty the list.
                applied = 1;
            } else if (step.descendant && step.predicates.first().kind == XPathPredicate::Last) {
                if (const XmlNode* node = lastDescendant(*context, step.name))
                    candidates.append(node);
                applied = 1;
            } else if (step.descendant) {
                collectDescendants(*context, step.name, candidates);
            } else {
                for (const auto& child : context->children) {
                    if (nameMatches(step.name, *child))
                        candidates.append(child.get());
                }
            }
            // Run separately for each context node, so "a/b[1]" keeps the first b of every a.
            for (qsizetype i = applied; i < step.predicates.size(); ++i)
                candidates = applyPredicate(candidates, step.predicates[i]);
            next += candidates;
        }
        if (next.isEmpty())
            return notFound();
        current = firstAppearances(next);
    }
    // Never empty here: an accepted expression has at least one step, and a step that reaches
    // nothing has already returned.
    return found(current.front()->text);
}

} // namespace tolv
