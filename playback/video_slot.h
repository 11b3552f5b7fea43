#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A place in a view where a player's video is shown. The video item itself belongs to its player
// and moves between slots (full player, mini bar, expanded mini player): a slot takes the item
// as its child and keeps it filling the slot; when the slot goes away first, it lets go of the
// item only if no other slot has taken it meanwhile, and then keeps it hidden in the window.
class VideoSlot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *video READ video WRITE setVideo NOTIFY videoChanged FINAL)

public:
    explicit VideoSlot(QQuickItem *parent = nullptr);
    ~VideoSlot() override;

    [[nodiscard]] QQuickItem *video() const { return _video; }
    void setVideo(QQuickItem *video);

Q_SIGNALS:
    void videoChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void release();
    void fit();

    QPointer<QQuickItem> _video;
};
