/*
 * Finds a box's prepared source list from its rank among the boxes of the same kind, so reordering
 * boxes or changing a role can pair them with other lists.
 */
#include "engine/model/newsinput.h"

namespace tolv::news {

bool boxIsPersonLike(BoxRole role)
{
    return role != BoxRole::Material;
}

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
    // With one material list, the second material box has k = 1 and gets an empty list.
    return k < lists.size() ? lists.at(k) : QList<QUuid>();
}

bool validGap(int gap)
{
    return gap == 0 || gap == 4 || gap == 8 || gap == 16;
}

} // namespace tolv::news
