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

} // namespace tolv::ndi
