/*
 * Compares the running processes with a built-in table of programs and lists the matches in a
 * table, each with a suggested action, adding rows for battery power and low power mode. The
 * machine is reached only through the functions in Platform, so a caller can supply other ones
 * through the second constructor. scan() runs once during construction and again on each press of
 * the scan button, replacing the former rows. The accessors at the end read the widgets
 * themselves, so they report what the last scan displayed.
 */
#include "ui/settings/diagnosticsdialog.h"

#include "platform/sysinfo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace tolv::ui {

namespace {

// Plain character pointers let the table be a constant. program and action hold untranslated
// source texts that findInterfering translates when a match is made, in the language active then.
struct KnownProgram {
    const char* process; // lower case
    const char* program;
    const char* action;
};

const char kNahimicAction[] = QT_TRANSLATE_NOOP("Diagnostics",
                                                "Nahimic 서비스를 중지하거나 제거하세요 (Windows 업데이트로 다시 "
                                                "설치될 수 있음)");

// process is compared with the whole lower-cased name, so a row with a capital letter would never
// match, and Windows names need their ".exe". The context "Diagnostics" must stay the same as in
// the translate calls, or the lookup finds no translation.
const KnownProgram kKnownPrograms[] = {
    {"nvidia share.exe", QT_TRANSLATE_NOOP("Diagnostics", "NVIDIA 오버레이 (GeForce Experience / NVIDIA App)"),
     QT_TRANSLATE_NOOP("Diagnostics", "NVIDIA 앱 설정에서 오버레이를 끄세요")},
    {"nvidia overlay.exe", QT_TRANSLATE_NOOP("Diagnostics", "NVIDIA 오버레이 (NVIDIA App)"),
     QT_TRANSLATE_NOOP("Diagnostics", "NVIDIA 앱 설정에서 오버레이를 끄세요")},
    {"nvsphelper64.exe", QT_TRANSLATE_NOOP("Diagnostics", "NVIDIA ShadowPlay 녹화 도우미"),
     QT_TRANSLATE_NOOP("Diagnostics", "인스턴트 리플레이·녹화 기능을 끄세요")},
    {"nahimicsvc64.exe", QT_TRANSLATE_NOOP("Diagnostics", "Nahimic 오디오"), kNahimicAction},
    {"nahimicsvc32.exe", QT_TRANSLATE_NOOP("Diagnostics", "Nahimic 오디오"), kNahimicAction},
    {"nahimic3.exe", QT_TRANSLATE_NOOP("Diagnostics", "Nahimic 오디오"), kNahimicAction},
    {"a-volute.ns.exe", QT_TRANSLATE_NOOP("Diagnostics", "A-Volute 오디오"),
     QT_TRANSLATE_NOOP("Diagnostics", "A-Volute(Nahimic) 구성요소를 제거하세요")},
    {"awsoundcenter.exe", QT_TRANSLATE_NOOP("Diagnostics", "Alienware Sound Center"),
     QT_TRANSLATE_NOOP("Diagnostics", "Sound Center를 끄거나 제거하세요")},
    {"sonicstudio3.exe", QT_TRANSLATE_NOOP("Diagnostics", "ASUS Sonic Studio"),
     QT_TRANSLATE_NOOP("Diagnostics", "Sonic Studio를 끄거나 제거하세요")},
    {"sonicradar3.exe", QT_TRANSLATE_NOOP("Diagnostics", "ASUS Sonic Radar"),
     QT_TRANSLATE_NOOP("Diagnostics", "Sonic Radar를 끄거나 제거하세요")},
    {"ss3svc64.exe", QT_TRANSLATE_NOOP("Diagnostics", "ASUS Sonic Studio 서비스"),
     QT_TRANSLATE_NOOP("Diagnostics", "Sonic Studio 서비스를 중지하세요")},
    {"rtss.exe", QT_TRANSLATE_NOOP("Diagnostics", "RivaTuner Statistics Server (오버레이)"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 종료하세요")},
    {"msiafterburner.exe", QT_TRANSLATE_NOOP("Diagnostics", "MSI Afterburner (오버레이)"),
     QT_TRANSLATE_NOOP("Diagnostics", "화면 표시(OSD)를 끄거나 종료하세요")},
    {"overwolf.exe", QT_TRANSLATE_NOOP("Diagnostics", "Overwolf (게임 오버레이)"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 종료하세요")},
    {"gameoverlayui.exe", QT_TRANSLATE_NOOP("Diagnostics", "Steam 오버레이"),
     QT_TRANSLATE_NOOP("Diagnostics", "Steam을 종료하거나 오버레이를 끄세요")},
    {"discordhookhelper64.exe", QT_TRANSLATE_NOOP("Diagnostics", "Discord 오버레이"),
     QT_TRANSLATE_NOOP("Diagnostics", "Discord 게임 오버레이를 끄세요")},
    {"boom 3d", QT_TRANSLATE_NOOP("Diagnostics", "Boom 3D (시스템 전체 오디오 효과)"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 Boom 3D를 종료하세요 (출력 장치를 자체 장치로 바꿈)")},
    {"eqmac", QT_TRANSLATE_NOOP("Diagnostics", "eqMac (시스템 오디오 EQ)"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 eqMac을 종료하세요 (출력 장치를 자체 장치로 바꿈)")},
    {"soundsource", QT_TRANSLATE_NOOP("Diagnostics", "SoundSource (앱별 오디오 처리)"),
     QT_TRANSLATE_NOOP("Diagnostics", "ZEVO에 건 효과를 끄거나 SoundSource를 종료하세요")},
    {"audio hijack", QT_TRANSLATE_NOOP("Diagnostics", "Audio Hijack (오디오 경로 녹음·처리)"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 세션을 멈추거나 종료하세요")},
    {"displaylinkuseragent", QT_TRANSLATE_NOOP("Diagnostics", "DisplayLink (USB 디스플레이 드라이버)"),
     QT_TRANSLATE_NOOP("Diagnostics", "출력 모니터는 DisplayLink 어댑터 대신 Mac의 HDMI·Thunderbolt 포트에 "
                                      "연결하세요 (CPU로 화면을 압축함)")},
    {"steam_osx", QT_TRANSLATE_NOOP("Diagnostics", "Steam"),
     QT_TRANSLATE_NOOP("Diagnostics", "방송 중에는 Steam을 종료하세요")},
};

// The real probes. The power source travels as an int, which scan() compares with the enum value
// cast the same way.
DiagnosticsDialog::Platform machinePlatform()
{
    return {&DiagnosticsDialog::runningProcesses, [] { return int(platform::sysinfo::powerSource()); },
            &platform::sysinfo::lowPowerMode};
}

} // namespace

DiagnosticsDialog::DiagnosticsDialog(const QString& graphicsAdapter, QWidget* parent)
    : DiagnosticsDialog(graphicsAdapter, machinePlatform(), parent)
{
}

// Any of the platform's functions may be empty; scan() then treats that probe as having nothing to
// report.
DiagnosticsDialog::DiagnosticsDialog(const QString& graphicsAdapter, Platform platform, QWidget* parent)
    : QDialog(parent)
    , graphicsAdapter_(graphicsAdapter)
    , platform_(std::move(platform))
{
    setWindowTitle(tr("진단"));
    resize(760, 380);

    auto* intro = new QLabel(tr("그래픽·오디오 경로에 끼어들어 렌더 시간 급증·깜빡임·프레임 드롭을 일으키는 것으로 "
                                "알려진 프로그램을 찾습니다. 아무것도 바꾸지 않고 보고만 합니다.\n그래픽 어댑터: %1")
                                 .arg(graphicsAdapter.isEmpty() ? tr("(알 수 없음)") : graphicsAdapter));
    intro->setWordWrap(true);

    table_ = new QTableWidget(0, 3);
    table_->setHorizontalHeaderLabels({tr("프로그램"), tr("프로세스"), tr("조치")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    status_ = new QLabel;
    auto* scanButton = new QPushButton(tr("검사"));
    scanButton->setDefault(true);
    auto* closeButton = new QPushButton(tr("닫기"));
    // An auto-default button would take over the Enter key while focused; without that, Enter
    // stays with the scan button.
    closeButton->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(scanButton);
    bottom->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
    connect(scanButton, &QPushButton::clicked, this, &DiagnosticsDialog::scan);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    // Comes last because it needs the table, the status label and platform_ in place; the dialog
    // therefore opens with results.
    scan();
}

// Gives one finding per distinct process name, ignoring case, in the order of the input.
// "RTSS.exe" followed by "rtss.exe" yields one row, while "nahimicsvc64.exe" and
// "nahimicsvc32.exe" yield two, although both carry the same program text.
QList<DiagnosticsDialog::Finding> DiagnosticsDialog::findInterfering(const QStringList& processNames)
{
    QList<Finding> findings;
    QStringList matched;
    for (const QString& name : processNames) {
        const QString lower = name.toLower();
        // Only names that matched are remembered. A repeated unknown name just walks the table
        // again and still adds nothing.
        if (matched.contains(lower))
            continue;
        for (const KnownProgram& known : kKnownPrograms) {
            if (lower == QLatin1String(known.process)) {
                matched << lower;
                // The finding keeps the name as the system reported it; the lower-case form serves
                // the comparison only.
                findings << Finding{QCoreApplication::translate("Diagnostics", known.program), name,
                                    QCoreApplication::translate("Diagnostics", known.action)};
                break;
            }
        }
    }
    return findings;
}

QStringList DiagnosticsDialog::runningProcesses()
{
    return platform::sysinfo::runningProcessNames();
}

void DiagnosticsDialog::scan()
{
    QList<Finding> findings = findInterfering(platform_.processes ? platform_.processes() : QStringList());
    // Power conditions are no processes, so they follow the programs with "-" in the process
    // column. They count as findings too: two programs on battery power make three rows.
    if (platform_.powerSource && platform_.powerSource() == int(platform::sysinfo::PowerSource::Battery))
        findings << Finding{tr("배터리 전원"), QStringLiteral("-"),
                            tr("전원 어댑터를 연결하세요 (배터리로는 GPU·CPU 성능이 제한될 수 있음)")};
    if (platform_.lowPowerMode && platform_.lowPowerMode())
        findings << Finding{tr("저전력 모드"), QStringLiteral("-"), tr("시스템 설정 > 배터리에서 저전력 모드를 끄세요")};

    // Fitting the row count first removes surplus rows of the previous scan. setItem below then
    // takes ownership of each new cell and deletes the one it replaces, so repeated scans do not
    // pile up items.
    table_->setRowCount(int(findings.size()));
    for (int r = 0; r < findings.size(); ++r) {
        const Finding& finding = findings.at(r);
        const QString cells[] = {finding.program, finding.process, finding.action};
        for (int c = 0; c < 3; ++c)
            table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // %n is filled from the count passed as the third argument, which also lets a translation
    // choose its plural form.
    status_->setText(findings.isEmpty() ? tr("문제가 될 프로그램을 찾지 못했습니다.")
                                        : tr("%n개 항목을 찾았습니다.", nullptr, int(findings.size())));
}

int DiagnosticsDialog::findingCount() const
{
    // Equals the number of findings of the last scan, since scan() sets one row for each.
    return table_->rowCount();
}

QString DiagnosticsDialog::statusText() const
{
    return status_->text();
}

QString DiagnosticsDialog::cellText(int row, int column) const
{
    // item() returns null for a cell outside the table, which becomes an empty text here.
    const QTableWidgetItem* item = table_->item(row, column);
    return item ? item->text() : QString();
}

} // namespace tolv::ui

#include "moc_diagnosticsdialog.cpp"
