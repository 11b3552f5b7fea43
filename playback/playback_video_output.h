#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "playback_engine.h"

namespace PlaybackVideoDetail {
struct FrameRequests;
}

// Draws a PlaybackEngine's video into the window through libmpv's OpenGL render API.
//
// The render context is made on the render thread in the first framebuffer set-up (the GL
// context is current there), freed there when the scene graph lets go of the renderer, and holds
// its own share of the libmpv player so the player outlives it. Once the render context exists
// the engine is told to draw through it (PlaybackEngine::attachVideoOutput). One output per
// engine for the engine's whole life: moving the video between screens moves this item
// (see VideoSlot) and never makes a second render context.
class PlaybackVideoOutput : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player together with its engine")

public:
    explicit PlaybackVideoOutput(PlaybackEngine *engine, QQuickItem *parent = nullptr);
    ~PlaybackVideoOutput() override;

    [[nodiscard]] Renderer *createRenderer() const override;

    // Called (queued, on the GUI thread) by the renderer once libmpv's render context exists.
    void renderContextReady();

    // How many new video frames have been drawn so far (redraws of the same frame do not count).
    [[nodiscard]] quint64 framesDrawn() const;

private:
    QPointer<PlaybackEngine> _engine;
    // Shared with the renderer: libmpv's callbacks reach this item through it, and only while
    // the item exists.
    std::shared_ptr<PlaybackVideoDetail::FrameRequests> _frameRequests;
};
