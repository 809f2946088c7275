#include "ui/control/controlui.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace tolv::ui {

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("tolv::ui::ControlSettingsPages", text);
}

QWidget* laterPage(const char* title)
{
    auto* page = new QWidget;
    layOutLaterPage(page, translate(title));
    return page;
}

} // namespace

ControlSettingsPages::ControlSettingsPages(Engine&, QObject* parent)
    : QObject(parent)
    , tally_(laterPage("탈리 조명"))
    , activators_(laterPage("액티베이터"))
    , scripting_(laterPage("스크립팅"))
{
}

// A page nobody stacked is still this object's to delete.
ControlSettingsPages::~ControlSettingsPages()
{
    for (QWidget* page : {tally_, activators_, scripting_}) {
        if (!page->parent())
            delete page;
    }
}

QWidget* ControlSettingsPages::noLoginList(QWidget* parent) const
{
    return makeSettingsNote(
        translate("로그인 없이 허용할 페이지 목록은 아직 준비 중입니다. 저장된 목록은 그대로 유지됩니다."), parent);
}

void ControlSettingsPages::openMidiSettings(QWidget*) const { }

void applyControlSettings(Engine&, const QDialog&, const Settings&) { }

} // namespace tolv::ui

#include "moc_controlui.cpp"
