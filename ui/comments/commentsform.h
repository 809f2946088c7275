#pragma once
// tolv::ui::CommentsForm: the add-input page of a live comments input. The
// operator picks Super Chat captions or a live chat column, where the chat
// is read from (a YouTube stream destination whose channel is linked, or a
// live address or video id), the mode's options and banned words; the page
// answers the AddInput value, and none while the YouTube terms are not
// accepted in its own terms panel. Made by commentui::createForm; declared
// here for the folder's tests.
//
// Threads: GUI thread only.

#include "ui/kit/parts/inputform.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace tolv::ui {

class CommentsForm final : public InputForm {
    Q_OBJECT

public:
    explicit CommentsForm(QWidget* parent);

    QString addInputValue() const override;
    // A mode name ("SuperChat", "LiveChat", ...) picks the mode; any other
    // text goes to the live address field.
    void setValue(const QString& text) override;

    // The parts, for tests.
    QButtonGroup* modeButtons() const { return modes_; }
    QRadioButton* streamOption() const { return streamOption_; }
    QRadioButton* addressOption() const { return addressOption_; }
    QComboBox* streamBox() const { return streams_; }
    QLineEdit* addressField() const { return address_; }
    QLabel* availabilityNote() const { return note_; }
    QLabel* modeText() const { return modeText_; }
    QListWidget* cardList() const { return cards_; }
    QCheckBox* stickersBox() const { return stickers_; }
    QCheckBox* membershipsBox() const { return memberships_; }
    QComboBox* filterBox() const { return filter_; }
    QSpinBox* linesBox() const { return lines_; }
    QSpinBox* widthBox() const { return width_; }
    QCheckBox* avatarsBox() const { return avatars_; }
    QSpinBox* delayBox() const { return delay_; }
    QLineEdit* bannedField() const { return banned_; }
    // The YouTube terms panel (youtubeconsent::TermsPanels); null when no
    // window service makes one.
    QWidget* termsPanel() const { return terms_; }

private:
    void refreshDestinations();
    void updateModeText();
    void applySourceEnabling();
    void showMode(int mode);

    QButtonGroup* modes_ = nullptr;
    QLabel* modeText_ = nullptr;
    QButtonGroup* sources_ = nullptr;
    QRadioButton* streamOption_ = nullptr;
    QRadioButton* addressOption_ = nullptr;
    QComboBox* streams_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* note_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QListWidget* cards_ = nullptr;
    QCheckBox* stickers_ = nullptr;
    QCheckBox* memberships_ = nullptr;
    QComboBox* filter_ = nullptr;
    QSpinBox* lines_ = nullptr;
    QSpinBox* width_ = nullptr;
    QCheckBox* avatars_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QLineEdit* banned_ = nullptr;
    QWidget* terms_ = nullptr;
};

} // namespace tolv::ui
