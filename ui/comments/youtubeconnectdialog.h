#pragma once
// tolv::ui::YouTubeConnectDialog: the modal "YouTube 계정" dialog. The
// operator signs a channel in through the system browser, disconnects
// signed-in channels, links a channel to each YouTube stream destination,
// stores or clears an own Data API key and deletes all YouTube data kept on
// this computer. It keeps nothing of its own: every list is rebuilt from the
// comment service (CommentService::instance()), its sign-in object, the
// YouTube configuration and the consent record. Without a comment service
// the key and delete buttons still work.
//
// Threads: GUI thread only.

#include <QDialog>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tolv::comments {
class YouTubeAuth;
struct YouTubeAccount;
} // namespace tolv::comments

namespace tolv::ui {

class YouTubeConnectDialog : public QDialog {
    Q_OBJECT

public:
    explicit YouTubeConnectDialog(QWidget* parent);

    // Rebuilds the information label, the sign-in button, the account list
    // and the destination rows; the status, the key field and the terms
    // panel stay as they are.
    void refresh();

    // For tests and callers that look at the parts.
    // The YouTube terms panel (youtubeconsent::TermsPanels); null when no
    // window service makes one.
    QWidget* termsPanel() const { return terms_; }
    QLabel* infoLabel() const { return info_; }
    QPushButton* signInButton() const { return signIn_; }
    QLabel* statusLabel() const { return status_; }
    QListWidget* accountList() const { return accounts_; }
    QPushButton* disconnectButton() const { return disconnect_; }
    QLabel* permissionsLabel() const { return permissions_; }
    QFormLayout* destinationRows() const { return rows_; }
    // The combo box of destination `number`; null when it has no row.
    QComboBox* destinationCombo(int number) const;
    QLineEdit* keyField() const { return key_; }
    QPushButton* saveKeyButton() const { return saveKey_; }
    QPushButton* clearKeyButton() const { return clearKey_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    QPushButton* closeButton() const { return close_; }

private:
    comments::YouTubeAuth* auth() const;
    void signInClicked();
    void disconnectClicked();
    void saveKeyClicked();
    void clearKeyClicked();
    void deleteAllClicked();
    void showKeyPlaceholder();

    QLabel* info_;
    QWidget* terms_;
    QPushButton* signIn_;
    QLabel* status_;
    QListWidget* accounts_;
    QPushButton* disconnect_;
    QLabel* permissions_;
    QFormLayout* rows_;
    QLineEdit* key_;
    QPushButton* saveKey_;
    QPushButton* clearKey_;
    QPushButton* deleteAll_;
    QPushButton* close_;
};

} // namespace tolv::ui
