/*
 * Builds three settings pages that so far carry only a title, and keeps one graphics adapter text
 * for the whole process.
 */
#include "ui/settings/laterpages.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>

namespace tolv::ui {

namespace {

// Shared by all instances, so it can be set before a page exists and outlasts each page; empty
// until set.
QString& adapterText()
{
    static QString text;
    return text;
}

} // namespace

PerformanceSettingsPage::PerformanceSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    // The context is spelled out because the class has no Q_OBJECT, so tr() would look in the base
    // class's context.
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::PerformanceSettingsPage", "성능"));
}

void PerformanceSettingsPage::setGraphicsAdapterText(const QString& text)
{
    adapterText() = text;
}

QString PerformanceSettingsPage::graphicsAdapterText()
{
    return adapterText();
}

DecodersSettingsPage::DecodersSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::DecodersSettingsPage", "디코더"));
}

AlertsTab::AlertsTab(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AlertsTab", "경고"));
}

} // namespace tolv::ui
