#pragma once
// tolv::ui::BackdropPicker: the backdrop editor of a quote card. In its
// least form until the backdrop gallery lands: a note that it is not built,
// no edits (it never emits patch), the article photo button only kept
// enabled or disabled with its tip (see the README's stand-ins).
//
// Threads: GUI thread only.

#include <QJsonObject>
#include <QWidget>

class QPushButton;

namespace tolv::news {
struct Backdrop;
struct Theme;
}

namespace tolv::ui {

class BackdropPicker : public QWidget {
    Q_OBJECT

public:
    explicit BackdropPicker(QWidget* parent = nullptr);

    void setBackdrop(const news::Backdrop& backdrop, bool backgroundDrawn, const news::Theme& theme);
    void setArticlePhotoAvailable(bool enabled, const QString& hint);

signals:
    void patch(const QJsonObject& backdrop);
    void backgroundOff(bool off);
    void articlePhotoRequested();

private:
    QPushButton* articlePhoto_ = nullptr;
};

} // namespace tolv::ui
