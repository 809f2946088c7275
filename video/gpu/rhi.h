#pragma once
// The one header through which the tree reaches Qt's rendering hardware
// interface (QRhi) and its shader packages. Up to Qt 6.5 both are private
// headers of Qt GUI (link Qt6::GuiPrivate); from Qt 6.6 on they are public
// under <rhi/...>. The back ends' start parameters come with it.
//
// Threads: QRhi objects belong to the thread that created the device.

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
#include <rhi/qrhi.h>
#include <rhi/qshader.h>
#else
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhigles2_p.h>
#include <QtGui/private/qrhinull_p.h>
#include <QtGui/private/qshader_p.h>
#if QT_CONFIG(vulkan)
#include <QtGui/private/qrhivulkan_p.h>
#endif
#endif
