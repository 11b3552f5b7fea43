/*
 * Runs a coroutine inside a wrapper coroutine that turns its exceptions into a text and hands that
 * to a callback. The wrapper starts at once and continues on its own after startDetached returns.
 */
#include "detached_task.h"

#include "store_error.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTasks, "velmo.tasks")

using namespace Qt::StringLiterals;

namespace {

// Parameters are taken by value so that they live in the coroutine's frame across the suspension.
QCoro::Task<void> guarded(QPointer<QObject> context, QCoro::Task<void> task,
                          std::function<void(const QString &message)> onFailure)
{
    QString message;
    try {
        co_await std::move(task);
        co_return;
    } catch (const StoreError &error) {
        message = error.message();
    } catch (const std::exception &error) {
        qCWarning(lcTasks) << "Unexpected failure:" << error.what();
        message = u"Something went wrong: %1"_s.arg(QString::fromUtf8(error.what()));
    } catch (...) {
        qCWarning(lcTasks) << "Unexpected failure of an unknown kind";
        message = u"Something went wrong."_s;
    }
    // Checked only after the await, since the object may be destroyed meanwhile; a null context
    // also means no callback.
    if (context)
        onFailure(message);
}

} // namespace

void startDetached(QObject *context, QCoro::Task<void> task, std::function<void(const QString &message)> onFailure)
{
    // Nothing escapes `guarded`, so dropping its task loses nothing.
    guarded(context, std::move(task), std::move(onFailure));
}
