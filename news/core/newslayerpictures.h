#pragma once
// tolv::NewsLayers keeps the news pictures of the media cache current: the
// source label picture of every input that shows a label (under the input's
// newsLabelKey) and the guide overlay of the preview (under newsGuidesKey)
// while the guides are on. The scene's news layers place them by those keys.
//
// Each picture carries a signature text of everything that shapes it; a
// refresh renders only the pictures whose signature (or, for the guides,
// region map) changed and removes those no longer wanted. Refreshes happen on
// the first frame after the engine or the news changed, and whenever the news
// revision or the broadcast day moved (labels with relative dates follow the
// day); otherwise a frame costs two reads and two comparisons.
//
// Pictures already in the cache stay there when the object goes.
//
// Threads: GUI thread only (the frame tick and the engine's signals).

#include "news/core/coordinator.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

namespace tolv {

class Engine;
class MediaCache;

namespace news {

class NewsArea;
struct SourceLabelLayout;
struct Theme;

// What a label or guide picture depends on besides its own content: the
// theme's surface, accentText and ink and the output size.
QString newsPictureSuffix(const Theme& theme, QSize outputSize);
// The label's kind word, text, width and pixel size, then the suffix.
QString sourceLabelSignature(const SourceLabelLayout& label, const QString& suffix);
// The suffix, then the placeholder ids joined with "," in list order.
QString guideSignature(const QString& suffix, const QStringList& placeholders);

} // namespace news

class NewsLayers : public QObject {
    Q_OBJECT

public:
    // Registers the news fonts; with an engine that has no news area it
    // keeps no pictures.
    NewsLayers(Engine& engine, MediaCache& cache, QObject* parent = nullptr);
    ~NewsLayers() override;

    // Brings the label and guide pictures up to date.
    void refresh();

public slots:
    // Refreshes when something changed since the last refresh.
    void onFrame();

private:
    void markDirty() { dirty_ = true; }

    Engine& engine_;
    MediaCache& cache_;
    news::NewsArea* area_ = nullptr;
    QHash<QUuid, QString> labelSignatures_;
    news::RegionMap lastGuideMap_;
    QString lastGuideSignature_;
    bool guidesShown_ = false;
    bool dirty_ = true;
    qint64 lastRevision_ = 0;
    QDate lastDay_;
};

} // namespace tolv
