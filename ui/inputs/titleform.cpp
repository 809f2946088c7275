/*
 * Shows title templates as a searchable, tabbed gallery and turns the user's choice into an input
 * value. A change of tab or search text refills the gallery; items without a cached picture get a
 * placeholder and wait in a queue, which goes to the picture pool once the form is visible.
 * Finished pictures enter a cache shared by all forms and then reach the items that carry their
 * key. The value is read on demand from the selected item or else the path field, and accepting
 * stores it in the list that the last tab reads.
 */
#include "ui/inputs/titleform.h"

#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "ui/inputs/inputforms.h"
#include "ui/kit/picturejobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

const char* const kContext = "tolv::ui::TitleForm";
const char* const kRecentKey = "inputSelect/recentTitles";
constexpr int kRecentMax = 24;
// Kept apart from the reference in Qt::UserRole, as a file's reference is its path alone while its
// cache key also holds its id.
constexpr int kThumbnailKeyRole = Qt::UserRole + 1; // the item's thumbnail cache key
const QSize kIconSize(224, 126);

// The thumbnails of the run by template key; cleared before the
// application object goes, as pictures need it.
QHash<QString, QIcon>& thumbnailCache()
{
    // Held by a pointer that is never deleted, so no static destructor touches pixmaps after the
    // application object is gone; the routine added on first use empties it in time.
    static QHash<QString, QIcon>* cache = [] {
        auto* made = new QHash<QString, QIcon>;
        qAddPostRoutine([] { thumbnailCache().clear(); });
        return made;
    }();
    return *cache;
}

QString cacheKey(const TitleTemplate& tpl)
{
    // A built-in gives just its id; a file adds its path, so a file that carries a built-in's id
    // still gets its own picture.
    return tpl.id + tpl.sourcePath;
}

QString referenceOf(const TitleTemplate& tpl)
{
    return tpl.sourcePath.isEmpty() ? tpl.id : tpl.sourcePath;
}

// 8 x 8 cells, #f0f0f0 at the top left, alternating with #cccccc.
QImage checkerboardImage()
{
    // Only QImage and QPainter, no QPixmap: this also runs on the pool thread.
    QImage picture(kIconSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    // x and y are multiples of 8, so bit 8 of their sum tells odd cells from even: (8, 0) gives 8
    // and the darker grey, (8, 8) gives 16 and the lighter one. The last row is cut to 6 pixels,
    // as 126 is not a multiple of 8.
    for (int y = 0; y < kIconSize.height(); y += 8) {
        for (int x = 0; x < kIconSize.width(); x += 8)
            painter.fillRect(x, y, 8, 8, ((x + y) & 8) ? QColor(0xcc, 0xcc, 0xcc) : QColor(0xf0, 0xf0, 0xf0));
    }
    return picture;
}

QIcon& placeholderIcon()
{
    static QIcon* icon = [] {
        auto* made = new QIcon(QPixmap::fromImage(checkerboardImage()));
        qAddPostRoutine([] { placeholderIcon() = QIcon(); });
        return made;
    }();
    return *icon;
}

// The table is only marked for translation; the lookup happens at each call, in the language then
// installed. Any category not listed, an empty one too, gets the plain title label.
QString kindLabel(const QString& category)
{
    static const char* const kinds[][2] = {
        {"text", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "텍스트")},
        {"clock", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "시계")},
        {"ticker", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "티커")},
        {"social", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "소셜")},
        {"stinger", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "스팅어")},
        {"vertical", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "세로")},
        {"scoreboard", QT_TRANSLATE_NOOP("tolv::ui::TitleForm", "스코어보드")},
    };
    for (const auto& kind : kinds) {
        if (category == QLatin1String(kind[0]))
            return QCoreApplication::translate(kContext, kind[1]);
    }
    return QCoreApplication::translate(kContext, "타이틀");
}

} // namespace

QString normalizedSearchText(const QString& text)
{
    // The hyphen is escaped, or "·-_" would be read as a range of characters.
    static const QRegularExpression ignored(QStringLiteral("[\\s·\\-_.]"));
    return text.toCaseFolded().remove(ignored);
}

