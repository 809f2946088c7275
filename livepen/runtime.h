#pragma once
// tolv::livepen::Runtime: the live pen drawings of the inputs, one Document
// per live pen input, and the picture provider through which the live pen
// pages fetch an input's current picture. tolv::livepen::Canvas turns a
// document into the input's picture and keeps the region its last update
// changed.
//
// A stand-in until the live pen lands: documents keep only their aspect
// ratio (they hold no strokes, so prune drops nothing), and a canvas is a
// transparent picture that never reports a change.
//
// Threads: GUI thread only.

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QUuid>

#include <functional>
#include <memory>

namespace tolv::livepen {

class Document {
public:
    void setAspect(double aspect) { aspect_ = aspect; }
    double aspect() const { return aspect_; }
    // Drops what has faded out by nowMs.
    void prune(qint64 nowMs);

private:
    double aspect_ = 16.0 / 9.0;
};

class Canvas {
public:
    explicit Canvas(QSize size);
    // Redraws the document as it is at nowMs; true when the picture changed.
    bool update(const Document& document, qint64 nowMs);
    const QImage& frame() const { return frame_; }
    // The area the last update changed.
    const QRegion& changed() const { return changed_; }

private:
    QImage frame_;
    QRegion changed_;
};

class Runtime {
public:
    using PictureProvider = std::function<QImage(const QUuid& key)>;

    // The input's drawing, made when missing.
    Document& document(const QUuid& key);
    // Replaces the provider installed before.
    void setPictureProvider(PictureProvider provider) { provider_ = std::move(provider); }
    const PictureProvider& pictureProvider() const { return provider_; }

private:
    QHash<QUuid, std::shared_ptr<Document>> documents_;
    PictureProvider provider_;
};

} // namespace tolv::livepen
