/*
 * Builds a small panel with a fixed note above one button and passes that button's click on as
 * articlePhotoRequested. The button starts disabled and follows what the owner reports through
 * setArticlePhotoAvailable.
 */
#include "ui/news/backdroppicker.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

BackdropPicker::BackdropPicker(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(QCoreApplication::translate("tolv::ui::BackdropPicker", "배경 고르기: 준비 중"), this);
    note->setObjectName(QStringLiteral("backdropGallery"));
    layout->addWidget(note);
    articlePhoto_ = new QPushButton(QCoreApplication::translate("tolv::ui::BackdropPicker", "기사 사진"), this);
    articlePhoto_->setObjectName(QStringLiteral("backdropArticlePhoto"));
    // Inside a dialog, an auto-default button could be pressed by Enter typed in another field.
    articlePhoto_->setAutoDefault(false);
    articlePhoto_->setEnabled(false);
    connect(articlePhoto_, &QPushButton::clicked, this, &BackdropPicker::articlePhotoRequested);
    layout->addWidget(articlePhoto_);
    layout->addStretch(1);
}

void BackdropPicker::setBackdrop(const news::Backdrop&, bool, const news::Theme&) {}

// The hint shows only while the button is disabled; with enabled true a fixed tip replaces it, so
// the hint may then be empty.
void BackdropPicker::setArticlePhotoAvailable(bool enabled, const QString& hint)
{
    articlePhoto_->setEnabled(enabled);
    articlePhoto_->setToolTip(enabled ? QCoreApplication::translate(
                                            "tolv::ui::BackdropPicker",
                                            "누를 때 한 번, 기사 페이지가 알려 준 대표 사진(og:image)을 받아 배경으로 씁니다.")
                                      : hint);
}

} // namespace tolv::ui

#include "moc_backdroppicker.cpp"
