#include "mpris_root_adaptor.h"

#include "mpris_service.h"

using namespace Qt::StringLiterals;

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , _service(*service)
{
}

QString MprisRootAdaptor::identity() const
{
    return u"Velmo Player"_s;
}

QString MprisRootAdaptor::desktopEntry() const
{
    // The installed .desktop file's name, without ".desktop": the desktop takes the icon from it.
    return u"app.velmo.Player"_s;
}

void MprisRootAdaptor::Raise()
{
    Q_EMIT _service.raiseRequested();
}
