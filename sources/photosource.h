#pragma once
// tolv::media::PhotosSource: shows the selected photo of a photos input,
// fitted to the output size, and cross-fades from the previous photo when the
// selection changes. The slide effect "Cut" (exactly so) replaces the picture
// at once; every other effect fades over the item's slide effect duration in
// engine time. A change during a running fade starts a new fade from the
// picture that was current; a photo that cannot be read shows as a
// transparent frame, and so does one of a held input (a caller on the network
// without the password named it, InputItem::elsewhereOnly) that is not a
// picture of a kind pictures are kept in (platform::files::holdPictureReader).
// Which photo is selected, and when a slide show moves on,
// is the engine's business: this source shows what the item says.
//
// Threads: GUI thread only.

#include "media/extrasource.h"

#include <QImage>
#include <QString>

namespace tolv::media {

class PhotosSource : public ExtraSource {
    Q_OBJECT

public:
    // Applies the item at once: the first photo shows without a fade.
    PhotosSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);

    void apply(const InputItem& item) override;
    void update(const InputItem& item) override;

    const QString& currentPath() const { return currentPath_; }
    // Whether a cross-fade is running.
    bool fading() const { return !previous_.isNull(); }

protected:
    // Hands in the fitted picture of `path`, decoded elsewhere (a thread of
    // a derived source), so that the apply that selects `path` next takes it
    // instead of reading the file on the GUI thread. One picture is kept.
    void preload(const QString& path, const QImage& fitted);

private:
    qint64 now() const;
    // The fitted picture of `path`: the preloaded one when it is that
    // path's, else read now.
    QImage fittedPicture(const QString& path);

    // A held input's photos decode only as held pictures.
    bool held_ = false;
    QString currentPath_;
    QImage current_;
    QImage previous_; // null while no fade runs
    int fadeMs_ = 500;
    qint64 fadeStart_ = 0; // engine clock, ms
    QString preloadedPath_;
    QImage preloaded_;
};

} // namespace tolv::media
