#pragma once
// tolv::LayoutLayers keeps the generated pictures of every layout input
// current in the media cache: the graphic and the solid background, the blur
// tint, the name tags and, for the preview input while the size guides are
// on, the size guides (layoutpictures.h paints them). The layout's scene
// slots stack them with the boxes' video under LayoutArea::layoutPictureKey.
//
// Every frame it builds a short key text per picture from everything that
// shapes it and renders a picture only when its key changed (the name tags:
// when the drawing state changed), so an unchanged layout costs a few string
// comparisons; an empty key removes the picture. Pictures of an input that
// is gone or has no layout leave the cache on the next frame. Pictures
// already in the cache stay there when the object goes.
//
// Threads: GUI thread only (the frame tick).

#include "news/layouts/layoutruntime.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

#include <array>

namespace tolv {

class Engine;
class MediaCache;

namespace news {

struct Theme;

// The theme's surface, surface2, backdropA, backdropB and ink2 and the frame
// size: "#rrggbb|...|WxH".
QString layoutBaseKey(const Theme& theme, QSize frame);
// The base key, "|", the custom colour's name (when set), "|", then with
// dividers "d" and "x,y,w,h;" for every box.
QString layoutBackgroundKey(const QString& base, const LayoutDraw& draw);
// The base key and "|x,w,eye,head,centre,direction" for every size target.
QString layoutGuidesKey(const QString& base, const LayoutDraw& draw);
// The theme the layout's backgrounds are painted in: with a custom colour,
// surface2 and backdropA become it and backdropB its lighter shade.
Theme layoutTheme(const Theme& theme, const LayoutDraw& draw);

} // namespace news

class LayoutLayers : public QObject {
    Q_OBJECT

public:
    // Registers the news fonts; with an engine that has no layout area it
    // keeps no pictures.
    LayoutLayers(Engine& engine, MediaCache& cache, QObject* parent = nullptr);
    ~LayoutLayers() override;

    // When key differs from *last: stores render() under id (a non-empty
    // key) or removes id's picture (an empty key); *last becomes key.
    template <typename Render>
    void set(const QUuid& id, QString* last, const QString& key, Render&& render)
    {
        if (key == *last)
            return;
        if (key.isEmpty())
            remove(id);
        else
            store(id, render());
        *last = key;
    }

public slots:
    // Brings every layout input's pictures up to date.
    void onFrame();

private:
    struct Entry {
        std::array<QUuid, 5> ids; // by news::LayoutPart
        QString graphicKey;
        QString solidKey;
        QString tintKey;
        QString guidesKey;
        news::LayoutDraw lastTags;
        bool tagsShown = false;
        quint64 seen = 0; // the pass that last saw the input
    };

    void store(const QUuid& id, const QImage& picture);
    void remove(const QUuid& id);

    Engine& engine_;
    MediaCache& cache_;
    QHash<QUuid, Entry> entries_;
    quint64 pass_ = 0;
};

} // namespace tolv
