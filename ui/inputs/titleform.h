#pragma once
// tolv::ui::TitleForm: the add-input form of title inputs, a gallery of the
// built-in title templates with one tab per family plus All and Recent, a
// search field and a field for a template file of the user's own. Its
// value is "Title|" and a template reference (a built-in id, or a template
// file path with "/"); accepting remembers the reference first in
// "inputSelect/recentTitles" (at most 24, each once).
//
// Thumbnails are rendered off the GUI thread (the picture pool of
// ui/kit/picturejobs.h), asked for only while the form is visible, set on
// their items as they come (a checkerboard until then) and kept for the
// whole run in a process-wide cache.
//
// Threads: GUI thread only (the form, the search helpers and the cache);
// a thumbnail is drawn on a pool thread from a copy of its template.

#include "ui/kit/parts/inputform.h"

#include <QList>
#include <QSet>

class QLineEdit;
class QListWidget;
class QTabBar;

namespace tolv {

struct TitleTemplate;

namespace ui {

// The text case-folded without white space, middle dots, hyphens,
// underscores and full stops: what the title search compares.
QString normalizedSearchText(const QString& text);
// Whether a template's name, id, family name, kind label or file name
// holds search (already normalised); an empty search matches every one.
bool matchesSearch(const TitleTemplate& tpl, const QString& search);

class TitleForm : public InputForm {
    Q_OBJECT

public:
    explicit TitleForm(QWidget* parent);

    QString addInputValue() const override;
    void onAccepted() override;
    // Selects the gallery item of a reference on the All tab; a reference
    // the gallery does not hold goes into the template file field.
    void setValue(const QString& value) override;
    // Thumbnails asked for and not come yet.
    int thumbnailsPending() const { return int(asking_.size()); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshGallery();
    // Asks the picture pool for the thumbnails of the gallery not cached.
    void askThumbnails();
    void browse();

    struct Pending {
        const TitleTemplate* tpl = nullptr;
    };

    QLineEdit* search_ = nullptr;
    QLineEdit* file_ = nullptr;
    QTabBar* families_ = nullptr;
    QListWidget* gallery_ = nullptr;
    QList<Pending> queue_;
    // The cache keys asked of the picture pool and not back yet: a gallery
    // filled again meanwhile asks for none of them twice, and a picture
    // that comes goes to every item of its key then.
    QSet<QString> asking_;
};

} // namespace ui
} // namespace tolv