bool matchesSearch(const TitleTemplate& tpl, const QString& search)
{
    if (search.isEmpty())
        return true;
    const QString fileName = tpl.sourcePath.isEmpty() ? QString() : QFileInfo(tpl.sourcePath).fileName();
    // Each text is tested alone, so a match cannot run from the name into the id. search has to be
    // normalised already: one with a blank in it would match nothing.
    for (const QString& text : {tpl.name, tpl.id, titles::familyName(titles::familyOf(tpl)), kindLabel(tpl.category),
                                fileName}) {
        if (normalizedSearchText(text).contains(search))
            return true;
    }
    return false;
}

TitleForm::TitleForm(QWidget* parent)
    : InputForm(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 10, 10);
    auto* row = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("titleSearch"));
    search_->setPlaceholderText(tr("템플릿 찾기"));
    search_->setClearButtonEnabled(true);
    search_->setFixedWidth(240);
    file_ = new QLineEdit(this);
    file_->setPlaceholderText(tr("타이틀 템플릿 파일 (.tolvtitle)"));
    auto* browseButton = new QPushButton(tr("찾아보기"), this);
    sizeFormButton(browseButton);
    row->addWidget(search_);
    row->addSpacing(12);
    row->addWidget(file_, 1);
    row->addSpacing(8);
    row->addWidget(browseButton);
    column->addLayout(row);

    families_ = new QTabBar(this);
    families_->setObjectName(QStringLiteral("titleFamilies"));
    families_->setExpanding(false);
    families_->setDrawBase(false);
    families_->addTab(tr("전체"));
    for (const QString& id : titles::families())
        families_->addTab(titles::familyName(id).replace(QLatin1Char('&'), QLatin1String("&&")));
    families_->addTab(tr("최근"));
    column->addWidget(families_);

    gallery_ = new QListWidget(this);
    gallery_->setObjectName(QStringLiteral("titleGallery"));
    gallery_->setViewMode(QListView::IconMode);
    gallery_->setIconSize(kIconSize);
    gallery_->setGridSize(QSize(266, 160));
    gallery_->setResizeMode(QListView::Adjust);
    gallery_->setMovement(QListView::Static);
    gallery_->setUniformItemSizes(true);
    gallery_->setWordWrap(true);
    column->addWidget(gallery_, 1);

    // Connected after the tabs are added: the first addTab() emits currentChanged, and
    // refreshGallery() would run with no gallery yet.
    connect(families_, &QTabBar::currentChanged, this, &TitleForm::refreshGallery);
    connect(search_, &QLineEdit::textChanged, this, &TitleForm::refreshGallery);
    connect(gallery_, &QListWidget::itemSelectionChanged, this, &InputForm::changed);
    connect(gallery_, &QListWidget::itemDoubleClicked, this, &InputForm::activated);
    // Only text clears the selection, so emptying the field keeps a chosen gallery item.
    connect(file_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            gallery_->clearSelection();
        emit changed();
    });
    connect(browseButton, &QPushButton::clicked, this, &TitleForm::browse);
    refreshGallery();
}

void TitleForm::browse()
{
    const QString chosen = QFileDialog::getOpenFileName(this, tr("타이틀 템플릿 열기"),
                                                        userFolder(QStandardPaths::DocumentsLocation),
                                                        tr("타이틀 템플릿 (*.tolvtitle *.json);;모든 파일 (*)"));
    if (!chosen.isEmpty())
        file_->setText(QDir::toNativeSeparators(chosen));
}

