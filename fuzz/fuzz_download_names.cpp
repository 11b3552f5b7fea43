// The names downloads are written under come from URLs that servers choose: whatever the URL, the
// name is one plain file name of the documents folder. Also decodes the stored queue and offline
// records from the same bytes.

#include "download_file_name.h"
#include "download_task.h"
#include "offline_content_item.h"
#include "quiet_messages.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.size() > 160)
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    if (!isPlainFileName(DownloadFileName::fromUrl(text, QStringLiteral("1"))))
        std::abort();
    if (!isPlainFileName(DownloadFileName::safe(text, QStringLiteral("x"))))
        std::abort();

    (void)OfflineContentItem::fromJsonText(text);
    if (const QJsonDocument document = QJsonDocument::fromJson(bytes); document.isObject())
        if (const auto task = DownloadTask::fromJson(document.object()))
            (void)task->estimatedTimeRemaining();
    return 0;
}
