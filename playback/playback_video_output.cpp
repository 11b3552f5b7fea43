#include "playback_video_output.h"

#include "libmpv.h"
#include "playback_engine.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>

#include <atomic>

namespace {
Q_LOGGING_CATEGORY(lcVideo, "velmo.player")
}

namespace PlaybackVideoDetail {

// libmpv asks for new frames from its own threads, and the renderer reports its render context
// from the render thread; both reach the item on the GUI thread through queued calls, and only
// while the item is alive (its destructor clears the pointer under the lock).
struct FrameRequests
{
    QMutex mutex;
    PlaybackVideoOutput *item = nullptr;
    // Counted on the render thread, read on the GUI thread.
    std::atomic<quint64> framesDrawn{0};

    template<typename Call>
    void post(Call call)
    {
        const QMutexLocker lock(&mutex);
        if (item)
            QMetaObject::invokeMethod(item, call, Qt::QueuedConnection);
    }
};

} // namespace PlaybackVideoDetail

namespace {

using PlaybackVideoDetail::FrameRequests;

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    MpvRenderer(std::shared_ptr<mpv_handle> handle, std::shared_ptr<FrameRequests> requests)
        : _handle(std::move(handle))
        , _requests(std::move(requests))
    {
    }

    ~MpvRenderer() override
    {
        // On the render thread with the GL context current; the player itself goes with the
        // last share of its handle (after the engine, if the engine is already gone).
        if (_context)
            mpv()->render_context_free(_context);
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        if (!_context && _handle)
            createRenderContext();
        return new QOpenGLFramebufferObject(size);
    }

    void render() override
    {
        if (!_context)
            return;
        if (mpv()->render_context_update(_context) & MPV_RENDER_UPDATE_FRAME)
            _requests->framesDrawn.fetch_add(1, std::memory_order_relaxed);
        QOpenGLFramebufferObject *target = framebufferObject();
        mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv()->render_context_render(_context, parameters);
        // libmpv leaves its own GL state behind; the scene graph expects its defaults.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    void createRenderContext()
    {
        mpv_opengl_init_params glParameters{&glProcAddress, nullptr};
        const char *api = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(api)},
                                         {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParameters},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (const int status = mpv()->render_context_create(&_context, _handle.get(), parameters); status < 0) {
            qCWarning(lcVideo) << "libmpv render context not created:" << mpv()->error_string(status);
            _context = nullptr;
            return;
        }
        mpv()->render_context_set_update_callback(_context, &MpvRenderer::frameReady, _requests.get());
        _requests->post(&PlaybackVideoOutput::renderContextReady);
    }

    static void frameReady(void *context)
    {
        static_cast<FrameRequests *>(context)->post(&PlaybackVideoOutput::update);
    }

    std::shared_ptr<mpv_handle> _handle;
    std::shared_ptr<FrameRequests> _requests;
    mpv_render_context *_context = nullptr;
};

} // namespace

PlaybackVideoOutput::PlaybackVideoOutput(PlaybackEngine *engine, QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , _engine(engine)
    , _frameRequests(std::make_shared<FrameRequests>())
{
    _frameRequests->item = this;
}

PlaybackVideoOutput::~PlaybackVideoOutput()
{
    const QMutexLocker lock(&_frameRequests->mutex);
    _frameRequests->item = nullptr;
}

QQuickFramebufferObject::Renderer *PlaybackVideoOutput::createRenderer() const
{
    return new MpvRenderer(_engine ? _engine->sharedHandle() : nullptr, _frameRequests);
}

quint64 PlaybackVideoOutput::framesDrawn() const
{
    return _frameRequests->framesDrawn.load(std::memory_order_relaxed);
}

void PlaybackVideoOutput::renderContextReady()
{
    if (_engine)
        _engine->attachVideoOutput();
    update();
}
