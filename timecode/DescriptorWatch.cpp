/*
 * Chooses once, at construction, how a readable descriptor reaches the callback: through a glib
 * source on the default context or through a QSocketNotifier. The destructor undoes whichever was
 * made.
 */
#include "timecode/DescriptorWatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#if defined(KELVANE_HAVE_GLIB)
#include <glib-unix.h>
#endif

namespace {
// Qt runs the main thread's loop on glib's default context; another
// thread's context is Qt's own to know.
bool onGlibMainLoop()
{
    // Without an application object or a dispatcher the answer is false, and the watch gets a
    // notifier.
    const QCoreApplication *application = QCoreApplication::instance();
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return application && QThread::currentThread() == application->thread() && dispatcher
           && dispatcher->inherits("QEventDispatcherGlib");
}

#if defined(KELVANE_HAVE_GLIB)
gboolean dispatchReadable(gint, GIOCondition, gpointer pCallback)
{
    (*static_cast<const std::function<void()> *>(pCallback))();
    // Keeps the source attached; it fires again as long as unread data remains.
    return G_SOURCE_CONTINUE;
}
#endif
} // namespace

DescriptorWatch::DescriptorWatch(int fd, std::function<void()> onReadable) : onReadable(std::move(onReadable))
{
#if defined(KELVANE_HAVE_GLIB)
    if (onGlibMainLoop()) {
        GSource *source = g_unix_fd_source_new(fd, G_IO_IN);
        // The member, not the parameter of the same name, which has been moved from. glib keeps
        // this address, so the object must stay in place.
        g_source_set_callback(source, G_SOURCE_FUNC(dispatchReadable), &this->onReadable, nullptr);
        // As Qt's notifiers: called also from a loop nested in the callback.
        g_source_set_can_recurse(source, TRUE);
        g_source_attach(source, g_main_context_default());
        pSource = source;
        return;
    }
#endif
    pNotifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(pNotifier.get(), &QSocketNotifier::activated, pNotifier.get(), [this] { this->onReadable(); });
}

DescriptorWatch::~DescriptorWatch()
{
#if defined(KELVANE_HAVE_GLIB)
    if (pSource) {
        // Destroying detaches the source from its context; unref then drops the reference held
        // since its creation.
        g_source_destroy(static_cast<GSource *>(pSource));
        g_source_unref(static_cast<GSource *>(pSource));
    }
#endif
}
