/*
 * Ends mpv handles one after another on a background thread, so terminate() returns without
 * waiting for libmpv. The mutex guards the queue and both flags; one condition variable wakes the
 * worker for new work and the destructor when work is done.
 */
#include "mpv_terminator.h"

#include "libmpv.h"

#include <QLoggingCategory>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
Q_LOGGING_CATEGORY(lcTerminator, "velmo.player")
}

struct MpvTerminator::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<mpv_handle *> pending;
    bool busy = false;
    bool stopping = false;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !pending.empty() || stopping; });
            // Nothing pending here means stopping, so handles queued before the end are still
            // taken first.
            if (pending.empty())
                return;
            mpv_handle *handle = pending.front();
            pending.pop_front();
            // The handle has left pending but is not finished; without this flag the destructor
            // would take the queue for done.
            busy = true;
            lock.unlock();
            mpv()->terminate_destroy(handle);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
};

MpvTerminator::MpvTerminator()
    : _queue(std::make_shared<Queue>())
{
    // The detached thread shares ownership of the queue, which must outlive this object when the
    // destructor's wait times out.
    std::thread([queue = _queue] { queue->run(); }).detach();
}

MpvTerminator::~MpvTerminator()
{
    std::unique_lock lock(_queue->mutex);
    _queue->stopping = true;
    _queue->changed.notify_all();
    if (!_queue->changed.wait_for(lock, exitWait, [this] { return _queue->pending.empty() && !_queue->busy; }))
        qCWarning(lcTerminator) << "libmpv did not end its streams in time; the program ends without waiting for it";
}

void MpvTerminator::terminate(mpv_handle *handle)
{
    const std::lock_guard lock(_queue->mutex);
    _queue->pending.push_back(handle);
    _queue->changed.notify_all();
}
