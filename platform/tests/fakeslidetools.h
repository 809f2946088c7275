#pragma once
// Fake soffice and pdftoppm programs for the slide export's tests: small
// shell scripts written into a temporary folder. Each behaviour is a few
// lines of shell; the scripts note their arguments beside themselves.
//
// A held conversion runs in a file system of its own where the tools'
// folder is read only: there soffice leaves its notes as files "NAME.note"
// beside the PDF it writes (its extra lines find that folder in "$out"),
// and pdftoppm, which runs outside, copies each to the tools' folder as
// NAME.

#include "platform/slideexport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tolv::test {

struct FakeSlideTools {
    QTemporaryDir dir;

    // A script named name with the body (after the shell line), executable.
    QString write(const QString& name, const QString& body, const QString& shell = QStringLiteral("/bin/sh"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write("#!" + shell.toUtf8() + '\n' + body.toUtf8() + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // soffice that notes its arguments in soffice.args and writes the PDF
    // of the last argument into the folder after --outdir ("$out"); extra
    // runs first, in that shell.
    QString soffice(const QString& extra = QString(), const QString& shell = QStringLiteral("/bin/sh"))
    {
        return write(QStringLiteral("soffice"),
                     QStringLiteral("out=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; "
                                    "prev=\"$a\"; last=\"$a\"; done\n")
                         + extra
                         + QStringLiteral("\nprintf '%s\\n' \"$@\" > \"%1/soffice.args\" 2>/dev/null\n"
                                          "printf '%s\\n' \"$@\" > \"$out/soffice.args.note\"\n"
                                          "base=$(basename \"$last\"); echo pdf > \"$out/${base%.*}.pdf\"\n")
                               .arg(dir.path()),
                     shell);
    }

    // pdftoppm that notes its arguments in pdftoppm.args and writes count
    // pages named prefix-N.png, each a copy of page.png in the tools' folder
    // when there is one, else empty.
    QString pdftoppm(int count)
    {
        return write(QStringLiteral("pdftoppm"),
                     QStringLiteral("printf '%s\\n' \"$@\" > \"%1/pdftoppm.args\"\n"
                                    "pdf=; for a in \"$@\"; do pdf=\"$prefix\"; prefix=\"$a\"; done\n"
                                    "for f in \"$(dirname \"$pdf\")\"/*.note; do [ -f \"$f\" ] && "
                                    "cp \"$f\" \"%1/$(basename \"$f\" .note)\"; done\n"
                                    "i=1; while [ $i -le %2 ]; do\n"
                                    "  if [ -f \"%1/page$i.png\" ]; then cp \"%1/page$i.png\" \"$prefix-$i.png\"; "
                                    "else : > \"$prefix-$i.png\"; fi\n"
                                    "  i=$((i+1)); done\n")
                         .arg(dir.path())
                         .arg(count));
    }

    // The arguments a fake noted, one per line; empty when it did not run.
    QStringList arguments(const QString& tool) const
    {
        QFile file(dir.filePath(tool + QStringLiteral(".args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Installs these tools with short limits.
    void use(const QString& soffice, const QString& pdftoppm, int runMs = 10000)
    {
        platform::slides::Tools tools;
        tools.soffice = soffice;
        tools.pdftoppm = pdftoppm;
        tools.startMs = 5000;
        tools.runMs = runMs;
        tools.killMs = 2000;
        platform::slides::setTools(tools);
    }
};

} // namespace tolv::test
