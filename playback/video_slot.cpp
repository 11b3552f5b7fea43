#include "video_slot.h"

#include <QQuickWindow>

VideoSlot::VideoSlot(QQuickItem *parent)
    : QQuickItem(parent)
{
    setClip(true);
}

VideoSlot::~VideoSlot()
{
    release();
}

void VideoSlot::setVideo(QQuickItem *video)
{
    if (video == _video)
        return;
    release();
    _video = video;
    if (_video) {
        _video->setParentItem(this);
        _video->setVisible(true);
        fit();
    }
    Q_EMIT videoChanged();
}

void VideoSlot::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fit();
}

void VideoSlot::release()
{
    // Another slot may already show the video: then it is not ours to let go.
    if (!_video || _video->parentItem() != this)
        return;
    // Out of the window the scene graph would drop the item's renderer and with it libmpv's
    // render context, which the video cannot get back while it plays: the item waits, hidden,
    // at the window's root until the next slot takes it (or its player disposes of it).
    QQuickWindow *ownWindow = window();
    _video->setParentItem(ownWindow ? ownWindow->contentItem() : nullptr);
    _video->setVisible(false);
}

void VideoSlot::fit()
{
    if (_video && _video->parentItem() == this) {
        _video->setPosition({0, 0});
        _video->setSize(size());
    }
}
