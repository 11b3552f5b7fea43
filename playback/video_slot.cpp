#include "video_slot.h"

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
    if (_video && _video->parentItem() == this)
        _video->setParentItem(nullptr);
}

void VideoSlot::fit()
{
    if (_video && _video->parentItem() == this) {
        _video->setPosition({0, 0});
        _video->setSize(size());
    }
}
