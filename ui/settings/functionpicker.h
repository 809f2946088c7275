#pragma once
// tolv::ui::FunctionPickerDialog ("기능 선택"): picks one named function from
// the built-in function catalogue, listed by category with a search field
// and a one-line explanation of the highlighted function and its
// parameters. Callers construct it with the function bound now, run it
// modally and, when accepted, take selectedFunction() when it is not empty.
//
// The catalogue (catalogue(), summaryOf()) is built once per process on
// first use: one entry per transition effect menus offer (the document's
// entry of that name where it has one, else a plain effect entry), then
// the other objects of the document ":/spec/functions.json", in document
// order, so that every name is listed once; texts are translated at that
// moment ("FunctionCatalogue" context). A name the
// engine does not register is listed greyed as "%1 (미구현)" and cannot be
// picked.
//
// Threads: the dialog on the GUI thread only; catalogue(), summaryOf() and
// the tallest summary from any thread (the one-time build and the measured
// heights are guarded, the list never changes); service() on the GUI
// thread.

#include <QDialog>
#include <QList>
#include <QString>

class QFont;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tolv::ui {

class FunctionCatalogue;

class FunctionPickerDialog : public QDialog {
    Q_OBJECT

public:
    struct Entry {
        QString name;
        QString category;  // untranslated category word
        QString summary;   // translated
        // "Input: ... · Value: ..." in ascending parameter order; empty for none.
        QString params;
        bool supported = false;  // the engine registers the name (any case)
    };

    explicit FunctionPickerDialog(const QString& current, QWidget* parent = nullptr);

    static const QList<Entry>& catalogue();
    // The first entry's summary whose name equals `name` in any case, with a
    // line break and its parameter line when it has one; empty for none.
    static QString summaryOf(const QString& name);
    // The height the tallest summary of the catalogue takes when wrapped to
    // `width` in `font`: a label sized for it keeps its size whatever
    // function it shows. Measured once per font and width (any thread: the
    // shortcut editor has it measured off the GUI thread); known gives it
    // only when measured, else -1.
    static int tallestSummary(const QFont& font, int width);
    static int knownTallestSummary(const QFont& font, int width);
    // The catalogue built from the given document bytes (null: no document),
    // for the one-time build and for tests of a missing or broken document.
    static QList<Entry> buildCatalogue(const QByteArray* document, const QStringList& registered);
    // The catalogue and a modal picker as the kit's FunctionCatalogue, for
    // the other window folders.
    static FunctionCatalogue& service();

    // Rebuilds the function list from the search text and the category.
    void filter();
    QString selectedFunction() const { return selected_; }

private:
    QLineEdit* search_ = nullptr;
    QListWidget* categories_ = nullptr;
    QListWidget* functions_ = nullptr;
    QLabel* summary_ = nullptr;
    QString selected_;
};

} // namespace tolv::ui
