#include "ndi/startup_ndi.h"

namespace tolv::ndi {

namespace {
std::shared_ptr<Backend>& installed()
{
    static std::shared_ptr<Backend> backend;
    return backend;
}
} // namespace

void setBackend(std::shared_ptr<Backend> backend)
{
    installed() = std::move(backend);
}

std::shared_ptr<Backend> backend()
{
    return installed();
}

std::shared_ptr<Backend> runtime::backend()
{
    return std::make_shared<Backend>();
}

Discovery* Discovery::instance()
{
    static Discovery discovery;
    return &discovery;
}

void Discovery::acquire()
{
    QMutexLocker lock(&lock_);
    ++users_;
}

void Discovery::release()
{
    QMutexLocker lock(&lock_);
    if (users_ > 0 && --users_ == 0)
        found_.clear();
}

int Discovery::users() const
{
    QMutexLocker lock(&lock_);
    return users_;
}

QString Discovery::urlOf(const QString& name) const
{
    QMutexLocker lock(&lock_);
    for (const Found& source : found_) {
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return source.url;
    }
    return QString();
}

QStringList Discovery::names() const
{
    QMutexLocker lock(&lock_);
    QStringList list;
    for (const Found& source : found_)
        list.append(source.name);
    return list;
}

} // namespace tolv::ndi
