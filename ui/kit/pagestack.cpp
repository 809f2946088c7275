/*
 * Keeps slots_ and the stack's widget indexes in step: addPage appends to both, and page swaps a
 * placeholder for the built widget at the same index. A widget added past addPage would shift the
 * two apart.
 */
#include "ui/kit/pagestack.h"

namespace tolv::ui {

PageStack::PageStack(QWidget* parent)
    : QStackedWidget(parent)
{
}

int PageStack::addPage(Factory make)
{
    slots_.push_back(Slot{std::move(make), nullptr});
    return addWidget(new QWidget);
}

bool PageStack::isBuilt(int index) const
{
    return index >= 0 && index < int(slots_.size()) && slots_[std::size_t(index)].page;
}

QWidget* PageStack::page(int index)
{
    if (index < 0 || index >= int(slots_.size()))
        return nullptr;
    Slot& slot = slots_[std::size_t(index)];
    if (slot.page)
        return slot.page;
    // A missing factory or a null result becomes an empty page, so the slot still counts as built.
    QWidget* made = slot.make ? slot.make() : nullptr;
    if (!made)
        made = new QWidget;
    slot.make = nullptr;
    slot.page = made;
    // The page takes its placeholder's index; the page shown stays shown.
    QWidget* placeholder = widget(index);
    const bool shown = currentWidget() == placeholder;
    insertWidget(index, made);
    // Switches before the placeholder is removed, so the stack does not fall back to a
    // neighbouring page.
    if (shown)
        setCurrentWidget(made);
    removeWidget(placeholder);
    delete placeholder;
    emit pageBuilt(index, made);
    return made;
}

void PageStack::showPage(int index)
{
    if (page(index))
        setCurrentIndex(index);
}

} // namespace tolv::ui

#include "moc_pagestack.cpp"
