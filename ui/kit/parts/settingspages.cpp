/*
 * Stores the installed settings page parts and builds small widgets for settings pages. The
 * registry half is a single static set that an install replaces whole. The port helpers work as a
 * pair: portRow places the note hidden beside the field, and showPortInUse later fills it and
 * decides whether it shows.
 */
#include "ui/kit/parts/settingspages.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolv::ui {

static SettingsPageParts s_settingsPageParts;

void installSettingsPageParts(SettingsPageParts parts)
{
    s_settingsPageParts = std::move(parts);
}

const SettingsPageParts& settingsPageParts()
{
    return s_settingsPageParts;
}

QLabel* makeSettingsNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #8d959e;"));
    return label;
}

// The row is made without a parent, so the caller must place it in a layout or give it one; adding
// port and inUse to the row's layout makes them its children.
QWidget* portRow(QSpinBox* port, QLabel* inUse)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(port, 1);
    inUse->setStyleSheet(QStringLiteral("color: #a0620a;"));
    inUse->hide();
    layout->addWidget(inUse);
    return row;
}

void showPortInUse(QLabel* note, int stored, int inUse)
{
    note->setText(QCoreApplication::translate("SettingsPorts", "이번 실행은 포트 %1을(를) 씁니다").arg(inUse));
    // With 8000 stored and 8000 in use the note stays hidden; with 9000 in use it shows and names
    // 9000.
    note->setVisible(stored != inUse);
}

void layOutLaterPage(QWidget* page, const QString& title, const QString& note)
{
    // The page must not have a layout yet, since Qt does not replace an existing one.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), page));
    layout->addWidget(makeSettingsNote(
        note.isEmpty() ? QCoreApplication::translate(
            "QObject", "이 페이지는 아직 준비 중입니다. 이 페이지의 설정은 저장된 값 그대로 유지됩니다.")
                       : note,
        page));
    layout->addStretch(1);
}

} // namespace tolv::ui
