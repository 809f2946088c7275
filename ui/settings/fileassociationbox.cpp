/*
 * Shows which program opens .zevo files for the current user and offers one button, to register
 * the running executable or to remove that registration. The box speaks to an abstract platform
 * object, whose default forwards each call to platform::fileassoc. Both click handlers attempt the
 * change, log the outcome, warn on failure and end in refresh(), which asks the platform again and
 * sets text and buttons from the answers. The display therefore follows what the platform reports,
 * not what a click was meant to do.
 */
#include "ui/settings/fileassociationbox.h"

#include "platform/instance.h"
#include "update/installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Holds no data of its own, so one shared instance can serve every box.
class SystemPlatform final : public FileAssociationBox::Platform {
public:
    bool supported() const override { return platform::fileassoc::supported(); }
    bool isRegisteredTo(const QString& executable) const override
    {
        return platform::fileassoc::isRegisteredTo(executable);
    }
    QString registeredCommand() const override { return platform::fileassoc::registeredCommand(); }
    QString userChoice() const override { return platform::fileassoc::userChoice(); }
    bool registerForUser(const QString& executable, const QString& description, QString* error) override
    {
        return platform::fileassoc::registerForUser(executable, description, error);
    }
    bool unregisterForUser(const QString& executable, QString* error) override
    {
        return platform::fileassoc::unregisterForUser(executable, error);
    }
};

// Identifies this copy in the query, the registration and its removal. All three must use the same
// path, or the box would not recognise its own registration.
QString executable()
{
    return QCoreApplication::applicationFilePath();
}

} // namespace

FileAssociationBox::Platform& FileAssociationBox::systemPlatform()
{
    // Created on first use and kept until the program ends, so boxes can hold a plain reference to
    // it.
    static SystemPlatform platform;
    return platform;
}

bool FileAssociationBox::wanted()
{
    // The installed flag is passed as ownFrameworks, so an installed copy never shows the box,
    // whatever the platform supports.
    return wanted(systemPlatform(), platform::updateinstall::current().installed);
}

bool FileAssociationBox::wanted(const Platform& platform, bool ownFrameworks)
{
    return platform.supported() && !ownFrameworks;
}

// A platform passed in is held by reference and not owned, so it must outlive the box.
FileAssociationBox::FileAssociationBox(QWidget* parent, Platform* platform)
    : QWidget(parent)
    , platform_(platform ? *platform : systemPlatform())
    , status_(new QLabel(this))
    , register_(new QPushButton(tr("이 PC에서 .zevo 파일을 ZEVO로 열기"), this))
    , unregister_(new QPushButton(tr("연결 해제"), this))
{
    setObjectName(QStringLiteral("fileAssociationBox"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setStyleSheet(QStringLiteral("color: #6b737c;"));
    register_->setObjectName(QStringLiteral("registerZevo"));
    register_->setToolTip(tr("이 사용자에게만 등록합니다. 설치하지 않은 이 복사본이 .zevo 파일을 열고, 파일에 ZEVO "
                             "프리셋 아이콘이 보입니다."));
    unregister_->setObjectName(QStringLiteral("unregisterZevo"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    row->addWidget(register_);
    row->addWidget(unregister_);
    row->addStretch(1);
    layout->addLayout(row);

    connect(register_, &QPushButton::clicked, this, &FileAssociationBox::registerClicked);
    connect(unregister_, &QPushButton::clicked, this, &FileAssociationBox::unregisterClicked);
    // Until this first call the label is empty and neither button has been hidden.
    refresh();
}

void FileAssociationBox::refresh()
{
    const QString path = executable();
    const bool mine = platform_.isRegisteredTo(path);
    const QString command = platform_.registeredCommand();
    QString text;
    if (mine)
        text = tr("이 PC에서 .zevo 파일은 이 ZEVO(%1)로 열립니다.").arg(QDir::toNativeSeparators(path));
    else if (!command.isEmpty())
        text = tr("설치하지 않은 복사본입니다. 지금 .zevo 파일은 다른 곳의 프로그램으로 열립니다: %1").arg(command);
    else
        text = tr("설치하지 않은 복사본이라 .zevo 파일이 아직 ZEVO와 연결되어 있지 않습니다. 설치한 ZEVO는 설치 "
                  "프로그램이 연결합니다.");
    // Checked apart from the registration, because the two can disagree: even when this copy is
    // registered, a choice of another program identifier adds a second line to the text. No
    // choice, or one equal to kProgId, adds nothing.
    const QString choice = platform_.userChoice();
    if (!choice.isEmpty() && choice != QLatin1String(platform::fileassoc::kProgId))
        text += QLatin1Char('\n')
            + tr("Windows에서 .zevo 파일을 다른 앱으로 항상 열도록 골라 두었습니다. 파일을 오른쪽 클릭 > 연결 "
                 "프로그램에서 ZEVO를 고르세요.");
    status_->setText(text);
    // Exactly one button is left visible. A registration held by another program counts as not
    // mine, so the register button is offered then too.
    register_->setVisible(!mine);
    unregister_->setVisible(mine);
}

QString FileAssociationBox::statusText() const
{
    return status_->text();
}

void FileAssociationBox::registerClicked()
{
    const QString path = executable();
    QString error;
    if (platform_.registerForUser(path, tr("ZEVO 프리셋"), &error)) {
        qInfo("File association: .zevo registered for this user to %s", qPrintable(QDir::toNativeSeparators(path)));
    } else {
        qWarning("File association: %s", qPrintable(error));
        QMessageBox::warning(this, tr("파일 연결"), tr(".zevo 파일을 연결하지 못했습니다: %1").arg(error));
    }
    // Runs after a failure as well, so the text shows what the platform reports now instead of
    // assuming that nothing changed.
    refresh();
}

void FileAssociationBox::unregisterClicked()
{
    QString error;
    if (platform_.unregisterForUser(executable(), &error)) {
        qInfo("File association: .zevo registration of this copy removed");
    } else {
        qWarning("File association: %s", qPrintable(error));
        QMessageBox::warning(this, tr("파일 연결"), tr(".zevo 파일 연결을 해제하지 못했습니다: %1").arg(error));
    }
    refresh();
}

} // namespace tolv::ui

#include "moc_fileassociationbox.cpp"
