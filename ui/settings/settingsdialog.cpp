#include "ui/settings/settingsdialog.h"

#include "engine/engine.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString& adapterText()
{
    static QString text;
    return text;
}

} // namespace

SettingsDialog::SettingsDialog(const Settings& settings, Engine& engine, QWidget* parent)
    : QDialog(parent)
    , result_(settings)
    , shortcuts_(engine.shortcuts())
{
    setWindowTitle(tr("설정"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("설정 화면은 아직 만들어지지 않았습니다."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList SettingsDialog::tabNames()
{
    static const char* const names[] = {"디스플레이", "출력 / NDI / OMT / SRT", "옵션", "성능", "디코더", "녹화", "외부 출력",
                                        "오디오", "오디오 출력", "웹 컨트롤러", "탈리 조명", "단축키", "액티베이터",
                                        "스크립팅", "경고", "정보", "영상 통화", "내 기기", "AI 연결"};
    QStringList out;
    for (const char* name : names)
        out << tr(name);
    return out;
}

void PerformanceSettingsPage::setGraphicsAdapterText(const QString& text)
{
    adapterText() = text;
}

QString PerformanceSettingsPage::graphicsAdapterText()
{
    return adapterText();
}

} // namespace tolv::ui

#include "moc_settingsdialog.cpp"
