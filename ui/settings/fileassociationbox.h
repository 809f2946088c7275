#pragma once
// tolv::ui::FileAssociationBox ("fileAssociationBox"): the About page's box
// that makes this copy of the program the one that opens preset files
// (".zevo") for the current user, or removes that registration, and says
// which program opens them now. It keeps no state of its own: every
// refresh asks the platform again. The platform is reached through a small
// interface, the system's file association functions by default
// (platform::fileassoc), which on this platform report no support, so the
// About page leaves the box out (wanted() is false); tests run it over a
// platform that supports registration.
//
// Threads: GUI thread only; the platform calls run synchronously.

#include <QWidget>

class QLabel;
class QPushButton;

namespace tolv::ui {

class FileAssociationBox : public QWidget {
    Q_OBJECT

public:
    // Per-user file association of ".zevo" files.
    class Platform {
    public:
        virtual ~Platform() = default;
        virtual bool supported() const = 0;
        // True when ".zevo" files open with that executable for this user.
        virtual bool isRegisteredTo(const QString& executable) const = 0;
        // The command registered to open ".zevo" files; empty when none.
        virtual QString registeredCommand() const = 0;
        // The program identifier the user chose to always open ".zevo"
        // files with; empty when there is no such choice.
        virtual QString userChoice() const = 0;
        // True on success; false with the reason in *error.
        virtual bool registerForUser(const QString& executable, const QString& description, QString* error) = 0;
        virtual bool unregisterForUser(const QString& executable, QString* error) = 0;
    };
    // The system's file association (platform::fileassoc).
    static Platform& systemPlatform();

    // Whether the About page shows the box: the platform supports file
    // association and this copy is no installed one (an application bundle
    // carrying its own Qt frameworks on macOS, the installed folder with its
    // marker here).
    static bool wanted();
    static bool wanted(const Platform& platform, bool ownFrameworks);

    // platform null: the system's.
    explicit FileAssociationBox(QWidget* parent = nullptr, Platform* platform = nullptr);

    // Recomputes the status text and which button shows.
    void refresh();
    QString statusText() const;

public slots:
    void registerClicked();
    void unregisterClicked();

private:
    Platform& platform_;
    QLabel* status_;
    QPushButton* register_;
    QPushButton* unregister_;
};

} // namespace tolv::ui
