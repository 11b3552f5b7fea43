#pragma once

#include <QString>

#include <stdexcept>

// What the playlist loader throws. The message is the loader's own text (or the transport's,
// unchanged); screens replace it by their own wording.
class PlaylistError : public std::runtime_error
{
public:
    enum class Kind {
        Argument, // the input cannot become a playlist address
        Network,  // the HTTP client's failure: host not found, refused, broken transfer
        Status,   // the server answered with anything but 200
        Format,   // the body is not valid UTF-8
        File,     // a local playlist file cannot be read
    };

    PlaylistError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , _kind(kind)
        , _message(message)
    {
    }

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] QString message() const { return _message; }

private:
    Kind _kind;
    QString _message;
};
