/*
 * Makes the two message boxes shown for a preset handed over by the system and reads the
 * operator's answer from them. Both start from baseBox() and take a verdict from check():
 * problemBox() turns its status into words, and onAirBox() lists what is live. The caller shows
 * the box and, once it has closed, passes it to accepted(), which goes by the role of the clicked
 * button. The roles given to the buttons here therefore decide what counts as consent.
 */
#include "ui/fileopen/fileopen.h"

#include "ui/kit/liveoutputs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tolv::ui::fileopen {

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP marks in problemBox(); a different one would
// leave those texts untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::fileopen", text);
}

QMessageBox* baseBox(QWidget* parent, QMessageBox::Icon icon, const QString& objectName)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(icon);
    box->setWindowTitle(tr("프리셋 열기"));
    box->setObjectName(objectName);
    box->setTextFormat(Qt::PlainText);
    // The selector is the object name Qt itself gives to the informative label. A minimum width
    // there widens the box, so long paths wrap less.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 460px; }"));
    return box;
}

} // namespace

// Picks icon and wording by status, then adds the path and any error text. Locked and Recording
// use the information icon, since the operator can clear those states and open the file again; the
// file problems use the warning icon.
QMessageBox* problemBox(QWidget* parent, const Check& check, const QString& path)
{
    // Marked for the catalogue here, translated when the box is made.
    struct Words {
        QMessageBox::Icon icon;
        const char* text;
        const char* informative;
    };
    Words words{QMessageBox::Warning, "", ""};
    switch (check.status) {
    case Check::CanOpen:
    case Check::NotFound:
        words = {QMessageBox::Warning, QT_TRANSLATE_NOOP("tolv::ui::fileopen", "프리셋 파일을 찾을 수 없습니다."),
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen",
                                   "%1\n\n옮겼거나 지웠을 수 있습니다. 지금 프로덕션은 그대로입니다.")};
        break;
    case Check::Unreadable:
        words = {
            QMessageBox::Warning, QT_TRANSLATE_NOOP("tolv::ui::fileopen", "프리셋 파일을 읽을 수 없습니다."),
            QT_TRANSLATE_NOOP("tolv::ui::fileopen",
                              "%1\n\n다른 프로그램이 쓰고 있거나 읽을 권한이 없습니다. 지금 프로덕션은 그대로입니다.")};
        break;
    case Check::NotPreset:
        words = {QMessageBox::Warning,
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "ZEVO 프리셋이 아니거나 손상된 파일입니다."),
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "%1\n\n지금 프로덕션은 그대로입니다.")};
        break;
    case Check::Newer:
        words
            = {QMessageBox::Warning, QT_TRANSLATE_NOOP("tolv::ui::fileopen", "더 새로운 ZEVO에서 저장한 프리셋입니다."),
               QT_TRANSLATE_NOOP("tolv::ui::fileopen",
                                 "%1\n\nZEVO를 최신 버전으로 업데이트한 뒤 여세요. 지금 프로덕션은 그대로입니다.")};
        break;
    case Check::Locked:
        words = {QMessageBox::Information,
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "잠금 상태에서는 프리셋을 열 수 없습니다."),
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "%1\n\n잠금을 풀고 파일을 다시 여세요.")};
        break;
    case Check::Recording:
        words = {QMessageBox::Information,
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "녹화 중에는 프리셋을 열 수 없습니다."),
                 QT_TRANSLATE_NOOP("tolv::ui::fileopen", "%1\n\n녹화를 멈춘 뒤 파일을 다시 여세요.")};
        break;
    default:
        break;
    }
    QMessageBox* box = baseBox(parent, words.icon, QStringLiteral("shellOpenBox"));
    if (*words.text) {
        box->setText(tr(words.text));
        // Each informative text holds one %1 for the path, and translations must keep it or the
        // operator no longer sees which file is meant.
        box->setInformativeText(tr(words.informative).arg(QDir::toNativeSeparators(path)));
    }
    // Qt adds a button that unfolds the details when this text is set, so it is left out when the
    // verdict has none, as for Locked and Recording.
    if (!check.detail.isEmpty())
        box->setDetailedText(check.detail);
    QPushButton* ok = box->addButton(tr("확인"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("accept"));
    box->setDefaultButton(ok);
    // Enter and Escape both lead to the only choice. Its role is AcceptRole, so accepted() is true
    // after either; for this box the result says nothing about going on.
    box->setEscapeButton(ok);
    return box;
}

QMessageBox* onAirBox(QWidget* parent, const Check& check, const QString& path)
{
    QMessageBox* box = baseBox(parent, QMessageBox::Warning, QStringLiteral("shellOpenOnAirBox"));
    box->setText(tr("방송 중입니다. 이 프리셋을 열까요?"));
    QStringList lines;
    // The lines depend on the verdict. With running outputs and a programme picture there are
    // four: the outputs, the PGM notice, a blank line and the warning about what will change. With
    // outputs alone there are three.
    if (!check.liveOutputs.isEmpty())
        lines << tr("켜져 있는 출력: %1").arg(runningOutputNames(check.liveOutputs));
    if (check.programPicture)
        lines << tr("PGM에 화면이 나가고 있습니다.");
    lines << QString()
          << tr("%1 파일을 열면 지금 프로덕션의 입력·오버레이·전환이 모두 바뀌고, PGM과 출력에 나가는 화면도 바로 바뀝니다.")
                 .arg(QFileInfo(path).fileName());
    box->setInformativeText(lines.join(QLatin1Char('\n')));
    QPushButton* open = box->addButton(tr("그래도 열기"), QMessageBox::AcceptRole);
    open->setObjectName(QStringLiteral("accept"));
    QPushButton* cancel = box->addButton(tr("취소"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel answers both Enter and Escape, so a stray key press cannot replace a production on
    // air; opening takes a deliberate choice of the other button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

bool accepted(const QMessageBox& box)
{
    // Null while no button has been clicked, which counts as not accepted.
    const QAbstractButton* clicked = box.clickedButton();
    // The cast is needed because buttonRole() takes a non-const pointer; the button is only looked
    // up, not changed.
    return clicked && box.buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::AcceptRole;
}

} // namespace tolv::ui::fileopen
