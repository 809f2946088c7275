// Settings import: an exported settings file the operator opens, possibly
// carried over from another machine. Each input is written to a file of its
// own (the settings reader keeps files it has read in a cache keyed by path)
// and imported from there. The user folders point into a temporary folder,
// so the secret store read during the import is a private, empty one.

#include "engine/settings/settings.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    static quint64 count = 0;
    const QString path = fuzz::privateUserFolders().filePath(QStringLiteral("import-%1.ini").arg(++count));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fuzz::bytes(data, size)) != qint64(size))
            fuzz::fail("cannot write the input file");
    }
    Settings settings;
    settings.api.port = -12345; // a value no import gives, to see a failed import leave it alone
    QString error;
    const bool imported = Settings::importFrom(path, &settings, &error);
    QFile::remove(path);
    if (!imported) {
        fuzz::check(settings.api.port == -12345, "a failed import changed the value");
        fuzz::check(!error.isEmpty(), "a failed import gave no reason");
    }
    return 0;
}
