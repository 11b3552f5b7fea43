#pragma once

#include <QNetworkAccessManager>

// A network access manager that neither keeps the cookies its answers set nor adds any to its
// requests. A client that holds its own session cookie (the guide search) sends exactly that one,
// and two such clients share nothing, as a manager's cookie jar would make them (it would send
// every cookie of the portal, and replace the client's own "Cookie" header).
class CookielessNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit CookielessNetwork(QObject *parent = nullptr);
};
