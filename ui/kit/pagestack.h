#pragma once
// tolv::ui::PageStack: a stack of pages each built the first time it is
// shown, so that a window with many pages opens with only the one it shows
// (the GUI thread it shares with the frame clock builds and styles a page
// in one go). A page not built yet is an empty placeholder at its index;
// showPage builds it there (from the factory addPage was given) and shows
// it, page() builds it without showing it. Indexes stay those of addPage.
//
// Threads: GUI thread only.

#include <QStackedWidget>

#include <functional>
#include <vector>

namespace tolv::ui {

class PageStack : public QStackedWidget {
    Q_OBJECT

public:
    using Factory = std::function<QWidget*()>;

    explicit PageStack(QWidget* parent = nullptr);

    // Appends a page that is built when first shown; returns its index.
    int addPage(Factory make);
    // Builds the page when it is not built yet (then pageBuilt), and shows it.
    void showPage(int index);
    // The page, built when it was not; null for an index out of range.
    QWidget* page(int index);
    bool isBuilt(int index) const;

signals:
    // A page was built and put at its index.
    void pageBuilt(int index, QWidget* page);

private:
    struct Slot {
        Factory make;
        QWidget* page = nullptr;
    };
    std::vector<Slot> slots_;
};

} // namespace tolv::ui
