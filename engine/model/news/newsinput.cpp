/*
 * Converts the layout enumerations to text ids and back, and works out which source list belongs
 * to a box. Each id table is read in both directions, with the enum value as index and the index
 * as enum value, so its order must follow the values in the header. Boxes and lists are joined by
 * counting, not by a stored key: boxCastIndex ranks a box among those of its kind, and boxList and
 * boxListRef look up that rank in peopleLists or materialLists.
 */
#include "engine/model/news/newsinput.h"

#include <algorithm>

namespace tolv::news {

namespace {

// The ids of an enumeration whose values count from 0.
template <typename Enum, std::size_t N>
QString idOf(const char* const (&ids)[N], Enum value)
{
    // A negative value turns into a huge std::size_t, so the one test i < N catches both ends of
    // the range.
    const auto i = std::size_t(value);
    return QLatin1String(i < N ? ids[i] : ids[0]);
}

template <typename Enum, std::size_t N>
bool parseId(const char* const (&ids)[N], const QString& text, Enum* out)
{
    const QString t = text.trimmed();
    for (std::size_t i = 0; i < N; ++i) {
        if (t.compare(QLatin1String(ids[i]), Qt::CaseInsensitive) == 0) {
            *out = Enum(i);
            return true;
        }
    }
    return false;
}

const char* const kBackgroundIds[] = {"none", "graphic", "blur", "studio", "solid"};
const char* const kBoxRoleIds[] = {"person", "material", "remote"};
const char* const kBoxStyleIds[] = {"bleed", "card", "margins"};
const char* const kMarginsProfileIds[] = {"auto", "standard", "tall"};
const char* const kFramingIds[] = {"MCU", "MS", "CU"};
const char* const kNameTagRuleIds[] = {"auto", "always", "timed"};

} // namespace

QString backgroundId(LayoutBackground value) { return idOf(kBackgroundIds, value); }
bool parseBackground(const QString& text, LayoutBackground* out) { return parseId(kBackgroundIds, text, out); }
QString boxRoleId(BoxRole value) { return idOf(kBoxRoleIds, value); }
bool parseBoxRole(const QString& text, BoxRole* out) { return parseId(kBoxRoleIds, text, out); }
QString boxStyleId(BoxStyle value) { return idOf(kBoxStyleIds, value); }
bool parseBoxStyle(const QString& text, BoxStyle* out) { return parseId(kBoxStyleIds, text, out); }
QString marginsProfileId(MarginsProfile value) { return idOf(kMarginsProfileIds, value); }
bool parseMarginsProfile(const QString& text, MarginsProfile* out) { return parseId(kMarginsProfileIds, text, out); }
QString framingId(LayoutFraming value) { return idOf(kFramingIds, value); }
bool parseFraming(const QString& text, LayoutFraming* out) { return parseId(kFramingIds, text, out); }
QString nameTagRuleId(NameTagRule value) { return idOf(kNameTagRuleIds, value); }
bool parseNameTagRule(const QString& text, NameTagRule* out) { return parseId(kNameTagRuleIds, text, out); }

QPointF LayoutBox::focusIn() const
{
    switch (focus) {
    case BoxFocus::Centre:
        return QPointF(0.5, 0.5);
    case BoxFocus::Custom:
        return QPointF(std::clamp(focusPoint.x(), 0.0, 1.0), std::clamp(focusPoint.y(), 0.0, 1.0));
    // Face lands here, as does a value outside the enumeration; 403/1080 is about 0.373, above the
    // middle.
    default:
        return QPointF(0.5, 403.0 / 1080.0);
    }
}

bool boxIsPersonLike(BoxRole role)
{
    return role != BoxRole::Material;
}

// Person and remote boxes share one count. For the roles person, material, remote, material, box 2
// gets 1 and box 3 also gets 1, each in its own set of lists. Inserting a box or changing its kind
// shifts the rank of later boxes, while the lists stay where they are.
int boxCastIndex(const QList<LayoutBox>& boxes, int i)
{
    if (i <= 0)
        return 0;
    const bool personLike = boxIsPersonLike(boxes.at(i).role);
    int n = 0;
    for (int j = 0; j < i; ++j) {
        if (boxIsPersonLike(boxes.at(j).role) == personLike)
            ++n;
    }
    return n;
}

QList<QUuid> boxList(const LayoutSettings& layout, int i)
{
    if (i < 0 || i >= layout.boxes.size())
        return {};
    const int k = boxCastIndex(layout.boxes, i);
    const QList<QList<QUuid>>& lists = boxIsPersonLike(layout.boxes.at(i).role)
        ? layout.peopleLists
        : layout.materialLists;
    return k < lists.size() ? lists.at(k) : QList<QUuid>();
}

// The reference points into the layout itself, so growing or replacing the outer list afterwards
// can leave it dangling.
QList<QUuid>& boxListRef(LayoutSettings& layout, int i)
{
    const int k = boxCastIndex(layout.boxes, i);
    QList<QList<QUuid>>& lists = boxIsPersonLike(layout.boxes.at(i).role) ? layout.peopleLists
                                                                         : layout.materialLists;
    // With k = 2 and no lists yet, three empty ones are appended, which makes lists[k] valid.
    while (lists.size() <= k)
        lists.append(QList<QUuid>());
    return lists[k];
}

int boxAt(const QList<QRectF>& rects, QPointF p)
{
    // Going backwards lets the later rectangle win where two overlap or share an edge. The signed
    // index starts at -1 for an empty list and skips the loop.
    for (qsizetype i = rects.size() - 1; i >= 0; --i) {
        if (rects.at(i).contains(p))
            return int(i);
    }
    return -1;
}

bool validGap(int gap)
{
    return gap == 0 || gap == 4 || gap == 8 || gap == 16;
}

double framingHead(LayoutFraming framing)
{
    switch (framing) {
    case LayoutFraming::MS:
        return 168.08;
    case LayoutFraming::CU:
        return 305.6;
    default:
        return 229.2;
    }
}

} // namespace tolv::news
