#pragma once

#include <QString>

#include <stdexcept>

// A failure of the preference store or the credential store itself (disk full, service
// refused). It reaches the caller of the store operation unchanged.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString())
        , _message(message)
    {
    }
    [[nodiscard]] QString message() const { return _message; }

private:
    QString _message;
};
