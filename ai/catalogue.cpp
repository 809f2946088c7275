#include "ai/catalogue.h"

#include <QtCore/QCoreApplication>

namespace tolv::ai {

const ServiceInfo& serviceInfo(Service service)
{
    for (const ServiceInfo& info : services()) {
        if (info.service == service)
            return info;
    }
    return services().first();
}

const Row* findRow(const QString& id)
{
    for (const Row& row : rows()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

QList<const Row*> rowsIn(Section section)
{
    QList<const Row*> found;
    for (const Row& row : rows()) {
        if (row.section == section)
            found.append(&row);
    }
    return found;
}

QList<Section> sections()
{
    return {Section::Text, Section::Video, Section::Image, Section::Music, Section::Speech};
}

QString sectionTitle(Section section)
{
    switch (section) {
    case Section::Text:
        return QCoreApplication::translate("tolv::ai::Catalogue", "텍스트·언어 AI");
    case Section::Video:
        return QCoreApplication::translate("tolv::ai::Catalogue", "영상 생성");
    case Section::Image:
        return QCoreApplication::translate("tolv::ai::Catalogue", "이미지 생성");
    case Section::Music:
        return QCoreApplication::translate("tolv::ai::Catalogue", "음악 생성");
    case Section::Speech:
        return QCoreApplication::translate("tolv::ai::Catalogue", "음성 인식 (실시간 자막)");
    }
    return QString();
}

QString rowName(const Row& row)
{
    return row.name ? QCoreApplication::translate("tolv::ai::Catalogue", row.name) : QString();
}

QString rowNote(const Row& row)
{
    return row.note ? QCoreApplication::translate("tolv::ai::Catalogue", row.note) : QString();
}

bool hasKey(Service service)
{
    return !serviceInfo(service).id.isNull();
}

QString secretName(Service service)
{
    return hasKey(service) ? QStringLiteral("ai-") + serviceInfo(service).id : QString();
}

QString serviceId(Service service)
{
    return hasKey(service) ? serviceInfo(service).id : QStringLiteral("local");
}

const Row* keyOwner(Service service)
{
    for (const Row& row : rows()) {
        if (row.service == service)
            return &row;
    }
    return nullptr;
}

} // namespace tolv::ai