void TitleForm::refreshGallery()
{
    gallery_->clear();
    // Entries of the old filter are dropped, but asking_ stays: those pictures are still on their
    // way.
    queue_.clear();
    const int tab = families_->currentIndex();
    const QStringList families = titles::families();
    const QString search = normalizedSearchText(search_->text());
    QList<const TitleTemplate*> chosen;
    if (tab == families.size() + 1) {
        for (const QString& reference : QSettings().value(QLatin1String(kRecentKey)).toStringList()) {
            const TitleTemplate* tpl = titles::findTemplate(reference, nullptr);
            if (tpl && matchesSearch(*tpl, search))
                chosen << tpl;
        }
    } else {
        // Bound by reference, as chosen keeps addresses of its elements after this block ends.
        const QList<TitleTemplate>& builtIn = titles::builtInTemplates();
        // Going family by family groups the All tab; tab 3 lets only i = 2 through.
        for (qsizetype i = 0; i < families.size(); ++i) {
            if (tab != 0 && tab != i + 1)
                continue;
            for (const TitleTemplate& tpl : builtIn) {
                if (titles::familyOf(tpl) == families.at(i) && matchesSearch(tpl, search))
                    chosen << &tpl;
            }
        }
    }
    const QHash<QString, QIcon>& cache = thumbnailCache();
    for (const TitleTemplate* tpl : chosen) {
        const bool file = !tpl->sourcePath.isEmpty();
        auto* item = new QListWidgetItem(file ? QFileInfo(tpl->sourcePath).fileName() : tpl->name, gallery_);
        item->setData(Qt::UserRole, referenceOf(*tpl));
        item->setData(kThumbnailKeyRole, cacheKey(*tpl));
        item->setToolTip(file ? tpl->sourcePath
                              : QStringLiteral("%1 · %2").arg(tpl->name, titles::familyName(titles::familyOf(*tpl))));
        const auto cached = cache.constFind(cacheKey(*tpl));
        if (cached != cache.constEnd()) {
            item->setIcon(*cached);
        } else {
            item->setIcon(placeholderIcon());
            queue_.append({tpl});
        }
    }
    if (isVisible())
        askThumbnails();
    emit changed();
}

void TitleForm::askThumbnails()
{
    for (const Pending& next : std::as_const(queue_)) {
        // Copied on the GUI thread, so the pool thread never follows a pointer into the library.
        const TitleTemplate tpl = *next.tpl;
        const QString key = cacheKey(tpl);
        if (asking_.contains(key))
            continue;
        asking_.insert(key);
        makePicture(
            this,
            [tpl] {
                QImage picture = checkerboardImage();
                QPainter painter(&picture);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // Rendered at 448 x 252 and scaled down by half, over the checkerboard, which
                // shows through where the title is transparent.
                painter.drawImage(QRect(QPoint(0, 0), kIconSize), titlerender::previewImage(tpl, kIconSize * 2));
                return picture;
            },
            [this, key](const QImage& picture) {
                asking_.remove(key);
                QHash<QString, QIcon>& cache = thumbnailCache();
                // Another form may have stored this key meanwhile; its icon is kept, so every item
                // of the key shares one.
                auto found = cache.find(key);
                if (found == cache.end())
                    found = cache.insert(key, QIcon(QPixmap::fromImage(picture)));
                // Items are found by key, not by a kept pointer: a refill may have deleted the one
                // that asked, or filtered it out.
                for (int row = 0; row < gallery_->count(); ++row) {
                    QListWidgetItem* item = gallery_->item(row);
                    if (item->data(kThumbnailKeyRole).toString() == key)
                        item->setIcon(*found);
                }
            });
    }
    queue_.clear();
}

void TitleForm::showEvent(QShowEvent* event)
{
    InputForm::showEvent(event);
    askThumbnails();
}

QString TitleForm::addInputValue() const
{
    const QListWidgetItem* item = gallery_->currentItem();
    // clearSelection() leaves the current item in place, so being current is not enough.
    if (item && item->isSelected())
        return QStringLiteral("Title|") + item->data(Qt::UserRole).toString();
    const QString path = file_->text().trimmed();
    if (path.isEmpty() || !titles::findTemplate(path, nullptr))
        return QString();
    return QStringLiteral("Title|") + QDir::fromNativeSeparators(path);
}

void TitleForm::onAccepted()
{
    const QString value = addInputValue();
    if (value.isEmpty())
        return;
    // 6 is the length of "Title|".
    const QString reference = value.mid(6);
    QSettings store;
    QStringList recent = store.value(QLatin1String(kRecentKey)).toStringList();
    // Removed first, so a repeated title moves to the front. With 24 others stored, prepending
    // makes 25 and the cut below drops the oldest.
    recent.removeAll(reference);
    recent.prepend(reference);
    store.setValue(QLatin1String(kRecentKey), recent.mid(0, kRecentMax));
}

void TitleForm::setValue(const QString& value)
{
    // Both calls refill the gallery at once through their signals if they change anything, so the
    // loop sees every built-in template.
    search_->clear();
    families_->setCurrentIndex(0);
    for (int i = 0; i < gallery_->count(); ++i) {
        QListWidgetItem* item = gallery_->item(i);
        if (item->data(Qt::UserRole).toString() == value) {
            gallery_->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
    file_->setText(value);
}

} // namespace tolv::ui

#include "moc_titleform.cpp"
